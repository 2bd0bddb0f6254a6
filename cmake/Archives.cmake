# The archives handed out for Windows and for the browser, hero-<version>-<kind>.zip, and for any
# Linux, hero-<version>-linux-<cpu>.tar.gz, made the same way every time: entries in a fixed
# order, all stamped with one time (HERO_SOURCE_DATE_EPOCH), owned by root (uid and gid 0, as
# Debian's own archives are). The same sources give the same bytes. Each unpacks into one folder
# named like the archive.

include(cmake/SourceDate.cmake)

# hero_zip_folder(<kind> <variable>): sets <variable> to the folder in which the files of
# hero-<version>-<kind>.zip (or .tar.gz) are staged, zip-<kind>/hero-<version>-<kind>/ in the
# build folder.
function(hero_zip_folder kind variable)
    set(${variable} ${PROJECT_BINARY_DIR}/zip-${kind}/hero-${HERO_VERSION}-${kind} PARENT_SCOPE)
endfunction()

# hero_tarball(<kind> FILES <staged names> ... [EXECUTABLE <name>] DEPENDS ... COMMANDS ...): as
# hero_zip, a gzipped tar of them, hero-<version>-<kind>.tar.gz; every file is rw-r--r--, but the
# EXECUTABLE rwxr-xr-x, whatever the umask that staged them.
function(hero_tarball kind)
    cmake_parse_arguments(PARSE_ARGV 1 tarball "" "EXECUTABLE" "FILES;DEPENDS;COMMANDS")
    find_program(HERO_TAR tar REQUIRED)
    find_program(HERO_GZIP gzip REQUIRED)
    find_program(HERO_CHMOD chmod REQUIRED)
    hero_zip_folder(${kind} staged)
    cmake_path(GET staged PARENT_PATH stage)
    cmake_path(GET staged FILENAME folder)
    set(archive ${PROJECT_BINARY_DIR}/${folder}.tar.gz)
    list(TRANSFORM tarball_FILES PREPEND ${folder}/ OUTPUT_VARIABLE entries)
    add_custom_command(OUTPUT ${archive}
        ${tarball_COMMANDS}
        COMMAND ${HERO_CHMOD} 0755 ${folder}
        COMMAND ${HERO_CHMOD} 0644 ${entries}
        COMMAND ${HERO_CHMOD} 0755 ${folder}/${tarball_EXECUTABLE}
        COMMAND ${HERO_TAR} --format=gnu --owner=0 --group=0 --numeric-owner
                --mtime=@${HERO_SOURCE_DATE_EPOCH} --no-recursion
                -cf ${PROJECT_BINARY_DIR}/${folder}.tar ${folder} ${entries}
        COMMAND ${HERO_GZIP} -n -9 -f ${PROJECT_BINARY_DIR}/${folder}.tar
        WORKING_DIRECTORY ${stage}
        DEPENDS ${tarball_DEPENDS}
        VERBATIM)
    add_custom_target(hero_tarball_${kind} ALL DEPENDS ${archive})
endfunction()

# hero_zip(<kind> FILES <staged names> ... [EXECUTABLE <name>]): zips the files staged in
# hero_zip_folder(<kind>), in the order given, as hero-<version>-<kind>.zip in the build folder,
# each under that folder's name; every file rw-r--r--, but the EXECUTABLE rwxr-xr-x, whatever
# the umask that staged them. DEPENDS names what the staging needs; COMMANDS runs first, to
# stage what is not there yet.
# zip -X keeps only what a zip must hold of a file (no owners, no access or change times), -D
# leaves the folder's own entry out (unzip makes it from the paths), and the times are written
# in the zone TZ names, so UTC.
function(hero_zip kind)
    cmake_parse_arguments(PARSE_ARGV 1 zip "" "EXECUTABLE" "FILES;DEPENDS;COMMANDS")
    find_program(HERO_ZIP zip REQUIRED)
    find_program(HERO_TOUCH touch REQUIRED)
    find_program(HERO_CHMOD chmod REQUIRED)
    hero_zip_folder(${kind} staged)
    cmake_path(GET staged PARENT_PATH stage)
    cmake_path(GET staged FILENAME folder)
    set(archive ${PROJECT_BINARY_DIR}/${folder}.zip)
    list(TRANSFORM zip_FILES PREPEND ${folder}/ OUTPUT_VARIABLE entries)
    set(make_executable "")
    if(zip_EXECUTABLE)
        set(make_executable COMMAND ${HERO_CHMOD} 0755 ${folder}/${zip_EXECUTABLE})
    endif()
    add_custom_command(OUTPUT ${archive}
        ${zip_COMMANDS}
        COMMAND ${HERO_CHMOD} 0644 ${entries}
        ${make_executable}
        COMMAND ${HERO_TOUCH} -d @${HERO_SOURCE_DATE_EPOCH} ${entries}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${HERO_ZIP} -X -D -q ${archive} ${entries}
        WORKING_DIRECTORY ${stage}
        DEPENDS ${zip_DEPENDS}
        VERBATIM)
    add_custom_target(hero_zip_${kind} ALL DEPENDS ${archive})
endfunction()

if(WIN32)
    # Text files in a Windows zip end their lines with CRLF. The program goes in stripped of its
    # symbols and debugging sections, which only a debugger of this build needs. strip stamps a
    # PE header with the time unless SOURCE_DATE_EPOCH says otherwise: 0, no time, as linked.
    hero_zip_folder(windows-x86_64 folder)
    # The manual page's sections that hold for hero.exe, as plain text: the README tells them
    # from the manual's own source rather than again by hand. HW leaves out what holds of the
    # Linux programs alone; the text is ragged on the right and unhyphenated, so that each
    # message reads as the program writes it.
    find_program(HERO_GROFF groff REQUIRED)
    file(WRITE ${PROJECT_BINARY_DIR}/man/ragged.roff ".ad l\n")
    execute_process(COMMAND ${HERO_GROFF} -man -Tascii -P-cbou -rLL=78n -rHY=0 -rHW=1 -ww
                            ${PROJECT_BINARY_DIR}/man/ragged.roff ${PROJECT_BINARY_DIR}/man/hero.6
                    OUTPUT_VARIABLE manual_text COMMAND_ERROR_IS_FATAL ANY)
    # A line at a time, its own semicolons kept apart from the list's.
    string(REPLACE ";" "<semicolon>" manual_text "${manual_text}")
    string(REPLACE "\n" ";" manual_lines "${manual_text}")
    set(HERO_MANUAL_PART "")
    set(kept FALSE)
    foreach(line IN LISTS manual_lines)
        if(line MATCHES "^[A-Z][A-Z ]+$")
            set(kept FALSE)
            if(line MATCHES "^(OPTIONS|HOW ANSWERS ARE READ|EXIT STATUS)$")
                set(kept TRUE)
            endif()
        endif()
        if(kept)
            if(line MATCHES "^       ")
                string(SUBSTRING "${line}" 7 -1 line)
            endif()
            string(APPEND HERO_MANUAL_PART "${line}\n")
        endif()
    endforeach()
    string(STRIP "${HERO_MANUAL_PART}" HERO_MANUAL_PART)
    string(REPLACE "<semicolon>" ";" HERO_MANUAL_PART "${HERO_MANUAL_PART}")
    block()
        # configure_file ends the template's lines with CRLF, not those inside a value.
        string(REPLACE "\n" "\r\n" HERO_DESCRIPTION "${HERO_DESCRIPTION}")
        string(REPLACE "\n" "\r\n" HERO_MANUAL_PART "${HERO_MANUAL_PART}")
        configure_file(packaging/windows/README.txt.in ${folder}/README.txt @ONLY
                       NEWLINE_STYLE CRLF)
    endblock()
    configure_file(LICENSE ${folder}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    hero_zip(windows-x86_64
        FILES hero.exe README.txt LICENSE.txt
        EXECUTABLE hero.exe
        DEPENDS hero ${folder}/README.txt ${folder}/LICENSE.txt
        COMMANDS COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                         ${CMAKE_STRIP} --strip-all -o ${folder}/hero.exe $<TARGET_FILE:hero>)
elseif(HERO_STATIC AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    # The program for any Linux on this processor, stripped, with its manual page. Named by the
    # processor as Linux tarballs are: x86_64, aarch64, and armhf for 32-bit ARM with hardware
    # floating point, the one 32-bit ARM build made.
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
        set(cpu armhf)
    else()
        set(cpu ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    hero_zip_folder(linux-${cpu} folder)
    configure_file(packaging/linux/README.in ${folder}/README @ONLY)
    configure_file(LICENSE ${folder}/LICENSE COPYONLY)
    hero_tarball(linux-${cpu}
        FILES hero hero.6 README LICENSE
        EXECUTABLE hero
        DEPENDS hero ${PROJECT_BINARY_DIR}/man/hero.6 ${folder}/README ${folder}/LICENSE
        COMMANDS COMMAND ${CMAKE_STRIP} ${HERO_STRIP_FLAGS} -o ${folder}/hero $<TARGET_FILE:hero>
                 COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/man/hero.6
                         ${folder}/hero.6)
elseif(EMSCRIPTEN)
    hero_zip_folder(web folder)
    configure_file(LICENSE ${folder}/LICENSE.txt COPYONLY)
    hero_zip(web
        FILES hero.html LICENSE.txt
        DEPENDS hero_page ${PROJECT_BINARY_DIR}/hero.html ${folder}/LICENSE.txt
        COMMANDS COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/hero.html ${folder}/hero.html)
endif()
