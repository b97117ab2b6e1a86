#!/bin/bash
# The layer check of the build (cmake/CheckLayers.cmake): the program's own
# tree passes, and a tree whose kit includes a module, whose module includes
# the main window, or whose folders include each other in a circle fails,
# naming each such include.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
check=$root/cmake/CheckLayers.cmake
fail() { echo "FAIL: $*"; exit 1; }

out=$(cmake -DSOURCE_DIR="$root/src" -P "$check" 2>&1) || fail "the program's tree is refused: $out"

tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{ui,modules,reports,app,data}
printf '#include "modules/BudgetModule.h"\n' > "$tree/ui/Grid.cpp"
printf '#include "app/uMain.h"\n' > "$tree/modules/Page.cpp"
printf '#include "../app/uMain.h"\n' > "$tree/reports/Tab.cpp"
printf '#include "reports/Print.h"\n' > "$tree/modules/Matrix.cpp"
printf '#include "modules/Model.h"\n' > "$tree/reports/Print.cpp"
printf '#include "ui/Grid.h"\n' > "$tree/data/Set.cpp"
printf '#include "modules/X.h"\n#include "app/uMain.h"\n' > "$tree/app/Shell.cpp"
if out=$(cmake -DSOURCE_DIR="$tree" -P "$check" 2>&1); then
    fail "a tree with upward includes passed"
fi
for expected in "ui/Grid.cpp: modules/BudgetModule.h" "modules/Page.cpp: app/uMain.h" \
                "reports/Tab.cpp: ../app/uMain.h" "data/Set.cpp: ui/Grid.h" \
                "modules reaches itself" "reports reaches itself"; do
    grep -qF "$expected" <<<"$out" || fail "not named: $expected
$out"
done
grep -qF "app/Shell.cpp" <<<"$out" && fail "the shell's includes were refused: $out"
echo "PASS"
