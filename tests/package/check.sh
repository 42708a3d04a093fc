#!/usr/bin/env bash
# The desktop package, built and checked the way a player's machine takes it:
#   tests/package/check.sh
# Builds it (scripts/package.sh), prints lintian's and appstreamcli's findings in full,
# unpacks it into a scratch root and runs the programs from there, asks apt whether
# `apt install ./pairtrace_*.deb` would resolve, and closes with "package: N passed, M failed".
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${PAIRTRACE_PACKAGE_BUILD:-$root/build/package}
passed=0
failed=0

pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1"; failed=$((failed + 1)); }
finish() {
  echo "package: $passed passed, $failed failed"
  [ "$failed" = 0 ]
  exit
}

echo "== package: build"
if ! "$root/scripts/package.sh"; then
  fail "build: scripts/package.sh failed"
  finish
fi
debs=("$build"/pairtrace_*.deb)
if [ ${#debs[@]} != 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "build: expected one pairtrace_*.deb in $build, found: ${debs[*]}"
  finish
fi
deb=${debs[0]}
version=$(sed -n 's/^project(pairtrace VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
dpkg-deb --field "$deb"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pairtrace-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
dest=$scratch/root
mkdir -p "$dest"

echo "== package: lintian"
# Errors and warnings fail; the informational tags are shown too.
lintian_out=$(lintian --display-info --pedantic --fail-on error,warning "$deb" 2>&1)
lintian_rc=$?
lintian_out=$(grep -v 'running with root privileges' <<<"$lintian_out")
echo "${lintian_out:-(no tags)}"
if [ $lintian_rc = 0 ]; then pass "lintian: no errors, no warnings"; else fail "lintian (exit $lintian_rc)"; fi

echo "== package: install into a scratch root"
if dpkg-deb --extract "$deb" "$dest"; then pass "unpacked into $dest"; else fail "dpkg-deb --extract"; fi
missing=()
for f in usr/games/pairtrace usr/games/pairtrace-window usr/share/applications/pairtrace.desktop \
         usr/share/metainfo/io.github.pairtrace.pairtrace.metainfo.xml \
         usr/share/man/man6/pairtrace.6.gz usr/share/man/man6/pairtrace-window.6.gz \
         usr/share/doc/pairtrace/copyright usr/share/doc/pairtrace/changelog.gz \
         usr/share/icons/hicolor/scalable/apps/pairtrace.svg; do
  [ -e "$dest/$f" ] || missing+=("$f")
done
for size in 16 22 24 32 48 64 128 256 512; do
  png=$dest/usr/share/icons/hicolor/${size}x${size}/apps/pairtrace.png
  # The size is in the PNG header: bytes 16-23 hold width and height.
  if [ "$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ')" != " $(printf '0 0 %d %d ' $((size >> 8)) $((size & 255)) $((size >> 8)) $((size & 255)) | sed 's/ $//')" ]; then
    missing+=("a ${size}x${size} icon")
  fi
done
if [ ${#missing[@]} = 0 ]; then pass "contents: programs, desktop entry, metainfo, man pages, doc files, icons"
else fail "contents: missing ${missing[*]}"; fi

echo "== package: appstreamcli"
if appstreamcli validate --pedantic --no-net "$dest"/usr/share/metainfo/*.metainfo.xml &&
   appstreamcli validate-tree --pedantic --no-net "$dest"; then
  pass "appstreamcli validate and validate-tree"
else
  fail "appstreamcli"
fi

echo "== package: run from the scratch root"
got=$("$dest/usr/games/pairtrace" --version 2>&1)
echo "$got"
if [ "$got" = "pairtrace $version (desktop window)" ]; then pass "pairtrace --version finds its window"
else fail "pairtrace --version: expected \"pairtrace $version (desktop window)\""; fi
# Where the installed program looks for the window when it is not beside it.
if grep -qaxF /usr/games <(strings "$dest/usr/games/pairtrace"); then pass "pairtrace looks for the window in /usr/games"
else fail "pairtrace does not name /usr/games, where the package puts the window"; fi

script=$scratch/level1.pts
printf 'load GameScene\nclick Requests.btnClose\ntrace good\nwait 2.5\ndump\n' > "$script"
dump=$("$dest/usr/games/pairtrace" --script "$script" --store "$scratch/store" 2>&1)
if grep -q '"shown":\["GameFace.canvasSuccess"\]' <<<"$dump" && grep -qx 'CURRENT_LEVEL_0=1' "$scratch/store"; then
  pass "the packaged driver plays level 1 and saves it"
else
  fail "the packaged driver did not finish level 1: $dump"
fi

if command -v xvfb-run >/dev/null; then
  shot=$scratch/level1.png
  if XDG_DATA_HOME=$scratch/data xvfb-run -a "$dest/usr/games/pairtrace" --script "$script" --ads off --screenshot "$shot" \
       >/dev/null 2>"$scratch/window.err"; then
    # The level-complete card: a light panel in the middle of a dark screen.
    if python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
import pngtool
img = pngtool.load(sys.argv[2])
card = img.pixel(img.width / 2, img.height * 0.41)
corner = img.pixel(2, img.height - 3)
sys.exit(0 if min(card) > 200 and max(corner) < 80 else "card " + str(card) + ", corner " + str(corner))
' "$root/tests/window" "$shot"; then
      pass "the packaged window draws level 1's level-complete card (Xvfb)"
    else
      fail "the packaged window's screenshot is not the level-complete card"
    fi
  else
    fail "the packaged window did not run: $(cat "$scratch/window.err")"
  fi
else
  echo "SKIP the packaged window: xvfb-run is not installed"
fi

echo "== package: the manual page"
man_text=$(MANWIDTH=100 LC_ALL=C.UTF-8 man --warnings -l "$dest/usr/share/man/man6/pairtrace.6.gz" 2>"$scratch/man.err")
undocumented=()
for opt in $("$dest/usr/games/pairtrace" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  grep -q -- "$opt" <<<"$man_text" || undocumented+=("$opt")
done
if [ -s "$scratch/man.err" ]; then fail "man reports: $(cat "$scratch/man.err")"
elif [ ${#undocumented[@]} != 0 ]; then fail "the man page lacks ${undocumented[*]} (from pairtrace --help)"
else pass "the man page renders cleanly and covers every option of --help"; fi

echo "== package: apt install ./$(basename "$deb") (simulated)"
if apt_out=$(cd "$build" && apt-get install --simulate "./$(basename "$deb")" 2>&1); then
  grep -E '^(Inst|Conf) ' <<<"$apt_out"
  pass "apt resolves the package's dependencies"
else
  echo "$apt_out" | tail -n 15
  fail "apt-get install --simulate"
fi
finish
