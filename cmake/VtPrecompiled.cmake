# Precompiled headers shared by many targets: each is built once by a small owner target and reused by the
# targets that compile with the same flags. GCC refuses a precompiled header built with other flags
# (-Winvalid-pch, an error here), so there is one owner per kind of compile: the libraries (position-
# independent when they are shared) and the test programs. The engine's own libraries, which the headers
# come from, compile without one.
set(VT_PCH_DIR ${CMAKE_CURRENT_LIST_DIR}/pch)

add_library(vt_pch_library OBJECT ${VT_PCH_DIR}/Anchor.cpp)
target_include_directories(vt_pch_library PRIVATE ${PROJECT_SOURCE_DIR}/src ${VT_PCH_DIR})
target_compile_options(vt_pch_library PRIVATE ${VT_WARNINGS})
set_property(TARGET vt_pch_library PROPERTY POSITION_INDEPENDENT_CODE ${VT_SHARED_LIBS})
target_precompile_headers(vt_pch_library PRIVATE ${VT_PCH_DIR}/LibraryPrecompiled.h)

if(VT_BUILD_TESTS)
    add_library(vt_pch_test OBJECT ${VT_PCH_DIR}/Anchor.cpp)
    target_include_directories(vt_pch_test PRIVATE ${PROJECT_SOURCE_DIR}/src ${VT_PCH_DIR})
    target_compile_options(vt_pch_test PRIVATE ${VT_WARNINGS})
    # The test programs' own definitions (gtest's and VT_SOURCE_DIR), so the header agrees with them.
    target_compile_definitions(vt_pch_test PRIVATE VT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(vt_pch_test PRIVATE GTest::gmock)
    set_property(TARGET vt_pch_test PROPERTY POSITION_INDEPENDENT_CODE OFF)
    target_precompile_headers(vt_pch_test PRIVATE ${VT_PCH_DIR}/TestPrecompiled.h)
endif()
