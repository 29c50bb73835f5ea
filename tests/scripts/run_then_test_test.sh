#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/run and scripts/test on a tiny project with the same build presets:
# after scripts/run, scripts/test still builds and runs the tests, an edit
# made in between is the one tested, and a test stage that finds no test
# fails. Set-up, format and the program are stubs, so it takes seconds.
#   run_then_test_test.sh PATH/TO/SOURCE
set -uo pipefail
source_dir=$1
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

project=$work/project
mkdir -p "$project/scripts"
cp "$source_dir"/scripts/{run,test,build,stages.sh} "$project/scripts/"
cp "$source_dir/CMakePresets.json" "$project/"
for stub in setup format; do
    printf '#!/bin/sh\nexit 0\n' >"$project/scripts/$stub"
    chmod +x "$project/scripts/$stub"
done
cat >"$project/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.25)
project(tiny NONE)
option(KELVANE_BUILD_TESTS "" ON)
option(KELVANE_BUILD_BENCH "" ON)
set(unused "${KELVANE_WARNINGS_AS_ERRORS}")
file(WRITE ${PROJECT_BINARY_DIR}/kelvane "#!/bin/sh\nexit 0\n")
file(CHMOD ${PROJECT_BINARY_DIR}/kelvane PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
if(KELVANE_BUILD_TESTS)
    enable_testing()
    include(tests.cmake)
endif()
EOF
# The project's one test is built from edited_test.sh, as a test binary is
# built from its source: a stale build runs the old copy.
cat >"$project/tests.cmake" <<'EOF'
add_custom_command(OUTPUT edited_test COMMAND cp ${PROJECT_SOURCE_DIR}/edited_test.sh edited_test
                   DEPENDS ${PROJECT_SOURCE_DIR}/edited_test.sh)
add_custom_target(tests ALL DEPENDS edited_test)
add_test(NAME edited_test COMMAND sh ${PROJECT_BINARY_DIR}/edited_test)
EOF
printf 'echo first version; exit 0\n' >"$project/edited_test.sh"

# step NAME passes|fails SAYS COMMAND...: runs a script of the project as a
# user would; it must pass or fail as said, and its output must hold SAYS.
step() {
    local name=$1 want=$2 says=$3 out status got=passes
    shift 3
    out=$(cd "$project" && env DISPLAY=:kelvane-none "$@" 2>&1)
    status=$?
    ((status != 0)) && got=fails
    if [[ $got != "$want" || $out != *"$says"* ]]; then
        printf 'FAIL %s: it %s (status %s); want it to %s saying "%s"\n%s\n' \
            "$name" "$got" "$status" "${want%s}" "$says" "$out"
        failures=$((failures + 1))
    else
        printf 'ok   %s\n' "$name"
    fi
}

step "test on a fresh tree" passes "100% tests passed, 0 tests failed out of 1" scripts/test --quick
step "run builds and starts the program" passes "" scripts/run
[[ -x $project/build-run/kelvane ]] || { echo "FAIL run built no build-run/kelvane"; failures=$((failures + 1)); }
printf 'echo edited version; exit 1\n' >"$project/edited_test.sh"
step "test after run runs the edited test" fails "edited version" scripts/test --quick

# A build folder whose cache says no tests, as scripts/run once left build/.
printf 'echo second edit; exit 1\n' >"$project/edited_test.sh"
(cd "$project" && cmake --preset default -DKELVANE_BUILD_TESTS=OFF >/dev/null)
step "test builds and runs the tests a cache turned off" fails "second edit" scripts/test --quick

: >"$project/tests.cmake"
step "a test stage that finds no test fails" fails "No tests were found" scripts/test --quick

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
