# Run by cpack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS, Package.cmake):
# settles it to the same bytes on any file system (settle-deb.sh).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.deb$")
        execute_process(COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/settle-deb.sh ${package}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
