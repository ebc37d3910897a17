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

# KALVOR_SANITIZE (./test --sanitize builds build-asan/ with it): address and undefined-behaviour
# sanitizers that stop at the first report, float-to-integer overflow (file coordinates reach
# pixel conversions) and the standard library's own checks. KALVOR_FUZZ (./test --fuzz builds
# build-fuzz/ with clang) adds libFuzzer's coverage to the same and builds the fuzz targets as
# libFuzzer programs.
option(KALVOR_SANITIZE "Build with address and undefined-behaviour sanitizers" OFF)
option(KALVOR_FUZZ "Build the fuzz targets as libFuzzer programs (clang only)" OFF)
if(KALVOR_SANITIZE OR KALVOR_FUZZ)
    set(KALVOR_SANITIZERS address,undefined,float-cast-overflow)
    target_compile_options(kalvor_settings INTERFACE -fsanitize=${KALVOR_SANITIZERS}
        -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer)
    target_compile_definitions(kalvor_settings INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(kalvor_settings INTERFACE -fsanitize=${KALVOR_SANITIZERS})
endif()
if(KALVOR_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "KALVOR_FUZZ needs clang: ./test --fuzz configures build-fuzz/ with it")
    endif()
    target_compile_options(kalvor_settings INTERFACE -fsanitize=fuzzer-no-link)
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

# kalvor_fuzz_target(NAME [LINK ...] [SOURCES ...] [EDITION_SEEDS PREFIX:FILE ...]
#                    [SHARED_SEEDS DIR ...] [MAX_LEN BYTES])
# One fuzz target (tests/fuzz/README.md). SOURCES default to tests/fuzz/NAME.cpp, which defines
# LLVMFuzzerTestOneInput. Its inputs: tests/fuzz/seeds/NAME/, tests/fuzz/regressions/NAME/,
# EDITION_SEEDS (files of the tiny edition made at build time, each after PREFIX: hex bytes the
# target reads first, "-" for none), SHARED_SEEDS (folders of ../shared/testdata, in the fuzz
# build's corpus when present) and the dictionary tests/fuzz/dictionaries/NAME.dict when it
# exists. MAX_LEN caps the inputs that mutation makes (default: the longest input given).
# Normal build: build/tests/fuzz/NAME replays files and folders given to it, and is the CTest
# test NAME (label fuzz) running --smoke. Fuzz build: the libFuzzer program of the same name,
# described to ./test --fuzz by build-fuzz/fuzz/NAME.run.
set(KALVOR_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
set(KALVOR_FUZZ_EDITION ${CMAKE_BINARY_DIR}/tests/fuzz/edition)
set(KALVOR_FUZZ_SMOKE_SECONDS 3 CACHE STRING "Seconds each fuzz target's smoke test runs")
add_custom_target(kalvor_fuzz_targets)
function(kalvor_fuzz_target name)
    cmake_parse_arguments(ARG "" "MAX_LEN" "SOURCES;LINK;EDITION_SEEDS;SHARED_SEEDS" ${ARGN})
    foreach(lib IN LISTS ARG_LINK)
        if(NOT TARGET ${lib})
            return() # an area left out of this build (KALVOR_SKIP_AREAS)
        endif()
    endforeach()
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES ${KALVOR_FUZZ_DIR}/${name}.cpp)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
    target_include_directories(${name} PRIVATE ${KALVOR_FUZZ_DIR})
    target_link_libraries(${name} PRIVATE kalvor_settings ${ARG_LINK})
    add_dependencies(kalvor_fuzz_targets ${name})

    set(inputs ${KALVOR_FUZZ_DIR}/seeds/${name} ${KALVOR_FUZZ_DIR}/regressions/${name})
    if(ARG_EDITION_SEEDS)
        set(out ${CMAKE_BINARY_DIR}/tests/fuzz/edition-seeds/${name})
        add_custom_command(OUTPUT ${out}/.stamp
            COMMAND ${CMAKE_COMMAND} -E rm -rf ${out}
            COMMAND fuzz-seed-prep ${KALVOR_FUZZ_EDITION} ${out} ${ARG_EDITION_SEEDS}
            COMMAND ${CMAKE_COMMAND} -E touch ${out}/.stamp
            DEPENDS fuzz-seed-prep ${KALVOR_FUZZ_EDITION}/.stamp
            COMMENT "Seeds of ${name} from the tiny edition"
            VERBATIM)
        add_custom_target(${name}_seeds DEPENDS ${out}/.stamp)
        add_dependencies(${name}_seeds kalvor_fuzz_edition)
        add_dependencies(${name} ${name}_seeds)
        list(APPEND inputs ${out})
    endif()
    # The shared test data join the fuzz build's corpus only: the smoke of the normal build
    # runs the small corpora, so that ./test stays quick.
    set(shared_inputs)
    foreach(dir IN LISTS ARG_SHARED_SEEDS)
        list(APPEND shared_inputs ${KALVOR_SHARED_DIR}/testdata/${dir})
    endforeach()
    set(dict ${KALVOR_FUZZ_DIR}/dictionaries/${name}.dict)

    if(KALVOR_FUZZ)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        set(run "binary=$<TARGET_FILE:${name}>\n")
        foreach(dir IN LISTS inputs shared_inputs)
            string(APPEND run "input=${dir}\n")
        endforeach()
        if(EXISTS ${dict})
            string(APPEND run "dict=${dict}\n")
        endif()
        if(ARG_MAX_LEN)
            string(APPEND run "max_len=${ARG_MAX_LEN}\n")
        endif()
        file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzz/${name}.run CONTENT "${run}")
    else()
        target_link_libraries(${name} PRIVATE kalvor_fuzz_driver)
        set(args --smoke ${KALVOR_FUZZ_SMOKE_SECONDS} --timeout 120)
        if(EXISTS ${dict})
            list(APPEND args --dict ${dict})
        endif()
        if(ARG_MAX_LEN)
            list(APPEND args --max-len ${ARG_MAX_LEN})
        endif()
        foreach(dir IN LISTS inputs)
            list(APPEND args --if-present ${dir})
        endforeach()
        add_test(NAME ${name} COMMAND ${name} ${args}
                 WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests/fuzz)
        set_tests_properties(${name} PROPERTIES LABELS fuzz
                             ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
    endif()
endfunction()
