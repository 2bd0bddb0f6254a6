# How many times longer the tests' waits are where the program runs under something that slows
# it: valgrind's memcheck, and an emulator (qemu-user, Wine). The tests' build takes them from
# here, and so do CI's checks of the artefacts, which run it as a script
# (cmake -P cmake/SlowerUnder.cmake prints each as "name: value").
set(HERO_TEST_SLOWER_UNDER_VALGRIND 4)
set(HERO_TEST_SLOWER_UNDER_EMULATOR 3)

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "valgrind: ${HERO_TEST_SLOWER_UNDER_VALGRIND}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "emulator: ${HERO_TEST_SLOWER_UNDER_EMULATOR}")
endif()
