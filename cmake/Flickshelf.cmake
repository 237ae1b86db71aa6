# Helpers shared by every folder's CMakeLists.txt.

# flickshelf_library(<subsystem> SOURCES ... DEPENDS ...)
# Defines the static library flickshelf_<subsystem> from the files of src/<subsystem>/.
function(flickshelf_library subsystem)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(flickshelf_${subsystem} STATIC ${ARG_SOURCES})
    target_include_directories(flickshelf_${subsystem} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(flickshelf_${subsystem} PUBLIC ${ARG_DEPENDS})
endfunction()

# flickshelf_test(<name> LABEL <subsystem> SOURCES ... DEPENDS ... [WIDGETS])
# A GoogleTest program whose cases CTest runs one by one, labelled with its subsystem.
# The shared main starts a QApplication on the offscreen platform.
function(flickshelf_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE flickshelf_testsupport ${ARG_DEPENDS})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# flickshelf_benchmark(<subsystem> SOURCES ... DEPENDS ...)
# The program bench_<subsystem>; built with the tests, run by hand (see README.md).
function(flickshelf_benchmark subsystem)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(bench_${subsystem} ${ARG_SOURCES})
    target_link_libraries(bench_${subsystem} PRIVATE flickshelf_benchsupport ${ARG_DEPENDS})
    set_target_properties(bench_${subsystem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()
