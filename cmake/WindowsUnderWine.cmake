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
        -DHERO_WARNINGS_AS_ERRORS=${HERO_WARNINGS_AS_ERRORS}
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

# One entry for the whole program suite: each case starts Wine once, in the shared session.
add_test(NAME windows.program_tests COMMAND hero_program_tests)
set_tests_properties(windows.program_tests PROPERTIES
    FIXTURES_REQUIRED wine
    ENVIRONMENT "${wine_environment};HERO_TEST_WINDOWS_EXE=${windows_build}/hero.exe")
