#!/usr/bin/env python3
"""The rows an independent walk expects: os.walk (following links, each folder once by its inode), "*" and
"?" as the only wildcards under Unicode case folding, the book-type test on whole list entries, blanks around
them left out.
Arguments: root, pattern, extension list, folders to skip (unreadable to the program). Prints one path a line."""
import os
import re
import sys

root, pattern, extensions = sys.argv[1], sys.argv[2], sys.argv[3]
skip = set(sys.argv[4:])
regex = re.compile("".join(".*" if c == "*" else "." if c == "?" else re.escape(c) for c in pattern.casefold()),
                   re.DOTALL)


def extension(name):
    dot = name.rfind(".")
    return "" if dot < 0 or len(name) - dot - 1 > 5 else name[dot + 1:]


def passes(ext):
    entries = [entry.strip() for entry in extensions.split(";")]
    return "" in entries[1:-1] if ext == "" else ext in entries


seen = set()
for folder, dirs, files in os.walk(root, followlinks=True):
    st = os.stat(folder)
    if (st.st_dev, st.st_ino) in seen or folder in skip:
        dirs[:] = []
        continue
    seen.add((st.st_dev, st.st_ino))
    for name in files:
        if regex.fullmatch(name.casefold()) and passes(extension(name).lower()):
            print(os.path.join(folder, name))
