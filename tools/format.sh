#!/usr/bin/env bash
# Formats the project's C++ sources (.h, .cpp) with clang-format and the project's .clang-format.
#   tools/format.sh          formats in place every file that differs, and names it
#   tools/format.sh --check  names the files that differ and exits 1 when there are any (a test)
# The style is Debian 12's clang-format 14: other versions may disagree on a few lines. CLANG_FORMAT
# names another clang-format program.
# The files are those git knows (committed, staged or new and not ignored), so the build folders are
# left out; outside a git checkout, every .h and .cpp except those under build*/ and out/.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"" | --check) ;;
*)
    echo "Utilizare: tools/format.sh [--check]" >&2
    exit 2
    ;;
esac

clang_format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$clang_format" >/dev/null; then
    echo "format.sh: $clang_format not found (Debian: apt install clang-format)" >&2
    exit 2
fi

fisiere=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    while IFS= read -r -d '' f; do
        # A file deleted but not yet committed is still listed.
        if [ -f "$f" ]; then fisiere+=("$f"); fi
    done < <(git ls-files -z --cached --others --exclude-standard -- '*.h' '*.cpp')
else
    while IFS= read -r -d '' f; do fisiere+=("${f#./}"); done < <(
        find . \( -path './build*' -o -path ./out -o -name .git \) -prune -o \
            -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z
    )
fi

# One run over every file: each line it would change is reported as "file:line:col: error: ...".
iesire=$("$clang_format" --style=file --dry-run --Werror "${fisiere[@]}" 2>&1) && stare=0 || stare=$?
diferite=()
while IFS= read -r f; do
    if [ -n "$f" ]; then diferite+=("$f"); fi
done < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$iesire" | sort -u)
if [ "$stare" -ne 0 ] && [ "${#diferite[@]}" -eq 0 ]; then
    echo "$iesire" >&2
    echo "format.sh: $clang_format failed" >&2
    exit 2
fi

if [ "${#diferite[@]}" -eq 0 ]; then
    exit 0
fi
if [ "${1:-}" = "--check" ]; then
    printf '%s\n' "${diferite[@]}"
    echo "format.sh: ${#diferite[@]} of ${#fisiere[@]} files are not formatted ($("$clang_format" --version));" \
        "tools/format.sh formats them" >&2
    exit 1
fi
"$clang_format" --style=file -i "${diferite[@]}"
printf '%s\n' "${diferite[@]}"
