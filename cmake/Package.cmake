# Installing, and the Debian package (cpack -G DEB in the build folder).
#
# With HERO_DEBIAN_PACKAGE on, the files go where Debian's policy puts a game's: the program in
# games/ under the prefix, the manual page compressed, and the copyright and changelog in the
# package's doc folder. Otherwise `cmake --install` puts the program in bin/.
include(GNUInstallDirs)
# Folders made by installing or packaging are rwxr-xr-x, as Debian wants them, whatever the umask
# of whoever builds (files and programs have their modes from install() already).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
option(HERO_DEBIAN_PACKAGE "Install as the Debian package lays files out" OFF)

# The manual's NAME line gives the summary as a phrase after the name: its first letter small.
string(SUBSTRING "${HERO_SUMMARY}" 0 1 first_letter)
string(TOLOWER "${first_letter}" first_letter)
string(SUBSTRING "${HERO_SUMMARY}" 1 -1 HERO_SUMMARY_PHRASE)
string(PREPEND HERO_SUMMARY_PHRASE "${first_letter}")
configure_file(man/hero.6.in man/hero.6 @ONLY)
set(manual ${PROJECT_BINARY_DIR}/man/hero.6)

if(HERO_DEBIAN_PACKAGE)
    # Written anew at each configure, copied only where it changed, so nothing is rebuilt for it.
    hero_debian_changelog("" changelog)
    file(WRITE ${PROJECT_BINARY_DIR}/debian/changelog.new "${changelog}")
    configure_file(${PROJECT_BINARY_DIR}/debian/changelog.new debian/changelog COPYONLY)
    # gzip -n leaves the name and time out, so the same files give the same bytes.
    find_program(HERO_GZIP gzip REQUIRED)
    set(compressed)
    foreach(file man/hero.6 debian/changelog)
        add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${file}.gz
            COMMAND ${HERO_GZIP} -n -9 -c ${PROJECT_BINARY_DIR}/${file} > ${PROJECT_BINARY_DIR}/${file}.gz
            DEPENDS ${PROJECT_BINARY_DIR}/${file}
            VERBATIM)
        list(APPEND compressed ${PROJECT_BINARY_DIR}/${file}.gz)
    endforeach()
    add_custom_target(hero_compressed_docs ALL DEPENDS ${compressed})

    set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/hero)
    install(TARGETS hero RUNTIME DESTINATION games)
    # Stripped as Debian's own packages are (HERO_STRIP_FLAGS, Hardening.cmake).
    list(JOIN HERO_STRIP_FLAGS " " strip_flags)
    install(CODE "execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_flags}
                                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/games/hero\"
                                  COMMAND_ERROR_IS_FATAL ANY)")
    # The story's texts keep their spelling; lintian is told so.
    install(FILES packaging/debian/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME hero)
    install(FILES ${PROJECT_BINARY_DIR}/man/hero.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES packaging/debian/copyright DESTINATION ${doc})
    install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.gz DESTINATION ${doc})
else()
    install(TARGETS hero RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()

# Where a Linux desktop looks for a program: a menu entry that starts it in a terminal, its icon
# in the theme every desktop falls back to, and the AppStream metadata by which software centres
# find it, kept in step with the version.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    configure_file(packaging/linux/hero.desktop.in ${HERO_APP_ID}.desktop @ONLY)
    configure_file(packaging/linux/hero.metainfo.xml.in ${HERO_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${HERO_APP_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
    install(FILES packaging/linux/hero.svg
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps
            RENAME ${HERO_APP_ID}.svg)
    install(FILES ${PROJECT_BINARY_DIR}/${HERO_APP_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
endif()

set(CPACK_PACKAGE_NAME hero)
set(CPACK_PACKAGE_VERSION ${HERO_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${HERO_DEBIAN_SYNOPSIS}")
set(CPACK_PACKAGE_DESCRIPTION "${HERO_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${HERO_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION ${HERO_DEBIAN_SECTION})
set(CPACK_DEBIAN_PACKAGE_PRIORITY ${HERO_DEBIAN_PRIORITY})
# The shared libraries the program links against become the package's dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package is for the machine the compiler builds for, as Debian names it (amd64, arm64,
# armhf...): dpkg-shlibdeps looks for that architecture's libraries (DEB_HOST_ARCH), which a
# cross build needs installed beside the machine's own (Debian's multiarch).
set(deb_arch "")
if(HERO_DEBIAN_PACKAGE)
    execute_process(
        COMMAND dpkg-architecture --host-type ${CMAKE_LIBRARY_ARCHITECTURE} --query DEB_HOST_ARCH
        OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
        COMMAND_ERROR_IS_FATAL ANY)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
    if(CMAKE_CROSSCOMPILING AND NOT EXISTS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libstdc++.so.6)
        message(FATAL_ERROR "The ${deb_arch} package's dependencies are read from Debian's "
                            "${deb_arch} libraries: sudo dpkg --add-architecture ${deb_arch} && "
                            "sudo apt update && sudo apt install libstdc++6:${deb_arch}")
    endif()
endif()
# cpack stamps every entry with SOURCE_DATE_EPOCH: the source's time, unless the caller sets it.
include(cmake/SourceDate.cmake)
file(WRITE ${PROJECT_BINARY_DIR}/CPackEnvironment.cmake
     "if(\"$ENV{SOURCE_DATE_EPOCH}\" STREQUAL \"\")\n"
     "    set(ENV{SOURCE_DATE_EPOCH} ${HERO_SOURCE_DATE_EPOCH})\n"
     "endif()\n")
if(deb_arch)
    file(APPEND ${PROJECT_BINARY_DIR}/CPackEnvironment.cmake "set(ENV{DEB_HOST_ARCH} ${deb_arch})\n")
endif()
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackEnvironment.cmake)
# The same bytes on any file system: cpack's Installed-Size counts folders as the file system
# sizes them, which dpkg-gencontrol's count does not.
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/SettleDeb.cmake)
include(CPack)
