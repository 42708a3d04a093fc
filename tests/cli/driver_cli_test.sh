#!/usr/bin/env bash
# The driver as a whole process: exit codes, standard input, bad options and hostile files.
set -u
bin=$1
fixtures=$2
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

check() {  # name, expected exit, command...
    local name=$1 want=$2
    shift 2
    "$@" >"$tmp/out" 2>"$tmp/err"
    local got=$?
    if [ "$got" != "$want" ]; then
        echo "FAIL $name: exit $got, expected $want"; cat "$tmp/err"; fail=1
    fi
}
expect_out() {  # name, pattern
    if ! grep -q -- "$2" "$tmp/out" "$tmp/err"; then echo "FAIL $1: no '$2' in output"; cat "$tmp/out" "$tmp/err"; fail=1; fi
}

printf 'load GameScene\ndump\n' >"$tmp/ok.pts"
check "every line runs" 0 "$bin" --script "$tmp/ok.pts"
expect_out "dump printed" '"scene":"GameScene"'
check "standard input" 0 sh -c "printf 'load HomeScene\ndump\n' | '$bin' --script -"
expect_out "stdin dump" '"scene":"HomeScene"'
printf 'load GameScene\nfly away\ndump\n' >"$tmp/bad.pts"
check "a refused line exits 1 and the rest still runs" 1 "$bin" --script "$tmp/bad.pts"
expect_out "error line" '{"error":"unknown command fly","line":2}'
expect_out "later dump" '"scene":"GameScene"'
check "unknown option" 2 "$bin" --script "$tmp/ok.pts" --bogus
expect_out "names it" "unknown option '--bogus'"
check "missing script" 2 "$bin" --script "$tmp/none.pts"
check "help" 0 "$bin" --help
expect_out "lists options" "--screenshot"
check "version" 0 "$bin" --version

# Level folders that cannot be used still give a game that says so.
mkdir -p "$tmp/levels-folder/antonyms.txt"
check "level file is a folder" 0 "$bin" --levels "$tmp/levels-folder" --script "$tmp/ok.pts"
expect_out "reported" 'antonyms.txt: cannot be read: it is a folder'
check "no level folder" 0 "$bin" --levels "$tmp/missing" --script "$tmp/ok.pts"
expect_out "reported" 'THIS LEVEL CANNOT BE LOADED.'
mkdir -p "$tmp/huge"
head -c 100000000 /dev/zero | tr '\0' 'a' >"$tmp/huge/antonyms.txt"
check "huge level file" 0 "$bin" --levels "$tmp/huge" --script "$tmp/ok.pts"
expect_out "too large" 'too large'
mkdir -p "$tmp/binary"
head -c 5000 /dev/urandom >"$tmp/binary/antonyms.txt"
check "binary level file" 0 "$bin" --levels "$tmp/binary" --script "$tmp/ok.pts"
expect_out "still dumps" '"scene":"GameScene"'

# A damaged store is kept aside and reported; the file is not silently replaced.
printf 'not a store\n' >"$tmp/p.store"
printf 'set TOTAL_COIN 7\ndump\n' >"$tmp/set.pts"
check "damaged store" 0 "$bin" --store "$tmp/p.store" --script "$tmp/set.pts"
expect_out "reported" 'is damaged'
if ! grep -q 'not a store' "$tmp/p.store.damaged"; then echo "FAIL: damaged copy missing"; fail=1; fi
if ! grep -q 'TOTAL_COIN=7' "$tmp/p.store"; then echo "FAIL: new store not written"; fail=1; fi

# A store from before the statistics and the daily pair: the home screen, a level
# (not its first) and the settings panel's statistics leave its bytes alone.
printf 'load GameScene\nset TOTAL_COIN 40\nset CURRENT_LEVEL_0 5\n' >"$tmp/old.pts"
check "an old store is made" 0 "$bin" --store "$tmp/old.store" --script "$tmp/old.pts"
cp "$tmp/old.store" "$tmp/old.before"
printf 'load HomeScene\nload GameScene\nclick GameFace.btnSettings\ndump\n' >"$tmp/look.pts"
check "the old store is looked at" 0 "$bin" --store "$tmp/old.store" --script "$tmp/look.pts"
expect_out "statistics as zeros" 'DAILY STREAK 0   BEST 0'
if ! cmp -s "$tmp/old.store" "$tmp/old.before"; then echo "FAIL: the old store was rewritten"; fail=1; fi
check "--date takes a real date" 0 "$bin" --date 2028-02-29 --script "$tmp/ok.pts"
check "--date refuses a day that is not" 2 "$bin" --date 2027-02-29 --script "$tmp/ok.pts"
expect_out "names it" "--date needs a date as YYYY-MM-DD"

# A long script runs in bounded memory.
yes 'seed 3' | head -n 1000000 >"$tmp/long.pts"
echo dump >>"$tmp/long.pts"
check "a million lines" 0 "$bin" --script "$tmp/long.pts"
expect_out "final dump" '"clicks"'

[ $fail = 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
