#!/usr/bin/env python3
"""make_text_pdf.py IN.txt OUT.pdf: lays a Latin-1 text out as a plain PDF 1.4,
50 lines of Helvetica a page, each text line one PDF line (long lines are
wrapped at 80 characters). No library needed."""
import sys
import textwrap

LINES_PER_PAGE = 50


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def main(source, target):
    lines = []
    for line in open(source, encoding="latin-1").read().splitlines():
        lines += textwrap.wrap(line, 80) or [""]
    pages = [lines[i:i + LINES_PER_PAGE] for i in range(0, len(lines), LINES_PER_PAGE)]
    objects = [None, None, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
    page_ids = []
    for page in pages:
        ops = ["BT", "/F1 10 Tf", "60 760 Td", "14 TL"] + [f"({escape(l)}) Tj T*" for l in page] + ["ET"]
        stream = "\n".join(ops).encode("latin-1")
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        objects.append(("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
                        "/Resources << /Font << /F1 3 0 R >> >> >>" % len(objects)).encode())
        page_ids.append(len(objects))
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[1] = ("<< /Type /Pages /Kids [%s] /Count %d >>"
                  % (" ".join(f"{i} 0 R" for i in page_ids), len(page_ids))).encode()
    out = bytearray(b"%PDF-1.4\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    xref = len(out)
    out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
    out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
    open(target, "wb").write(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
