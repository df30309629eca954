#!/usr/bin/env python3
"""Writes a Tallyquest settings record with struct, independently of the program: four little-endian floats,
a 16-bit flag, the extension list as a 16-bit length and cp1251 bytes, the folder count, sort column and
direction, then the folder texts and the ticks as one-dimensional arrays from 0 (element 0 empty).
Argument: a JSON object; the record goes to standard output."""
import json
import struct
import sys

s = json.loads(sys.argv[1])


def text(t):
    b = t.encode("cp1251")
    return struct.pack("<h", len(b)) + b


folders = [""] + s["folders"]
ticks = [0] + [-1 if t else 0 for t in s["ticks"]]
out = struct.pack("<4f", *s["place"]) + struct.pack("<h", s["auto"]) + text(s["extensions"])
out += struct.pack("<3h", s.get("count", len(s["folders"])), s["sortColumn"], s["sortAscending"])
out += struct.pack("<hii", 1, len(folders), 0) + b"".join(text(f) for f in folders)
out += struct.pack("<hii", 1, len(ticks), 0) + b"".join(struct.pack("<h", t) for t in ticks)
sys.stdout.buffer.write(out)
