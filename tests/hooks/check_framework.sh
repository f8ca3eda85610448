#!/bin/sh
# .pre-commit-hooks.yaml under the pre-commit framework, in real git
# repositories: a copy of the hook's repository (the file and
# scripts/pre-commit, committed) named by a project's
# .pre-commit-config.yaml; "pre-commit install", then commits: one that
# adds a documented class is taken, one that adds an undocumented public
# method to a file of old findings is refused with the diff of that
# method alone, and is taken once the kept diff is applied.
#
# usage: check_framework.sh FERRULE SOURCE_DIR
set -u
ferrule=$1 src=$2
status=0
fail() { echo "FAILED: $*"; status=1; }
for tool in git pre-commit; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "check_framework: $tool not found; run scripts/ensure-deps.sh"; exit 1; }
done
case $ferrule in /*) ;; *) ferrule=$(pwd)/$ferrule ;; esac
src=$(cd "$src" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$ferrule" "$work/bin/ferrule"
PATH=$work/bin:$PATH
GIT_CONFIG_NOSYSTEM=1 HOME=$work/home PRE_COMMIT_HOME=$work/cache
export PATH GIT_CONFIG_NOSYSTEM HOME PRE_COMMIT_HOME
mkdir "$HOME"
git config --global user.name "Framework Test"
git config --global user.email "framework@example.invalid"
git config --global init.defaultBranch main

# The hook's repository: what the framework clones.
hooks=$work/hooks
mkdir -p "$hooks/scripts"
cp "$src/.pre-commit-hooks.yaml" "$hooks/"
cp "$src/scripts/pre-commit" "$hooks/scripts/"
(cd "$hooks" && git init -q . && git add -A && git commit -q -m hooks) || fail "the hooks repository"
rev=$(cd "$hooks" && git rev-parse HEAD)

project=$work/project
mkdir -p "$project/src"
printf 'public class Old {\n\tpublic int a;\n\tpublic void b(int x) {}\n}\n' >"$project/src/Old.java"
cat >"$project/.pre-commit-config.yaml" <<YAML
repos:
  - repo: $hooks
    rev: $rev
    hooks:
      - id: ferrule
YAML
(cd "$project" && git init -q . && git add -A && git commit -q -m "old findings" &&
  pre-commit install >/dev/null) || fail "pre-commit install"

commit() {  # commit MESSAGE: git commit's exit code; its output in $work/out
  (cd "$project" && git commit -q -m "$1" >"$work/out" 2>&1)
}
head_is() { [ "$(cd "$project" && git log -1 --format=%s)" = "$1" ]; }

printf '/**\n* N.\n*/\npublic class N {\n}\n' >"$project/src/N.java"
(cd "$project" && git add src/N.java)
commit "a documented class"
[ $? -eq 0 ] && head_is "a documented class" || fail "a clean commit was refused: $(cat "$work/out")"

printf 'public class Old {\n\tpublic int a;\n\tpublic void b(int x) {}\n\tpublic int c() { return 0; }\n}\n' \
  >"$project/src/Old.java"
(cd "$project" && git add src/Old.java)
commit "an undocumented method"
code=$?
[ "$code" -ne 0 ] && ! head_is "an undocumented method" || fail "an undocumented method was taken"
grep -q '^+	\* @return FIX ME: return\.$' "$work/out" && [ "$(grep -c '^+.*FIX ME' "$work/out")" -eq 2 ] ||
  fail "the refusal does not show the new method's diff alone: $(cat "$work/out")"
(cd "$project" && git apply --index .git/ferrule.diff) || fail "git apply --index of the kept diff"
commit "the method documented"
[ $? -eq 0 ] && head_is "the method documented" || fail "refused after the diff was applied: $(cat "$work/out")"

[ "$status" -eq 0 ] && echo "check_framework: the pre-commit framework runs the hook as it should"
exit "$status"
