#!/usr/bin/env python3
"""Writes running_header.pdf: 12 pages of a story. Page 1 opens with the
book's title and author; pages 2 to 12 are headed by the running title "The
Lighthouse Keeper" and the printed page number, which the PDF import must
remove from every page. Plain PDF 1.4 with the standard Helvetica font; no
library needed."""
import sys

TITLE = "The Lighthouse Keeper"
PAGES = 12
LINES_PER_PAGE = 24


def story_lines():
    sentence = ("The keeper climbed the stairs each evening and lit the lamp while gulls "
                "circled over the rocks and ships passed far out at sea.")
    words = []
    number = 0
    while True:
        number += 1
        words += sentence.replace("evening", "evening %d" % number).split()
        while len(" ".join(words)) > 70:
            line = []
            while len(" ".join(line + words[:1])) <= 70:
                line.append(words.pop(0))
            yield " ".join(line)


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def page_stream(number, lines):
    if number == 1:
        ops = ["BT", "/F1 18 Tf", "150 740 Td", "(THE LIGHTHOUSE KEEPER) Tj", "ET",
               "BT", "/F1 12 Tf", "150 715 Td", "(by Anna Westwood) Tj", "ET"]
    else:
        ops = ["BT", "/F1 11 Tf", "72 760 Td", f"({escape(TITLE)}) Tj", "ET",
               "BT", "/F1 11 Tf", "300 740 Td", f"({number}) Tj", "ET"]
    ops += ["BT", "/F1 11 Tf", "72 680 Td", "14 TL"]
    for line in lines:
        ops.append(f"({escape(line)}) Tj T*")
    ops.append("ET")
    return "\n".join(ops).encode("latin-1")


def main(path):
    source = story_lines()
    objects = []
    page_ids = []
    font_id = 3
    objects.append(None)  # 1: catalog
    objects.append(None)  # 2: pages
    objects.append(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    for number in range(1, PAGES + 1):
        lines = [next(source) for _ in range(LINES_PER_PAGE)]
        stream = page_stream(number, lines)
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        content_id = len(objects)
        objects.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                        "/Resources << /Font << /F1 %d 0 R >> >> >>" % (content_id, font_id)).encode())
        page_ids.append(len(objects))
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    kids = " ".join(f"{i} 0 R" for i in page_ids)
    objects[1] = f"<< /Type /Pages /Kids [{kids}] /Count {len(page_ids)} >>".encode()
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for i, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % i + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "running_header.pdf")
