#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How scripts/debian13 finds the Debian archive in apt's sources: the
# release's own suite and its security suite, in deb822 and one-line files,
# past comments, deb-src entries and disabled stanzas.
#   apt_sources_test.sh PATH/TO/apt_sources.sh
set -uo pipefail
source "$1"
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# check NAME WANT_MAIN WANT_SECURITY FILE...   (FILEs relative to $work)
check() {
    local name=$1 want_main=$2 want_security=$3
    shift 3
    local files=() file
    for file in "$@"; do files+=("$work/$file"); done
    local got
    got=$(debian_archives bookworm "${files[@]}")
    local want
    want=$(printf '%s\n%s' "$want_main" "$want_security")
    if [[ $got != "$want" ]]; then
        printf 'FAIL %s: got\n%s\nwant\n%s\n' "$name" "$got" "$want"
        failures=$((failures + 1))
    else
        printf 'ok   %s\n' "$name"
    fi
}

cat >"$work/debian.sources" <<'END'
Types: deb
URIs: http://archive.test/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://security.test/debian-security
Suites: bookworm-security
Components: main
END
cat >"$work/skipped.sources" <<'END'
# Types: deb
# URIs: http://commented.test/debian
Types: deb
URIs: http://disabled.test/debian
Suites: bookworm
Enabled: no

Types: deb-src
URIs: http://source.test/debian
Suites: bookworm bookworm-security
END
cat >"$work/two-uris.sources" <<'END'
Types: deb-src deb
URIs: http://first.test/debian http://second.test/debian
Suites: bookworm
END
cat >"$work/sources.list" <<'END'
# deb http://commented.test/debian bookworm main
deb-src http://source.test/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://oneline.test/debian bookworm main
deb http://oneline.test/debian-security bookworm-security main
END
cat >"$work/other-release.list" <<'END'
deb http://other.test/debian trixie main
deb http://other.test/debian bookworm-backports main
END

check "deb822: the release and its security archive" \
    http://archive.test/debian http://security.test/debian-security debian.sources
check "one-line entries with options" \
    http://oneline.test/debian http://oneline.test/debian-security sources.list
check "comments, deb-src and disabled stanzas are passed over" \
    http://archive.test/debian http://security.test/debian-security skipped.sources debian.sources
check "the first address of a stanza" http://first.test/debian "" two-uris.sources
check "the first file that names the release wins" \
    http://oneline.test/debian http://oneline.test/debian-security sources.list debian.sources
check "other releases and suites are not the release" "" "" other-release.list
check "no files at all" "" ""

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
