# The Debian package, built by CPack (see scripts/package): the program and its desktop files as
# `cmake --install` places them below /usr, with the Debian changelog and copyright file added
# (cmake/DebianPackageFiles.cmake). The libraries come from dpkg-shlibdeps; the run-time packages
# it cannot see are those of scripts/packages/runtime.txt. With SOURCE_DATE_EPOCH set, every
# time stamp in the package is that time, so one build packs to the same bytes each time.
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
# Lines within 80 columns, as Debian's control files want them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Flickshelf scans folders for movie files, lists every movie, looks each one\n"
    "up on the web once (or reads the information files beside it) and keeps what\n"
    "it found: title, rating, synopsis, plot summaries, cast and user reviews,\n"
    "shown beside the list with the movie's poster behind it.")
# No home page: the package names no address that is not the project's for certain.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)  # the first packaging of this version: changelog.Debian
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${runtime_depends}")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackageFiles.cmake)
set(CPACK_FLICKSHELF_DEBIAN_FILES ${PROJECT_SOURCE_DIR}/desktop/debian)
find_program(FLICKSHELF_GZIP gzip REQUIRED)
find_program(FLICKSHELF_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY} REQUIRED)
set(CPACK_FLICKSHELF_GZIP ${FLICKSHELF_GZIP})
set(CPACK_FLICKSHELF_OBJCOPY ${FLICKSHELF_OBJCOPY})
include(CPack)
