#!/bin/sh
# Configures and builds one tree. Usage: scripts/build.sh <build-dir> [extra cmake args...]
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
cmake --build "$dir" --parallel "$(nproc)"
