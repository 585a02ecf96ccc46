#!/usr/bin/env python3
"""The benchmark report: builds the release benchmarks when needed, runs every
benchmark program three times (each run whole, as one process), and prints
for each benchmark its median figure over the runs, its goal and the ratio,
with the machine's load at the start and at the end.

A benchmark states its figures as counters, each goal (an upper bound) as the
counter of the same name followed by "_goal" (bench/Figures.h). A benchmark
without a goal is a reference: its time is printed with no ratio. A figure
over its goal is printed with its ratio like any other; a benchmark that
stopped with an error is printed with the error.

    bench/report.py                     build, run all three times, print
    bench/report.py --filter Chat       only the benchmarks matching a regex
    bench/report.py --alone             each benchmark in a process of its own
    bench/report.py --runs 5 --no-build
"""

import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAMS = ["benchmarks", "allocation_benchmarks"]
GOAL = "_goal"


def build(preset):
    launcher = []
    if shutil.which("ccache"):
        launcher = ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
    # gcc's -O3 warns where the dev build does not (false stringop alarms): not a gate here.
    subprocess.run(["cmake", "--preset", preset, "-DGAME_WERROR=OFF"] + launcher, cwd=ROOT, check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", preset, "-j", "6", "--target"] + PROGRAMS, cwd=ROOT, check=True)


def load():
    uptime = subprocess.run(["uptime"], capture_output=True, text=True).stdout.strip()
    return "%s; %d cores" % (uptime, os.cpu_count() or 0)


def run_once(program, bench_filter, log):
    """One whole run of a program: its benchmark entries from the JSON output,
    and what went wrong with the run (None when nothing did)."""
    with tempfile.NamedTemporaryFile(suffix=".json", delete=False) as out:
        path = out.name
    try:
        args = [program, "--benchmark_out=" + path, "--benchmark_out_format=json"]
        if bench_filter:
            args.append("--benchmark_filter=" + bench_filter)
        # The programs' own lines (the game's log, the console table) go to the log.
        log.flush()
        rc = subprocess.run(args, cwd=ROOT, stdout=log, stderr=log, check=False).returncode
        with open(path) as f:
            text = f.read()
        try:
            entries = json.loads(text).get("benchmarks", []) if text.strip() else []
        except json.JSONDecodeError:
            entries = []
        return entries, (None if rc == 0 else "exit code %d" % rc)
    finally:
        os.unlink(path)


def names(program, bench_filter):
    args = [program, "--benchmark_list_tests"]
    if bench_filter:
        args.append("--benchmark_filter=" + bench_filter)
    out = subprocess.run(args, cwd=ROOT, capture_output=True, text=True).stdout
    return [line.strip() for line in out.splitlines() if line.strip()]


def figures(entry):
    """(name, value, goal) for each figure of one entry; one reference line without a goal."""
    out = []
    for key, goal in entry.items():
        if key.endswith(GOAL) and key[: -len(GOAL)] in entry:
            out.append((key[: -len(GOAL)], float(entry[key[: -len(GOAL)]]), float(goal)))
    if not out:
        out.append(("time_" + entry.get("time_unit", "ns"), float(entry.get("real_time", 0)), None))
    return sorted(out, key=lambda f: f[0])


def ratio_text(value, goal):
    if goal is None:
        return "reference", ""
    if goal == 0:
        return ("0" if value == 0 else "inf"), ("met" if value <= 0 else "OVER")
    ratio = value / goal
    return "%.3f" % ratio, ("met" if ratio <= 1 else "OVER")


def number(v):
    return "%.4g" % v


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--preset", default="release")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--filter", default="", help="a regular expression of benchmark names")
    parser.add_argument("--alone", action="store_true", help="run each benchmark in a process of its own")
    parser.add_argument("--no-build", action="store_true", help="use the programs as they are")
    parser.add_argument("--log", default="", help="where the programs' own output goes (default: a file in /tmp)")
    args = parser.parse_args()

    if not args.no_build:
        build(args.preset)
    programs = [os.path.join(ROOT, "build", args.preset, "bench", p) for p in PROGRAMS]
    missing = [p for p in programs if not os.path.exists(p)]
    if missing:
        sys.exit("not built: " + ", ".join(missing))

    log_path = args.log or os.path.join(tempfile.gettempdir(), "bench-report-%d.log" % os.getpid())
    start_load = load()
    print("load at start: " + start_load, flush=True)

    # What one run is: each program whole, or each benchmark by itself.
    jobs = []
    for program in programs:
        if args.alone:
            jobs += [(program, "^" + re.escape(name) + "$", name) for name in names(program, args.filter)]
        else:
            jobs.append((program, args.filter, os.path.basename(program)))

    order = []  # benchmark names in the programs' order
    values = {}  # (benchmark, figure) -> values over the runs
    goals = {}
    errors = {}
    failed = []  # runs that did not end well
    with open(log_path, "w") as log:
        for run in range(args.runs):
            for program, bench_filter, what in jobs:
                print("run %d of %d: %s" % (run + 1, args.runs, what), flush=True)
                entries, problem = run_once(program, bench_filter, log)
                if problem:
                    failed.append("run %d of %s: %s" % (run + 1, what, problem))
                for entry in entries:
                    if entry.get("run_type", "iteration") != "iteration":
                        continue
                    name = entry.get("run_name", entry["name"])
                    if name not in order:
                        order.append(name)
                    if entry.get("error_occurred"):
                        errors.setdefault(name, []).append(entry.get("error_message", "error"))
                        continue
                    for fig, value, goal in figures(entry):
                        values.setdefault((name, fig), []).append(value)
                        goals[(name, fig)] = goal

    rows = []
    for name in order:
        for (bench, fig), vals in values.items():
            if bench != name:
                continue
            goal = goals[(bench, fig)]
            median = statistics.median(vals)
            ratio, verdict = ratio_text(median, goal)
            rows.append([name, fig, number(median), "-" if goal is None else number(goal), ratio, verdict,
                         " ".join(number(v) for v in vals)])
        if name in errors:
            rows.append([name, "-", "", "", "", "ERROR", "; ".join(sorted(set(errors[name])))])

    header = ["benchmark", "figure", "median", "goal", "ratio", "", "runs"]
    widths = [max(len(str(r[i])) for r in rows + [header]) for i in range(len(header))]
    for r in [header] + rows:
        print("  ".join(str(c).ljust(widths[i]) for i, c in enumerate(r)).rstrip())
    held = [r for r in rows if r[5]]
    met = sum(1 for r in held if r[5] == "met")
    print("%d of %d figures with a goal within it; %d references" % (met, len(held), len(rows) - len(held)))
    for line in failed:
        print("FAILED " + line)
    print("load at start: " + start_load)
    print("load at end:   " + load())
    print("the programs' own output: " + log_path)


if __name__ == "__main__":
    main()
