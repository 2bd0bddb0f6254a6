# The zips handed out for Windows and for the browser, hero-<version>-<kind>.zip, made the same
# way every time: entries in a fixed order, all stamped with one time (HERO_SOURCE_DATE_EPOCH).
# The same sources give the same bytes.

include(cmake/SourceDate.cmake)

# hero_zip(<kind> FILES <staged names> ...): zips the files staged in zip-<kind>/ of the build
# folder, in the order given, as hero-<version>-<kind>.zip beside them. DEPENDS names what the
# staging needs; COMMANDS runs first, in the staging folder, to stage what is not there yet.
# zip -X keeps only what a zip must hold of a file (no owners, no access or change times), and
# its times are written in the zone TZ names, so UTC.
function(hero_zip kind)
    cmake_parse_arguments(PARSE_ARGV 1 zip "" "" "FILES;DEPENDS;COMMANDS")
    find_program(HERO_ZIP zip REQUIRED)
    find_program(HERO_TOUCH touch REQUIRED)
    set(stage ${PROJECT_BINARY_DIR}/zip-${kind})
    set(archive ${PROJECT_BINARY_DIR}/hero-${PROJECT_VERSION}-${kind}.zip)
    add_custom_command(OUTPUT ${archive}
        ${zip_COMMANDS}
        COMMAND ${HERO_TOUCH} -d @${HERO_SOURCE_DATE_EPOCH} ${zip_FILES}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${archive}
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${HERO_ZIP} -X -D -q ${archive} ${zip_FILES}
        WORKING_DIRECTORY ${stage}
        DEPENDS ${zip_DEPENDS}
        VERBATIM)
    add_custom_target(hero_zip_${kind} ALL DEPENDS ${archive})
endfunction()

if(WIN32)
    # Text files in a Windows zip end their lines with CRLF.
    set(stage ${PROJECT_BINARY_DIR}/zip-windows-x86_64)
    configure_file(packaging/windows/README.txt.in ${stage}/README.txt @ONLY NEWLINE_STYLE CRLF)
    configure_file(LICENSE ${stage}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
    hero_zip(windows-x86_64
        FILES hero.exe README.txt LICENSE.txt
        DEPENDS hero ${stage}/README.txt ${stage}/LICENSE.txt
        COMMANDS COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hero> hero.exe)
elseif(EMSCRIPTEN)
    set(stage ${PROJECT_BINARY_DIR}/zip-web)
    configure_file(LICENSE ${stage}/LICENSE.txt COPYONLY)
    hero_zip(web
        FILES hero.html LICENSE.txt
        DEPENDS hero ${stage}/LICENSE.txt
        COMMANDS COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:hero> hero.html)
endif()
