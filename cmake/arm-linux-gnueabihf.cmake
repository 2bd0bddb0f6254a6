# Cross-builds 32-bit ARM Linux programs with hardware floating point (Debian's armhf) with
# Debian's g++-arm-linux-gnueabihf.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(hero_cross_triplet arm-linux-gnueabihf)
set(hero_cross_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
