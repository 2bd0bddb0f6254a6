# Cross-builds 64-bit ARM Linux programs (Debian's arm64) with Debian's g++-aarch64-linux-gnu.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(hero_cross_triplet aarch64-linux-gnu)
set(hero_cross_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
