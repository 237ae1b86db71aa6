# The Debian package, built by CPack (see scripts/package): the program and its desktop files as
# `cmake --install` places them below /usr. The libraries come from dpkg-shlibdeps; the run-time
# packages it cannot see are those of scripts/packages/runtime.txt.
file(STRINGS ${PROJECT_SOURCE_DIR}/scripts/packages/runtime.txt runtime_lines)
set(runtime_packages "")
foreach(line ${runtime_lines})
    string(STRIP "${line}" line)
    if(line AND NOT line MATCHES "^#")
        string(REGEX REPLACE "[ \t].*" "" package "${line}")
        list(APPEND runtime_packages ${package})
    endif()
endforeach()
list(JOIN runtime_packages ", " runtime_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME flickshelf)
set(CPACK_PACKAGE_VENDOR "The Flickshelf developers")
set(CPACK_PACKAGE_CONTACT "The Flickshelf developers <flickshelf@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "browse a collection of movie files with their information and posters")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Flickshelf scans folders for movie files, lists every movie, looks each one up on the web\n"
    "once and keeps what it found: title, rating, synopsis, plot summaries, cast and user\n"
    "reviews, shown beside the list with the movie's poster behind it.")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/flickshelf/flickshelf)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_depends}")
include(CPack)
