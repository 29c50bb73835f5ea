#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows build's test runner, cmake/toolchains/run_under_wine.sh, with
# stand-ins for wine and wineboot: it hands on the program's output and
# status, runs in the prefix WINEPREFIX names, makes its default prefix
# once however many tests start side by side, and returns when the program
# ends though a helper the program started still holds its standard error.
#   run_under_wine_test.sh PATH/TO/run_under_wine.sh
set -uo pipefail
runner=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-ins note each call in $work/calls. wine runs its arguments as a
# command; wineboot takes long enough for side-by-side starts to meet at
# the lock.
mkdir "$work/bin"
cat >"$work/bin/wine" <<'STUB'
#!/usr/bin/env bash
echo "wine in $WINEPREFIX" >>"$KELVANE_STUB_CALLS"
exec "$@"
STUB
cat >"$work/bin/wineboot" <<'STUB'
#!/usr/bin/env bash
echo "wineboot in $WINEPREFIX" >>"$KELVANE_STUB_CALLS"
sleep 0.5
mkdir -p "$WINEPREFIX"
STUB
chmod +x "$work/bin/wine" "$work/bin/wineboot"
export PATH=$work/bin:$PATH KELVANE_STUB_CALLS=$work/calls

# check NAME CONDITION DETAIL: CONDITION is a command that must succeed.
check() {
    local name=$1 condition=$2 detail=$3
    if eval "$condition"; then
        printf 'ok   %s\n' "$name"
    else
        printf 'FAIL %s: %s\n' "$name" "$detail"
        failures=$((failures + 1))
    fi
}

: >"$work/calls"
out=$(WINEPREFIX=$work/given "$runner" "$work/default" sh -c 'echo out; echo err >&2; exit 3' 2>"$work/err")
status=$?
err=$(cat "$work/err")
check "output, errors and status handed on" '[[ $out == out && $err == err && $status == 3 ]]' \
    "out \"$out\", errors \"$err\", status $status"
calls=$(cat "$work/calls")
check "a given prefix is used as it is" '[[ $calls == "wine in $work/given" ]]' "calls: $calls"

: >"$work/calls"
for run in 1 2 3 4 5 6; do
    (unset WINEPREFIX; "$runner" "$work/default" true) &
done
wait
boots=$(grep -c '^wineboot' "$work/calls")
wines=$(grep -c "^wine in $work/default\$" "$work/calls")
check "the default prefix is made once for runs side by side" '[[ $boots == 1 && $wines == 6 ]]' \
    "$boots wineboot(s), $wines run(s) in it: $(cat "$work/calls")"
(unset WINEPREFIX; "$runner" "$work/default" true)
boots=$(grep -c '^wineboot' "$work/calls")
check "a later run finds the default prefix made" '[[ $boots == 1 ]]' "$boots wineboot(s)"

# A helper that outlives the program holding its standard error (not its
# output), as Wine's services do: the runner's own error output must close
# when the program ends, or ctest waits for the helper.
started=$SECONDS
WINEPREFIX=$work/given "$runner" "$work/default" \
    sh -c 'sleep 60 >/dev/null & echo $! >"$1"' helper "$work/helper" 2>&1 | cat >/dev/null
took=$((SECONDS - started))
kill "$(cat "$work/helper")" 2>/dev/null
check "a helper left holding errors does not hold the runner" '((took < 30))' "took $took s"

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
