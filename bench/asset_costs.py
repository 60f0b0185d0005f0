#!/usr/bin/env python3
"""What hostile or large asset files cost the game at start-up: peak memory (the process's maximum resident
set) and time from start to the end of the first frame, with a sound device open (SDL's dummy driver).
Each case is a copy of the six files with some replaced; each run is a fresh process, ended at its first
glFlush by the preload, in turns over ROUNDS rounds. Prints medians and writes the runs as JSON.
  normal             the six files as shipped
  overlong_waves     the three waves 16 MB of 8-bit samples at 8000 a second (35 minutes each): refused
  longest_waves      the three waves as long as a sound may be, at 192000 samples a second in 16-bit stereo
  texture_8192       the moon map 8192 x 8192 pixels
Usage: asset_costs.py BUILD ASSETS OUT.json [ROUNDS [CASE...]]"""
import json
import os
import resource
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

build, assets, out = (os.path.abspath(p) for p in sys.argv[1:4])
rounds = int(sys.argv[4]) if len(sys.argv) > 4 else 3
chosen = sys.argv[5:] or ["normal", "overlong_waves", "longest_waves", "texture_8192"]
preload = os.path.join(build, "bench", "libfirst_frame_exit.so")
game = os.path.join(build, "orbellan")
# The longest sound the game accepts, in seconds (MAX_SOUND_SECONDS in app/asset_check.h).
longest_sound_seconds = 10
waves = ["Laser.wav", "EnergyBang.wav", "Destruct.wav"]


def write_wave(path, rate, channels, bits, data_bytes):
    block = channels * bits // 8
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + data_bytes) + b"WAVE")
        f.write(b"fmt " + struct.pack("<IHHIIHH", 16, 1, channels, rate, rate * block, block, bits))
        f.write(b"data" + struct.pack("<I", data_bytes))
        f.write((b"\x80" if bits == 8 else b"\x00\x00") * (data_bytes // (bits // 8)))


def make_cases(root):
    cases = {}
    for name in chosen:
        directory = os.path.join(root, name)
        shutil.copytree(assets, directory)
        cases[name] = directory
    for wave in waves:
        if "overlong_waves" in cases:
            write_wave(os.path.join(cases["overlong_waves"], wave), 8000, 1, 8, 16 * 1024 * 1024)
        if "longest_waves" in cases:
            write_wave(os.path.join(cases["longest_waves"], wave), 192000, 2, 16,
                       longest_sound_seconds * 192000 * 4)
    if "texture_8192" in cases:
        # The shipped moon map blown up to the largest side accepted: a baseline JPEG, as real maps are.
        subprocess.run(["convert", os.path.join(assets, "moonmap1k.jpg"), "-resize", "8192x8192!", "-quality",
                        "90", "-interlace", "none", os.path.join(cases["texture_8192"], "moonmap1k.jpg")],
                       check=True)
    return cases


def run(directory):
    env = dict(os.environ, LD_PRELOAD=preload, SDL_AUDIODRIVER="dummy")
    start = time.monotonic_ns()
    process = subprocess.Popen([game], cwd=directory, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True)
    # wait4 gives this one child's own peak resident set (in KB on Linux).
    _, status, usage = os.wait4(process.pid, 0)
    end = time.monotonic_ns()
    stdout, stderr = process.stdout.read(), process.stderr.read()
    process.stdout.close()
    process.stderr.close()
    if os.waitstatus_to_exitcode(status) != 0 or "first_frame:" not in stderr:
        sys.exit(f"asset_costs: the game in {directory} did not reach its first frame: {stderr.strip()}")
    # CPU time as well: on a shared machine it tells the work done apart from the wait for a core.
    return {"total_ms": (end - start) / 1e6, "cpu_ms": (usage.ru_utime + usage.ru_stime) * 1e3,
            "peak_rss_mb": usage.ru_maxrss / 1024, "stdout": stdout}


with tempfile.TemporaryDirectory(prefix="orbellan-asset-costs.") as root:
    cases = make_cases(root)
    sizes = {name: sum(os.path.getsize(os.path.join(d, f)) for f in os.listdir(d)) for name, d in cases.items()}
    runs = {name: [] for name in cases}
    for _ in range(rounds):
        for name, directory in cases.items():
            runs[name].append(run(directory))

result = {"rounds": rounds, "runs": runs, "asset_bytes": sizes, "summary": {}}
print(f"start-up to the end of the first frame with a dummy sound device, {rounds} rounds (medians):")
for name, rs in runs.items():
    peak = statistics.median(r["peak_rss_mb"] for r in rs)
    total = statistics.median(r["total_ms"] for r in rs)
    cpu = statistics.median(r["cpu_ms"] for r in rs)
    result["summary"][name] = {"peak_rss_mb": peak, "total_ms": total, "cpu_ms": cpu}
    printed = " | ".join(sorted({r["stdout"].strip() for r in rs} - {""}))
    print(f"  {name:16} peak {peak:7.1f} MB  first frame {total:7.1f} ms (CPU {cpu:7.1f} ms)"
          f"  files {sizes[name] / 2**20:6.1f} MB"
          + (f"  printed: {printed}" if printed else ""))
with open(out, "w") as f:
    json.dump(result, f, indent=1)
