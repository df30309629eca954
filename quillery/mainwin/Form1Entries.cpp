// The routines and windows of other subsystems that are built, put behind the
// entries the main window calls; the rest keep their stand-ins.
#include "quillery/mainwin/Form1.h"

#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/CorrectorButtons.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/book/Html0Functions.h"
#include "quillery/bookwin/BookOrganizerF.h"
#include "quillery/bookwin/BookWindowHost.h"
#include "quillery/bookwin/FindBookF.h"
#include "quillery/bookwin/JoinFilesF.h"
#include "quillery/bookwin/MakeLwFileF.h"
#include "quillery/charswin/OnScreenKeyboard.h"
#include "quillery/charswin/SpecialCharacterInsertion.h"
#include "quillery/charswin/SpecialCharacterTarget.h"
#include "quillery/charswin/SpecialCharactersF.h"
#include "quillery/bookinfo/BookInfoEntries.h"
#include "quillery/cleanerwin/CleanUpF.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/core/StatusLine.h"
#include "quillery/corrector/CorrectorEntries.h"
#include "quillery/corrector/SelectionTextFormat.h"
#include "quillery/corrector/TitleCommands.h"
#include "quillery/corrector/ValidParEndsF.h"
#include "quillery/editor/DroppedPicture.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/ElementBrowserRefresh.h"
#include "quillery/editor/ElementClipboard.h"
#include "quillery/editor/ElementMove.h"
#include "quillery/editor/FormattedPaste.h"
#include "quillery/editor/PictureClicks.h"
#include "quillery/editor/PicturePaths.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/editor/EnterSplit.h"
#include "quillery/editor/IndentAndTextCopy.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/StructureDelete.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/fb2/CoverPictureBox.h"
#include "quillery/fb2window/Fb2DescriptionViewer.h"
#include "quillery/fragment/FragmentEditorF.h"
#include "quillery/fb2window/Fb2F.h"
#include "quillery/findwin/FindReplaceF.h"
#include "quillery/findwin/FindReplaceWbF.h"
#include "quillery/findwin/FindReplaceFragmentF.h"
#include "quillery/fb2window/Fb2SectionEditorF.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/import/EncodingF.h"
#include "quillery/import/SaveBookAs.h"
#include "quillery/elements/ElementBrowserF.h"
#include "quillery/elements/ElementPropertiesF.h"
#include "quillery/notes/BookContentsF.h"
#include "quillery/notes/BookMarksF.h"
#include "quillery/notes/BookMarksWbF.h"
#include "quillery/notes/CommentF.h"
#include "quillery/notes/LinkFunctions.h"
#include "quillery/reader/GoToElement.h"
#include "quillery/reader/ViewPageSurface.h"
#include "quillery/help/HelpForm.h"
#include "quillery/options/InputSettingsF.h"
#include "quillery/options/InputSettingsHooks.h"
#include "quillery/spell/SpellCheckF.h"
#include "quillery/pictures/InsertHTMLPicture.h"
#include "quillery/tables/InsertTableF.h"
#include "quillery/tables/TableColumnResize.h"
#include "quillery/tables/TableEntries.h"
#include "quillery/tables/TableInsertion.h"
#include "quillery/tables/TableRowCommands.h"
#include "quillery/reader/ReaderScreen.h"
#include "quillery/readerwin/ReaderWindows.h"
#include "platform/web/DomEvents.h"
#include "platform/forms/FormGeometry.h"
#include "platform/forms/ToolbarControl.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/webview/HtmlView.h"

#include <QStatusBar>
#include <QPointer>
#include <QTimer>

namespace {
// The main window whose book the special characters, the keyboards and the fragment editor work on.
QPointer<Form1Window> toolsBook;
HtmlDocument *ToolsBookDocument()
{
    return toolsBook ? toolsBook->FileDoc : nullptr;
}
HtmlView *ToolsBookView()
{
    return ToolsBookDocument() ? toolsBook->HTMLread : nullptr;
}
} // namespace

void Form1Window::InstallBuiltEntryOwners()
{
    // Each editor routine runs only while a book is on view.
    const auto onBook = [this](auto routine) {
        return [this, routine](const QVariantList &args) {
            if (!FileDoc)
                return false;
            const CountedCommand counted(*FileDoc);
            routine(EditingContextOf(*HTMLread), args);
            return false;
        };
    };
    InstallBuiltEntry(QStringLiteral("ShowElementTypeAtCaret"),
                      onBook([](const EditingContext &context, const QVariantList &) { ShowElementTypeAtCaret(context); }));
    InstallBuiltEntry(QStringLiteral("SyncSelectionToFragmentEditor"),
                      onBook([](const EditingContext &context, const QVariantList &) {
                          SyncSelectionToFragmentEditor(context);
                      }));
    InstallBuiltEntry(QStringLiteral("ShowSelectionCharCodes"),
                      onBook([](const EditingContext &context, const QVariantList &args) {
                          ShowSelectionCharCodes(context, args.value(0).toString(), args.value(1).toBool(),
                                                 args.value(2).toBool());
                      }));
    // The structure-keeping keys cancel the view's own action themselves where they take the key.
    InstallBuiltEntry(QStringLiteral("EditorDeleteSelection"),
                      onBook([](const EditingContext &context, const QVariantList &args) {
                          EditorDeleteSelection(context, args.value(0).toBool(), args.value(1).toBool());
                      }));
    InstallBuiltEntry(QStringLiteral("SplitParagraphOnEnter"),
                      onBook([](const EditingContext &context, const QVariantList &) { SplitParagraphOnEnter(context); }));
    InstallBuiltEntry(QStringLiteral("PasteParagraphIndent"),
                      onBook([](const EditingContext &context, const QVariantList &) { PasteParagraphIndent(context); }));
    InstallBuiltEntry(QStringLiteral("CopySelectionAsText"),
                      onBook([](const EditingContext &context, const QVariantList &) { CopySelectionAsText(context); }));
    InstallBuiltEntry(QStringLiteral("UndoRedo"), [this](const QVariantList &args) {
        if (!FileDoc)
            return false;
        UndoRedo(*FileDoc, args.value(0).toString());
        return true;
    });
    for (const CorrectorEntry &entry : CorrectorEntries())
        InstallBuiltEntry(entry.name, [this, &entry](const QVariantList &args) {
            if (!FileDoc)
                return false;
            const CountedCommand counted(*FileDoc);
            if (!entry.run(EditingContextOf(*HTMLread), args))
                return false;
            if (entry.refreshesBookMakers)
                RefreshBookMakers(true);
            if (entry.refreshesContentsButton)
                RefreshContentsButton(CallEntry(QStringLiteral("ContentsExist")).taken());
            if (entry.reselectsLater)
                QTimer::singleShot(100, this, [this] {
                    if (FileDoc)
                        ReselectAfterFormat(EditingContextOf(*HTMLread));
                });
            return true;
        });
    InstallBuiltEntry(QStringLiteral("UpdateMouseSelectionButton"), [](const QVariantList &) {
        UpdateMouseSelectionButton();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("ValidParEndsF"), [](const QVariantList &) {
        ShowValidParEndsF(nullptr);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("RefreshSelectionButtons"), [](const QVariantList &) {
        RefreshSelectionButtons(CallEntry(QStringLiteral("ContentsExist")).taken());
        return true;
    });
    // Cut, copy, paste, the drag and dropped pictures; each cancels the view's own action where it takes it.
    const auto onBookTaken = [this](auto routine) {
        return [this, routine](const QVariantList &args) { return FileDoc && routine(EditingContextOf(*HTMLread), args); };
    };
    InstallBuiltEntry(QStringLiteral("CopyCutSelectionToClipboard"),
                      onBookTaken([](const EditingContext &context, const QVariantList &args) {
                          CopyCutSelectionToClipboard(context, args.value(0).toBool(), args.value(1).toBool());
                          return true;
                      }));
    InstallBuiltEntry(QStringLiteral("PasteClipboardFormatted"),
                      onBookTaken([](const EditingContext &context, const QVariantList &args) {
                          PasteClipboardFormatted(context, args.value(0).toBool());
                          return true;
                      }));
    InstallBuiltEntry(QStringLiteral("MoveCompleteElements"),
                      onBookTaken([](const EditingContext &context, const QVariantList &args) {
                          MoveCompleteElements(context, args.value(0).toInt(), args.value(1).toInt());
                          return true;
                      }));
    InstallBuiltEntry(QStringLiteral("InsertPictureTag"),
                      onBookTaken([](const EditingContext &context, const QVariantList &args) {
                          QString path = args.value(0).toString();
                          return InsertPictureTag(context, path, args.value(1).toInt(), args.value(2).toInt());
                      }));
    const auto clickEvent = [this]() -> DomEvent * { return HTW ? HTW->event() : nullptr; };
    InstallBuiltEntry(QStringLiteral("EditPictureOnDblClick"),
                      onBookTaken([clickEvent](const EditingContext &context, const QVariantList &args) {
                          const DomEvent *e = clickEvent();
                          return EditPictureOnDblClick(context, args.value(0).toString(), e ? e->srcElement : HtmlElement());
                      }));
    InstallBuiltEntry(QStringLiteral("SelectClickedControl"),
                      onBookTaken([clickEvent](const EditingContext &context, const QVariantList &args) {
                          const DomEvent *e = clickEvent();
                          return SelectClickedControl(context, args.value(0).toString(), context.selection.type(),
                                                      e && e->ctrlKey);
                      }));
    InstallBuiltEntry(QStringLiteral("InsertHTMLPicture"), [](const QVariantList &) {
        OpenPictureWindowForNewPicture();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("Picture_EditDblClick"), [this](const QVariantList &) {
        if (FileDoc)
            Picture_EditDblClickWindow();
        return FileDoc != nullptr;
    });
    for (TableEntry &entry : TableEntries([clickEvent] {
             const DomEvent *e = clickEvent();
             return e ? e->srcElement : HtmlElement();
         }))
        InstallBuiltEntry(entry.name, [this, run = std::move(entry.run)](const QVariantList &args) {
            if (!FileDoc)
                return false;
            const CountedCommand counted(*FileDoc);
            return run(EditingContextOf(*HTMLread), args);
        });
    InstallBuiltEntry(QStringLiteral("ShowTableResizeHandle"), [this, clickEvent](const QVariantList &args) {
        const DomEvent *e = clickEvent();
        return FileDoc && e && TableColumnResizer::Of(*HTMLread).ShowTableResizeHandle(args.value(0).toString(), e->x, e->y);
    });
    InstallTableRowsCopy([this](const TextRange &range, const QString &html, bool cut, bool forDrag) {
        return FileDoc && CopyTableRowsToClipboard(EditingContextOf(*HTMLread), range, html, cut, forDrag);
    });
    InstallTableRowsMove([this](const QString &html, int x, int y) {
        return FileDoc && MoveTableRows(EditingContextOf(*HTMLread), html, x, y);
    });
    InstallBuiltEntry(QStringLiteral("InsertTableF"), [this](const QVariantList &) {
        ShowForm(&InsertTableF([](int columns, int rows) {
                     if (HtmlView *view = ToolsBookView()) {
                         const CountedCommand counted(view->document());
                         InsertEmptyTable(EditingContextOf(*view), columns, rows);
                     }
                 }),
                 FormShow::Owned, this);
        return true;
    });
    InstallPictureWindowHooks({[] { RunCommand(QStringLiteral("Picture_EditDblClick")); },
                               [] { CallEntry(QStringLiteral("PassSelectedPictureToFb2Export")); }});
    InstallBuiltEntry(QStringLiteral("ShowSymNumStatus"), [](const QVariantList &args) {
        ShowSymNumStatus(args.value(0).toString());
        return false;
    });

    EncodingChooser.documentCharset = [this] { return FileDoc ? FileDoc->charset() : QString(); };
    EncodingChooser.saveBook = [this] { return BookSaved || SaveCurrentHTML(CurrentHtml0File); };
    EncodingChooser.reloadBook = [this](const QString &workingFile) { NavigateToWorkingFile(workingFile); };
    EncodingChooser.windowOpen = &EncodingWindowOpen;
    InstallBuiltEntry(QStringLiteral("CleanUpF"), CleanUpFEntry(this, [this] { return FileDoc ? HTMLread : nullptr; }));
    InstallBuiltEntry(QStringLiteral("SaveBookAs"), [this](const QVariantList &) {
        return FileDoc && (BookSaved || SaveCurrentHTML(CurrentHtml0File)) && ChooseAndSaveBookAs(this);
    });
    InstallBuiltEntry(QStringLiteral("EncodingF"), [this](const QVariantList &) {
        ShowEncodingF(this);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("Fb2F"), [this](const QVariantList &) {
        Fb2Window &window = Fb2F();
        window.CoverEditor = [](bool shown) {
            CallEntry(QStringLiteral("ShowEditorCover"), {shown ? QStringLiteral("show") : QStringLiteral("hide")});
        };
        if (!Fb2WindowOpen)
            window.Form_Load(this);
        window.show();
        window.raise();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("RefreshFb2Window"), [](const QVariantList &) {
        if (Fb2FExists() && Fb2WindowOpen)
            Fb2F().RefreshFb2Window();
        return true;
    });
    // The picture selected in the book becomes the open export window's cover.
    InstallBuiltEntry(QStringLiteral("PassSelectedPictureToFb2Export"), [this](const QVariantList &) {
        const QString path = FileDoc ? GetSelectedPictureFile(EditingContextOf(*HTMLread).selection) : QString();
        if (path.isEmpty() || !Fb2FExists() || !Fb2WindowOpen)
            return false;
        Fb2F().CoverBox->fb2InsertCoverFromLw(path);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("Fb2SectionEditorF"), [this](const QVariantList &) {
        Fb2SectionEditorWindow &window = Fb2SectionEditorF([this] { return FileDoc; });
        if (!Fb2SectionEditorOpen)
            window.Form_Load();
        window.show();
        window.raise();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("Fb2SectionEditor_RefreshTitles"), [](const QVariantList &) {
        if (Fb2SectionEditorExists() && Fb2SectionEditorOpen)
            Fb2SectionEditorF().Fb2SectionEditor_RefreshTitles();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("Fb2SectionEditor_ClearTitles"), [](const QVariantList &) {
        if (Fb2SectionEditorExists() && Fb2SectionEditorOpen)
            Fb2SectionEditorF().ClearTitles();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("ReadCleanerFileHeader"), [](const QVariantList &) {
        ReadCleanerFileHeader();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("ShowFf2Description"), [](const QVariantList &) {
        Fb2DescriptionViewer().ShowFf2Description();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("FindReplaceWbF"), [this](const QVariantList &) {
        FindWindowBook book;
        book.view = [this] { return FileDoc ? HTMLread : nullptr; };
        book.documentChanged = [this](int units) {
            ElementChangeCount = units;
            BookSaved = false;
            RecordElementChangeDepth(*FileDoc);
        };
        book.centreRange = [this](TextRange &range) { ScrollRangeIntoView1(range, *FileDoc); };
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
        return true;
    });
    // No command opens the text-range find window; the entry reaches it.
    InstallBuiltEntry(QStringLiteral("FindReplaceF"), [this](const QVariantList &) {
        TextRangeFindBook book;
        book.view = [this] { return FileDoc ? HTMLread : nullptr; };
        book.bookEmpty = [this] {
            bool isEmpty = false;
            EmptyBookCheck(false, isEmpty);
            return isEmpty;
        };
        book.pageScrolling = [] { return ScrollMode == u"PM"; };
        book.alignToLines = [] { CallEntry(QStringLiteral("ScrollToVisibleTextTop"), {false, false}); };
        book.lineStep = [] { return int(ScrollLineStep); };
        // The covers come back placed for the page on view, not where they stood before.
        book.showPageCovers = [] { CallEntry(QStringLiteral("UpdatePageMasks")); };
        book.viewMoved = [this](int scrollTop) {
            if (scrollTop == DocScrollTop)
                return;
            DocScrollTop = scrollTop;
            SetPageBarValue(scrollTop * (VScrollScale > 0 ? VScrollScale : 1.0));
        };
        book.bookChanged = [] { BookSaved = false; };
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
    InstallBuiltEntry(QStringLiteral("BookMarksF"), [this, barFollowsView](const QVariantList &) {
        const NotesWindowBook book{[this] { return FileDoc ? HTMLread : nullptr; }, barFollowsView};
        ShowForm(BookMarksF(book, this), FormShow::Owned, this);
        return true;
    });
    // No menu opens the bookmarks window: only its entry name reaches it.
    InstallBuiltEntry(QStringLiteral("BookMarksWbF"), [this, barFollowsView](const QVariantList &) {
        const NotesWindowBook book{[this] { return FileDoc ? HTMLread : nullptr; }, barFollowsView};
        ShowForm(BookMarksWbF(book, this), FormShow::Owned, this);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("BookContentsF"), [this](const QVariantList &) {
        if (!FileDoc)
            return false;
        const auto jumped = [this] {
            CallEntry(QStringLiteral("UpdateReadingProgress"));
            TimerHtwFocus->start();
        };
        ShowForm(BookContentsF(*HTMLread, jumped, this), FormShow::Owned, this);
        return true;
    });
    const auto elementBrowserHooks = [this] {
        return ElementBrowserHooks{[this] { return FileDoc ? HTMLread : nullptr; }, [this] { RefreshBookMakers(true); },
                                   [] { CallEntry(QStringLiteral("UpdateReadingProgress")); }, &ShowValidParEndsF};
    };
    InstallBuiltEntry(QStringLiteral("ElementBrowserF"), [this, elementBrowserHooks](const QVariantList &) {
        ElementBrowserF(elementBrowserHooks(), this);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("FindMarksWithElementBrowser"), [this, elementBrowserHooks](const QVariantList &) {
        FindMarksWithElementBrowser(elementBrowserHooks(), this);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("RefreshElementBrowserList"), [](const QVariantList &) {
        RefreshElementBrowserList();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("ElementPropertiesF"), [this](const QVariantList &) {
        return ElementPropertiesF(FileDoc ? HTMLread : nullptr, this) != nullptr;
    });
    InstallBuiltEntry(QStringLiteral("GetElementProperties"), [this](const QVariantList &args) {
        ElementPropertiesWindow *window = ElementPropertiesF(FileDoc ? HTMLread : nullptr, this);
        if (window)
            window->GetElementProperties(args.value(0).toInt(), args.value(1).toInt(), -1);
        return window != nullptr;
    });
    InstallBuiltEntry(QStringLiteral("CheckBookLinks"), [this](const QVariantList &args) {
        if (!FileDoc)
            return false;
        const LinkCheck check = CheckBookLinks(EditingContextOf(*HTMLread), args.value(0).toInt(),
                                               args.value(1).toInt(), [] { CloseCommentF(); });
        if (check.action == LinkCheckAction::Show)
            CommentF(this)->ShowCommentWin(check.link, *HTMLread);
        else if (check.action == LinkCheckAction::StartWait && OpenCommentF())
            OpenCommentF()->TimerWaitUnload->start();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("FollowLinkUnderMouse"), [this, barFollowsView](const QVariantList &args) {
        if (!FileDoc)
            return false;
        LinkFollowing following;
        following.goToName = [this, barFollowsView](const QString &name) {
            ViewPageSurface page(*HTMLread);
            GoToRequest request;
            request.primaryName = name;
            request.centerSelection = true;
            GoToElement(page, request);
            barFollowsView();
        };
        following.showDescription = [] {
            if (CallEntry(QStringLiteral("CheckForFb2Description")).value)
                Fb2DescriptionViewer().ShowFf2Description();
        };
        return FollowLinkUnderMouse(EditingContextOf(*HTMLread), args.value(0).toInt(), args.value(1).toInt(),
                                    following);
    });
    InstallBuiltEntry(QStringLiteral("AddReaderBookmark"), [this](const QVariantList &) {
        return FileDoc && AddReaderBookmark(EditingContextOf(*HTMLread));
    });
    InstallBuiltEntry(QStringLiteral("HandleFindKeys"), [](const QVariantList &args) {
        return HandleFindKeys(args.value(0).toInt(), args.value(1).toBool(), args.value(2).toBool(), args.value(3).toBool());
    });
    InstallBuiltEntry(QStringLiteral("EnableFindButtonAfterSelection"), [](const QVariantList &) {
        EnableFindButtonAfterSelection();
        return true;
    });
    InstallBuiltEntry(QStringLiteral("InputSettingsF"), [this](const QVariantList &) {
        ShowInputSettings(this);
        return true;
    });
    InstallInputSettingsHooks({[this](InputSettingsHooks::Window window) {
        switch (window) {
        case InputSettingsHooks::Colors: RunCommand(QStringLiteral("ColorElementsF"), {QStringLiteral("modal")}); break;
        case InputSettingsHooks::Icons: CustomiseToolbar(); break;
        }
    }});
    // Rus page, Eng page, caption, width, height, anchor, left, top (twips); the reserved number is always 0.
    InstallBuiltEntry(QStringLiteral("Show_CurrentHelp"), [](const QVariantList &args) {
        Show_CurrentHelp(args.value(0).toString(), args.value(1).toString(), args.value(2).toString(),
                         args.value(3).toFloat(), args.value(4).toFloat(), args.value(5).toString(),
                         args.value(6).toFloat(), args.value(7).toFloat(), 0);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("SpellCheckF"), [this](const QVariantList &) {
        SpellCheckHost host;
        host.document = [this] { return FileDoc; };
        host.applyScrollMode = [](const QString &) { RunCommand(QStringLiteral("ApplyScrollType")); };
        host.showHelp = [] {
            Show_CurrentHelp(HelpPage("LeafwrightSpellHelpRus.htm"), HelpPage("LeafwrightSpellHelpEng.htm"),
                             QStringLiteral("Spell Check \"Quick Help\""), 0, 0, QString(), 0, 0, 0);
        };
        ShowSpellCheck(host);
        return true;
    });
    toolsBook = this;
    static BookCharacterTarget bookCharacters(&ToolsBookView);
    InstallBuiltEntry(QStringLiteral("SpecialCharactersF"), [this](const QVariantList &args) {
        const bool owned = args.value(0).toString() == QLatin1String("owned");
        ShowForm(&SpecialCharactersF(bookCharacters, this), owned ? FormShow::Owned : FormShow::Shown, this);
        return true;
    });
    for (KeyboardKind kind : {KeyboardKind::Match, KeyboardKind::Greek, KeyboardKind::WesternEurope,
                              KeyboardKind::MiddleEurope, KeyboardKind::Misc})
        InstallBuiltEntry(LayoutOf(kind).windowName, [this, kind](const QVariantList &) {
            const auto insert = [](int code) { CorrectorInsertSpecialUniCharacter(ToolsBookDocument(), code); };
            ShowForm(&KeyboardF(kind, insert), FormShow::Owned, this);
            return true;
        });
    InstallFragmentFindWindow({[](QWidget *owner, QTextEdit *view) {
                                   FindReplaceFragmentWindow *window = FindReplaceFragmentF(view, owner);
                                   window->show();
                                   window->raise();
                               },
                               [] { CloseFragmentFindWindow(); }});
    InstallBuiltEntry(QStringLiteral("OpenHtmlCodeEditor"), [](const QVariantList &) {
        OpenHtmlCodeEditor(&ToolsBookView);
        return true;
    });
    // The own-format save window, finding, organizing and joining books.
    InstallBookWindowHost({[this](const QString &path) {
                               New_File_Open();
                               QString book = path;
                               Show_book(book);
                           },
                           [this] { return FileDoc; },
                           [](bool shown) {
                               CallEntry(QStringLiteral("ShowEditorCover"),
                                         {shown ? QStringLiteral("show") : QStringLiteral("hide")});
                           },
                           this});
    const auto shows = [this](auto window) {
        return [this, window](const QVariantList &args) {
            ShowForm(window(), args.value(0).toString() == QLatin1String("owned") ? FormShow::Owned : FormShow::Shown,
                     this);
            return true;
        };
    };
    InstallBuiltEntry(QStringLiteral("JoinFilesF"), shows([] { return JoinFilesF(); }));
    InstallBuiltEntry(QStringLiteral("FindBookF"), shows([] { return FindBookF(); }));
    InstallBuiltEntry(QStringLiteral("BookOrganizerF"), shows([] { return BookOrganizerF(); }));
    InstallBuiltEntry(QStringLiteral("MakeLwFileF"), shows([] { return MakeLwFileF(); }));
    InstallBuiltEntry(QStringLiteral("RefreshMakeLwFileF"), [](const QVariantList &) {
        if (MakeLwFileFExists())
            MakeLwFileF()->RefreshFromBook();
        return true;
    });
    InstallReaderEntryOwners();
    InstallMenuStateOwners();
    InstallBookInfoEntryOwners();
}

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
    controls.progress = {ProgressWhite, ProgressBlue, ProgIndL, TimeL, TotalPagesL, WakeUpP, TimerProgScroll, HTMLread};
    controls.autoScrollTimer = TimerAutoScroll;
    controls.showSectionMarks = [](const QString &action) { CallEntry(QStringLiteral("ShowSectionMarks"), {action}); };
    controls.bookEmpty = [this] {
        bool isEmpty = false;
        EmptyBookCheck(true, isEmpty);
        return isEmpty;
    };
    auto *reader = new ReaderScreen(controls, this);
    // A mode switch unloads the notes windows: their lists and pages were made for the other mode.
    connect(reader, &ReaderScreen::modeSwitching, this, [] {
        for (QWidget *notes : {static_cast<QWidget *>(OpenBookMarksF()), static_cast<QWidget *>(OpenBookMarksWbF())})
            if (notes)
                notes->close();
    });
    for (auto &[name, owner] : reader->entryOwners())
        InstallBuiltEntry(name, std::move(owner));
    const ReaderWindowHooks windows {this, reader,
                                     [](const QVariantList &args) { RunCommand(QStringLiteral("Show_CurrentHelp"), args); }};
    for (auto &[name, owner] : ReaderWindowOwners(windows))
        InstallBuiltEntry(name, std::move(owner));
}

void Form1Window::InstallBookInfoEntryOwners()
{
    BookInfoEntryHooks hooks;
    hooks.mainWindow = this;
    hooks.document = [this] { return FileDoc; };
    hooks.selection = [this] { return FileDoc ? &selectionOf(*FileDoc) : nullptr; };
    hooks.frame.setTemporalBookmark = [] { CallEntry(QStringLiteral("SetTemporalBookmark")); };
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
            CallEntry(QStringLiteral("StartTemporalBookmarkTimer"));
    };
    hooks.removeAllPageBreaks = [this] { RemoveAllPageBreaks(EditingContextOf(*HTMLread)); };
    hooks.storeSectionState = [](const SectionMarkState &state) {
        SectionMarksPresent = state.present;
        SectionMarksShown = state.visible;
    };
    hooks.updateSectionMenus = [this] { UpdateSectionMenus(); };
    hooks.updateNbspMenus = [this] {
        NbspMarksShown = NbspVisible;
        UpdateNbspMenus();
    };
    hooks.findWindowOpen = [] { return OpenFindReplaceWbF() != nullptr; };
    hooks.inputFile = [] { return std::pair {BookFileSize, BookFileModified}; };
    hooks.mainWindowTwips = [this] { return QRect(int(LeftTw(this)), int(TopTw(this)), int(WidthTw(this)), 0); };
    for (auto &[name, owner] : BookInfoEntryOwners(hooks))
        InstallBuiltEntry(name, std::move(owner));
}

void Form1Window::InstallBuiltEntry(const QString &name, EntryOwner owner)
{
    InstallEntryOwner(name, std::move(owner));
    if (!builtEntryNames_.contains(name))
        builtEntryNames_.append(name);
}

void Form1Window::RemoveBuiltEntryOwners()
{
    for (const QString &name : std::as_const(builtEntryNames_))
        InstallEntryOwner(name, {});
    builtEntryNames_.clear();
    EncodingChooser = {};
    InstallPictureWindowHooks({});
    InstallTableRowsCopy({});
    InstallTableRowsMove({});
    InstallInputSettingsHooks({});
    InstallBookWindowHost({});
}
