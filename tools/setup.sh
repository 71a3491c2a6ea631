#!/usr/bin/env bash
# Installs what is missing and builds the program into build/.
# Sourced by run.sh and test.sh.
set -euo pipefail

SUMBLY_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SUMBLY_BUILD="$SUMBLY_ROOT/build"

sumbly_packages=(
    cmake g++ make pkg-config clang-format
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev
    qt6-translations-l10n libqt6svg6
    libgtest-dev
    fonts-noto-cjk fonts-arphic-ukai fonts-liberation2
    xvfb xauth xdotool locales
    libxtst-dev libxdamage-dev libpulse-dev pulseaudio pulseaudio-utils
    openbox x11-utils x11-apps
    dbus-daemon at-spi2-core python3-pyatspi
)

sumbly_install_missing() {
    local missing=()
    for p in "${sumbly_packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds into $SUMBLY_BUILD; further arguments go to cmake.
sumbly_build() {
    cmake -S "$SUMBLY_ROOT" -B "$SUMBLY_BUILD" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
    cmake --build "$SUMBLY_BUILD" -j"$(nproc)"
}
