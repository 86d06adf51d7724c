#!/usr/bin/env python3
"""Times exec to the first paint, and the idle memory, of the program beside a bare Qt window.

Runs corvane-startup and bare-window (built beside this script's CMakeLists)
in turns, REPS pairs, and prints each one's median and range and the ratio
taken pair by pair. Under QT_QPA_PLATFORM as set (offscreen when unset).
With --shared-contexts it also runs the program as it started when main set
Qt::AA_ShareOpenGLContexts (OpenGL loaded before the first paint).
--directory URL points the program's splash and launcher at that directory
server (the demo service's http address, say) instead of the build's.
--breakdown also prints the idle resident memory per mapping group (median
kB), the program's beside the bare window's, largest difference first.
Usage: startup-compare.py BUILD_DIR [--reps 9] [--shared-contexts] [--directory URL] [--breakdown]
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run(command, env):
    start = time.time_ns()
    output = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            stdin=subprocess.DEVNULL, timeout=120).stdout.decode(errors="replace")
    figures = {}
    groups = {}
    for line in output.splitlines():
        parts = line.split()
        if len(parts) == 2:
            figures[parts[0]] = float(parts[1])
        elif len(parts) == 4 and parts[0] == "rss_kb" and parts[1] == "idle":
            groups[parts[2]] = int(parts[3])
    if "first_paint_epoch_ns" not in figures or "idle_rss_mb" not in figures:
        sys.exit(f"no figures from {command[0]}:\n{output}")
    return (figures["first_paint_epoch_ns"] - start) / 1e6, figures["idle_rss_mb"], groups


def spread(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"


def print_breakdown(results):
    """Median idle kB per mapping group of each program, largest excess over the bare window first."""
    medians = {}
    for name, values in results.items():
        names = set().union(*(v[2].keys() for v in values))
        medians[name] = {g: statistics.median([v[2].get(g, 0) for v in values]) for g in names}
    bare = medians["bare"]
    others = [name for name in medians if name != "bare"]
    every = set().union(*medians.values())
    rows = sorted(every, key=lambda g: -max(medians[n].get(g, 0) - bare.get(g, 0) for n in others))
    print("idle resident kB per mapping (median): " + "  ".join(others) + "  bare")
    for group in rows:
        cells = [medians[n].get(group, 0) for n in others] + [bare.get(group, 0)]
        if max(cells) >= 64:
            print(f"  {group:40s} " + " ".join(f"{c:8.0f}" for c in cells))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--reps", type=int, default=9)
    parser.add_argument("--shared-contexts", action="store_true")
    parser.add_argument("--directory")
    parser.add_argument("--breakdown", action="store_true")
    args = parser.parse_args()
    folder = os.path.join(args.build, "bench", "startup-bench")
    programs = {"corvane": [os.path.join(folder, "corvane-startup")],
                "bare": [os.path.join(folder, "bare-window")]}
    if args.shared_contexts:
        programs["corvane-gl"] = [os.path.join(folder, "corvane-startup"), "--shared-contexts"]
    if args.directory:
        for name in programs:
            if name != "bare":
                programs[name] += ["--directory", args.directory]
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    print(f"platform {env['QT_QPA_PLATFORM']}, load average at start: "
          f"{' '.join(f'{x:.1f}' for x in os.getloadavg())}")
    for command in programs.values():  # warm the page cache
        run(command, env)
    results = {name: [] for name in programs}
    for rep in range(args.reps):
        order = list(programs)
        order = order[rep % len(order):] + order[:rep % len(order)]
        for name in order:
            results[name].append(run(programs[name], env))
    for name, values in results.items():
        print(f"{name:10s} first paint ms {spread([v[0] for v in values])}   idle MB {spread([v[1] for v in values])}")
    bare = results["bare"]
    for name in programs:
        if name == "bare":
            continue
        ours = results[name]
        print(f"{name} / bare  first paint {spread([a[0] / b[0] for a, b in zip(ours, bare)])}"
              f"   idle memory {spread([a[1] / b[1] for a, b in zip(ours, bare)])}")
    if args.breakdown:
        print_breakdown(results)
    print(f"load average at end: {' '.join(f'{x:.1f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
