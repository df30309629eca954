#include "quillery/text/TypographicReferences.h"

#include "platform/codepage/CodePage.h"
#include "quillery/core/StatusLine.h"

#include <initializer_list>

namespace {

struct Reference
{
    const char *reference;
    int code; // a system code-page character, or 0 when `plain` applies
    const char *plain = nullptr;
};

void ReplaceAll(QString &text, std::initializer_list<Reference> group)
{
    for (const Reference &r : group) {
        const QString with = r.plain ? QString::fromLatin1(r.plain) : QString(ByteTextChar(r.code));
        text.replace(QLatin1String(r.reference), with);
    }
}

bool HasReferences82(const QString &text)
{
    return text.contains(QLatin1String("&#82"));
}

} // namespace

void ReplaceNonStandardHtmlCodes(QString &text, bool quiet)
{
    if (!text.contains(QLatin1String("&#8")))
        return;
    if (!quiet)
        ShowStatusMessage(QStringLiteral("...replacing non-standard html codes..."), false, false);

    // Dashes and the minus sign become the hyphen-minus, special spaces a blank.
    ReplaceAll(text, {{"&#8722;", 0, "-"}, {"&#8194;", 0, " "}, {"&#8195;", 0, " "}, {"&#8201;", 0, " "}});
    if (HasReferences82(text))
        ReplaceAll(
            text,
            {{"&#8209;", 0, "-"}, {"&#8210;", 0, "-"}, {"&#8211;", 0, "-"}, {"&#8212;", 0, "-"}, {"&#8213;", 0, "-"}});
    if (HasReferences82(text))
        ReplaceAll(text,
                   {{"&#8216;", 145},
                    {"&#8217;", 146},
                    {"&#8218;", 130},
                    {"&#8220;", 147},
                    {"&#8221;", 148},
                    {"&#8222;", 132}});
    if (HasReferences82(text))
        ReplaceAll(text,
                   {{"&#8226;", 149}, {"&#8229;", 0, ".."}, {"&#8230;", 133}, {"&#8240;", 137}, {"&#8242;", 146}});
    if (HasReferences82(text))
        ReplaceAll(text,
                   {{"&#8243;", 148}, {"&#8249;", 139}, {"&#8250;", 155}, {"&#8252;", 0, "!!"}, {"&#8254;", 0, "-"}});
    if (text.contains(QLatin1String("&#8")))
        ReplaceAll(text,
                   {{"&#8260;", 0, "/"},
                    {"&#8304;", 0, "-"},
                    {"&#8364;", 136},
                    {"&#8470;", 0, "N"},
                    {"&#8482;", 153},
                    {"&#8725;", 0, "/"}});
}
