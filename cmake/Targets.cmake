# The few shapes of target that the project uses.

# Adds every source file in and below the given folders (by default the current one) to a target.
# A Main.cpp belongs to an executable and is named there.
function(halden_add_sources target)
    set(folders ${ARGN})
    if(NOT folders)
        set(folders .)
    endif()
    list(TRANSFORM folders APPEND /*.cpp OUTPUT_VARIABLE patterns)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
    target_sources(${target} PRIVATE ${sources})
endfunction()

# Libraries are linked whole, as objects: classes register themselves from static initialisers,
# and a missing definition shows at once rather than when someone first needs its caller.
function(halden_add_library target)
    add_library(${target} OBJECT)
    target_sources(${target} INTERFACE $<TARGET_OBJECTS:${target}>)
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    halden_precompile_headers(${target})
endfunction()

# Only headers from outside the project are precompiled, so no edit of ours invalidates them.
function(halden_precompile_headers target)
    if(HALDEN_PRECOMPILE_HEADERS)
        target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/StandardHeaders.h ${ARGN})
    endif()
endfunction()

# One executable for the tests of the given folders. The game's state is global, so ctest runs
# every case in a process of its own.
function(halden_add_tests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LIBRARIES")
    add_executable(${target} ${PROJECT_SOURCE_DIR}/tests/support/Main.cpp)
    halden_add_sources(${target} ${arg_FOLDERS})
    halden_precompile_headers(${target} <gtest/gtest.h>)
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                         PROPERTIES TIMEOUT 300)
endfunction()
