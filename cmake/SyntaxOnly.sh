#!/bin/sh
# Compiler launcher of the self-contained check (cmake/VtSelfContained.cmake): runs a compile given
# -fsyntax-only, which writes no object, then leaves an empty object where the build expects one, so that
# only a changed file is checked again.
"$@" || exit
out=
for arg; do
    if [ "$out" = -o ]; then
        : >"$arg"
        exit 0
    fi
    out=$arg
done
