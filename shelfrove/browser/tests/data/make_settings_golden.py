#!/usr/bin/env python3
"""Writes the "Shelfrove.ini" fixtures from the record's layout alone: five little-endian 32-bit floats, a
16-bit flag, then four text arrays (16-bit dimension count 1, 32-bit element count, 32-bit lower bound 0, each
element a 16-bit length and its Windows-1251 bytes; element 0 empty)."""
import struct


def text(s):
    b = s.encode("cp1251")
    return struct.pack("<H", len(b)) + b


def array(entries):
    elements = [""] + entries
    return struct.pack("<hii", 1, len(elements), 0) + b"".join(text(e) for e in elements)


def record(width, height, left, top, pane, help_ru, titles, urls, stitles, surls):
    return (struct.pack("<fffffh", width, height, left, top, pane, help_ru)
            + array(titles) + array(urls) + array(stitles) + array(surls))


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


defaults = record(730 * 15, 530 * 15, 15, 15, 330 * 15, 0, [""], [""], [""], [""])
write("defaults.ini", defaults)

titles = ["Book %02d" % i for i in range(1, 26)]
urls = ["http://127.0.0.1/book/%02d" % i for i in range(1, 26)]
write("twenty-five.ini", record(10950, 7950, 15, 15, 4950, 0, titles, urls, ["Книги"], ["http://127.0.0.1/poisk"]))
write("twenty-five-saved.ini",
      record(10950, 7950, 15, 15, 4950, 0, titles[:20], urls[:20], ["Книги"], ["http://127.0.0.1/poisk"]))

write("pane-too-wide.ini", record(10950, 7950, 15, 15, 10950 - 150 + 1, 0, [""], [""], [""], [""]))
write("pane-just-fits.ini", record(10950, 7950, 15, 15, 10950 - 150, 0, [""], [""], [""], [""]))
write("russian-help.ini", record(10950, 7950, 15, 15, 4950, -1, [""], [""], [""], [""]))
write("ten-bytes.ini", record(3000, 2000, 15, 15, 1500, 0, [""], [""], [""], [""])[:10])
