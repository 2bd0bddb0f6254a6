# HERO_CLANG_TIDY: clang-tidy checks each of the program's sources as this build compiles it,
# with the project's .clang-tidy, any finding an error. A cross build tells clang-tidy the
# target and the compiler's own flags and system headers, which clang cannot guess from another
# compiler's command line: so the Windows and web builds tidy their own platform files.
find_program(HERO_CLANG_TIDY_PROGRAM clang-tidy)
if(NOT HERO_CLANG_TIDY_PROGRAM)
    message(FATAL_ERROR "HERO_CLANG_TIDY needs clang-tidy: install Debian's clang-tidy "
                        "(sudo apt install clang-tidy).")
endif()
set(tidy ${HERO_CLANG_TIDY_PROGRAM} --quiet)
if(EMSCRIPTEN)
    # em++ adds the target, the sysroot and its defines itself; it says which they are.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} --cflags
                    OUTPUT_VARIABLE emscripten_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(emscripten_flags UNIX_COMMAND "${emscripten_flags}")
    foreach(flag IN LISTS emscripten_flags)
        list(APPEND tidy --extra-arg-before=${flag})
    endforeach()
elseif(CMAKE_CROSSCOMPILING)
    # The cross compiler's target, and its headers in its own order in place of clang's guess.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                    OUTPUT_VARIABLE target OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND tidy --extra-arg-before=--target=${target} --extra-arg-before=-nostdinc)
    foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
        list(APPEND tidy --extra-arg=-isystem${folder})
    endforeach()
endif()
set(CMAKE_CXX_CLANG_TIDY ${tidy})
# clang-tidy reads the include folders from the command line, not from a response file.
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
