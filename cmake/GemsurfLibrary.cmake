# One static library per subsystem folder. Every .cpp of the folder belongs to
# it, so adding a command or tool is adding its file pair.
#   gemsurf_add_library(<name> [DEPS <targets>...])
# creates gemsurf_<name> from src/<name>/*.cpp (not subfolders), with src/ as
# include root
# (sources include "math/kzVec3d.h" and the like).
function(gemsurf_add_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
    set(target gemsurf_${name})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    add_library(gemsurf::${name} ALIAS ${target})
endfunction()

# One GoogleTest executable per test folder: test_<name> from tests/<name>/*.cpp.
#   gemsurf_add_tests(<name> DEPS <targets>... [LABELS <labels>...])
function(gemsurf_add_tests name)
    cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
    if(NOT sources)
        return()
    endif()
    set(target test_${name})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
        GEMSURF_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        GEMSURF_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-artifacts")
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        PROPERTIES LABELS "${name};${ARG_LABELS}")
endfunction()
