#!/usr/bin/env python3
"""Writes the rule-file fixtures of the cleaner tests, field by field."""
import struct


def text(s):
    if not s:
        return struct.pack('<i', -1)
    data = s.encode('utf-16-le')
    return struct.pack('<i', len(data) - 1) + data


def rule_file(rows, scope, comment=b''):
    out = struct.pack('<ihh', len(rows), scope, 1)
    for find, repl, case, regexp, enabled in rows:
        out += text(find) + text(repl) + struct.pack('<hhh', case, regexp, enabled)
    return out + comment


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


write('mixed.bcf', rule_file([
    ('Глава', '<b>"Chapter"</b> & co', 1, 0, 1),
    ('', '', 0, 0, 0),
    (r'(\w+)-(\w+)', '$2-$1', 0, 1, 1),
    ('x', 'y', 7, -1, 2),  # flags other than 1 read as cleared
], 4, b'<HTML><BODY>\xe7\xe0\xec\xe5\xf2\xea\xe0</BODY></HTML>'))
write('empty.bcf', rule_file([], 3))
write('three.bcf', rule_file([('a', 'b', 0, 0, 1), ('b', 'c', 0, 0, 1), ('c', 'd', 1, 1, 1)], 4, b'<P>c</P>'))
