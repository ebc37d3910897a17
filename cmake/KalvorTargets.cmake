# Shared build helpers: every library, program and test of the tree is declared through
# these functions so that the settings and the layering rule live in one place.

# Settings every target carries: standard, warnings, strict Qt string conversions.
add_library(kalvor_settings INTERFACE)
target_compile_features(kalvor_settings INTERFACE cxx_std_20)
target_compile_options(kalvor_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align
    -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
target_compile_definitions(kalvor_settings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_KEYWORDS)
target_include_directories(kalvor_settings INTERFACE ${PROJECT_SOURCE_DIR}/src)

option(KALVOR_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
if(KALVOR_SANITIZE)
    target_compile_options(kalvor_settings INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(kalvor_settings INTERFACE -fsanitize=address,undefined)
endif()

# kalvor_core_library(NAME SOURCES ... [LINK ...])
# A library below the user interface. It must never reach Qt6::Widgets, directly or through
# another library: kalvor_check_core_libraries() fails the configure step if it does.
function(kalvor_core_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_link_libraries(${name} PUBLIC kalvor_settings ${ARG_LINK})
    set_property(GLOBAL APPEND PROPERTY KALVOR_CORE_LIBRARIES ${name})
endfunction()

# kalvor_ui_library(NAME SOURCES ... [LINK ...]): a library of windows; may link Widgets.
function(kalvor_ui_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PUBLIC kalvor_settings Qt6::Widgets ${ARG_LINK})
endfunction()

# kalvor_test(NAME SOURCES ... [LINK ...] [LABELS ...])
# One GoogleTest program registered with CTest. Widgets run on the offscreen platform.
function(kalvor_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LABELS" ${ARGN})
    if(NOT ARG_LABELS)
        set(ARG_LABELS unit)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if("ui" IN_LIST ARG_LABELS)
        set(test_main kalvor_test_qtmain) # one QApplication for the whole program
    else()
        set(test_main GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE kalvor_settings kalvor_test_support GTest::gtest GTest::gmock ${test_main} ${ARG_LINK})
    target_compile_definitions(${name} PRIVATE
        KALVOR_SHARED_DIR="${KALVOR_SHARED_DIR}"
        KALVOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        NO_PRETTY_VALUES # parameter values can be long byte dumps; the index names a case
        PROPERTIES LABELS "${ARG_LABELS}"
                   ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# Walks the link graph of a target and collects every target it reaches.
function(_kalvor_reached target out)
    set(seen ${${out}})
    if(target IN_LIST seen OR NOT TARGET ${target})
        set(${out} ${seen} PARENT_SCOPE)
        return()
    endif()
    list(APPEND seen ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
        list(APPEND seen ${aliased})
        set(target ${aliased})
    endif()
    get_target_property(type ${target} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(l ${target} LINK_LIBRARIES)
        if(l)
            list(APPEND links ${l})
        endif()
    endif()
    get_target_property(il ${target} INTERFACE_LINK_LIBRARIES)
    if(il)
        list(APPEND links ${il})
    endif()
    foreach(dep IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
        _kalvor_reached(${dep} seen)
    endforeach()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when a core library reaches Qt6::Widgets.
function(kalvor_check_core_libraries)
    get_property(cores GLOBAL PROPERTY KALVOR_CORE_LIBRARIES)
    foreach(core IN LISTS cores)
        set(reached "")
        _kalvor_reached(${core} reached)
        if("Qt6::Widgets" IN_LIST reached OR "Qt::Widgets" IN_LIST reached)
            message(FATAL_ERROR "Core library '${core}' links Qt6::Widgets; only ui/ libraries and programs may.")
        endif()
    endforeach()
endfunction()

# Adds every sub-folder of the current source folder that holds a CMakeLists.txt, except the
# folder names listed in KALVOR_SKIP_AREAS (a developer's build of only some areas).
set(KALVOR_SKIP_AREAS "" CACHE STRING "Folder names to leave out of this build")
function(kalvor_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child IN LISTS children)
        if(child IN_LIST KALVOR_SKIP_AREAS)
            continue()
        endif()
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
