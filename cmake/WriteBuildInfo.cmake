cmake_minimum_required(VERSION 3.25)
# Writes OUTPUT, the record of what built each artefact, in the format of Debian's .buildinfo
# files (deb-buildinfo(5)): one paragraph for each Debian root artefacts were built in, with the
# artefacts' names, sums and sizes (Checksums-Sha256, the sums from the SHA256SUMS beside them),
# the architecture their tools ran as (Build-Architecture) and every package of that root at
# its version (Installed-Build-Depends). The fields that tell one
# build from another (Build-Date, Build-Path, Build-Kernel-Version, Environment) are left out:
# two builds from one state of the archive give the same file.
#   BUILT_IN  a list of "artefact|architecture|root": the artefact's Debian architecture (its
#             .deb's, "source" for the source, "all" for what no Debian architecture runs), and
#             the folder of the root it was built in (make-debian-root.sh), whose packages file
#             lists its packages.
#   VERSION   the version; OUTPUT the file, in the folder of the artefacts and SHA256SUMS.
file(STRINGS SHA256SUMS sum_lines)
foreach(line IN LISTS sum_lines)
    string(REGEX MATCH "^([0-9a-f]+)  (.*)$" matched "${line}")
    set("sum_${CMAKE_MATCH_2}" "${CMAKE_MATCH_1}")
endforeach()

# The roots, in the order they first come, each with its artefacts.
set(places "")
foreach(entry IN LISTS BUILT_IN)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 artefact)
    list(GET entry 1 architecture)
    list(GET entry 2 place)
    string(MD5 key "${place}")
    if(NOT key IN_LIST places)
        list(APPEND places ${key})
        set("place_${key}" "${place}")
    endif()
    list(APPEND "artefacts_${key}" "${artefact}")
    list(APPEND "architectures_${key}" "${architecture}")
endforeach()

set(record "")
foreach(key IN LISTS places)
    set(place "${place_${key}}")
    if(NOT EXISTS "${place}/packages")
        message(FATAL_ERROR "No root in ${place}: its packages are not listed")
    endif()
    file(STRINGS "${place}/architecture" build_architecture LIMIT_COUNT 1)
    file(STRINGS "${place}/packages" depends)
    if(NOT depends)
        message(FATAL_ERROR "The root ${place} lists no packages")
    endif()
    set(architectures "${architectures_${key}}")
    list(REMOVE_DUPLICATES architectures)
    list(JOIN architectures " " architectures)
    set(sums "")
    foreach(artefact IN LISTS "artefacts_${key}")
        if(NOT DEFINED "sum_${artefact}")
            message(FATAL_ERROR "SHA256SUMS names no ${artefact}")
        endif()
        file(SIZE "${artefact}" size)
        string(APPEND sums "\n ${sum_${artefact}} ${size} ${artefact}")
    endforeach()
    list(JOIN depends ",\n " depends)
    if(record)
        string(APPEND record "\n")
    endif()
    string(APPEND record "Format: 1.0\nSource: hero\nBinary: hero\n"
           "Architecture: ${architectures}\nVersion: ${VERSION}\n"
           "Checksums-Sha256:${sums}\nBuild-Architecture: ${build_architecture}\n"
           "Installed-Build-Depends:\n ${depends}\n")
endforeach()
file(WRITE ${OUTPUT} "${record}")
