#include "quillery/import/HtmlBookPageHead.h"

#include "platform/codepage/CodePage.h"
#include "platform/web/HtmlParser.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace {

// How much of the body is read: far more than the head of a book can take,
// however much markup the word processor writes around each paragraph.
constexpr qsizetype BodyBytesRead = 65536;
constexpr int TermsRead = 500;

// The text of an element and everything below it, in document order; the walk
// keeps its own stack, so that no nesting of a page can exhaust the program's.
QString TextBelow(const Node &element)
{
    QString text;
    std::vector<const Node *> pending {&element};
    while (!pending.empty()) {
        const Node *node = pending.back();
        pending.pop_back();
        if (node->isText())
            text += node->data() + u' ';
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back(child->get());
    }
    return text;
}

} // namespace

PageHeadFacts ReadPageHeadFacts(const QString &utf8ByteText)
{
    PageHeadFacts facts;
    const qsizetype body = utf8ByteText.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    const QByteArray page = ByteTextToBytes(utf8ByteText.left(qMax<qsizetype>(body, 0) + BodyBytesRead));
    std::vector<const Node *> pending;
    const std::vector<NodePtr> top = HtmlParser::parseDocument(QString(), page);
    for (auto node = top.rbegin(); node != top.rend(); ++node)
        pending.push_back(node->get());
    bool titleRead = false;
    while (!pending.empty() && facts.termKeys.size() < TermsRead) {
        const Node *node = pending.back();
        pending.pop_back();
        if (node->is(u"TITLE") && !titleRead) {
            titleRead = true;
            const QString title = TextBelow(*node).simplified();
            facts.title = BytesToByteText(title.toUtf8());
            facts.titleKey = LetterKey(title);
        } else if (node->is(u"H1") && facts.headingKey.isEmpty()) {
            facts.headingKey = LetterKey(TextBelow(*node));
        } else if (node->is(u"DT")) {
            if (const QString key = LetterKey(TextBelow(*node)); !key.isEmpty())
                facts.termKeys.append(key);
        }
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back(child->get());
    }
    return facts;
}

QString LetterKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            key += c.toLower();
    }
    return key;
}

