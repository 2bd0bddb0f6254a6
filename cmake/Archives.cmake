# The zips handed out for Windows and for the browser, hero-<version>-<kind>.zip, made the same
# way every time: entries in a fixed order, all stamped with one time (HERO_SOURCE_DATE_EPOCH).
# The same sources give the same bytes. Each unpacks into one folder named like the zip.

include(cmake/SourceDate.cmake)

# hero_zip_folder(<kind> <variable>): sets <variable> to the folder in which the files of
# hero-<version>-<kind>.zip are staged, zip-<kind>/hero-<version>-<kind>/ in the build folder.
function(hero_zip_folder kind variable)
    set(${variable} ${PROJECT_BINARY_DIR}/zip-${kind}/hero-${PROJECT_VERSION}-${kind} PARENT_SCOPE)
endfunction()

# hero_zip(<kind> FILES <staged names> ...): zips the files staged in hero_zip_folder(<kind>), in
# the order given, as hero-<version>-<kind>.zip in the build folder, each under that folder's
# name. DEPENDS names what the staging needs; COMMANDS runs first, to stage what is not there
# yet.
# zip -X keeps only what a zip must hold of a file (no owners, no access or change times), -D
# leaves the folder's own entry out (unzip makes it from the paths), and the times are written
# in the zone TZ names, so UTC.
function(hero_zip kind)
    cmake_parse_arguments(PARSE_ARGV 1 zip "" "" "FILES;DEPENDS;COMMANDS")
    find_program(HERO_ZIP zip REQUIRED)
    find_program(HERO_TOUCH touch REQUIRED)
    hero_zip_folder(${kind} staged)
    cmake_path(GET staged PARENT_PATH stage)
    cmake_path(GET staged FILENAME folder)
    set(archive ${PROJECT_BINARY_DIR}/${folder}.zip)
    list(TRANSFORM zip_FILES PREPEND ${folder}/ OUTPUT_VARIABLE entries)
    add_custom_command(OUTPUT ${archive}
        ${zip_COMMANDS}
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
    configure_file(packaging/windows/README.txt.in ${folder}/README.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(LICENSE ${folder}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    hero_zip(windows-x86_64
        FILES hero.exe README.txt LICENSE.txt
        DEPENDS hero ${folder}/README.txt ${folder}/LICENSE.txt
        COMMANDS COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                         ${CMAKE_STRIP} --strip-all -o ${folder}/hero.exe $<TARGET_FILE:hero>)
elseif(EMSCRIPTEN)
    hero_zip_folder(web folder)
    configure_file(LICENSE ${folder}/LICENSE.txt COPYONLY)
    hero_zip(web
        FILES hero.html LICENSE.txt
        DEPENDS hero_page ${PROJECT_BINARY_DIR}/hero.html ${folder}/LICENSE.txt
        COMMANDS COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/hero.html ${folder}/hero.html)
endif()
