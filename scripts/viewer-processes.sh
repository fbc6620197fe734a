# Sourced by scripts/run and the sample test: the document viewers that an
# arv3 of a program folder started, found by their program file.

# viewer_pids FOLDER: the running viewers started as FOLDER/docview.
viewer_pids() {
    local entry argv0
    for entry in /proc/[0-9]*/cmdline; do
        IFS= read -r -d '' argv0 2>/dev/null <"$entry" || continue
        [ "$argv0" = "$1/docview" ] || continue
        entry=${entry#/proc/}
        echo "${entry%/cmdline}"
    done
}

# await_viewers_end FOLDER [SECONDS]: true once none of them runs (default
# within 30 seconds).
await_viewers_end() {
    local tries=$((${2:-30} * 10))
    while [ -n "$(viewer_pids "$1")" ]; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}

# end_viewers FOLDER: ends those still running.
end_viewers() {
    local pids
    pids=$(viewer_pids "$1")
    [ -z "$pids" ] || kill $pids 2>/dev/null || true
}
