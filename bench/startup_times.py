#!/usr/bin/env python3
"""Times start-up to the end of the first frame: the game, a bare GLUT window cleared once, and the same
window with the game's three texture loads, run in turns (ROUNDS rounds) so that the machine's load falls
on all of them alike. Each run is a fresh process, from just before it is started to its exit at its
first glFlush (the preload ends it there). Writes the runs as JSON and prints medians and spread.
Usage: startup_times.py BUILD ASSETS OUT.json [ROUNDS]"""
import json
import os
import statistics
import subprocess
import sys
import time

build, assets, out = (os.path.abspath(p) for p in sys.argv[1:4])
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 20
preload = os.path.join(build, "bench", "libfirst_frame_exit.so")
bare = os.path.join(build, "bench", "orbellan_bare_window")
game = os.path.join(build, "orbellan")
programs = {
    "bare_window": ([bare], {}),
    "bare_window_with_textures": ([bare], {"ORBELLAN_LOAD_TEXTURES": "1"}),
    "game": ([game], {}),
    # Not a target: shows what the sound start-up costs when no sound device answers.
    "game_with_dummy_audio": ([game], {"SDL_AUDIODRIVER": "dummy"}),
}


def run(command, extra):
    env = dict(os.environ, LD_PRELOAD=preload, **extra)
    start = time.monotonic_ns()
    done = subprocess.run(command, cwd=assets, env=env, capture_output=True, text=True, timeout=60)
    end = time.monotonic_ns()
    if done.returncode != 0:
        sys.exit(f"startup_times: {command[0]} ended with {done.returncode}: {done.stderr.strip()}")
    steps = {}
    for line in done.stderr.splitlines():
        if line.startswith("first_frame:"):
            marks = [item.split("=") for item in line.split()[1:]]
            previous = start
            for name, value in marks:
                # Steps that come more than once (the three textures) add up.
                steps[name] = steps.get(name, 0) + (int(value) - previous) / 1e6
                previous = int(value)
            steps["exit"] = (end - previous) / 1e6
    return (end - start) / 1e6, steps


runs = {name: [] for name in programs}
for _ in range(rounds):
    for name, (command, extra) in programs.items():
        total, steps = run(command, extra)
        runs[name].append({"total_ms": total, "steps_ms": steps})


def summary(values):
    values = sorted(values)
    return {"median": statistics.median(values), "min": values[0], "max": values[-1],
            "q1": values[len(values) // 4], "q3": values[(3 * len(values)) // 4]}


result = {"rounds": rounds, "runs": runs,
          "summary": {name: summary([r["total_ms"] for r in rs]) for name, rs in runs.items()}}
medians = {name: s["median"] for name, s in result["summary"].items()}
result["ratio_game_to_bare_with_textures"] = medians["game"] / medians["bare_window_with_textures"]
# Where the game's time goes, step by step (medians): the time up to each mark since the one before.
result["steps_median_ms"] = {
    name: {step: statistics.median(r["steps_ms"].get(step, 0) for r in rs) for step in rs[0]["steps_ms"]}
    for name, rs in runs.items()}
with open(out, "w") as f:
    json.dump(result, f, indent=1)

print(f"start-up to the end of the first frame, {rounds} rounds (ms: median [q1 .. q3] min..max):")
for name, s in result["summary"].items():
    print(f"  {name:28} {s['median']:7.1f} [{s['q1']:.1f} .. {s['q3']:.1f}] {s['min']:.1f}..{s['max']:.1f}")
print(f"  game / (bare window + textures) = {result['ratio_game_to_bare_with_textures']:.2f} (target <= 1.5)")
print("  steps (median ms, each since the mark before; *_begin is the time before the call):")
for name, steps in result["steps_median_ms"].items():
    print(f"   {name}: " + ", ".join(f"{k} {v:.1f}" for k, v in steps.items()))
