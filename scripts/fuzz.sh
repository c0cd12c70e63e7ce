#!/bin/sh
# Builds the fuzz targets (fuzz/) with clang-14's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, then runs one of them.
#
#   scripts/fuzz.sh                          build only
#   scripts/fuzz.sh <target> [seconds] [libFuzzer options...]
#
# Targets: obj mtl picture sparse_matrix matrix_text splat point_cloud
# projection_points initial_mesh loop_table triangulation. A run starts from
# the seed corpus (fuzz/corpus/<target>) and the regression inputs
# (fuzz/regressions/<target>), keeps what it learns in build-fuzz/corpus/<target>
# and writes any crashing input to build-fuzz/artifacts/. Copy such an input
# into fuzz/regressions/<target>/ once fixed: ctest replays it in the normal build.
# Needs clang-14 and libclang-rt-14-dev (not part of scripts/deps.sh: CI only replays).
set -e
cd "$(dirname "$0")/.."
jobs="${GEMSURF_JOBS:-$(nproc)}"
if [ ! -f build-fuzz/CMakeCache.txt ]; then
    CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DGEMSURF_FUZZ=ON
fi
cmake --build build-fuzz --parallel "$jobs"
[ $# -eq 0 ] && exit 0

target="$1"
seconds="${2:-600}"
shift
[ $# -gt 0 ] && shift
mkdir -p "build-fuzz/corpus/$target" build-fuzz/artifacts
# Absolute paths: the MTL, splat and reconstruction targets change the current
# directory.
here="$(pwd)"
ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$here/build-fuzz/artifacts/$target-" \
    "$here/build-fuzz/corpus/$target" "$here/fuzz/corpus/$target" "$here/fuzz/regressions/$target" "$@"
