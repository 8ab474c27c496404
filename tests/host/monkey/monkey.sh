#!/bin/sh
# Plays testbed scenes with monkey scripts and reports every run that does not end cleanly.
#
#   monkey.sh TESTBED GENERATOR WORK_DIR LINES "SEEDS" [SCENE...] [-- EXTRA_FLAGS...]
#
# Every scene (all of `TESTBED --list` when none are named) is played once per seed with a
# script of LINES lines. A run counts as clean when it exits 0 with nothing on stderr that a
# sanitizer or an assertion would write. The scripts of failed runs stay in WORK_DIR.
set -u
testbed=$1 generator=$2 work=$3 lines=$4 seeds=$5
shift 5
scenes=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do scenes="$scenes $1"; shift; done
[ $# -gt 0 ] && shift
[ -n "$scenes" ] || scenes=$("$testbed" --list | cut -f1)
mkdir -p "$work"
# A run far longer than its game time needs is a hang (MONKEY_RUN_LIMIT seconds, 120 unless set).
limit=""
command -v timeout > /dev/null && limit="timeout ${MONKEY_RUN_LIMIT:-120}"
failed=0 runs=0
for scene in $scenes; do
    dir="$work/$scene"
    rm -rf "$dir"
    mkdir -p "$dir/out" "$dir/data"
    # The scene's node names, from its first state.
    printf 'wait 0.1\nstate names.json\n' > "$dir/names.script"
    if ! "$testbed" "$scene" --headless --script "$dir/names.script" --out "$dir/out" \
            --data "$dir/data" "$@" > "$dir/names.log" 2>&1; then
        echo "FAIL $scene: could not read its node names"; cat "$dir/names.log"; failed=$((failed + 1))
        continue
    fi
    names=$(grep -o '"name": *"[^"]*"' "$dir/out/names.json" | sed 's/.*"\([^"]*\)"$/\1/' | sort -u)
    for seed in $seeds; do
        runs=$((runs + 1))
        script="$dir/seed-$seed.script"
        # shellcheck disable=SC2086 # one word per name
        "$generator" "$seed" "$lines" $names > "$script"
        # A node that went out of sight (a list scrolled it away) is a fair refusal of that line,
        # not a fault: the line becomes a comment and the script is played again.
        tries=0
        while :; do
            rm -rf "$dir/out" "$dir/data"; mkdir -p "$dir/out" "$dir/data"
            $limit "$testbed" "$scene" --headless --script "$script" --out "$dir/out" --data "$dir/data" "$@" \
                > "$dir/seed-$seed.log" 2>&1
            rc=$?
            [ $rc -eq 124 ] && echo "HANG $scene seed $seed: still running after ${MONKEY_RUN_LIMIT:-120} s"
            refused=$(grep -m 1 -o "line [0-9]*: '[a-z]*node [^']*': no visible node named" "$dir/seed-$seed.log" |
                      sed 's/^line \([0-9]*\):.*/\1/')
            [ $rc -eq 3 ] && [ -n "$refused" ] && [ $tries -lt 8 ] || break
            sed -i "${refused}s/^/# out of sight: /" "$script"
            tries=$((tries + 1))
        done
        if [ $rc -ne 0 ] || grep -qE "runtime error:|AddressSanitizer|LeakSanitizer|Assertion|terminate called" \
                "$dir/seed-$seed.log"; then
            echo "FAIL $scene seed $seed (exit $rc): $script"
            grep -m 5 -E "ERROR|error|SUMMARY|line [0-9]+" "$dir/seed-$seed.log"
            failed=$((failed + 1))
        else
            rm -f "$script" "$dir/seed-$seed.log"
        fi
    done
done
echo "monkey: $runs runs, $failed failed"
# No scene played is no proof of anything.
[ $runs -gt 0 ] || { echo "monkey: no scene was played"; exit 1; }
[ $failed -eq 0 ]
