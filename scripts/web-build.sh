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
# Debian's emscripten finds its node modules (acorn) here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build "$build" -j"${PAIRTRACE_JOBS:-8}"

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
# The page's own scripts go out minified by terser (platform/web/minify pins it): names
# mangled, dead code dropped, no source map (the sources stay readable in the tree).
minify_dir=$src/minify
if [ ! -x "$minify_dir/node_modules/.bin/terser" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    echo "web-build: installing npm (Debian package)" >&2
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm >&2
  fi
  echo "web-build: installing the minifier (npm ci in platform/web/minify)" >&2
  npm ci --prefix "$minify_dir" --no-audit --no-fund --loglevel=error >&2
fi
minify() {  # SOURCE DEST
  "$minify_dir/node_modules/.bin/terser" "$1" --compress passes=2 --mangle --ecma 2017 -o "$2"
}
# What a player downloads before the game is ready; the service worker keeps exactly these.
game_files=(index.html boot.js manifest.webmanifest pairtrace.js pairtrace.wasm icon-192.png)
# Kept by the service worker as they pass, never part of a first visit: the home-screen
# icons, asked for only when the browser offers to install the game, and each type's
# meanings, fetched when a level of the type first opens.
later_files=(icon-512.png icon-maskable-512.png)
cp "$src/index.html" "$src/manifest.webmanifest" "$stage/"
minify "$src/boot.js" "$stage/boot.js"
minify "$build/pairtrace.js" "$stage/pairtrace.js"
# Binaryen's size passes once more, run until they find nothing (emcc runs them once).
wasm-opt -Oz --converge "$build/pairtrace.wasm" -o "$stage/pairtrace.wasm"
cp "$icons"/icon-192.png "$icons"/icon-512.png "$icons"/icon-maskable-512.png "$stage/"
for f in "$root"/data/levels/*.meanings; do
  cp "$f" "$stage/"
  later_files+=("$(basename "$f")")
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
  "$minify_dir/node_modules/.bin/terser" "$npm_dir/node_modules/qrcode-generator/dist/qrcode.js" --compress --mangle --ecma 2017
} > "$stage/qr.js"
later_files+=(qr.js)
# The web ad adapter: fetched only on pages with a publisher id, and useless offline.
minify "$src/h5ads.js" "$stage/h5ads.js"
# The scripted driver page's program: served alongside, never cached for offline play.
cp "$build/pairtrace-driver.js" "$build/pairtrace-driver.wasm" "$stage/"

hash=$(cd "$stage" && cat "${game_files[@]}" "${later_files[@]}" "$src/sw.js" | sha256sum | cut -c1-16)
json_list() {  # NAME...: a JSON array of the names, index.html as ./
  local out="" f
  for f in "$@"; do
    [ "$f" = index.html ] && f=./
    out+="${out:+, }\"$f\""
  done
  echo "[$out]"
}
sed -e "s/@BUILD@/$hash/" -e "s|@FILES@|$(json_list "${game_files[@]}")|" \
    -e "s|@LATER@|$(json_list "${later_files[@]}")|" "$src/sw.js" > "$build/sw.js"
minify "$build/sw.js" "$stage/sw.js"
echo "$hash" > "$stage/build-id.txt"

rm -rf "$dist"
mv "$stage" "$dist"
echo "web-build: $dist (build $hash)"
