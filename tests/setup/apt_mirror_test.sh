#!/usr/bin/env bash
# scripts/apt-mirror.sh over apt source folders of every shape it must
# read: each case writes its files into a folder of its own, asks for a
# suite and compares the whole output (one mirror line, or nothing).
set -uo pipefail
finder="$(cd "$(dirname "$0")/../../scripts" && pwd)/apt-mirror.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0 failed=0

# case NAME SUITE EXPECTED FILE CONTENT [FILE CONTENT ...]
case_() {
  local name="$1" suite="$2" expected="$3"; shift 3
  local dir="$work/$name"
  mkdir -p "$dir/sources.list.d"
  while (($#)); do printf '%s' "$2" >"$dir/$1"; shift 2; done
  local got; got="$("$finder" "$suite" "$dir")"
  if [ "$got" == "$expected" ]; then passed=$((passed + 1))
  else failed=$((failed + 1)); printf 'FAIL %s: expected [%s], got [%s]\n' "$name" "$expected" "$got"; fi
}

case_ one-line bookworm "http://a/debian" sources.list \
'deb http://a/debian bookworm main
'
case_ one-line-other-suite-first bookworm "http://b/debian" sources.list \
'deb http://a/debian bookworm-updates main
deb-src http://c/debian bookworm main
deb http://b/debian bookworm main contrib
'
case_ one-line-options bookworm "http://a/debian" sources.list.d/x.list \
'deb [arch=amd64 signed-by=/k.gpg] http://a/debian bookworm main
'
case_ one-line-spaced-options bookworm "http://a/debian" sources.list.d/x.list \
'deb [ arch=amd64 ] http://a/debian bookworm main
'
case_ one-line-commented bookworm "http://b/debian" sources.list \
'# deb http://a/debian bookworm main
#deb http://a/debian bookworm main
deb http://b/debian bookworm main # the mirror
'
case_ one-line-before-stanzas bookworm "http://a/debian" \
  sources.list 'deb http://a/debian bookworm main
' \
  sources.list.d/d.sources 'Types: deb
URIs: http://b/debian
Suites: bookworm
'
case_ stanza bookworm "http://a/debian" sources.list.d/d.sources \
'Types: deb
URIs: http://a/debian
Suites: bookworm
Components: main
'
case_ stanza-several-suites bookworm-updates "http://a/debian" sources.list.d/d.sources \
'Types: deb
URIs: http://a/debian
Suites: bookworm bookworm-updates
'
case_ stanza-comments-between-fields bookworm "http://a/debian" sources.list.d/d.sources \
'Types: deb
# http://snapshot/archive/debian/20250520T000000Z
URIs: http://a/debian
# a second comment
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://a/debian-security
Suites: bookworm-security
Components: main
'
case_ stanza-second bookworm-security "http://a/debian-security" sources.list.d/d.sources \
'Types: deb
URIs: http://a/debian
Suites: bookworm

Types: deb
URIs: http://a/debian-security
Suites: bookworm-security
'
case_ stanza-last-without-blank-line bookworm "http://a/debian" sources.list.d/d.sources \
'Types: deb
URIs: http://a/debian
Suites: bookworm'
case_ stanza-disabled bookworm "http://b/debian" sources.list.d/d.sources \
'Types: deb
URIs: http://a/debian
Suites: bookworm
Enabled: no

types: deb
uris: http://b/debian
suites: bookworm
enabled: yes
'
case_ stanza-source-only bookworm "" sources.list.d/d.sources \
'Types: deb-src
URIs: http://a/debian
Suites: bookworm
'
case_ stanza-several-types-and-uris bookworm "http://a/debian" sources.list.d/d.sources \
'Types: deb-src deb
URIs: http://a/debian http://b/debian
Suites: bookworm
'
case_ stanza-continued-fields bookworm "http://a/debian" sources.list.d/d.sources \
'Types: deb
URIs:
 http://a/debian
Suites: sid
  bookworm
'
case_ suite-is-not-a-prefix bookworm "" sources.list.d/d.sources \
'Types: deb
URIs: http://a/debian
Suites: bookworm-updates bookworm-security
'
case_ no-match bookworm "" \
  sources.list 'deb http://a/debian sid main
' \
  sources.list.d/d.sources 'Types: deb
URIs: http://b/debian
Suites: trixie
'
case_ other-file-names-ignored bookworm "" \
  sources.list.d/d.sources.disabled 'Types: deb
URIs: http://a/debian
Suites: bookworm
' \
  sources.list.d/x.list.save 'deb http://a/debian bookworm main
'
case_ nothing-at-all bookworm ""

# No mirror is an exit status of 1, so that a caller can tell.
mkdir -p "$work/empty"
if "$finder" bookworm "$work/empty" >/dev/null; then
  failed=$((failed + 1)); echo "FAIL exit status: 0 without a mirror"
else passed=$((passed + 1)); fi

printf 'apt-mirror: %d passed, %d failed\n' "$passed" "$failed"
[ "$failed" -eq 0 ]
