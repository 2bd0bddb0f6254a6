# The program tests on a program built here for another platform, with its tests on (the s390x
# preset; the release builds the Windows and ARM programs without, and .ci/check-*.sh tests
# them as it hands them out): the suite built for this machine (HERO_PROGRAM_TESTS, the tests
# preset's), run as one entry on this build's program under the emulator its toolchain file
# names (Wine, qemu-user). Tests of
# what only a POSIX program does skip themselves on Windows, and the process limits skip
# themselves under any emulator, where they would bind the emulator rather than the program.
# Under Wine the suite runs in a Wine session of its own.
set(HERO_PROGRAM_TESTS "" CACHE FILEPATH
    "The program tests built for this machine, run on the program built here")
if(NOT EXISTS "${HERO_PROGRAM_TESTS}")
    message(FATAL_ERROR "The program built here is tested by the program tests built for this "
                        "machine, which are not at '${HERO_PROGRAM_TESTS}': build them first "
                        "(cmake --workflow --preset tests), or build the program alone "
                        "(-DBUILD_TESTING=OFF).")
endif()

list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 runner)
find_program(HERO_TEST_RUNNER ${runner})
if(NOT HERO_TEST_RUNNER)
    set(package ${runner})
    if(runner MATCHES "^qemu-")
        set(package qemu-user)
    endif()
    message(FATAL_ERROR "The program built here runs on this machine under ${runner}: install "
                        "Debian's ${package} (sudo apt install ${package}).")
endif()

set(suite ${HERO_PROGRAM_TESTS})
if(WIN32)
    set(suite ${PROJECT_SOURCE_DIR}/cmake/wine-session.sh ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix
              ${suite})
endif()
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " run_under)
math(EXPR scale "${HERO_TEST_TIME_SCALE} * ${HERO_TEST_SLOWER_UNDER_EMULATOR}")
add_test(NAME program_tests COMMAND ${suite})
math(EXPR timeout "${hero_long_test_timeout} * ${HERO_TEST_SLOWER_UNDER_EMULATOR}")
set_tests_properties(program_tests PROPERTIES
    TIMEOUT ${timeout}
    ENVIRONMENT
        "HERO_TEST_TIME_SCALE=${scale};HERO_TEST_RUN_UNDER=${run_under};HERO_TEST_PROGRAM=$<TARGET_FILE:hero>")
