# Settings the project's own targets take by linking, PRIVATE, to these INTERFACE targets:
#   hero_options        everything every target gets: the next five
#   hero_warnings       the compiler's strict warnings, one list per compiler (errors when
#                       CMAKE_COMPILE_WARNING_AS_ERROR is on)
#   hero_sanitizers     AddressSanitizer and UndefinedBehaviorSanitizer (HERO_SANITIZE), stopping
#                       at the first report
#   hero_coverage       the counts gcov reads (HERO_COVERAGE)
#   hero_hardening      the protections a distribution builds its programs with, one list per
#                       compiler and platform (Debian's dpkg-buildflags is the model)
#   hero_build_paths    no path of the machine that built it in what is built, so that builds
#                       in other folders give the same bytes
#   hero_fuzz_coverage  libFuzzer's coverage (HERO_FUZZ, clang only), for the libraries the fuzz
#                       target tests; anything linked with them gets the runtime it calls into

add_library(hero_warnings INTERFACE)
set(gcc_and_clang_warnings
    -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow -Wold-style-cast
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align -Wdouble-promotion -Wformat=2
    -Wimplicit-fallthrough)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(hero_warnings INTERFACE ${gcc_and_clang_warnings}
        -Wduplicated-cond -Wduplicated-branches -Wlogical-op -Wmisleading-indentation)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(hero_warnings INTERFACE ${gcc_and_clang_warnings}
        -Wnull-dereference -Wshadow-uncaptured-local -Wunreachable-code -Wextra-semi)
endif()

add_library(hero_sanitizers INTERFACE)
if(HERO_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(hero_sanitizers INTERFACE ${sanitizers})
    target_link_options(hero_sanitizers INTERFACE ${sanitizers})
endif()

add_library(hero_coverage INTERFACE)
if(HERO_COVERAGE)
    target_compile_options(hero_coverage INTERFACE --coverage)
    target_link_options(hero_coverage INTERFACE --coverage)
endif()

add_library(hero_fuzz_coverage INTERFACE)
if(HERO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "HERO_FUZZ needs clang's libFuzzer; this compiler is "
                            "${CMAKE_CXX_COMPILER_ID}. Use the fuzz preset, or -DCMAKE_CXX_COMPILER=clang++.")
    endif()
    target_compile_options(hero_fuzz_coverage INTERFACE -fsanitize=fuzzer-no-link)
    target_link_options(hero_fuzz_coverage INTERFACE -fsanitize=fuzzer-no-link)
endif()

add_library(hero_build_paths INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    # Only where artefacts are made: other builds keep full paths for the debugger.
    target_compile_options(hero_build_paths INTERFACE
        $<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>
        $<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>)
endif()

include(cmake/Hardening.cmake)

add_library(hero_options INTERFACE)
target_link_libraries(hero_options INTERFACE
    hero_warnings hero_sanitizers hero_coverage hero_hardening hero_build_paths)
