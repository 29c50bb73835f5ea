#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command on an X display of its own: Xvfb, 1280 x 800, no window
# manager (a test that needs one plays it). Exits with the command's status,
# or 77 (skipped) where Xvfb is not installed.
#   on_xvfb.sh COMMAND [ARGS...]
set -uo pipefail
command -v Xvfb >/dev/null || { echo "on_xvfb: Xvfb is not installed (scripts/setup --test)"; exit 77; }
tmp=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
# Xvfb picks the display number and writes it once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $tmp/display ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
[[ -s $tmp/display ]] || { echo "on_xvfb: Xvfb did not name its display within 10 s"; exit 1; }
DISPLAY=:$(head -n 1 "$tmp/display") "$@"
