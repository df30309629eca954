#include "quillery/fragment/SourceView.h"

#include "quillery/fragment/ListingLayout.h"

#include "quillery/fragment/SourceTags.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <array>

namespace {

// The colour kinds: the source classes, then two of the view's own.
constexpr int Blank = int(SourceClass::Entity) + 1;
constexpr int Marked = Blank + 1;
constexpr int KindCount = Marked + 1;

QTextCharFormat MakeFormat(int kind)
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

// Made once: a listing of a whole book asks for one at every run.
const QTextCharFormat &Format(int kind)
{
    static const auto formats = [] {
        std::array<QTextCharFormat, KindCount> made;
        for (int k = 0; k < KindCount; ++k)
            made[size_t(k)] = MakeFormat(k);
        return made;
    }();
    return formats[size_t(kind)];
}

// Characters that would end a block of the view.
bool IsBlockBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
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

// The colours of one line: its runs, with the marked stretches in it over them.
QList<QTextLayout::FormatRange> LineFormats(const QString &text, bool treeView, bool markSpaces,
                                            const QVector<Run> &marked)
{
    QList<QTextLayout::FormatRange> formats;
    for (const Run &run : LineRuns(text, treeView, markSpaces))
        if (run.kind != int(SourceClass::Plain))
            formats.append({run.start, run.length, Format(run.kind)});
    for (const Run &mark : marked)
        formats.append({mark.start, mark.length, Format(Marked)});
    return formats;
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
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + text.size();
        QVector<Run> marked;
        for (const QTextCursor &mark : marks) {
            const int from = std::max(mark.selectionStart(), blockStart);
            const int to = std::min(mark.selectionEnd(), blockEnd);
            if (from < to)
                marked.append({from - blockStart, to - from, Marked});
        }
        for (const QTextLayout::FormatRange &range : LineFormats(text, treeView, markSpaces, marked))
            setFormat(range.start, range.length, range.format);
    }

private:
    const QVector<QTextCursor> &marks;
};

SourceView::SourceView(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // Code reads left to right. Left to decide, the view would scan each line's text for
    // its direction on every key, through all the lines below the caret.
    QTextOption option = document()->defaultTextOption();
    option.setTextDirection(Qt::LeftToRight);
    document()->setDefaultTextOption(option);
    document()->setDocumentLayout(new ListingLayout(document()));
    highlighter = new SourceHighlighter(document(), marks);
}

void SourceView::ShowListing(const SourceListing &listing, bool treeView)
{
    QTextDocument *doc = document();
    marks.clear();
    breaks.clear();
    highlighter->treeView = treeView;
    doc->setUndoRedoEnabled(false);
    const QSizeF pageSize = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0));
    {
        // The listing is filled already coloured while the document has no page, so nothing is
        // laid out meanwhile; given its page back, the view lays it out step by step. The
        // highlighter, which hears no signal meanwhile, colours only the lines typed into later.
        const QSignalBlocker quiet(doc);
        doc->clear();
        QTextCursor cursor(doc);
        cursor.beginEditBlock();
        // The text goes in at once, a block a line; each line's colours go to its
        // block's layout, as the highlighter's would, so the document holds no
        // character formats to split and merge.
        qsizetype length = 0;
        for (const SourceLine &line : listing.lines)
            length += line.text.size() + 1;
        QString text;
        text.reserve(length);
        // A break inside a line of code (a line feed kept in preformatted text) would end
        // its block: it shows as a line separator, which breaks the line within the block,
        // and goes back into the code as it was.
        std::vector<std::pair<int, QChar>> inLine;
        for (int i = 0; i < listing.lines.size(); ++i) {
            if (i > 0)
                text += QChar::ParagraphSeparator;
            const QString &line = listing.lines[i].text;
            for (qsizetype k = 0; k < line.size(); ++k) {
                const QChar c = line.at(k);
                if (IsBlockBreak(c)) {
                    inLine.emplace_back(int(text.size()), c);
                    text += QChar::LineSeparator;
                } else {
                    text += c;
                }
            }
        }
        cursor.insertText(text, Format(int(SourceClass::Plain)));
        for (const auto &[position, original] : inLine) {
            QTextCursor kept(doc);
            kept.setPosition(position);
            kept.setPosition(position + 1, QTextCursor::KeepAnchor);
            breaks.append({kept, original});
        }
        QTextBlock block = doc->begin();
        for (int i = 0; i < listing.lines.size() && block.isValid(); ++i, block = block.next()) {
            const SourceLine &line = listing.lines[i];
            if (line.indent != 0) {
                QTextBlockFormat format;
                format.setLeftMargin(line.indent);
                QTextCursor(block).setBlockFormat(format);
            }
            QVector<Run> marked;
            for (const SourceMark &mark : listing.marks) {
                if (mark.line != i)
                    continue;
                QTextCursor stretch(doc);
                stretch.setPosition(block.position() + mark.start);
                stretch.setPosition(block.position() + mark.start + mark.length, QTextCursor::KeepAnchor);
                marks.append(stretch);
                marked.append({mark.start, mark.length, Marked});
            }
            block.layout()->setFormats(LineFormats(line.text, treeView, highlighter->markSpaces, marked));
        }
        cursor.endEditBlock();
    }
    // The caret goes to the top while the document has no page: moved from the
    // end of the filled text, it would have the whole listing laid out at once.
    setTextCursor(QTextCursor(doc));
    doc->setPageSize(pageSize);
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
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
    // A block break takes a position in the document and no character in the code.
    for (const auto &[kept, original] : breaks) {
        const int position = kept.selectionStart();
        if (kept.selectionEnd() != position + 1 || document()->characterAt(position) != QChar::LineSeparator)
            continue; // the user took it out
        code[position - document()->findBlock(position).blockNumber()] = original;
    }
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
