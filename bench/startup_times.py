#!/usr/bin/env python3
"""Times start-up to the end of the first frame: the game (with the machine's own audio, which has no
device here, and with SDL's silent dummy driver), a bare GLUT window cleared once, and the same window
with the game's three texture loads, run in turns (ROUNDS rounds) so that the machine's load falls on all
of them alike. Each run is a fresh process, from just before it is started to its exit at its first
glFlush (the preload ends it there). In the same rounds, the game's first frame is timed cold in a fresh
process twice: drawn by display, and its recorded calls replayed bare (RECORDING, from
orbellan_record_frame --start-up). The floor of start-up is the bare window with the textures plus that
bare cold first frame. Writes the runs as JSON and prints medians, spread and the ratios with their targets.
Usage: startup_times.py BUILD ASSETS OUT.json [ROUNDS [RECORDING]]"""
import json
import os
import re
import statistics
import subprocess
import sys
import time

build, assets, out = (os.path.abspath(p) for p in sys.argv[1:4])
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 20
recording = os.path.abspath(sys.argv[5]) if len(sys.argv) > 5 else os.path.join(build, "bench", "first_frame.calls")
preload = os.path.join(build, "bench", "libfirst_frame_exit.so")
bare = os.path.join(build, "bench", "orbellan_bare_window")
game = os.path.join(build, "orbellan")
record = os.path.join(build, "bench", "orbellan_record_frame")
# Start-up runs to the first flush: (command, extra environment).
programs = {
    "bare_window": ([bare], {}),
    "bare_window_with_textures": ([bare], {"ORBELLAN_LOAD_TEXTURES": "1"}),
    # No sound device answers on this machine: SDL tries its drivers and gives up.
    "game": ([game], {}),
    "game_with_dummy_audio": ([game], {"SDL_AUDIODRIVER": "dummy"}),
}
# The first frame alone, cold in a fresh process: its time as the program reports it.
cold_frames = {
    "first_frame_display_cold": [record, "--start-up", "--cold", "display"],
    "first_frame_replay_cold": [record, "--start-up", "--cold", "replay", recording],
}


def run(command, extra):
    env = dict(os.environ, LD_PRELOAD=preload, **extra)
    start = time.monotonic_ns()
    done = subprocess.run(command, cwd=assets, env=env, capture_output=True, text=True, timeout=60)
    end = time.monotonic_ns()
    if done.returncode != 0:
        sys.exit(f"startup_times: {command[0]} ended with {done.returncode}: {done.stderr.strip()}")
    steps, beside = {}, {}
    for line in done.stderr.splitlines():
        if line.startswith("first_frame:"):
            marks = [item.split("=") for item in line.split()[1:]]
            previous = start
            for name, value in marks:
                # Steps that come more than once (the three textures) add up.
                steps[name] = steps.get(name, 0) + (int(value) - previous) / 1e6
                previous = int(value)
            steps["exit"] = (end - previous) / 1e6
        elif line.startswith("first_frame_beside:"):
            # Steps on the sound system's own thread, as times since the start; the first of each.
            for name, value in (item.split("=") for item in line.split()[1:]):
                beside.setdefault(name, (int(value) - start) / 1e6)
    return (end - start) / 1e6, steps, beside


def cold_frame(command):
    done = subprocess.run(command, cwd=assets, capture_output=True, text=True, timeout=60)
    found = re.search(r"first frame ([0-9.]+) ms", done.stdout)
    if done.returncode != 0 or not found:
        sys.exit(f"startup_times: {' '.join(command)} ended with {done.returncode}: {done.stderr.strip()}")
    return float(found.group(1))


if not os.path.exists(recording):
    sys.exit(f"startup_times: no recording of the first frame at {recording} (orbellan_record_frame --start-up)")
runs = {name: [] for name in programs}
colds = {name: [] for name in cold_frames}
for _ in range(rounds):
    for name, (command, extra) in programs.items():
        total, steps, beside = run(command, extra)
        runs[name].append({"total_ms": total, "steps_ms": steps, "beside_ms": beside})
    for name, command in cold_frames.items():
        colds[name].append(cold_frame(command))


def summary(values):
    values = sorted(values)
    return {"median": statistics.median(values), "min": values[0], "max": values[-1],
            "q1": values[len(values) // 4], "q3": values[(3 * len(values)) // 4]}


result = {"rounds": rounds, "runs": runs, "cold_first_frames_ms": colds,
          "summary": {name: summary([r["total_ms"] for r in rs]) for name, rs in runs.items()}}
result["summary"].update({name: summary(values) for name, values in colds.items()})
medians = {name: s["median"] for name, s in result["summary"].items()}
floor = medians["bare_window_with_textures"] + medians["first_frame_replay_cold"]
result["floor_ms"] = floor
result["ratio_game_to_bare_with_textures"] = medians["game"] / medians["bare_window_with_textures"]
result["ratio_game_to_floor"] = medians["game"] / floor
result["ratio_no_device_to_dummy_audio"] = medians["game"] / medians["game_with_dummy_audio"]
# Where the game's time goes, step by step (medians): the time up to each mark since the one before.
result["steps_median_ms"] = {
    name: {step: statistics.median(r["steps_ms"].get(step, 0) for r in rs) for step in rs[0]["steps_ms"]}
    for name, rs in runs.items()}
result["beside_median_ms"] = {
    name: {step: statistics.median(r["beside_ms"][step] for r in rs if step in r["beside_ms"])
           for step in sorted({s for r in rs for s in r["beside_ms"]}, key=lambda s: rs[0]["beside_ms"].get(s, 1e9))}
    for name, rs in runs.items()}
with open(out, "w") as f:
    json.dump(result, f, indent=1)

print(f"start-up to the end of the first frame, {rounds} rounds (ms: median [q1 .. q3] min..max):")
for name, s in result["summary"].items():
    print(f"  {name:28} {s['median']:7.1f} [{s['q1']:.1f} .. {s['q3']:.1f}] {s['min']:.1f}..{s['max']:.1f}")
print(f"  floor = bare window + textures + first frame replayed bare, cold = {floor:.1f}")
print(f"  game / floor = {result['ratio_game_to_floor']:.2f} (target <= 1.2)")
print(f"  game / (bare window + textures) = {result['ratio_game_to_bare_with_textures']:.2f} (target <= 1.5)")
print(f"  game, no sound device / dummy audio = {result['ratio_no_device_to_dummy_audio']:.2f} (target <= 1.05)")
print("  steps (median ms, each since the mark before; *_begin is the time before the call):")
for name, steps in result["steps_median_ms"].items():
    print(f"   {name}: " + ", ".join(f"{k} {v:.1f}" for k, v in steps.items()))
print("  beside the main thread, reached by the first flush (median ms since the start):")
for name, steps in result["beside_median_ms"].items():
    if steps:
        print(f"   {name}: " + ", ".join(f"{k} {v:.1f}" for k, v in steps.items()))
