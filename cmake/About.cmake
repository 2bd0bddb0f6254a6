# What the story says of itself, in one place for every file that says it: the version and the
# day it was released, the name by which desktops and software centres know the program (its
# AppStream id, reverse-DNS), who maintains it, and its description, a summary line and a
# paragraph; and how Debian files it. The project and the release both include it; run as a
# script (cmake -P cmake/About.cmake) it prints each as "name: value", for scripts to read.
set(HERO_VERSION 1.0.0)
set(HERO_RELEASE_DATE 2026-12-15)
set(HERO_APP_ID example.c_seed_45ac9b4f.hero)
set(HERO_MAINTAINER "hero developers <maintainers@users.noreply.c-seed-45ac9b4f.example>")
set(HERO_SUMMARY "A short interactive story for the text console")
# Wrapped for the files that show it as it stands (a README, a package's description).
set(HERO_DESCRIPTION
    "Name a hero and a weapon, read how the hero comes upon trouble, and answer\n"
    "up to three questions, each by typing a number, to reach one of four endings.")
string(JOIN "" HERO_DESCRIPTION ${HERO_DESCRIPTION})
# Where Debian files it, and its synopsis as Debian writes one: without an article.
set(HERO_DEBIAN_SECTION games)
set(HERO_DEBIAN_PRIORITY optional)
string(REGEX REPLACE "^A " "" HERO_DEBIAN_SYNOPSIS "${HERO_SUMMARY}")

# The release date as a mail's date, as Debian's changelog wants it: the day's count since
# 1970 (the civil-from-days algorithm run backwards), then CMake's own formatting of that time.
string(REPLACE "-" ";" date_parts ${HERO_RELEASE_DATE})
list(TRANSFORM date_parts REPLACE "^0" "")
list(GET date_parts 0 year)
list(GET date_parts 1 month)
list(GET date_parts 2 day)
# Years counted from March, so that the leap day ends a year.
math(EXPR march_year "${year} - (14 - ${month}) / 12")
math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
math(EXPR days "${march_year} * 365 + ${march_year} / 4 - ${march_year} / 100 + ${march_year} / 400 + ${day_of_year} - 719468")
set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
math(EXPR release_epoch "${days} * 86400")
set(ENV{SOURCE_DATE_EPOCH} ${release_epoch})
string(TIMESTAMP HERO_RELEASE_DATE_RFC2822 "%a, %d %b %Y 00:00:00 +0000" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "\n" " " description "${HERO_DESCRIPTION}")
    string(REPLACE "\n" ";" description_lines "${HERO_DESCRIPTION}")
    list(TRANSFORM description_lines PREPEND "description line: ")
    foreach(line "version: ${HERO_VERSION}" "release date: ${HERO_RELEASE_DATE}"
                 "release date, RFC 2822: ${HERO_RELEASE_DATE_RFC2822}"
                 "maintainer: ${HERO_MAINTAINER}" "summary: ${HERO_SUMMARY}"
                 "description: ${description}" ${description_lines}
                 "debian section: ${HERO_DEBIAN_SECTION}"
                 "debian priority: ${HERO_DEBIAN_PRIORITY}"
                 "debian synopsis: ${HERO_DEBIAN_SYNOPSIS}")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
    endforeach()
endif()
