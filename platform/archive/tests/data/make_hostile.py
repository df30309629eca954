# Writes one hostile or plain archive for the unpack tests: make_hostile.py <kind> <output>.
import io, struct, sys, tarfile, zipfile, zlib

kind, out = sys.argv[1], sys.argv[2]


def zip_of(entries, method=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(out, "w", method) as z:
        for name, data in entries:
            z.writestr(name, data)


def tar_of(members):
    with tarfile.open(out, "w") as t:
        for info, data in members:
            t.addfile(info, io.BytesIO(data) if data is not None else None)


if kind in ("dotdot", "absolute", "backslash", "drive"):
    name = {"dotdot": "../x", "absolute": "/tmp/x", "backslash": "..\\x", "drive": "C:/x"}[kind]
    zip_of([("book.txt", b"first entry lands, then goes"), (name, b"escaped")])
elif kind == "symlink":
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("book.txt", b"text")
        info = zipfile.ZipInfo("passwd")
        info.create_system = 3
        info.external_attr = (0o120777 << 16)
        z.writestr(info, b"/etc/passwd")
elif kind == "hardlink":
    plain = tarfile.TarInfo("book.txt"); plain.size = 4
    link = tarfile.TarInfo("copy.txt"); link.type = tarfile.LNKTYPE; link.linkname = "/etc/passwd"
    tar_of([(plain, b"text"), (link, None)])
elif kind == "device":
    dev = tarfile.TarInfo("null"); dev.type = tarfile.CHRTYPE; dev.devmajor = 1; dev.devminor = 3
    tar_of([(dev, None)])
elif kind == "declared10g":
    info = tarfile.TarInfo("huge.txt"); info.size = 10 * 1024 ** 3
    with open(out, "wb") as f:
        f.write(info.tobuf(format=tarfile.GNU_FORMAT))
        f.write(b"x" * 512)
elif kind == "falsesize":
    data = b"\0" * (40 * 1024 * 1024)
    zip_of([("bomb.txt", data)])
    raw = bytearray(open(out, "rb").read())
    # Claim 100 bytes unpacked in the local header and the central directory.
    local = raw.find(b"PK\x03\x04")
    struct.pack_into("<I", raw, local + 22, 100)
    central = raw.find(b"PK\x01\x02")
    struct.pack_into("<I", raw, central + 24, 100)
    open(out, "wb").write(raw)
elif kind == "many":
    zip_of([("f%05d.txt" % i, b"") for i in range(20000)], zipfile.ZIP_STORED)
elif kind == "flipped":
    zip_of([("book.txt", ("word %d " % 7).encode() * 5000)])
    raw = bytearray(open(out, "rb").read())
    raw[60] ^= 0xFF  # inside the deflated data of the only entry
    open(out, "wb").write(raw)
elif kind == "plain":
    zip_of([("book.txt", b"old"), ("pics/a.png", b"\x89PNG"), ("sub/", b""), ("book.txt", b"new wins")])
elif kind == "books":
    # Books in folders, out of the order a walk of the unpacked folder gives, and a picture.
    zip_of([("sub/b.fb2", b"<b/>"), ("z.txt", b"z"), ("A.rtf", b"{}"), ("sub/deep/c.txt", b"c"),
            ("sub/a.txt", b"chosen"), ("pics/cover.png", b"\x89PNG"), ("Book.TXT", b"upper")])
elif kind == "rar":
    # A stored RAR 4 archive: marker, main header, one block per file, end block.
    def block(head_type, flags, body):
        size = 7 + len(body)
        head = struct.pack("<BHH", head_type, flags, size) + body
        return struct.pack("<H", zlib.crc32(head) & 0xFFFF) + head
    parts = [b"Rar!\x1a\x07\x00", block(0x73, 0, b"\0" * 6)]
    for name, data in [(n, d) for n, d in (a.split("=", 1) for a in sys.argv[3:])]:
        data, name = data.encode(), name.encode()
        body = struct.pack("<IIBIIBBHI", len(data), len(data), 3, zlib.crc32(data), 0x5A000000, 20, 0x30,
                           len(name), 0o100644) + name
        parts.append(block(0x74, 0x8000, body) + data)
    parts.append(block(0x7B, 0x4000, b""))
    open(out, "wb").write(b"".join(parts))
else:
    sys.exit("unknown kind " + kind)
