#include "quillery/fragment/SourceView.h"

#include "quillery/fragment/SourceTags.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>

class SourceHighlighter : public QSyntaxHighlighter
{
public:
    SourceHighlighter(QTextDocument *document, const QVector<QTextCursor> &marks)
        : QSyntaxHighlighter(document), marks(marks)
    {
    }

    bool treeView = true;
    bool markSpaces = false;

protected:
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression entity(QStringLiteral("&[^;]{0,10};"));
        static const QRegularExpression tags(QStringLiteral("<[^<>]*>"));
        if (markSpaces)
            for (int i = 0; i < text.size(); ++i)
                if (text.at(i) == QLatin1Char(' ') || text.at(i) == QChar(0x00A0))
                    setFormat(i, 1, Format(Blank));
        for (auto match = entity.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            setFormat(int(found.capturedStart()), int(found.capturedLength()), Format(SourceClass::Entity));
        }
        for (auto match = tags.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            const int start = int(found.capturedStart());
            if (!treeView) {
                setFormat(start, int(found.capturedLength()), Format(SourceClass::TagBracket));
                continue;
            }
            for (const SourcePiece &piece : ColourTagMarkup(found.captured()))
                if (piece.kind != SourceClass::Plain)
                    setFormat(start + piece.start, piece.length, Format(piece.kind));
        }
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + text.size();
        for (const QTextCursor &mark : marks) {
            const int from = std::max(mark.selectionStart(), blockStart);
            const int to = std::min(mark.selectionEnd(), blockEnd);
            if (from < to)
                setFormat(from - blockStart, to - from, Format(Marked));
        }
    }

private:
    static constexpr int Blank = 100;
    static constexpr int Marked = 101;

    static QTextCharFormat Format(SourceClass kind) { return Format(int(kind)); }
    static QTextCharFormat Format(int kind)
    {
        QTextCharFormat format;
        switch (kind) {
        case int(SourceClass::TagBracket):
            format.setForeground(QColor(Qt::blue));
            break;
        case int(SourceClass::TagName):
        case int(SourceClass::Quote):
            format.setForeground(QColor(0xA0, 0x52, 0x2D)); // sienna
            break;
        case int(SourceClass::AttributeName):
            format.setForeground(QColor(0x00, 0x80, 0x00));
            break;
        case int(SourceClass::AttributeValue):
            format.setForeground(QColor(Qt::magenta));
            break;
        case int(SourceClass::Entity):
            format.setForeground(QColor(0x93, 0x70, 0xDB));
            break;
        case Blank:
            format.setBackground(QColor(0xDC, 0xDC, 0xDC));
            break;
        case Marked:
            format.setForeground(QColor(Qt::red));
            break;
        }
        return format;
    }

    const QVector<QTextCursor> &marks;
};

SourceView::SourceView(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    highlighter = new SourceHighlighter(document(), marks);
}

void SourceView::ShowListing(const SourceListing &listing, bool treeView)
{
    QTextDocument *doc = document();
    marks.clear();
    doc->setUndoRedoEnabled(false);
    doc->clear();
    highlighter->treeView = treeView;
    QTextCursor cursor(doc);
    QVector<int> lineStarts;
    lineStarts.reserve(listing.lines.size());
    for (int i = 0; i < listing.lines.size(); ++i) {
        const SourceLine &line = listing.lines[i];
        QTextBlockFormat format;
        format.setLeftMargin(line.indent);
        if (i == 0)
            cursor.setBlockFormat(format);
        else
            cursor.insertBlock(format);
        lineStarts.append(cursor.position());
        cursor.insertText(line.text);
    }
    for (const SourceMark &mark : listing.marks) {
        QTextCursor marked(doc);
        marked.setPosition(lineStarts.value(mark.line) + mark.start);
        marked.setPosition(lineStarts.value(mark.line) + mark.start + mark.length, QTextCursor::KeepAnchor);
        marks.append(marked);
    }
    highlighter->rehighlight();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
}

void SourceView::ShowNothing()
{
    ShowListing({}, highlighter->treeView);
}

QString SourceView::Code() const
{
    QString code;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        code += block.text();
    return code;
}

void SourceView::SetMarkSpaces(bool on)
{
    if (highlighter->markSpaces == on)
        return;
    highlighter->markSpaces = on;
    highlighter->rehighlight();
}

void SourceView::SelectMark(int index)
{
    if (index < 0 || index >= marks.size())
        return;
    QTextCursor first(document());
    first.setPosition(marks[index].selectionStart());
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    setTextCursor(first);
    ensureCursorVisible();
}

bool SourceView::IsDirty() const
{
    return document()->isModified();
}

void SourceView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space && (event->modifiers() & Qt::ControlModifier)) {
        insertPlainText(QStringLiteral("&nbsp;"));
        return;
    }
    QTextEdit::keyPressEvent(event);
}
