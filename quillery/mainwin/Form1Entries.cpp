// The routines and windows of other subsystems that are built, put behind the
// entries the main window calls; the rest keep their stand-ins.
#include "quillery/mainwin/Form1.h"

#include "platform/forms/FormGeometry.h"
#include "platform/forms/FormPlacement.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/web/DomEvents.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/bookinfo/BookInfoEntries.h"
#include "quillery/bookwin/BookOrganizerF.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/bookwin/FindBookF.h"
#include "quillery/bookwin/JoinFilesF.h"
#include "quillery/bookwin/MakeLwFileF.h"
#include "quillery/charswin/OnScreenKeyboard.h"
#include "quillery/charswin/SpecialCharacterInsertion.h"
#include "quillery/charswin/SpecialCharacterTarget.h"
#include "quillery/charswin/SpecialCharactersF.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/cleanerwin/CleanUpF.h"
#include "quillery/core/BookPipelineState.h"
#include "quillery/core/OpenBook.h"
#include "quillery/core/ProgramPaths.h"
#include "quillery/core/RunFlags.h"
#include "quillery/core/SettingsGlobals.h"
#include "quillery/core/StatusLine.h"
#include "quillery/core/ViewScrollState.h"
#include "quillery/corrector/CorrectorEntries.h"
#include "quillery/corrector/SelectionTextFormat.h"
#include "quillery/corrector/TitleCommands.h"
#include "quillery/corrector/ValidParEndsF.h"
#include "quillery/editor/DroppedPicture.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/editor/ElementClipboard.h"
#include "quillery/editor/ElementMove.h"
#include "quillery/editor/EnterSplit.h"
#include "quillery/editor/FormattedPaste.h"
#include "quillery/editor/IndentAndTextCopy.h"
#include "quillery/editor/PictureClicks.h"
#include "quillery/editor/PicturePaths.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/StructureDelete.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/elements/ElementBrowserF.h"
#include "quillery/elements/ElementPropertiesF.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/fb2/Fb2FileText.h"
#include "quillery/fb2/Fb2NotesBody.h"
#include "quillery/fb2/Fb2Verexa.h"
#include "quillery/fb2window/Fb2DescriptionViewer.h"
#include "quillery/fb2window/Fb2F.h"
#include "quillery/fb2window/Fb2SectionEditorF.h"
#include "quillery/findwin/FindReplaceF.h"
#include "quillery/findwin/FindReplaceFragmentF.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "quillery/fragment/FragmentEditorF.h"
#include "quillery/help/HelpForm.h"
#include "quillery/import/EncodingF.h"
#include "quillery/import/SaveBookAs.h"
#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/CorrectorButtons.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/notes/BookContentsF.h"
#include "quillery/notes/BookMarksF.h"
#include "quillery/notes/BookMarksWbF.h"
#include "quillery/notes/CommentF.h"
#include "quillery/notes/LinkFunctions.h"
#include "quillery/options/InputSettingsF.h"
#include "quillery/options/InputSettingsHooks.h"
#include "quillery/pictures/InsertHTMLPicture.h"
#include "quillery/reader/GoToElement.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/reader/ViewPageSurface.h"
#include "quillery/readerwin/ReaderWindows.h"
#include "quillery/spell/SpellCheckF.h"
#include "quillery/tables/InsertTableF.h"
#include "quillery/tables/TableColumnResize.h"
#include "quillery/tables/TableEntries.h"
#include "quillery/tables/TableInsertion.h"
#include "quillery/tables/TableRowCommands.h"

#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QTimer>

namespace {
// An export window refreshed for a new book comes to the front with the focus.
void GiveFocus(QWidget *window)
{
    // Raising first puts the window above its siblings, and activateWindow then moves the keyboard
    // focus to it.
    window->raise();
    window->activateWindow();
}
// The main window whose book the special characters, the keyboards and the fragment editor work on.
QPointer<Form1Window> toolsBook;
HtmlDocument *ToolsBookDocument()
{
    // toolsBook is a QPointer, so once the main window is destroyed it reads as null and the tools
    // get no document rather than a dangling one.
    return toolsBook ? toolsBook->FileDoc : nullptr;
}
HtmlView *ToolsBookView()
{
    // The view is handed out only while a document is loaded, so a caller never gets HTMLread for
    // a main window with no book in it.
    return ToolsBookDocument() ? toolsBook->HTMLread : nullptr;
}
} // namespace

// Registers every entry owner the main window serves through InstallBuiltEntry, which records each
// name so RemoveBuiltEntryOwners can take them all out again. It also fills the hook sets of other
// subsystems (encoding chooser, picture window, table rows, input settings, book windows, fragment
// find), which are installed directly rather than as named entries. It ends with the reader,
// menu-state and book-info owners.
void Form1Window::InstallBuiltEntryOwners()
{
    // Each editor routine runs only while a book is on view.
    const auto onBook = [this](auto routine) {
        // The wrapper reports false both when no book is open and after the routine ran. Whether
        // the view's own action is cancelled is left to the routine itself.
        return [this, routine](auto... args) {
            if (!FileDoc)
                return false;
            // The group is built before the routine and destroyed when the lambda returns, so
            // whatever the routine changes in FileDoc happens inside one CommandUndoGroup.
            const CommandUndoGroup step(*FileDoc);
            routine(EditingContextOf(*HTMLread), args...);
            return false;
        };
    };
    InstallBuiltEntry(Entries::ShowElementTypeAtCaret,
                      onBook([](const EditingContext &context, const QPoint &click) {
                          ShowElementTypeAtCaret(context, click);
                      }));
    InstallBuiltEntry(Entries::SyncSelectionToFragmentEditor,
                      onBook([](const EditingContext &context) {
                          SyncSelectionToFragmentEditor(context);
                      }));
    InstallBuiltEntry(Entries::ShowSelectionCharCodes,
                      onBook([](const EditingContext &context, const QString &kind, bool copy, bool firstOnly) {
                          ShowSelectionCharCodes(context, kind, copy, firstOnly);
                      }));
    // The structure-keeping keys cancel the view's own action themselves where they take the key.
    InstallBuiltEntry(Entries::EditorDeleteSelection,
                      onBook([](const EditingContext &context, bool keepStructure, bool backwards) {
                          EditorDeleteSelection(context, keepStructure, backwards);
                      }));
    InstallBuiltEntry(Entries::SplitParagraphOnEnter,
                      onBook([](const EditingContext &context) { SplitParagraphOnEnter(context); }));
    InstallBuiltEntry(Entries::PasteParagraphIndent,
                      onBook([](const EditingContext &context) { PasteParagraphIndent(context); }));
    InstallBuiltEntry(Entries::CopySelectionAsText,
                      onBook([](const EditingContext &context) { CopySelectionAsText(context); }));
    // Unlike the onBook routines, no CommandUndoGroup is opened around UndoRedo, and the entry
    // reports true whenever a book is open.
    InstallBuiltEntry(Entries::UndoRedo, [this](const QString &action) {
        if (!FileDoc)
            return false;
        UndoRedo(*FileDoc, action);
        return true;
    });
    // Each corrector entry becomes its own named owner. Its flags decide which follow-up refreshes
    // run, and only after a successful run.
    for (const CorrectorEntry &entry : CorrectorEntries())
        InstallBuiltEntry({entry.owner.name, [this, &entry](const QVariantList &args) {
            if (!FileDoc)
                return false;
            const CommandUndoGroup step(*FileDoc);
            // A failed run returns false before any of the refreshes below, so nothing is redrawn
            // for a command that did nothing.
            if (!entry.owner.run(EditingContextOf(*HTMLread), args))
                return false;
            if (entry.refreshesBookMakers)
                RefreshBookMakers(true);
            // The contents button is refreshed from what the ContentsExist entry reports at this
            // moment.
            if (entry.refreshesContentsButton)
                RefreshContentsButton(CallEntry(Entries::ContentsExist).taken());
            if (entry.reselectsLater)
                QTimer::singleShot(100, this, [this] {
                    if (FileDoc)
                        ReselectAfterFormat(EditingContextOf(*HTMLread));
                });
            return true;
        }});
    InstallBuiltEntry(Entries::UpdateMouseSelectionButton, [] {
        UpdateMouseSelectionButton();
        return true;
    });
    // The FormShow argument is ignored, and the window is shown with no owner.
    InstallBuiltEntry(Entries::ValidParEndsF, [](FormShow) {
        ShowValidParEndsF(nullptr);
        return true;
    });
    InstallBuiltEntry(Entries::RefreshSelectionButtons, [] {
        // The selection buttons are refreshed from the current ContentsExist result.
        RefreshSelectionButtons(CallEntry(Entries::ContentsExist).taken());
        return true;
    });
    // Cut, copy, paste, the drag and dropped pictures; each cancels the view's own action where it takes it.
    const auto onBookTaken = [this](auto routine) {
        // Unlike onBook, the result of the routine is passed back. No undo group is opened, and
        // without a book the routine is never called and false is returned.
        return [this, routine](auto... args) { return FileDoc && routine(EditingContextOf(*HTMLread), args...); };
    };
    InstallBuiltEntry(Entries::CopyCutSelectionToClipboard,
                      onBookTaken([](const EditingContext &context, bool cut, bool forDrag) {
                          return CopyCutSelectionToClipboard(context, cut, forDrag);
                      }));
    InstallBuiltEntry(Entries::PasteClipboardFormatted,
                      onBookTaken([](const EditingContext &context, bool asText, bool dragged) {
                          // When a book is open, pasting always reports true, whatever the paste
                          // did.
                          PasteClipboardFormatted(context, asText, dragged);
                          return true;
                      }));
    InstallBuiltEntry(Entries::MoveCompleteElements,
                      onBookTaken([](const EditingContext &context, int x, int y) {
                          MoveCompleteElements(context, x, y);
                          return true;
                      }));
    InstallBuiltEntry(Entries::RemoveParagraphLeftByDraggedPicture, [] {
        RemoveParagraphLeftByDraggedPicture();
        return true;
    });
    InstallBuiltEntry(Entries::InsertPictureTag,
                      onBookTaken([](const EditingContext &context, QString path, int x, int y) {
                          return InsertPictureTag(context, path, x, y);
                      }));
    // The current DOM event comes from HTW when it exists. Each user below copes with a null
    // event.
    const auto clickEvent = [this]() -> DomEvent * { return HTW ? HTW->event() : nullptr; };
    InstallBuiltEntry(Entries::EditPictureOnDblClick,
                      onBookTaken([clickEvent](const EditingContext &context, const QString &nodeName) {
                          const DomEvent *e = clickEvent();
                          // With no event, an empty HtmlElement is passed instead of the clicked
                          // element.
                          return EditPictureOnDblClick(context, nodeName, e ? e->srcElement : HtmlElement());
                      }));
    InstallBuiltEntry(Entries::SelectClickedControl,
                      onBookTaken([clickEvent](const EditingContext &context, const QPoint &click,
                                               const QString &nodeName) {
                          const DomEvent *e = clickEvent();
                          // The Ctrl state counts as not held when there is no event.
                          return SelectClickedControl(context, nodeName, context.selection.type(),
                                                      e && e->ctrlKey, click);
                      }));
    InstallBuiltEntry(Entries::InsertHTMLPicture, [](FormShow) {
        OpenPictureWindowForNewPicture();
        return true;
    });
    InstallBuiltEntry(Entries::Picture_EditDblClick, [this] {
        if (FileDoc)
            Picture_EditDblClickWindow();
        // Reports whether a book was open, which is also whether the edit window was started.
        return FileDoc != nullptr;
    });
    // The range-for uses a non-const reference so each entry's run function can be moved into its
    // owner. The getter handed to TableEntries looks up the clicked element at the moment it is
    // called.
    for (TableEntry &entry : TableEntries([clickEvent] {
             const DomEvent *e = clickEvent();
             return e ? e->srcElement : HtmlElement();
         }))
        InstallBuiltEntry({entry.name, [this, run = std::move(entry.run)](const QVariantList &args) {
            if (!FileDoc)
                return false;
            const CommandUndoGroup step(*FileDoc);
            // Table commands pass their own result back, unlike the onBook wrappers, and run
            // inside one undo group.
            return run(EditingContextOf(*HTMLread), args);
        }});
    InstallBuiltEntry(Entries::ShowTableResizeHandle, [this, clickEvent](const QString &nodeName) {
        const DomEvent *e = clickEvent();
        // Needs both a book and a current event, because the handle is placed at the event's x and
        // y.
        return FileDoc && e && TableColumnResizer::Of(*HTMLread).ShowTableResizeHandle(nodeName, e->x, e->y);
    });
    // The row copy and move hooks are installed outside the named entries and are cleared in
    // RemoveBuiltEntryOwners.
    InstallTableRowsCopy([this](const TextRange &range, const QString &html, bool cut, bool forDrag) {
        return FileDoc && CopyTableRowsToClipboard(EditingContextOf(*HTMLread), range, html, cut, forDrag);
    });
    InstallTableRowsMove([this](const QString &html, int x, int y) {
        return FileDoc && MoveTableRows(EditingContextOf(*HTMLread), html, x, y);
    });
    InstallBuiltEntry(Entries::InsertTableF, [this](FormShow) {
        ShowForm(&InsertTableF([](int columns, int rows) {
                     // The insert callback finds the book through ToolsBookView when the user
                     // confirms, not when the window opens. If the main window or its book is gone
                     // by then, nothing is inserted.
                     if (HtmlView *view = ToolsBookView()) {
                         const CommandUndoGroup step(view->document());
                         InsertEmptyTable(EditingContextOf(*view), columns, rows);
                     }
                 }),
                 FormShow::Owned, this);
        return true;
    });
    // The first hook runs the double-click edit command, and the second passes the selected
    // picture on as the export window's cover.
    InstallPictureWindowHooks({[] { RunCommand(Entries::Picture_EditDblClick); },
                               [] { CallEntry(Entries::PassSelectedPictureToFb2Export); }});
    InstallBuiltEntry(Entries::ShowSymNumStatus, [](const QString &what) {
        ShowSymNumStatus(what);
        // The status text is shown, but the entry always reports false.
        return false;
    });

    // Without a book the charset is an empty string. All four hooks are reset to empty in
    // RemoveBuiltEntryOwners.
    EncodingChooser.documentCharset = [this] { return FileDoc ? FileDoc->charset() : QString(); };
    EncodingChooser.askToSaveBook = [this] { return ReadyToReplaceBook(); };
    EncodingChooser.reloadBook = [this](const QString &workingFile) { NavigateToWorkingFile(workingFile); };
    EncodingChooser.windowOpen = &EncodingWindowOpen;
    // CleanUpFEntry is built once, here, and the same show function is reused on every call. Its
    // view getter gives null while no book is loaded.
    InstallBuiltEntry(Entries::CleanUpF, [show = CleanUpFEntry(this, [this] { return FileDoc ? HTMLread : nullptr; })](
                                             FormShow) { show(); });
    InstallBuiltEntry(Entries::SaveBookAs, [this] {
        // The chain stops early. With no book it returns false. An unsaved book is first saved to
        // CurrentHtml0File, and a failed save stops the command before any new name is asked for.
        return FileDoc && (BookSaved || SaveCurrentHTML(CurrentHtml0File)) && ChooseAndSaveBookAs(this);
    });
    InstallBuiltEntry(Entries::EncodingF, [this](FormShow) {
        ShowEncodingF(this);
        return true;
    });
    InstallBuiltEntry(Entries::Fb2F, [this](FormShow) {
        Fb2Window &window = Fb2F();
        // CoverEditor is set again on every show, so it is always in place before the window can
        // use it.
        window.CoverEditor = [](bool shown) {
            CallEntry(Entries::ShowEditorCover, shown ? QStringLiteral("show") : QStringLiteral("hide"));
        };
        // Form_Load runs only while Fb2WindowOpen is false, so showing an already open window does
        // not load it again.
        if (!Fb2WindowOpen)
            window.Form_Load(this);
        window.show();
        window.raise();
        return true;
    });
    InstallBuiltEntry(Entries::RefreshFb2Window, [](bool keepFocus) {
        // The refresh runs only if the window exists and is open. keepFocus true leaves the focus
        // where it was.
        if (Fb2FExists() && Fb2WindowOpen) {
            Fb2F().RefreshFb2Window();
            if (!keepFocus)
                GiveFocus(&Fb2F());
        }
        return true;
    });
    // The picture selected in the book becomes the open export window's cover.
    InstallBuiltEntry(Entries::PassSelectedPictureToFb2Export, [this] {
        // The path stays empty without a book or when no picture is selected, and the entry then
        // returns false.
        const QString path = FileDoc ? GetSelectedPictureFile(EditingContextOf(*HTMLread).selection) : QString();
        if (path.isEmpty() || !Fb2FExists() || !Fb2WindowOpen)
            return false;
        Fb2F().CoverBox->fb2InsertCoverFromLw(path);
        return true;
    });
    InstallBuiltEntry(Entries::WarnUnformattedNotes,
                      [] { return WarnUnformattedNotes(SwitchOn(Fb2BookForLibrary), CurrentHtml0File); });
    InstallBuiltEntry(Entries::CheckForFb2Description, [] {
        bool found = false;
        // DescriptionHtml0File is overwritten on every call, even when no description is found.
        // The found flag becomes the entry's result.
        DescriptionHtml0File = CheckForFb2Description(BookWorkFolder, CurrentBookFile, found);
        return found;
    });
    InstallBuiltEntry(Entries::RunVerexa, [] { RunVerexa(); });
    InstallBuiltEntry(Entries::Fb2SectionEditorF, [this](FormShow) {
        // The section editor reads the document through the getter each time it needs it, so it
        // sees a book loaded later.
        Fb2SectionEditorWindow &window = Fb2SectionEditorF([this] { return FileDoc; });
        if (!Fb2SectionEditorOpen)
            window.Form_Load();
        // The window is placed relative to the main window before it is shown, so it does not
        // first appear at its old position.
        PlaceForShowing(this, &window);
        window.show();
        window.raise();
        return true;
    });
    InstallBuiltEntry(Entries::Fb2SectionEditor_RefreshTitles, [] {
        // Both titles entries do nothing unless the section editor exists and is open, and both
        // still report true.
        if (Fb2SectionEditorExists() && Fb2SectionEditorOpen)
            Fb2SectionEditorF().Fb2SectionEditor_RefreshTitles();
        return true;
    });
    InstallBuiltEntry(Entries::Fb2SectionEditor_ClearTitles, [] {
        if (Fb2SectionEditorExists() && Fb2SectionEditorOpen)
            Fb2SectionEditorF().ClearTitles();
        return true;
    });
    InstallBuiltEntry(Entries::ReadCleanerFileHeader, [] {
        ReadCleanerFileHeader();
        return true;
    });
    InstallBuiltEntry(Entries::ShowFf2Description, [] {
        Fb2DescriptionViewer().ShowFf2Description();
        return true;
    });
    InstallBuiltEntry(Entries::FindReplaceWbF, [this](FormShow) {
        FindWindowBook book;
        // The view getter gives null without a book. centreRange dereferences FileDoc and so
        // relies on a book being loaded when a range is found.
        book.view = [this] { return FileDoc ? HTMLread : nullptr; };
        book.centreRange = [this](TextRange &range) { ScrollRangeIntoView1(range, *FileDoc); };
        // The four history files are listed in this order: find, replace, regular-expression find,
        // regular-expression replace.
        book.historyFiles = {FindHistoryFile, ReplaceHistoryFile, FindRegExpHistoryFile, ReplaceRegExpHistoryFile};
        book.historyFolder = FindReplaceHistoryFolder;
        book.statusBarHeight = [this] { return Status->height(); };
        book.showHelp = [] {
            Show_CurrentHelp(QStringLiteral("LW_FindReplaceRus.html0"), QStringLiteral("LW_FindReplaceEng.html0"),
                             QStringLiteral("Find/Replace \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
        };
        book.closeHelp = [] { CloseHelpForm(); };
        FindReplaceWindow *window = FindReplaceWbF(book, this);
        window->show();
        window->raise();
        // The window takes the keyboard: what the user types next is meant for its find field, not the book.
        window->activateWindow();
        return true;
    });
    // No command opens the text-range find window; the entry reaches it.
    InstallBuiltEntry(Entries::FindReplaceF, [this](FormShow) {
        TextRangeFindBook book;
        book.view = [this] { return FileDoc ? HTMLread : nullptr; };
        // The check is not quiet here, so an empty book also shows its message to the user.
        book.bookEmpty = [this] {
            bool isEmpty = false;
            EmptyBookCheck(false, isEmpty);
            return isEmpty;
        };
        // Page scrolling is recognised by ScrollMode holding exactly "PM".
        book.pageScrolling = [] { return ScrollMode == u"PM"; };
        book.alignToLines = [] { CallEntry(Entries::ScrollToVisibleTextTop, false, false); };
        book.lineStep = [] { return int(ScrollLineStep); };
        // The covers come back placed for the page on view, not where they stood before.
        book.showPageCovers = [] { CallEntry(Entries::UpdatePageMasks); };
        // Repeated reports of the same position are skipped. Otherwise the bar value is scaled:
        // scrollTop 500 with VScrollScale 0.5 gives 250, and with a scale of 0 or less the factor
        // falls back to 1.0, giving 500.
        book.viewMoved = [this](int scrollTop) {
            if (scrollTop == DocScrollTop)
                return;
            DocScrollTop = scrollTop;
            SetPageBarValue(scrollTop * (VScrollScale > 0 ? VScrollScale : 1.0));
        };
        book.showHelp = [this] {
            Show_CurrentHelp(HelpPage("LeafwrightFindReplaceHelpRus.htm"), HelpPage("LeafwrightFindReplaceHelpEng.htm"),
                             QStringLiteral("Find/Replace \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
        };
        book.closeHelp = [] { CloseHelpForm(); };
        FindReplaceF(book);
        return true;
    });
    // After a jump from the notes windows, the page bar follows the view.
    const auto barFollowsView = [this] {
        if (!FileDoc)
            return;
        FollowReadingPosition();
        if (VScrollScale > 0)
            SetPageBarValue(DocScrollTop * VScrollScale);
    };
    InstallBuiltEntry(Entries::BookMarksF, [this, barFollowsView](FormShow) {
        // Both bookmark windows get the same pair: a view getter that gives null without a book,
        // and the page-bar follow-up run after a jump.
        const NotesWindowBook book{[this] { return FileDoc ? HTMLread : nullptr; }, barFollowsView};
        ShowForm(BookMarksF(book, this), FormShow::Owned, this);
        return true;
    });
    // No menu opens the bookmarks window: only its entry name reaches it.
    InstallBuiltEntry(Entries::BookMarksWbF, [this, barFollowsView](FormShow) {
        const NotesWindowBook book{[this] { return FileDoc ? HTMLread : nullptr; }, barFollowsView};
        ShowForm(BookMarksWbF(book, this), FormShow::Owned, this);
        return true;
    });
    InstallBuiltEntry(Entries::BookContentsF, [this](FormShow) {
        // Without a book no contents window is made and the entry reports false. After a jump the
        // reading progress is updated and TimerHtwFocus is started.
        if (!FileDoc)
            return false;
        const auto jumped = [this] {
            CallEntry(Entries::UpdateReadingProgress);
            TimerHtwFocus->start();
        };
        ShowForm(BookContentsF(*HTMLread, jumped, this), FormShow::Owned, this);
        return true;
    });
    const auto elementBrowserHooks = [this] {
        // A fresh hook set is built on each call. Its fourth member is ShowValidParEndsF itself,
        // passed as a function pointer.
        return ElementBrowserHooks {[this] { return FileDoc ? HTMLread : nullptr; },
                                    [this] { RefreshBookMakers(true); },
                                    [] { CallEntry(Entries::UpdateReadingProgress); }, &ShowValidParEndsF};
    };
    InstallBuiltEntry(Entries::ElementBrowserF, [this, elementBrowserHooks](FormShow) {
        ElementBrowserF(elementBrowserHooks(), this);
        return true;
    });
    InstallBuiltEntry(Entries::FindMarksWithElementBrowser, [this, elementBrowserHooks] {
        FindMarksWithElementBrowser(elementBrowserHooks(), this);
        return true;
    });
    InstallBuiltEntry(Entries::RefreshElementBrowserList, [] {
        RefreshElementBrowserList();
        return true;
    });
    InstallBuiltEntry(Entries::ElementPropertiesF, [this](FormShow) {
        // The result tells whether a properties window was made, since the view passed is null
        // without a book.
        return ElementPropertiesF(FileDoc ? HTMLread : nullptr, this) != nullptr;
    });
    InstallBuiltEntry(Entries::GetElementProperties, [this](int x, int y) {
        ElementPropertiesWindow *window = ElementPropertiesF(FileDoc ? HTMLread : nullptr, this);
        // Properties are read only when a window was made, and the entry's result says whether
        // that happened.
        if (window)
            window->GetElementProperties(x, y, -1);
        return window != nullptr;
    });
    InstallBuiltEntry(Entries::CheckBookLinks, [this](int x, int y) {
        if (!FileDoc)
            return false;
        // CheckBookLinks gets a callback that closes the comment window. Show opens the comment
        // window on the found link. StartWait starts the open window's unload timer, and only if a
        // comment window is open.
        const LinkCheck check = CheckBookLinks(EditingContextOf(*HTMLread), x, y, [] { CloseCommentF(); });
        if (check.action == LinkCheckAction::Show)
            CommentF(this)->ShowCommentWin(check.link, *HTMLread);
        else if (check.action == LinkCheckAction::StartWait && OpenCommentF())
            OpenCommentF()->TimerWaitUnload->start();
        return true;
    });
    InstallBuiltEntry(Entries::FollowLinkUnderMouse, [this, barFollowsView](int x, int y) {
        if (!FileDoc)
            return false;
        LinkFollowing following;
        // Following a named target centres the selection on it, and the page bar then follows the
        // view.
        following.goToName = [this, barFollowsView](const QString &name) {
            ViewPageSurface page(*HTMLread);
            GoToRequest request;
            request.primaryName = name;
            request.centerSelection = true;
            GoToElement(page, request);
            barFollowsView();
        };
        following.showDescription = [] {
            // The description is shown only when the description check finds one. That check also
            // refreshes DescriptionHtml0File on the way.
            if (CallEntry(Entries::CheckForFb2Description).value)
                Fb2DescriptionViewer().ShowFf2Description();
        };
        return FollowLinkUnderMouse(EditingContextOf(*HTMLread), x, y, following);
    });
    InstallBuiltEntry(Entries::AddReaderBookmark, [this] {
        return FileDoc && AddReaderBookmark(EditingContextOf(*HTMLread));
    });
    // HandleFindKeys is installed directly as the owner, so its own return value is what the entry
    // reports.
    InstallBuiltEntry(Entries::HandleFindKeys, &HandleFindKeys);
    InstallBuiltEntry(Entries::EnableFindButtonAfterSelection, [] {
        EnableFindButtonAfterSelection();
        return true;
    });
    InstallBuiltEntry(Entries::InputSettingsF, [this](FormShow) {
        ShowInputSettings(this);
        return true;
    });
    InstallInputSettingsHooks({[this](InputSettingsHooks::Window window) {
        switch (window) {
        // The colours window opens modally, while the icons choice goes straight to toolbar
        // customisation.
        case InputSettingsHooks::Colors: ShowFormCommand(Entries::ColorElementsF, FormShow::Modal); break;
        case InputSettingsHooks::Icons: CustomiseToolbar(); break;
        }
    }});
    // Rus page, Eng page, caption, width, height, anchor, left, top (twips); the reserved number is always 0.
    InstallBuiltEntry(Entries::Show_CurrentHelp,
                      [](const QString &rus, const QString &eng, const QString &caption, float width, float height,
                         const QString &anchor, float left, float top) {
                          // The eight arguments are passed on in the same order, with the reserved
                          // last one fixed at 0.
                          Show_CurrentHelp(rus, eng, caption, width, height, anchor, left, top, 0);
                      });
    InstallBuiltEntry(Entries::SpellCheckF, [this](FormShow) {
        SpellCheckHost host;
        host.mainWindow = this;
        host.document = [this] { return FileDoc; };
        // The scroll-mode text passed in is ignored. The ApplyScrollType command runs instead.
        host.applyScrollMode = [](const QString &) { RunCommand(Entries::ApplyScrollType); };
        host.showHelp = [] {
            Show_CurrentHelp(HelpPage("LeafwrightSpellHelpRus.htm"), HelpPage("LeafwrightSpellHelpEng.htm"),
                             QStringLiteral("Spell Check \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
        };
        ShowSpellCheck(host);
        return true;
    });
    // toolsBook is reassigned on every install. The static target below is built only once, on the
    // first call, and keeps reaching the current main window through ToolsBookView.
    toolsBook = this;
    static BookCharacterTarget bookCharacters(&ToolsBookView);
    InstallBuiltEntry(Entries::SpecialCharactersF, [this](FormShow how) {
        // Any FormShow other than Owned is turned into Shown.
        ShowForm(&SpecialCharactersF(bookCharacters, this), how == FormShow::Owned ? FormShow::Owned : FormShow::Shown,
                 this);
        return true;
    });
    // Each keyboard kind is paired with the entry that opens its window.
    const std::pair<KeyboardKind, const WindowEntry *> keyboards[] = {
        {KeyboardKind::Match, &Entries::KeyMatchF},
        {KeyboardKind::Greek, &Entries::KeyGreekF},
        {KeyboardKind::WesternEurope, &Entries::KeyWesternF},
        {KeyboardKind::MiddleEurope, &Entries::KeyMiddleF},
        {KeyboardKind::Misc, &Entries::KeyMiscF},
    };
    for (const auto &[kind, window] : keyboards)
        InstallBuiltEntry(*window, [this, kind = kind](FormShow) {
            // The document is looked up at each key press through toolsBook, not fixed when the
            // keyboard opens.
            const auto insert = [](int code) { CorrectorInsertSpecialUniCharacter(ToolsBookDocument(), code); };
            ShowForm(&KeyboardF(kind, insert), FormShow::Owned, this);
            return true;
        });
    // The fragment editor gets two hooks: one opens the find window over its text view with the
    // given owner, and one closes it.
    InstallFragmentFindWindow({[](QWidget *owner, QTextEdit *view) {
                                   FindReplaceFragmentWindow *window = FindReplaceFragmentF(view, owner);
                                   window->show();
                                   window->raise();
                               },
                               [] { CloseFragmentFindWindow(); }});
    InstallBuiltEntry(Entries::OpenHtmlCodeEditor, [] {
        OpenHtmlCodeEditor(&ToolsBookView);
        return true;
    });
    // The own-format save window, finding, organizing and joining books.
    InstallBookWindowHost({[this](const QString &path) {
                               // The book at path opens only if the current book may be replaced.
                               // If the user does not allow it, false is returned and nothing is
                               // opened.
                               if (!ReadyToReplaceBook())
                                   return false;
                               New_File_Open();
                               QString book = path;
                               Show_book(book);
                               return true;
                           },
                           [this] { return FileDoc; },
                           [](bool shown) {
                               CallEntry(Entries::ShowEditorCover, shown ? QStringLiteral("show") : QStringLiteral("hide"));
                           },
                           this});
    // The factory is called on every show, so each command gets the window the factory returns at
    // that time. Owned is kept, and any other FormShow becomes Shown.
    const auto shows = [this](auto window) {
        return [this, window](FormShow how) {
            ShowForm(window(), how == FormShow::Owned ? FormShow::Owned : FormShow::Shown, this);
        };
    };
    InstallBuiltEntry(Entries::JoinFilesF, shows([] { return JoinFilesF(); }));
    InstallBuiltEntry(Entries::FindBookF, shows([] { return FindBookF(); }));
    InstallBuiltEntry(Entries::BookOrganizerF, shows([] { return BookOrganizerF(); }));
    InstallBuiltEntry(Entries::MakeLwFileF, shows([] { return MakeLwFileF(); }));
    InstallBuiltEntry(Entries::RefreshMakeLwFileF, [](bool keepFocus) {
        // The refresh runs only if the save window exists. keepFocus true leaves the focus where
        // it is.
        if (MakeLwFileFExists()) {
            MakeLwFileF()->RefreshFromBook();
            if (!keepFocus)
                GiveFocus(MakeLwFileF());
        }
        return true;
    });
    // The reader owners come after Show_CurrentHelp has been installed above, because their help
    // hook runs that entry by name.
    InstallReaderEntryOwners();
    InstallMenuStateOwners();
    InstallBookInfoEntryOwners();
}

// Gathers the main window's controls into one ReaderControls and builds a ReaderScreen from it. It
// then installs the screen's entry owners and the reader windows' owners, all through
// InstallBuiltEntry so they are removed with the rest.
void Form1Window::InstallReaderEntryOwners()
{
    ReaderControls controls;
    controls.view = HTMLread;
    controls.toolbar = Toolbar1;
    controls.status = Status;
    controls.pageCountPanel = StatusPanel(QStringLiteral("TotPg"));
    controls.pageNumB = PageNumB;
    controls.arPgNumB = ArPgNumB;
    controls.vScroll = VScroll;
    controls.topScreen = TopScreen;
    controls.bottomScreen = BottomScreen;
    controls.statusCover = ArStatusCover;
    controls.showScrollTypeOnButton = [] { UpdateScrollTypeButton(); };
    // The progress members are handed over together in this fixed order, with the view last.
    controls.progress = {ProgressWhite, ProgressBlue, ProgIndL, TimeL, TotalPagesL, WakeUpP, TimerProgScroll, HTMLread};
    controls.autoScrollTimer = TimerAutoScroll;
    controls.showSectionMarks = [](const QString &action) { CallEntry(Entries::ShowSectionMarks, action); };
    controls.bookEmpty = [this] {
        bool isEmpty = false;
        // The check is quiet here, so the reader learns the book is empty without any message box.
        EmptyBookCheck(true, isEmpty);
        return isEmpty;
    };
    // The reader is parented to the main window, so Qt deletes it along with the main window.
    auto *reader = new ReaderScreen(controls, this);
    // A mode switch unloads the notes windows: their lists and pages were made for the other mode.
    connect(reader, &ReaderScreen::modeSwitching, this, [] {
        // The casts give both pointers one type, so they can share a braced list. Windows that are
        // not open come back as null and are skipped.
        for (QWidget *notes : {static_cast<QWidget *>(OpenBookMarksF()), static_cast<QWidget *>(OpenBookMarksWbF())})
            if (notes)
                notes->close();
    });
    for (EntryOwner &owner : reader->entryOwners())
        InstallBuiltEntry(std::move(owner));
    const ReaderWindowHooks windows{this, reader,
                                    [](const QString &rus, const QString &eng, const QString &caption, float width,
                                       float height, const QString &anchor, float left, float top) {
                                        // Help goes through the Show_CurrentHelp entry by name,
                                        // which must already be installed when this runs.
                                        RunCommand(Entries::Show_CurrentHelp, rus, eng, caption, width, height, anchor,
                                                   left, top);
                                    },
                                    [] { CloseHelpForm(); }};
    for (EntryOwner &owner : ReaderWindowOwners(windows))
        InstallBuiltEntry(std::move(owner));
}

// Fills BookInfoEntryHooks with accessors for the main window's book, controls and settings, then
// installs every owner BookInfoEntryOwners returns from them.
void Form1Window::InstallBookInfoEntryOwners()
{
    BookInfoEntryHooks hooks;
    hooks.mainWindow = this;
    hooks.document = [this] { return FileDoc; };
    // The selection is null while no book is loaded.
    hooks.selection = [this] { return FileDoc ? &selectionOf(*FileDoc) : nullptr; };
    hooks.frame.setTemporalBookmark = [] { CallEntry(Entries::SetTemporalBookmark); };
    // begin and end work as a pair. begin disables PageNumB and repaints it at once, and end
    // enables it again. An empty status skips the message in begin, while end always clears it.
    hooks.frame.begin = [this](const QString &status) {
        SetScreenMousePointer(11);
        PageNumB->setEnabled(false);
        PageNumB->repaint();
        if (!status.isEmpty())
            ShowStatusMessage(status);
    };
    hooks.frame.end = [this](bool bookmark) {
        SetScreenMousePointer(0);
        PageNumB->setEnabled(true);
        PageNumB->repaint();
        ShowStatusMessage(QString());
        if (bookmark)
            CallEntry(Entries::StartTemporalBookmarkTimer);
    };
    // Unlike most hooks here, this one does not check FileDoc before building a context from
    // HTMLread.
    hooks.removeAllPageBreaks = [this] { RemoveAllPageBreaks(EditingContextOf(*HTMLread)); };
    hooks.storeSectionState = [](const SectionMarkState &state) {
        // Only the two flags are kept from the reported state.
        SectionMarksPresent = state.present;
        SectionMarksShown = state.visible;
    };
    hooks.updateSectionMenus = [this] { UpdateSectionMenus(); };
    hooks.updateNbspMenus = [this] {
        // NbspMarksShown takes the current NbspVisible value before the menus are updated, so the
        // menus read the new value.
        NbspMarksShown = NbspVisible;
        UpdateNbspMenus();
    };
    hooks.findWindowOpen = [] { return OpenFindReplaceWbF() != nullptr; };
    // The pair is the input file's size first, then its modified value.
    hooks.inputFile = [] { return std::pair {BookFileSize, BookFileModified}; };
    // Left, top and width are in twips, cut down to int. The height is always 0.
    hooks.mainWindowTwips = [this] { return QRect(int(LeftTw(this)), int(TopTw(this)), int(WidthTw(this)), 0); };
    for (EntryOwner &owner : BookInfoEntryOwners(hooks))
        InstallBuiltEntry(std::move(owner));
}

// A name is recorded only once, even when it is installed again, so RemoveBuiltEntryOwners removes
// each owner once.
void Form1Window::InstallBuiltEntry(EntryOwner owner)
{
    // The owner itself is still replaced on a repeated name. Only the name list skips duplicates.
    if (!builtEntryNames_.contains(owner.name))
        builtEntryNames_.append(owner.name);
    InstallEntryOwner(std::move(owner));
}

// Removes every recorded owner and clears the list. It then resets the encoding chooser and each
// hook set to empty, so a later InstallBuiltEntryOwners starts from nothing.
void Form1Window::RemoveBuiltEntryOwners()
{
    for (const QString &name : std::as_const(builtEntryNames_))
        RemoveEntryOwner(name);
    // Clearing the list after the loop keeps a later install from trying to remove names that are
    // already gone.
    builtEntryNames_.clear();
    EncodingChooser = {};
    InstallPictureWindowHooks({});
    InstallTableRowsCopy({});
    InstallTableRowsMove({});
    InstallInputSettingsHooks({});
    InstallBookWindowHost({});
}
