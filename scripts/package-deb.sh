#!/usr/bin/env bash
# Builds the Debian package of the volgograd edition in build-volgograd/ (the default build
# in build/ stays the demo) and checks it with scripts/check-deb.sh.
#   scripts/package-deb.sh            -> build-volgograd/kalvor-volgograd_<version>_<arch>.deb
set -euo pipefail
source "$(dirname "$0")/setup.sh"
install_missing_packages
export CCACHE_BASEDIR="$top" CCACHE_NOHASHDIR=1
out="$top/build-volgograd"
if [[ ! -f "$out/build.ninja" ]]; then
    cmake -S "$top" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DKALVOR_EDITION=volgograd -DKALVOR_TESTS=OFF
fi
cmake --build "$out" -j "$(nproc 2>/dev/null || echo 2)"
(cd "$out" && cpack -G DEB)
deb=$(ls -t "$out"/kalvor-volgograd_*.deb | head -1)
"$top/scripts/check-deb.sh" "$deb"
echo "package: $deb"
