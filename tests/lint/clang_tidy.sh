#!/usr/bin/env bash
# clang-tidy's default checks over the game's own sources; any finding fails.
set -u
build=$1
src=$2
tool=$(command -v run-clang-tidy || command -v run-clang-tidy-14) || { echo "run-clang-tidy not found"; exit 1; }
out=$("$tool" -p "$build" -quiet "$src/(engine|core|puzzle|screens|ads|scenes|platform)/" 2>&1)
if grep -E '(warning|error):' <<<"$out"; then
    echo "clang-tidy found problems"
    exit 1
fi
echo "clang-tidy: clean"
