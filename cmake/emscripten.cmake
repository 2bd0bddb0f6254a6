# Builds for the browser (WebAssembly) with the Emscripten found on PATH, such as Debian's
# emscripten package; its own CMake platform files do the work.
find_program(HERO_EMCC emcc REQUIRED)
get_filename_component(emcc_real "${HERO_EMCC}" REALPATH)
get_filename_component(emscripten_root "${emcc_real}" DIRECTORY)
include("${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")

# The story lets an exception out of a read when memory runs out and stops plainly: that needs
# exceptions that can be caught, which Emscripten leaves off unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")

# emcc runs node while it links, and with Debian's node that needs Debian's node modules.
set(HERO_NODE_PATH /usr/share/nodejs CACHE PATH "Node modules emcc's tools need (NODE_PATH)")
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HERO_NODE_PATH})
