#!/usr/bin/env bash
# Fails when files of src/ depend on each other in a circle. A file here is a header and its
# source taken together (core/host.h with core/host.cpp). One depends on another when it includes
# its header or, given a build folder, when its object file calls a function or uses a variable
# that the other's object file defines. A circle means that neither can be understood, tested or
# moved without the other: one of them should take a hook, or the part they share a file of its own.
# Usage: scripts/check_circles.sh SOURCE_DIR [BUILD_DIR]
set -euo pipefail
src=$(cd "${1:?SOURCE_DIR}" && pwd)
build=${2:-}
edges=$(mktemp)
trap 'rm -f "$edges" "$edges".*' EXIT

# Includes: "FILE DEPENDENCY" for every include of a file of src/.
(
  cd "$src"
  grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_/]+\.h"' --include='*.h' --include='*.cpp' . |
    sed -E 's#^\./([^:]+)\.(h|cpp):[[:space:]]*\#[[:space:]]*include[[:space:]]+"([^"]+)\.h".*#\1 \3 include#'
) >"$edges"

# Calls: the symbols an object file leaves undefined, matched with the object that defines them.
if [ -n "$build" ]; then
  objects=$(find "$build/src/CMakeFiles" -name '*.cpp.o' 2>/dev/null | sort)
  for object in $objects; do
    # build/src/CMakeFiles/TARGET.dir/FOLDER/FILE.cpp.o names the file FOLDER/FILE.
    file=${object#*/CMakeFiles/*.dir/}
    file=${file%.cpp.o}
    nm --defined-only "$object" | awk -v f="$file" '$2 ~ /^[TDBR]$/ { print "def", $3, f }'
    nm --undefined-only "$object" | awk -v f="$file" '{ print "use", $2, f }'
  done >"$edges.symbols"
  awk '$1 == "def" { owner[$2] = $3; next }
       $1 == "use" && ($2 in owner) { print $3, owner[$2], "call" }' \
    <(grep '^def' "$edges.symbols") <(grep '^use' "$edges.symbols") |
    sort -u >>"$edges"
fi

# Strongly connected components (Tarjan) of the files' graph; every one of two or more files is
# a circle.
awk '
  $1 != $2 && !(($1 SUBSEP $2) in seen) {
    seen[$1, $2] = 1; how[$1, $2] = $3
    out[$1] = out[$1] " " $2; node[$1] = 1; node[$2] = 1
  }
  function visit(v,    n, i, w, list, member, circle, count) {
    index_[v] = low[v] = ++counter; stack[++top] = v; onStack[v] = 1
    n = split(out[v], list, " ")
    for (i = 1; i <= n; i++) {
      w = list[i]
      if (!(w in index_)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
      else if (onStack[w] && index_[w] < low[v]) low[v] = index_[w]
    }
    if (low[v] != index_[v]) return
    circle = ""; count = 0
    do { member = stack[top--]; onStack[member] = 0; circle = member " " circle; count++ } while (member != v)
    if (count > 1) { circles++; report(circle) }
  }
  function report(circle,    n, i, j, files) {
    n = split(circle, files, " ")
    found = found "  a circle of " n " files:\n"
    for (i = 1; i <= n; i++)
      for (j = 1; j <= n; j++)
        if ((files[i] SUBSEP files[j]) in seen) found = found "    " files[i] " " how[files[i], files[j]] "s " files[j] "\n"
  }
  END {
    for (v in node) if (!(v in index_)) visit(v)
    if (circles) { printf "Files of src/ that depend on each other in a circle:\n%s", found; exit 1 }
    print "No files of src/ depend on each other in a circle"
  }
' "$edges"
