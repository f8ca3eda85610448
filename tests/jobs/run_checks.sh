#!/bin/sh
# -j N reads exactly like -j 1: over a tree with failing files, files named
# twice (directly and through a symbolic link), read-only files and files
# that need no change, in each report format, with -diff and when
# rewriting, standard output and standard error compared byte for byte in
# one pipe and in two files, and the files compared afterwards.
#
# usage: run_checks.sh FERRULE
set -u
ferrule=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

make_tree() {
  mkdir -p "$1/src/a" "$1/src/b"
  i=0
  while [ $i -lt 40 ]; do
    printf 'class C%d {\n\t/** Gets. */\n\tint get(int n) { return n; }\n\tint x%d;\n}\n' $i $i \
      > "$1/src/a/C$i.java"
    i=$((i + 1))
  done
  printf '/**\n* Fine.\n*/\nclass Fine {\n}\n' > "$1/src/b/Fine.java"
  printf 'class Bad {\n\tint\n}\n' > "$1/src/b/Bad.java"
  printf 'class Ro {\n}\n' > "$1/src/b/Ro.java" && chmod 444 "$1/src/b/Ro.java"
  ln -s a/C3.java "$1/src/Link.java"
}

# The arguments: the tree, a file again, the link to it, a missing file.
args="-dir src -f src/a/C3.java -f src/Link.java -f src/a/C3.java -f Missing.java"
for jobs in 0 3; do
  for mode in "-checkonly" "-checkonly -format gnu" "-checkonly -format checkstyle" \
              "-checkonly -format sarif -checkfixme" "-diff" "" "-format sarif"; do
    for streams in apart together; do
      for j in 1 $jobs; do
        d=$work/run-$j && rm -rf "$d" && mkdir -p "$d" && make_tree "$d"
        cd "$d" || exit 1
        if [ $streams = apart ]; then
          "$ferrule" $mode -j $j $args > out 2> err
        else
          "$ferrule" $mode -j $j $args > out 2>&1
          : > err
        fi
        echo $? > code
        find src -type f | sort | xargs cat > files
      done
      for part in out err code files; do
        cmp -s "$work/run-1/$part" "$work/run-$jobs/$part" ||
          fail "-j $jobs $mode ($streams): $part differs from -j 1"
      done
    done
  done
done
cd "$work" || exit 1
for bad in -1 1025 x "" 1.5 " 2"; do
  "$ferrule" -j "$bad" -f A.java > out 2> err
  code=$?
  [ $code = 2 ] || fail "-j '$bad': exit $code"
  grep -qx "unknown number \"$bad\" for \"-j\" (use a whole number from 0 to 1024)" err ||
    fail "-j '$bad': $(cat err)"
done
[ $failures = 0 ] && echo "-j reads like -j 1"
[ $failures = 0 ]
