# vt_add_test_suites(<test target> [ENVIRONMENT <var=value>...])
#
# Registers one CTest test per test suite of a GoogleTest program, named after the suite and running it with
# --gtest_filter=<suite>.*. A sanitized test program takes about a second of CPU just to start (it loads and
# relocates some eighty shared libraries), so one process per test case would spend more on starting than on
# testing; one per suite keeps `ctest -R <suite>` and the parallel run. The suites are listed right after the
# program links, so the listing runs in the build's parallel jobs rather than one by one when CTest starts.

set(VT_TEST_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/VtTestSuitesList.cmake)

function(vt_add_test_suites target)
    cmake_parse_arguments(ARG "" "" "ENVIRONMENT" ${ARGN})
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} "-DVT_TEST_PROGRAM=$<TARGET_FILE:${target}>" "-DVT_TEST_TARGET=${target}"
                "-DVT_TEST_LIST_FILE=${list_file}" "-DVT_TEST_ENVIRONMENT=${ARG_ENVIRONMENT}"
                -P ${VT_TEST_SUITES_SCRIPT}
        VERBATIM)
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
    file(WRITE "${include_file}"
"if(EXISTS [==[${list_file}]==])
    include([==[${list_file}]==])
else()
    add_test([==[${target}_NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
