# The story as a web page: hero.html holds the page (src/web/page.html, with its style and
# scripts beside it) with the compiled story inside it, so it opens from disk (file://) or any
# static host and fetches nothing. The program is linked into hero.js and hero.wasm, which
# src/web/make_page.js puts into the page.
#   ASYNCIFY          a read that waits for the player suspends the program while the page runs:
#                     only the functions that can be on the stack then (functions_that_wait.json:
#                     the story, the console and the standard library's reading path, found with
#                     names in the stack at each wait) are rewritten for that, and the calls
#                     through JavaScript that exceptions take (invoke_*) may suspend; every other
#                     function stays as it was, which halves the WebAssembly. A new function on
#                     that path must join the list, or the story stops at its first wait, as the
#                     page tests show.
#   MODULARIZE        each run is a fresh instance, made by createHero()
#   INVOKE_RUN=0      the page starts main itself, and learns when it returns (ccall, async)
#   ENVIRONMENT=web, FILESYSTEM=0, emmalloc: nothing the page does not use
# The page is downloaded before it can start, so all of the program in it is built for size
# first (-Oz).
find_program(HERO_NODE node REQUIRED)
set(web_source ${PROJECT_SOURCE_DIR}/src/web)
foreach(part hero_console hero_standard_console hero_story hero_memory hero_program)
    target_compile_options(${part} PRIVATE -Oz)
endforeach()
set(web_link_options
    -Oz
    -sASYNCIFY
    "-sASYNCIFY_IMPORTS=['invoke_*']"
    -sASYNCIFY_ONLY=@${web_source}/functions_that_wait.json
    -sMODULARIZE
    -sEXPORT_NAME=createHero
    -sINVOKE_RUN=0
    -sEXPORTED_FUNCTIONS=_main
    -sEXPORTED_RUNTIME_METHODS=ccall
    -sALLOW_MEMORY_GROWTH
    -sFILESYSTEM=0
    -sMALLOC=emmalloc)
set_target_properties(hero PROPERTIES SUFFIX .js
                      LINK_DEPENDS ${web_source}/functions_that_wait.json)
target_link_options(hero PRIVATE ${web_link_options} -sENVIRONMENT=web)

# The same program for node, which make_page.js runs up to its first wait to write the story's
# first screen into the page: the page's own glue is for the browser alone, and stays small.
add_executable(hero_for_node)
target_link_libraries(hero_for_node PRIVATE hero_program hero_options)
set_target_properties(hero_for_node PROPERTIES SUFFIX .js
                      LINK_DEPENDS ${web_source}/functions_that_wait.json)
target_link_options(hero_for_node PRIVATE ${web_link_options} -sENVIRONMENT=node)

set(page ${PROJECT_BINARY_DIR}/hero.html)
string(REPLACE "\n" " " description "${HERO_DESCRIPTION}")
set(page_parts page.html page.css early.js compile.js terminal.js page.js start.js make_page.js)
list(TRANSFORM page_parts PREPEND ${web_source}/)
add_custom_command(OUTPUT ${page}
    COMMAND ${HERO_NODE} ${web_source}/make_page.js ${web_source}/page.html
            $<TARGET_FILE:hero> $<TARGET_FILE_DIR:hero>/hero.wasm $<TARGET_FILE:hero_for_node>
            ${page} ${HERO_SUMMARY} ${description}
    DEPENDS hero hero_for_node ${page_parts}
    COMMENT "The page, with the story inside it: hero.html"
    VERBATIM)
add_custom_target(hero_page ALL DEPENDS ${page})
