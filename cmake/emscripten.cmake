# Builds for the browser (WebAssembly) with the Emscripten found on PATH, such as Debian's
# emscripten package, or a Debian root's (HERO_DEBIAN_ROOT, as the release builds it) with that
# root's node and other tools (gzip, zip) before this machine's; its own CMake platform files do
# the work.
if(HERO_DEBIAN_ROOT)
    set(tools ${HERO_DEBIAN_ROOT}/bin)
    list(PREPEND CMAKE_PROGRAM_PATH ${tools})
    list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES HERO_DEBIAN_ROOT)
    # The platform files run em-config from PATH, and take these as they are.
    set(ENV{PATH} "${tools}:$ENV{PATH}")
    set(CMAKE_C_COMPILER ${tools}/emcc)
    set(CMAKE_CXX_COMPILER ${tools}/em++)
    set(CMAKE_AR ${tools}/emar CACHE FILEPATH "")
    set(CMAKE_RANLIB ${tools}/emranlib CACHE FILEPATH "")
    set(emscripten_root ${HERO_DEBIAN_ROOT}/root/usr/share/emscripten)
else()
    find_program(HERO_EMCC emcc REQUIRED)
    get_filename_component(emcc_real "${HERO_EMCC}" REALPATH)
    get_filename_component(emscripten_root "${emcc_real}" DIRECTORY)
endif()
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# The story lets an exception out of a read when memory runs out and stops plainly: that needs
# exceptions that can be caught, which Emscripten leaves off unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# emcc runs node while it links, and with Debian's node that needs Debian's node modules.
set(HERO_NODE_PATH /usr/share/nodejs CACHE PATH "Node modules emcc's tools need (NODE_PATH)")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HERO_NODE_PATH})
