#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program under Wine: the emulator of the Windows build
# (mingw-w64-x86_64.cmake), through which ctest and GoogleTest's discovery
# start every test program.
#   run_under_wine.sh DEFAULT_PREFIX PROGRAM.exe [ARGS...]
# It runs in the prefix WINEPREFIX names, which whoever sets it has made
# (scripts/windows makes a fresh one for each run). Without WINEPREFIX it
# uses DEFAULT_PREFIX, made on first use: ctest starts tests side by side,
# so the first makes it under a lock while the others wait. Its status is
# the program's.
set -euo pipefail
default_prefix=${1:?usage: run_under_wine.sh DEFAULT_PREFIX PROGRAM.exe [ARGS...]}
shift

# No debug channels in a test's output, and no offer to install Mono or
# Gecko, which a console program needs neither of.
export WINEDEBUG=${WINEDEBUG--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=}

# The marker is written once wineboot has finished, so a prefix whose
# making was cut short is made anew.
make_default_prefix() {
    local made=$default_prefix/.made-by-wineboot
    [[ -f $made ]] && return 0
    mkdir -p "$(dirname "$default_prefix")"
    exec 8>"$default_prefix.lock"
    flock 8
    if [[ ! -f $made ]]; then
        rm -rf "$default_prefix"
        # Not handed the lock: the wineserver that wineboot starts outlives it.
        if ! WINEPREFIX=$default_prefix wineboot -i >"$default_prefix.log" 2>&1 8>&-; then
            cat "$default_prefix.log" >&2
            echo "run_under_wine.sh: wineboot could not make $default_prefix" >&2
            exit 1
        fi
        touch "$made"
    fi
    exec 8>&-
}

if [[ -z ${WINEPREFIX:-} ]]; then
    make_default_prefix
    export WINEPREFIX=$default_prefix
fi

# The wineserver and the helpers a session starts (services.exe,
# explorer.exe, ...) keep the standard error of the program that started
# them, and outlive it; ctest would wait for them to close the test's pipe.
# So the program's standard error goes to a file, deleted at once so that
# nothing is left behind even when the run is killed, and is copied out
# when the program ends.
errors=$(mktemp)
exec 3>"$errors" 4<"$errors"
rm -f "$errors"
status=0
wine "$@" 2>&3 3>&- 4<&- || status=$?
exec 3>&-
cat <&4 >&2
exit "$status"
