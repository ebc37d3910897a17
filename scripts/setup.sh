#!/usr/bin/env bash
# Installs what is missing, configures and builds. Sourced by ./run and ./test.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

install_missing_packages() {
    local missing=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done < "$top/scripts/debian-packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    # ccache keys on paths relative to the checkout, so a fresh clone reuses earlier objects.
    export CCACHE_BASEDIR="$top"
    export CCACHE_NOHASHDIR=1
    local jobs
    jobs=$(nproc 2>/dev/null || echo 2)
    if [[ ! -f "$top/build/build.ninja" ]]; then
        cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    fi
    cmake --build "$top/build" -j "$jobs"
}
