# What Windows shows of hero.exe, compiled into it as resources: the game's icon, drawn from
# packaging/linux/hero.svg at the sizes Explorer and the taskbar ask for (rendered by rsvg-convert,
# packed by icotool), and its version information, from cmake/About.cmake and the LICENSE's
# copyright line (packaging/windows/hero.rc.in).
enable_language(RC)
find_program(HERO_RSVG_CONVERT rsvg-convert)
find_program(HERO_ICOTOOL icotool)
if(NOT HERO_RSVG_CONVERT OR NOT HERO_ICOTOOL)
    message(FATAL_ERROR "hero.exe's icon is drawn with rsvg-convert and packed with icotool: "
                        "install Debian's librsvg2-bin and icoutils "
                        "(sudo apt install librsvg2-bin icoutils).")
endif()

set(svg ${PROJECT_SOURCE_DIR}/packaging/linux/hero.svg)
set(HERO_ICON ${CMAKE_CURRENT_BINARY_DIR}/hero.ico)
# The small sizes as bitmaps, as every Windows reads them; the largest kept a PNG, as Windows
# Vista and later read it, a tenth of the size.
set(pngs)
set(icons)
foreach(size 16 24 32 48 64 256)
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icon/hero-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icon
        COMMAND ${HERO_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${svg}
        DEPENDS ${svg}
        VERBATIM)
    list(APPEND pngs ${png})
    if(size EQUAL 256)
        list(APPEND icons --raw=${png})
    else()
        list(APPEND icons ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${HERO_ICON}
    COMMAND ${HERO_ICOTOOL} --create --output=${HERO_ICON} ${icons}
    DEPENDS ${pngs}
    COMMENT "The icon for hero.exe: hero.ico"
    VERBATIM)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE HERO_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/hero.rc.in hero.rc @ONLY)
target_sources(hero PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/hero.rc)
# The resource compiler reads the icon when it compiles hero.rc.
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/hero.rc PROPERTIES
                            OBJECT_DEPENDS ${HERO_ICON})
