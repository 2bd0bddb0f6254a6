# Every artefact handed out, each built from this source tree in a build of its own under the
# release folder, then gathered at its top with their SHA-256 sums:
#   hero_<version>_amd64.deb              the Debian package (as the package preset makes it)
#   hero-<version>-windows-x86_64.zip     hero.exe with README.txt and LICENSE.txt
#   hero-<version>-web.zip                the web page with LICENSE.txt
# All are stamped with one time, HERO_SOURCE_DATE_EPOCH (the last commit's), so two release
# builds of one commit give the same bytes, in whatever folder and at whatever time.
include(ExternalProject)
include(cmake/SourceDate.cmake)

set(release_args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    -DHERO_SOURCE_DATE_EPOCH=${HERO_SOURCE_DATE_EPOCH})

# release_build(<name> <artefact> [CMAKE_ARGS ...] [PACK <command> ...]): builds the project
# in <name>/ and takes <artefact> from there; PACK runs in that folder after the build.
function(release_build name artefact)
    cmake_parse_arguments(PARSE_ARGV 2 build "" "" "CMAKE_ARGS;PACK")
    set(folder ${PROJECT_BINARY_DIR}/${name})
    ExternalProject_Add(release_${name}
        SOURCE_DIR ${PROJECT_SOURCE_DIR}
        BINARY_DIR ${folder}
        CMAKE_ARGS ${release_args} ${build_CMAKE_ARGS}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${folder}/${artefact} ${PROJECT_BINARY_DIR})
    if(build_PACK)
        ExternalProject_Add_Step(release_${name} pack
            COMMAND ${build_PACK}
            WORKING_DIRECTORY ${folder}
            DEPENDEES build
            DEPENDERS install
            ALWAYS ON)
    endif()
    set_property(GLOBAL APPEND PROPERTY hero_artefacts ${artefact})
endfunction()

release_build(deb hero_${PROJECT_VERSION}_amd64.deb
    CMAKE_ARGS -DHERO_DEBIAN_PACKAGE=ON
    PACK ${CMAKE_CPACK_COMMAND} -G DEB)
release_build(windows hero-${PROJECT_VERSION}-windows-x86_64.zip
    CMAKE_ARGS --toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
release_build(web hero-${PROJECT_VERSION}-web.zip
    CMAKE_ARGS --toolchain ${PROJECT_SOURCE_DIR}/cmake/emscripten.cmake)

get_property(artefacts GLOBAL PROPERTY hero_artefacts)
add_custom_target(release_sums ALL
    COMMAND ${CMAKE_COMMAND} -D "FILES=${artefacts}" -P ${PROJECT_SOURCE_DIR}/cmake/WriteSums.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "SHA256SUMS of the artefacts"
    VERBATIM)
add_dependencies(release_sums release_deb release_windows release_web)
