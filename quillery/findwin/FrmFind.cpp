/*
 * Runs a small find and replace window over a QTextEdit, using QTextDocument::find with the
 * whole-word and case options. The find button's caption holds the state: "find" searches from the
 * start of the document, and "find next" searches from the end of the current selection. Replace
 * writes over the editor's selection and finds the next match, and replace all loops from the
 * start inside one edit block. SearchRtfText shows the single instance, and FrmFindOpen is true
 * while a window is open.
 */
#include "quillery/findwin/FrmFind.h"

#include "platform/forms/ModalSeam.h"
#include "platform/forms/SingleWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

// Set by the constructor and cleared by closeEvent.
bool FrmFindOpen = false;

namespace {

SingleWindow<FrmFindWindow> SourceFindInstance;

const QString FindCaption = QStringLiteral("find");

} // namespace

// A top-level tool window with no parent that deletes itself on close. The editor's selected text,
// even an empty one, becomes the first entry and the current text of the find box.
FrmFindWindow::FrmFindWindow(QTextEdit *target)
    : QWidget(nullptr, Qt::Tool)
    , TargetBoxRtf(target)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral(" Find/Replace Html Codes"));
    cboFind = new QComboBox(this);
    cboReplace = new QComboBox(this);
    for (QComboBox *box : {cboFind, cboReplace}) {
        box->setEditable(true);
        box->setFont(QFont(QStringLiteral("Times New Roman")));
    }
    auto *frame1 = new QGroupBox(QStringLiteral("search options"), this);
    chkWholeWord = new QCheckBox(QStringLiteral("whole word"), frame1);
    chkMatchCase = new QCheckBox(QStringLiteral("match case"), frame1);
    auto *options = new QVBoxLayout(frame1);
    options->addWidget(chkWholeWord);
    options->addWidget(chkMatchCase);
    cmdFind = new QPushButton(FindCaption, this);
    cmdReplace = new QPushButton(QStringLiteral("replace"), this);
    cmdReplaceAll = new QPushButton(QStringLiteral("replace all"), this);
    cmdCancel = new QPushButton(QStringLiteral("cancel"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("find what"), this), 0, 0);
    grid->addWidget(cboFind, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("replace with"), this), 1, 0);
    grid->addWidget(cboReplace, 1, 1);
    grid->addWidget(frame1, 2, 0, 2, 2);
    grid->addWidget(cmdFind, 0, 2);
    grid->addWidget(cmdReplace, 1, 2);
    grid->addWidget(cmdReplaceAll, 2, 2);
    grid->addWidget(cmdCancel, 3, 2);
    connect(cmdFind, &QPushButton::clicked, this, &FrmFindWindow::cmdFind_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &FrmFindWindow::cmdReplace_Click);
    connect(cmdReplaceAll, &QPushButton::clicked, this, &FrmFindWindow::cmdReplaceAll_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);

    FrmFindOpen = true;
    const QString selected = TargetBoxRtf->textCursor().selectedText();
    cboFind->addItem(selected);
    cboFind->setEditText(selected);
}

void FrmFindWindow::closeEvent(QCloseEvent *event)
{
    FrmFindOpen = false;
    QWidget::closeEvent(event);
}

// An empty find text returns false without searching. A match becomes the editor's selection and
// gets focus, which the next search and the replace commands rely on.
bool FrmFindWindow::findFrom(int from)
{
    QTextDocument::FindFlags flags;
    if (chkWholeWord->isChecked())
        flags |= QTextDocument::FindWholeWords;
    if (chkMatchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    const QString text = cboFind->currentText();
    if (text.isEmpty())
        return false;
    const QTextCursor found = TargetBoxRtf->document()->find(text, from, flags);
    if (found.isNull())
        return false;
    TargetBoxRtf->setTextCursor(found);
    TargetBoxRtf->setFocus();
    return true;
}

void FrmFindWindow::notFound()
{
    ShowSystemMessage(QStringLiteral("Text not found"), QGuiApplication::applicationDisplayName());
    cmdFind->setText(FindCaption);
    cmdReplace->setEnabled(false);
    cmdReplaceAll->setEnabled(false);
}

// For example, the first click on "find" finds the first match and changes the caption to "find
// next". Later clicks search from behind the selection, and once nothing more is found, notFound
// sets the caption back to "find".
void FrmFindWindow::cmdFind_Click()
{
    if (cmdFind->text() == FindCaption) {
        if (findFrom(0)) {
            cmdReplace->setEnabled(true);
            cmdReplaceAll->setEnabled(true);
            cmdFind->setText(QStringLiteral("find next"));
        } else {
            ShowSystemMessage(QStringLiteral("Text not found"), QGuiApplication::applicationDisplayName());
        }
        return;
    }
    if (!findFrom(TargetBoxRtf->textCursor().selectionEnd()))
        notFound();
}

// Writes over whatever the editor has selected, even text that is not a match, and then searches
// from behind the inserted text.
void FrmFindWindow::cmdReplace_Click()
{
    QTextCursor cursor = TargetBoxRtf->textCursor();
    cursor.insertText(cboReplace->currentText());
    TargetBoxRtf->setTextCursor(cursor);
    if (!findFrom(cursor.position()))
        notFound();
}

// The edit block makes the whole run one undo step. For example, with "a" replaced by "aa" in
// "aa", the first match at 0 gives "aaa" and the next search from 2 gives "aaaa", so the run ends
// with 2 replacements.
void FrmFindWindow::cmdReplaceAll_Click()
{
    int count = 0;
    int from = 0;
    QTextCursor edit = TargetBoxRtf->textCursor();
    edit.beginEditBlock();
    // Each search goes on behind the text put in, so a replacement holding the find text ends too.
    while (findFrom(from)) {
        QTextCursor match = TargetBoxRtf->textCursor();
        match.insertText(cboReplace->currentText());
        from = match.position();
        ++count;
    }
    edit.endEditBlock();
    if (count > 0)
        ShowSystemMessage(QStringLiteral("%1 replacements have been made.").arg(count),
                          QGuiApplication::applicationDisplayName());
    cmdFind->setText(FindCaption);
    cmdReplace->setEnabled(false);
    cmdReplaceAll->setEnabled(false);
}

// The factory runs only when no window is held, and the editor of later calls is then not used.
FrmFindWindow *SearchRtfText(QTextEdit *richTextBox)
{
    // A hidden window is on its way out; a new one is made.
    if (SourceFindInstance.existing() && SourceFindInstance.existing()->isHidden())
        SourceFindInstance.forget(SourceFindInstance.existing());
    FrmFindWindow *window = SourceFindInstance.instance([&] { return new FrmFindWindow(richTextBox); });
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
