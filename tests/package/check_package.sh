#!/bin/sh
# "make package": CPack makes the Debian package from BUILD_DIR; dpkg -x
# installs it into a clean directory, from where "ferrule --version"
# answers with the build's version; the package holds the manual page and
# a bash completion that offers every option of
# src/options/program_options.h and the values of -format.
#
# usage: check_package.sh SOURCE_DIR BUILD_DIR
set -u
src=$1 build=$2
status=0
fail() { echo "check_package: $*"; status=1; }
for tool in cpack dpkg dpkg-deb bash; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "check_package: $tool not found; run scripts/ensure-deps.sh"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; fail "cpack failed"; exit 1; }
deb=$(ls "$work/out"/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { fail "no .deb made"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = ferrule ] || fail "the package is not named ferrule"

dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
version=$(sed -n 's/^project(ferrule VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
got=$(cd "$work" && "$work/root/usr/bin/ferrule" --version 2>&1)
[ "$got" = "ferrule $version" ] || fail "the installed ferrule --version says '$got', not 'ferrule $version'"
cmp -s "$src/doc/ferrule.1" "$work/root/usr/share/man/man1/ferrule.1" || fail "no manual page in usr/share/man/man1"
completion=$work/root/usr/share/bash-completion/completions/ferrule
[ -f "$completion" ] || fail "no bash completion in usr/share/bash-completion/completions"

# The completion, asked as bash asks it.
complete_words() {  # complete_words WORD...: the candidates for the last word
  bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _ferrule
    printf "%s\n" "${COMPREPLY[@]}"' sh "$completion" "$@"
}
options=$(sed -n 's/.*{"\(-[a-z]*\)".*/\1/p' "$src/src/options/program_options.h")
offered=$(complete_words ferrule -)
for option in $options; do
  printf '%s\n' "$offered" | grep -qx -- "$option" || fail "the completion does not offer $option"
done
[ "$(complete_words ferrule -format s)" = sarif ] || fail "the completion of -format s is not sarif"
[ "$(complete_words ferrule -disable missing-javadoc,tag-e)" = missing-javadoc,tag-empty ] ||
  fail "the completion of a -disable list"

[ "$status" -eq 0 ] && echo "check_package: $(basename "$deb") installs and runs from a clean directory"
exit "$status"
