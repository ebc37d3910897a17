#!/usr/bin/env bash
# Installs what is missing, configures and builds. Sourced by ./run and ./test.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# install_missing_packages [LIST]: the packages of scripts/LIST (default debian-packages.txt)
# that dpkg does not know as installed; apt-get runs only when one is missing.
install_missing_packages() {
    local list="$top/scripts/${1:-debian-packages.txt}"
    local missing=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
    done < "$list"
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_build DIR [CMAKE_ARGS...]: configures DIR once (Ninja, RelWithDebInfo); a folder
# that is configured already keeps its settings.
configure_build() {
    local dir="$1"
    shift
    # ccache keys on paths relative to the checkout, so a fresh clone reuses earlier objects.
    export CCACHE_BASEDIR="$top"
    export CCACHE_NOHASHDIR=1
    if [[ ! -f "$dir/build.ninja" ]]; then
        cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
}

# build DIR [TARGET...]: builds the targets (all when none are named) on every core.
build() {
    local dir="$1"
    shift
    local jobs targets=()
    jobs=$(nproc 2>/dev/null || echo 2)
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

configure_and_build() {
    configure_build "$top/build"
    build "$top/build"
}
