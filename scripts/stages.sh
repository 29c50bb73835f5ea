# SPDX-License-Identifier: MIT
# A run of stages, each a title and a command, that ends with a count of the
# stages that ran and passed. Sourced by scripts/test.
#   stage TITLE CMD [ARGS...]   runs CMD; on its failure prints the count
#                               and exits with CMD's status
#   stages_end                  prints each stage's time, then the count
# A stage's command runs in a subshell with errexit on, so a shell function
# fails at its first failing command, as a script under `set -e` would
# (a function called as a condition would run on past it).

stages_passed=0
stages_times=()

stages_end() {
    if ((${#stages_times[@]} > 0)); then
        printf '\nstage times:\n'
        printf '  %s\n' "${stages_times[@]}"
    fi
    printf '\nstages: %d passed, %d failed\n' "$stages_passed" "${1:-0}"
}

stage() {
    local title=$1
    shift
    printf '\n==== %s\n' "$title"
    local errexit=0 status=0 started=$SECONDS
    [[ $- == *e* ]] && errexit=1
    set +e
    (set -e; "$@")
    status=$?
    ((errexit)) && set -e
    stages_times+=("$title: $((SECONDS - started)) s")
    if ((status != 0)); then
        printf '\n==== %s: failed with status %d\n' "$title" "$status"
        stages_end 1
        exit "$status"
    fi
    stages_passed=$((stages_passed + 1))
}
