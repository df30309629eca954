#include "quillery/import/XmlTextSections.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlInputBounds.h"
#include "quillery/text/ReplaceEvery.h"

#include <QLatin1String>

#include <array>

namespace {

struct SectionMarks
{
    XmlSectionKind kind;
    QLatin1String open;
    QLatin1String close;
};

const std::array<SectionMarks, 3> Marks = {{{XmlSectionKind::Comment, QLatin1String("<!--"), QLatin1String("-->")},
                                            {XmlSectionKind::Cdata, QLatin1String("<![CDATA["), QLatin1String("]]>")},
                                            {XmlSectionKind::Instruction, QLatin1String("<?"), QLatin1String("?>")}}};

// Each numeric reference in text[from, to) whose number lies past the last
// character becomes the replacement character's UTF-8 bytes. The number is
// read only as far as it matters, so no length of digits makes it wrap.
void replaceReferencesToNoCharacter(QStringView text, qsizetype from, qsizetype to, QList<TextEdit> &edits)
{
    static const QString replacement = BytesToByteText(QByteArray("\xEF\xBF\xBD"));
    // Searched within the stretch alone: a text of many sections is still read once.
    const QStringView stretch = text.first(to);
    for (qsizetype at = from; (at = stretch.indexOf(QLatin1String("&#"), at)) >= 0;) {
        const HtmlInputBounds::NumericReference reference = HtmlInputBounds::readNumericReference(stretch, at);
        const qsizetype p = reference.end;
        if (reference.pastLastCharacter) {
            const qsizetype end = p < to && text[p] == u';' ? p + 1 : p;
            edits.append({at, end - at, replacement});
        }
        at = p;
    }
}

QString escapedText(QStringView data)
{
    QString escaped;
    escaped.reserve(data.size());
    for (const QChar c : data) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

qsizetype XmlSectionOpenerLength(XmlSectionKind kind)
{
    for (const SectionMarks &marks : Marks) {
        if (marks.kind == kind)
            return marks.open.size();
    }
    return 0;
}

QList<XmlSection> FindXmlSections(QStringView text)
{
    QList<XmlSection> sections;
    // Where a search for a closer of each kind found none: no later one can.
    std::array<qsizetype, Marks.size()> noCloserFrom;
    noCloserFrom.fill(text.size() + 1);
    for (qsizetype at = 0; (at = text.indexOf(u'<', at)) >= 0;) {
        const QStringView rest = text.sliced(at);
        std::size_t k = 0;
        while (k < Marks.size() && !rest.startsWith(Marks[k].open))
            ++k;
        if (k == Marks.size()) {
            ++at;
            continue;
        }
        const SectionMarks &marks = Marks[k];
        const qsizetype searchFrom = at + marks.open.size();
        const qsizetype close = searchFrom >= noCloserFrom[k] ? -1 : text.indexOf(marks.close, searchFrom);
        if (close < 0) {
            noCloserFrom[k] = qMin(noCloserFrom[k], searchFrom);
            sections.append({marks.kind, at, -1});
            at = searchFrom;
            continue;
        }
        sections.append({marks.kind, at, close + marks.close.size()});
        at = close + marks.close.size();
    }
    return sections;
}

void MakeXmlTextReadAsHtml(QString &text)
{
    QList<TextEdit> edits;
    qsizetype markupFrom = 0;
    for (const XmlSection &section : FindXmlSections(text)) {
        if (section.end < 0)
            continue;
        replaceReferencesToNoCharacter(text, markupFrom, section.start, edits);
        markupFrom = section.end;
        const qsizetype opener = XmlSectionOpenerLength(section.kind);
        if (section.kind == XmlSectionKind::Cdata) {
            const QStringView data = QStringView(text).sliced(section.start + opener, section.end - 3 - section.start - opener);
            edits.append({section.start, section.end - section.start, escapedText(data)});
        } else if (section.kind == XmlSectionKind::Comment && section.end - 3 > section.start + opener) {
            // HTML ends a comment at "<!-->" and "<!--->"; a comment's text is
            // never shown, so its first character may stand as a reference.
            const QChar first = text[section.start + opener];
            if (first == u'>' || first == u'-')
                edits.append({section.start + opener, 1, QStringLiteral("&#%1;").arg(first.unicode())});
        } else if (section.kind == XmlSectionKind::Instruction) {
            // HTML ends an instruction at its first ">", and what followed it
            // would be shown; an instruction's text is never shown either.
            for (qsizetype at = section.start + opener; at < section.end - 2; ++at) {
                if (text[at] == u'>')
                    edits.append({at, 1, QStringLiteral("&#62;")});
            }
        }
    }
    replaceReferencesToNoCharacter(text, markupFrom, text.size(), edits);
    if (!edits.isEmpty())
        ApplyTextEdits(text, edits);
}
