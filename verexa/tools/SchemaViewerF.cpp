#include "verexa/tools/SchemaViewerF.h"

#include "quillery/core/FileOperations.h"
#include "quillery/fragment/SourceTags.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

namespace verexa {

namespace {

QPointer<SchemaViewerWindow> viewer;

QTextCharFormat coloured(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(colour);
    return format;
}

// Colours the schema's markup: tags by their parts, comments (which may span lines) as a whole.
class XmlHighlighter : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString &text) override
    {
        static const QRegularExpression tag(QStringLiteral("<[^<>!]*>"));
        for (auto match = tag.globalMatch(text); match.hasNext();) {
            const auto found = match.next();
            for (const SourcePiece &piece : ColourTagMarkup(found.captured()))
                if (piece.kind != SourceClass::Plain)
                    setFormat(int(found.capturedStart()) + piece.start, piece.length, formatOf(piece.kind));
        }
        colourComments(text);
    }

private:
    enum State { Outside = 0, InComment = 1 };

    static QTextCharFormat formatOf(SourceClass kind)
    {
        static const QTextCharFormat bracket = coloured(Qt::blue), name = coloured(QColor(0x80, 0, 0)),
                                     attribute = coloured(Qt::red), value = coloured(Qt::blue);
        switch (kind) {
        case SourceClass::TagBracket: return bracket;
        case SourceClass::TagName: return name;
        case SourceClass::AttributeName: return attribute;
        default: return value;
        }
    }

    void colourComments(const QString &text)
    {
        static const QTextCharFormat comment = coloured(Qt::darkGray);
        int start = previousBlockState() == InComment ? 0 : int(text.indexOf(QLatin1String("<!--")));
        setCurrentBlockState(Outside);
        while (start >= 0) {
            const qsizetype end = text.indexOf(QLatin1String("-->"), start);
            if (end < 0) {
                setFormat(start, int(text.size()) - start, comment);
                setCurrentBlockState(InComment);
                return;
            }
            setFormat(start, int(end) + 3 - start, comment);
            start = int(text.indexOf(QLatin1String("<!--"), end + 3));
        }
    }
};

} // namespace

SchemaViewerWindow::SchemaViewerWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    ShWb = new QPlainTextEdit(this);
    ShWb->setReadOnly(true);
    ShWb->setLineWrapMode(QPlainTextEdit::NoWrap);
    ShWb->setContextMenuPolicy(Qt::NoContextMenu);
    new XmlHighlighter(ShWb->document());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ShWb);
}

void SchemaViewerWindow::ShowShemaInWB(const QString &path)
{
    QFile file(path);
    if (!FileExists(path) || !file.open(QIODevice::ReadOnly))
        return;
    resize(600, 450);
    setWindowTitle(QStringLiteral(" Verexa Schema Viewer: ") + FileOperation(FoFileName, path));
    // The suite's schemas are written in UTF-8.
    ShWb->setPlainText(QString::fromUtf8(file.readAll()));
    show();
    raise();
}

SchemaViewerWindow *SchemaViewerF()
{
    if (!viewer)
        viewer = new SchemaViewerWindow;
    return viewer;
}

void UnloadSchemaViewerF()
{
    delete viewer.data();
}

} // namespace verexa
