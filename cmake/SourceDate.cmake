# HERO_SOURCE_DATE_EPOCH: the one time that archives and packages are stamped with, so that the
# same sources give the same bytes whenever and wherever they are built. It is the value given
# with -D (as the release build gives it to its parts) when there is one; else it is found anew
# at every configure, so that a build folder kept across commits follows them: the environment's
# SOURCE_DATE_EPOCH when set, else the commit's time that git wrote into commit-time.txt when it
# exported these sources (a source tarball), else the time of the last commit of this checkout,
# else 0.
if(NOT DEFINED HERO_SOURCE_DATE_EPOCH)
    set(HERO_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
    if(HERO_SOURCE_DATE_EPOCH STREQUAL "")
        file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/commit-time.txt exported LIMIT_COUNT 1)
        if(exported MATCHES "^[0-9]+$")
            set(HERO_SOURCE_DATE_EPOCH ${exported})
        endif()
    endif()
    if(HERO_SOURCE_DATE_EPOCH STREQUAL "")
        find_package(Git QUIET)
        if(GIT_FOUND)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE HERO_SOURCE_DATE_EPOCH
                            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(HERO_SOURCE_DATE_EPOCH STREQUAL "")
        set(HERO_SOURCE_DATE_EPOCH 0)
    endif()
endif()
