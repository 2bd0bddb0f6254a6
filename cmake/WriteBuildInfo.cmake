# Writes OUTPUT: what built each artefact, as Debian's .buildinfo files tell a build: for each
# artefact the Debian packages whose compiler and libraries made it (BUILT_WITH, a list of
# "artefact=package,package...", each with the version installed here, or of
# "artefact=/path/to/packages", a file of "package:arch (= version)" lines: a Debian root's), and the
# packages every part took (COMMON), each with the version installed here. SHA256SUMS beside it
# tells each artefact's sum. No time and no path: two builds on one system give the same file.
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

# "package (= version)" for each package named that is installed here, in order.
function(installed packages result)
    set(versions "")
    foreach(package IN LISTS packages)
        execute_process(COMMAND dpkg-query -W "-f=\${Package} (= \${Version})" ${package}
                        OUTPUT_VARIABLE version RESULT_VARIABLE missing ERROR_QUIET)
        if(NOT missing)
            list(APPEND versions "${version}")
        endif()
    endforeach()
    list(JOIN versions ", " versions)
    set(${result} "${versions}" PARENT_SCOPE)
endfunction()

set(info "Format: 1.0\nSource: hero\nVersion: ${VERSION}\nBuild-Architecture: ${architecture}\n")
string(REPLACE "," ";" common "${COMMON}")
installed("${common}" versions)
string(APPEND info "Installed-Build-Depends: ${versions}\nBuilt-With:\n")
foreach(entry IN LISTS BUILT_WITH)
    string(REGEX MATCH "^([^=]*)=(.*)$" matched "${entry}")
    set(artefact "${CMAKE_MATCH_1}")
    set(packages "${CMAKE_MATCH_2}")
    if(IS_ABSOLUTE "${packages}")
        file(STRINGS "${packages}" versions)
        list(JOIN versions ", " versions)
    else()
        string(REPLACE "," ";" packages "${packages}")
        installed("${packages}" versions)
    endif()
    string(APPEND info " ${artefact}: ${versions}\n")
endforeach()
file(WRITE ${OUTPUT} "${info}")
