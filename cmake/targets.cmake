# One folder is one target, made of the sources that lie directly in it.
#
#   tickvane_library(NAME [NETWORK|GUI|WIDGETS] [DEPENDS ...])   every source but main.cpp
#   tickvane_program(NAME [WIDGETS] [DEPENDS ...])       main.cpp, into bin/, installed
#   tickvane_tool(NAME [WIDGETS] [DEPENDS ...])          main.cpp, into tools/
#   tickvane_test(NAME [NETWORK|WIDGETS] [DEPENDS ...] [PROGRAMS ...])       every source, into tests/
#   tickvane_benchmark(NAME [NETWORK|WIDGETS] [DEPENDS ...] [PROGRAMS ...])  every source, into benchmarks/
#
# NETWORK gives a target Qt's core and network classes (sockets, HTTP) and nothing that paints, GUI Qt's painting,
# WIDGETS all of our Qt; with none of them it cannot include Qt at all.
# PROGRAMS are the programs and tools that a test or benchmark starts.

set(TICKVANE_STD_HEADERS
    <algorithm> <array> <chrono> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <set> <span>
    <string> <string_view> <unordered_map> <variant> <vector> <fmt/format.h> <fmt/printf.h>)

# Makes the interface target use_KIND and a precompiled header that all targets of that kind share.
function(tickvane_target_kind kind)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINK;HEADERS")
    add_library(use_${kind} INTERFACE)
    target_include_directories(use_${kind} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(use_${kind} INTERFACE fmt::fmt ${arg_LINK})

    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/empty.cpp CONTENT "")
    add_library(pch_${kind} OBJECT EXCLUDE_FROM_ALL ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(pch_${kind} PRIVATE use_${kind})
    target_precompile_headers(pch_${kind} PRIVATE ${TICKVANE_STD_HEADERS} ${arg_HEADERS})
endfunction()

tickvane_target_kind(plain)
tickvane_target_kind(network LINK Qt6::Core Qt6::Network HEADERS <QtCore> <QtNetwork>)
tickvane_target_kind(gui LINK Qt6::Gui Qt6::Svg HEADERS <QtGui>)
# Windows may hold network libraries (the data service, the quote client), so their kind carries Qt Network too:
# a precompiled header is used only by targets that define what it was built with.
tickvane_target_kind(widgets LINK Qt6::Widgets Qt6::PrintSupport Qt6::Svg Qt6::Network HEADERS <QtWidgets>)

function(tickvane_configure_target name kind)
    # A library may use only what is defined before it, which rules out circles and calls to a higher floor.
    foreach(dependency IN LISTS ARGN)
        if(NOT TARGET ${dependency})
            message(FATAL_ERROR "${name} may not depend on ${dependency}: see the floors in src/CMakeLists.txt")
        endif()
    endforeach()
    target_link_libraries(${name} PUBLIC use_${kind} ${ARGN})
    target_precompile_headers(${name} REUSE_FROM pch_${kind})
    if(kind MATCHES "widgets|network")
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

macro(tickvane_parse_target_arguments)
    cmake_parse_arguments(arg "NETWORK;GUI;WIDGETS" "" "DEPENDS;PROGRAMS" ${ARGN})
    if(arg_WIDGETS)
        set(kind widgets)
    elseif(arg_GUI)
        set(kind gui)
    elseif(arg_NETWORK)
        set(kind network)
    else()
        set(kind plain)
    endif()
    file(GLOB sources CONFIGURE_DEPENDS *.cpp *.h)
endmacro()

function(tickvane_executable name directory)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${directory})
endfunction()

function(tickvane_library name)
    tickvane_parse_target_arguments(${ARGN})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(${name} STATIC ${sources})
    tickvane_configure_target(${name} ${kind} ${arg_DEPENDS})
endfunction()

# The dynamic linker looks each symbol up in a program's libraries in the order that the program names them, and
# most lookups of a window program end in Qt's core, painting and widget libraries or in the C and C++ runtimes:
# naming those first spares the start a tenth of the loader's work. A sanitized build keeps its runtime first and the
# usual order.
function(tickvane_name_qt_first name kind)
    if(TICKVANE_SANITIZE OR NOT kind STREQUAL "widgets")
        return()
    endif()
    target_link_options(${name} PRIVATE "LINKER:--push-state,--no-as-needed" "$<TARGET_FILE:Qt6::Core>"
        "$<TARGET_FILE:Qt6::Gui>" "$<TARGET_FILE:Qt6::Widgets>" -lc -lstdc++ "LINKER:--pop-state")
endfunction()

function(tickvane_program name)
    tickvane_parse_target_arguments(${ARGN})
    tickvane_executable(${name} bin main.cpp)
    tickvane_configure_target(${name} ${kind} ${arg_DEPENDS})
    tickvane_name_qt_first(${name} ${kind})
    install(TARGETS ${name})
endfunction()

function(tickvane_tool name)
    tickvane_parse_target_arguments(${ARGN})
    tickvane_executable(${name} tools main.cpp)
    tickvane_configure_target(${name} ${kind} ${arg_DEPENDS})
endfunction()

function(tickvane_test name)
    tickvane_parse_target_arguments(${ARGN})
    tickvane_executable(${name} tests ${sources})
    tickvane_configure_target(${name} test_${kind} test_main_${kind} ${arg_DEPENDS})
    if(arg_PROGRAMS)
        add_dependencies(${name} ${arg_PROGRAMS})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

function(tickvane_benchmark name)
    tickvane_parse_target_arguments(${ARGN})
    tickvane_executable(${name} benchmarks ${sources})
    tickvane_configure_target(${name} ${kind} benchmark::benchmark test_support ${arg_DEPENDS})
    if(arg_PROGRAMS)
        add_dependencies(${name} ${arg_PROGRAMS})
    endif()
endfunction()

# Adds `directory`, then every folder below it that has a CMakeLists.txt, in name order.
function(tickvane_subdirectories directory)
    cmake_path(ABSOLUTE_PATH directory NORMALIZE)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${directory}/*/CMakeLists.txt)
    if(EXISTS ${directory}/CMakeLists.txt)
        list(PREPEND lists ${directory}/CMakeLists.txt)
    endif()
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        get_property(added GLOBAL PROPERTY TICKVANE_FOLDERS)
        if(NOT folder IN_LIST added AND NOT folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
            set_property(GLOBAL APPEND PROPERTY TICKVANE_FOLDERS ${folder})
            cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE relative)
            add_subdirectory(${folder} ${PROJECT_BINARY_DIR}/objects/${relative})
        endif()
    endforeach()
endfunction()
