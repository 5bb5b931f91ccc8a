# vt_library(DEPS <libs...> [LIBS <external libs...>] [TEST_LIBS <libs...>] [HEAVY])
#
# Declares the library of the current directory under src/. The target is named after the path
# (src/engine/core -> vt_engine_core). Sources are the .cpp files of the directory and its
# subdirectories except test/ folders; the tests in test/ folders become vt_<name>_tests, registered
# with CTest.
# DEPS are other vt_ libraries: the only ones whose headers this library may include, of its own layer or
# an earlier one (VT_LAYERS below; checked by vt_check_layering). LIBS are external link libraries.
# TEST_LIBS are linked into the test executable only (test support, the test backend); its tests may
# include their headers too.

set(VT_SRC_ROOT ${PROJECT_SOURCE_DIR}/src)
set(VT_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})
set_property(GLOBAL PROPERTY VT_LIBRARIES "")

function(vt_library)
    cmake_parse_arguments(ARG "HEAVY;INTERFACE_ONLY" "" "DEPS;LIBS;TEST_LIBS" ${ARGN})
    file(RELATIVE_PATH rel ${VT_SRC_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" name "vt_${rel}")

    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/test/")
    if(sources)
        add_library(${name} STATIC ${sources})
        set(scope PUBLIC)
    else()
        add_library(${name} INTERFACE)
        set(scope INTERFACE)
    endif()
    target_include_directories(${name} ${scope} ${VT_SRC_ROOT})
    target_link_libraries(${name} ${scope} ${ARG_DEPS} ${ARG_LIBS})
    if(sources)
        target_compile_options(${name} PRIVATE ${VT_WARNINGS})
        if(ARG_HEAVY)
            set_property(TARGET ${name} PROPERTY JOB_POOL_COMPILE vt_heavy)
        endif()
    endif()

    set_property(GLOBAL APPEND PROPERTY VT_LIBRARIES ${name})
    set_property(GLOBAL PROPERTY VT_DIR_${name} ${rel})
    set_property(GLOBAL PROPERTY VT_DEPS_${name} ${ARG_DEPS})
    set_property(GLOBAL PROPERTY VT_TEST_LIBS_${name} ${ARG_TEST_LIBS})

    if(VT_BUILD_TESTS)
        # Tests live in test/ folders: beside the sources or in any subfolder of the library.
        file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
        list(FILTER test_sources INCLUDE REGEX "/test/")
        if(test_sources)
            add_executable(${name}_tests ${test_sources})
            target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_LIBS} GTest::gmock GTest::gtest_main)
            target_compile_options(${name}_tests PRIVATE ${VT_WARNINGS})
            target_compile_definitions(${name}_tests PRIVATE VT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
            if(ARG_HEAVY)
                set_property(TARGET ${name}_tests PROPERTY JOB_POOL_COMPILE vt_heavy)
            endif()
            gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                PROPERTIES ENVIRONMENT "VT_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
        endif()
    endif()
endfunction()

# Transitive closure of a library's declared dependencies.
function(_vt_closure lib out)
    set(seen "")
    set(queue ${lib})
    while(queue)
        list(POP_FRONT queue cur)
        if(cur IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${cur})
        get_property(deps GLOBAL PROPERTY VT_DEPS_${cur})
        list(APPEND queue ${deps})
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The layers in order. A library's layer is the first folder of its path under src/; it may depend on the
# libraries of its own layer and of earlier layers, never on a later one. Layers given in one entry share a
# place. The vendor stand-ins (sdk) come right after the engine, so they can use nothing else; the test
# support comes last, so only tests (TEST_LIBS) can link it.
set(VT_LAYERS engine sdk core data backend profile app match menu "tutorial analytics platform devtools" testing)

# The place of a layer in VT_LAYERS, or -1.
function(_vt_rank layer out)
    set(rank 0)
    foreach(entry IN LISTS VT_LAYERS)
        string(REPLACE " " ";" names "${entry}")
        if(layer IN_LIST names)
            set(${out} ${rank} PARENT_SCOPE)
            return()
        endif()
        math(EXPR rank "${rank} + 1")
    endforeach()
    set(${out} -1 PARENT_SCOPE)
endfunction()

# Errors for declared dependencies that name no vt_ library, point to a later layer or close a cycle.
function(_vt_check_deps libs out)
    set(errors "")
    foreach(lib ${libs})
        get_property(dir GLOBAL PROPERTY VT_DIR_${lib})
        string(REGEX REPLACE "/.*" "" layer "${dir}")
        _vt_rank(${layer} rank)
        set(rank_${lib} ${rank})
        if(rank LESS 0)
            list(APPEND errors "${lib}: src/${layer} is no layer; give it a place in VT_LAYERS (cmake/VtLibrary.cmake)")
        endif()
    endforeach()
    foreach(lib ${libs})
        get_property(deps GLOBAL PROPERTY VT_DEPS_${lib})
        foreach(dep ${deps})
            if(NOT dep IN_LIST libs)
                list(APPEND errors "${lib} declares DEPS ${dep}, which is no vt_library (external libraries go in LIBS)")
            elseif(dep STREQUAL lib)
                list(APPEND errors "${lib} declares itself in DEPS")
            elseif(rank_${dep} GREATER rank_${lib})
                get_property(ldir GLOBAL PROPERTY VT_DIR_${lib})
                get_property(ddir GLOBAL PROPERTY VT_DIR_${dep})
                list(APPEND errors "${lib} (src/${ldir}) depends on ${dep} (src/${ddir}), a later layer: dependencies point down")
            endif()
        endforeach()
    endforeach()
    # Cycles: peel off the libraries whose dependencies are all peeled; what stays lies on or above a cycle.
    set(left ${libs})
    set(progress TRUE)
    while(progress)
        set(progress FALSE)
        set(next "")
        foreach(lib ${left})
            get_property(deps GLOBAL PROPERTY VT_DEPS_${lib})
            set(ready TRUE)
            foreach(dep ${deps})
                if(dep IN_LIST left AND NOT dep STREQUAL lib)
                    set(ready FALSE)
                    break()
                endif()
            endforeach()
            if(ready)
                set(progress TRUE)
            else()
                list(APPEND next ${lib})
            endif()
        endforeach()
        set(left ${next})
    endwhile()
    if(left)
        # Walk from a remaining library through remaining dependencies until one repeats: that is a cycle.
        list(GET left 0 cur)
        set(path "")
        while(NOT cur IN_LIST path)
            list(APPEND path ${cur})
            get_property(deps GLOBAL PROPERTY VT_DEPS_${cur})
            foreach(dep ${deps})
                if(dep IN_LIST left AND NOT dep STREQUAL cur)
                    set(cur ${dep})
                    break()
                endif()
            endforeach()
        endwhile()
        list(FIND path ${cur} start)
        list(SUBLIST path ${start} -1 cycle)
        list(APPEND cycle ${cur})
        list(JOIN cycle " -> " text)
        list(APPEND errors "circular dependency: ${text}")
    endif()
    set(${out} ${errors} PARENT_SCOPE)
endfunction()

# Refuses the configuration when a declared dependency points to a later layer or closes a cycle, or when a
# library includes a header of a library it does not depend on (directly or through its dependencies). The
# include check (cmake/VtCheckIncludes.cmake) then runs again before every build that changed a source or
# header, and as the CTest test "layering.includes".
function(vt_check_layering)
    get_property(libs GLOBAL PROPERTY VT_LIBRARIES)
    _vt_check_deps("${libs}" errors)
    if(errors)
        list(JOIN errors "\n  " text)
        message(FATAL_ERROR "Wrong dependencies:\n  ${text}")
    endif()

    set(manifest "set(VT_SRC_ROOT \"${VT_SRC_ROOT}\")\nset(VT_LIBS ${libs})\n")
    foreach(lib ${libs})
        get_property(dir GLOBAL PROPERTY VT_DIR_${lib})
        _vt_closure(${lib} allowed)
        # Tests may also include the headers of the libraries their executable links (test support).
        get_property(test_libs GLOBAL PROPERTY VT_TEST_LIBS_${lib})
        string(APPEND manifest "set(VT_DIR_${lib} ${dir})\nset(VT_ALLOWED_${lib} ${allowed})\n"
            "set(VT_TEST_ALLOWED_${lib} ${allowed} ${test_libs})\n")
    endforeach()
    set(manifest_file ${CMAKE_BINARY_DIR}/vt_layering.cmake)
    set(old "")
    if(EXISTS ${manifest_file})
        file(READ ${manifest_file} old)
    endif()
    if(NOT old STREQUAL manifest)
        file(WRITE ${manifest_file} "${manifest}")
    endif()

    set(checker ${VT_CMAKE_DIR}/VtCheckIncludes.cmake)
    include(${checker})
    vt_check_includes(${manifest_file})

    file(GLOB_RECURSE files ${VT_SRC_ROOT}/*.h ${VT_SRC_ROOT}/*.hpp ${VT_SRC_ROOT}/*.cpp ${VT_SRC_ROOT}/*.inl)
    set(stamp ${CMAKE_BINARY_DIR}/vt_layering.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DVT_MANIFEST=${manifest_file} -P ${checker}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${files} ${manifest_file} ${checker}
        COMMENT "Checking includes against the declared dependencies"
        VERBATIM)
    add_custom_target(vt_check_includes ALL DEPENDS ${stamp})
    foreach(lib ${libs})
        get_target_property(type ${lib} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            add_dependencies(${lib} vt_check_includes)
        endif()
    endforeach()
    if(VT_BUILD_TESTS)
        add_test(NAME layering.includes COMMAND ${CMAKE_COMMAND} -DVT_MANIFEST=${manifest_file} -P ${checker})
    endif()
endfunction()
