/*
 * Builds and drives the section navigator window: a two-column list of the book's section start
 * and end marks, each row coloured and indented by its level. MakeSectionsTree rebuilds the list
 * from the live document and keeps listedMarks parallel to the rows, one element per row in the
 * same order. Every action on a row goes through markOf, which accepts the stored element only
 * while it is still a section mark of the document on view; otherwise it rebuilds the list and
 * returns a null element, and the caller stops. A click stores a 1-based row number in
 * ClickedSectionItem, and a double click caught by eventFilter goes to that row. The constructor
 * sets the global SectionNavigatorOpen flag and closeEvent clears it; SectionNavigatorIfOpen reads
 * that flag.
 */
#include "quillery/bookinfo/SectionNavigatorF.h"

#include "platform/forms/SingleWindow.h"
#include "platform/forms/WindowOwner.h"
#include "platform/web/ElementCollection.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/HtmlElement.h"
#include "platform/web/Selection.h"
#include "platform/web/TextRange.h"
#include "quillery/book/BookStructureMarkup.h"
#include "quillery/book/FileDocFunctions.h"
#include "quillery/core/SectionMarks.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <QString>
#include <QStringList>
#include <cmath>

namespace {

SingleWindow<SectionNavigatorWindow> navigatorInstance;

// VB's Val: the leading whole number of the text, 0 when it starts with none.
int leadingNumber(const QString &text)
{
    // An optional sign followed by digits. Examples: "2 foo" gives 2, "-1" gives -1, and "abc"
    // gives 0. A lone "-" or a number too large for int makes toInt fail, so the result is 0.
    int end = 0;
    if (end < text.size() && (text[end] == u'-' || text[end] == u'+'))
        ++end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    bool ok = false;
    const int value = text.left(end).toInt(&ok);
    return ok ? value : 0;
}

bool isSectionMark(const HtmlElement &element)
{
    return !element.isNull()
        && (element.id() == BookMarkup::SectionStartId || element.id() == BookMarkup::SectionEndId);
}

} // namespace

SectionEntry SectionEntryOf(const QString &markText)
{
    // Marks show their angle brackets as the single guillemets U+2039 and U+203A. Turning them
    // into "<" and ">" lets "</" tell an end mark from a start mark.
    QString text = markText;
    text.replace(QChar(0x2039), u'<');
    text.replace(QChar(0x203A), u'>');
    SectionEntry entry;
    const QString kind = text.contains(QLatin1String("</")) ? QStringLiteral("</section>")
                                                           : QStringLiteral("<section>");
    const QStringList pieces = text.split(u':');
    entry.colour = QStringLiteral("#FF0000");
    // With no ':' no level can be read, so the entry has the kind alone, an empty level and red.
    // This is the case for the empty text of hidden marks.
    if (pieces.size() < 2) {
        entry.label = kind;
        return entry;
    }
    const int level = leadingNumber(pieces.at(1).trimmed());
    entry.level = QString::number(level);
    // Two spaces per level, capped at 49. Level 1 gives 2 spaces, level 7 gives 14, and level 30
    // gives 49 instead of 60. Level 0 and negative levels get no indent.
    entry.label = QString(level > 0 ? std::min(2 * level, 49) : 0, u' ') + kind;
    // A negative level keeps the red set above. Levels above SectionLevelColorsMax take the colour
    // of index 0.
    if (level >= 0)
        entry.colour = SectionLevelColors.value(level <= SectionLevelColorsMax ? level : 0);
    return entry;
}

SectionNavigatorWindow::SectionNavigatorWindow(SectionNavigatorBook book, QWidget *owner)
    : QWidget(owner, OwnedWindowFlags(owner)), book(std::move(book))
{
    setObjectName(QStringLiteral("SectionNavigatorF"));
    setWindowTitle(QStringLiteral(" Section Navigator"));
    setAttribute(Qt::WA_DeleteOnClose);

    SectionsL = new QTreeWidget(this);
    SectionsL->setObjectName(QStringLiteral("SectionsL"));
    SectionsL->setColumnCount(2);
    SectionsL->setHeaderLabels({QStringLiteral("section tree"), QStringLiteral("level")});
    SectionsL->setRootIsDecorated(false);
    SectionsL->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SectionsL->setFont(QFont(QStringLiteral("Monospace")));

    FrInf = new QFrame(this);
    StSecT = new QLineEdit(FrInf);
    EndSecT = new QLineEdit(FrInf);
    for (QLineEdit *count : {StSecT, EndSecT}) {
        count->setReadOnly(true);
        count->setMaximumWidth(60);
    }
    Check1 = new QCheckBox(QStringLiteral("<section>"), FrInf);
    Check2 = new QCheckBox(QStringLiteral("</section>"), FrInf);
    RefreshB = new QPushButton(QStringLiteral("refresh"), FrInf);
    RemoveB = new QPushButton(QStringLiteral("remove"), FrInf);
    auto *counts = new QHBoxLayout(FrInf);
    counts->setContentsMargins(0, 0, 0, 0);
    for (QWidget *control : std::initializer_list<QWidget *> {StSecT, Check1, EndSecT, Check2, RefreshB, RemoveB})
        counts->addWidget(control);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(SectionsL);
    layout->addWidget(FrInf);
    resize(FrInf->sizeHint().width() + 6, 420);
    // The level column is 800 / 15 = 53 pixels wide. The tree column takes the rest of the window,
    // less 12 pixels.
    SectionsL->header()->resizeSection(1, 800 / 15);
    SectionsL->header()->resizeSection(0, width() - 800 / 15 - 12);

    connect(RefreshB, &QPushButton::clicked, this, [this] {
        if (this->book.showSectionMarks)
            this->book.showSectionMarks(QStringLiteral("show"));
        MakeSectionsTree();
    });
    connect(RemoveB, &QPushButton::clicked, this, &SectionNavigatorWindow::RemoveSelectedSections);
    connect(SectionsL, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { ClickedSectionItem = SectionsL->indexOfTopLevelItem(item) + 1; });
    // A double click anywhere in the list, empty space included, goes to the entry last clicked.
    SectionsL->viewport()->installEventFilter(this);

    // Set before the first build, so that calls made while the window loads already see it as
    // open.
    SectionNavigatorOpen = true;
    MakeSectionsTree();
}

bool SectionNavigatorWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Returning the base result lets the double click also reach the tree as usual.
    if (watched == SectionsL->viewport() && event->type() == QEvent::MouseButtonDblClick)
        GoToSectionItem(ClickedSectionItem);
    return QWidget::eventFilter(watched, event);
}

void SectionNavigatorWindow::closeEvent(QCloseEvent *event)
{
    SectionNavigatorOpen = false;
    event->accept();
}

void SectionNavigatorWindow::AddSectionItem(const HtmlElement &mark)
{
    const SectionEntry entry = SectionEntryOf(mark.innerText());
    auto *item = new QTreeWidgetItem(SectionsL, {entry.label, entry.level});
    item->setForeground(0, QColor(entry.colour));
    // Keeps listedMarks index k paired with tree row k. markOf and RemoveSelectedSections rely on
    // this pairing.
    listedMarks.push_back(mark);
}

void SectionNavigatorWindow::MakeSectionsTree()
{
    // Both are cleared together, so rows and marks never drift apart.
    SectionsL->clear();
    listedMarks.clear();
    HtmlDocument *document = book.document ? book.document() : nullptr;
    const std::vector<HtmlElement> starts
        = document ? ElementsNamed(*document, BookMarkup::SectionStartId) : std::vector<HtmlElement>();
    const std::vector<HtmlElement> ends
        = document ? ElementsNamed(*document, BookMarkup::SectionEndId) : std::vector<HtmlElement>();
    // Both kinds merged by their place in the document.
    size_t nextEnd = 0;
    for (const HtmlElement &start : starts) {
        // A linear merge: all end marks placed before this start in the source are listed first.
        // The result is in document order only if each list already is.
        const int position = start.sourceIndex();
        for (; nextEnd < ends.size() && ends[nextEnd].sourceIndex() < position; ++nextEnd)
            AddSectionItem(ends[nextEnd]);
        AddSectionItem(start);
    }
    for (; nextEnd < ends.size(); ++nextEnd)
        AddSectionItem(ends[nextEnd]);
    StSecT->setText(QString::number(starts.size()));
    EndSecT->setText(QString::number(ends.size()));
}

HtmlElement SectionNavigatorWindow::markOf(int entry)
{
    HtmlDocument *document = book.document ? book.document() : nullptr;
    // An index out of range gives a null element, which fails the checks below and also leads to a
    // rebuild.
    const HtmlElement element = entry >= 0 && size_t(entry) < listedMarks.size() ? listedMarks[size_t(entry)]
                                                                                 : HtmlElement();
    if (document && element.document() == document && isSectionMark(element))
        return element;
    // The book changed since the list was made: show it as it is now.
    MakeSectionsTree();
    return {};
}

void SectionNavigatorWindow::RemoveSelectedSections()
{
    const int count = SectionsL->topLevelItemCount();
    if (count == 0)
        return;
    // From the last entry to the first: the marks still to delete keep their positions.
    for (int k = count - 1; k >= 0; --k) {
        QTreeWidgetItem *item = SectionsL->topLevelItem(k);
        if (!item || !item->isSelected())
            continue;
        HtmlElement mark = markOf(k);
        // markOf has already rebuilt the tree, so the remaining items and indexes are no longer
        // valid. Stopping here deletes no further marks.
        if (mark.isNull())
            return;
        mark.setOuterHTML(QString());
        // Removing row k shifts only the rows after it. The lower rows still to be visited keep
        // matching their listedMarks entries.
        delete item;
    }
    MakeSectionsTree();
}

void SectionNavigatorWindow::GoToSectionItem(int number)
{
    if (SectionsL->topLevelItemCount() == 0 || number < 1)
        return;
    HtmlElement mark = markOf(number - 1);
    if (mark.isNull())
        return;
    // markOf returned the element only after matching its document to the one on view, so it is
    // not null here.
    HtmlDocument &document = *mark.document();
    TextRange range = selectionOf(document).createRange();
    range.moveToElementText(mark);
    range.select();
    mark.scrollIntoView();
    HtmlElement body = document.body();
    // Scrolls back by half the visible height to bring the selected mark toward the middle. For
    // example, a client height of 601 moves the view up by lround(300.5) = 301.
    body.setScrollTop(body.scrollTop() - int(std::lround(body.clientHeight() / 2.0)));
}

SectionNavigatorWindow &SectionNavigatorF(const SectionNavigatorBook &book, QWidget *owner)
{
    return *navigatorInstance.instance([&] { return new SectionNavigatorWindow(book, owner); });
}

SectionNavigatorWindow *SectionNavigatorIfOpen()
{
    // The closed window is not returned even if the instance holder still has it, because
    // closeEvent cleared the flag.
    return SectionNavigatorOpen ? navigatorInstance.existing() : nullptr;
}
