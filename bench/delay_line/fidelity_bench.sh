#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How faithfully a probe measures a connect, and how evenly a continuous run
# paces its probes. Prints markdown table rows:
#   | figure | ours | reference | target | met |
#
# Fidelity: 20 probes each over the delay line at round trips of 5, 50 and
# 300 ms, by Kelvane's probe, by curl (time_connect) and by nmap's
# nping --tcp-connect, one connect at a time to the same HTTP responder. The
# true connect time of the path is the median of the curl and nping readings
# of the same run: the delay set on the line plus what the stacks and the line
# add, some tenths of a millisecond. Each of Kelvane's whole-millisecond
# readings is judged against it: within 0.5 ms, the best a whole millisecond
# can do, on every probe. The references' own spread stands beside it.
# Pacing: a 60-probe continuous run against a loopback listener; the mean
# period should exceed 1000 ms + mean elapsed by at most 5 ms.
#
# Needs root, /dev/net/tun, curl and nmap (nping). KELVANE_BUILD names the
# build directory (default build-release).
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${KELVANE_BUILD:-build-release}
probe_tool=$(realpath "$build/bench/delay_line/probe_tool")
export DELAY_LINE_BIN=$(realpath "$build/bench/delay_line/delay_line")
netns_pair=bench/delay_line/netns_pair.sh
python=/usr/bin/python3

peer=10.99.0.2
port=8080
probes=20
pacing_probes=60
prefix=kdlbench$$
tmp=$(mktemp -d)
responder=
listener=

cleanup() {
    [[ -n $responder ]] && kill "$responder" 2>/dev/null || true
    [[ -n $listener ]] && kill "$listener" 2>/dev/null || true
    "$netns_pair" down "$prefix"
    rm -rf "$tmp"
}
trap cleanup EXIT

# Every measuring tool, ours and the references alike, runs at real-time
# priority (as the delay line does), so that a busy machine's scheduling delays
# stay out of the comparison.
measured=()
chrt -f 40 true 2>/dev/null && measured=(chrt -f 40)

in_a() { ip netns exec "$prefix-a" "${measured[@]}" "$@"; }

row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

# Figures of the readings in file $1 (one a line): the median, quartiles
# and extremes ("median q1 q3 min max").
spread() {
    sort -g "$1" | awk '{ v[NR] = $1 }
        function at(q,  i, f) { i = 1 + q * (NR - 1); f = int(i); return v[f] + (i - f) * (v[f + 1] - v[f]) }
        END { printf "%.3f %.3f %.3f %.3f %.3f\n", at(0.5), at(0.25), at(0.75), v[1], v[NR] }'
}

# Median and worst of |reading - truth| over the readings in file $1.
errors() { # file truth
    awk -v truth="$2" '{ e = $1 - truth; print (e < 0) ? -e : e }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { printf "%.2f %.2f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'
}

fidelity() {
    local round_trip=$1
    local one_way
    one_way=$(awk -v rt="$round_trip" 'BEGIN { print rt / 2 }')
    "$netns_pair" up "$prefix" "$one_way" >/dev/null
    mkdir -p "$tmp/www"
    ip netns exec "$prefix-b" "$python" -m http.server "$port" --bind "$peer" --directory "$tmp/www" \
        >/dev/null 2>&1 &
    responder=$!
    # Waiting for the responder also warms the path up for every tool alike.
    for _ in $(seq 100); do
        in_a curl -s -o /dev/null "http://$peer:$port/" && break
        sleep 0.1
    done

    # The three tools in turns, one connect each, so that a change in the
    # machine's load falls on all alike.
    local ours=$tmp/ours curl=$tmp/curl nping=$tmp/nping
    : >"$ours"; : >"$curl"; : >"$nping"
    for _ in $(seq "$probes"); do
        in_a "$probe_tool" once "$peer" "$port" | awk '/^elapsed_ms:/ { print $2 }' >>"$ours"
        in_a curl -s -o /dev/null -w '%{time_connect}\n' "http://$peer:$port/" |
            awk '{ printf "%.3f\n", $1 * 1000 }' >>"$curl"
        in_a nping --tcp-connect -p "$port" -c 1 --delay "$((2 * round_trip + 100))ms" "$peer" |
            awk -F'[|:]' '/Avg rtt/ { for (i = 1; i < NF; i++) if ($i ~ /Avg rtt/) printf "%.3f\n", $(i + 1) + 0 }' \
            >>"$nping"
    done

    kill "$responder"
    wait "$responder" 2>/dev/null || true
    responder=
    "$netns_pair" down "$prefix"

    if [[ $(wc -l <"$ours") -ne $probes || $(wc -l <"$curl") -ne $probes || $(wc -l <"$nping") -ne $probes ]]; then
        echo "fidelity at $round_trip ms: a tool gave no reading" \
            "(Kelvane $(wc -l <"$ours"), curl $(wc -l <"$curl"), nping $(wc -l <"$nping") of $probes)" >&2
        exit 1
    fi

    local truth q1 q3 low high ours_median ours_worst curl_median curl_worst nping_median nping_worst
    cat "$curl" "$nping" >"$tmp/references"
    read -r truth q1 q3 low high < <(spread "$tmp/references")
    read -r ours_median ours_worst < <(errors "$ours" "$truth")
    read -r curl_median curl_worst < <(errors "$curl" "$truth")
    read -r nping_median nping_worst < <(errors "$nping" "$truth")
    local figure="connect error at $round_trip ms round trip vs the true connect, $probes probes (ms)"
    row "$figure, median" "$ours_median" \
        "true connect $truth = median of $((2 * probes)) curl + nping readings (quartiles $q1-$q3, range $low-$high); their median error: curl $curl_median, nping $nping_median" \
        "<= 0.5" "$(awk -v e="$ours_median" 'BEGIN { print (e <= 0.5) ? "yes" : "no" }')"
    row "$figure, worst" "$ours_worst" "their worst error: curl $curl_worst, nping $nping_worst" \
        "<= 0.5 on every probe" "$(awk -v e="$ours_worst" 'BEGIN { print (e <= 0.5) ? "yes" : "no" }')"
    echo "fidelity at $round_trip ms: Kelvane ms:" $(cat "$ours") "; curl ms:" $(cat "$curl") \
        "; nping ms:" $(cat "$nping") >&2
}

pacing() {
    # A listener on a free loopback port; it writes the port once it listens.
    "$python" -c '
import socket
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(64)
print(server.getsockname()[1], flush=True)
while True:
    server.accept()[0].close()
' >"$tmp/port" &
    listener=$!
    for _ in $(seq 100); do
        [[ -s $tmp/port ]] && break
        sleep 0.05
    done

    local mean_period spread mean_elapsed overhead
    read -r mean_period spread mean_elapsed overhead < <(
        "${measured[@]}" "$probe_tool" run 127.0.0.1 "$(cat "$tmp/port")" "$pacing_probes" | awk '
            # The period after a probe set against that probe'\''s elapsed.
            $8 != "-" { p = $8; sum += p; sq += p * p; n++; elapsed += previous }
            { previous = $6 }
            END { mean = sum / n; var = sq / n - mean * mean; if (var < 0) var = 0
                  printf "%.2f %.2f %.2f %.2f\n", mean, sqrt(var), elapsed / n, mean - 1000 - elapsed / n }')
    kill "$listener"
    wait "$listener" 2>/dev/null || true
    listener=

    local figure="continuous run on loopback, $pacing_probes probes: period between probe starts (ms)"
    row "$figure, mean" "$mean_period" "1000 + mean elapsed $mean_elapsed" \
        "overhead (mean - 1000 - elapsed) <= 5; here $overhead" \
        "$(awk -v o="$overhead" 'BEGIN { print (o <= 5) ? "yes" : "no" }')"
    row "$figure, spread (stddev)" "$spread" "-" "<= 5" \
        "$(awk -v s="$spread" 'BEGIN { print (s <= 5) ? "yes" : "no" }')"
}

for round_trip in 5 50 300; do
    fidelity "$round_trip"
done
pacing
