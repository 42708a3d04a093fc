#!/usr/bin/env bash
# Installs what building, playing and testing need on Debian 12. Safe to run again.
#   install-deps.sh          everything the tests need
#   install-deps.sh play     only what building and playing the desktop game need
#   install-deps.sh package  that and what building the desktop package needs
#   install-deps.sh bench    everything, and what bench/run_all.sh measures with: hyperfine,
#                            the peer (sgt-puzzles), a sound server, brotli, wabt
set -euo pipefail
mode=${1:-all}
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
packages=(build-essential cmake g++ pkg-config libgtest-dev googletest libbenchmark-dev nlohmann-json3-dev
          libsdl2-dev libfreetype-dev fonts-dejavu-core libqrcodegencpp-dev)
if [ "$mode" != play ]; then
    # The package: dpkg-shlibdeps and dpkg-buildflags, rsvg-convert for the icons.
    packages+=(dpkg-dev librsvg2-bin)
fi
if [ "$mode" = bench ]; then
    packages+=(hyperfine sgt-puzzles pulseaudio brotli wabt)
    mode=all
fi
if [ "$mode" = all ]; then
    packages+=(xvfb xauth pulseaudio clang-tidy clang-format clang libclang-rt-14-dev python3 emscripten chromium lintian appstream)
fi
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
# The browser build's minifier, pinned in platform/web/minify (scripts/web-build.sh also
# installs it when it is missing).
if [ "$mode" = all ]; then
    if ! command -v npm >/dev/null; then
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq nodejs npm >/dev/null
    fi
    npm ci --prefix platform/web/minify --no-audit --no-fund --loglevel=error
fi
# Lexical data for checking the word lists (tools only; the game never loads it).
if [ "$mode" = all ] && [ -f tools/levels/package.json ]; then
    if ! command -v npm >/dev/null; then
        DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq nodejs npm >/dev/null
    fi
    if [ -f tools/levels/package-lock.json ]; then
        npm ci --prefix tools/levels --no-audit --no-fund --loglevel=error
    else
        npm install --prefix tools/levels --no-audit --no-fund --loglevel=error
    fi
fi
