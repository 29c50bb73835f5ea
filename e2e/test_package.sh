#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, checks what it holds and runs Debian's checkers
# on it (lintian, hardening-check, appstreamcli, desktop-file-validate, man), installs it with
# apt, answers the command line without a display, starts the installed
# program on an Xvfb desktop of its own with openbox, closes it with Escape,
# and removes the package again.
#   e2e/test_package.sh                   Release build in a temporary directory
#   KELVANE_PACKAGE_BUILD=dir e2e/...     package an already configured build
# Needs root (apt-get install); exits 77 (skipped) without it.
set -uo pipefail

source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
passed=0
failed=0
desktop_pid=
app_pid=
we_installed=no

pass() { echo "PASS: $1"; passed=$((passed + 1)); }
fail() { echo "FAIL: $1${2:+ ($2)}"; failed=$((failed + 1)); }
# check NAME COMMAND...: passes NAME when COMMAND succeeds.
check() { local name=$1; shift; if "$@"; then pass "$name"; else fail "$name"; fi; }
# A step the later ones build on: when it fails there is nothing left to test.
require() { [[ $failed -eq 0 ]] || finish; }

finish() {
    echo "$passed passed, $failed failed"
    [[ $failed -eq 0 ]] && exit 0 || exit 1
}

cleanup() {
    local pid
    for pid in "$app_pid" "$desktop_pid"; do
        [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    if [[ $we_installed == yes ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kelvane >/dev/null 2>&1
    fi
    rm -rf "$work"
}

if [[ $(id -u) -ne 0 ]]; then
    echo "SKIP: installing the package needs root"
    exit 77
fi
for tool in cmake cpack dpkg-deb dpkg-parsechangelog desktop-file-validate lintian hardening-check appstreamcli man \
            apt-get Xvfb openbox xdotool xprop python3; do
    command -v "$tool" >/dev/null || { fail "tool $tool is missing" "scripts/setup --test installs it"; }
done
require

work=$(mktemp -d /tmp/kelvane-package.XXXXXX)
trap cleanup EXIT

# --- build and pack -----------------------------------------------------------

build=${KELVANE_PACKAGE_BUILD:-$work/build}
if [[ -z ${KELVANE_PACKAGE_BUILD:-} ]]; then
    cmake -S "$source_dir" --preset release -B "$build" >"$work/configure.log" 2>&1 \
        || { tail -20 "$work/configure.log"; fail "configure"; }
    require
fi
cmake --build "$build" -j2 >"$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "build"; }
require
(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
require

version=$(sed -nE 's/^project\(Kelvane VERSION ([0-9.]+).*/\1/p' "$source_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)
deb=$work/pkg/kelvane_${version}_${arch}.deb
if [[ -f $deb ]]; then pass "package file is kelvane_${version}_${arch}.deb"; else
    fail "package file kelvane_${version}_${arch}.deb" "found: $(cd "$work/pkg" && ls ./*.deb 2>/dev/null)"; fi
require

# --- control fields -------------------------------------------------------------

field() { dpkg-deb -f "$deb" "$1"; }
control_ok=yes
for expected in "Package=kelvane" "Version=$version" "Architecture=$arch" "Section=net" \
                "Maintainer=Kelvane developers <team@kelvane.example>"; do
    name=${expected%%=*}
    actual=$(field "$name")
    [[ $actual == "${expected#*=}" ]] || { control_ok=no; echo "  $name is '$actual', not '${expected#*=}'"; }
done
[[ -n $(field Description) ]] || { control_ok=no; echo "  Description is empty"; }
# Depends as a list of bare package names, versions and alternatives dropped.
depends=" $(field Depends | sed -E 's/\([^)]*\)//g; s/\|/,/g; s/[[:space:]]//g; s/,/ /g') "
# Debian 13 names the Qt libraries with a t64 suffix (64-bit time_t): libqt6core6t64.
for package in libqt6widgets6 libqt6gui6 libqt6core6 fonts-wqy-zenhei fonts-arphic-uming xdg-utils; do
    [[ $depends == *" $package "* || $depends == *" ${package}t64 "* ]] ||
        { control_ok=no; echo "  Depends lacks $package: $(field Depends)"; }
done
check "control fields and run-time dependencies" test $control_ok = yes

# --- contents ---------------------------------------------------------------------

# The AppStream id names the menu entry's file too.
app_id=example.kelvane.Kelvane
icon_sizes=(16 22 24 32 48 64 128 256)
expected_files=(./usr/bin/kelvane ./usr/share/applications/$app_id.desktop
                ./usr/share/metainfo/$app_id.metainfo.xml
                ./usr/share/doc/kelvane/copyright ./usr/share/doc/kelvane/changelog.gz
                ./usr/share/man/man1/kelvane.1.gz
                ./usr/share/icons/hicolor/scalable/apps/kelvane.svg)
for size in "${icon_sizes[@]}"; do
    expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/kelvane.png")
done
# Every file, and nothing more: no tests, benchmarks or libraries come along.
actual_list=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected_list=$(printf '%s\n' "${expected_files[@]}" | sort)
if [[ $actual_list == "$expected_list" ]]; then pass "package holds exactly the program, its menu entry, metainfo, icons, licence, changelog and manual"; else
    fail "package contents"; diff <(echo "$expected_list") <(echo "$actual_list") | sed 's/^/  /'; fi

root=$work/root
dpkg-deb -x "$deb" "$root"
desktop=$root/usr/share/applications/$app_id.desktop
if report=$(desktop-file-validate "$desktop" 2>&1) && [[ -z $report ]]; then pass "desktop-file-validate"; else
    fail "desktop-file-validate"; echo "$report"; fi

desktop_key() { sed -n "s/^$1=//p" "$desktop"; }
entry_ok=yes
for expected in "Name=Kelvane" "Exec=kelvane" "Icon=kelvane" "Terminal=false" "Type=Application" "Categories=Network;"; do
    [[ $(desktop_key "${expected%%=*}") == "${expected#*=}" ]] || { entry_ok=no; echo "  not $expected"; }
done
# The Chinese comment must survive as UTF-8 for the menus that show it.
grep -q '^Comment\[zh_CN\]=.*[^ -~]' "$desktop" || { entry_ok=no; echo "  no Chinese Comment[zh_CN]"; }
check "menu entry keys" test $entry_ok = yes

# An icon in a size directory of another size is scaled twice, or not shown.
icons_ok=yes
for size in "${icon_sizes[@]}"; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/kelvane.png
    read -r width height < <(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR"
print(*struct.unpack(">II", data[16:24]))' "$png" 2>/dev/null)
    [[ ${width:-} == "$size" && ${height:-} == "$size" ]] || { icons_ok=no; echo "  ${size}x${size} icon is ${width:-?}x${height:-?}"; }
done
python3 -c '
import sys, xml.etree.ElementTree as tree
assert tree.parse(sys.argv[1]).getroot().tag == "{http://www.w3.org/2000/svg}svg"' \
    "$root/usr/share/icons/hicolor/scalable/apps/kelvane.svg" 2>/dev/null || { icons_ok=no; echo "  scalable icon is no SVG"; }
check "icons are PNGs of their directory's size, and an SVG" test $icons_ok = yes

# --- Debian's checkers ---------------------------------------------------------------

# Every E: and W: tag fails; overrides live in the package, each with its reason.
lintian_report=$(lintian --no-cfg -I "$deb" 2>&1)
lintian_status=$?
echo "$lintian_report" | sed 's/^/  lintian: /'
if [[ $lintian_status -eq 0 ]] && ! grep -qE '^[EW]: ' <<<"$lintian_report"; then pass "lintian: no errors or warnings"; else
    fail "lintian" "status $lintian_status"; fi
# Built with Debian's hardening flags and stripped as dh_strip strips.
hardening_notes=$(grep -E 'hardening-|binary-has-unneeded-section|unstripped-binary' <<<"$lintian_report")
check "lintian -I: no hardening or stripping notes${hardening_notes:+ ($hardening_notes)}" test -z "$hardening_notes"

# Every protection Debian's checker knows of, on the binary as packaged.
hardening_report=$(hardening-check "$root/usr/bin/kelvane" 2>&1)
echo "$hardening_report" | sed 's/^/  /'
protection() { sed -n "s/^ $1: //p" <<<"$hardening_report"; }
hardened=yes
for name in "Position Independent Executable" "Stack protected" "Fortify Source functions" "Read-only relocations" \
            "Immediate binding"; do
    [[ $(protection "$name") == yes* ]] || { hardened=no; echo "  not hardened: $name"; }
done
# Two answers the checker can only give as yes when the machine allows it.
# Then what the build itself asked for is read from the unstripped binary:
# the compiler's flags of every compiled unit.
units=$(readelf --debug-dump=info "$build/kelvane" 2>/dev/null | sed -n 's/.*DW_AT_producer.*: //p')
every_unit_has() { [[ -n $units ]] && ! grep -qv -e "$1" <<<"$units"; }
# Stack clash probes go only into functions whose frame passes a page, and
# the program has none.
clash=$(protection "Stack clash protection")
if [[ $clash != yes* ]] && ! { [[ $clash == unknown* ]] && every_unit_has -fstack-clash-protection; }; then
    hardened=no; echo "  not hardened: stack clash protection"
fi
# The linker marks a program for IBT and SHSTK only when every object linked
# is marked, and the C library's start files of Debian 12 are not.
unmarked_start_files=$(for start in Scrt1.o crti.o crtn.o; do
    readelf -n "$(c++ -print-file-name=$start)" 2>/dev/null | grep -q 'x86 feature: IBT, SHSTK' || echo $start; done)
cfi=$(protection "Control flow integrity")
if [[ $cfi != yes* ]] && ! { [[ -n $unmarked_start_files ]] && every_unit_has -fcf-protection; }; then
    hardened=no; echo "  not hardened: control flow integrity"
fi
[[ $cfi == yes* ]] || echo "  control flow: every unit built with -fcf-protection; unmarked C start files:" $unmarked_start_files
check "hardening-check: every protection on the packaged binary" test $hardened = yes

metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if report=$(appstreamcli validate --no-net "$metainfo" 2>&1) && ! grep -qE '^[EW]: ' <<<"$report"; then
    pass "appstreamcli validate --no-net"; else fail "appstreamcli validate --no-net"; fi
echo "$report" | sed 's/^/  appstreamcli: /'

# The id, the release and the version agree in every place that names them.
meta_id=$(python3 -c '
import sys, xml.etree.ElementTree as tree
root = tree.parse(sys.argv[1]).getroot()
print(root.findtext("id"), root.find("launchable").text, root.find("releases/release").get("version"))' "$metainfo")
gzip -dc "$root/usr/share/doc/kelvane/changelog.gz" >"$work/changelog"
changelog_version=$(dpkg-parsechangelog -l "$work/changelog" -S Version)
manual_version=$(gzip -dc "$root/usr/share/man/man1/kelvane.1.gz" | sed -nE 's/^\.TH .*"Kelvane ([0-9.]+)".*/\1/p')
check "metainfo '$meta_id', changelog $changelog_version and manual $manual_version match $app_id $version" \
    test "$meta_id" = "$app_id $app_id.desktop $version" -a "$changelog_version" = "$version" -a "$manual_version" = "$version"

# The licence text in the copyright file is the repository's LICENSE.
check "copyright file carries LICENSE in Debian's machine-readable format" python3 -c '
import re, sys
copyright, license = open(sys.argv[1]).read(), open(sys.argv[2]).read()
assert copyright.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
body = copyright.split("\nLicense: Expat\n", 1)[1]
unfolded = "\n".join("" if line == " ." else line[1:] for line in body.rstrip("\n").split("\n"))
assert unfolded in license and unfolded.startswith("Permission is hereby granted"), unfolded[:80]
assert "Copyright: " + re.search(r"Copyright \(c\) (.*)", license).group(1) in copyright
' "$root/usr/share/doc/kelvane/copyright" "$source_dir/LICENSE"

# --- install and run ---------------------------------------------------------------

require
if DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1; then
    we_installed=yes
    pass "apt-get install"
else
    cat "$work/apt.log"; fail "apt-get install"
fi
require
found=$(command -v kelvane)
check "kelvane on PATH is /usr/bin/kelvane (is '$found')" test "$found" = /usr/bin/kelvane

manual_report=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l /usr/share/man/man1/kelvane.1.gz 2>&1 >"$work/manual.txt")
if [[ -z $manual_report ]] && grep -q '^NAME' "$work/manual.txt" && grep -q '^EXIT STATUS' "$work/manual.txt"; then
    pass "man -l shows the installed page without warnings"; else fail "man -l"; echo "$manual_report"; fi

# Without any display, as over ssh: answers come from the command line alone,
# and a start with nothing to show windows on ends in one line, not an abort.
bare_env=(env -i "PATH=/usr/local/bin:/usr/bin:/bin" "HOME=$work" "LANG=C.UTF-8" "XDG_RUNTIME_DIR=$work")
mkdir "$work/cwd"
run_bare() { (cd "$work/cwd" && ulimit -c unlimited 2>/dev/null; exec "${bare_env[@]}" kelvane "$@") >"$work/out" 2>"$work/err"; }
run_bare --version
status=$?
check "kelvane --version without a display prints 'kelvane $version', status 0 (is $status: $(cat "$work/out" "$work/err"))" \
    test $status -eq 0 -a "$(cat "$work/out")" = "kelvane $version" -a ! -s "$work/err"
run_bare
status=$?
check "kelvane without a display: one line on stderr, status 1 (is $status: $(cat "$work/err"))" \
    test $status -eq 1 -a "$(wc -l <"$work/err")" -eq 1 -a ! -s "$work/out"
grep -q 'needs a graphical desktop' "$work/err" || fail "the line says a graphical desktop is needed"
cores=$(ls "$work/cwd")
check "no core file left (found: '$cores')" test -z "$cores"
run_bare --bogus
status=$?
check "kelvane --bogus: 'Unknown option' and status 1 (is $status: $(cat "$work/err"))" \
    test $status -eq 1 -a "$(cat "$work/err")" = "kelvane: Unknown option '--bogus'."

# A desktop session's environment, not this shell's: the installed program
# must find its libraries and plugins by itself.
session_env=(env -i "PATH=/usr/local/bin:/usr/bin:/bin" "HOME=$work" "LANG=C.UTF-8"
             "XDG_RUNTIME_DIR=$work" "DBUS_SESSION_BUS_ADDRESS=disabled:")
# The desktop every test uses, held until this script ends it.
coproc session { exec "$source_dir/e2e/session.py" --hold 2>"$work/session.log"; }
desktop_pid=$session_PID
read -r -t 90 display <&"${session[0]}" || { fail "no desktop started" "$(cat "$work/session.log")"; require; }
session_env+=("DISPLAY=$display")

# Started the way a menu starts it: the entry's Exec line, looked up on PATH.
read -ra exec_line < <(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
(cd / && exec "${session_env[@]}" "${exec_line[@]}") >"$work/app.log" 2>&1 &
app_pid=$!
# By our process as well as the title: a window manager's frame window may
# carry the title too.
window=$("${session_env[@]}" timeout 30 xdotool search --sync --all --onlyvisible --pid "$app_pid" \
    --name '^Kelvane ' 2>/dev/null | head -1)
if [[ -n $window ]]; then pass "installed program maps its 'Kelvane ...' window"; else
    fail "no 'Kelvane ...' window within 30 s"; cat "$work/app.log"; fi
require

# Docks and task bars tie the window to the menu entry by its class.
wm_class=$("${session_env[@]}" xprop -id "$window" WM_CLASS | sed -nE 's/.*= "[^"]*", "([^"]*)"/\1/p')
startup_class=$(sed -n 's/^StartupWMClass=//p' "/usr/share/applications/$app_id.desktop")
check "window class '$wm_class' is the entry's StartupWMClass '$startup_class'" \
    test -n "$wm_class" -a "$wm_class" = "$startup_class"

"${session_env[@]}" xdotool windowactivate --sync "$window" >/dev/null 2>&1
"${session_env[@]}" xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "program still running 10 s after Escape"
else
    wait "$app_pid"
    status=$?
    app_pid=
    check "Escape closes the program with status 0 (is $status)" test $status -eq 0
    [[ $status -eq 0 ]] || cat "$work/app.log"
fi

# --- remove ---------------------------------------------------------------------------

if DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq kelvane >"$work/apt.log" 2>&1 && [[ ! -e /usr/bin/kelvane ]]; then
    we_installed=no
    pass "apt-get remove takes the program away"
else
    cat "$work/apt.log"; fail "apt-get remove"
fi
finish
