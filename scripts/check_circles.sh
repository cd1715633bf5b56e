#!/usr/bin/env bash
# Fails when files of src/ depend on each other in a circle. A file here is a header and its
# source taken together (core/host.h with core/host.cpp); a source without a header of its own
# that includes a header whose file calls it is part of that file (drive_mode_sequences.cpp of
# drive_modes.h). One depends on another when it includes its header or, given a build folder,
# when its object file calls a function or uses a variable that the other's object file defines
# (slower: every object is read). A circle means that neither can be understood, tested or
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
  # build/src/CMakeFiles/TARGET.dir/FOLDER/FILE.cpp.o names the file FOLDER/FILE.
  # Objects of sources that are gone (moved or removed since the folder was built) are left out.
  find "$build/src/CMakeFiles" -name '*.cpp.o' | sort | while read -r object; do
    file=${object#*/CMakeFiles/*.dir/}
    if [ -f "$src/${file%.o}" ]; then printf '%s\0' "$object"; fi
  done >"$edges.objects"
  xargs -0 nm -A --defined-only <"$edges.objects" |
    awk '$2 ~ /^[TDBR]$/ { f = $1; sub(/:[^:]*$/, "", f); sub(/.*\/CMakeFiles\/[^\/]*\.dir\//, "", f);
                            sub(/\.cpp\.o$/, "", f); print $3, f }' >"$edges.defined"
  xargs -0 nm -A --undefined-only <"$edges.objects" |
    awk '{ f = $1; sub(/:[^:]*$/, "", f); sub(/.*\/CMakeFiles\/[^\/]*\.dir\//, "", f); sub(/\.cpp\.o$/, "", f);
           print $NF, f }' >"$edges.used"
  awk 'NR == FNR { owner[$1] = $2; next } ($1 in owner) { print $2, owner[$1], "call" }' \
    "$edges.defined" "$edges.used" | sort -u >>"$edges"
fi

# The files that have a header of their own.
(cd "$src" && find . -name '*.h' | sed -E 's#^\./##; s#\.h$##') >"$edges.headers"

# Strongly connected components (Tarjan) of the files' graph; every one of two or more files is
# a circle.
awk '
  NR == FNR { header[$1] = 1; next }
  { from[++edgeCount] = $1; to[edgeCount] = $2; kind[edgeCount] = $3; seenEdge[$1, $2, $3] = 1 }
  END {
    # A source without a header, included-and-called with a header, belongs to that header.
    for (e = 1; e <= edgeCount; e++)
      if (kind[e] == "include" && !(from[e] in header) && ((to[e], from[e], "call") in seenEdge)) part[from[e]] = to[e]
    for (e = 1; e <= edgeCount; e++) {
      a = (from[e] in part) ? part[from[e]] : from[e]
      b = (to[e] in part) ? part[to[e]] : to[e]
      if (a == b || ((a SUBSEP b) in seen)) continue
      seen[a, b] = 1; how[a, b] = kind[e]
      out[a] = out[a] " " b; node[a] = 1; node[b] = 1
    }
    for (v in node) if (!(v in index_)) visit(v)
    if (circles) { printf "Files of src/ that depend on each other in a circle:\n%s", found; exit 1 }
    print "No files of src/ depend on each other in a circle"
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
' "$edges.headers" "$edges"
