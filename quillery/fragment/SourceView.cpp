#include "quillery/fragment/SourceView.h"

#include "quillery/fragment/SourceTags.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

constexpr int Blank = 100;
constexpr int Marked = 101;

QTextCharFormat Format(int kind)
{
    QTextCharFormat format;
    format.setForeground(QColor(Qt::black));
    format.setBackground(Qt::NoBrush);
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

struct Run
{
    int start;
    int length;
    int kind;
};

// The colour of every stretch of one line, in order: tags (whole in the flat
// view, split into name and attributes in the tree), entities and, when they
// are marked, blanks.
QVector<Run> LineRuns(const QString &text, bool treeView, bool markSpaces)
{
    static const QRegularExpression entity(QStringLiteral("&[^;]{0,10};"));
    static const QRegularExpression tags(QStringLiteral("<[^<>]*>"));
    QVector<int> kinds(text.size(), int(SourceClass::Plain));
    if (markSpaces)
        for (int i = 0; i < text.size(); ++i)
            if (text.at(i) == QLatin1Char(' ') || text.at(i) == QChar(0x00A0))
                kinds[i] = Blank;
    const auto paint = [&](int from, int length, int kind) { std::fill_n(kinds.begin() + from, length, kind); };
    for (auto match = entity.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        paint(int(found.capturedStart()), int(found.capturedLength()), int(SourceClass::Entity));
    }
    for (auto match = tags.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        const int start = int(found.capturedStart());
        if (!treeView) {
            paint(start, int(found.capturedLength()), int(SourceClass::TagBracket));
            continue;
        }
        for (const SourcePiece &piece : ColourTagMarkup(found.captured()))
            if (piece.kind != SourceClass::Plain)
                paint(start + piece.start, piece.length, int(piece.kind));
    }
    QVector<Run> runs;
    for (int i = 0; i < kinds.size(); ++i) {
        if (!runs.isEmpty() && runs.back().kind == kinds[i])
            ++runs.back().length;
        else
            runs.append({i, 1, kinds[i]});
    }
    return runs;
}

} // namespace

// Colours the lines the user changes; a listing comes coloured from its fill.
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
        for (const Run &run : LineRuns(text, treeView, markSpaces))
            setFormat(run.start, run.length, Format(run.kind));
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
    highlighter->treeView = treeView;
    doc->setUndoRedoEnabled(false);
    {
        // The listing is filled already coloured and laid out once at the end: the highlighter,
        // which hears no signal meanwhile, colours only the lines typed into later.
        const QSignalBlocker quiet(doc);
        doc->clear();
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        for (int i = 0; i < listing.lines.size(); ++i) {
            const SourceLine &line = listing.lines[i];
            QTextBlockFormat format;
            format.setLeftMargin(line.indent);
            if (i == 0)
                cursor.setBlockFormat(format);
            else
                cursor.insertBlock(format);
            const int lineStart = cursor.position();
            QVector<Run> runs = LineRuns(line.text, treeView, highlighter->markSpaces);
            for (const Run &run : std::as_const(runs))
                cursor.insertText(line.text.mid(run.start, run.length), Format(run.kind));
            for (const SourceMark &mark : listing.marks) {
                if (mark.line != i)
                    continue;
                QTextCursor marked(doc);
                marked.setPosition(lineStart + mark.start);
                marked.setPosition(lineStart + mark.start + mark.length, QTextCursor::KeepAnchor);
                marked.setCharFormat(Format(Marked));
                marks.append(marked);
            }
        }
        cursor.endEditBlock();
    }
    doc->markContentsDirty(0, doc->characterCount());
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    setTextCursor(QTextCursor(doc));
    viewport()->update();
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
    highlighter->markSpaces = on;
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
