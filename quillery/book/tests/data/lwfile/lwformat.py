#!/usr/bin/env python3
"""An independent reader and writer of the Leafwright book file, kept with the
test data. `make` writes the fixtures of this folder; `read FILE...` prints
what a file holds (header fields, chunk sizes, body length, pictures), which is
how the C++ writer's output was checked."""
import hashlib
import struct
import sys
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
CHUNK = 4096


def header(fields, compressed):
    """fields: author, title, genre, language, rating, abstract, subtitle (str)."""
    def clean(b):
        for c in (b"\x03", b"\x04", b"<", b">"):
            b = b.replace(c, b"")
        return b
    author, title, genre, language, rating, abstract, subtitle = fields
    values = [
        clean(author.strip(" ").replace("\r\n", "\n").encode("cp1251")),
        clean(title.strip(" ").encode("cp1251")),
        clean(genre.strip(" ").encode("cp1251")),
        clean(language.strip(" ").encode("cp1251")),
        clean((rating.strip(" ") or "not rated").encode("cp1251")),
        b"    " + clean(abstract.encode("utf-8")).strip(b" "),
        clean(subtitle.strip(" ").encode("cp1251")),
    ]
    out = b"<!lwfile " + (b"1" if compressed else b"0")
    for v in values:
        out += b"\x03" + v + b"\x04"
    return out + b">"


def chunk_lengths(n):
    lengths = []
    while n > 0:
        c = CHUNK if n > CHUNK + 1 else n
        lengths.append(c)
        n -= c
    return lengths


def compress_body(body):
    chunks, pos = [], 0
    for c in chunk_lengths(len(body)):
        chunks.append(zlib.compress(body[pos:pos + c]))
        pos += c
    out = struct.pack("<ii", len(chunks), len(body))
    out += b"".join(struct.pack("<i", len(c)) for c in chunks)
    return out + b"".join(chunks)


def picture_block(name, data):
    return b'<!LwPictureData src="' + name.encode() + b'">' + data + b"<!/LwPictureData>"


def book_file(fields, body, pictures, compressed):
    blocks = b"".join(picture_block(n, d) for n, d in pictures)
    return header(fields, compressed) + (compress_body(body) if compressed else body) + blocks


def read(data):
    """Returns (fields, compressed, body, chunk sizes, pictures)."""
    assert data.startswith(b"<!lwfile"), "no header"
    end = data.index(b">") + 1
    head = data[:end]
    compressed = head[9:10].isdigit() and head[9:10] != b"0"
    fields, pos = [], 0
    for _ in range(7):
        a = head.find(b"\x03", pos)
        b = head.find(b"\x04", a) if a >= 0 else -1
        if b < 0:
            break
        fields.append(head[a + 1:b])
        pos = b
    rest = data[end:]
    sizes = []
    if compressed:
        n, length = struct.unpack_from("<ii", rest, 0)
        sizes = list(struct.unpack_from("<%di" % n, rest, 8))
        pos = 8 + 4 * n
        body = b""
        for k, s in enumerate(sizes):
            part = zlib.decompress(rest[pos:pos + s])
            want = CHUNK if k < n - 1 else length - CHUNK * (n - 1)
            assert len(part) == want, (k, len(part), want)
            body += part
            pos += s
        pictures_at = pos
    else:
        p = rest.find(b"<!LwPictureData")
        body = rest if p < 0 else rest[:p]
        pictures_at = len(body)
    pictures, pos = [], pictures_at
    while True:
        s = rest.find(b"<!LwPictureData", pos)
        g = rest.find(b">", s) if s >= 0 else -1
        e = rest.find(b"<!/LwPictureData", g) if g >= 0 else -1
        if e < 0:
            break
        tag = rest[s:g + 1]
        name = tag.split(b'src="', 1)[1].split(b'"', 1)[0].decode()
        pictures.append((name, rest[g + 1:e]))
        pos = e
    return fields, compressed, body, sizes, pictures


def test_body(n):
    """The body the C++ tests regenerate: numbered paragraphs cut to n bytes."""
    out, i = bytearray(), 0
    while len(out) < n:
        out += b"<DIV>%d</DIV>\r\n" % i
        i += 1
    return bytes(out[:n])


def test_picture(seed):
    return bytes((i * 31 + seed) % 256 for i in range(700))


EMPTY = ["", "", "", "", "", "", ""]
FULL = ["  Иван Петров\r\nAnna Lee ", " The <Best> Book ", "sf_history", "Russian", " 7 ",
        " Аннотация: \x03 a <b>bold</b> word ", "Series - 5"]
BOOK = (b'<HTML><HEAD><meta content="text/html; charset=utf-8" http-equiv="Content-Type"></HEAD>\r\n'
        b'<BODY>\r\n<DIV align=justify>First \xd0\xb0 paragraph.</DIV>\r\n'
        b'<DIV align=center><IMG src="LwIm__1.png"></DIV>\r\n'
        b'<DIV align=justify>Second paragraph.</DIV>\r\n<IMG src="LwIm__3.jpg">\r\n</BODY></HTML>\r\n'
        b'<SPAN id=Fb2Description><SPAN id=annotation>About it.</SPAN>\r\n</SPAN>')


def make():
    (HERE / "header_empty.bin").write_bytes(header(EMPTY, False))
    (HERE / "header_full.bin").write_bytes(header(FULL, True))
    for n in (0, 1, 4096, 4097, 8192, 8193, 12289):
        (HERE / ("body_%d.html0" % n)).write_bytes(
            book_file(FULL, test_body(n), [("LwIm__1.png", test_picture(n % 256))], True))
    pictures = [("LwIm__1.png", test_picture(1)), ("LwIm__3.jpg", test_picture(3))]
    (HERE / "book_plain.html0").write_bytes(book_file(FULL, BOOK, pictures, False))
    (HERE / "book_compressed.html0").write_bytes(book_file(FULL, BOOK, pictures, True))

    good = book_file(FULL, test_body(9000), [("LwIm__1.png", test_picture(1))], True)
    h = len(header(FULL, True))
    bad = bytearray(good)
    struct.pack_into("<i", bad, h + 8, 1 << 20)  # first chunk size far past the end
    (HERE / "bad_chunk_size.html0").write_bytes(bytes(bad))
    bad = bytearray(good)
    struct.pack_into("<ii", bad, h, 1_000_000_000, CHUNK * (1_000_000_000 - 1) + 1 & 0x7FFFFFFF)
    (HERE / "bad_chunk_count.html0").write_bytes(bytes(bad))
    (HERE / "bad_truncated.html0").write_bytes(good[:h + 40])
    cut = book_file(FULL, BOOK, [("LwIm__1.png", test_picture(1))], False) + b'<!LwPictureData src="LwIm__2.png">' \
        + test_picture(2)[:100]
    (HERE / "bad_picture_cut.html0").write_bytes(cut)
    evil = [("../escaped.png", test_picture(5)), ("/tmp/lw_absolute.png", test_picture(6)),
            ("sub\\dir.png", test_picture(7)), ("LwIm__1.png", test_picture(1))]
    (HERE / "bad_picture_names.html0").write_bytes(book_file(FULL, BOOK, evil, True))


def show(path):
    fields, compressed, body, sizes, pictures = read(Path(path).read_bytes())
    print(path)
    print("  fields:", fields)
    print("  compressed:", compressed, "body:", len(body), hashlib.sha1(body).hexdigest())
    print("  chunks:", len(sizes), "uncompressed:", chunk_lengths(len(body)))
    for name, data in pictures:
        print("  picture:", name, len(data), hashlib.sha1(data).hexdigest())


if __name__ == "__main__":
    if sys.argv[1:2] == ["make"]:
        make()
    else:
        for p in sys.argv[2:]:
            show(p)
