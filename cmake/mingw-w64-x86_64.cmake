# Cross-builds 64-bit Windows programs on Linux with Debian's MinGW-w64 (posix thread model):
# this machine's, or a Debian root's (HERO_DEBIAN_ROOT, as the release builds it), with that
# root's other tools (rsvg-convert, icotool, groff, zip) before this machine's. Programs built
# here run on this machine under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tools "")
if(HERO_DEBIAN_ROOT)
    set(tools ${HERO_DEBIAN_ROOT}/bin/)
    list(PREPEND CMAKE_PROGRAM_PATH ${HERO_DEBIAN_ROOT}/bin)
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HERO_DEBIAN_ROOT)
endif()
set(CMAKE_C_COMPILER ${tools}x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER ${tools}x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER ${tools}x86_64-w64-mingw32-windres)
# windres preprocesses with the MinGW compiler beside it, not with a gcc for this machine, which
# may not be there.
set(CMAKE_RC_FLAGS_INIT "--preprocessor=x86_64-w64-mingw32-gcc-posix --preprocessor-arg=-E --preprocessor-arg=-xc-header --preprocessor-arg=-DRC_INVOKED")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the C and C++ runtimes and winpthread into the .exe, so it needs no DLLs beside it; leave
# the link time out of its header, so the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
