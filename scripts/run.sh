#!/bin/sh
# Installs what is missing, builds and starts Gemsurf from the project root,
# where the reconstruction commands find their data files (data/, generated
# by build/bin/gemsurf_demodata when it is missing).
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
# Only the program and the demo-data generator: the tests and benchmarks are
# built by scripts/test.sh.
GEMSURF_TARGETS="gemsurf gemsurf_demodata" ./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
program=build/bin/gemsurf
if [ ! -d data ]; then
    build/bin/gemsurf_demodata data
fi
if [ ! -x "$program" ]; then
    echo "The desktop program is not part of this build yet; the libraries and tests are built in build/."
    exit 0
fi
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
    echo "No display found. Start Gemsurf from a desktop session, or under a virtual X server:"
    echo "    xvfb-run -a -s '-screen 0 1280x1024x24' $program"
    exit 1
fi
exec "$program" "$@"
