#!/usr/bin/env bash
# Whether the project's C++ files are as clang-format (with the committed .clang-format)
# would write them; it lists every file it would change and fails if there is one.
#   clang_format.sh SOURCE_DIR
set -u
src=$(cd "$1" && pwd)
tool=$(command -v clang-format || command -v clang-format-14) || { echo "clang-format not found"; exit 1; }
mapfile -t files < <(cd "$src" && find engine core ui puzzle screens ads scenes platform tests bench fuzz tools \
                         -name node_modules -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
[ ${#files[@]} -gt 0 ] || { echo "no C++ files under $src"; exit 1; }
bad=()
for f in "${files[@]}"; do
    (cd "$src" && "$tool" --dry-run --Werror "$f" >/dev/null 2>&1) || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted: %s\n' "${bad[@]}"
    echo "clang-format would change ${#bad[@]} of ${#files[@]} files (run: clang-format -i FILE)"
    exit 1
fi
echo "clang-format: ${#files[@]} files as formatted"
