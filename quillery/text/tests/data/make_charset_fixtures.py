#!/usr/bin/env python3
"""Writes the charset fixtures: one Russian text in each Cyrillic code page and
an English text in Windows-1252. Run once; the files are checked in."""
RUSSIAN = ("Мягкая заря поднялась над рекой, и старая мельница снова запела. "
           "Я долго стоял на мосту, глядя, как вода уносит жёлтые листья, "
           "а над полями тянулась тихая песня. Маленькая деревня просыпалась: "
           "хозяйки несли вёдра, дети бежали к пристани, где рыбаки чинили сети. "
           "Она сказала, что завтра приедет вся её семья, и мы начали готовиться.\r\n") * 3
ENGLISH = ("A man, a plan, a canal: Panama. What a marvellous afternoon it was, as the "
           "band played and the crowd gathered near the bandstand at last.\r\n") * 3

for name, codec in (("cp1251", "cp1251"), ("koi8r", "koi8_r"), ("cp866", "cp866"),
                    ("iso88595", "iso8859_5"), ("maccyr", "mac_cyrillic")):
    with open(f"russian_{name}.txt", "wb") as f:
        f.write(RUSSIAN.encode(codec))
with open("english_cp1252.txt", "wb") as f:
    f.write(ENGLISH.encode("cp1252"))
