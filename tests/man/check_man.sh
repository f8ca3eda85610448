#!/bin/sh
# The manual page: groff renders it without a warning (and man -l, where
# man is installed, without an error), it and the README's options table
# name every option of src/options/program_options.h, and cmake --install
# puts it in share/man/man1.
#
# usage: check_man.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
page=$src/doc/ferrule.1
status=0
fail() { echo "check_man: $*"; status=1; }

if ! command -v groff >/dev/null 2>&1; then
  echo "check_man: groff not found (Debian: apt-get install groff-base)"
  exit 1
fi
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1) || fail "groff failed"
[ -z "$warnings" ] || fail "groff warns: $warnings"
if command -v man >/dev/null 2>&1; then
  errors=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null) || fail "man -l failed"
  [ -z "$errors" ] || fail "man -l: $errors"
fi

# Every option name of the program has an entry of its own in the man
# page (".TP", then ".B \-name" or ".BI \-name ..."), a row in the
# README's table ("| `-name") and a line of ferrule --help ("  -name").
options=$(sed -n 's/.*{"\(-[a-z]*\)".*/\1/p' "$src/src/options/program_options.h")
[ -n "$options" ] || fail "no option names found in program_options.h"
entries=$(awk 'tp && /^\.BI? \\-/ { sub(/^\.BI? \\/, ""); sub(/ .*/, ""); print }
               { tp = ($0 == ".TP") }' "$page")
help=$("$build/ferrule" --help)
for option in $options; do
  printf '%s\n' "$entries" | grep -qx -- "$option" || fail "the man page has no entry for $option"
  grep -q "^| \`$option" "$src/README.md" || fail "the README's options table lacks $option"
  printf '%s\n' "$help" | grep -q -- "^  $option[ ,]" || fail "ferrule --help has no line for $option"
done

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
cmp -s "$page" "$prefix/share/man/man1/ferrule.1" || fail "not installed as share/man/man1/ferrule.1"

[ "$status" -eq 0 ] && echo "check_man: the manual page renders, names every option and is installed"
exit "$status"
