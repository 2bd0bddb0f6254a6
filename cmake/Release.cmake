# Every artefact handed out, each built in a build of its own under the release folder, then
# gathered at its top with their SHA-256 sums:
#   hero_<version>_<arch>.deb             the Debian package for this machine (amd64) and for
#                                         ARM boards (arm64, armhf), as the package preset makes it
#   hero-<version>-windows-x86_64.zip     hero.exe with README.txt and LICENSE.txt
#   hero-<version>-web.zip                the web page with LICENSE.txt
# What is built is the last commit, exported into source/ here, never uncommitted changes; all
# is stamped with that commit's time (HERO_SOURCE_DATE_EPOCH), so two release builds of one
# commit give the same bytes, in whatever folder and at whatever time. Outside a git checkout
# the source folder is built as it is.
include(ExternalProject)
include(cmake/SourceDate.cmake)

find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --verify HEAD
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE not_a_checkout)
endif()
if(GIT_FOUND AND NOT not_a_checkout)
    set(source ${PROJECT_BINARY_DIR}/source)
    message(STATUS "Release of commit ${commit}; uncommitted changes are left out")
    # A new commit or checkout configures again, so the release follows HEAD.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(EXISTS ${git_dir}/logs/HEAD)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
    endif()
    # Exported afresh at every build, so that a file the commit no longer has is gone too.
    add_custom_target(release_source
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${source}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${source}
        COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar
                --output=${PROJECT_BINARY_DIR}/source.tar ${commit}
        COMMAND ${CMAKE_COMMAND} -E chdir ${source} ${CMAKE_COMMAND} -E tar xf ../source.tar
        COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/source.tar
        COMMENT "Exporting commit ${commit}"
        VERBATIM)
else()
    set(source ${PROJECT_SOURCE_DIR})
    add_custom_target(release_source)
endif()

set(release_args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    -DHERO_SOURCE_DATE_EPOCH=${HERO_SOURCE_DATE_EPOCH})

# release_build(<name> <artefact> [CMAKE_ARGS ...] [PACK <command> ...]): builds the project
# in <name>/ and takes <artefact> from there; PACK runs in that folder after the build. Each
# step's output goes to a log in <name>-prefix/, shown in full when the step fails.
function(release_build name artefact)
    cmake_parse_arguments(PARSE_ARGV 2 build "" "" "CMAKE_ARGS;PACK")
    set(folder ${PROJECT_BINARY_DIR}/${name})
    ExternalProject_Add(release_${name}
        SOURCE_DIR ${source}
        BINARY_DIR ${folder}
        DEPENDS release_source
        DOWNLOAD_COMMAND ""
        CMAKE_ARGS ${release_args} ${build_CMAKE_ARGS}
        BUILD_ALWAYS ON
        INSTALL_COMMAND ${CMAKE_COMMAND} -E copy ${folder}/${artefact} ${PROJECT_BINARY_DIR}
        LOG_CONFIGURE ON
        LOG_BUILD ON
        LOG_INSTALL ON
        LOG_OUTPUT_ON_FAILURE ON)
    if(build_PACK)
        ExternalProject_Add_Step(release_${name} pack
            COMMAND ${build_PACK}
            WORKING_DIRECTORY ${folder}
            DEPENDEES build
            DEPENDERS install
            ALWAYS ON
            LOG ON)
    endif()
    set_property(GLOBAL APPEND PROPERTY hero_artefacts ${artefact})
    set_property(GLOBAL APPEND PROPERTY hero_release_parts release_${name})
endfunction()

# release_deb(<GNU triplet>): the Debian package for the machine the triplet names, as Debian
# names its architecture; built by this machine's compiler when the triplet is its own, else
# by the cross toolchain file named after the triplet.
function(release_deb triplet)
    execute_process(COMMAND dpkg-architecture --host-type ${triplet} --query DEB_HOST_ARCH
                    OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    COMMAND_ERROR_IS_FATAL ANY)
    set(args -DHERO_DEBIAN_PACKAGE=ON)
    if(NOT triplet STREQUAL CMAKE_LIBRARY_ARCHITECTURE)
        list(APPEND args --toolchain ${source}/cmake/${triplet}.cmake)
    endif()
    release_build(deb-${arch} hero_${PROJECT_VERSION}_${arch}.deb
        CMAKE_ARGS ${args}
        PACK ${CMAKE_CPACK_COMMAND} -G DEB)
endfunction()

set(deb_triplets ${CMAKE_LIBRARY_ARCHITECTURE} aarch64-linux-gnu arm-linux-gnueabihf)
list(REMOVE_DUPLICATES deb_triplets)
foreach(triplet IN LISTS deb_triplets)
    release_deb(${triplet})
endforeach()
release_build(windows hero-${PROJECT_VERSION}-windows-x86_64.zip
    CMAKE_ARGS --toolchain ${source}/cmake/mingw-w64-x86_64.cmake)
release_build(web hero-${PROJECT_VERSION}-web.zip
    CMAKE_ARGS --toolchain ${source}/cmake/emscripten.cmake)

get_property(artefacts GLOBAL PROPERTY hero_artefacts)
get_property(parts GLOBAL PROPERTY hero_release_parts)
add_custom_target(release_sums ALL
    COMMAND ${CMAKE_COMMAND} -D "FILES=${artefacts}" -P ${PROJECT_SOURCE_DIR}/cmake/WriteSums.cmake
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    COMMENT "SHA256SUMS of the artefacts"
    VERBATIM)
add_dependencies(release_sums ${parts})
