# Cross-builds the program for another platform (HERO_TEST_CROSS: windows, arm64, armhf or s390x)
# and runs the same program tests on it, under what runs that platform's programs here: the
# emulator its toolchain file names (Wine, qemu-user).
include(ExternalProject)

# Each platform's toolchain file, and the Debian package that runs its programs here.
set(toolchain_of_windows mingw-w64-x86_64.cmake)
set(toolchain_of_arm64 aarch64-linux-gnu.cmake)
set(toolchain_of_armhf arm-linux-gnueabihf.cmake)
set(toolchain_of_s390x s390x-linux-gnu.cmake)
set(runner_package_of_windows wine)
set(runner_package_of_arm64 qemu-user)
set(runner_package_of_armhf qemu-user)
set(runner_package_of_s390x qemu-user)
if(NOT toolchain_of_${HERO_TEST_CROSS})
    message(FATAL_ERROR "HERO_TEST_CROSS is windows, arm64, armhf or s390x, not ${HERO_TEST_CROSS}")
endif()
set(toolchain ${PROJECT_SOURCE_DIR}/cmake/${toolchain_of_${HERO_TEST_CROSS}})

# The toolchain's emulator, read in a scope of its own so that nothing else it sets leaks here.
function(emulator_of toolchain out)
    include(${toolchain})
    set(${out} ${CMAKE_CROSSCOMPILING_EMULATOR} PARENT_SCOPE)
endfunction()
emulator_of(${toolchain} emulator)
list(GET emulator 0 runner)
find_program(runner_found ${runner} NO_CACHE)
if(NOT runner_found)
    message(FATAL_ERROR "The ${HERO_TEST_CROSS} program runs here under ${runner}: install "
                        "Debian's ${runner_package_of_${HERO_TEST_CROSS}} "
                        "(sudo apt install ${runner_package_of_${HERO_TEST_CROSS}}).")
endif()

set(cross_build ${CMAKE_CURRENT_BINARY_DIR}/${HERO_TEST_CROSS})
ExternalProject_Add(hero_${HERO_TEST_CROSS}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${cross_build}
    CMAKE_ARGS
        --toolchain ${toolchain}
        -DCMAKE_BUILD_TYPE=Release
        -DBUILD_TESTING=OFF
        -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
add_dependencies(hero_program_tests hero_${HERO_TEST_CROSS})

# The whole program suite once more on the cross-built program, as one entry; tests of what only
# a POSIX program does skip themselves on Windows, and the process limits skip themselves under
# any emulator, where they would bind the emulator rather than the program. Under Wine the
# suite runs in a Wine session of its own.
set(program ${cross_build}/hero)
set(suite $<TARGET_FILE:hero_program_tests>)
if(HERO_TEST_CROSS STREQUAL "windows")
    set(program ${cross_build}/hero.exe)
    set(suite ${PROJECT_SOURCE_DIR}/cmake/wine-session.sh ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix
              ${suite})
endif()
list(JOIN emulator " " run_under)
math(EXPR scale "${HERO_TEST_TIME_SCALE} * ${HERO_TEST_SLOWER_UNDER_EMULATOR}")
add_test(NAME ${HERO_TEST_CROSS}.program_tests COMMAND ${suite})
set_tests_properties(${HERO_TEST_CROSS}.program_tests PROPERTIES
    ENVIRONMENT
        "HERO_TEST_TIME_SCALE=${scale};HERO_TEST_RUN_UNDER=${run_under};HERO_TEST_PROGRAM=${program}")
