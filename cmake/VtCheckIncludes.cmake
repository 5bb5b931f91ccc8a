# The include check: every file of a library under src/ may include only headers of that library and of the
# libraries it depends on (its tests also those of its TEST_LIBS); a file of a program in apps/, tools/,
# bench/ or fuzz/ only those of the libraries its program links. Project headers are included with quotes
# by their path from src/ ("core/util/KLogger.h"): an angle-bracket include of a project header or a path
# that climbs with ".." would hide a wrong-way include from this check, so both are refused.
#
# The manifest (written by vt_check_layering at configure time) names each library's folder and what its
# sources and tests may include. The check runs at configure time, before every build that changed a file
# (target vt_check_includes) and as a CTest test. As a script:
#   cmake -DVT_MANIFEST=<build>/vt_layering.cmake -P cmake/VtCheckIncludes.cmake

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    cmake_minimum_required(VERSION 3.25)
endif()

# The library that owns a path under src/ (the longest library folder that contains it), or "".
function(_vt_owner path out)
    get_filename_component(dir "${path}" DIRECTORY)
    while(dir)
        if(DEFINED VT_OWNER_${dir})
            set(${out} ${VT_OWNER_${dir}} PARENT_SCOPE)
            return()
        endif()
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
    set(${out} "" PARENT_SCOPE)
endfunction()

# The problems of one file owned by `lib`, appended to the list named by `errors_var`.
function(_vt_check_file lib file errors_var)
    file(RELATIVE_PATH frel ${VT_SRC_ROOT} ${file})
    if(frel MATCHES "(^|/)test/")
        set(may ${VT_TEST_ALLOWED_${lib}})
    else()
        set(may ${VT_ALLOWED_${lib}})
    endif()
    _vt_check_includes_of(${file} "${frel}" ${lib} "${may}" ${errors_var})
    set(${errors_var} ${${errors_var}} PARENT_SCOPE)
endfunction()

# The problems of one file (shown as `frel`, named `who` in messages) that may include the headers of the
# libraries `may`, appended to the list named by `errors_var`.
function(_vt_check_includes_of file frel who may errors_var)
    set(errors ${${errors_var}})
    get_filename_component(fdir "${file}" DIRECTORY)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]*)[>\"].*" "\\1;\\2" parsed "${line}")
        list(LENGTH parsed n)
        if(NOT n EQUAL 2)
            continue() # not a complete include line
        endif()
        list(GET parsed 0 form)
        list(GET parsed 1 path)
        if(form STREQUAL "<")
            if(path AND EXISTS "${VT_SRC_ROOT}/${path}" AND NOT IS_DIRECTORY "${VT_SRC_ROOT}/${path}")
                list(APPEND errors "${frel}: #include <${path}> names a project header: include it as \"${path}\"")
            endif()
            continue()
        endif()
        if(path MATCHES "(^|/)\\.\\.?(/|$)")
            list(APPEND errors "${frel}: #include \"${path}\" climbs with a relative path: include the header by its path from src/")
            continue()
        endif()
        # As the compiler looks: beside the including file first, then from src/.
        if(EXISTS "${fdir}/${path}" AND NOT IS_DIRECTORY "${fdir}/${path}")
            file(RELATIVE_PATH target ${VT_SRC_ROOT} "${fdir}/${path}")
        elseif(EXISTS "${VT_SRC_ROOT}/${path}" AND NOT IS_DIRECTORY "${VT_SRC_ROOT}/${path}")
            set(target "${path}")
        else()
            continue() # not a project header (another include folder, or a missing file the compiler reports)
        endif()
        _vt_owner("${target}" target_lib)
        if(target_lib AND NOT target_lib IN_LIST may)
            list(APPEND errors "${frel} includes \"${path}\" but ${who} does not depend on ${target_lib}")
        endif()
    endforeach()
    set(${errors_var} ${errors} PARENT_SCOPE)
endfunction()

# Checks every library of the manifest; a fatal error lists every wrong include.
function(vt_check_includes manifest)
    include(${manifest})
    foreach(lib ${VT_LIBS})
        set(VT_OWNER_${VT_DIR_${lib}} ${lib})
    endforeach()
    set(errors "")
    foreach(lib ${VT_LIBS})
        set(dir ${VT_DIR_${lib}})
        file(GLOB_RECURSE files ${VT_SRC_ROOT}/${dir}/*.h ${VT_SRC_ROOT}/${dir}/*.hpp ${VT_SRC_ROOT}/${dir}/*.cpp
            ${VT_SRC_ROOT}/${dir}/*.inl)
        foreach(f ${files})
            file(RELATIVE_PATH frel ${VT_SRC_ROOT} ${f})
            _vt_owner("${frel}" file_lib)
            if(file_lib STREQUAL lib) # a nested library's file is checked against that library
                _vt_check_file(${lib} ${f} errors)
            endif()
        endforeach()
    endforeach()
    # The programs outside src/ may include what they link.
    foreach(f ${VT_PROGRAM_FILES})
        file(RELATIVE_PATH frel ${VT_PROJECT_ROOT} ${f})
        string(MAKE_C_IDENTIFIER "${f}" key)
        _vt_check_includes_of(${f} "${frel}" "its program" "${VT_PROGRAM_ALLOWED_${key}}" errors)
    endforeach()
    if(errors)
        list(JOIN errors "\n  " text)
        message(FATAL_ERROR "Wrong includes:\n  ${text}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT VT_MANIFEST)
        message(FATAL_ERROR "usage: cmake -DVT_MANIFEST=<build>/vt_layering.cmake -P ${CMAKE_CURRENT_LIST_FILE}")
    endif()
    vt_check_includes(${VT_MANIFEST})
endif()
