#!/usr/bin/env python3
"""Reads a Windows shortcut (.lnk, the Shell Link format) and prints what starting it runs:
    target=<the program's full path>
    directory=<the working directory>
    arguments=<the arguments>
from the link's LocalBasePath and its string data. Fails on a file that is not a shortcut or has no
local target. Usage: installer_shortcut.py FILE.lnk"""
import struct
import sys

LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")
HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON, IS_UNICODE = (
    1 << bit for bit in range(8))


def fail(why):
    sys.exit(f"installer_shortcut: {sys.argv[1]}: {why}")


def read_shortcut(data):
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 76 or data[4:20] != LINK_CLSID:
        fail("not a shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & HAS_LINK_INFO:
        size, header_size, info_flags, _volume, base_path = struct.unpack_from("<5I", data, at)
        if info_flags & 1:  # VolumeIDAndLocalBasePath
            end = data.index(b"\0", at + base_path)
            target = data[at + base_path:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
            if header_size >= 0x24:  # a Unicode copy of the path follows the ANSI one
                unicode_at = at + struct.unpack_from("<I", data, at + 28)[0]
                end = unicode_at
                while data[end:end + 2] != b"\0\0":
                    end += 2
                target = data[unicode_at:end].decode("utf-16-le")
        at += size
    strings = {}
    for flag, name in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"), (HAS_WORKING_DIR, "directory"),
                       (HAS_ARGUMENTS, "arguments"), (HAS_ICON, "icon")):
        if flags & flag:
            count = struct.unpack_from("<H", data, at)[0]
            width = 2 if flags & IS_UNICODE else 1
            raw = data[at + 2:at + 2 + count * width]
            # Wine counts the terminating NUL in, Windows does not.
            strings[name] = raw.decode("utf-16-le" if width == 2 else "latin-1").rstrip("\0")
            at += 2 + count * width
    if target is None:
        fail("no local target")
    return target, strings.get("directory", ""), strings.get("arguments", "")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        target, directory, arguments = read_shortcut(f.read())
    print(f"target={target}\ndirectory={directory}\narguments={arguments}")


main()
