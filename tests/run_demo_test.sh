#!/usr/bin/env bash
# run_demo_test.sh BUILD_DIR: scripts/run without a display, over a small
# sample: one line saying so, the number found, the first 20 rows and the
# whole list kept beside the sample, the first row's card kept and
# its viewer started and closed, where the sample and the card are, status 0.
set -euo pipefail
build=$1
repo=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
sample=$tmp/sample
. "$repo/scripts/viewer-processes.sh"
trap 'end_viewers "$sample"; rm -rf "$tmp"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

BUILD_DIR=$build SAMPLE_BUILD=0 CREATE_TEST_INDEX_WAIT_MS=0 \
    "$repo/scripts/make-sample" "$sample" 200 >/dev/null
rc=0
env -u DISPLAY -u WAYLAND_DISPLAY -u RUN_INTERACTIVE RUN_BUILD=0 BUILD_DIR="$build" \
    RUN_SAMPLE="$sample" "$repo/scripts/run" >"$tmp/out" 2>&1 || rc=$?
cat "$tmp/out"
[ "$rc" -eq 0 ] || fail "scripts/run ended with code $rc"
[ "$(head -1 "$tmp/out")" = "run: no display, so a demonstration search in $sample instead \
(RUN_INTERACTIVE=1 starts arv3 offscreen)" ] || fail "first line"
found=$(sed -n 's/^Title search "способ": Показано документов: //p' "$tmp/out")
[[ $found =~ ^[0-9]+$ ]] && [ "$found" -gt 0 ] || fail "no rows found"
# The first 20 rows, then how many more and where all of them are.
shown=$((found < 20 ? found : 20))
[ "$(grep -cE '^  [0-9]+\. [A-Z]{2} ' "$tmp/out")" -eq "$shown" ] || fail "rows against $shown"
[ "$(grep -cE '^  [0-9]+\. [A-Z]{2} ' "$tmp/found.txt")" -eq "$found" ] || fail "list against $found"
if [ "$found" -gt 20 ]; then
    grep -qx "  ... and $((found - 20)) more; all $found rows are in $tmp/found.txt" "$tmp/out" ||
        fail "the line of the rest"
fi
grep -qx "List:   $tmp/found.txt" "$tmp/out" || fail "list path"
first=$(sed -n 's/^  1\. \([A-Z]* [0-9]*\) .*/\1/p' "$tmp/out")
grep -qx "Card of \"$first\" written, its viewer started and closed." "$tmp/out" || fail "card line"
grep -qx "Sample: $sample" "$tmp/out" || fail "sample line"
grep -qx "Card:   $tmp/card/index.html" "$tmp/out" || fail "card path"
grep -q "${first##* }" "$tmp/card/index.html" || fail "the kept card does not name $first"
[ -z "$(viewer_pids "$sample")" ] || fail "a viewer runs on"
