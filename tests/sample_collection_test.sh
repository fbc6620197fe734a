#!/usr/bin/env bash
# sample_collection_test.sh BUILD_DIR: makes a small sample collection with
# scripts/make-sample (indexes without their 5 s wait), checks that it is a
# whole installation (the collection's files and the end-user programs, nothing
# of the work), searches it with the installed arv3, then opens the first found
# document: a card page written and a viewer window with the document's title.
set -euo pipefail
build=$1
repo=$(cd "$(dirname "$0")/.." && pwd)
rows=200
tmp=$(mktemp -d)
sample=$tmp/sample
. "$repo/scripts/viewer-processes.sh"
trap 'end_viewers "$sample"; rm -rf "$tmp"' EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

BUILD_DIR=$build SAMPLE_BUILD=0 CREATE_TEST_INDEX_WAIT_MS=0 \
    "$repo/scripts/make-sample" "$sample" "$rows"

expected="arv3 base.db1 base.db2 base.fpt base.set browser.set config.set ctf13.set ctf19.set \
ctf51.set ctf511.set doc.set doctemplate.htm docview i11.hsx i13.hsx i19.hsx i51.hsx i511.hsx \
i54.hsx i54en.hsx i57.hsx i57en.hsx i71.hsx i72.hsx starter"
actual=$(cd "$sample" && LC_ALL=C find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort |
    paste -sd ' ')
[ "$actual" = "$expected" ] || fail "files of the sample: $actual"
for program in arv3 docview starter; do
    cmp -s "$sample/$program" "$build/bin/$program" || fail "$program is not the build's"
done
cmp -s "$sample/doctemplate.htm" "$repo/resources/doctemplate.htm" || fail "doctemplate.htm"

mkdir -m 700 "$tmp/run"
[ "$(id -u)" -ne 0 ] || export QTWEBENGINE_DISABLE_SANDBOX=1
# run_arv3 NAME: the installed arv3 on the scenario $tmp/NAME.scenario, in the
# background; its output goes to $tmp/NAME.log.
run_arv3() {
    (cd "$sample" && exec env QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$tmp/run" \
        KIT_SCENARIO="$tmp/$1.scenario" timeout 120 ./arv3) >"$tmp/$1.log" 2>&1 &
}
# finished NAME PID: waits for the run, shows its output, fails on a bad end.
finished() {
    local rc=0
    wait "$2" || rc=$?
    cat "$tmp/$1.log"
    [ "$rc" -eq 0 ] || fail "arv3 ended with code $rc"
    ! grep -qE '^(error |box )' "$tmp/$1.log" || fail "arv3 reported an error or a box"
}

# A title search in the sample, as a user would make it.
search='set Win_1 cmb_6 способ
press Win_1 Button_S01'
cat >"$tmp/search.scenario" <<SCENARIO
get Win_1 LABEL_NAME
get Win_1 LABEL_BASEDOC
$search
get Win_1 LABEL_ALLDOC
dump Win_1 Grid_1
close Win_1
SCENARIO
run_arv3 search
finished search $!
grep -qx 'value Win_1.LABEL_NAME=Образец: изобретения и полезные модели' "$tmp/search.log" ||
    fail "collection name"
grep -qx "value Win_1.LABEL_BASEDOC=В базе содержится $rows документов." "$tmp/search.log" ||
    fail "document count"
found=$(sed -n 's/^value Win_1.LABEL_ALLDOC=Показано документов: //p' "$tmp/search.log")
[[ $found =~ ^[0-9]+$ ]] && [ "$found" -gt 0 ] || fail "the search found nothing"
[ "$(grep -c '^row ' "$tmp/search.log")" -eq "$found" ] || fail "Grid_1 rows against $found found"
echo "sample of $rows documents: $found found"

# The first found document: its viewer's title is the country and number of
# the row's second cell.
title=$(sed -n 's/^row 1: [^\t]*\t\([^\t]*\)\t.*/\1/p' "$tmp/search.log" | xargs)
[ -n "$title" ] || fail "no first row"
cat >"$tmp/card.scenario" <<SCENARIO
$search
select Win_1 Grid_1 1
waittitle 60 $title
sleep 500
close Win_1
SCENARIO
run_arv3 card
pid=$!
# The card page lives until arv3 ends: taken while the viewer shows it.
while kill -0 "$pid" 2>/dev/null; do
    [ -s "$sample/index.html" ] && cp "$sample/index.html" "$tmp/card.html" 2>/dev/null || true
    sleep 0.1
done
finished card "$pid"
[ -s "$tmp/card.html" ] || fail "no card page written"
grep -q "${title##* }" "$tmp/card.html" || fail "the card page does not name ${title##* }"
await_viewers_end "$sample" || fail "the viewer \"$title\" was not closed"
echo "card of \"$title\" shown in its viewer"
