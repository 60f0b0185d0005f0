#!/usr/bin/env python3
"""Sums a callgrind_annotate listing of self cost (--inclusive=no) by object: the game (the executable),
the Mesa driver, the GL dispatch libraries, GLU, GLUT, the C library and the rest, and lists the top
functions. Usage: profile_summary.py CALLGRIND_SELF.txt OUT.json"""
import json
import re
import sys

listing, out = sys.argv[1:3]
line_re = re.compile(r"^\s*([\d,]+)\s+\([\s\d.]+%\)\s+(.*?)(?:\s+\[(.*)\])?\s*$")
groups = [
    ("game (orbellan code in the executable)", lambda o: "/orbellan" in o and not o.endswith(".so")),
    ("Mesa driver (swrast_dri / llvmpipe, gallium)", lambda o: "dri" in o or "gallium" in o or "LLVM" in o),
    ("GL dispatch (libGL, libGLX, libGLdispatch, glapi)", lambda o: re.search(r"lib(GL|GLX|GLdispatch|glapi)[._]", o)),
    ("GLU", lambda o: "libGLU" in o),
    ("GLUT", lambda o: "libglut" in o),
    # memcpy, memset, memcmp and malloc called by the driver (copying the picture to the window, mostly).
    ("C and maths libraries", lambda o: re.search(r"/lib(c|m)\.so", o)),
    # Code that llvmpipe compiles at run time for the shading and rasterising of each kind of drawing.
    ("llvmpipe's compiled code (anonymous memory)", lambda o: o == "???"),
]
total = 0
functions = []
for line in open(listing):
    if "PROGRAM TOTALS" in line:
        total = int(line.split()[0].replace(",", ""))
        continue
    m = line_re.match(line)
    # Call-tree lines ("=>", "<") repeat costs already counted on their function's own line.
    if not m or ":" not in m.group(2) or "=>" in line or " < " in line or m.group(3) is None:
        continue
    functions.append((int(m.group(1).replace(",", "")), m.group(2), m.group(3) or "?"))
by_group = {}
for cost, name, obj in functions:
    group = next((g for g, test in groups if test(obj)), "other")
    by_group[group] = by_group.get(group, 0) + cost
listed = sum(c for c, _, _ in functions)
total = total or listed
functions.sort(reverse=True)
result = {"total_instructions": total,
          "by_object": {g: {"instructions": c, "share": c / total} for g, c in by_group.items()},
          "top_functions": [{"instructions": c, "share": c / total, "function": n, "object": o}
                            for c, n, o in functions[:20]]}
with open(out, "w") as f:
    json.dump(result, f, indent=1)
print(f"profile: {total:,} instructions in the profiled frames")
for g, c in sorted(by_group.items(), key=lambda x: -x[1]):
    print(f"  {100 * c / total:6.2f}%  {g}")
print("  top functions (self):")
for c, n, o in functions[:15]:
    print(f"  {100 * c / total:6.2f}%  {n}  [{o.rsplit('/', 1)[-1]}]")
