#!/usr/bin/env bash
# Builds the browser game into build/web/dist: the page, the program, the manifest, the
# icons and a service worker whose cache is named by a hash of the game's files.
#   scripts/web-build.sh            (PAIRTRACE_WEB_BUILD=DIR to build elsewhere)
# Installs Debian's emscripten first when emcc is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${PAIRTRACE_WEB_BUILD:-$root/build/web}
src=$root/platform/web

as_root() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

if ! command -v emcc >/dev/null 2>&1; then
  echo "web-build: installing emscripten (Debian package)" >&2
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq emscripten >&2
fi
# Debian's emscripten finds its node modules (terser, acorn) here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" -j"$(nproc 2>/dev/null || echo 2)"

# The icons change only with their script.
icons=$build/icons
if [ ! -f "$icons/stamp" ] || [ "$src/make_icons.py" -nt "$icons/stamp" ]; then
  python3 "$src/make_icons.py" "$icons"
  touch "$icons/stamp"
fi

dist=$build/dist
stage=$build/dist.new
rm -rf "$stage"
mkdir -p "$stage"
# The page's own scripts go out as emcc leaves pairtrace.js: comments and blanks taken out
# by Emscripten's own minifier (the sources stay readable; the bytes stay few).
emroot=$(em-config EMSCRIPTEN_ROOT)
minify() {  # SOURCE DEST
  node "$emroot/tools/acorn-optimizer.js" "$1" minifyWhitespace > "$2"
}
# What a player downloads; the service worker keeps exactly these.
game_files=(index.html boot.js manifest.webmanifest pairtrace.js pairtrace.wasm
            icon-192.png icon-512.png icon-maskable-512.png)
cp "$src/index.html" "$src/manifest.webmanifest" "$stage/"
minify "$src/boot.js" "$stage/boot.js"
cp "$build/pairtrace.js" "$build/pairtrace.wasm" "$stage/"
cp "$icons"/icon-192.png "$icons"/icon-512.png "$icons"/icon-maskable-512.png "$stage/"
# Each type's meanings: fetched when a level of the type first opens, then kept by the
# service worker as it passes (not part of the first visit).
meaning_files=()
for f in "$root"/data/levels/*.meanings; do
  cp "$f" "$stage/"
  meaning_files+=("$(basename "$f")")
done
# The QR library (npm's qrcode-generator): fetched by the pack screen when it first draws a
# code, never in the first visit; the service worker keeps it once it has passed.
npm_dir=$build/npm
if [ ! -f "$npm_dir/node_modules/qrcode-generator/dist/qrcode.js" ] || [ "$src/npm/package-lock.json" -nt "$npm_dir/stamp" ]; then
  mkdir -p "$npm_dir"
  cp "$src/npm/package.json" "$src/npm/package-lock.json" "$npm_dir/"
  npm ci --prefix "$npm_dir" --no-audit --no-fund --loglevel=error >&2
  touch "$npm_dir/stamp"
fi
{
  echo "/* qrcode-generator $(node -p "require('$npm_dir/node_modules/qrcode-generator/package.json').version") (c) 2009 Kazuhiko Arase, MIT licence */"
  node "$emroot/tools/acorn-optimizer.js" "$npm_dir/node_modules/qrcode-generator/dist/qrcode.js" minifyWhitespace
} > "$stage/qr.js"
# The web ad adapter: fetched only on pages with a publisher id, and useless offline.
minify "$src/h5ads.js" "$stage/h5ads.js"
# The scripted driver page's program: served alongside, never cached for offline play.
cp "$build/pairtrace-driver.js" "$build/pairtrace-driver.wasm" "$stage/"

hash=$(cd "$stage" && cat "${game_files[@]}" "${meaning_files[@]}" "$src/sw.js" | sha256sum | cut -c1-16)
files_json="[\"./\""
for f in "${game_files[@]}"; do
  [ "$f" = index.html ] && continue  # cached as ./
  files_json+=", \"$f\""
done
files_json+="]"
sed -e "s/@BUILD@/$hash/" -e "s|@FILES@|$files_json|" "$src/sw.js" > "$build/sw.js"
minify "$build/sw.js" "$stage/sw.js"
echo "$hash" > "$stage/build-id.txt"

rm -rf "$dist"
mv "$stage" "$dist"
echo "web-build: $dist (build $hash)"
