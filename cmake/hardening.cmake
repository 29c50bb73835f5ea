# SPDX-License-Identifier: MIT
# Builds the program the way Debian builds its packages (dpkg-buildflags with
# hardening=+all): fortified libc calls, a strong stack protector, stack clash
# probes, control-flow protection, a position-independent executable and
# relocations made read-only at start. Sanitizer builds go without it: their
# own checks replace the fortified calls.
include(CheckPIESupported)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported()
# Fortifying needs an optimized build: glibc warns and ignores it without.
add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
add_compile_options(-fstack-protector-strong -fstack-clash-protection -fcf-protection -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)
