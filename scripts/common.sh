# Sourced by the scripts: the source root, the bootstrap and cache settings shared by every build.
set -euo pipefail
VT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$VT_ROOT/scripts/bootstrap" ${VT_BOOTSTRAP_GROUP:-}
# ccache hits across clones in other folders
export CCACHE_BASEDIR="$VT_ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# The servers and hosts the scripts start announce their matches to this machine only, unless told otherwise.
export VT_DISCOVERY_DESTINATION=${VT_DISCOVERY_DESTINATION:-127.0.0.1}
# VT_JOBS caps the parallel jobs (a machine shared by several builders).
JOBS=${VT_JOBS:-$(nproc)}

# vt_configure <build dir> <cmake args...>
vt_configure() {
    local dir=$1
    shift
    cmake -S "$VT_ROOT" -B "$VT_ROOT/$dir" -G Ninja "$@" >/dev/null
}
