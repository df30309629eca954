/*
 * Runs a spell check over the host's book, one part at a time. Start takes the selection, or the
 * text from the caret to the end, as the area. Each part, of a few hundred words at most, is
 * handed to the speller as caret-unit text. Its errors are then located one by one from their
 * offsets plus the length change caused by earlier replacements, and words in the custom
 * dictionary are skipped. Ignore, replace and add each move on to the next error; when a part runs
 * out the next one begins, and at the area's end a beep and the counts close the run. A second
 * layout edits the custom dictionary, and keepStateOnActivate_ keeps activation from resetting a
 * review after help or a layout switch. Page scrolling "PM" becomes "MS" while the window is open.
 */
#include "quillery/spell/SpellCheckF.h"

#include "platform/forms/FormPlacement.h"
#include "platform/forms/SingleWindow.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/help/HelpForm.h"
#include "quillery/windows/MsgForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>

namespace {

// Holds the one spell check window. The destructor forgets it, so a window deleted on close is
// never handed out again.
SingleWindow<SpellCheckWindow> g_spellCheck;

// Number of words each move of a part's end adds.
constexpr int PartWords = 200;

// The text of a range as the caret counts it: one character per unit, "\n" between blocks and for a line
// break, U+FFFC for a picture, so that an offset in it is a character move from the range's start.
QString UnitText(const TextRange &range)
{
    // A null range gives empty text, so the speller sees nothing.
    if (range.isNull())
        return {};
    CaretUnits &units = DocumentEditing::of(*range.document()).units();
    QString text;
    // One character per caret position, so an offset in this string counts positions from the
    // range's start.
    for (int i = range.startPosition(); i < range.endPosition(); ++i)
        text += units.unitAt(i);
    return text;
}

// The range of `length` units `offset` units after the start of `origin`, its ends inside the text that
// holds them, so that replacing its text stays in the word's own paragraph.
TextRange WordRange(const TextRange &origin, int offset, int length)
{
    CaretUnits &units = DocumentEditing::of(*origin.document()).units();
    // For example, an origin starting at position 100 with offset 7 and length 5 covers positions
    // 107 to 112.
    const int start = origin.startPosition() + offset;
    return TextRange::fromPoints(*origin.document(), units.startPointAt(start), units.endPointAt(start + length));
}

} // namespace

SpellCheckWindow::SpellCheckWindow(SpellCheckHost host, QString dictionaryFile)
    : host_(std::move(host)), dictionary_(std::move(dictionaryFile))
{
    // The window is deleted when closed, and closing it does not end the application.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(host_.caption);
    txtWord = new QLineEdit(this);
    txtReplaceWith = new QLineEdit(this);
    lstWords = new QListWidget(this);
    CustWords = new QListWidget(this);
    CustWords->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ReportL = new QLabel(this);
    ReportL->setTextFormat(Qt::PlainText);
    ReportL->setWordWrap(true);
    ReportL->setMinimumHeight(60);
    ReportL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const auto button = [this](const char *caption) { return new QPushButton(QString::fromLatin1(caption), this); };
    ReplaceB = button("replace");
    Ignore = button("ignore");
    Cancel = button("cancel");
    Add = button("add");
    Edit = button("edit");
    help = button("help");
    SelIniB = button("sel ini");
    StartB = button("start");
    Remove = button("remove");
    ClearAll = button("clear all");
    Done = button("done");
    Cancel1 = button("cancel");

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("found word"), this), 0, 0);
    grid->addWidget(txtWord, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("replace by"), this), 1, 0);
    grid->addWidget(txtReplaceWith, 1, 1);
    // The suggestion list and the dictionary list share this cell; ShowCheckLayout makes only one
    // of them visible.
    grid->addWidget(lstWords, 2, 0, 1, 2);
    grid->addWidget(CustWords, 2, 0, 1, 2);
    grid->addWidget(ReportL, 3, 0, 1, 2);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {ReplaceB, Ignore, Cancel, Add, Edit, help, Remove, ClearAll, Done, Cancel1})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(SelIniB);
    buttons->addWidget(StartB);
    grid->addLayout(buttons, 0, 2, 4, 1);
    ShowCheckLayout(true);

    connect(StartB, &QPushButton::clicked, this, &SpellCheckWindow::StartB_Click);
    connect(Ignore, &QPushButton::clicked, this, &SpellCheckWindow::Ignore_Click);
    connect(ReplaceB, &QPushButton::clicked, this, &SpellCheckWindow::ReplaceB_Click);
    connect(Add, &QPushButton::clicked, this, &SpellCheckWindow::Add_Click);
    connect(Cancel, &QPushButton::clicked, this, &SpellCheckWindow::Cancel_Click);
    connect(SelIniB, &QPushButton::clicked, this, &SpellCheckWindow::SelIniB_Click);
    connect(Edit, &QPushButton::clicked, this, &SpellCheckWindow::Edit_Click);
    connect(Done, &QPushButton::clicked, this, &SpellCheckWindow::Done_Click);
    connect(Cancel1, &QPushButton::clicked, this, &SpellCheckWindow::Cancel1_Click);
    connect(Remove, &QPushButton::clicked, this, &SpellCheckWindow::Remove_Click);
    connect(ClearAll, &QPushButton::clicked, this, &SpellCheckWindow::ClearAll_Click);
    // A single click copies a suggestion into the replacement box; a double click also replaces
    // the word.
    connect(lstWords, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { txtReplaceWith->setText(item->text()); });
    connect(lstWords, &QListWidget::itemDoubleClicked, this, &SpellCheckWindow::lstWords_DblClick);
    connect(help, &QPushButton::clicked, this, [this] {
        // Help activates another window; on coming back, the activation handler must not clear the
        // shown word.
        keepStateOnActivate_ = true;
        if (host_.showHelp)
            host_.showHelp();
    });

    // Load: the reader's own page scrolling gives way to the view's scroll bar while the check runs.
    if (ScrollMode == u"PM") {
        // The old mode is kept only when it was "PM". Otherwise keptScrollMode_ stays empty and
        // closeEvent restores nothing.
        keptScrollMode_ = ScrollMode;
        keptInReader_ = ReaderMode;
        ScrollMode = QStringLiteral("MS");
        if (host_.applyScrollMode)
            host_.applyScrollMode(ScrollMode);
    }
    // The dictionary is read once on opening; Cancel1_Click reads it again.
    dictionary_.load();
}

SpellCheckWindow::~SpellCheckWindow()
{
    // Runs after the delete on close, so the holder never keeps a dangling window.
    g_spellCheck.forget(this);
}

void SpellCheckWindow::ShowCheckLayout(bool check)
{
    for (QWidget *w : std::initializer_list<QWidget *>{lstWords, ReplaceB, Ignore, Cancel, Add, Edit, help})
        w->setVisible(check);
    for (QWidget *w : std::initializer_list<QWidget *>{CustWords, Remove, ClearAll, Done, Cancel1})
        w->setVisible(!check);
    // Start is shown in both layouts; Edit_Click hides it right after.
    StartB->show();
    setWindowTitle(check ? host_.caption : QStringLiteral(" Edit Custom Dictionary"));
}

void SpellCheckWindow::ShowReport(const QString &text)
{
    ReportL->setText(text);
    // repaint paints at once, so a wait message is visible during the speller work that follows in
    // the same call.
    ReportL->repaint();
}

void SpellCheckWindow::ShowRunningReport()
{
    ShowReport(areaText_ + u'\n' + QStringLiteral("words found: ") + QString::number(foundCount_) + u'\n'
               + QStringLiteral("words replaced: ") + QString::number(replacedCount_));
}

void SpellCheckWindow::ClearWord()
{
    // Clearing wordShown_ stops replace, ignore and add from acting on a stale range.
    wordShown_ = false;
    txtWord->clear();
    txtReplaceWith->clear();
    lstWords->clear();
}

void SpellCheckWindow::TakeAreaFromSelection()
{
    // A host without a document getter, or with no open document, leaves the area unset.
    HtmlDocument *document = host_.document ? host_.document() : nullptr;
    if (!document)
        return;
    Selection &selection = selectionOf(*document);
    // This prepares the area shown after a reactivation; StartB_Click builds both ranges afresh
    // from the selection.
    if (selection.type() == u"None") {
        partRange_ = TextRange::create(*document);
        areaRange_ = selection.createRange();
        areaText_ = QStringLiteral("search area: whole text");
    } else {
        partRange_ = selection.createRange();
        areaRange_ = selection.createRange();
        areaText_ = QStringLiteral("search area: selected text");
    }
}

void SpellCheckWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Only the moment the window becomes active is handled.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow())
        return;
    // Start is hidden while a word is on show.
    StartB->setVisible(!wordShown_);
    if (keepStateOnActivate_) {
        keepStateOnActivate_ = false;
        return;
    }
    // A review in progress stays: coming back from the book to press "ignore" must not lose the word.
    if (wordShown_)
        return;
    ClearWord();
    TakeAreaFromSelection();
}

void SpellCheckWindow::StartB_Click()
{
    HtmlDocument *document = host_.document ? host_.document() : nullptr;
    if (!document)
        return;
    // The counts start from zero for each run.
    foundCount_ = 0;
    replacedCount_ = 0;
    StartB->hide();
    ClearWord();
    Selection &selection = selectionOf(*document);
    partRange_ = selection.createRange();
    areaRange_ = selection.createRange();
    // With no selection the area runs from the caret to the end of the document. A selection is
    // widened to whole words, and the part's end is moved here and again in ExtendSpellPart, up to
    // 400 words, before being clamped to the area.
    if (selection.type() == u"None") {
        areaRange_.setEndPoint(QStringLiteral("EndToEnd"), TextRange::create(*document));
        areaText_ = QStringLiteral("search area: from cursor down");
    } else {
        areaRange_.expand(QStringLiteral("word"));
        partRange_.expand(QStringLiteral("word"));
        partRange_.moveEnd(QStringLiteral("word"), PartWords);
        areaText_ = QStringLiteral("search area: selected text");
    }
    ExtendSpellPart();
    HtmlSpellCheck(false);
}

void SpellCheckWindow::ExtendSpellPart()
{
    partRange_.moveEnd(QStringLiteral("word"), PartWords);
    // A result of 1 means the part would end past the area, so its end is pulled back to the
    // area's end.
    if (partRange_.compareEndPoints(QStringLiteral("EndToEnd"), areaRange_) == 1)
        partRange_.setEndPoint(QStringLiteral("EndToEnd"), areaRange_);
}

void SpellCheckWindow::HtmlSpellCheck(bool continuing)
{
    if (!continuing) {
        // The speller is built once and reused for later runs, from the host's factory when one is
        // given.
        if (!speller_)
            speller_ = host_.makeSpeller ? host_.makeSpeller() : MakeHunspellSpeller();
        // The dictionary is loaded on first use; if that fails the user is told and the window
        // closes.
        if (!speller_->available()) {
            ShowReport(QStringLiteral("\n...loading dictionary...\n...wait, please..."));
            if (!speller_->load()) {
                MyMsgBox(RussianInterface ? QStringLiteral("Не найдены словари Ворда")
                                          : QStringLiteral("cannot find Word dictionary"));
                close();
                return;
            }
        }
        if (!CheckPart())
            return;
    }
    // After each part the area's start is moved to the next part's start, so the area and part
    // starts agree whenever CheckPart runs. That is why WordRange measures offsets from
    // areaRange_.
    while (true) {
        if (ShowNextWord())
            return;
        // End of the part: the next one starts after the last word reviewed in this one.
        if (partRange_.compareEndPoints(QStringLiteral("EndToEnd"), areaRange_) != -1)
            break;
        // The part collapses to its end, and the next part grows from there by ExtendSpellPart.
        partRange_.collapse(false);
        areaRange_.setEndPoint(QStringLiteral("StartToStart"), partRange_);
        ExtendSpellPart();
        if (!CheckPart())
            return;
    }
    FinishSpellCheck();
}

bool SpellCheckWindow::CheckPart()
{
    ShowReport(QStringLiteral("\n...collecting suspicious words...\n...wait, please..."));
    // A null range ends the run with the usual report.
    if (partRange_.isNull() || areaRange_.isNull()) {
        FinishSpellCheck();
        return false;
    }
    // The speller checks the caret-unit text, so its error starts are unit offsets from the part's
    // start.
    errors_ = speller_->check(UnitText(partRange_));
    // partEnd_ marks where this part ends; it bounds the search for a word that has moved.
    partEnd_ = partRange_.duplicate();
    partEnd_.collapse(false);
    errorIndex_ = -1;
    // Offsets belong to this part's text, so the index and the shift start again.
    positionShift_ = 0;
    return true;
}

bool SpellCheckWindow::ShowNextWord()
{
    while (++errorIndex_ < errors_.size()) {
        const QString word = errors_[errorIndex_].word;
        // Errors that are only blanks are skipped.
        if (word.trimmed().isEmpty())
            continue;
        // The word's place: its offset in the part as checked, moved by the replacements made since.
        TextRange place = WordRange(areaRange_, errors_[errorIndex_].start + positionShift_, word.size());
        if (WithoutSoftHyphens(place.text()) != WithoutSoftHyphens(word)) {
            // The book was edited since the part was checked: look for the word further on in the part.
            TextRange search = place.duplicate();
            search.setEndPoint(QStringLiteral("EndToEnd"), partEnd_);
            // The search is skipped when the word's place is already past the part's end or the
            // word is not found before it.
            if (search.compareEndPoints(QStringLiteral("EndToEnd"), place) < 0 || !search.findText(word, 1, 4))
                continue;
            place = search;
        }
        partRange_ = place;
        // The word as the user knows it: a hyphenated book's soft hyphens are left out.
        const QString shown = WithoutSoftHyphens(word);
        // Dictionary words are compared without soft hyphens and are skipped without being
        // counted.
        if (dictionary_.contains(shown))
            continue;

        ShowReport(QStringLiteral("\n...getting suggestions...\n") + areaText_ + u'\n');
        txtWord->setText(shown);
        txtWord->repaint();
        // Suggestions are asked for the word as the book holds it, soft hyphens included.
        const QStringList suggestions = speller_->suggest(word);
        lstWords->clear();
        if (!suggestions.isEmpty()) {
            lstWords->addItems(suggestions);
            lstWords->setCurrentRow(0);
            txtReplaceWith->setText(suggestions.first());
        } else {
            lstWords->addItem(QStringLiteral("no suggestions"));
            txtReplaceWith->clear();
        }
        // The word is selected and scrolled into view; then the host is told.
        partRange_.select();
        partRange_.scrollIntoView(true);
        if (host_.wordSelected)
            host_.wordSelected();
        // From here on Start stays hidden and replace, ignore and add act on partRange_.
        wordShown_ = true;
        ++foundCount_;
        ShowRunningReport();
        return true;
    }
    return false;
}

void SpellCheckWindow::FinishSpellCheck()
{
    // The run ends with a beep and Start shown again, whatever its cause: the area's end, a null
    // range or cancel.
    QApplication::beep();
    StartB->show();
    ClearWord();
    // No errors of the finished part remain for a later ignore or replace.
    errors_.clear();
    ShowReport(QStringLiteral("Spell Check has been finished\n") + areaText_ + QStringLiteral("\nwords found: ")
               + QString::number(foundCount_) + QStringLiteral("\nwords replaced: ") + QString::number(replacedCount_));
}

void SpellCheckWindow::Ignore_Click()
{
    if (!wordShown_)
        return;
    ClearWord();
    HtmlSpellCheck(true);
}

void SpellCheckWindow::ReplaceB_Click()
{
    // Only a shown word is replaced: without one the range may span the whole book.
    if (!wordShown_)
        return;
    const QString old = partRange_.text();
    QString replacement = txtReplaceWith->text();
    // A word range that ends in a space keeps one after the replacement: "teh " replaced by "the"
    // becomes "the ", a shift of 0.
    if (old.endsWith(u' '))
        replacement += u' ';
    // The shift moves the later errors of this part: "colour" replaced by "color" gives -1.
    positionShift_ += replacement.size() - old.size();
    partRange_.setText(replacement);
    ++replacedCount_;
    ShowRunningReport();
    // The host learns of the edit before the check moves on.
    if (host_.bookChanged)
        host_.bookChanged();
    ClearWord();
    HtmlSpellCheck(true);
}

void SpellCheckWindow::lstWords_DblClick(QListWidgetItem *item)
{
    if (!wordShown_)
        return;
    txtReplaceWith->setText(item->text());
    ReplaceB_Click();
}

void SpellCheckWindow::Add_Click()
{
    // The added word is trimmed, and the whole list is saved before moving on.
    if (!wordShown_ || txtWord->text().isEmpty())
        return;
    const QString word = txtWord->text().trimmed();
    if (!word.isEmpty())
        dictionary_.add(word);
    (void)dictionary_.save(); // a failure is reported; the old file stays
    ClearWord();
    HtmlSpellCheck(true);
}

void SpellCheckWindow::Cancel_Click()
{
    FinishSpellCheck();
}

void SpellCheckWindow::SelIniB_Click()
{
    HtmlDocument *document = host_.document ? host_.document() : nullptr;
    if (!document)
        return;
    // The selection is widened to whole words and selected again, so the next Start checks whole
    // words.
    areaRange_ = selectionOf(*document).createRange();
    areaRange_.expand(QStringLiteral("word"));
    areaRange_.select();
}

void SpellCheckWindow::Edit_Click()
{
    // Switching to the dictionary layout reactivates nothing that should reset the review.
    keepStateOnActivate_ = true;
    ShowCheckLayout(false);
    StartB->hide();
    CustWords->clear();
    // The list shows the words now held in memory.
    CustWords->addItems(dictionary_.words());
}

void SpellCheckWindow::Done_Click()
{
    // Done saves the list as shown; save leaves out blank entries.
    keepStateOnActivate_ = true;
    QStringList entries;
    for (int i = 0; i < CustWords->count(); ++i)
        entries.append(CustWords->item(i)->text());
    (void)dictionary_.save(entries);
    ShowCheckLayout(true);
}

void SpellCheckWindow::Cancel1_Click()
{
    keepStateOnActivate_ = true;
    // Removals and clearing are undone: the next "add" must not save them.
    dictionary_.load();
    ShowCheckLayout(true);
}

void SpellCheckWindow::Remove_Click()
{
    // Removals change only the memory list until Done saves it; Cancel1 reloads the file instead.
    const auto selected = CustWords->selectedItems();
    if (selected.isEmpty())
        return;
    // Removing every word goes the same way as clear all.
    if (selected.size() == CustWords->count()) {
        ClearAll_Click();
        return;
    }
    // Deleting a QListWidgetItem takes it out of its list, so the loop below reads only what
    // remains.
    qDeleteAll(selected);
    QStringList remaining;
    for (int i = 0; i < CustWords->count(); ++i)
        remaining.append(CustWords->item(i)->text());
    dictionary_.setWords(remaining);
}

void SpellCheckWindow::ClearAll_Click()
{
    CustWords->clear();
    // The dictionary in memory empties with the list; nothing is written until Done or add saves
    // it.
    dictionary_.setWords({});
}

void SpellCheckWindow::closeEvent(QCloseEvent *event)
{
    // The speller's dictionary is unloaded, help is closed and the book's selection is emptied.
    if (speller_)
        speller_->unload();
    CloseHelpForm();
    if (HtmlDocument *document = host_.document ? host_.document() : nullptr)
        selectionOf(*document).empty();
    // A switch between reader and editor while the window was open chose the
    // scrolling of the new mode; putting the old one back would undo that choice.
    if (!keptScrollMode_.isEmpty() && ReaderMode == keptInReader_ && ScrollMode == u"MS") {
        // The scrolling is restored only if "PM" was replaced on opening, the reader or editor
        // mode is unchanged and the scrolling is still "MS".
        ScrollMode = keptScrollMode_;
        if (host_.applyScrollMode)
            host_.applyScrollMode(ScrollMode);
    }
    QWidget::closeEvent(event);
}

SpellCheckWindow *SpellCheckF()
{
    return g_spellCheck.existing();
}

void ShowSpellCheck(const SpellCheckHost &host)
{
    // The window is built with this host and the custom dictionary's path.
    SpellCheckWindow *window = g_spellCheck.instance([&] { return new SpellCheckWindow(host, CustomDictionaryFile); });
    PlaceForShowing(host.mainWindow, window);
    // Activation runs changeEvent, which takes the search area from the book's selection when no
    // word is on show.
    window->show();
    window->raise();
    window->activateWindow();
}

void UnloadSpellCheckF()
{
    // Closing runs closeEvent's clean-up and then deletes the window.
    if (SpellCheckWindow *window = g_spellCheck.existing())
        window->close();
}
