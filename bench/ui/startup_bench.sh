#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time to the main window mapped and to its first frame drawn, and
# resident memory one second after the map, of Kelvane against two floors of
# the same size, on an X display of its own with a window manager: a Qt window
# showing one label of Chinese text (the floor: it loads the fonts and text
# layout that any Chinese window must) and, for scale, a bare Qt window that
# draws no text. The first frame is when the user sees the window's text,
# whether a program measures its text before the map or only when it paints.
# Medians of $KELVANE_STARTS starts each (default 20), the three taken in turns
# so that a change in the machine's load falls on all alike. Prints five rows
# of the bench table.
#   bench/ui/startup_bench.sh          (the build in $KELVANE_BUILD, default build-release)
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/../.."
build=${KELVANE_BUILD:-build-release}
starts=${KELVANE_STARTS:-20}

if [[ "${1:-}" != --on-display ]]; then
    exec e2e/session.py -- "$self" --on-display
fi

watch=$build/bench/ui/window_map_watch
kelvane=$build/kelvane
floor=$build/bench/ui/minimal_window
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# One start each first, so that all find the libraries and fonts in the cache.
"$watch" "$kelvane" >/dev/null
"$watch" "$floor" --chinese-label >/dev/null
"$watch" "$floor" >/dev/null
for _ in $(seq "$starts"); do
    "$watch" "$kelvane" >>"$tmp/kelvane"
    "$watch" "$floor" --chinese-label >>"$tmp/floor"
    "$watch" "$floor" >>"$tmp/bare"
done

median() { # column $2 of file $1
    cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
row() { # figure, Kelvane's value, the floor's, unit, divisor
    awk -v figure="$1" -v ours="$2" -v floor="$3" -v unit="$4" -v divisor="$5" 'BEGIN {
        printf "| %s | %.1f %s | %.1f %s | within 1.1 x floor; here %.2f x | %s |\n",
            figure, ours / divisor, unit, floor / divisor, unit, ours / floor, (ours <= 1.1 * floor) ? "yes" : "no" }'
}
scale_row() { # figure, Kelvane's value, the bare window's, unit, divisor
    awk -v figure="$1" -v ours="$2" -v bare="$3" -v unit="$4" -v divisor="$5" 'BEGIN {
        printf "| %s | %.1f %s | %.1f %s | none, for scale: %.2f x | - |\n",
            figure, ours / divisor, unit, bare / divisor, unit, ours / bare }'
}
row "start-up to window mapped, vs a window with one Chinese label" \
    "$(median "$tmp/kelvane" 1)" "$(median "$tmp/floor" 1)" ms 1
row "start-up to first frame drawn, vs a window with one Chinese label" \
    "$(median "$tmp/kelvane" 4)" "$(median "$tmp/floor" 4)" ms 1
row "resident memory after start, vs a window with one Chinese label" \
    "$(median "$tmp/kelvane" 2)" "$(median "$tmp/floor" 2)" MiB 1024
scale_row "start-up to window mapped, vs a bare window without text" \
    "$(median "$tmp/kelvane" 1)" "$(median "$tmp/bare" 1)" ms 1
scale_row "resident memory after start, vs a bare window without text" \
    "$(median "$tmp/kelvane" 2)" "$(median "$tmp/bare" 2)" MiB 1024
echo "start-up: $starts starts each, in turns, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end;" \
    "to mapped, Kelvane ms:" $(cut -d' ' -f1 "$tmp/kelvane") \
    "; Chinese label ms:" $(cut -d' ' -f1 "$tmp/floor") "; bare ms:" $(cut -d' ' -f1 "$tmp/bare") >&2
echo "start-up: median time to first frame drawn, Kelvane $(median "$tmp/kelvane" 4) ms," \
    "Chinese label $(median "$tmp/floor" 4) ms, bare $(median "$tmp/bare" 4) ms" >&2
# CPU time to the window mapped is what start-up costs when the machine is not
# busy with anything else.
echo "start-up: median CPU time to mapped, Kelvane $(median "$tmp/kelvane" 3) ms," \
    "Chinese label $(median "$tmp/floor" 3) ms, bare $(median "$tmp/bare" 3) ms" >&2
