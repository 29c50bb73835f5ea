#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The stage runner of scripts/test: its closing count says what ran and
# passed, it stops at the first failing stage, and a stage fails at its
# first failing command.
#   stages_test.sh PATH/TO/stages.sh
set -uo pipefail
runner=$1
failures=0

# check NAME WANT_STATUS WANT_LAST_LINE SCRIPT [MUST_NOT_SHOW]
check() {
    local name=$1 want_status=$2 want_last=$3 script=$4 absent=${5:-}
    local out status
    out=$(bash -c "set -euo pipefail; source '$runner'; $script" 2>&1)
    status=$?
    local last
    last=$(printf '%s\n' "$out" | tail -n 1)
    if [[ $status != "$want_status" || $last != "$want_last" ]] || { [[ -n $absent ]] && [[ $out == *"$absent"* ]]; }; then
        printf 'FAIL %s: status %s (want %s), last line "%s" (want "%s")\n%s\n' \
            "$name" "$status" "$want_status" "$last" "$want_last" "$out"
        failures=$((failures + 1))
    else
        printf 'ok   %s\n' "$name"
    fi
}

check "no stage" 0 "stages: 0 passed, 0 failed" \
    'stages_end'
check "every stage passes" 0 "stages: 3 passed, 0 failed" \
    'stage one true; stage two true; stage three true; stages_end'
check "a run cut short counts only what ran" 0 "stages: 1 passed, 0 failed" \
    'stage one true; stages_end; exit 0; stage two true'
check "the first failure stops the run with its status" 3 "stages: 1 passed, 1 failed" \
    'stage one true; stage two sh -c "exit 3"; stage three echo third-ran; stages_end' third-ran
check "a stage fails at its first failing command" 1 "stages: 0 passed, 1 failed" \
    'steps() { false; true; }; stage one steps; stages_end'
check "a failing stage of a run without errexit still stops it" 4 "stages: 1 passed, 1 failed" \
    'set +e; stage one true; stage two sh -c "exit 4"; stage three echo third-ran; stages_end' third-ran

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
