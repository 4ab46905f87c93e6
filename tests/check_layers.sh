#!/bin/sh
# Fails when a file includes a header of a layer it does not stand on:
#   check_layers.sh SOURCE_ROOT
# The build refuses such an include already; this says which rule was broken and where.
set -u
cd "$1" || exit 2
folders="engine framework game demo client app tests/engine tests/framework tests/game tests/demo tests/client tests/app
         tests/support tests/helpers tests/e2e"
existing=
for f in $folders; do [ -d "$f" ] && existing="$existing $f"; done
[ -n "$existing" ] || { echo "layers: no layer folders under $1" >&2; exit 2; }
# path:line:text of every quoted include with a folder in it
grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' $existing |
awk '
BEGIN {
    # folder: the top folders its files may include
    ok["engine"] = "engine"
    ok["framework"] = "engine framework"
    ok["game"] = "engine framework game"
    ok["demo"] = "engine framework demo"
    ok["client"] = "engine framework client"
    ok["app"] = "engine framework game demo client app"
    ok["tests/engine"] = ok["engine"]; ok["tests/framework"] = ok["framework"]; ok["tests/game"] = ok["game"]
    ok["tests/demo"] = ok["demo"]; ok["tests/client"] = ok["client"]; ok["tests/e2e"] = "engine"
    ok["tests/app"] = ok["app"]
    ok["tests/support"] = "engine framework demo"
    # Each helper links the layers named for it in tests/CMakeLists.txt.
    ok["tests/helpers"] = "engine framework game demo"
    split("engine framework game demo client app", l, " ")
    for (i in l) layer[l[i]] = 1
    bad = 0
}
{
    split($0, part, ":")
    file = part[1]; line = part[2]
    folder = file; sub(/\/.*/, "", folder)
    if (folder == "tests") { folder = file; sub(/^tests\//, "", folder); sub(/\/.*/, "", folder); folder = "tests/" folder }
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    top = target; sub(/\/.*/, "", top)
    if (!(top in layer)) next # support/..., glm/...
    if ((" " ok[folder] " ") ~ (" " top " ")) next
    printf "layers: %s:%s includes \"%s\": %s/ may include only from: %s\n", file, line, target, folder, ok[folder] > "/dev/stderr"
    bad = 1
}
END { exit bad }
'
status=$?
[ $status -eq 0 ] && echo "layers: every include points down or sideways"
exit $status
