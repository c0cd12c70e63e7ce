#!/bin/sh
# Configures and builds one tree.
# Usage: scripts/build.sh <build-dir> [extra cmake args...]
# GEMSURF_TARGETS="a b" builds only those targets (default: everything);
# CMAKE_BUILD_PARALLEL_LEVEL sets the number of jobs (default: all cores).
set -e
cd "$(dirname "$0")/.."
dir="$1"
shift
generator=""
if command -v ninja >/dev/null 2>&1; then
    generator="-G Ninja"
fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" $generator "$@"
fi
targets=""
for t in ${GEMSURF_TARGETS:-}; do
    targets="$targets --target $t"
done
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" $targets
