#!/usr/bin/env bash
# Builds the desktop package, build/package/pairtrace_VERSION_ARCH.deb:
#   scripts/package.sh               configure, build and run cpack -G DEB
#   scripts/package.sh --build-only  configure and build the programs only
# A release build installed under /usr, the programs in /usr/games as Debian keeps games,
# compiled with Debian's hardening flags (dpkg-buildflags); the tests are left out. PAIRTRACE_PACKAGE_BUILD=DIR builds elsewhere.
# Install the result with: apt install ./build/package/pairtrace_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PAIRTRACE_PACKAGE_BUILD:-$root/build/package}
mode=${1:-package}
case $mode in
  package|--build-only) ;;
  *) echo "usage: scripts/package.sh [--build-only]" >&2; exit 2 ;;
esac
for tool in cmake g++ dpkg-buildflags dpkg-shlibdeps rsvg-convert; do
  if ! command -v "$tool" >/dev/null; then
    "$root/scripts/install-deps.sh" package
    break
  fi
done

# Debian's flags for a package (stack protector, fortify, relro, bind-now), without -g:
# cpack strips the programs anyway.
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1"; }
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
      -DPAIRTRACE_TESTS=OFF -DPAIRTRACE_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"
[ "$mode" = --build-only ] && exit 0

rm -f "$build"/pairtrace_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/pairtrace_*.deb)
echo "package: $deb"
