# Writes OUTPUT, a CTest file with one entry for each group of page tests that page.test.js (in
# TESTS) lists, each run by NODE in its own process with ENVIRONMENT and its group, within
# TIMEOUT seconds.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ENVIRONMENT} ${NODE} page.test.js --list-groups
                WORKING_DIRECTORY ${TESTS}
                OUTPUT_VARIABLE listed
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listed "${listed}")
set(entries "")
foreach(group IN LISTS listed)
    if(group STREQUAL "")
        continue()
    endif()
    string(APPEND entries
        "add_test([=[web.page.${group}]=] [=[${NODE}]=] --test page.test.js)\n"
        "set_tests_properties([=[web.page.${group}]=] PROPERTIES\n"
        "    WORKING_DIRECTORY [=[${TESTS}]=] TIMEOUT ${TIMEOUT}\n"
        "    ENVIRONMENT [=[${ENVIRONMENT};HERO_WEB_GROUP=${group}]=])\n")
endforeach()
if(entries STREQUAL "")
    message(FATAL_ERROR "page.test.js lists no groups")
endif()
file(WRITE ${OUTPUT} "${entries}")
