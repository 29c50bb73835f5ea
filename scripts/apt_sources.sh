# SPDX-License-Identifier: MIT
# Reads apt's sources: which archive this machine gets its release from.
# Sourced by scripts/debian13.
#   debian_archives CODENAME FILE...   prints the first address whose suites
#       hold CODENAME, then on a second line the first whose suites hold
#       CODENAME-security; a line stays empty when none does. FILEs ending in
#       .sources are read as deb822 stanzas, the others as one-line "deb"
#       entries; deb-src entries, comments and stanzas with Enabled: no are
#       passed over.
#   debian_archives_here               the same for this machine's release
#                                      and sources

debian_archives() {
    local codename=$1
    shift
    (($#)) || { printf '\n\n'; return 0; }
    awk -v want="$codename" '
        function note(uri, suites,   n, i, s) {
            n = split(suites, s, /[ \t]+/)
            for (i = 1; i <= n; i++) {
                if (s[i] == want && main == "") main = uri
                if (s[i] == want "-security" && security == "") security = uri
            }
        }
        function stanza_end(   u) {
            if (types ~ /(^|[ \t])deb([ \t]|$)/ && tolower(enabled) != "no" && uris != "") {
                split(uris, u, /[ \t]+/)
                note(u[1], suites)
            }
            types = uris = suites = enabled = ""
        }
        FNR == 1 { stanza_end(); deb822 = FILENAME ~ /\.sources$/ }
        /^[ \t]*#/ { next }
        deb822 && /^[ \t]*$/ { stanza_end(); next }
        deb822 {
            key = tolower($1); value = $0
            sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
            if (key == "types:") types = value
            else if (key == "uris:") uris = value
            else if (key == "suites:") suites = value
            else if (key == "enabled:") enabled = value
            next
        }
        $1 == "deb" {
            line = $0
            sub(/\[[^]]*\]/, "", line)
            split(line, f, /[ \t]+/)
            note(f[2], f[3])
        }
        END { stanza_end(); print main; print security }
    ' "$@"
}

debian_archives_here() {
    local codename file files=()
    # shellcheck source=/dev/null
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] && files+=("$file")
    done
    debian_archives "$codename" "${files[@]}"
}
