#!/usr/bin/env python3
"""The time stamp in a Windows program's PE header, which makes two builds of one commit differ.
  pe_timestamp.py check FILE...   prints each file's stamp; fails when one is not 0
  pe_timestamp.py zero FILE...    sets the stamp to 0 and, where the file has a PE checksum, makes it anew
makensis copies the stamp of Debian's build of its installer stub into every installer and uninstaller;
the packaging zeroes it there (the installer's own integrity check leaves the header out). The game itself
is linked with no stamp at all."""
import struct
import sys


def header(data, name):
    if data[:2] != b"MZ" or len(data) < 0x40:
        sys.exit(f"pe_timestamp: {name} is not a Windows program")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit(f"pe_timestamp: {name} has no PE header")
    # The COFF header follows the signature; the optional header's checksum is 64 bytes into it.
    return pe + 8, pe + 24 + 64


def checksum(data, field):
    """The PE checksum: 16-bit words added with the carry folded back in, the checksum field left out,
    plus the file's length."""
    total = 0
    padded = data + b"\0" * (len(data) % 2)
    for offset in range(0, len(padded), 2):
        if field <= offset < field + 4:
            continue
        total += padded[offset] | padded[offset + 1] << 8
        total = (total & 0xFFFF) + (total >> 16)
    total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("check", "zero"):
        sys.exit(__doc__)
    stamped = 0
    for name in sys.argv[2:]:
        with open(name, "rb") as f:
            data = bytearray(f.read())
        stamp_at, sum_at = header(data, name)
        stamp = struct.unpack_from("<I", data, stamp_at)[0]
        if sys.argv[1] == "check":
            print(f"{name}: PE time stamp {stamp}")
            stamped += stamp != 0
            continue
        struct.pack_into("<I", data, stamp_at, 0)
        if struct.unpack_from("<I", data, sum_at)[0] != 0:
            struct.pack_into("<I", data, sum_at, checksum(bytes(data), sum_at))
        with open(name, "wb") as f:
            f.write(data)
    if stamped:
        sys.exit(f"pe_timestamp: {stamped} file(s) carry a time stamp")


main()
