#!/bin/sh
# The CI recipes of the README and scripts/pre-commit, run as written in
# git repositories made here:
#   - the shell step ("recipe: shell-step"): 0 over a clean tree, 1 with
#     the diff when a comment would change, and after "git apply" of the
#     diff it keeps, 0 again; 4 for a file that does not parse;
#   - every "run: ferrule ..." line of the GitHub Actions job ("recipe:
#     github-actions"), over a clean and over a dirty tree;
#   - the pre-commit hook, installed as "recipe: hook-install" says: a
#     commit of clean files (names with blanks) is taken, one that ferrule
#     would change is refused with the diff, which "git apply --index"
#     then makes right; its -scope protected passes package-private
#     code, FERRULE_OPTIONS set empty does not; the index is checked,
#     not the work tree; deletions and commits without .java files pass;
#     a file that does not parse is refused; only the staged changes
#     count (a file of old findings takes a documented method and refuses
#     an undocumented one, for it alone); a modern file fails without
#     -source and is read with a .ferrule of -source 17, whose -baseline,
#     a file of the work tree, takes out what it lists;
#   - the shell step with a .ferrule (its options, not -scope protected);
#   - the baseline recipe ("recipe: baseline"): written and committed,
#     then its CI line fails on a new finding only;
#   - the pull request recipe ("recipe: changes") in a clone: 0 without
#     changes, 1 for a new class alone.
#
# usage: check_recipes.sh FERRULE SOURCE_DIR
set -u
ferrule=$1 src=$2
readme=$src/README.md
status=0
checks=0
failures=0
fail() { echo "FAILED: $*"; status=1; failures=$((failures + 1)); }
check() { checks=$((checks + 1)); }

for tool in git sed awk; do
  command -v "$tool" >/dev/null 2>&1 || { echo "check_recipes: $tool not found"; exit 1; }
done
case $ferrule in /*) ;; *) ferrule=$(pwd)/$ferrule ;; esac
src=$(cd "$src" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$ferrule" "$work/bin/ferrule"
PATH=$work/bin:$PATH
export PATH
# A git of its own: no user or system configuration.
GIT_CONFIG_NOSYSTEM=1 HOME=$work/home
export GIT_CONFIG_NOSYSTEM HOME
mkdir "$HOME"
git config --global user.name "Recipe Test"
git config --global user.email "recipes@example.invalid"
git config --global init.defaultBranch main

# The body of the fenced block after "<!-- recipe: NAME -->".
recipe() {
  awk -v name="$1" '
    $0 == "<!-- recipe: " name " -->" { found = 1; next }
    found && /^```/ { if (inside) exit; inside = 1; next }
    inside { print }' "$readme"
}

clean_java='/**
* A.
*/
class A {
}
'
# Public members of a public type: -scope protected, the recipes'
# setting, checks them.
dirty_java='public class B {
	public int x;
}
'
# Package-private ones, which -scope protected leaves alone.
internal_java='class Internal {
	int x;
}
'

# A repository with src/ holding a clean file, and one more given as $2.
new_repo() {
  rm -rf "$1"
  mkdir -p "$1/src/main"
  (cd "$1" && git init -q . &&
    printf '%s' "$clean_java" >"src/main/A.java" &&
    if [ -n "${2:-}" ]; then printf '%s' "$2" >"src/main/B.java"; fi &&
    git add -A && git commit -q -m init --no-verify)
}

# --- the shell step --------------------------------------------------------
recipe shell-step >"$work/shell-step.sh"
[ -s "$work/shell-step.sh" ] || fail "README: no shell-step recipe"

new_repo "$work/r1"
(cd "$work/r1" && sh "$work/shell-step.sh" >"$work/out" 2>"$work/err")
code=$?
check
[ "$code" -eq 0 ] && [ ! -s "$work/out" ] || fail "shell step over a clean tree: exit $code, output $(cat "$work/out")"

new_repo "$work/r2" "$dirty_java"
(cd "$work/r2" && sh "$work/shell-step.sh" >"$work/out" 2>"$work/err")
code=$?
check
[ "$code" -eq 1 ] || fail "shell step with a change to make: exit $code, expected 1"
grep -q '^+++ ./src/main/B.java$' "$work/out" || fail "shell step: no diff of B.java printed"
(cd "$work/r2" && git apply ferrule.diff) || fail "shell step: git apply ferrule.diff failed"
(cd "$work/r2" && sh "$work/shell-step.sh" >"$work/out" 2>"$work/err")
code=$?
check
[ "$code" -eq 0 ] || fail "shell step after git apply of its diff: exit $code, expected 0"

new_repo "$work/r3" 'class C { int }'
(cd "$work/r3" && sh "$work/shell-step.sh" >"$work/out" 2>"$work/err")
code=$?
check
[ "$code" -eq 4 ] || fail "shell step over a file that does not parse: exit $code, expected 4"

# With .ferrule: its options, not -scope protected (which would be given
# twice): a modern file is read, package-private code checked.
new_repo "$work/r4" 'public record R(int x) {}
'
printf -- '-source 17\n' >"$work/r4/.ferrule"
(cd "$work/r4" && sh "$work/shell-step.sh" >"$work/out" 2>"$work/err")
code=$?
check
[ "$code" -eq 1 ] && grep -q '^+\* @param x FIX ME: param\.$' "$work/out" ||
  fail "shell step with .ferrule: exit $code, $(cat "$work/out" "$work/err")"

# --- the GitHub Actions job ------------------------------------------------
recipe github-actions | sed -n 's/^ *run: \(ferrule .*\)$/\1/p' >"$work/runs"
# The step that chooses the project options, run as the runner would, in
# a tree without .ferrule.
env_line=$(recipe github-actions | sed -n 's/^ *run: \(echo "FERRULE_PROJECT=.*\)$/\1/p')
[ -n "$env_line" ] || fail "README: the job has no step that sets FERRULE_PROJECT"
new_repo "$work/gha"
(cd "$work/gha" && GITHUB_ENV=$work/github_env sh -c "$env_line")
FERRULE_PROJECT=$(sed -n 's/^FERRULE_PROJECT=//p' "$work/github_env")
export FERRULE_PROJECT
[ "$FERRULE_PROJECT" = "-scope protected" ] || fail "job: FERRULE_PROJECT is '$FERRULE_PROJECT' without .ferrule"
[ "$(wc -l <"$work/runs")" -ge 2 ] || fail "README: the job has fewer than two ferrule steps"
while IFS= read -r line; do
  for tree in clean dirty; do
    if [ "$tree" = clean ]; then new_repo "$work/gha"; else new_repo "$work/gha" "$dirty_java"; fi
    (cd "$work/gha" && sh -c "$line" >"$work/out" 2>"$work/err")
    code=$?
    check
    expected=0
    case "$line" in *-failonfindings*) [ "$tree" = dirty ] && expected=1 ;; esac
    [ "$code" -eq "$expected" ] || fail "job step '$line' over a $tree tree: exit $code, expected $expected"
    [ ! -s "$work/err" ] || fail "job step '$line': $(cat "$work/err")"
  done
done <"$work/runs"

# --- the pre-commit hook ---------------------------------------------------
repo=$work/hooked
new_repo "$repo"
install_line=$(recipe hook-install)
(cd "$repo" && eval "$(printf '%s' "$install_line" | sed "s|/path/to/ferrule|$src|")") ||
  fail "the hook's install line failed"
[ -x "$repo/.git/hooks/pre-commit" ] || fail "the hook is not installed"

commit() {  # commit MESSAGE: git commit's exit code; its output in $work/out
  (cd "$repo" && git commit -q -m "$1" >"$work/out" 2>&1)
}
head_is() { [ "$(cd "$repo" && git log -1 --format=%s)" = "$1" ]; }

mkdir -p "$repo/src/My Folder"
printf '%s' "$clean_java" >"$repo/src/My Folder/Clean One.java"
(cd "$repo" && git add -A)
commit "clean, a name with blanks"
code=$?
check
[ "$code" -eq 0 ] && head_is "clean, a name with blanks" || fail "hook: a clean commit was refused: $(cat "$work/out")"

printf '%s' "$dirty_java" >"$repo/src/My Folder/Needs Doc.java"
(cd "$repo" && git add -A)
commit "dirty"
code=$?
check
[ "$code" -ne 0 ] && ! head_is "dirty" || fail "hook: a commit that ferrule would change was taken"
grep -q '^+++ ./src/My Folder/Needs Doc.java	$' "$work/out" || fail "hook: no diff of the staged file: $(cat "$work/out")"
(cd "$repo" && git apply --index .git/ferrule.diff) || fail "hook: git apply --index of the kept diff failed"
commit "dirty, made right"
code=$?
check
[ "$code" -eq 0 ] && head_is "dirty, made right" || fail "hook: refused after its diff was applied: $(cat "$work/out")"

# The index is what counts: a clean staged file with a dirty work tree
# passes, a dirty staged file with a clean work tree does not.
printf '%s' "$clean_java" >"$repo/src/Staged.java"
(cd "$repo" && git add src/Staged.java)
printf '%s' "$dirty_java" >"$repo/src/Staged.java"
commit "clean in the index"
code=$?
check
[ "$code" -eq 0 ] && head_is "clean in the index" || fail "hook: judged the work tree, not the index: $(cat "$work/out")"
(cd "$repo" && git add src/Staged.java)
printf '%s' "$clean_java" >"$repo/src/Staged.java"
commit "dirty in the index"
code=$?
check
[ "$code" -ne 0 ] && ! head_is "dirty in the index" || fail "hook: took a dirty file from the index"
(cd "$repo" && git checkout -q -- src/Staged.java && git reset -q && git checkout -q -- src/Staged.java)

# The hook's default -scope protected leaves package-private code alone;
# FERRULE_OPTIONS set empty checks every declaration.
printf '%s' "$internal_java" >"$repo/src/Internal.java"
(cd "$repo" && git add src/Internal.java)
(cd "$repo" && FERRULE_OPTIONS= git commit -q -m "internal, every declaration" >"$work/out" 2>&1)
code=$?
check
[ "$code" -ne 0 ] && ! head_is "internal, every declaration" ||
  fail "hook: FERRULE_OPTIONS= did not check the package-private member"
commit "internal"
code=$?
check
[ "$code" -eq 0 ] && head_is "internal" || fail "hook: -scope protected refused package-private code: $(cat "$work/out")"

# A deletion and a commit without .java files pass.
(cd "$repo" && git rm -q "src/My Folder/Clean One.java" && printf 'notes\n' >notes.txt && git add notes.txt)
commit "a deletion and a text file"
code=$?
check
[ "$code" -eq 0 ] && head_is "a deletion and a text file" || fail "hook: refused a deletion: $(cat "$work/out")"

# A staged file that does not parse is refused, with ferrule's message.
printf 'class Broken { int }\n' >"$repo/src/Broken.java"
(cd "$repo" && git add src/Broken.java)
commit "broken"
code=$?
check
[ "$code" -ne 0 ] && ! head_is "broken" || fail "hook: took a file that does not parse"
grep -q 'Parse error' "$work/out" || fail "hook: no parse error shown: $(cat "$work/out")"

# Only the staged changes count: a file full of old findings takes a
# commit that adds a documented method, and refuses one that adds an
# undocumented one, for that method only.
(cd "$repo" && git rm -q --cached src/Broken.java && rm src/Broken.java)
old_java='public class Old {
	public int a;
	public void b(int x) {}
	/** C. */
	public int c() { return 0; }
}
'
printf '%s' "$old_java" >"$repo/src/Old.java"
(cd "$repo" && git add src/Old.java && git commit -q --no-verify -m "old findings")
printf '%s' "$old_java" | sed 's|^}$|	/**\
	* D.\
	*/\
	public void d() {}\
}|' >"$repo/src/Old.java"
(cd "$repo" && git add src/Old.java)
commit "a documented method in an old file"
code=$?
check
[ "$code" -eq 0 ] && head_is "a documented method in an old file" ||
  fail "hook: the old findings of a file refused a clean change: $(cat "$work/out")"
printf '%s' "$old_java" | sed 's|^}$|	public void e(int y) {}\
}|' >"$repo/src/Old.java"
(cd "$repo" && git add src/Old.java)
commit "an undocumented method in an old file"
code=$?
check
[ "$code" -ne 0 ] && ! head_is "an undocumented method in an old file" ||
  fail "hook: took an undocumented method"
[ "$(grep -c '^+.*FIX ME' "$work/out")" -eq 2 ] && grep -q '^+	\* @param y FIX ME: param\.$' "$work/out" ||
  fail "hook: the diff is not that of the new method alone: $(cat "$work/out")"
(cd "$repo" && git apply --index .git/ferrule.diff) || fail "hook: git apply --index of the kept diff failed"
commit "the new method documented"
code=$?
check
[ "$code" -eq 0 ] && head_is "the new method documented" || fail "hook: refused after its diff was applied: $(cat "$work/out")"

# A modern file fails without -source, with a hint; .ferrule's -source 17
# reads it, and its -baseline (a file of the work tree) takes out what it
# lists.
modern_java='import java.util.List;

/** M. */
public record Modern(List<String> names) {
	@Override
	public String toString() { return "m"; }
	public static <T> T first(List<T> list) { return list.get(0); }
}
'
printf '%s' "$modern_java" >"$repo/src/Modern.java"
(cd "$repo" && git add src/Modern.java)
commit "modern, no .ferrule"
code=$?
check
[ "$code" -ne 0 ] && grep -q 'needs -source (e.g. -source 17): put it in .ferrule' "$work/out" ||
  fail "hook: a modern file without -source: exit $code, $(cat "$work/out")"
printf -- '-source 17\n-scope protected\n-baseline base.txt\n' >"$repo/.ferrule"
printf 'src/Modern.java\tModern#first(List)\tmissing-javadoc\t\n' >"$repo/base.txt"
(cd "$repo" && git add .ferrule base.txt)
commit "modern, with .ferrule"
code=$?
check
[ "$code" -ne 0 ] && grep -q '^+\* @param names FIX ME: param\.$' "$work/out" &&
  ! grep -q 'missing javadoc' "$work/out" ||
  fail "hook: .ferrule's -source 17 and -baseline: exit $code, $(cat "$work/out")"
(cd "$repo" && git apply --index .git/ferrule.diff) || fail "hook: git apply --index of the modern diff failed"
commit "modern, documented"
code=$?
check
[ "$code" -eq 0 ] && head_is "modern, documented" || fail "hook: refused the modern file after its diff: $(cat "$work/out")"

# --- the baseline and the pull request's changes --------------------------
recipe baseline >"$work/baseline.sh"
[ "$(wc -l <"$work/baseline.sh")" -eq 6 ] || fail "README: the baseline recipe is not three commands and their comments"
new_repo "$work/b1" "$dirty_java"
(cd "$work/b1" && sh -e "$work/baseline.sh" >"$work/out" 2>&1)
code=$?
check
[ "$code" -eq 0 ] && [ -z "$(cd "$work/b1" && git status --porcelain)" ] ||
  fail "baseline recipe over old findings: exit $code, $(cat "$work/out")"
ci_line=$(sed -n 4p "$work/baseline.sh")
printf 'public class N {}\n' >"$work/b1/src/main/N.java"
(cd "$work/b1" && sh -c "$ci_line" >"$work/out" 2>&1)
code=$?
check
[ "$code" -eq 1 ] && grep -q '^N:$' "$work/out" && ! grep -q '^B:$' "$work/out" ||
  fail "baseline recipe's CI line with a new finding: exit $code, $(cat "$work/out")"

recipe changes >"$work/changes.sh"
[ -s "$work/changes.sh" ] || fail "README: no changes recipe"
new_repo "$work/upstream" "$dirty_java"
git clone -q "$work/upstream" "$work/pr" || fail "git clone failed"
(cd "$work/pr" && git checkout -q -b topic && sh "$work/changes.sh" >"$work/out" 2>&1)
code=$?
check
[ "$code" -eq 0 ] || fail "changes recipe without changes: exit $code, $(cat "$work/out")"
(cd "$work/pr" && printf 'public class P {}\n' >src/main/P.java && git add -A &&
  git commit -q --no-verify -m p && sh "$work/changes.sh" >"$work/out" 2>&1)
code=$?
check
[ "$code" -eq 1 ] && grep -q '^P:$' "$work/out" && ! grep -q '^B:$' "$work/out" ||
  fail "changes recipe with a new class: exit $code, $(cat "$work/out")"
# The same diff on standard input ("-changes -").
(cd "$work/pr" && git diff -U0 origin/main... |
  ferrule -scope protected -checkonly -failonfindings -changes - -dir src >"$work/out" 2>&1)
code=$?
check
[ "$code" -eq 1 ] && grep -q '^P:$' "$work/out" && ! grep -q '^B:$' "$work/out" ||
  fail "-changes - with the diff on standard input: exit $code, $(cat "$work/out")"

echo "recipes: $checks runs checked, $failures failures"
exit "$status"
