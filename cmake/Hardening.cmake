# hero_hardening: the protections a distribution builds its programs with, modelled on the flags
# Debian's dpkg-buildflags gives its packages with every hardening feature on.
#
# Linux (GCC or Clang):
#   _FORTIFY_SOURCE     checked versions of the C library's string and memory functions; level 3
#                       where the compiler can size objects at run time and glibc is 2.34 or
#                       newer, else 2. It needs optimisation, so Debug builds go without, and the
#                       sanitizers do that checking themselves where they are on.
#   stack protector, stack clash protection, control-flow protection on x86 (CET) and branch
#   protection on arm64 (PAC/BTI), each where the compiler knows it for the target;
#   a position-independent executable; RELRO with immediate binding.
# Windows (MinGW-w64): address-space layout randomisation with 64-bit addresses (dynamic base,
#   high-entropy VA) and DEP (NX compatible).
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

add_library(hero_hardening INTERFACE)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    check_cxx_source_compiles([[
        #include <cstdlib>
        #if !defined(__GLIBC__) || !__GLIBC_PREREQ(2, 34)
        #error "no _FORTIFY_SOURCE=3 in this C library"
        #endif
        int main() {
            char bytes[4];
            return __builtin_dynamic_object_size(bytes, 0) == sizeof bytes ? 0 : 1;
        }]] HERO_HAVE_FORTIFY_3)
    if(HERO_HAVE_FORTIFY_3)
        set(fortify_level 3)
    else()
        set(fortify_level 2)
    endif()
    if(NOT HERO_SANITIZE)
        target_compile_options(hero_hardening INTERFACE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=${fortify_level}>)
    endif()

    set(protections -fstack-protector-strong -fstack-clash-protection)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i.86)$")
        list(APPEND protections -fcf-protection)
    elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
        list(APPEND protections -mbranch-protection=standard)
    endif()
    foreach(flag IN LISTS protections)
        string(MAKE_C_IDENTIFIER "HERO_HAVE${flag}" known)
        check_cxx_compiler_flag("${flag} -Werror" ${known})
        if(${known})
            target_compile_options(hero_hardening INTERFACE ${flag})
        endif()
    endforeach()

    # Position independence through CMake's own support, which compiles with -fPIE and links
    # executables with -fPIE -pie where the toolchain can, as a distribution's build log checker
    # (blhc) expects to see.
    include(CheckPIESupported)
    check_pie_supported(OUTPUT_VARIABLE no_pie_because LANGUAGES CXX)
    if(NOT CMAKE_CXX_LINK_PIE_SUPPORTED)
        message(FATAL_ERROR "This toolchain cannot link position-independent executables: "
                            "${no_pie_because}")
    endif()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    target_link_options(hero_hardening INTERFACE -Wl,-z,relro,-z,now)
elseif(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(hero_hardening INTERFACE
        -Wl,--dynamicbase,--high-entropy-va,--nxcompat)
endif()

# What strip takes out of a Linux program handed out (the .debs', the tarballs'), as Debian's
# dh_strip does: besides the symbols and debugging sections, which strip takes by itself, the
# .comment naming the compiler of every object, and the notes.
set(HERO_STRIP_FLAGS --remove-section=.comment --remove-section=.note)
