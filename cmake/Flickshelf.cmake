# Helpers shared by every folder's CMakeLists.txt.

# flickshelf_library(<subsystem> [SOURCES ...] [PUBLIC ...] [DEPENDS ...])
# Defines the static library flickshelf_<subsystem> from the files of src/<subsystem>/.
# Without SOURCES it takes every .cpp file of the calling folder (not of its sub-folders).
# PUBLIC names the libraries its headers include, DEPENDS those only its sources include.
#
# Each library sees the headers of the libraries it links and no others: its include root
# (build/include/flickshelf_<subsystem>/) holds links to its own headers only, under the same
# folder path as in src/, so `#include "store/X.h"` reads as it does in the sources and an
# include of a library not linked fails to compile. A project library may link only libraries
# defined before it (the order of src/CMakeLists.txt), so no dependency points back up.
function(flickshelf_library subsystem)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;DEPENDS" ${ARGN})
    set(target flickshelf_${subsystem})
    foreach(dependency IN LISTS ARG_PUBLIC ARG_DEPENDS)
        if(dependency MATCHES "^flickshelf_" AND NOT TARGET ${dependency})
            message(FATAL_ERROR "${target} links ${dependency}, which is not defined before it: "
                "a library links only the libraries below it in src/CMakeLists.txt")
        endif()
    endforeach()
    if(NOT ARG_SOURCES AND NOT "SOURCES" IN_LIST ARG_KEYWORDS_MISSING_VALUES)
        file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    set(include_root ${PROJECT_BINARY_DIR}/include/${target})
    flickshelf_link_own_headers(${include_root})
    if(ARG_SOURCES)
        add_library(${target} STATIC ${ARG_SOURCES})
        target_include_directories(${target} PUBLIC ${include_root})
        target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_DEPENDS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${include_root})
        target_link_libraries(${target} INTERFACE ${ARG_PUBLIC} ${ARG_DEPENDS})
    endif()
endfunction()

# flickshelf_link_own_headers(<include root>)
# Links every header of the calling folder and its sub-folders into <include root>/<folder>/,
# where <folder> is the calling folder's path below src/. A sub-folder with a CMakeLists.txt of
# its own is another library and left out. Links no longer backed by a header are removed.
function(flickshelf_link_own_headers include_root)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB_RECURSE own_libraries RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(library_file IN LISTS own_libraries)
        get_filename_component(library_folder ${library_file} DIRECTORY)
        list(FILTER headers EXCLUDE REGEX "^${library_folder}/")
    endforeach()
    set(wanted "")
    foreach(header IN LISTS headers)
        set(link ${include_root}/${folder}/${header})
        list(APPEND wanted ${link})
        if(NOT IS_SYMLINK ${link} AND NOT EXISTS ${link})
            get_filename_component(link_folder ${link} DIRECTORY)
            file(MAKE_DIRECTORY ${link_folder})
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${link} SYMBOLIC COPY_ON_ERROR)
        endif()
    endforeach()
    file(GLOB_RECURSE present LIST_DIRECTORIES false ${include_root}/*)
    foreach(link IN LISTS present)
        if(NOT link IN_LIST wanted)
            file(REMOVE ${link})
        endif()
    endforeach()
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
