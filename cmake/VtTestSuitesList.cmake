# Run after a test program links (see VtTestSuites.cmake): lists the suites of VT_TEST_PROGRAM and writes
# VT_TEST_LIST_FILE, one add_test per suite. A program that cannot list its tests fails the build step.

execute_process(
    COMMAND "${VT_TEST_PROGRAM}" --gtest_list_tests
    TIMEOUT 300
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${VT_TEST_LIST_FILE}")
    message(FATAL_ERROR "${VT_TEST_PROGRAM} --gtest_list_tests failed (${result}):\n${output}${errors}")
endif()

set(script "")
string(REPLACE "\n" ";" lines "${output}")
foreach(line IN LISTS lines)
    # Suite lines start in the first column and end in '.', optionally followed by "  # TypeParam = ...";
    # the test cases under them are indented.
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
        set(suite "${CMAKE_MATCH_1}")
        # Each suite keeps what it stores without a data path of its own (the preferences among it) in a folder of
        # its own: suites running side by side must not read each other's settings from the user's home.
        get_filename_component(data_dir "${VT_TEST_LIST_FILE}" DIRECTORY)
        set(environment "VT_DATA_DIR=${data_dir}/data/${suite}")
        if(VT_TEST_ENVIRONMENT)
            set(environment "${VT_TEST_ENVIRONMENT};${environment}")
        endif()
        string(APPEND script
            "add_test([==[${suite}]==] [==[${VT_TEST_PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES ENVIRONMENT [==[${environment}]==] LABELS [==[${VT_TEST_TARGET}]==])\n")
    endif()
endforeach()
file(WRITE "${VT_TEST_LIST_FILE}" "${script}")
