# HERO_SOURCE_DATE_EPOCH: the one time that archives and packages are stamped with, so that the
# same sources give the same bytes whenever and wherever they are built. It is the environment's
# SOURCE_DATE_EPOCH when set, else the time of the last commit, else 0.
if(NOT DEFINED HERO_SOURCE_DATE_EPOCH)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(epoch STREQUAL "")
        find_package(Git QUIET)
        if(GIT_FOUND)
            execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        endif()
    endif()
    if(epoch STREQUAL "")
        set(epoch 0)
    endif()
    set(HERO_SOURCE_DATE_EPOCH ${epoch} CACHE STRING
        "Time (seconds since 1970) for archive and package entries")
endif()
