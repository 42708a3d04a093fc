#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/) with the desktop window under Xvfb,
# one script of the driver each, on fixed seeds and dates so they change only with the game.
#   scripts/screenshots.sh [PAIRTRACE_BINARY]      (default: build/debug/pairtrace)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/debug/pairtrace}
out=$root/docs/screenshots
command -v xvfb-run >/dev/null || { echo "screenshots: install xvfb and xauth" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# shot NAME WxH DPI: the script on standard input, run in a window of that size.
shot() {
  cat >"$tmp/$1.pts"
  xvfb-run -a -s "-screen 0 2000x2000x24" "$bin" --script "$tmp/$1.pts" --seed 1 --screen "$2" --dpi "$3" \
    --screenshot "$out/$1.png" >/dev/null
}

# The answer's cells of the day's pair as `press`/`slide` lines, read from a dump.
daily_trace() {
  printf 'set LESSON_DONE 1\nload HomeScene\nclick HomeScene.btnDaily\ndump\n' |
    "$bin" --script - --seed 1 | python3 -c '
import json, sys
d = [json.loads(l) for l in sys.stdin if l.startswith("{\"scene")][-1]
path = d["answerPath"]
print("press btn_%d_%d" % tuple(path[0]))
for c in path[1:]: print("slide btn_%d_%d" % tuple(c))
print("release")'
}

shot title 450x800 120 <<<'start'
printf 'start\nclick StartScene.btnPlay\n' | shot home 450x800 120
# A first board: the hand on its way from the first letter to the second.
printf 'load GameScene\nclick Requests.btnClose\nwait 0.9\n' | shot lesson 450x800 120
printf 'set LESSON_DONE 1\nload GameScene\nclick Requests.btnClose\npress btn_1_4\nslide btn_2_3\nslide btn_3_3\n' |
  shot level 450x800 120
# GOO for GOOD, let go: its letters stay over the prompt.
printf 'set LESSON_DONE 1\nload GameScene\nclick Requests.btnClose\npress btn_1_4\nslide btn_2_3\nslide btn_3_3\nrelease\nwait 0.4\n' |
  shot wrong 450x800 120
printf 'set LESSON_DONE 1\nload GameScene\nclick Requests.btnClose\ntrace good\nwait 3\n' | shot complete 450x800 120
{ printf 'set LESSON_DONE 1\nload HomeScene\nclick HomeScene.btnDaily\n'; daily_trace; printf 'wait 3\n'; } |
  shot daily 450x800 120
printf 'set LESSON_DONE 1\nload GameScene\nclick Requests.btnClose\nclick GameFace.btnSettings\n' |
  shot settings 450x800 120
# A pack on its screen, one line still to mend; then made, with its QR code.
pack_lines='hot-cold\\nbig-small|little\\nup-down\\nfast-slow\\nopen-shut\\nfull-empty\\nlight-dark\\n'
pack_start="set LESSON_DONE 1\nload PackScene\nclick PackMaker.fldTitle\ntype Opposites, week 3\nclick PackMaker.fldLines\n"
printf "${pack_start}type ${pack_lines}late-\n" | shot pack 450x800 120
printf "${pack_start}type ${pack_lines}late-early\nclick PackMaker.btnMake\n" | shot pack-link 450x800 120
# A phone held sideways (844x390 CSS pixels at two device pixels each).
printf 'set LESSON_DONE 1\nload GameScene\nclick Requests.btnClose\npress btn_1_4\nslide btn_2_3\nslide btn_3_3\n' |
  shot landscape 1688x780 320
# The window writes its frames as they are; the repository keeps them compressed.
PYTHONPATH=$root/tests/window python3 - "$out"/*.png <<'PY'
import sys
import pngtool
for path in sys.argv[1:]:
    data = pngtool.encode(pngtool.load(path))
    with open(path, "wb") as f:
        f.write(data)
PY
echo "screenshots: $(ls "$out" | wc -l) files in $out"
