#!/usr/bin/env python3
"""The replay driver built for the web plays each replay script in Chromium and prints the same state
digests, frame for frame, as the Linux build's expected files hold (tests/replay/NAME.expected).

  replay_digests.py SITE [NAME...]     SITE holds replay.html and the web's orbellan_replay; default: every
                                       tests/replay/NAME.txt that has a NAME.expected
"""
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
import browser  # noqa: E402
import serve  # noqa: E402

REPLAY_DIR = os.path.join(HERE, "..", "replay")
DIGEST = re.compile(r"frame [0-9]+: digest .*")
# A replay plays thousands of frames flat out; a loaded machine renders them slowly in software.
WAIT_SECONDS = float(os.environ.get("REPLAY_WAIT_SECONDS", "600"))


def digests(lines):
    return [line.strip() for line in lines if DIGEST.fullmatch(line.strip())]


def replay(url, name):
    page = browser.Browser(640, 480)
    try:
        page.open(f"{url}replay.html?script={name}.txt")
        # The driver plays the whole script in one go, the page's thread busy meanwhile: a question put to
        # the page is answered once it is free, and a promise waits for the driver's end after that.
        page.js("new Promise(done => { const poll = () => window.orbellanReplay && orbellanReplay.exitStatus"
                " !== null ? done() : setTimeout(poll, 100); poll(); })", WAIT_SECONDS)
        return page.js("orbellanReplay.exitStatus"), page.js("orbellanReplay.lines"), page.js("orbellanReplay.errors")
    finally:
        page.close()


def main(argv):
    if len(argv) < 2 or not os.path.isfile(os.path.join(argv[1], "replay.html")):
        raise SystemExit(__doc__)
    names = argv[2:] or sorted(os.path.basename(p)[:-len(".expected")]
                               for p in glob.glob(os.path.join(REPLAY_DIR, "*.expected")))
    server, url = serve.serve(os.path.abspath(argv[1]))
    failed = []
    try:
        for name in names:
            with open(os.path.join(REPLAY_DIR, f"{name}.expected")) as f:
                expected = digests(f)
            status, lines, errors = replay(url, name)
            printed = digests(lines)
            if status == 0 and printed == expected:
                print(f"replay digests: {name}: {len(printed)} digests equal the Linux build's")
                continue
            failed.append(name)
            print(f"replay digests: {name}: FAILED: exit status {status}, {len(printed)} digests printed, "
                  f"{len(expected)} expected")
            for want, got in zip(expected, printed):
                if want != got:
                    print(f"  first difference:\n    expected: {want}\n    printed:  {got}")
                    break
            for line in errors[-5:]:
                print(f"  standard error: {line}")
    finally:
        server.shutdown()
        server.server_close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
