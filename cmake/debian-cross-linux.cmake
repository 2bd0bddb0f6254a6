# What the toolchain files for Debian's Linux cross compilers share. The file for a target sets
# CMAKE_SYSTEM_PROCESSOR, hero_cross_triplet (the compiler's GNU triplet, which also names its
# sysroot) and hero_cross_qemu (qemu-user's program for that CPU), then includes this one.
# Programs built here run on this machine under qemu-user, with the cross C library as their root.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${hero_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${hero_cross_triplet}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${hero_cross_qemu} -L /usr/${hero_cross_triplet})

set(CMAKE_FIND_ROOT_PATH /usr/${hero_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
