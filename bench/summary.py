#!/usr/bin/env python3
"""Prints the closing summary of scripts/bench from the result files in one directory: the frame against
its bare calls (medians and spread of the interleaved repetitions), the rule passes, start-up, the
allocation and file-open counts, the CPU while the window is hidden, the Windows game under Wine against the
Linux game, and the profile when there is one.
Usage: summary.py RESULTS_DIR"""
import json
import os
import statistics
import sys

out = sys.argv[1]


def read(name):
    path = os.path.join(out, name)
    return open(path).read() if os.path.exists(path) else None


bench = json.load(open(os.path.join(out, "benchmarks.json")))
runs = {}
for b in bench["benchmarks"]:
    if b.get("run_type") == "iteration" and not b.get("error_occurred"):
        runs.setdefault(b["run_name"], []).append(b["real_time"] if "real_time" in b else b["cpu_time"])
units = {b["run_name"]: b["time_unit"] for b in bench["benchmarks"] if "time_unit" in b}


def spread(values):
    values = sorted(values)
    return statistics.median(values), values[0], values[-1]


print("== summary")
print(f"machine: {bench['context'].get('num_cpus')} CPUs, load average {bench['context'].get('load_avg')}: "
      "shared with other jobs, so expect noise; medians of interleaved repetitions")
for name, values in runs.items():
    m, lo, hi = spread(values)
    print(f"  {name:45} median {m:9.3f} {units[name]}  (min {lo:.3f}, max {hi:.3f}, {len(values)} runs)")
display = [v for n, v in runs.items() if n.startswith("BM_DisplayFullScene")]
bare = [v for n, v in runs.items() if n.startswith("BM_BareCallsFullScene")]
if display and bare:
    d, b = statistics.median(display[0]), statistics.median(bare[0])
    ratios = sorted(x / y for x, y in zip(display[0], bare[0]))
    print(f"  worst-case frame / bare calls = {d / b:.3f} (target <= 1.05); per repetition pair "
          f"{ratios[0]:.3f}..{ratios[-1]:.3f}")
for name in ("startup.txt", "startup_steps.txt", "play_count.txt", "strace_summary.txt", "hidden_cpu.txt", "windows.txt",
             "web.txt", "profile.txt", "cold_frames.txt"):
    text = read(name)
    if text:
        lines = text.splitlines()
        print("\n".join(lines[:{"play_count.txt": 3, "startup_steps.txt": 16}.get(name, 14)]))
