#!/usr/bin/env python3
"""orvanel's solver side by side with MiniZinc + Gecode on a public set.

    bench/solve-vs-minizinc.py SET [--time-limit S] [--sample K] [--offset O]
                               [--orvanel PATH] [--csv FILE]

SET: j30 j60 j120 (PSPLIB single-mode), mm-j10 .. mm-j20 (PSPLIB
multi-mode), mmlib100.  Every instance of the set (or K spread evenly over
it) is solved once by each, one after the other on one core:

  orvanel info FILE --solve --time-limit S        (CPU seconds)
  minizinc --solver gecode -p 1 (bench/minizinc/rcpsp.mzn or mrcpsp.mzn)
           with S seconds of solving after its own compilation (wall clock:
           MiniZinc has no CPU limit; run on a quiet core, e.g. under nice)

and compared with the published best known upper bounds (jNN-optimum.csv,
jNNopt.mm; for MMLIB100 the best objective of the two commercial solvers
in solver-results/).  Prints a line per instance and, per solver, the
instances at the best known upper bound, those proved optimal and the mean
gap, with orvanel's figures as ratios to the peer's.

Needs the Debian packages minizinc and libgecodeflatzinc49.  A benchmark,
not a test: it takes about 2 x S seconds per instance.
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA = os.path.join(ROOT, "..", "shared", "data")


def best_known(set_name):
    """(file path, best known upper bound) of every instance of the set."""
    out = []
    if set_name == "mmlib100":
        best = {}
        for name in ("mmlib100-CPO-4W.csv", "mmlib100-Optal-4W-2FDS.csv"):
            with open(os.path.join(DATA, "solver-results", name)) as f:
                for line in f:
                    fields = line.strip().split(";")
                    if len(fields) < 5 or fields[0] == "Model name":
                        continue
                    stem = fields[0].split("_", 3)[-1]
                    value = int(fields[3])
                    best[stem] = min(best.get(stem, value), value)
        for stem in sorted(best):
            out.append((os.path.join(DATA, "mmlib100", stem + ".mm"), best[stem]))
        return out
    if set_name.startswith("mm-"):
        name = set_name[3:]
        with open(os.path.join(DATA, "psplib-mm", name + "opt.mm")) as f:
            for line in f:
                fields = line.replace(",", " ").split()
                if len(fields) < 3 or not all(x.isdigit() for x in fields[:3]):
                    continue
                parameter, instance, makespan = map(int, fields[:3])
                if makespan >= 16384:
                    continue
                out.append((os.path.join(DATA, "psplib-mm", name, "%s%d_%d.mm" % (name, parameter, instance)), makespan))
        return out
    with open(os.path.join(DATA, "psplib-sm", set_name + "-optimum.csv")) as f:
        for line in f:
            problem, _, value = line.strip().partition(",")
            if problem == "problem" or not value:
                continue
            out.append((os.path.join(DATA, "psplib-sm", set_name, problem), int(value.split("..")[-1])))
    return out


def read_psplib(path):
    """Tasks of a PSPLIB / MMLIB file: modes (duration, requests), successors,
    capacities; renewable resources first."""
    lines = open(path).read().splitlines()
    renewable = nonrenewable = 0
    for line in lines:
        m = re.match(r"\s*-\s*renewable\s*:\s*(\d+)", line)
        if m:
            renewable = int(m.group(1))
        m = re.match(r"\s*-\s*nonrenewable\s*:\s*(\d+)", line)
        if m:
            nonrenewable = int(m.group(1))
    resources = renewable + nonrenewable
    section, successors, modes, capacity, job = None, {}, {}, None, 0
    for line in lines:
        if line.strip().startswith("PRECEDENCE RELATIONS"):
            section = "precedence"
            continue
        if line.strip().startswith("REQUESTS/DURATIONS"):
            section = "requests"
            continue
        if line.replace(" ", "").startswith("RESOURCEAVAILABILITIES"):
            section = "capacity"
            continue
        tokens = line.split()
        if not tokens or not all(t.lstrip("-").isdigit() for t in tokens):
            continue
        numbers = list(map(int, tokens))
        if section == "precedence":
            successors[numbers[0]] = numbers[3:3 + numbers[2]]
        elif section == "requests":
            if len(numbers) == 3 + resources:
                job = numbers[0]
                numbers = numbers[1:]
            modes.setdefault(job, []).append((numbers[1], numbers[2:2 + resources]))
        elif section == "capacity" and capacity is None:
            capacity = numbers[:resources]
    jobs = sorted(successors)
    return jobs, modes, successors, capacity, renewable


def write_dzn(path, dzn):
    jobs, modes, successors, capacity, renewable = read_psplib(path)
    index = {j: k + 1 for k, j in enumerate(jobs)}
    suc = "[" + ", ".join("{" + ", ".join(str(index[s]) for s in successors[j]) + "}" for j in jobs) + "]"
    multi = any(len(modes[j]) > 1 for j in jobs) or len(capacity) > renewable
    with open(dzn, "w") as f:
        if not multi:
            f.write("n_res = %d;\nrc = %s;\nn_tasks = %d;\n" % (renewable, capacity[:renewable], len(jobs)))
            f.write("d = %s;\n" % [modes[j][0][0] for j in jobs])
            rows = " | ".join(", ".join(str(modes[j][0][1][r]) for j in jobs) for r in range(renewable))
            f.write("rr = [| %s |];\nsuc = %s;\n" % (rows, suc))
            return "rcpsp.mzn"
        options, sets = [], []
        for j in jobs:
            first = len(options) + 1
            options.extend(modes[j])
            sets.append("%d..%d" % (first, len(options)))
        nres = len(capacity) - renewable
        f.write("n_res = %d;\nrc = %s;\nn_nres = %d;\nnc = %s;\n" % (renewable, capacity[:renewable], nres,
                                                                     capacity[renewable:]))
        f.write("n_tasks = %d;\nn_opt = %d;\nmodes = [%s];\n" % (len(jobs), len(options), ", ".join(sets)))
        f.write("mdur = %s;\n" % [o[0] for o in options])
        for name, first, count in (("mrr", 0, renewable), ("mnr", renewable, nres)):
            if count == 0:
                f.write("%s = array2d(1..0, 1..%d, []);\n" % (name, len(options)))
                continue
            rows = " | ".join(", ".join(str(o[1][first + r]) for o in options) for r in range(count))
            f.write("%s = [| %s |];\n" % (name, rows))
        f.write("suc = %s;\n" % suc)
        return "mrcpsp.mzn"


def run_orvanel(orvanel, path, seconds):
    out = subprocess.run([orvanel, "info", path, "--solve", "--time-limit", str(seconds)], capture_output=True,
                         text=True).stdout
    fields = dict(line.split(": ", 1) for line in out.splitlines() if ": " in line)
    if fields.get("makespan", "none") == "none":
        return None, False
    return int(fields["makespan"]), fields.get("optimal") == "yes"


def run_minizinc(path, seconds, work):
    dzn = os.path.join(work, "instance.dzn")
    model = os.path.join(HERE, "minizinc", write_dzn(path, dzn))
    # The compilation's own time is added to the limit, which counts it.
    start = time.monotonic()
    subprocess.run(["minizinc", "--solver", "gecode", "-c", model, dzn, "--fzn", os.path.join(work, "m.fzn"),
                    "--ozn", os.path.join(work, "m.ozn")], capture_output=True)
    compile_ms = int((time.monotonic() - start) * 1000)
    out = subprocess.run(["minizinc", "--solver", "gecode", "-p", "1", "--time-limit",
                          str(int(seconds * 1000) + compile_ms), model, dzn], capture_output=True, text=True).stdout
    values = re.findall(r"makespan = (\d+);", out)
    if not values:
        return None, False
    return int(values[-1]), "==========" in out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("set")
    parser.add_argument("--time-limit", type=float, default=1.0)
    parser.add_argument("--sample", type=int, default=0)
    parser.add_argument("--offset", type=int, default=0)
    parser.add_argument("--orvanel", default=os.path.join(ROOT, "build", "cli", "orvanel"))
    parser.add_argument("--csv")
    a = parser.parse_args()
    instances = best_known(a.set)
    if a.sample and a.sample < len(instances):
        instances = [instances[(k * len(instances) // a.sample + a.offset) % len(instances)] for k in range(a.sample)]
    figures = {"orvanel": [0, 0, 0.0, 0], "minizinc+gecode": [0, 0, 0.0, 0]}  # at best, optimal, gap sum, solved
    rows = open(a.csv, "w") if a.csv else None
    if rows:
        rows.write("file,best,orvanel,orvanel_optimal,minizinc,minizinc_optimal\n")
    with tempfile.TemporaryDirectory() as work:
        for path, best in instances:
            results = {"orvanel": run_orvanel(a.orvanel, path, a.time_limit),
                       "minizinc+gecode": run_minizinc(path, a.time_limit, work)}
            text = os.path.basename(path).ljust(16) + " best %5d" % best
            for name, (value, optimal) in results.items():
                f = figures[name]
                if value is None:
                    text += "  %s -" % name
                    continue
                f[0] += value <= best
                f[1] += optimal
                f[2] += 100.0 * (value - best) / best
                f[3] += 1
                text += "  %s %5d%s" % (name, value, "*" if optimal else " ")
            print(text, flush=True)
            if rows:
                o, m = results["orvanel"], results["minizinc+gecode"]
                rows.write("%s,%d,%s,%d,%s,%d\n" % (os.path.basename(path), best, o[0], o[1], m[0], m[1]))
    n = len(instances)
    print("\n%s at %g s per instance, %d instances (* optimal proved)" % (a.set, a.time_limit, n))
    for name, f in figures.items():
        print("  %-16s at best known %4d (%5.1f%%)  optimal %4d (%5.1f%%)  mean gap %.3f%%  solved %d" %
              (name, f[0], 100.0 * f[0] / n, f[1], 100.0 * f[1] / n, f[2] / max(1, f[3]), f[3]))
    o, m = figures["orvanel"], figures["minizinc+gecode"]
    print("  ratios orvanel / peer: at best known %.2f, optimal %.2f, mean gap %s" %
          (o[0] / max(1, m[0]), o[1] / max(1, m[1]),
           "%.2f" % ((o[2] / max(1, o[3])) / (m[2] / max(1, m[3]))) if m[2] > 0 else "n/a (peer gap 0)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
