#include "quillery/editor/PasteAnchors.h"

#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "quillery/core/HtmlTagTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/TextConstants.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/NewNames.h"
#include "quillery/text/BookLinks.h"
#include "quillery/text/HtmlTextReaders.h"
#include "quillery/text/StringOperations.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <QString>
#include <functional>

namespace {

const QString AnchorStart = QStringLiteral("<A ");
const QString DescriptionAnchor = QStringLiteral("<A id=Duredir_Book_Description");
const QString DescriptionLinkMark = QStringLiteral("Duredir_Book_Description_Name_False");
const QString StatusText = QStringLiteral("...preparing anchors for paste...");
const QString RandomPrefix = QStringLiteral("aRan_");
constexpr int RandomDigits = 10;

// The name an old name gets: itself (kept) or a new one.
using NameChoice = std::function<QString(const QString &oldName, bool isLinkTarget)>;

bool IsExternal(const QString &href)
{
    return FindArrayItemInText(href, UrlPrefixes, 0) >= 0;
}

QString RandomName()
{
    return MakeRandomAnchorName(RandomPrefix, QString(), RandomDigits);
}

// Decides a new name for every anchor name and link target of the fragment's
// "<A " tags, in order, the first decision for a name holding for all of it.
// `idNames` gets the names that an anchor carries only in its id.
QHash<QString, QString> ChooseNames(const QString &text, const NameChoice &choose, QSet<QString> &idNames)
{
    QHash<QString, QString> names;
    const auto decide = [&](const QString &old, bool isLinkTarget) {
        if (names.contains(old))
            return;
        const QString chosen = choose(old, isLinkTarget);
        // When no free name was drawn the old one stays.
        names.insert(old, chosen.isEmpty() ? old : chosen);
    };
    int count = 0;
    for (qsizetype start = text.indexOf(AnchorStart); start >= 0; start = text.indexOf(AnchorStart, start + 1)) {
        const qsizetype end = text.indexOf(u'>', start);
        if (end < 0)
            break;
        ShowStatusMessage(StatusText + QString::number(++count));
        const QString tag = text.mid(start, end - start + 1);
        if (tag.startsWith(DescriptionAnchor))
            continue;
        const QString href = GetAttributeValue(tag, QStringLiteral("href"), false);
        QString name = GetAttributeValue(tag, QStringLiteral("name"), false);
        const bool nameFromId = name.isEmpty();
        if (nameFromId)
            name = GetAttributeValue(tag, QStringLiteral("id"), false);
        if (!href.isEmpty()) {
            // The reader keeps only the part after "#": the address is looked for in the whole tag.
            if (IsExternal(tag) || href.contains(DescriptionLinkMark))
                continue;
            decide(href, true);
        }
        if (!name.isEmpty()) {
            decide(name, false);
            if (nameFromId)
                idNames.insert(name);
        }
    }
    return names;
}

// Whether the attribute at `at` stands in an anchor start tag other than the description anchor's.
bool InAnchorTag(const QString &text, qsizetype at)
{
    const qsizetype open = text.lastIndexOf(u'<', at);
    return open >= 0 && text.mid(open, 3).compare(AnchorStart, Qt::CaseInsensitive) == 0
        && !text.mid(open).startsWith(DescriptionAnchor, Qt::CaseInsensitive);
}

// One pass over the text: 'href="#old"' and ' name=old' (before a blank or
// ">") everywhere, ' id=old' of an anchor named by its id.
QString ApplyNames(const QString &text, const QHash<QString, QString> &names, const QSet<QString> &idNames)
{
    static const QRegularExpression attribute(
        QStringLiteral(R"((href="#)([^"]*)(")|( name=)([^ >]*)(?=[ >])|( id=)([^ >]*)(?=[ >]))"));
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype copied = 0;
    for (auto it = attribute.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        int group = m.capturedLength(1) ? 2 : m.capturedLength(4) ? 5 : 7;
        const QString old = m.captured(group);
        const auto found = names.constFind(old);
        if (found == names.cend() || found.value() == old)
            continue;
        if (group == 7 && (!idNames.contains(old) || !InAnchorTag(text, m.capturedStart())))
            continue;
        out += QStringView(text).mid(copied, m.capturedStart(group) - copied);
        out += found.value();
        copied = m.capturedEnd(group);
    }
    out += QStringView(text).mid(copied);
    return out;
}

void RenameAnchors(QString &text, const std::function<NameChoice()> &makeChoice)
{
    if (!text.contains(QStringLiteral("<A")))
        return;
    ShowStatusMessage(StatusText, true, true);
    text.replace(QStringLiteral(" ") + CrLf, QStringLiteral(" "));
    StripFileFromHrefs(text);
    // Characters 5 and 6 were the old marks of dealt-with names; none may stay.
    text.remove(QChar(5));
    text.remove(QChar(6));
    QSet<QString> idNames;
    const QHash<QString, QString> names = ChooseNames(text, makeChoice(), idNames);
    text = ApplyNames(text, names, idNames);
    text.replace(QStringLiteral("<a"), QStringLiteral("<A"));
    EndStatusMessage(QString());
}

// The bare targets of the book's internal links.
QSet<QString> BookLinkTargets(HtmlDocument &book)
{
    QSet<QString> targets;
    const ElementCollection links = book.links();
    for (int i = 0; i < links.length(); ++i) {
        QString href = links.item(i).getAttribute(QStringLiteral("href"), 2);
        if (IsExternal(href))
            continue;
        if (href.contains(u'#'))
            href = href.mid(href.lastIndexOf(u'#') + 1).trimmed();
        if (!href.isEmpty() && !href.contains(DescriptionLinkMark))
            targets.insert(href);
    }
    return targets;
}

} // namespace

void RenameAnchorsForPaste(QString &text)
{
    RenameAnchors(text, [] { return NameChoice([](const QString &, bool) { return RandomName(); }); });
}

void RenameCollidingAnchorsForPaste(const EditingContext &context, QString &text)
{
    HtmlDocument &book = context.document;
    RenameAnchors(text, [&book] {
        return NameChoice([&book, targets = BookLinkTargets(book)](const QString &old, bool isLinkTarget) {
            // A link target clashes also when a book anchor bears it: the link would jump into the book.
            const bool clashes = (isLinkTarget && targets.contains(old)) || book.getElementsByName(old).length() > 0;
            return clashes ? RandomName() : old;
        });
    });
}
