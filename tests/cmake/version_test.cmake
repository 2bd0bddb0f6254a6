# The version cmake/About.cmake gives, in a repository of its own made here (WORK): at the commit
# that adds NEWS's newest heading, that release; a commit later, a snapshot that Debian orders
# after it and before the next release, naming the commit; and in a source tarball, the version
# it carries. Run by CTest: cmake -D ABOUT=.../About.cmake -D WORK=... -P version_test.cmake
set(repo ${WORK}/repository)
file(REMOVE_RECURSE ${repo})
file(MAKE_DIRECTORY ${repo}/cmake)
file(COPY ${ABOUT} DESTINATION ${repo}/cmake)
set(git git -C ${repo} -c user.name=hero -c user.email=hero@example.invalid)

function(run)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(out "${out}" PARENT_SCOPE)
endfunction()
function(expect_version expected why)
    run(${CMAKE_COMMAND} -P ${repo}/cmake/About.cmake)
    string(REGEX MATCH "(^|\n)version: ([^\n]*)" matched "${out}")
    if(NOT CMAKE_MATCH_2 STREQUAL expected)
        message(FATAL_ERROR "${why}: the version is '${CMAKE_MATCH_2}', not '${expected}'")
    endif()
endfunction()

run(${git} init -q)
file(WRITE ${repo}/NEWS "* Noteworthy changes in release 9.8.6 (2026-01-01) [stable]\n\n- Old.\n")
run(${git} add -A)
run(${git} commit -q -m "9.8.6")
file(WRITE ${repo}/NEWS "* Noteworthy changes in release 9.8.7 (2026-02-01) [stable]\n\n- New.\n\n"
                         "* Noteworthy changes in release 9.8.6 (2026-01-01) [stable]\n\n- Old.\n")
run(${git} commit -q -a -m "9.8.7")
expect_version(9.8.7 "at the commit that adds its heading")

file(WRITE ${repo}/other "changed\n")
run(${git} add other)
run(${git} commit -q -m "after")
run(${git} rev-parse --short=7 HEAD)
expect_version(9.8.7+1.g${out} "one commit after it")
foreach(check "gt 9.8.7" "lt 9.8.8" "lt 9.9.0")
    string(REPLACE " " ";" check "${check}")
    execute_process(COMMAND dpkg --compare-versions 9.8.7+1.g${out} ${check} RESULT_VARIABLE wrong)
    if(wrong)
        message(FATAL_ERROR "Debian does not order 9.8.7+1.g${out} ${check}")
    endif()
endforeach()

file(REMOVE_RECURSE ${repo}/.git)
file(WRITE ${repo}/cmake/version.txt "9.8.7+4.gabcdef0 2026-03-01\n")
expect_version(9.8.7+4.gabcdef0 "in a source tarball")
file(REMOVE_RECURSE ${repo})
