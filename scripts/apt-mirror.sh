#!/usr/bin/env bash
# Prints the first mirror that the machine's apt sources name for a suite,
# one line, or nothing (and exit 1) when they name none:
#
#   scripts/apt-mirror.sh SUITE [APT_DIR]     # APT_DIR defaults to /etc/apt
#
# Both formats apt reads: "deb [options] URI SUITE COMPONENTS" lines in
# sources.list and sources.list.d/*.list, and deb822 stanzas (Types, URIs,
# Suites, Enabled; fields in any letter case, comments between them, values
# continued on indented lines) in sources.list.d/*.sources.  apt reads no
# other file names, and skips a stanza with "Enabled: no".
set -euo pipefail
suite="${1:?usage: apt-mirror.sh SUITE [APT_DIR]}"
dir="${2:-/etc/apt}"

one_line_form() {
  awk -v suite="$suite" '
    $1 == "deb" {
      i = 2
      if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
      if (i + 1 <= NF && $(i + 1) == suite) { print $i; exit }
    }' "$1"
}

# awk runs END even after an exit in a rule, so the stanza that printed
# marks itself done and END flushes only an unprinted last stanza.
stanza_form() {
  awk -v suite="$suite" '
    function flush() {
      if (!done && types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") \
          && enabled != "no" && uris != "") {
        split(uris, u, " "); print u[1]; done = 1; exit
      }
      types = uris = suites = enabled = field = ""
    }
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    /^[ \t]/ {
      $1 = $1
      if (field == "types:") types = types " " $0
      else if (field == "uris:") uris = uris " " $0
      else if (field == "suites:") suites = suites " " $0
      next
    }
    { field = tolower($1); $1 = ""; sub(/^ +/, "") }
    field == "types:" { types = $0 }
    field == "uris:" { uris = $0 }
    field == "suites:" { suites = $0 }
    field == "enabled:" { enabled = tolower($0) }
    END { flush() }' "$1"
}

shopt -s nullglob
for file in "$dir/sources.list" "$dir"/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  found="$(one_line_form "$file")"
  [ -z "$found" ] || { printf '%s\n' "$found"; exit 0; }
done
for file in "$dir"/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  found="$(stanza_form "$file")"
  [ -z "$found" ] || { printf '%s\n' "$found"; exit 0; }
done
exit 1
