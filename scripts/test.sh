#!/bin/sh
# Installs what is missing, builds and runs every test: first the normal build,
# then the tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
# Set GEMSURF_SKIP_SANITIZE=1 to run only the normal build.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs="$(nproc)"

./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 900

if [ "${GEMSURF_SKIP_SANITIZE:-0}" != "1" ]; then
    # The GUI runs on Mesa's GL, which the sanitizers see as leaking; the GUI
    # tests run in the normal build only. Benchmarks are not built here.
    ./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DGEMSURF_SANITIZE=ON \
        -DGEMSURF_BUILD_GUI=OFF -DGEMSURF_BUILD_BENCH=OFF
    # LP_NUM_THREADS=0: Mesa's software rasteriser draws on the calling thread;
    # its worker threads make the leak checker's thread suspension crash at exit.
    # intercept_tls_get_addr=0: the leak checker's walk of the GL driver's
    # dynamic thread-local storage crashes it at exit.
    LP_NUM_THREADS=0 \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0 \
    LSAN_OPTIONS=suppressions="$(pwd)/scripts/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 1800
fi
