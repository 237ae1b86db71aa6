# Run by CPack on the files staged for the Debian package, before it packs them: the Debian
# changelog (compressed without a name or a time, so it packs the same each time), the
# machine-readable copyright file in place of the plain licence, lintian's overrides, and the
# program without the compiler's .comment section.
file(GLOB staged_program ${CPACK_TEMPORARY_DIRECTORY}/usr/bin/flickshelf)
if(NOT staged_program)
    message(FATAL_ERROR "no usr/bin/flickshelf below ${CPACK_TEMPORARY_DIRECTORY}")
endif()
set(doc ${CPACK_TEMPORARY_DIRECTORY}/usr/share/doc/flickshelf)
file(MAKE_DIRECTORY ${doc})
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY ${CPACK_FLICKSHELF_DEBIAN_FILES}/copyright DESTINATION ${doc} FILE_PERMISSIONS ${readable})
file(REMOVE ${doc}/LICENSE)
set(overrides ${CPACK_TEMPORARY_DIRECTORY}/usr/share/lintian/overrides)
file(MAKE_DIRECTORY ${overrides})
configure_file(${CPACK_FLICKSHELF_DEBIAN_FILES}/lintian-overrides ${overrides}/flickshelf COPYONLY)
file(CHMOD ${overrides}/flickshelf PERMISSIONS ${readable})
execute_process(COMMAND ${CPACK_FLICKSHELF_GZIP} -9n -c ${CPACK_FLICKSHELF_DEBIAN_FILES}/changelog
                OUTPUT_FILE ${doc}/changelog.Debian.gz
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip failed on the changelog")
endif()
file(CHMOD ${doc}/changelog.Debian.gz PERMISSIONS ${readable})
execute_process(COMMAND ${CPACK_FLICKSHELF_OBJCOPY} --remove-section=.comment ${staged_program}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objcopy failed on ${staged_program}")
endif()
