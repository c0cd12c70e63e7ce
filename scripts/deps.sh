#!/bin/sh
# Installs the Debian packages needed to build, run and test the program.
# Idempotent: runs apt-get only when a package is missing.
set -e

PACKAGES="cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
qt6-base-dev libqt6opengl6-dev qt6-translations-l10n
libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libx11-dev
libann-dev libstb-dev libtiff-dev libjpeg-dev libpng-dev libeigen3-dev
xvfb xauth x11-apps fonts-wqy-microhei
assimp-testmodels
libopenmesh-dev libmeshoptimizer-dev libtinyobjloader-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

echo "Installing:$missing"
SUDO=""
if [ "$(id -u)" != "0" ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
# One call: installing the EGL and GL development packages separately upgrades Mesa twice.
$SUDO apt-get install -y --no-install-recommends $missing
