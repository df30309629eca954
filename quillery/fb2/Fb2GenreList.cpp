/*
 * Reads genre codes out of the genre schema, keeps the user's recent genres, and builds the
 * drop-down page that shows both. Fb2RecentGenres is filled by read, changed by pick and saved
 * through fileText. `kept` counts the leading entries that get saved, while the entries may hold
 * more.
 */
#include "quillery/fb2/Fb2GenreList.h"

#include "quillery/fb2/Fb2DescriptionHead.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/HtmlTextReaders.h"

QStringList Fb2SchemaGenres(const QString &schemaText)
{
    QStringList genres;
    const QLatin1String open("<xs:enumeration");
    // A "<xs:enumeration" without a closing ">" ends the scan; a tag with an empty value adds
    // nothing.
    for (qsizetype at = schemaText.indexOf(open); at >= 0;) {
        const qsizetype end = schemaText.indexOf(u'>', at);
        if (end < 0)
            break;
        const QString genre = GetAttributeValue(schemaText.mid(at, end + 1 - at), QStringLiteral("value"), false);
        if (!genre.isEmpty())
            genres += genre;
        at = schemaText.indexOf(open, end);
    }
    return genres;
}

void Fb2RecentGenres::read(const QString &fileText)
{
    entries.clear();
    if (!fileText.trimmed().isEmpty())
        for (const QString &part : fileText.split(u';'))
            entries += part.trimmed();
    // Every entry of the file counts as kept until the first pick trims the count to MaxKept.
    kept = int(entries.size());
}

void Fb2RecentGenres::pick(const QString &genre)
{
    const QString picked = genre.trimmed();
    if (picked.isEmpty())
        return;
    const int at = int(entries.indexOf(picked));
    // Only an entry among the kept ones moves up: picking c in [a b c d e f] gives [c a b d e f].
    if (at >= 0 && at < kept) {
        entries.removeAt(at);
        --kept;
    }
    // With six kept, a new genre drops the sixth: picking g in [a b c d e f] gives [g a b c d e].
    if (++kept > MaxKept) {
        entries.removeAt(MaxKept - 1);
        kept = MaxKept;
    }
    entries.prepend(picked);
}

QString Fb2RecentGenres::fileText() const
{
    return entries.mid(0, kept).join(QStringLiteral("; "));
}

QString Fb2GenreListPageHtml(const QStringList &recent, const QStringList &schema)
{
    QString entries;
    for (const QString &genre : recent)
        entries += QStringLiteral("<B><DIV align=left>") + Fb2EscapeXml(genre) + QStringLiteral("</DIV></B>");
    for (const QString &genre : schema)
        entries += QStringLiteral("<DIV align=left>") + Fb2EscapeXml(genre) + QStringLiteral("</DIV>");
    return QStringLiteral("<HTML>") + MakeMetaCharsetTag(false, true)
           + QStringLiteral("<BODY LEFTMARGIN =2 RIGHTMARGIN =0 TOPMARGIN =2 BOTTOMMARGIN =2 bgColor=#FAF0E6>"
                            "<STYLE> BODY { cursor: hand } </STYLE><BASEFONT size=\"3\" face=\"Times New Roman\">"
                            "<SPAN id=FirstEl></SPAN>")
           + entries + QStringLiteral("</BASEFONT></BODY></HTML>");
}

QString Fb2GenreFieldAfterPick(const QString &genre, const QString &oldText)
{
    const QString old = oldText.trimmed();
    return old.isEmpty() ? genre : genre + QStringLiteral(", ") + old;
}
