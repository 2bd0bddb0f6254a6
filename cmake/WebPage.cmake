# The story as a web page: hero.html holds the page (src/web/shell.html) with the compiled story
# inside it, so it opens from disk (file://) or any static host and fetches nothing.
#   ASYNCIFY          a read that waits for the player suspends the program while the page runs
#   MODULARIZE        each run is a fresh instance, made by createHero()
#   INVOKE_RUN=0      the page starts main itself, and learns when it returns (ccall, async)
#   SINGLE_FILE       the WebAssembly is inside the page, not fetched beside it
set(web_shell ${PROJECT_SOURCE_DIR}/src/web/shell.html)
set_target_properties(hero PROPERTIES SUFFIX .html LINK_DEPENDS ${web_shell})
target_link_options(hero PRIVATE
    --shell-file ${web_shell}
    -sASYNCIFY
    -sMODULARIZE
    -sEXPORT_NAME=createHero
    -sINVOKE_RUN=0
    -sEXPORTED_FUNCTIONS=_main
    -sEXPORTED_RUNTIME_METHODS=ccall
    -sSINGLE_FILE
    -sALLOW_MEMORY_GROWTH
    -sMINIFY_HTML=0)
