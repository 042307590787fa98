# Language level, warnings, sanitizers and the tools that keep a rebuild short.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# Qt asks for -fPIC. Giving it to everything lets libraries and programs share precompiled headers.
add_compile_options(-fPIC -fno-semantic-interposition)
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual)
# Designated initializers leave fields out on purpose; GCC 12 misreports string concatenation under -Wrestrict, and
# with optimisation also under -Warray-bounds and -Wstringop-overflow.
add_compile_options(-Wno-missing-field-initializers -Wno-restrict)
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds$<SEMICOLON>-Wno-stringop-overflow>)

if(TICKVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
endif()

find_program(TICKVANE_CCACHE ccache)
if(TICKVANE_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER
        ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${TICKVANE_CCACHE})
    add_compile_options(-fpch-preprocess)
endif()

find_program(TICKVANE_MOLD mold)
if(TICKVANE_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
