# SPDX-License-Identifier: GPL-3.0-or-later
# CHANGELOG.md as a Debian changelog, the form dpkg and lintian read in a package:
#
#   awk -v maintainer="Name <mail>" -f debian_changelog.awk CHANGELOG.md > changelog
#
# Each "## [VERSION] - YYYY-MM-DD" entry becomes a stanza; each paragraph and each "- " item
# under it becomes one "  * " line, wrapped at 80 columns.

# The gathered paragraph or item as a wrapped "  * " line.
function flush_text(    n, words, i, line) {
    if (text == "") return
    gsub(/`/, "", text)
    n = split(text, words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
        if (length(line) + 1 + length(words[i]) > 80 && line != "  *") {
            print line
            line = "   "
        }
        line = line " " words[i]
    }
    print line
    text = ""
}

# Closes the stanza of the entry read so far.
function flush_entry(    command, stamp) {
    flush_text()
    if (version == "") return
    command = "date -u -R -d '" date " 12:00:00 UTC'"
    command | getline stamp
    close(command)
    print ""
    print " -- " maintainer "  " stamp
}

/^## \[[^]]+\] - [0-9]+-[0-9]+-[0-9]+$/ {
    flush_entry()
    if (version != "") print ""
    version = $2
    gsub(/[][]/, "", version)
    date = $4
    print "tessal2 (" version ") unstable; urgency=medium"
    print ""
    next
}
version == "" { next }  # the file's own heading and introduction
/^- / { flush_text(); text = substr($0, 3); next }
/^[ \t]*$/ { flush_text(); next }
{
    sub(/^[ \t]+/, "")
    text = (text == "") ? $0 : text " " $0
}
END { flush_entry() }
