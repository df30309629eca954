// The description page of the export window: building it, its events (groups
// added and removed, blocks collapsed and expanded, Delete, the genre button)
// and the genre drop-down floating over it.
#include "quillery/fb2window/Fb2F.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/ProgramFolder.h"
#include "platform/forms/ModalSeam.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/core/FileOperations.h"
#include "quillery/core/InterfaceText.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ScreenMetricsGlobals.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/fb2/Fb2BookHead.h"
#include "quillery/fb2/Fb2DescriptionHead.h"
#include "quillery/fb2/Fb2DescriptionReader.h"
#include "quillery/fb2/Fb2DescriptionTools.h"
#include "quillery/text/AuthorNames.h"
#include "quillery/text/CharsetLanguageFunctions.h"
#include "quillery/text/Utf8TextVariants.h"
#include "quillery/windows/MsgForm.h"

#include <QDate>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace {

// The six collapsible pieces: icon, content element, anchor after which it goes back.
struct Piece {
    const char *icon;
    const char *content;
    const char *anchor;
    QString Fb2DescriptionPieces::*header;
    QString Fb2DescriptionPieces::*body;
    const char *nestedIcon;
    const char *nestedContent;
    QString Fb2DescriptionPieces::*nestedBody;
};

const Piece Pieces[] = {
    {"title_tit", "title_inf", "InsInfCont", &Fb2DescriptionPieces::titleInfoHeader, &Fb2DescriptionPieces::titleInfo,
     "title_ann", "ann_cont", &Fb2DescriptionPieces::annotation},
    {"title_ann", "ann_cont", "InsAnnCont", &Fb2DescriptionPieces::annotationHeader, &Fb2DescriptionPieces::annotation,
     nullptr, nullptr, nullptr},
    {"doc_his", "his_cont", "InsHisCont", &Fb2DescriptionPieces::historyHeader, &Fb2DescriptionPieces::history, nullptr,
     nullptr, nullptr},
    {"title_doc", "doc_inf", "InsDocInfCont", &Fb2DescriptionPieces::documentInfoHeader,
     &Fb2DescriptionPieces::documentInfo, "doc_his", "his_cont", &Fb2DescriptionPieces::history},
    {"title_pub", "pub_inf", "InsPubInfCont", &Fb2DescriptionPieces::publishInfoHeader,
     &Fb2DescriptionPieces::publishInfo, nullptr, nullptr, nullptr},
    {"title_cus", "cus_inf", "InsCusInfCont", &Fb2DescriptionPieces::customInfoHeader,
     &Fb2DescriptionPieces::customInfo, nullptr, nullptr, nullptr},
};

HtmlElement firstOf(HtmlView *view, const QString &id)
{
    return view->document().getElementsByName(id).item(0);
}

bool expandedIcon(const HtmlElement &icon)
{
    return !icon.isNull() && icon.getAttribute(QStringLiteral("src")).contains(QLatin1String("minus.gif"), Qt::CaseInsensitive);
}

QString fromUtf8Bytes(const QString &byteText)
{
    return DecodeByteText(byteText, CodePageUtf8);
}

} // namespace

// Builds the page values from the open book's head alone. It also sets CurrentBookAuthor and
// CurrentBookTitle as it goes. With no CurrentHtml0File the head document stays empty and every
// getter runs on it.
Fb2PageValues Fb2Window::valuesFromBook() const
{
    Fb2PageValues values;
    HtmlDocument book;
    if (!CurrentHtml0File.isEmpty())
        LoadBookHead(book, CurrentHtml0File);
    CurrentBookAuthor = GetDocumentBookAuthor(book);
    // Each parsed name adds one group of three strings, first, middle and last, each decoded from
    // UTF-8 byte text.
    for (const AuthorName &name : ParseAuthorNamesFb2(CurrentBookAuthor))
        values.bookAuthors += QStringList{fromUtf8Bytes(name.first), fromUtf8Bytes(name.middle), fromUtf8Bytes(name.last)};
    // The title heading, else the second unmarked heading.
    CurrentBookTitle = GetDocumentBookTitle(book, true).simplified();
    // Field 0, the genre, starts as the user's latest pick from the recent list.
    values.fields[0] = recent.first();
    values.fields[1] = CurrentBookTitle;
    const HtmlElement annotation = book.getElementsByName(QStringLiteral("annotation")).item(0);
    // Annotation lines are split on runs of CR and LF, and blank lines are dropped. Each kept line
    // is whitespace-collapsed and wrapped in a paragraph: "One\r\n\r\n  Two " gives
    // "<p>One</p><p>Two</p>".
    if (!annotation.isNull())
        for (const QString &line : annotation.innerText().split(QRegularExpression(QStringLiteral("[\r\n]+"))))
            if (!line.trimmed().isEmpty())
                values.texts[0] += QStringLiteral("<p>") + line.simplified() + QStringLiteral("</p>");
    QString workingFile = CurrentHtml0File;
    if (!workingFile.isEmpty())
        values.fields[5] = GetLanguageShortCode(DetectTextLanguageUtf8(workingFile, true));
    // The book head's sequence fills fields 7 and 8 in place.
    GetBookHeadSequence(book, values.fields[7], values.fields[8]);
    values.fields[9] = QStringLiteral("Quillery");
    values.fields[10] = Fb2TodayShownDate();
    values.fields[11] = Fb2TodayDateValue();
    // Each call makes a new document id, with the same arguments GenerateIdB_Click uses.
    values.fields[14] = Fb2MakeDocumentId(14, false, Fb2IdPrefix);
    // One empty document-author group of five fields and one empty translator group of three, so
    // the page shows inputs for each.
    values.documentAuthors = {QStringList(5)};
    values.translators = {QStringList(3)};
    return values;
}

// The description of the book's imported file, or the given text; false when none is taken.
bool Fb2Window::takeStoredDescription(Fb2PageValues &values, bool fromText, const QString &text)
{
    QString description = text;
    if (!fromText) {
        // The stored description is looked for in BookWorkFolder, under a name made from the input
        // path followed by "Description.fb2".
        const QString file = BookWorkFolder + u'/' + FileOperation(FoNameWithoutExtension, InputFilePath)
                             + QStringLiteral("Description.fb2");
        // Nothing is taken when the import switch is off, when there is no input file, or when
        // that file does not exist.
        if (!SwitchOn(Fb2ImportDescription) || InputFilePath.isEmpty() || !QFileInfo(file).isFile())
            return false;
        QString message;
        // The reader may also set importedCoverFile. An empty result counts as no description.
        description = Fb2ReadDescriptionFile(file, importedCoverFile, message);
        if (description.isEmpty())
            return false;
    }
    const Fb2Description read = Fb2ParseDescription(description, BookWorkFolder);
    // The book's own values are read as well, which also refreshes CurrentBookAuthor and
    // CurrentBookTitle.
    const Fb2PageValues book = valuesFromBook();
    values.fields = read.fields;
    values.texts = read.texts;
    // A description without translators or document authors still gets one empty group of each, so
    // the page keeps its inputs.
    values.translators = read.translators.isEmpty() ? QList<QStringList>{QStringList(3)} : read.translators;
    values.documentAuthors = read.documentAuthors.isEmpty() ? QList<QStringList>{QStringList(5)} : read.documentAuthors;
    // The book gives the authors and the title; the rest only where the description lacks it.
    values.bookAuthors = book.bookAuthors;
    values.fields[1] = book.fields[1];
    // The book's sequence replaces the description's only when the book has a name or a number. An
    // empty book sequence leaves the read one.
    if (!book.fields[7].isEmpty() || !book.fields[8].isEmpty()) {
        values.fields[7] = book.fields[7];
        values.fields[8] = book.fields[8];
    }
    if (!read.hasAnnotation)
        values.texts[0] = book.texts[0];
    if (!read.hasLanguage)
        values.fields[5] = book.fields[5];
    // Field 10 always takes today's shown date from the book values, while the other date field
    // stays as read.
    values.fields[10] = book.fields[10];
    // A fresh id is made when the description had none or when id import is switched off.
    if (!read.hasId || !SwitchOn(Fb2ImportId))
        values.fields[14] = Fb2MakeDocumentId(14, false, Fb2IdPrefix);
    // The description's cover, or none: the cover shown before is another book's.
    CoverBox->RemoveFb2Picture();
    if (!read.coverPictureFile.isEmpty())
        CoverBox->ShowFb2CoverImagePreview(read.coverPictureFile);
    return true;
}

// Picks one source for the values. Text from fromText is used alone, and if it yields nothing the
// page is left as it is. blank gives empty author, translator and document-author groups only.
// Otherwise the stored description is tried, then the book itself. The page pieces are then
// rebuilt for the view's width and shown.
void Fb2Window::LoadFb2Description_IE5(bool blank, bool fromText, const QString &descriptionText)
{
    Fb2PageValues values;
    if (fromText) {
        if (!takeStoredDescription(values, true, descriptionText))
            return;
    } else if (blank) {
        values.bookAuthors = {QStringList(3)};
        values.translators = {QStringList(3)};
        values.documentAuthors = {QStringList(5)};
    } else if (!takeStoredDescription(values, false, QString())) {
        values = valuesFromBook();
    }
    // The view width is converted from pixels to twips, because the page geometry is computed in
    // twips.
    geometry = Fb2PageGeometryFor(FB2Header->width() * TwipsPerPixelX, VScrollWidthTw, TwipsPerPixelX);
    page = Fb2BuildDescriptionPieces(values, geometry, ProgramFolder + QStringLiteral("/icons/GenreDrop.ico"));
    showPage();
}

// The page is written as UTF-8 to pageFile, with the work folder made first, and then loaded from
// there. The view navigates even when the file cannot be opened.
void Fb2Window::showPage()
{
    QFile file(pageFile());
    QDir().mkpath(workFolder());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(Fb2DescriptionPageHtml(page, geometry).toUtf8());
        file.close();
    }
    FB2Header->Navigate(QStringLiteral("file:///") + pageFile());
}

// Runs once the view has loaded the page. The mouse and key handlers are set for the document just
// loaded, and the genre field is measured so the drop-down can be placed under it.
void Fb2Window::pageLoaded()
{
    DomWindow &window = DomWindow::of(FB2Header->document());
    window.setDocumentHandler(QStringLiteral("onmousedown"), [this](DomEvent &event) { return pageMouseDown(event); });
    window.setDocumentHandler(QStringLiteral("onkeydown"), [this](DomEvent &event) { return pageKeyDown(event); });
    measureGenreField();
    GenreList->hide();
    HtmlElement genre = firstOf(FB2Header, QStringLiteral("b_genre"));
    // The user's latest genre fills an empty field only: genres a loaded description
    // brings are the book's own and would be lost.
    if (!descriptionCleared && !genre.isNull() && genre.value().trimmed().isEmpty())
        genre.setValue(recent.first());
    RefreshFb2FileName();
    // The flag is reset here, so only the one load right after a clearing skips the genre fill.
    descriptionCleared = false;
    // The page file is deleted as soon as the view has loaded it, so it exists only between
    // showPage and this handler.
    DeleteFiles(pageFile());
    // Field widths are set here only after the window's first resize has happened.
    if (!FirstResizePending)
        setFieldWidths();
}

// Returns false, cancelling the key, only for an unshifted Delete whose Cut command succeeded.
// Shift+Delete and failed cuts go through as usual.
bool Fb2Window::pageKeyDown(DomEvent &event)
{
    // Delete takes a field's selection to the clipboard; without one it deletes as usual.
    return !(event.keyCode == 46 && !event.shiftKey && FB2Header->ExecWB(HtmlView::CutCommand));
}

bool Fb2Window::pageMouseDown(DomEvent &event)
{
    // Every mouse-down on an element passes its id on, and PageCommand ignores ids it does not
    // know.
    if (!event.srcElement.isNull())
        PageCommand(event.srcElement.id());
    // Always true, so the click also reaches the page as usual, for focus and caret placement.
    return true;
}

void Fb2Window::PageCommand(const QString &id)
{
    HtmlDocument &document = FB2Header->document();
    // Empties the outer HTML of the last element with that name. With no groups nothing happens,
    // and the only remaining group can be removed too.
    const auto removeLast = [&document](const char *groupId) {
        const ElementCollection groups = document.getElementsByName(QLatin1String(groupId));
        if (groups.length() > 0)
            groups.item(groups.length() - 1).setOuterHTML(QString());
    };
    // New groups go directly before the anchor element, so later ones land below earlier ones. A
    // missing anchor adds nothing.
    const auto insertBefore = [this](const char *anchor, const QString &html) {
        HtmlElement at = firstOf(FB2Header, QLatin1String(anchor));
        if (!at.isNull())
            at.insertAdjacentHTML(QStringLiteral("beforeBegin"), html);
    };
    if (id == QLatin1String("ShowGenreList"))
        ToggleGenreList();
    else if (id == QLatin1String("AddBookAuthor"))
        insertBefore("btitle", MakeAuthorInputsHtml(QStringLiteral("author"), true, {}, geometry.inputWidth));
    else if (id == QLatin1String("RemoveBookAuthor"))
        removeLast("bookauthor");
    else if (id == QLatin1String("AddTransAuthor"))
        insertBefore("AddTransAuthorBefore", MakeAuthorInputsHtml(QStringLiteral("translator"), true, {}, geometry.inputWidth));
    else if (id == QLatin1String("RemoveTransAuthor"))
        removeLast("transauthor");
    else if (id == QLatin1String("AddDocAuthor"))
        insertBefore("AddDocAuthorBefore", MakeAuthorInputsHtml(QStringLiteral("docauthor"), true, {}, geometry.inputWidth));
    else if (id == QLatin1String("RemoveDocAuthor"))
        removeLast("docauthor");
    else
        togglePiece(id);
}

void Fb2Window::togglePiece(const QString &iconId)
{
    // The row is found by its icon id. "title_ann" and "doc_his" each have a row of their own and
    // also appear as nested pieces of the title-info and document-info rows.
    for (const Piece &piece : Pieces) {
        if (iconId != QLatin1String(piece.icon))
            continue;
        HtmlElement icon = firstOf(FB2Header, iconId);
        const QString src = icon.isNull() ? QString() : icon.getAttribute(QStringLiteral("src"));
        // Nothing is done without an icon element or its src.
        if (src.isEmpty())
            return;
        // These are references into page, so the edits below land in the stored pieces used when
        // the page is rebuilt.
        QString &header = page.*piece.header;
        QString &body = page.*piece.body;
        // An icon whose src contains "plus.gif" means the piece is collapsed. Expanding puts its
        // stored body back right after the anchor element.
        if (src.contains(QLatin1String("plus.gif"), Qt::CaseInsensitive)) {
            icon.setAttribute(QStringLiteral("src"), QStringLiteral("minus.gif"));
            HtmlElement anchor = firstOf(FB2Header, QLatin1String(piece.anchor));
            if (!anchor.isNull())
                anchor.insertAdjacentHTML(QStringLiteral("afterEnd"), body);
            // The stored header gets the same icon, so a rebuilt page shows the same collapsed or
            // expanded state.
            header.replace(QLatin1String("plus.gif"), QLatin1String("minus.gif"));
        } else {
            // The nested piece's typed values go with it while it is expanded.
            if (piece.nestedIcon && expandedIcon(firstOf(FB2Header, QLatin1String(piece.nestedIcon)))) {
                const HtmlElement nested = firstOf(FB2Header, QLatin1String(piece.nestedContent));
                if (!nested.isNull())
                    page.*piece.nestedBody = nested.outerHTML();
            }
            icon.setAttribute(QStringLiteral("src"), QStringLiteral("plus.gif"));
            HtmlElement content = firstOf(FB2Header, QLatin1String(piece.content));
            if (!content.isNull()) {
                // Collapsing keeps the live outer HTML, typed values included, as the body and
                // then removes the element from the page.
                body = content.outerHTML();
                content.setOuterHTML(QString());
            }
            header.replace(QLatin1String("minus.gif"), QLatin1String("plus.gif"));
        }
        // The window is re-laid out because the page height changed.
        ArrangeFb2Window();
        return;
    }
}

void Fb2Window::refreshKeptBlocks()
{
    // Copies the live HTML of each block found on the page into page. Collapsed blocks are absent
    // and keep the body saved when they were collapsed.
    const auto keep = [this](const char *id, QString &member) {
        const HtmlElement live = firstOf(FB2Header, QLatin1String(id));
        if (!live.isNull())
            member = live.outerHTML();
    };
    keep("title_inf", page.titleInfo);
    keep("ann_cont", page.annotation);
    keep("doc_inf", page.documentInfo);
    keep("his_cont", page.history);
    keep("pub_inf", page.publishInfo);
    keep("cus_inf", page.customInfo);
}

QString Fb2Window::Fb2MakeDescriptionXml()
{
    refreshKeptBlocks();
    // The free function of the same name builds the XML from the refreshed pieces and the current
    // cover file.
    return ::Fb2MakeDescriptionXml(page, CoverBox->coverPictureFile());
}

void Fb2Window::GenerateIdB_Click()
{
    // Without a "d_id" field on the page, nothing happens.
    HtmlElement id = firstOf(FB2Header, QStringLiteral("d_id"));
    if (id.isNull())
        return;
    id.setValue(Fb2MakeDocumentId(14, false, Fb2IdPrefix));
    id.scrollIntoView();
}

void Fb2Window::LoadFb2DescriptionFromFile(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return;
    QString message;
    const QString description = Fb2ReadDescriptionFile(path, importedCoverFile, message);
    // The reader's message is shown only when no description came back.
    if (description.isEmpty()) {
        MyMsgBox(message);
        return;
    }
    // Goes through the fromText path, so the book still supplies the authors, the title and the
    // rest, as in takeStoredDescription.
    LoadFb2Description_IE5(false, true, description);
}

void Fb2Window::LoadDescriptionFromDroppedFile(const QString &path)
{
    // Only an existing file with the suffix "fb2", in any case, is taken.
    if (QFileInfo(path).suffix().toLower() != QLatin1String("fb2") || !QFileInfo(path).isFile())
        return;
    // The folder is remembered with a trailing slash and becomes the dialog's next start folder.
    LastOpenFolder = QFileInfo(path).absolutePath() + u'/';
    LoadFb2DescriptionFromFile(path);
}

void Fb2Window::LoadDescriptionB_Click()
{
    QFileDialog dialog(this, QStringLiteral("Load Duredir Book Description"), LastOpenFolder,
                       QStringLiteral("Duredir Book Files (*.fb2)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog or an empty selection changes nothing, LastOpenFolder included.
    if (ShowModal(&dialog, this) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    if (!QFileInfo(path).isFile())
        return;
    LastOpenFolder = QFileInfo(path).absolutePath() + u'/';
    LoadFb2DescriptionFromFile(path);
}

bool Fb2Window::dropOnLoadDescription(QEvent *event)
{
    // Serves both the drag events and the drop itself. Any drag carrying URLs is accepted, but
    // only a real Drop loads.
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop)
        LoadDescriptionFromDroppedFile(drop->mimeData()->urls().value(0).toLocalFile());
    return true;
}

// --- the genre drop-down ---------------------------------------------------------------

void Fb2Window::buildGenreListPage()
{
    // The list is built once. When the schema file reads empty, genreListBuilt stays false, so a
    // later call tries again.
    if (genreListBuilt)
        return;
    const QString schema = ReadWholeFile(ProgramFolder + QStringLiteral("/DuredirBookGenres.xsd"));
    if (schema.isEmpty())
        return;
    schemaGenres = Fb2SchemaGenres(schema);
    // The user's recent genres are read from the user file as UTF-8 byte text.
    recent.read(DecodeByteText(ReadWholeFile(ProgramFolder + QStringLiteral("/fb2UserGentre.dat")), CodePageUtf8));
    GenreList->setDocumentHTML(Fb2GenreListPageHtml(recent.shown(), schemaGenres));
    DomWindow::of(GenreList->document())
        .setDocumentHandler(QStringLiteral("onmousedown"), [this](DomEvent &event) { return genreMouseDown(event); });
    genreListBuilt = true;
}

bool Fb2Window::genreListShown() const
{
    return GenreList->isVisible();
}

void Fb2Window::ToggleGenreList()
{
    if (GenreList->isVisible()) {
        GenreList->hide();
        return;
    }
    // The field is measured again before placing the list, because the page may have scrolled or
    // resized since it was loaded.
    measureGenreField();
    // The list drops from the bottom of the genre field, with twips converted to pixels and two
    // pixels added to the width. Its height is 80% of the page view's height. With 15 twips per
    // pixel, a GenreDropLeft of 1500 places it at x 100.
    GenreList->setGeometry(int(GenreDropLeft / TwipsPerPixelX), int((GenreFieldTop + GenreFieldHeight) / TwipsPerPixelY),
                           int(GenreDropWidth / TwipsPerPixelX) + 2, int(FB2Header->height() * 0.8));
    GenreList->show();
    GenreList->raise();
}

bool Fb2Window::genreMouseDown(DomEvent &event)
{
    const HtmlElement hit = event.srcElement;
    // A click on the list's background, the body, picks nothing.
    if (hit.isNull() || hit.node()->is(u"BODY"))
        return true;
    // The genre is the clicked element's text, with CRLF pairs removed and the ends trimmed.
    PickGenre(hit.innerText().remove(QStringLiteral("\r\n")).trimmed());
    return true;
}

void Fb2Window::PickGenre(const QString &genre)
{
    if (genre.isEmpty())
        return;
    HtmlElement field = firstOf(FB2Header, QStringLiteral("b_genre"));
    // The field's old value is read before the pick, because Fb2GenreFieldAfterPick combines the
    // two.
    const QString old = field.isNull() ? QString() : field.value();
    recent.pick(genre);
    // Rebuilt from the lists: the picked genre heads the bold entries.
    const QPoint scroll = GenreList->layout().scrollPos();
    GenreList->setDocumentHTML(Fb2GenreListPageHtml(recent.shown(), schemaGenres));
    GenreList->layout().scrollTo(scroll);
    // Without a genre field on the page, only the recent list and the drop-down change.
    if (!field.isNull())
        field.setValue(Fb2GenreFieldAfterPick(genre, old));
}

bool Fb2Window::AskForMissingGenre()
{
    refreshKeptBlocks();
    // Returns false when the pieces hold a genre. True means the genre was missing and the user
    // was sent to pick one.
    if (!Fb2DescriptionGenres(page).isEmpty())
        return false;
    MyMsgBox(InterfaceText(u"У книги не указан жанр, а без жанра файл DuredirBook недействителен.\r\n"
                           u"Выберите жанр из списка.",
                           u"The book has no genre, and a DuredirBook file without one is invalid.\r\n"
                           u"Pick a genre from the list."));
    // The list drops down below the field: the field must be on the page and in view.
    if (!expandedIcon(firstOf(FB2Header, QStringLiteral("title_tit"))))
        togglePiece(QStringLiteral("title_tit"));
    HtmlElement field = firstOf(FB2Header, QStringLiteral("b_genre"));
    if (!field.isNull())
        field.scrollIntoView();
    if (!GenreList->isVisible())
        ToggleGenreList();
    // The message box stood over the main window: the list is to be seen.
    raise();
    activateWindow();
    return true;
}

void Fb2Window::SaveUserGenres()
{
    // An empty recent list never overwrites the file. The write's result is not checked.
    if (recent.count() > 0)
        (void)WriteWholeFile(ProgramFolder + QStringLiteral("/fb2UserGentre.dat"),
                             EncodeToByteText(recent.fileText(), CodePageUtf8));
}
