# Compiler and linker settings that hold for every target.

option(HALDEN_WARNINGS_AS_ERRORS "Fail the build on any warning" OFF)
option(HALDEN_PRECOMPILE_HEADERS "Precompile the common standard headers" ON)
set(HALDEN_SANITIZERS "" CACHE STRING "Comma-separated list for -fsanitize")
option(HALDEN_FUZZERS "Build the fuzz targets (needs clang and the sanitizers)" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_CXX_SCAN_FOR_MODULES OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})

add_compile_options(-Wall -Wextra -Wfloat-conversion -Wimplicit-fallthrough)
if(HALDEN_WARNINGS_AS_ERRORS)
    add_compile_options(-Werror)
endif()

# Equal input must give equal runs on every machine, so no multiply-add is ever fused.
add_compile_options(-ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fno-lifetime-dse)
endif()

if(HALDEN_SANITIZERS)
    add_compile_options(-fsanitize=${HALDEN_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${HALDEN_SANITIZERS})
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    # Without these two settings ccache passes up every file that uses a precompiled header.
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
    add_compile_options("$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endif()

find_program(MOLD_PROGRAM mold)
if(MOLD_PROGRAM)
    add_link_options(-fuse-ld=mold)
endif()
add_link_options(LINKER:--as-needed)
