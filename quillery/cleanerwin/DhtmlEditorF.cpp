/*
 * A floating formatting bar with four clickable lists (font name, size word, style, colour) that
 * edits an HtmlDocument. A click goes to applyEntry. When "apply for whole text" is checked or
 * nothing is selected, it sets the BODY's style or the document's background colour. Otherwise it
 * runs an editing command on the selection through applyToSelection, or wraps the selection in SUP
 * or SUB tags through wrapSelection. One bar lives in formattingBar; ShowDhtmlEditorDlg points it
 * at a document and a mode, and fills the lists only when it had to create the bar. In the mode
 * "CleanUpComment", whole-text choices are saved as the comment font settings, and the lists show
 * those settings while nothing is selected.
 */
#include "quillery/cleanerwin/DhtmlEditorF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/web/EditCommands.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/HtmlStyle.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/core/FontSizeTables.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/editor/FontSizeWords.h"
#include "quillery/windows/MyDialogsFuncs.h"
#include "quillery/windows/SimpleComboBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QString>
#include <QStringList>

namespace {

// The mode name that ShowCommentFontSetting and SaveCommentFontSetting require; in any other mode
// both return at once and the comment font settings stay untouched.
const QString commentFontMode = QStringLiteral("CleanUpComment");
const QString barFontNameTip = QStringLiteral("type font name  and press Enter or choose it from the list");
// applyEntry compares entries with these exact words. On the whole text only the first three do
// anything; "underline", "superscript" and "subscript" act only on a selection.
const QStringList barStyleWords = {"normal", "bold", "italic", "underline", "superscript", "subscript"};
// Each word is handed on unchanged as a colour value, either to the BODY style and document
// background or to the ForeColor and BackColor commands.
const QStringList barColourWords = {"black", "red", "orange", "yellow", "green", "cyan", "blue", "violet", "white"};

// Holds the single bar. existing() gives it only while it is open, so OpenDhtmlEditor and the
// "fresh" test in ShowDhtmlEditorDlg both depend on this holder.
SingleWindow<DhtmlEditorWindow> formattingBar;

} // namespace

DhtmlEditorWindow::DhtmlEditorWindow()
{
    setObjectName(QStringLiteral("DhtmlEditorF"));
    setWindowTitle(QStringLiteral(" Dynamic Html Editor"));
    // Closing destroys the bar, so the next ShowDhtmlEditorDlg has to create a new one and fill
    // its lists again.
    setAttribute(Qt::WA_DeleteOnClose);
    // The font name list is the only one whose edit line and list both carry the typing tip.
    FontNameL = new SimpleComboBox(this, true);
    FontNameL->edit->setToolTip(barFontNameTip);
    FontNameL->list->setToolTip(barFontNameTip);
    FontSizeL = new SimpleComboBox(this);
    FontStyleL = new SimpleComboBox(this);
    FontColorL = new SimpleComboBox(this);
    ApplyForWholeTextB = new QCheckBox(QStringLiteral("apply for whole text"), this);
    ForeColorB = new QRadioButton(QStringLiteral("fore color"), this);
    BackColorB = new QRadioButton(QStringLiteral("back color"), this);
    ForeColorB->setChecked(true);

    // Row 0 holds the captions and row 1 the four lists. Row 2 puts the whole-text box under the
    // first two columns and each colour radio button under one of the last two.
    auto *grid = new QGridLayout(this);
    const QList<QPair<const char *, SimpleComboBox *>> lists = {
        {"font name", FontNameL}, {"font size", FontSizeL}, {"font style", FontStyleL}, {"font color", FontColorL}};
    for (int column = 0; column < lists.size(); ++column) {
        grid->addWidget(new QLabel(QString::fromLatin1(lists[column].first), this), 0, column);
        grid->addWidget(lists[column].second, 1, column);
        SimpleComboBox *list = lists[column].second;
        // The lambda captures the list pointer, and applyEntry tells the lists apart by comparing
        // that pointer with its four members.
        connect(list, &SimpleComboBox::itemClicked, this, [this, list](const QString &entry) { applyEntry(list, entry); });
    }
    // The font name column gets twice the share of extra width that the other columns get.
    grid->setColumnStretch(0, 2);
    FontNameL->setMinimumWidth(170);
    grid->addWidget(ApplyForWholeTextB, 2, 0, 1, 2);
    grid->addWidget(ForeColorB, 2, 2);
    grid->addWidget(BackColorB, 2, 3);
    resize(470, 260);
}

void DhtmlEditorWindow::closeEvent(QCloseEvent *event)
{
    // Clearing the document makes applyEntry return early for any click still delivered while the
    // bar closes.
    DhtmlEditorDoc.clear();
    event->accept();
}

void DhtmlEditorWindow::FillFormatLists()
{
    // Each list is filled before ShowCommentFontSetting writes its text. The colour list has no
    // stored setting, so nothing is shown for it.
    FillFontNameList(FontNameL);
    ShowCommentFontSetting(QStringLiteral("FontName"));
    FontSizeL->clear();
    FontSizeL->addItems(CssFontSizeNames);
    ShowCommentFontSetting(QStringLiteral("FontSize"));
    FontStyleL->clear();
    FontStyleL->addItems(barStyleWords);
    ShowCommentFontSetting(QStringLiteral("FontStyle"));
    FontColorL->clear();
    FontColorL->addItems(barColourWords);
}

bool DhtmlEditorWindow::IsNothingSelected() const
{
    // Without a document this gives false. With one, a selection type of "None" (a bare caret)
    // makes applyEntry treat a click as whole-text.
    return DhtmlEditorDoc && selectionOf(*DhtmlEditorDoc).type() == QLatin1String("None");
}

void DhtmlEditorWindow::ShowCommentFontSetting(const QString &which)
{
    // The lists show the stored comment font only in comment mode and only while the caret selects
    // nothing; an empty stored font name leaves the name list's text as it was.
    if (!IsNothingSelected() || DhtmlEditorMode != commentFontMode)
        return;
    if (which == QLatin1String("FontName") && !DhtmlEditorFontName.isEmpty())
        FontNameL->setText(DhtmlEditorFontName);
    else if (which == QLatin1String("FontSize"))
        FontSizeL->setText(PointsToFontSizeWord(DhtmlEditorFontSize));
    else if (which == QLatin1String("FontStyle"))
        FontStyleL->setText(DhtmlEditorFontBold ? QStringLiteral("bold") : QStringLiteral("normal"));
}

void DhtmlEditorWindow::SaveCommentFontSetting(const QString &which)
{
    if (DhtmlEditorMode != commentFontMode || !DhtmlEditorDoc)
        return;
    // Name and size are read back from the list texts; style is read from the BODY's font weight,
    // so this must run after applyEntry has changed the style.
    if (which == QLatin1String("FontName")) {
        DhtmlEditorFontName = FontNameL->text();
    } else if (which == QLatin1String("FontSize")) {
        // A word the size table does not know gives 0 and changes nothing.
        const float points = FontSizeWordToPoints(FontSizeL->text()).toFloat();
        if (points > 0)
            DhtmlEditorFontSize = points;
    } else if (which == QLatin1String("FontStyle")) {
        // Bold is stored as -1 for true and 0 for false, which ShowCommentFontSetting tests as a
        // truth value; italic is not stored.
        DhtmlEditorFontBold = DhtmlEditorDoc->body().style().fontWeight() == QLatin1String("bold") ? -1 : 0;
    }
}

// Records the selection's caret positions, runs the command, then reselects start to end if the
// command left no text selection. For example, with characters 10 to 15 selected, a FontName
// command that collapses the selection gets 10 to 15 selected again. An empty range (start equal
// to end) is never reselected.
void DhtmlEditorWindow::applyToSelection(const QString &command, const QString &value)
{
    Selection &selection = selectionOf(*DhtmlEditorDoc);
    const TextRange range = selection.createRange();
    // Caret positions count no tags, so they outlast the tags the command adds.
    const int start = range.startPosition();
    const int end = range.endPosition();
    EditCommands::execCommand(*DhtmlEditorDoc, command, false, value);
    if (selection.type() != QLatin1String("Text") && end > start) {
        // The first move places the caret at start; the second, with true, extends the selection
        // to end.
        selection.moveCaretTo(start, false);
        selection.moveCaretTo(end, true);
    }
}

// Earlier superscripts and subscripts inside the selection are undone first, and the
// wrapped text stays selected.
void DhtmlEditorWindow::wrapSelection(const QString &tag)
{
    TextRange range = selectionOf(*DhtmlEditorDoc).createRange();
    // Length of the selected text. After pasting, the range's start is moved back by this many
    // characters so that the wrapped text is selected again.
    const int length = int(range.text().size());
    // A selection that is all of an earlier superscript or subscript takes the outermost
    // such element in, so the new tags replace its tags instead of nesting inside them.
    HtmlElement outermost;
    for (const char *tag : {"SUP", "SUB"}) {
        const ElementCollection scripts = DhtmlEditorDoc->getElementsByTagName(QLatin1String(tag));
        for (int i = 0; i < scripts.length(); ++i) {
            const HtmlElement script = scripts.item(i);
            const TextRange inner = TextRange::create(script);
            // Matches when the script holds the same text as the selection and lies within the
            // selection's ends. Among matches the lowest sourceIndex wins. For example, with
            // <SUP><SUB>x</SUB></SUP> and "x" selected, both elements match and SUP is taken.
            if (inner.text() == range.text() && range.compareEndPoints(QStringLiteral("StartToStart"), inner) <= 0
                && range.compareEndPoints(QStringLiteral("EndToEnd"), inner) >= 0
                && (outermost.isNull() || script.sourceIndex() < outermost.sourceIndex()))
                outermost = script;
        }
    }
    if (!outermost.isNull()) {
        const NodePtr parent = outermost.parentElement().nodePtr();
        const int index = outermost.node()->indexInParent();
        // The new range spans exactly the element's node within its parent (child index to index +
        // 1), so pasting replaces the element together with its tags.
        range = TextRange::fromPoints(*DhtmlEditorDoc, {parent, index}, {parent, index + 1});
    }
    QString html = range.htmlText();
    // Only these exact tag strings are removed.
    for (const char *old : {"<SUP>", "</SUP>", "<SUB>", "</SUB>"})
        html.remove(QLatin1String(old));
    // For example, tag "SUP" with html "2" pastes "<SUP>2</SUP>".
    range.pasteHTML(u'<' + tag + u'>' + html + QStringLiteral("</") + tag + u'>');
    range.moveStart(QStringLiteral("character"), -length);
    range.select();
}

void DhtmlEditorWindow::applyEntry(SimpleComboBox *list, const QString &entry)
{
    if (!DhtmlEditorDoc)
        return;
    // A bare caret counts as whole-text, even when the box is unchecked.
    const bool whole = ApplyForWholeTextB->isChecked() || IsNothingSelected();
    HtmlElement body = DhtmlEditorDoc->body();
    HtmlStyle style = body.style();
    if (list == FontNameL) {
        if (whole) {
            style.setFontFamily(entry);
            // Saving comes after the style change, which SaveCommentFontSetting relies on for the
            // style setting.
            SaveCommentFontSetting(QStringLiteral("FontName"));
        } else {
            applyToSelection(QStringLiteral("FontName"), entry);
        }
    } else if (list == FontSizeL) {
        if (whole) {
            style.setFontSize(entry);
            SaveCommentFontSetting(QStringLiteral("FontSize"));
        } else {
            // On a selection the size word is first turned into the value FontSizeWordToHtmlSize
            // gives, since that is what the FontSize command takes.
            applyToSelection(QStringLiteral("FontSize"), FontSizeWordToHtmlSize(entry));
        }
    } else if (list == FontStyleL) {
        // "superscript" and "subscript" have no command here; they fall through to wrapSelection.
        static const QHash<QString, QString> commands = {
            {"normal", "RemoveFormat"}, {"bold", "Bold"}, {"italic", "Italic"}, {"underline", "Underline"}};
        if (whole) {
            // "normal" resets both style and weight on the BODY, so it clears italic and bold
            // together.
            if (entry == QLatin1String("normal")) {
                style.setFontStyle(entry);
                style.setFontWeight(entry);
            } else if (entry == QLatin1String("bold")) {
                style.setFontWeight(entry);
            } else if (entry == QLatin1String("italic")) {
                style.setFontStyle(entry);
            } else {
                return; // underline and the scripts need a selection
            }
            // Underline and the scripts return before this point, so they never save the comment
            // style.
            SaveCommentFontSetting(QStringLiteral("FontStyle"));
        } else if (commands.contains(entry)) {
            applyToSelection(commands.value(entry), QString());
        } else if (entry == QLatin1String("superscript") || entry == QLatin1String("subscript")) {
            wrapSelection(entry == QLatin1String("superscript") ? QStringLiteral("SUP") : QStringLiteral("SUB"));
        }
    } else if (list == FontColorL) {
        const bool fore = ForeColorB->isChecked();
        // Whole-text fore colour goes to the BODY style and back colour to the document's
        // background. Neither is saved as a comment setting.
        if (whole)
            fore ? (void)style.setColor(entry) : (void)DhtmlEditorDoc->setBgColor(entry);
        else
            applyToSelection(fore ? QStringLiteral("ForeColor") : QStringLiteral("BackColor"), entry);
    }
}

void ShowDhtmlEditorDlg(HtmlDocument *document, const QString &modeName, float left, float top,
                        const QString &caption, qint16 showMode, QWidget *owner)
{
    if (!document)
        return;
    // Checked before instance() so it is known whether the bar is new.
    const bool fresh = !formattingBar.existing();
    DhtmlEditorWindow *bar = formattingBar.instance();
    // An open bar is retargeted on each call, but FillFormatLists (and with it
    // ShowCommentFontSetting) runs only for a new bar.
    bar->DhtmlEditorDoc = document;
    bar->DhtmlEditorMode = modeName;
    if (fresh)
        bar->FillFormatLists();
    ShowSharedDialog(bar, left, top, caption, showMode, owner);
}

DhtmlEditorWindow *OpenDhtmlEditor()
{
    // Creates nothing; it gives null while no bar is open.
    return formattingBar.existing();
}
