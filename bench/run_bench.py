#!/usr/bin/env python3
"""The whole-program benchmark of ferrule (bench/README.md).

Generates the corpus at each scale (1x = about 3000 files and 30 MB) into a
temporary directory, with one response file that names every file, and
measures in one run, on the same files:

  floor      cat FILES > /dev/null, all files in one process
  check      ferrule -checkonly -checkfixme @LIST   (stdout to a file)
  check-F    the same with -format F, for gnu, checkstyle and sarif
  check-jN, rewrite-jN   check and rewrite with -j N: 0, and 2, 4, 8 where
             the machine has that many cores
  procs-N    N separate processes of ferrule -checkonly -checkfixme at
             once, each over 1/N of the list: the bound for check-jN, for
             N = 2, 4, 8 (where the machine has them) and every core
  check-dir  ferrule -checkonly -checkfixme -dir .  in the corpus: the same
             files found by walking it
  rewrite    ferrule -checkfixme @LIST on a fresh copy of the corpus, so
             that every file is rewritten (the copy is not measured)
  check-keep, rewrite-keep   check and rewrite with -layout keep

and, as a reference for the rewrite, "replace": every file read, written
to NAME.new and renamed over NAME by bench/rewrite_floor_main.cc, on a
fresh copy too: the filesystem's price of replacing files, which no
parsing or checking adds to.

Each step runs once to warm up and check the result (exit code 0, nothing
on standard error), then --runs times, the steps interleaved so that
they share the machine's moods; a target's ratio is the median of the
ratios of its two steps round by round. Wall time, peak resident memory and CPU
times come from the small wrapper bench/measure_main.cc (fork, exec,
wait4). The report ends with a Markdown table ready for the README.

Before measuring, the first corpus is checked: a sample of it, as
generated and as rewritten, must pass javac's parser, and a second rewrite
must change no file that the stability rule covers. The script exits with
1 when any check fails or cannot run (no javac without --no-java, no perf
with --profile), and with 2 for bad arguments or missing tools. The time
targets of the last table are reported, never enforced: times depend on
the machine.
"""

import argparse
import os
import platform
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

MB = 1e6  # throughput and sizes in decimal megabytes, as "30 MB" is meant


class step_result:
    def __init__(self, seconds, max_rss_kb, user, system, code):
        self.seconds = seconds
        self.max_rss_kb = max_rss_kb
        self.user = user
        self.system = system
        self.code = code


def run_measured(measure, argv, cwd, stdout_path, stderr_path):
    """Runs argv once under ferrule_measure; returns its step_result."""
    done = subprocess.run([measure, cwd, stdout_path, stderr_path] + argv,
                          stdout=subprocess.PIPE, check=True)
    seconds, rss, user, system, code = done.stdout.split()
    return step_result(float(seconds), int(rss), float(user), float(system), int(code))


def read_list(list_path):
    """The paths of a response file made of lines -f "PATH"."""
    paths = []
    with open(list_path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith('-f "') and line.endswith('"'):
                paths.append(line[4:-1])
    return paths


class corpus:
    def __init__(self, scale, root, list_path, paths, modern=False):
        self.scale = scale
        self.modern = modern
        # The modern corpus is read with the modern grammar.
        self.label = ("modern %gx" if modern else "%gx") % scale
        self.ferrule_args = ["-source", "17"] if modern else []
        self.root = root
        self.list_path = list_path
        self.paths = paths
        sizes = [os.path.getsize(os.path.join(root, p)) for p in paths]
        self.bytes = sum(sizes)
        self.largest = max(sizes) if sizes else 0
        self.crlf = 0
        self.no_final_eol = 0
        for p in paths:
            with open(os.path.join(root, p), "rb") as f:
                data = f.read()
            self.crlf += b"\r\n" in data
            self.no_final_eol += not data.endswith(b"\n")


def generate(tool, seed, scale, work, modern=False):
    name = ("modern-%gx" if modern else "%gx") % scale
    root = os.path.join(work, "corpus-" + name)
    list_path = os.path.join(work, "list-%s.txt" % name)
    subprocess.run([tool, "-out", root, "-list", list_path, "-seed", str(seed),
                    "-scale", str(scale)] + (["-modern"] if modern else []),
                   check=True, stdout=subprocess.DEVNULL)
    return corpus(scale, root, list_path, read_list(list_path), modern)


def fresh_copy(source, target):
    if os.path.exists(target):
        shutil.rmtree(target)
    subprocess.run(["cp", "-R", source, target], check=True)
    # Let the copy reach the disk now, not while the rewrite is measured.
    subprocess.run(["sync"], check=True)


def tail(path, lines=5):
    with open(path, "rb") as f:
        text = f.read().decode("utf-8", "replace").splitlines()
    return "\n".join(text[:lines])


class bench:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.failures = []

    def steps(self, c):
        """(name, argv, cwd, needs fresh copy) of the steps."""
        ferrule = os.path.abspath(self.args.ferrule)
        procs = [("procs-%d" % n, separate_processes(
            [ferrule] + c.ferrule_args + ["-checkonly", "-checkfixme"],
            split_list(c, n, self.work)), c.root, False) for n in process_counts()]
        copy = os.path.join(self.work, "copy")
        # On a classic corpus, the modern grammar's check too.
        modern_check = [] if c.modern else [
            ("check-modern", [ferrule, "-source", "17", "-checkonly", "-checkfixme",
                              "@" + c.list_path], c.root, False)]
        return modern_check + [
            ("floor", ["cat"] + c.paths, c.root, False),
            ("check", [ferrule] + c.ferrule_args + ["-checkonly", "-checkfixme",
                                                    "@" + c.list_path], c.root, False),
            # Right after the run it is measured against.
            ("check-dir", [ferrule] + c.ferrule_args + ["-checkonly", "-checkfixme", "-dir", "."],
             c.root, False),
            # And the other layout, right after too.
            ("check-keep", [ferrule] + c.ferrule_args + ["-layout", "keep", "-checkonly",
                                                         "-checkfixme", "@" + c.list_path],
             c.root, False),
        ] + [
            ("check-" + fmt, [ferrule] + c.ferrule_args + ["-checkonly", "-checkfixme", "-format",
                                                            fmt, "@" + c.list_path],
             c.root, False)
            for fmt in ("gnu", "checkstyle", "sarif")
        ] + [
            ("check-j%d" % j, [ferrule] + c.ferrule_args + ["-checkonly", "-checkfixme", "-j",
                                                             str(j), "@" + c.list_path],
             c.root, False)
            for j in job_counts()
        ] + [
            # A baseline of every finding, and a diff of every line.
            ("check-baseline", [ferrule] + c.ferrule_args + [
                "-checkonly", "-checkfixme", "-baseline", self.legacy_inputs(c)[0],
                "@" + c.list_path], c.root, False),
            ("check-changes", [ferrule] + c.ferrule_args + [
                "-checkonly", "-checkfixme", "-changes", self.legacy_inputs(c)[1],
                "@" + c.list_path], c.root, False),
        ] + procs + [
            ("replace", [self.args.rewrite_floor_tool] + c.paths, copy, True),
            ("rewrite", [ferrule] + c.ferrule_args + ["-checkfixme", "@" + c.list_path], copy,
             True),
            ("rewrite-keep", [ferrule] + c.ferrule_args + ["-layout", "keep", "-checkfixme",
                                                           "@" + c.list_path], copy, True),
        ] + [
            ("rewrite-j%d" % j, [ferrule] + c.ferrule_args + ["-checkfixme", "-j", str(j),
                                                               "@" + c.list_path],
             copy, True)
            for j in job_counts()
        ]

    def run_step(self, c, name, argv, cwd, needs_copy, label):
        if needs_copy:
            fresh_copy(c.root, cwd)
        out = os.path.join(self.work, "%s.out" % name) \
            if name.startswith("check") or name == "rewrite" else os.devnull
        err = os.path.join(self.work, "%s.err" % name)
        r = run_measured(self.args.measure_tool, argv, cwd, out, err)
        # Write back what the step wrote (a copy rewritten, a report, the
        # SARIF log of 50 MB) before the next step runs: the kernel's
        # writeback would otherwise take cores from it, most of all from a
        # run on every core.
        subprocess.run(["sync"], check=True)
        problem = None
        if r.code != 0:
            problem = "exit code %d" % r.code
        elif os.path.getsize(err) > 0:
            problem = "output on standard error"
        if problem:
            self.failures.append("%s %s (%s): %s\n%s" % (c.label, name, label, problem,
                                                           tail(err)))
        return r

    def rewrite_once(self, c, cwd, what):
        """ferrule -checkfixme @LIST in cwd; its standard output, or None
        (with a failure recorded) when it did not exit with 0 and a silent
        standard error."""
        ferrule = os.path.abspath(self.args.ferrule)
        done = subprocess.run([ferrule] + c.ferrule_args + ["-checkfixme", "@" + c.list_path],
                              cwd=cwd,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        problem = None
        if done.returncode != 0:
            problem = "exit code %d" % done.returncode
        elif done.stderr:
            problem = "output on standard error"
        if problem:
            err = done.stderr.decode("utf-8", "replace").splitlines()
            self.failures.append("%s %s: %s\n%s" % (c.label, what, problem,
                                                       "\n".join(err[:5])))
            return None
        return done.stdout.decode("utf-8", "replace")

    def check_rewrite(self, c):
        """Rewrites a fresh copy of the corpus twice: a sample of the
        first result must pass javac's parser, and the second rewrite must
        change no file that the stability rule covers. Prints what it
        found; each failing check is recorded."""
        copy = os.path.join(self.work, "copy")
        fresh_copy(c.root, copy)
        report = self.rewrite_once(c, copy, "first rewrite of the check")
        if report is None:
            return
        first = {}
        changed_first = 0
        for p in c.paths:
            with open(os.path.join(copy, p), "rb") as f:
                first[p] = f.read()
            with open(os.path.join(c.root, p), "rb") as f:
                changed_first += f.read() != first[p]
        self.javac_check(c, copy, "rewritten ")
        if self.rewrite_once(c, copy, "second rewrite of the check") is None:
            return
        covered = stability_covered(report, c.paths)
        changed, changed_covered = [], []
        for p in c.paths:
            with open(os.path.join(copy, p), "rb") as f:
                if f.read() != first[p]:
                    changed.append(p)
                    if covered.get(p, False):
                        changed_covered.append(p)
        print("rewrite changed %d of %d files; a second pass changed %d, %d of them "
              "covered by the stability rule (%d of %d files are)"
              % (changed_first, len(c.paths), len(changed), len(changed_covered),
                 sum(covered.values()), len(c.paths)))
        if len(covered) != len(c.paths):
            self.failures.append("%s stability check: the report of the first rewrite "
                                 "names %d of %d files" % (c.label, len(covered),
                                                           len(c.paths)))
        if changed_covered:
            self.failures.append("%s stability check: a second rewrite changed %d files "
                                 "that the stability rule covers, e.g.\n  %s"
                                 % (c.label, len(changed_covered),
                                    "\n  ".join(changed_covered[:10])))

    def javac_check(self, c, root, label):
        """javac's parser over every n-th file under root; prints the
        verdict, and records a failure when javac rejects a file or cannot
        run."""
        if self.args.no_java:
            return
        step = max(1, len(c.paths) // self.args.javac_sample)
        files = [os.path.join(root, p) for p in c.paths[::step]]
        here = os.path.dirname(os.path.abspath(__file__))
        release = ["--source", "17"] if c.modern else []
        done = subprocess.run(["java", os.path.join(here, "SyntaxCheck.java")] + release + files,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, cwd=self.work)
        lines = done.stdout.decode("utf-8", "replace").strip().splitlines()
        verdict = "passed" if done.returncode == 0 else "FAILED"
        line = "javac syntax check of %d %sfiles: %s (%s)" % (len(files), label, verdict,
                                                           "; ".join(lines[-4:]))
        print(line)
        if done.returncode != 0:
            self.failures.append("%s %s\n%s" % (c.label, line, "\n".join(lines[:10])))

    def legacy_inputs(self, c):
        """A baseline of all the corpus's findings and a diff that adds
        every line of every file (the largest -changes can be given), made
        once per corpus; their paths."""
        ferrule = os.path.abspath(self.args.ferrule)
        baseline = os.path.join(self.work, "baseline-%s.txt" % c.label)
        changes = os.path.join(self.work, "changes-%s.diff" % c.label)
        if not os.path.exists(baseline):
            subprocess.run([ferrule] + c.ferrule_args + ["-checkonly", "-checkfixme",
                                                         "-writebaseline", baseline,
                                                         "@" + c.list_path],
                           cwd=c.root, check=True, stdout=subprocess.DEVNULL)
            with open(changes, "wb") as out:
                for name in c.paths:
                    with open(os.path.join(c.root, name), "rb") as f:
                        lines = f.read().split(b"\n")
                    if lines and lines[-1] == b"":
                        lines.pop()
                    n = name.encode()
                    out.write(b"diff --git a/%s b/%s\nnew file mode 100644\n--- /dev/null\n"
                              b"+++ b/%s\n@@ -0,0 +1,%d @@\n" % (n, n, n, len(lines)))
                    out.write(b"".join(b"+" + line + b"\n" for line in lines))
        return baseline, changes

    def measure(self, c):
        steps = self.steps(c)
        samples = {name: [] for name, _, _, _ in steps}
        for name, argv, cwd, needs_copy in steps:
            self.run_step(c, name, argv, cwd, needs_copy, "warm-up")
        report = {}
        for path in ("check.out", "rewrite.out", "check-gnu.out", "check-checkstyle.out",
                     "check-sarif.out"):
            report[path] = os.path.getsize(os.path.join(self.work, path))
        # The layouts differ in what they write, never in what they report.
        with open(os.path.join(self.work, "check.out"), "rb") as fixed, \
                open(os.path.join(self.work, "check-keep.out"), "rb") as keep:
            if fixed.read() != keep.read():
                self.failures.append("%s: the report of -layout keep differs from the fixed "
                                     "layout's" % c.label)
        for i in range(self.args.runs):
            for name, argv, cwd, needs_copy in steps:
                samples[name].append(self.run_step(c, name, argv, cwd, needs_copy,
                                                   "run %d" % (i + 1)))
        return samples, report


def process_counts():
    """The numbers of separate processes measured: 2, 4 and 8 where the
    machine has them, and every core."""
    cores = available_cores()
    return sorted(set([j for j in (2, 4, 8) if j <= cores] + [cores]) - {1})


def available_cores():
    return len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else (
        os.cpu_count() or 1)


def split_list(c, n, work):
    """The corpus's list cut into n response files of consecutive files,
    as even as can be; their paths."""
    paths = []
    for k in range(n):
        part = c.paths[len(c.paths) * k // n:len(c.paths) * (k + 1) // n]
        path = os.path.join(work, "list-%s-part-%d-of-%d.txt" % (c.label.replace(" ", "-"), k, n))
        with open(path, "w", encoding="utf-8") as f:
            for p in part:
                f.write('-f "%s"\n' % p)
        paths.append(path)
    return paths


def separate_processes(command, lists):
    """argv of a shell that starts `command @LIST` for each list at once,
    each writing its report next to its list, and waits for them all; it
    exits with 1 when any of them did not exit with 0."""
    script = ('rc=0; pids=; for l in "$@"; do %s "@$l" > "$l.out" & pids="$pids $!"; done; '
              'for p in $pids; do wait "$p" || rc=1; done; exit $rc'
              % " ".join(shlex.quote(a) for a in command))
    return ["sh", "-c", script, "sh"] + lists


def job_counts():
    """The -j values measured besides 1: 0 (every core), and 2, 4 and 8
    where the machine has them."""
    cores = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count()
    return [0] + [j for j in (2, 4, 8) if j <= (cores or 1)]


def stability_covered(report, paths):
    """Whether the stability rule covers each file, from the report of its
    rewrite: rewriting again changes nothing when the parameter names of
    every method and constructor are distinct (the corpus never repeats
    one) and no checked comment repeats a @param, @throws or @exception
    key (reported as "repeatly defined tag"). The report holds one section
    per file, in the order of the list, each headed by the path and a
    colon; a file whose section is not found is left out."""
    covered = {}
    current = None
    following = 0
    for line in report.splitlines():
        if following < len(paths) and line == paths[following] + ":":
            current = paths[following]
            covered[current] = True
            following += 1
        elif current is not None and line.startswith("repeatly defined tag: "):
            covered[current] = False
    return covered


def fmt_ms(seconds):
    return "%.1f" % (seconds * 1000)


def machine_line(args):
    model = platform.processor() or "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    version = "unknown"
    here = os.path.dirname(os.path.abspath(__file__))
    try:
        version = subprocess.run(["git", "-C", here, "describe", "--always", "--dirty"],
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                 check=True).stdout.decode().strip()
    except (OSError, subprocess.CalledProcessError):
        pass
    return ("%d cores (%s), Linux %s, ferrule %s, seed %d, %d runs after a warm-up"
            % (os.cpu_count(), model, platform.release(), version, args.seed, args.runs))


def profile(c, args, work, failures):
    """perf over one check-only and one rewriting run of the first corpus;
    a failure is recorded when perf is missing or fails."""
    if shutil.which("perf") is None:
        print("profile: no perf; try valgrind --tool=callgrind by hand")
        failures.append("--profile: no perf found")
        return
    ferrule = os.path.abspath(args.ferrule)
    copy = os.path.join(work, "copy")
    for name, argv, cwd in (
            ("check", [ferrule, "-checkonly", "-checkfixme", "@" + c.list_path], c.root),
            ("rewrite", [ferrule, "-checkfixme", "@" + c.list_path], copy)):
        if name == "rewrite":
            fresh_copy(c.root, copy)
        data = os.path.join(work, "perf-%s.data" % name)
        recorded = subprocess.run(["perf", "record", "-q", "-F", "4999", "-g", "-o", data,
                                   "--"] + argv, cwd=cwd, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE)
        if recorded.returncode != 0:
            message = "profile %s: perf record failed: %s" % (
                name, recorded.stderr.decode("utf-8", "replace").strip()[:300])
            print(message)
            failures.append(message)
            continue
        shown = subprocess.run(["perf", "report", "-i", data, "--stdio", "--no-children",
                                "--sort", "symbol", "--percent-limit", "1", "-g", "none"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        lines = [l for l in shown.stdout.decode("utf-8", "replace").splitlines()
                 if l.strip() and not l.startswith("#")]
        print("\nProfile of %s at %s (perf, self time, >= 1%%):" % (name, c.label))
        for line in lines[:25]:
            words = line.split()
            while words and words[-1] == "-":
                words.pop()
            print("  " + " ".join(words))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(here, "..", "build", "release"),
                        help="the build directory that holds the programs")
    parser.add_argument("--ferrule", help="default: BUILD/ferrule")
    parser.add_argument("--corpus-tool", help="default: BUILD/bench/ferrule_corpus")
    parser.add_argument("--measure-tool", help="default: BUILD/bench/ferrule_measure")
    parser.add_argument("--rewrite-floor-tool",
                        help="default: BUILD/bench/ferrule_rewrite_floor")
    parser.add_argument("--scales", default="1,2,4",
                        help="corpus sizes as multiples of 3000 files (default 1,2,4)")
    parser.add_argument("--runs", type=int, default=5, help="measured runs per step")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--javac-sample", type=int, default=300,
                        help="files of the first corpus checked with javac's parser, as "
                        "generated and as rewritten (default 300)")
    parser.add_argument("--no-java", action="store_true",
                        help="skip the javac check (it fails the run when java and javac "
                        "are missing)")
    parser.add_argument("--work", help="directory to use instead of a temporary one (kept)")
    parser.add_argument("--keep", action="store_true", help="keep the temporary directory")
    parser.add_argument("--modern-scale", type=float, default=1,
                        help="size of the modern corpus (Java 17 constructs, read with "
                        "-source 17), as a multiple of 3000 files; 0: none (default 1)")
    parser.add_argument("--large-methods", type=int, default=2000000,
                        help="methods of the one large file whose peak RSS is measured and "
                        "checked (default 2000000, about 140 MB); 0: none")
    parser.add_argument("--hostile-comment-mb", type=int, default=100,
                        help="size in MB of the one comment of the hostile inputs whose peak "
                        "RSS is measured and checked (default 100; 0: none of them)")
    parser.add_argument("--profile", action="store_true",
                        help="also show a perf profile of one run of each ferrule step")
    args = parser.parse_args()
    if args.runs < 1:
        parser.error("--runs must be at least 1")
    if args.javac_sample < 1:
        parser.error("--javac-sample must be at least 1 (--no-java skips the check)")
    if not args.no_java:
        missing = [tool for tool in ("java", "javac") if shutil.which(tool) is None]
        if missing:
            print("run_bench: %s not found: the javac syntax check cannot run; install a "
                  "JDK (Debian: default-jdk-headless) or pass --no-java" % " and ".join(missing),
                  file=sys.stderr)
            return 1
    scales = [float(s) for s in args.scales.split(",") if s]
    args.ferrule = os.path.abspath(args.ferrule or os.path.join(args.build, "ferrule"))
    args.corpus_tool = os.path.abspath(
        args.corpus_tool or os.path.join(args.build, "bench", "ferrule_corpus"))
    args.measure_tool = os.path.abspath(
        args.measure_tool or os.path.join(args.build, "bench", "ferrule_measure"))
    args.rewrite_floor_tool = os.path.abspath(
        args.rewrite_floor_tool or os.path.join(args.build, "bench", "ferrule_rewrite_floor"))
    for tool in (args.ferrule, args.corpus_tool, args.measure_tool, args.rewrite_floor_tool):
        if not os.access(tool, os.X_OK):
            parser.error("%s is missing: build it first (make bench does)" % tool)

    work = args.work or tempfile.mkdtemp(prefix="ferrule-bench-")
    os.makedirs(work, exist_ok=True)
    keep = args.keep or args.work is not None
    b = bench(args, work)
    results = []
    try:
        print("machine: " + machine_line(args))
        print("work directory: " + work)
        runs = [(scale, False) for scale in scales]
        if args.modern_scale > 0:
            runs.append((args.modern_scale, True))
        for n, (scale, modern) in enumerate(runs):
            t = time.perf_counter()
            try:
                c = generate(args.corpus_tool, args.seed, scale, work, modern)
            except (OSError, subprocess.CalledProcessError) as e:
                b.failures.append("%s: the corpus could not be generated: %s"
                                  % (("modern %gx" if modern else "%gx") % scale, e))
                break
            print("corpus %s: %d files, %.1f MB, largest %.0f kB, %d with CR LF, "
                  "%d without final line end (generated in %.1f s)"
                  % (c.label, len(c.paths), c.bytes / MB, c.largest / 1e3, c.crlf,
                     c.no_final_eol, time.perf_counter() - t))
            if n == 0 or modern:
                if args.no_java:
                    print("javac syntax check: not run (--no-java)")
                b.javac_check(c, c.root, "")
                b.check_rewrite(c)
            samples, report = b.measure(c)
            print("  report on stdout: %.1f MB check-only, %.1f MB rewriting; check-only as "
                  "gnu %.1f MB, checkstyle %.1f MB, sarif %.1f MB"
                  % (report["check.out"] / MB, report["rewrite.out"] / MB,
                     report["check-gnu.out"] / MB, report["check-checkstyle.out"] / MB,
                     report["check-sarif.out"] / MB))
            for name, runs in samples.items():
                times = [r.seconds for r in runs]
                print("  %-12s median %8s ms  min %8s  max %8s  user %.3f s  sys %.3f s  "
                      "peak RSS %.1f MiB" % (
                          name, fmt_ms(statistics.median(times)), fmt_ms(min(times)),
                          fmt_ms(max(times)), statistics.median(r.user for r in runs),
                          statistics.median(r.system for r in runs),
                          max(r.max_rss_kb for r in runs) / 1024))
            results.append((c, samples))
            sys.stdout.flush()
        if args.profile and results:
            profile(results[0][0], args, work, b.failures)
        if args.large_methods > 0:
            large_file(args, work, b.failures)
        if args.hostile_comment_mb > 0:
            hostile_inputs(args, work, b.failures)
    finally:
        if keep:
            print("kept " + work)
        else:
            shutil.rmtree(work, ignore_errors=True)

    if results:
        print_table(args, results)
    b.failures.extend(memory_failures(results))
    if b.failures:
        print("\nFAILURES (%d):" % len(b.failures))
        for f in b.failures[:10]:
            print(f)
        return 1
    return 0


def large_file(args, work, failures):
    """One class of --large-methods methods in one file, checked and
    rewritten once each: its peak RSS must stay within 3 x its size plus
    16 MiB, as for the corpus."""
    path = os.path.join(work, "Large.java")
    with open(path, "w") as f:
        f.write("class Large {\n")
        for start in range(0, args.large_methods, 100000):
            f.write("".join("\tint method%07d(int alpha, int beta) { return alpha + beta; }\n" % i
                            for i in range(start, min(start + 100000, args.large_methods))))
        f.write("}\n")
    size = os.path.getsize(path)
    limit = 3 * size / 1048576 + 16
    for label, argv in (("check", [args.ferrule, "-checkonly", "-f", path]),
                        ("rewrite", [args.ferrule, "-f", path])):
        r = run_measured(args.measure_tool, argv, work, os.devnull,
                         os.path.join(work, "large.err"))
        rss = r.max_rss_kb / 1024
        print("large file, %d methods, %.1f MB: %s %s ms, peak RSS %.1f MiB of %.1f MiB"
              % (args.large_methods, size / MB, label, fmt_ms(r.seconds), rss, limit))
        if r.code != 0:
            failures.append("large file %s: exit code %d" % (label, r.code))
        elif rss > limit:
            failures.append("large file %s: peak RSS %.1f MiB is over the limit of %.1f MiB"
                            % (label, rss, limit))
    os.remove(path)


def hostile_inputs(args, work, failures):
    """Inputs built to make memory grow: one comment of --hostile-comment-mb
    MB (with line feeds, and again with CR LF), one method of 100,000
    parameters (about 1.2 MB) and one comment of 100,000 @param tags (about
    2.4 MB), each checked, rewritten and shown as a diff once in each
    layout; the peak RSS is checked against 3 x the file plus 16 MiB."""
    def comment_lines(f, line_end):
        f.write("class C {" + line_end + "\t/**" + line_end)
        line = "\t * " + "text " * 19 + line_end
        for _ in range(args.hostile_comment_mb * 1000000 // len(line)):
            f.write(line)
        f.write("\t */" + line_end + "\tint x;" + line_end + "}" + line_end)

    def one_comment(f):
        comment_lines(f, "\n")

    def one_comment_crlf(f):
        comment_lines(f, "\r\n")

    def parameters(f):
        f.write("class P {\n\t/** m. */\n\tvoid m(")
        f.write(", ".join("int a%d" % i for i in range(100000)))
        f.write(") {}\n}\n")

    def param_tags(f):
        f.write("class T {\n\t/**\n\t * m.\n")
        f.write("".join("\t * @param a%d the a\n" % i for i in range(100000)))
        f.write("\t */\n\tvoid m(int a0) {}\n}\n")

    for name, label, write in (("Comment.java", "one comment", one_comment),
                               ("CommentCrlf.java", "one comment with CR LF", one_comment_crlf),
                               ("Params.java", "100,000 parameters", parameters),
                               ("Tags.java", "100,000 @param tags", param_tags)):
        source = os.path.join(work, name)
        with open(source, "w", newline="") as f:
            write(f)
        size = os.path.getsize(source)
        limit = 3 * size / 1048576 + 16
        for step, argv in (("check", ["-checkonly"]), ("rewrite", []), ("diff", ["-diff"]),
                           ("check, keep layout", ["-checkonly", "-layout", "keep"]),
                           ("rewrite, keep layout", ["-layout", "keep"]),
                           ("diff, keep layout", ["-diff", "-layout", "keep"])):
            path = os.path.join(work, "hostile-" + name)
            shutil.copyfile(source, path)
            r = run_measured(args.measure_tool, [args.ferrule] + argv + ["-f", path], work,
                             os.devnull, os.path.join(work, "hostile.err"))
            rss = r.max_rss_kb / 1024
            print("hostile input, %s, %.1f MB: %s %s ms, peak RSS %.1f MiB of %.1f MiB"
                  % (label, size / MB, step, fmt_ms(r.seconds), rss, limit))
            if r.code != 0:
                failures.append("hostile input %s %s: exit code %d" % (label, step, r.code))
            elif rss > limit:
                failures.append("hostile input %s %s: peak RSS %.1f MiB is over the limit of "
                                "%.1f MiB" % (label, step, rss, limit))
            os.remove(path)
        os.remove(source)


def memory_limit_mib(c):
    """The peak resident memory a ferrule run over corpus c may reach."""
    return 3 * c.largest / 1048576 + 16


def peak_rss_mib(samples):
    return max(r.max_rss_kb for name in ("check", "rewrite") for r in samples[name]) / 1024


def memory_failures(results):
    """One line for each corpus whose ferrule runs went over the memory
    limit: unlike the times, memory does not depend on the machine's load."""
    return ["%s: peak RSS %.1f MiB of ferrule is over the limit of %.1f MiB (3 x largest "
            "file + 16 MiB)" % (c.label, peak_rss_mib(samples), memory_limit_mib(c))
            for c, samples in results if peak_rss_mib(samples) > memory_limit_mib(c)]


def print_table(args, results):
    print("\n" + "Machine: " + machine_line(args) + ". Times are medians, spread min-max;"
          " MB = 10^6 bytes; peak RSS (MiB) from wait4.\n")
    print("| corpus | step | time ms | spread ms | MB/s | files/s | peak RSS MiB | x floor |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    medians = {}
    labels = {"floor": "cat (floor)", "check": "-checkonly",
              "check-modern": "-checkonly -source 17",
              "check-gnu": "-checkonly -format gnu",
              "check-checkstyle": "-checkonly -format checkstyle",
              "check-sarif": "-checkonly -format sarif",
              "check-dir": "-checkonly -dir",
              "check-baseline": "-checkonly -baseline (all findings)",
              "check-changes": "-checkonly -changes (every line)",
              "replace": "replace only (reference)", "rewrite": "rewrite",
              "check-keep": "-checkonly -layout keep", "rewrite-keep": "rewrite -layout keep"}
    for j in job_counts():
        labels["check-j%d" % j] = "-checkonly -j %d" % j
        labels["rewrite-j%d" % j] = "rewrite -j %d" % j
    for n in process_counts():
        labels["procs-%d" % n] = "-checkonly, %d processes" % n
    for c, samples in results:
        floor = statistics.median(r.seconds for r in samples["floor"])
        for name, runs in samples.items():
            times = [r.seconds for r in runs]
            med = statistics.median(times)
            medians[(c.label, name)] = med
            rss = max(r.max_rss_kb for r in runs) / 1024
            print("| %s: %d files, %.1f MB | %s | %s | %s-%s | %.0f | %.0f | %.1f | %.2f |" % (
                c.label, len(c.paths), c.bytes / MB, labels[name], fmt_ms(med),
                fmt_ms(min(times)), fmt_ms(max(times)), c.bytes / MB / med,
                len(c.paths) / med, rss, med / floor))

    print("\n| target | " + " | ".join(c.label for c, _ in results) + " | limit |")
    print("|---|" + "---:|" * len(results) + "---|")

    def row(label, values, limit):
        print("| %s | %s | %s |" % (label, " | ".join(values), limit))

    # A target's ratio is the median of its ratios round by round: the two
    # steps of a round ran a few seconds apart, in the same mood of the
    # machine, where the medians of each may come from different moods.
    runs_of = {c.label: samples for c, samples in results}

    def paired(label, name, reference):
        a, b = runs_of[label][name], runs_of[label][reference]
        return statistics.median(x.seconds / y.seconds for x, y in zip(a, b))

    row("-checkonly / floor",
        ["%.2f" % paired(c.label, "check", "floor") for c, _ in results],
        "at most 1.5")
    for fmt, limit in (("gnu", "at most 1.10"), ("checkstyle", "at most 1.10"),
                       ("sarif", "at most 1.25")):
        row("-checkonly -format %s / text" % fmt,
            ["%.2f" % paired(c.label, "check-" + fmt, "check")
             for c, _ in results], limit)
    row("-checkonly -dir / -checkonly @list",
        ["%.2f" % paired(c.label, "check-dir", "check")
         for c, _ in results], "at most 1.05")
    row("-checkonly -baseline (all findings) / -checkonly",
        ["%.2f" % paired(c.label, "check-baseline", "check")
         for c, _ in results], "at most 1.05")
    row("-checkonly -changes (every line) / -checkonly",
        ["%.2f" % paired(c.label, "check-changes", "check")
         for c, _ in results], "-")
    for j in job_counts():
        row("-checkonly -j %d / floor" % j,
            ["%.2f" % paired(c.label, "check-j%d" % j, "floor")
             for c, _ in results], "at most 0.5" if j == 0 else "-")
        row("-checkonly -j %d / -j 1" % j,
            ["%.2f" % paired(c.label, "check-j%d" % j, "check")
             for c, _ in results], "at most 0.3" if j == 0 else "-")
        row("rewrite -j %d / rewrite" % j,
            ["%.2f" % paired(c.label, "rewrite-j%d" % j, "rewrite")
             for c, _ in results], "at most 0.5" if j == 0 else "-")
    row("rewrite / floor",
        ["%.2f" % paired(c.label, "rewrite", "floor") for c, _ in results],
        "at most 5")
    row("-checkonly -layout keep / -checkonly",
        ["%.2f" % paired(c.label, "check-keep", "check")
         for c, _ in results], "at most 1")
    row("rewrite -layout keep / rewrite",
        ["%.2f" % paired(c.label, "rewrite-keep", "rewrite")
         for c, _ in results], "at most 1")
    row("rewrite / replace only (reference)",
        ["%.2f" % paired(c.label, "rewrite", "replace")
         for c, _ in results], "at most 1.15")
    mem = ["%.1f of %.1f" % (peak_rss_mib(samples), memory_limit_mib(c))
           for c, samples in results]
    row("peak RSS MiB of limit (3 x largest file + 16 MiB)", mem,
        "within the limit (checked)")
    base = results[0][0]
    for name in ("floor", "check", "replace", "rewrite"):
        row("growth of %s time vs %s" % (labels[name], base.label),
            ["%.2f (files x%.1f)" % (medians[(c.label, name)] / medians[(base.label, name)],
                                     len(c.paths) / len(base.paths)) if not c.modern else "-"
             for c, _ in results],
            "4x corpus: at most 4.4")
    # The modern grammar on the classic corpus of its scale.
    modern_rows = []
    for c, _ in results:
        classic = "%gx" % c.scale
        if c.modern or (classic, "check-modern") not in medians:
            modern_rows.append("-")
        else:
            modern_rows.append("%.2f" % paired(classic, "check-modern", "check"))
    row("-checkonly -source 17 / -checkonly, classic corpus", modern_rows, "at most 1.25")
    print_speed_up(results, medians)


def print_speed_up(results, medians):
    """The check-only run's speed-up over -j 1 with 1, 2, 4, 8 and every
    core, beside that of as many separate processes over a part of the
    files each (the bound: nothing is shared but the machine)."""
    cores = available_cores()
    counts = sorted(set([1] + [n for n in (2, 4, 8) if n <= cores] + [cores]))
    print("\n| corpus | cores | -checkonly -j N ms | speed-up | N processes ms | speed-up "
          "| -j N / N processes |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for c, _ in results:
        one = medians[(c.label, "check")]
        for n in counts:
            j = 0 if n == cores else n
            threads = one if n == 1 else medians.get((c.label, "check-j%d" % j))
            procs = one if n == 1 else medians.get((c.label, "procs-%d" % n))
            if threads is None or procs is None:
                continue
            print("| %s | %d%s | %s | %.2f | %s | %.2f | %.2f |" % (
                c.label, n, " (-j 0)" if n == cores and n != 1 else "", fmt_ms(threads),
                one / threads, fmt_ms(procs), one / procs, threads / procs))


if __name__ == "__main__":
    sys.exit(main())
