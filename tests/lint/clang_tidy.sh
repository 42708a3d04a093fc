#!/usr/bin/env bash
# clang-tidy over every C++ folder of the project, with the committed .clang-tidy (and the
# relaxations in tests/ and bench/): any finding fails, but for those listed in
# tests/lint/tidy_pending.txt (files another change is rewriting), which are printed as
# pending. A listed finding that is gone is reported, so the list only shrinks.
#   clang_tidy.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
src=$(cd "$2" && pwd)
tool=$(command -v run-clang-tidy || command -v run-clang-tidy-14) || { echo "run-clang-tidy not found"; exit 1; }
folders="engine|core|ui|puzzle|screens|ads|scenes|platform|tests|bench|fuzz|tools"
# clang-tidy finds the .clang-tidy files from each source's folder up.
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build"; exit 1; }
out=$("$tool" -p "$build" -quiet "$src/($folders)/" 2>&1 | sed -E 's/\x1b\[[0-9;]*m//g'; exit "${PIPESTATUS[0]}")
ran=$?
# One line per finding, as FILE CHECK LINE: headers are reported once per file including them.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' <<<"$out" |
           sed -E "s|^$src/||; s/^([^:]+):([0-9]+):[0-9]+: (warning|error): .* \[([^]]+)\]$/\1 \4 \2/" | sort -u)
pending_file=$(dirname "$0")/tidy_pending.txt
pending=$(grep -vE '^(#|$)' "$pending_file" 2>/dev/null | awk '{print $1 " " $2}' | sort -u)
status=0
while read -r file check line; do
    [ -z "$file" ] && continue
    if grep -qxF "$file $check" <<<"$pending"; then
        echo "pending: $file:$line [$check]"
    else
        echo "clang-tidy: $file:$line [$check]"
        status=1
    fi
done <<<"$findings"
seen=$(awk '{print $1 " " $2}' <<<"$findings" | sort -u)
while read -r entry; do
    [ -z "$entry" ] && continue
    grep -qxF "$entry" <<<"$seen" || echo "no longer found (drop it from tidy_pending.txt): $entry"
done <<<"$pending"
if [ $ran -ne 0 ] && [ $status -eq 0 ]; then
    echo "clang-tidy did not run cleanly (status $ran):"
    tail -50 <<<"$out"
    exit 1
fi
if [ $status -ne 0 ]; then
    # The full text of what failed, for the reasons and the code.
    grep -vE '^(clang-tidy|[0-9]+ warnings? generated|Suppressed|Use -header-filter)' <<<"$out" | head -200
    echo "clang-tidy found problems"
    exit 1
fi
echo "clang-tidy: clean ($(grep -c . <<<"$pending") pending)"
