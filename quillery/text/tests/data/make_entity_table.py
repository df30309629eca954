#!/usr/bin/env python3
"""Writes entity_tables.txt: the expected entity groups, with the UTF-8 bytes
taken from Python's own HTML entity list (html.entities), so the test compares
the program's tables against an independent source. Run once; the output is
checked in and the test does not need Python."""
import html.entities as h

OFTEN = ["ndash", "mdash", "quot", "amp", "iexcl", "sect", "copy", "laquo", "reg", "raquo",
         "lsquo", "rsquo", "sbquo", "ldquo", "rdquo", "bdquo", "lsaquo", "rsaquo", "tilde"]
SYMBOLS = """bull hellip prime Prime oline frasl weierp image real trade alefsym larr uarr rarr darr
harr crarr lArr uArr rArr dArr hArr forall part exist empty nabla isin notin ni prod sum minus lowast
radic prop infin ang and or cap cup int there4 sim cong asymp ne equiv le ge sub sup nsub sube supe
oplus otimes perp sdot lceil rceil lfloor rfloor lang rang loz spades clubs hearts diams""".split()
GREEK = """fnof Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Lambda Mu Nu Xi Omicron Pi Rho
Sigma Tau Upsilon Phi Chi Psi Omega alpha beta gamma delta epsilon zeta eta theta iota kappa lambda
mu nu xi omicron pi rho sigmaf sigma tau upsilon phi chi psi omega thetasym upsih piv""".split()
# Latin-1: every code point 161..255 that has a name, except the soft hyphen.
LATIN = [h.codepoint2name[c] for c in range(161, 256) if c != 173]
SPECIAL = """OElig oelig Scaron scaron Yuml circ tilde ensp emsp thinsp zwnj zwj lrm rlm ndash mdash
lsquo rsquo sbquo ldquo rdquo bdquo dagger Dagger permil lsaquo rsaquo euro""".split()

with open("entity_tables.txt", "w", encoding="ascii", newline="\n") as out:
    for group, names in (("often", OFTEN), ("symbols", SYMBOLS), ("greek", GREEK),
                         ("latin", LATIN), ("special", SPECIAL)):
        for i, name in enumerate(names):
            utf8 = chr(h.name2codepoint[name]).encode("utf-8")
            out.write(f"{group}\t{i}\t&{name};\t{utf8.hex(' ').upper()}\n")
