/*
 * A read-only viewer that loads a UTF-8 schema file into a plain-text edit and colours its markup.
 * The highlighter first scans the whole text once into an ordered list of coloured runs
 * (setSource). It then colours each line block by cutting out the parts of the runs that fall
 * inside it (highlightBlock), which lets a comment or a tag span several lines. ShowShemaInWB must
 * set the text before calling setSource, since the run offsets are positions in that text.
 */
#include "verexa/tools/SchemaViewerF.h"

#include "platform/forms/SingleWindow.h"
#include "quillery/core/FileOperations.h"
#include "quillery/fragment/SourceTags.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace verexa {

namespace {

SingleWindow<SchemaViewerWindow> viewer;

QTextCharFormat coloured(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

} // namespace

// Colours the schema's markup: tags by their parts, comments whole. The colours are worked out once over
// the whole file, so a tag or a comment may span lines.
class XmlHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

    // `text` is the document's text, lines joined by "\n".
    void setSource(const QString &text)
    {
        // The comment alternative is tried first, so "<!-- <a> -->" becomes one comment run, not a
        // tag. The non-greedy ".*?" ends a comment at its first "-->", and `<[^<>]*>` ends a tag
        // at its first '>'.
        static const QRegularExpression markup(QStringLiteral("<!--.*?-->|<[^<>]*>"),
                                               QRegularExpression::DotMatchesEverythingOption);
        static const QTextCharFormat comment = coloured(Qt::darkGray);
        runs.clear();
        for (auto match = markup.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            const int at = int(found.capturedStart());
            if (found.captured().startsWith(QLatin1String("<!--"))) {
                runs.push_back({at, int(found.capturedLength()), comment});
                continue;
            }
            // A line break inside a tag separates its attributes as a blank does.
            const QString tag = found.captured().replace(u'\n', u' ');
            for (const SourcePiece &piece : ColourTagMarkup(tag))
                if (piece.kind != SourceClass::Plain)
                    runs.push_back({at + piece.start, piece.length, formatOf(piece.kind)});
        }
        // The runs are rebuilt before rehighlight, which calls highlightBlock again for every
        // block.
        rehighlight();
    }

protected:
    void highlightBlock(const QString &text) override
    {
        const int blockStart = currentBlock().position();
        const int blockEnd = blockStart + int(text.size());
        // The runs follow one another without overlapping, so their ends are in order too.
        auto run = std::partition_point(runs.cbegin(), runs.cend(),
                                        [&](const Run &r) { return r.start + r.length <= blockStart; });
        for (; run != runs.cend() && run->start < blockEnd; ++run) {
            // Clamps the run to the block. Run 10..20 over block 12..18 gives from 12 and to 18,
            // so the format goes at offset 0 for 6 characters.
            const int from = std::max(run->start, blockStart);
            const int to = std::min(run->start + run->length, blockEnd);
            if (from < to)
                setFormat(from - blockStart, to - from, run->format);
        }
    }

private:
    struct Run {
        int start;
        int length;
        QTextCharFormat format;
    };
    std::vector<Run> runs;

    static QTextCharFormat formatOf(SourceClass kind)
    {
        static const QTextCharFormat bracket = coloured(Qt::blue), name = coloured(QColor(0x80, 0, 0)),
                                     attribute = coloured(Qt::red), value = coloured(Qt::blue);
        switch (kind) {
        case SourceClass::TagBracket: return bracket;
        case SourceClass::TagName: return name;
        case SourceClass::AttributeName: return attribute;
        // Any other non-plain kind, attribute values among them, gets the value colour, the same
        // blue as the brackets.
        default: return value;
        }
    }
};

SchemaViewerWindow::SchemaViewerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    ShWb = new QPlainTextEdit(this);
    ShWb->setReadOnly(true);
    ShWb->setLineWrapMode(QPlainTextEdit::NoWrap);
    ShWb->setContextMenuPolicy(Qt::NoContextMenu);
    highlighter = new XmlHighlighter(ShWb->document());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ShWb);
}

void SchemaViewerWindow::ShowShemaInWB(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file returns before the size, title or text change.
    if (!FileExists(path) || !file.open(QIODevice::ReadOnly))
        return;
    resize(600, 450);
    setWindowTitle(QStringLiteral(" Verexa Schema Viewer: ") + FileOperation(FoFileName, path));
    // The suite's schemas are written in UTF-8.
    ShWb->setPlainText(QString::fromUtf8(file.readAll()));
    // The runs are computed on the editor's own text, the same text its blocks come from, so their
    // offsets line up with the block positions.
    highlighter->setSource(ShWb->toPlainText());
    show();
    raise();
}

SchemaViewerWindow *SchemaViewerF()
{
    return viewer.instance();
}

void UnloadSchemaViewerF()
{
    delete viewer.existing();
}

} // namespace verexa
