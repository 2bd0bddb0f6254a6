# Builds Linux programs with the compiler and libraries of a Debian root that
# cmake/make-debian-root.sh made in the folder HERO_DEBIAN_ROOT: as a Debian machine of the
# root's architecture builds them, whatever this machine's architecture and packages.
if(NOT EXISTS "${HERO_DEBIAN_ROOT}/cpu")
    message(FATAL_ERROR "HERO_DEBIAN_ROOT must name a folder that cmake/make-debian-root.sh made")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HERO_DEBIAN_ROOT)

set(CMAKE_SYSTEM_NAME Linux)
file(STRINGS ${HERO_DEBIAN_ROOT}/cpu CMAKE_SYSTEM_PROCESSOR)
# The root's binutils are found beside its compiler, and its other tools (tar, gzip) before
# this machine's.
set(CMAKE_CXX_COMPILER ${HERO_DEBIAN_ROOT}/bin/g++)
list(PREPEND CMAKE_PROGRAM_PATH ${HERO_DEBIAN_ROOT}/bin)

set(CMAKE_FIND_ROOT_PATH ${HERO_DEBIAN_ROOT}/root)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
