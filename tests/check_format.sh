#!/bin/sh
# Fails when a C++ file of ours differs from what .clang-format makes of it:
#   check_format.sh SOURCE_ROOT CLANG_FORMAT
# Fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -u
cd "$1" || exit 2
format=$2
folders=
for f in app bench client demo engine framework fuzz game tests tools; do [ -d "$f" ] && folders="$folders $f"; done
files=$(find $folders -name '*.cpp' -o -name '*.h' | sort)
[ -n "$files" ] || { echo "format: no sources under $1" >&2; exit 2; }
bad=0
for f in $files; do
    if ! "$format" --dry-run -Werror "$f" >/dev/null 2>&1; then
        echo "format: $f is not formatted (clang-format -i $f)"
        bad=1
    fi
done
exit $bad
