# Every artefact handed out, each built in a build of its own under the release folder, then
# gathered at its top with their SHA-256 sums:
#   hero-<version>.tar.gz                 the source, one folder hero-<version>/ as the commit
#                                         has it, for distributions that build their own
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

# Debian's cross compilers build the foreign packages: each GNU triplet with the Debian
# architecture it builds for.
set(foreign_debs aarch64-linux-gnu=arm64 arm-linux-gnueabihf=armhf)

# Everything the release needs, checked before anything is built: the programs each part runs
# and, for each foreign package, that architecture's C++ library (dpkg-shlibdeps reads the
# package's dependencies from it). What is missing is named in one install line.
set(missing_packages "")
set(missing_architectures "")
# A program counts where the parts' builds look for it: on PATH.
function(need package program)
    find_program(found ${program} NO_CACHE NO_CMAKE_SYSTEM_PATH NO_CMAKE_INSTALL_PREFIX)
    if(NOT found)
        set(missing_packages ${missing_packages} ${package} PARENT_SCOPE)
    endif()
endfunction()
need(dpkg-dev dpkg-shlibdeps)
need(zip zip)
need(g++-mingw-w64-x86-64-posix x86_64-w64-mingw32-g++-posix)
need(binutils-mingw-w64-x86-64 x86_64-w64-mingw32-strip)
need(emscripten emcc)
need(nodejs node)
execute_process(COMMAND dpkg --print-foreign-architectures OUTPUT_VARIABLE foreign ERROR_QUIET)
foreach(pair IN LISTS foreign_debs)
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 triplet)
    list(GET pair 1 arch)
    need(g++-${triplet} ${triplet}-g++)
    if(NOT EXISTS /usr/lib/${triplet}/libstdc++.so.6)
        list(APPEND missing_packages libstdc++6:${arch})
        if(NOT foreign MATCHES "(^|\n)${arch}\n")
            list(APPEND missing_architectures ${arch})
        endif()
    endif()
endforeach()
if(missing_packages)
    list(REMOVE_DUPLICATES missing_packages)
    list(JOIN missing_packages " " packages)
    set(install "sudo apt update && sudo apt install ${packages}")
    if(missing_architectures)
        list(TRANSFORM missing_architectures PREPEND "sudo dpkg --add-architecture ")
        list(JOIN missing_architectures " && " architectures)
        set(install "${architectures} && ${install}")
    endif()
    message(FATAL_ERROR "The release needs Debian packages that are missing here. Install "
                        "them, then configure again:\n  ${install}")
endif()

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
    # Exported afresh at every build, so that a file the commit no longer has is gone too. The
    # source tarball is the same export, under one top folder; git writes it the same, byte for
    # byte, every time.
    set(tarball hero-${PROJECT_VERSION}.tar.gz)
    add_custom_target(release_source
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${source}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${source}
        COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar
                --output=${PROJECT_BINARY_DIR}/source.tar ${commit}
        COMMAND ${CMAKE_COMMAND} -E chdir ${source} ${CMAKE_COMMAND} -E tar xf ../source.tar
        COMMAND ${CMAKE_COMMAND} -E rm -f ${PROJECT_BINARY_DIR}/source.tar
        COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
                --prefix=hero-${PROJECT_VERSION}/ --output=${PROJECT_BINARY_DIR}/${tarball}
                ${commit}
        COMMENT "Exporting commit ${commit}, and its source tarball ${tarball}"
        VERBATIM)
    set_property(GLOBAL APPEND PROPERTY hero_artefacts ${tarball})
else()
    # Sources that are not a checkout (an unpacked source tarball) are the tarball already.
    message(STATUS "Release of the sources as they are, with no source tarball: not a git checkout")
    set(source ${PROJECT_SOURCE_DIR})
    add_custom_target(release_source)
endif()

set(release_args
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
    -DBUILD_TESTING=OFF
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

# release_deb(<GNU triplet> <Debian architecture>): the Debian package for that machine; built by
# this machine's compiler when the triplet is its own, else by the cross toolchain file named
# after the triplet.
function(release_deb triplet arch)
    set(args -DHERO_DEBIAN_PACKAGE=ON)
    if(NOT triplet STREQUAL CMAKE_LIBRARY_ARCHITECTURE)
        list(APPEND args --toolchain ${source}/cmake/${triplet}.cmake)
    endif()
    release_build(deb-${arch} hero_${PROJECT_VERSION}_${arch}.deb
        CMAKE_ARGS ${args}
        PACK ${CMAKE_CPACK_COMMAND} -G DEB)
endfunction()

execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE native_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(debs ${CMAKE_LIBRARY_ARCHITECTURE}=${native_arch} ${foreign_debs})
list(REMOVE_DUPLICATES debs)
foreach(pair IN LISTS debs)
    string(REPLACE "=" ";" pair ${pair})
    release_deb(${pair})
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
