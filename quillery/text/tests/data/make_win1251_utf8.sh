#!/bin/sh
# Writes win1251-utf8.txt: for every byte 0..255 of Windows-1251, "XX HEX" with
# the UTF-8 bytes iconv gives for it. iconv leaves 0x98 undefined; the program
# keeps that byte as U+0098, whose UTF-8 form is C2 98.
out=win1251-utf8.txt
: > "$out"
for i in $(seq 0 255); do
    hex=$(printf '%02X' "$i")
    utf=$(printf "\\$(printf '%03o' "$i")" | iconv -f CP1251 -t UTF-8 2>/dev/null | od -An -tx1 | tr -d ' \n' | tr a-f A-F)
    [ "$hex" = 98 ] && utf=C298
    echo "$hex $utf" >> "$out"
done
