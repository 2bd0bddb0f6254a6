# Cross-builds 64-bit IBM Z Linux programs (Debian's s390x) with Debian's g++-s390x-linux-gnu:
# a big-endian machine, on which the story's byte handling is tested.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(hero_cross_triplet s390x-linux-gnu)
set(hero_cross_qemu qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross-linux.cmake)
