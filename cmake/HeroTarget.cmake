# Settings every target of the project gets, kept private to each target.
#   HERO_WARNINGS_AS_ERRORS  strict warnings become errors
#   HERO_SANITIZE            AddressSanitizer and UndefinedBehaviorSanitizer, stopping at the first report
#   HERO_FUZZ                coverage for libFuzzer (clang only)
function(hero_configure target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
        -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
        -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
    if(HERO_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(HERO_SANITIZE)
        set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all
                       -fno-omit-frame-pointer)
        target_compile_options(${target} PRIVATE ${sanitizers})
        target_link_options(${target} PRIVATE ${sanitizers})
    endif()
    if(HERO_FUZZ)
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
endfunction()
