/*
 * Lets the user edit a piece of the source view's markup as plain text. On each activation,
 * LoadFragmentIntoEditor fills the pane either from the selection expanded to whole nodes, which
 * records FirstLine and LastLine, or from the selection's own HTML. LoadedText keeps what was
 * loaded. ApplyFragment compares the pane with LoadedText and writes the text back by one of three
 * paths, chosen by the recorded lines. The other methods touch only the pane: tag colouring, the
 * codes of the character at the caret, the font, and a find window working on the pane.
 */
#include "verexa/tools/EditHtmlWbF.h"

#include "platform/codepage/CodePage.h"
#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/findwin/FindReplaceFragmentF.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/editor/SourceViewAccess.h"
#include "verexa/editor/ViewLines.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QVBoxLayout>

namespace verexa {

namespace {

// Holds the one window that EditHtmlWbF returns.
SingleWindow<EditHtmlWindow> editorInstance;

// Each space followed by CRLF becomes one space, e.g. "a \r\nb" becomes "a b". A line end with no
// space before it stays.
QString foldBlankLineEnds(QString markup)
{
    return markup.replace(QStringLiteral(" \r\n"), QStringLiteral(" "));
}

// The pane's plain text, with the view's line ends.
QString paneText(const QTextEdit *pane)
{
    // Gives the view's line ends, so the comparison with LoadedText and the text written back both
    // use them.
    return pane->toPlainText().replace(u'\n', CrLf);
}

} // namespace

EditHtmlWindow::EditHtmlWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral(" HTML Fragment Editor"));
    HtmlEditor = new QTextEdit(this);
    HtmlEditor->setAcceptRichText(false);
    HtmlEditor->setLineWrapMode(QTextEdit::WidgetWidth);
    QTextOption lineEnds = HtmlEditor->document()->defaultTextOption();
    lineEnds.setFlags(lineEnds.flags() | QTextOption::ShowLineAndParagraphSeparators);
    HtmlEditor->document()->setDefaultTextOption(lineEnds);
    // Mouse releases in a QTextEdit reach its viewport, so the filter sits there and shows the
    // codes after each click.
    HtmlEditor->viewport()->installEventFilter(this);

    ApplyB = new QPushButton(QStringLiteral("apply"), this);
    QFont bold = ApplyB->font();
    bold.setBold(true);
    ApplyB->setFont(bold);
    RefreshB = new QPushButton(QStringLiteral("refresh"), this);
    ColorB = new QPushButton(QStringLiteral("color"), this);
    FontB = new QPushButton(QStringLiteral("font"), this);
    FindB = new QPushButton(QStringLiteral("find"), this);
    // Ticked by default, so a load expands the selection to whole nodes unless the user clears it.
    ValidateSelectionB = new QCheckBox(QStringLiteral("validate selection"), this);
    ValidateSelectionB->setChecked(true);
    HexL = new QLabel(QStringLiteral("unicode"), this);
    AscL = new QLabel(QStringLiteral("ansi"), this);
    HexNumT = new QLineEdit(this);
    AsciiNumT = new QLineEdit(this);
    // Read-only; only ShowCaretCharacterCodes fills them.
    for (QLineEdit *box : {HexNumT, AsciiNumT}) {
        box->setReadOnly(true);
        box->setFixedWidth(80);
    }

    auto *codeFrame = new QGroupBox(this);
    auto *codes = new QHBoxLayout(codeFrame);
    codes->addWidget(HexL);
    codes->addWidget(HexNumT);
    codes->addWidget(AscL);
    codes->addWidget(AsciiNumT);
    auto *valFrame = new QGroupBox(this);
    (new QHBoxLayout(valFrame))->addWidget(ValidateSelectionB);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{ApplyB, RefreshB, ColorB, FontB, FindB, codeFrame, valFrame})
        buttons->addWidget(w);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(HtmlEditor, 1);
    layout->addLayout(buttons);

    connect(ApplyB, &QPushButton::clicked, this, &EditHtmlWindow::ApplyFragment);
    connect(RefreshB, &QPushButton::clicked, this, &EditHtmlWindow::LoadFragmentIntoEditor);
    connect(ColorB, &QPushButton::clicked, this, &EditHtmlWindow::ColourEditorSource);
    connect(FontB, &QPushButton::clicked, this, &EditHtmlWindow::ChooseEditorFont);
    connect(FindB, &QPushButton::clicked, this, &EditHtmlWindow::ShowFindWindow);

    // At least 640 pixels wide, or wider if the button row needs more, and 400 high.
    resize(std::max(640, layout->sizeHint().width()), 400);
    // The window keeps at least the width it opens with.
    setMinimumWidth(width());
}

EditHtmlWindow::~EditHtmlWindow()
{
    // Closes the find window that ShowFindWindow opened on this pane.
    CloseFragmentFindWindow();
}

bool EditHtmlWindow::event(QEvent *event)
{
    // Every activation reloads, so edits that were not applied are dropped.
    if (event->type() == QEvent::WindowActivate)
        LoadFragmentIntoEditor();
    return QWidget::event(event);
}

bool EditHtmlWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == HtmlEditor->viewport() && event->type() == QEvent::MouseButtonRelease)
        ShowCaretCharacterCodes();
    return QWidget::eventFilter(watched, event);
}

void EditHtmlWindow::LoadFragmentIntoEditor()
{
    // Reset first, so with no selection the pane is empty and FirstLine and LastLine stay -1,
    // which makes apply paste at the selection.
    FirstLine = LastLine = -1;
    HexNumT->clear();
    AsciiNumT->clear();
    HtmlEditor->clear();
    LoadedText.clear();
    if (SourceView() && selectionOf(FileDoc()).type() != QLatin1String("None")) {
        QString markup;
        if (ValidateSelectionB->isChecked())
            markup = ExpandSelectionToNodes(FirstLine, LastLine, true, true, false, false);
        if (!ValidateSelectionB->isChecked() || FirstLine < 1 || LastLine < 1)
            markup = foldBlankLineEnds(SelectionRange().htmlText());
        else if (FirstLine != LastLine)
            markup = foldBlankLineEnds(markup);
        LoadedText = markup;
        HtmlEditor->setPlainText(markup);
    }
    HtmlEditor->moveCursor(QTextCursor::Start);
    ApplyEditorFont();
}

void EditHtmlWindow::ApplyFragment()
{
    const QString text = paneText(HtmlEditor);
    // A pane equal to what was loaded writes nothing and marks nothing changed.
    if (!SourceView() || text == LoadedText)
        return;
    // With no lines recorded, the text is pasted over the selection. With one line, the element at
    // FirstLine in the document's all() collection is replaced. With several, the lines are
    // replaced from FirstLine.
    if (FirstLine < 1 || LastLine < 1) {
        SelectionRange().pasteHTML(text);
        MarkBookChanged(1);
    } else if (FirstLine == LastLine) {
        HtmlElement line = FileDoc().all().item(FirstLine);
        ReplaceLine(line, text);
        MarkBookChanged(2);
    } else {
        ReplaceSelectedLines(FirstLine, text);
        MarkBookChanged(2);
    }
    // After writing, pressing apply again without an edit does nothing. A further edit is pasted
    // over the selection, since the lines are cleared.
    FirstLine = LastLine = -1;
    LoadedText = text;
}

void EditHtmlWindow::ColourEditorSource()
{
    QTextDocument *document = HtmlEditor->document();
    const QString text = document->toPlainText();
    QTextCharFormat tag;
    tag.setForeground(QColor(0x00, 0x00, 0xFF));
    QTextCursor cursor(document);
    // Colours each '<' through the next '>', both included. An unclosed '<' ends the loop, e.g. in
    // "a<b>c<d" only "<b>" is coloured. Colours live only in the pane's document; paneText reads
    // plain text, so they never reach the view.
    for (qsizetype from = 0;;) {
        const qsizetype open = text.indexOf(u'<', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'>', open);
        if (close < 0)
            break;
        cursor.setPosition(int(open));
        cursor.setPosition(int(close + 1), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(tag);
        from = close + 1;
    }
    // The caret stays where it was, with any selection in the pane dropped.
    QTextCursor caret = HtmlEditor->textCursor();
    caret.clearSelection();
    HtmlEditor->setTextCursor(caret);
}

void EditHtmlWindow::ShowCaretCharacterCodes()
{
    const QTextDocument *document = HtmlEditor->document();
    const int at = HtmlEditor->textCursor().position();
    // The end of the last line is the end of the text, not a line end.
    const QChar c = at < document->characterCount() - 1 ? document->characterAt(at) : QChar();
    // Past the last character there is nothing to show, so both fields are cleared.
    if (c.isNull()) {
        HexNumT->clear();
        AsciiNumT->clear();
        return;
    }
    QString unicode = QString::number(c.unicode());
    QString ansi = QString::number(ByteTextCode(c));
    // QTextDocument stores line ends as paragraph separators, so a caret before a line end shows
    // "line end". Both kinds of non-breaking space show as 160.
    if (c == NbspPlaceholder.front() || c == QChar::Nbsp)
        unicode = ansi = QStringLiteral("160 (nbsp)");
    else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
        unicode = ansi = QStringLiteral("line end");
    HexNumT->setText(unicode);
    AsciiNumT->setText(ansi);
}

void EditHtmlWindow::ChooseEditorFont()
{
    // The dialog starts from the chosen font, else from the pane's current one.
    QFontDialog dialog(EditorFont.value_or(HtmlEditor->font()), this);
    dialog.setWindowTitle(QStringLiteral("Change viewer font"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (ShowModal(&dialog, this) != QDialog::Accepted)
        return;
    EditorFont = dialog.selectedFont();
    ApplyEditorFont();
}

void EditHtmlWindow::ApplyEditorFont()
{
    // Without a chosen font, the window's font is used with bold cleared.
    QFont font = EditorFont.value_or(QWidget::font());
    if (!EditorFont)
        font.setBold(false);
    HtmlEditor->document()->setDefaultFont(font);
}

void EditHtmlWindow::ShowFindWindow()
{
    // Each press shows the find window for this pane and brings it to the front.
    FindReplaceFragmentWindow *window = FindReplaceFragmentF(HtmlEditor, this);
    window->show();
    window->raise();
}

EditHtmlWindow *EditHtmlWbF()
{
    return editorInstance.instance();
}

} // namespace verexa
