/*
 * Replaces numeric references of typographic characters, either by system code-page characters and
 * plain substitutes or by UTF-8 bytes held as byte text. Both public routines share
 * ReplaceTypographicReferences, which walks the table References group by group through
 * ReplaceGroup and picks each replacement by the Target. A group is skipped once the text no
 * longer holds the prefix that all its references share.
 */
#include "quillery/text/TypographicReferences.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/StatusLine.h"

#include <array>

namespace {

// The passes run group by group; groups B to E run only while the text still
// holds "&#82", and group F only while it holds "&#8".
enum class Group { A, B, C, D, E, F };

struct Reference
{
    const char *reference;
    Group group;
    // What the code-page routine writes: `ascii` when given, else the system
    // code-page character `code`; with neither the reference stays.
    const char *ascii;
    // Zero means none: "&#8219;" has neither ascii nor code, so the code-page routine leaves it in
    // the text.
    int code;
    // What the UTF-8 routine writes: the character's bytes, else `ascii`.
    const char *utf8;
};

constexpr std::array References = {
    Reference{"&#8722;", Group::A, "-", 0, nullptr},
    Reference{"&#8194;", Group::A, " ", 0, nullptr},
    Reference{"&#8195;", Group::A, " ", 0, nullptr},
    Reference{"&#8201;", Group::A, " ", 0, nullptr},
    Reference{"&#8209;", Group::B, "-", 0, nullptr},
    Reference{"&#8210;", Group::B, "-", 0, nullptr},
    Reference{"&#8211;", Group::B, "-", 0, nullptr},
    Reference{"&#8212;", Group::B, "-", 0, nullptr},
    Reference{"&#8213;", Group::B, "-", 0, nullptr},
    Reference{"&#8216;", Group::C, nullptr, 145, "\xE2\x80\x98"},
    Reference{"&#8217;", Group::C, nullptr, 146, "\xE2\x80\x99"},
    Reference{"&#8218;", Group::C, nullptr, 130, "\xE2\x80\x9A"},
    Reference{"&#8219;", Group::C, nullptr, 0, "\xE2\x80\x9B"},
    Reference{"&#8220;", Group::C, nullptr, 147, "\xE2\x80\x9C"},
    Reference{"&#8221;", Group::C, nullptr, 148, "\xE2\x80\x9D"},
    Reference{"&#8222;", Group::C, nullptr, 132, "\xE2\x80\x9E"},
    Reference{"&#8226;", Group::D, nullptr, 149, "\xE2\x80\xA2"},
    Reference{"&#8229;", Group::D, "..", 0, "\xE2\x80\xA5"},
    Reference{"&#8230;", Group::D, nullptr, 133, "\xE2\x80\xA6"},
    Reference{"&#8240;", Group::D, nullptr, 137, "\xE2\x80\xB0"},
    Reference{"&#8242;", Group::D, nullptr, 146, "\xE2\x80\xB2"},
    Reference{"&#8243;", Group::E, nullptr, 148, "\xE2\x80\xB3"},
    Reference{"&#8249;", Group::E, nullptr, 139, "\xE2\x80\xB9"},
    Reference{"&#8250;", Group::E, nullptr, 155, "\xE2\x80\xBA"},
    Reference{"&#8251;", Group::E, nullptr, 0, "\xE2\x80\xBB"},
    Reference{"&#8252;", Group::E, "!!", 0, "\xE2\x80\xBC"},
    Reference{"&#8254;", Group::E, "-", 0, "\xE2\x80\xBE"},
    Reference{"&#8260;", Group::F, "/", 0, "\xE2\x81\x84"},
    // superscript zero: the code page has none; "0" keeps the digit
    Reference{"&#8304;", Group::F, "0", 0, "\xE2\x81\xB0"},
    // the euro sign is code 136 of the system code page (Windows-1251)
    Reference{"&#8364;", Group::F, nullptr, 136, "\xE2\x82\xAC"},
    Reference{"&#8470;", Group::F, "N", 0, "\xE2\x84\x96"},
    Reference{"&#8482;", Group::F, nullptr, 153, "\xE2\x84\xA2"},
    Reference{"&#8725;", Group::F, "/", 0, "\xE2\x88\x95"},
};

enum class Target { CodePage, Utf8Bytes };

void ReplaceGroup(QString &text, Group group, Target target)
{
    for (const Reference &r : References) {
        if (r.group != group)
            continue;
        QString with;
        // UTF-8 bytes win over ascii, so "&#8229;" becomes E2 80 A5 for UTF-8 but ".." for the
        // code page; dashes have no utf8 entry and become "-" for both targets.
        if (target == Target::Utf8Bytes && r.utf8)
            with = BytesToByteText(QByteArray(r.utf8)); // one character a byte
        else if (r.ascii)
            with = QString::fromLatin1(r.ascii);
        else if (target == Target::CodePage && r.code)
            with = ByteTextChar(r.code);
        else
            continue;
        // No substitute contains "&", so a replacement can never form a new reference and one pass
        // per row is enough.
        text.replace(QLatin1String(r.reference), with);
    }
}

void ReplaceTypographicReferences(QString &text, bool quiet, Target target, const QString &statusText)
{
    // Every reference begins with "&#8", so a text without it does no work and shows no status.
    if (!text.contains(QLatin1String("&#8")))
        return;
    if (!quiet)
        ShowStatusMessage(statusText, false, false);
    ReplaceGroup(text, Group::A, target);
    for (Group group : {Group::B, Group::C, Group::D, Group::E}) {
        // Every reference of groups B to E begins with "&#82", so once none is left the remaining
        // groups cannot match.
        if (!text.contains(QLatin1String("&#82")))
            break;
        ReplaceGroup(text, group, target);
    }
    // Group F's references, such as "&#8304;", need not begin with "&#82", so F checks the shorter
    // prefix and can run even when B to E were skipped.
    if (text.contains(QLatin1String("&#8")))
        ReplaceGroup(text, Group::F, target);
}

} // namespace

// For example "&#8212;" becomes "-" and "&#8230;" becomes the code-page character 133.
void ReplaceNonStandardHtmlCodes(QString &text, bool quiet)
{
    ReplaceTypographicReferences(text, quiet, Target::CodePage,
                                 QStringLiteral("...replacing non-standard html codes..."));
}

// For example "&#8230;" becomes the three byte characters E2 80 A6, while "&#8212;" still becomes
// "-".
void ReplaceFarHtmlCodesByUtf8(QString &text, bool quiet)
{
    ReplaceTypographicReferences(text, quiet, Target::Utf8Bytes,
                                 QStringLiteral("...replacing far html codes by utf-8..."));
}
