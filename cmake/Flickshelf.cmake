# Helpers shared by every folder's CMakeLists.txt.

# flickshelf_library(<subsystem> SOURCES ... DEPENDS ...)
# Defines the static library flickshelf_<subsystem> from the files of src/<subsystem>/.
# Without SOURCES it takes every .cpp file of the calling folder (not of its sub-folders).
function(flickshelf_library subsystem)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCES AND NOT "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    if(ARG_SOURCES)
        add_library(flickshelf_${subsystem} STATIC ${ARG_SOURCES})
        target_include_directories(flickshelf_${subsystem} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(flickshelf_${subsystem} PUBLIC ${ARG_DEPENDS})
    else()
        add_library(flickshelf_${subsystem} INTERFACE)
        target_include_directories(flickshelf_${subsystem} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(flickshelf_${subsystem} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# flickshelf_test(<name> LABEL <subsystem> [SOURCES ...] DEPENDS ...)
# A GoogleTest program whose cases CTest runs one by one, labelled with its subsystem.
# Without SOURCES it takes every .cpp file of the calling folder. The shared main starts a
# QApplication on the offscreen platform.
function(flickshelf_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPENDS" ${ARGN})
    if(NOT ARG_SOURCES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE flickshelf_testsupport GTest::gtest ${ARG_DEPENDS})
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT}
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# flickshelf_benchmark(<subsystem> DEPENDS ...)
# The program bench_<subsystem> from every .cpp file of bench/<subsystem>/; built with the tests,
# run by hand (see README.md).
function(flickshelf_benchmark subsystem)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_executable(bench_${subsystem} ${ARG_SOURCES})
    target_link_libraries(bench_${subsystem} PRIVATE flickshelf_benchsupport benchmark::benchmark ${ARG_DEPENDS})
    set_target_properties(bench_${subsystem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# flickshelf_fuzz_targets(DEPENDS ...)
# One libFuzzer program fuzz_<name> for every <name>.cpp of the calling folder.
function(flickshelf_fuzz_targets)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        add_executable(fuzz_${name} ${source})
        target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPENDS})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
        set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
    endforeach()
endfunction()
