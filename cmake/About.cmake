# What the story says of itself, in one place for every file that says it: the name by which
# desktops and software centres know the program (its AppStream id, reverse-DNS), who maintains
# it, and its description, a summary line and a paragraph; and how Debian files it. The version
# and the day it was released are NEWS's newest heading, and every release NEWS lists goes into
# the Debian changelog and the AppStream metadata (hero_debian_changelog, HERO_APPSTREAM_RELEASES).
# The project and the release both include it; run as a script (cmake -P cmake/About.cmake) it
# prints each as "name: value", for scripts to read, or with -D HERO_CHANGELOG=<file> (and
# -D HERO_DEBIAN_REVISION=-1, say) writes the Debian changelog there.

# Every release's heading in NEWS: "* Noteworthy changes in release <version> (<date>) [stable]",
# newest first, each followed by what changed in it.
set(news_heading "^\\* Noteworthy changes in release ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)")
get_filename_component(about_folder "${CMAKE_CURRENT_LIST_DIR}" DIRECTORY)
file(STRINGS "${about_folder}/NEWS" news_lines)
if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${about_folder}/NEWS")
endif()
set(HERO_RELEASES)
foreach(line IN LISTS news_lines)
    if(line MATCHES "${news_heading}")
        list(APPEND HERO_RELEASES "${CMAKE_MATCH_1}")
        set("HERO_RELEASE_DATE_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
endforeach()
if(NOT HERO_RELEASES)
    message(FATAL_ERROR "NEWS names no release in a heading like '* Noteworthy changes in release 1.0.0 (2026-12-15) [stable]'")
endif()
list(GET HERO_RELEASES 0 HERO_RELEASE)
set(HERO_RELEASE_DATE "${HERO_RELEASE_DATE_${HERO_RELEASE}}")

# The version every file says: the release at the commit that added its heading to NEWS; a
# snapshot at any commit after it, "<release>+<commits since>.g<commit>" (1.1.0+13.g1c67b72),
# which Debian orders after the release and before the next, with the day of its commit
# (HERO_VERSION_DATE). A source tarball has no history to count: it carries both in
# cmake/version.txt, written by the release. Without either, the release.
set(HERO_VERSION ${HERO_RELEASE})
set(HERO_VERSION_DATE ${HERO_RELEASE_DATE})
if(EXISTS "${about_folder}/cmake/version.txt")
    file(STRINGS "${about_folder}/cmake/version.txt" carried LIMIT_COUNT 1)
    string(REPLACE " " ";" carried "${carried}")
    list(GET carried 0 HERO_VERSION)
    list(GET carried 1 HERO_VERSION_DATE)
elseif(EXISTS "${about_folder}/.git")
    find_program(HERO_GIT git)
    set(git ${HERO_GIT} -C "${about_folder}")
    foreach(line IN LISTS news_lines)
        if(line MATCHES "${news_heading}")
            set(newest_heading "${line}")
            break()
        endif()
    endforeach()
    if(HERO_GIT)
        execute_process(COMMAND ${git} log -1 --format=%H -S "${newest_heading}" -- NEWS
                        OUTPUT_VARIABLE added OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(added)
        execute_process(COMMAND ${git} rev-list --count ${added}..HEAD
                        OUTPUT_VARIABLE since OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(since GREATER 0)
            execute_process(COMMAND ${git} log -1 "--format=%h %cs" --abbrev=7
                            OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE)
            string(REPLACE " " ";" commit "${commit}")
            list(GET commit 0 short)
            list(GET commit 1 HERO_VERSION_DATE)
            set(HERO_VERSION "${HERO_RELEASE}+${since}.g${short}")
        endif()
    endif()
    if(NOT CMAKE_SCRIPT_MODE_FILE AND HERO_GIT)
        # A new commit configures again, so the version follows HEAD.
        execute_process(COMMAND ${git} rev-parse --absolute-git-dir
                        OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(EXISTS "${git_dir}/logs/HEAD")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${git_dir}/logs/HEAD")
        endif()
    endif()
endif()
set(HERO_APP_ID example.c_seed_45ac9b4f.hero)
set(HERO_MAINTAINER "hero developers <maintainers@users.noreply.c-seed-45ac9b4f.example>")
set(HERO_SUMMARY "A short interactive story for the text console")
# Wrapped for the files that show it as it stands (a README, a package's description).
set(HERO_DESCRIPTION
    "Name a hero and a weapon, one word each, read how the hero comes upon trouble,\n"
    "and answer up to three questions, each by typing a number, to reach one of\n"
    "four endings.")
string(JOIN "" HERO_DESCRIPTION ${HERO_DESCRIPTION})
# The address space (ulimit -v) the statically linked program of the tarballs for any Linux needs
# to play the story, in MiB: the C library's and the C++ runtime's own start, its buffers, and a
# little over (the x86_64 program played from 2.3 MiB on 2027-01-04). Measured on the x86_64
# program; the tarballs' check plays it there.
set(HERO_STATIC_NEEDS_MIB 3)
# Where Debian files it, and its synopsis as Debian writes one: without an article.
set(HERO_DEBIAN_SECTION games)
set(HERO_DEBIAN_PRIORITY optional)
string(REGEX REPLACE "^A " "" HERO_DEBIAN_SYNOPSIS "${HERO_SUMMARY}")

# A day (YYYY-MM-DD) as a mail's date, as Debian's changelog wants it: the day's count since
# 1970 (the civil-from-days algorithm run backwards), then CMake's own formatting of that time.
function(hero_mail_date date result)
    string(REPLACE "-" ";" date_parts ${date})
    list(TRANSFORM date_parts REPLACE "^0" "")
    list(GET date_parts 0 year)
    list(GET date_parts 1 month)
    list(GET date_parts 2 day)
    # Years counted from March, so that the leap day ends a year.
    math(EXPR march_year "${year} - (14 - ${month}) / 12")
    math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
    math(EXPR days "${march_year} * 365 + ${march_year} / 4 - ${march_year} / 100 + ${march_year} / 400 + ${day_of_year} - 719468")
    set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
    math(EXPR epoch "${days} * 86400")
    set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    string(TIMESTAMP mail_date "%a, %d %b %Y 00:00:00 +0000" UTC)
    set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
    set(${result} "${mail_date}" PARENT_SCOPE)
endfunction()

# The AppStream metadata's list of releases, newest first.
set(HERO_APPSTREAM_RELEASES)
foreach(release IN LISTS HERO_RELEASES)
    string(APPEND HERO_APPSTREAM_RELEASES
           "    <release version=\"${release}\" date=\"${HERO_RELEASE_DATE_${release}}\"/>\n")
endforeach()
string(STRIP "${HERO_APPSTREAM_RELEASES}" HERO_APPSTREAM_RELEASES)

# The Debian changelog: an entry for each release NEWS lists, newest first, with its changes as
# NEWS tells them, each item ("- ...") a starred one; `revision` follows each version (-1 for a
# distribution's first revision, or nothing).
function(hero_debian_changelog revision result)
    set(changelog "")
    set(entry "")
    # A snapshot's own entry comes first.
    if(NOT HERO_VERSION STREQUAL HERO_RELEASE)
        hero_mail_date(${HERO_VERSION_DATE} snapshot_date)
        string(REGEX MATCH "\\+([0-9]+)\\.g([0-9a-f]+)$" matched "${HERO_VERSION}")
        string(APPEND changelog "hero (${HERO_VERSION}${revision}) unstable; urgency=medium\n\n"
               "  * A snapshot: commit ${CMAKE_MATCH_2}, ${CMAKE_MATCH_1} commits after release "
               "${HERO_RELEASE}.\n"
               "\n -- ${HERO_MAINTAINER}  ${snapshot_date}\n")
    endif()
    foreach(line IN LISTS news_lines ITEMS "* end")
        if(line MATCHES "^\\* ")
            if(entry)
                string(APPEND changelog "${entry}\n -- ${HERO_MAINTAINER}  ${entry_date}\n")
            endif()
            set(entry "")
            if(line MATCHES "${news_heading}")
                hero_mail_date(${CMAKE_MATCH_2} entry_date)
                set(entry "hero (${CMAKE_MATCH_1}${revision}) unstable; urgency=medium\n\n")
                if(changelog)
                    string(PREPEND entry "\n")
                endif()
            endif()
        elseif(entry AND line MATCHES "^- (.*)")
            string(APPEND entry "  * ${CMAKE_MATCH_1}\n")
        elseif(entry AND line MATCHES "^  (.*)")
            string(APPEND entry "    ${CMAKE_MATCH_1}\n")
        endif()
    endforeach()
    set(${result} "${changelog}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED HERO_CHANGELOG)
    hero_debian_changelog("${HERO_DEBIAN_REVISION}" changelog)
    file(WRITE "${HERO_CHANGELOG}" "${changelog}")
elseif(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    string(REPLACE "\n" " " description "${HERO_DESCRIPTION}")
    string(REPLACE "\n" ";" description_lines "${HERO_DESCRIPTION}")
    list(TRANSFORM description_lines PREPEND "description line: ")
    foreach(line "version: ${HERO_VERSION}" "version date: ${HERO_VERSION_DATE}"
                 "release: ${HERO_RELEASE}" "release date: ${HERO_RELEASE_DATE}"
                 "maintainer: ${HERO_MAINTAINER}" "summary: ${HERO_SUMMARY}"
                 "description: ${description}" ${description_lines}
                 "debian section: ${HERO_DEBIAN_SECTION}"
                 "debian priority: ${HERO_DEBIAN_PRIORITY}"
                 "debian synopsis: ${HERO_DEBIAN_SYNOPSIS}"
                 "static program needs, MiB: ${HERO_STATIC_NEEDS_MIB}")
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
    endforeach()
endif()
