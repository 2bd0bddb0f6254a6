# Cross-builds hero.exe with MinGW-w64 and runs the same program tests on it under Wine.
include(ExternalProject)

find_program(HERO_WINE wine REQUIRED)
find_program(HERO_WINESERVER wineserver REQUIRED)

set(windows_build ${CMAKE_CURRENT_BINARY_DIR}/windows)
ExternalProject_Add(hero_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${windows_build}
    CMAKE_ARGS
        --toolchain ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
add_dependencies(hero_program_tests hero_windows)

set(wine_environment
    WINEPREFIX=${CMAKE_CURRENT_BINARY_DIR}/wine-prefix
    WINEDEBUG=-all
    WINEDLLOVERRIDES=winemenubuilder.exe=d)
set(wine_session ${PROJECT_SOURCE_DIR}/cmake/wine-session.sh)

add_test(NAME windows.wine_start COMMAND ${wine_session} start)
add_test(NAME windows.wine_stop COMMAND ${wine_session} stop)
set_tests_properties(windows.wine_start PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(windows.wine_stop PROPERTIES
    FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

# The whole program suite once more on hero.exe, as one entry in the shared Wine session; tests
# of what only a POSIX program does skip themselves there.
add_test(NAME windows.program_tests COMMAND hero_program_tests)
set_tests_properties(windows.program_tests PROPERTIES
    FIXTURES_REQUIRED wine
    ENVIRONMENT "${wine_environment};HERO_TEST_RUN_UNDER=${HERO_WINE};HERO_TEST_PROGRAM=${windows_build}/hero.exe")
