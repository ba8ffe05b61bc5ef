# Shared build helpers.
#
# The program is built in four layers, one CMake target each:
#   veltrax_engine  plain C++20, no Qt (the risk engine)
#   veltrax_core    Qt Core logic without widgets (files, settings, units, report data, text helpers)
#   veltrax_ui      Qt Widgets windows
#   veltrax         the executable
# Every subsystem folder under src/ has its own CMakeLists.txt that adds the files of its
# plain/ subfolder (plain C++, no Qt: text rules and formats the engine also needs) to
# veltrax_engine, of its core/ subfolder to veltrax_core and of its ui/ subfolder to
# veltrax_ui. The engine folder is flat and feeds veltrax_engine alone.

function(veltrax_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(VELTRAX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Adds <folder>/plain/*.cpp|h to veltrax_engine, <folder>/core/*.cpp|h to veltrax_core and
# <folder>/ui/*.cpp|h to veltrax_ui.
function(veltrax_subsystem_sources)
    file(GLOB plain_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/plain/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/plain/*.h)
    if(plain_sources)
        target_sources(veltrax_engine PRIVATE ${plain_sources})
    endif()
    file(GLOB core_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/core/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/core/*.h)
    file(GLOB ui_sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h)
    file(GLOB ui_resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.qrc)
    if(core_sources)
        target_sources(veltrax_core PRIVATE ${core_sources})
    endif()
    if(ui_sources)
        target_sources(veltrax_ui PRIVATE ${ui_sources} ${ui_resources})
    endif()
endfunction()

# One test executable per folder from the folder's test_*.cpp files, registered with CTest
# test by test (<folder>.<Suite>.<Test>), so that each test still runs in a process of its own.
# LIBS: libraries to link (besides GoogleTest and the test support library).
# The executable is <folder>_tests; a precompiled header holds GoogleTest and the standard
# headers every test file uses (and QWidget, QApplication and QTest for tests of Qt code). It
# names single headers, not Qt's module headers: a header of all of Qt Widgets and QtTest makes
# a precompiled file of 430 MB that costs every test file more to load than it saves.
function(veltrax_folder_tests folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
    if(NOT test_sources)
        return()
    endif()
    set(target ${folder}_tests)
    add_executable(${target} ${test_sources})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    veltrax_warnings(${target})
    set(pch_headers <gtest/gtest.h> <string> <vector> <cmath>)
    if("veltrax_qt_test_main" IN_LIST ARG_LIBS)
        list(APPEND pch_headers <QtCore/QString> <QtWidgets/QWidget> <QtWidgets/QApplication>
            <QtTest/QTest>)
    endif()
    target_precompile_headers(${target} PRIVATE ${pch_headers})
    # Each property takes one value: a list ("A=1;B=2") would be split into further property
    # names on its way to the tests, and every test after the first variable would run in the
    # caller's locale. Tests that need another locale set it in their own child process.
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${folder}."
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8")
    veltrax_comma_locale_tests(${folder})
    # The whole executable twice more in one process, its tests in a shuffled order at two seeds:
    # a test that leans on what an earlier one left behind fails here (and a test that leaves the
    # shared state changed fails in every run: tests/support/SharedStateCheck.h).
    foreach(seed 12345 77)
        add_test(NAME ${folder}.in_one_process_shuffled.seed${seed}
            COMMAND ${target} --gtest_shuffle --gtest_random_seed=${seed})
        set_tests_properties(${folder}.in_one_process_shuffled.seed${seed} PROPERTIES
            ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "LC_ALL=set:C.UTF-8")
    endforeach()
    # And once in one process on a desktop that groups thousands with a space (fr_FR.UTF-8).
    add_test(NAME ${folder}.fr_FR.in_one_process COMMAND ${target})
    set_tests_properties(${folder}.fr_FR.in_one_process PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        ENVIRONMENT_MODIFICATION "VELTRAX_TEST_LOCALE=set:fr_FR.UTF-8")
endfunction()

# Every test of a folder's executable, registered a second time to run under a comma-decimal
# locale (de_DE.UTF-8, which the test mains take as the program's start-up takes the system's:
# TestLocale.h); CTest names them <folder>.de_DE.<Suite>.<Test>.
function(veltrax_comma_locale_tests folder)
    set(target ${folder}_tests)
    if(NOT TARGET ${target})
        return()
    endif()
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        TEST_PREFIX "${folder}.de_DE."
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                   ENVIRONMENT_MODIFICATION "VELTRAX_TEST_LOCALE=set:de_DE.UTF-8")
endfunction()
