# Compiler cache, linker and warning/sanitizer flags shared by every target.

find_program(VT_CCACHE ccache)
if(VT_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${VT_CCACHE})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        # clang stamps a precompiled header with the time it was built; ccache then misses every file that
        # uses it (all of the JSON libraries in the fuzz build).
        add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
    endif()
endif()

# lld links test executables an order of magnitude faster than the default linker. mold is faster still, but
# the version this system ships (1.10) aborts on some of the test programs' links (an assertion in its
# undefined-symbol report, where lld and the default linker find every symbol): it is the fallback.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" VT_HAS_LLD)
if(VT_HAS_LLD)
    add_link_options(-fuse-ld=lld)
else()
    check_linker_flag(CXX "-fuse-ld=mold" VT_HAS_MOLD)
    if(VT_HAS_MOLD)
        add_link_options(-fuse-ld=mold)
    endif()
endif()
# A Release build gives every function its own section, so that the client's link can lay the functions its
# start-up runs side by side (apps/voidtide-client/startup.order): reaching the main menu then pages in a small
# part of the program instead of touching pages all over it.
# The same sections let the link drop what nothing in the program refers to: a fifth of the dedicated server's code
# (26.5 to 21.4 MB), mostly library code only another program calls. Static initialisers and exported symbols are
# its roots, so every registration stays.
if(VT_HAS_LLD)
    add_compile_options($<$<CONFIG:Release>:-ffunction-sections>)
    add_link_options($<$<CONFIG:Release>:LINKER:--gc-sections>)
endif()

set(VT_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough
    -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    list(APPEND VT_WARNINGS -Wshadow=local)
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # Once GCC 12 inlines std::string's insert and replace (-O2 and above) it reports their copies as
        # overlapping, oversized or out of bounds (GCC bug 105651), and a string built from a literal inside a
        # coroutine frame as an over-read: false positives in the standard library's own code. These checks
        # need the optimiser, so Debug builds lose nothing.
        list(APPEND VT_WARNINGS
             $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds>)
    endif()
endif()
if(VT_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a unity batch every source but the first is an included file, and GCC then flags each type or
    # coroutine frame of it that holds a type of its anonymous namespace: true of any batched source file.
    list(APPEND VT_WARNINGS -Wno-subobject-linkage)
endif()
if(VT_WERROR)
    list(APPEND VT_WARNINGS -Werror)
endif()

if(VT_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    # Line tables are all a sanitizer report or a backtrace needs (function, file and line); full debug
    # information is most of the sanitized tree's size. scripts/build keeps it for the debugger.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        add_compile_options(-gline-tables-only)
    else()
        add_compile_options(-g1)
        # Unoptimised, GCC's null, alignment and pointer-overflow checks guard nearly every member access and
        # iterator step: they take 40% of the test tree's compile time, and their check records are 30 MB of
        # relocated data per large library that every test process pages in at start. AddressSanitizer still
        # reports a null or wild dereference (SEGV) and every out-of-bounds access; x86-64 tolerates
        # misalignment. The fuzz build (clang) keeps them.
        add_compile_options(-fno-sanitize=null,alignment,pointer-overflow)
    endif()
endif()

# The engine's frame-loop libraries (objects and their passes, physics, the network layer, tasks ...) are where
# every scene test spends most of its time; unoptimised and sanitized they run about twice as slow as at -O1,
# which costs little to compile. The sanitized tree optimises them (still sanitized, with line tables);
# scripts/build keeps everything at -O0 for the debugger. Left out: the JSON library, whose precompiled header
# the data libraries reuse and must match, and the Beast-based libraries, which compile slowly and are not
# per-frame code.
set(VT_SANITIZED_UNOPTIMISED vt_engine_json vt_engine_http vt_engine_websocket vt_engine_tls)
function(vt_optimise_in_sanitized_tree target layer)
    if(VT_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug" AND layer STREQUAL "engine"
       AND NOT target IN_LIST VT_SANITIZED_UNOPTIMISED)
        target_compile_options(${target} PRIVATE -O1)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            # The optimiser's false positives in the standard library, as in the Release build (above).
            target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
                                                     -Wno-array-bounds)
        endif()
    endif()
endfunction()

# Builds that use Beast/Asio are memory-hungry: they compile in a pool of their own.
set_property(GLOBAL APPEND PROPERTY JOB_POOLS vt_heavy=2)
