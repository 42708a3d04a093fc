#!/usr/bin/env bash
# Progress between two stores, as whole runs of the driver: one run exports a code, a run
# on another store imports it; a refused code leaves the store file byte for byte as it was.
set -u
bin=$1
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # store, script lines...
    local store=$1
    shift
    printf '%s\n' "$@" | "$bin" --store "$store" --script -
}
bad() { echo "FAIL $*"; fail=1; }

# The first device.
run "$tmp/a.store" "set TOTAL_COIN 500" "set CURRENT_LEVEL_0 343" "set DONE_ALL_0 1" "set CURRENT_LEVEL_1 42" \
    "set COUNT_DONE 77" >/dev/null
code=$(run "$tmp/a.store" "progress export" | sed -n 's/^{"progress":"\(PT1-[0-9A-Z-]*\)"}$/\1/p')
[ -n "$code" ] || bad "export printed no code"

# The second device, with progress of its own and a game type the code does not carry.
run "$tmp/b.store" "set TOTAL_COIN 35" "set CURRENT_LEVEL_0 3" "set CURRENT_LEVEL_2 5" "set GAME_TYPE 2" >/dev/null
cp "$tmp/b.store" "$tmp/b.before"

# One character flipped, the end cut off, a newer version, garbage: each refused.
flip=${code:9:1}
[ "$flip" = 7 ] && other=8 || other=7
flipped=${code:0:9}$other${code:10}
for c in "$flipped" "${code:0:${#code}-3}" "PT2-${code#PT1-}" "not-a-code" "PT1-"; do
    out=$(run "$tmp/b.store" "progress import $c")
    rc=$?
    [ "$rc" = 1 ] || bad "import $c: exit $rc, expected 1"
    case $out in
        '{"error":"progress code refused: '*'","line":1}') ;;
        *) bad "import $c: printed $out" ;;
    esac
    cmp -s "$tmp/b.store" "$tmp/b.before" || bad "import $c changed the store file"
done

# Refused through the settings panel as well: the store is as a run without the paste leaves it.
panel=("load GameScene" "click GameFace.btnSettings")
run "$tmp/b.store" "${panel[@]}" >/dev/null
cp "$tmp/b.store" "$tmp/b.panel"
out=$(run "$tmp/b.store" "${panel[@]}" "clipboard $flipped" "click Settings.btnPasteProgress" "dump" "click Requests.btnOK")
case $out in *'"Requests.txtTitle":"CANNOT PASTE"'*) ;; *) bad "the panel did not refuse the flipped code: $out" ;; esac
cmp -s "$tmp/b.store" "$tmp/b.panel" || bad "a refused paste in the panel changed the store file"

# The sound code: the first device's progress arrives where it is further, the second's
# synonyms level (further than the code's) stays, and so does its game type.
out=$(run "$tmp/b.store" "progress import $code")
rc=$?
[ "$rc" = 0 ] && [ -z "$out" ] || bad "import of the exported code: exit $rc, output $out"
printf 'pairtrace-store 1\nCOUNT_DONE=77\nCURRENT_LEVEL_0=343\nCURRENT_LEVEL_1=42\nCURRENT_LEVEL_2=5\nDONE_ALL_0=1\nGAME_TYPE=2\nTOTAL_COIN=500\nend\n' \
    >"$tmp/b.want"
cmp -s "$tmp/b.store" "$tmp/b.want" || { bad "the second store after the import:"; cat "$tmp/b.store"; }
# Back the other way, the first device gains only the synonyms level.
back=$(run "$tmp/b.store" "progress export" | sed -n 's/^{"progress":"\(.*\)"}$/\1/p')
run "$tmp/a.store" "progress import $back" >/dev/null || bad "the first device refused the second's code"
printf 'pairtrace-store 1\nCOUNT_DONE=77\nCURRENT_LEVEL_0=343\nCURRENT_LEVEL_1=42\nCURRENT_LEVEL_2=5\nDONE_ALL_0=1\nTOTAL_COIN=500\nend\n' \
    >"$tmp/a.want"
cmp -s "$tmp/a.store" "$tmp/a.want" || { bad "the first store after the import back:"; cat "$tmp/a.store"; }
# Pasting the same code again has nothing to write.
cp "$tmp/b.store" "$tmp/b.after"
run "$tmp/b.store" "progress import $code" >/dev/null
cmp -s "$tmp/b.store" "$tmp/b.after" || bad "a second import rewrote the store"

[ "$fail" = 0 ] && echo "progress between stores: ok"
exit "$fail"
