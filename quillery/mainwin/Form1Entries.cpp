// The routines and windows of other subsystems that are built, put behind the
// entries the main window calls; the rest keep their stand-ins.
#include "quillery/mainwin/Form1.h"

#include "quillery/mainwin/BookOpeningState.h"
#include "quillery/mainwin/SubsystemEntries.h"
#include "quillery/cleanerwin/CleanUpF.h"
#include "quillery/core/MainDefinition.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/editor/ElementClick.h"
#include "quillery/editor/EnterSplit.h"
#include "quillery/editor/IndentAndTextCopy.h"
#include "quillery/editor/SelectionHtml.h"
#include "quillery/editor/StructureDelete.h"
#include "quillery/editor/SymNumStatus.h"
#include "quillery/fb2/window/Fb2DescriptionViewer.h"
#include "quillery/fb2/window/Fb2F.h"
#include "quillery/fb2/window/Fb2SectionEditorF.h"
#include "quillery/cleaner/RuleFile.h"
#include "quillery/import/EncodingF.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/view/HtmlView.h"

void Form1Window::InstallBuiltEntryOwners()
{
    // Each editor routine runs only while a book is on view.
    const auto onBook = [this](auto routine) {
        return [this, routine](const QVariantList &args) {
            if (!FileDoc)
                return false;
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
    InstallBuiltEntry(QStringLiteral("ShowSymNumStatus"), [](const QVariantList &args) {
        ShowSymNumStatus(args.value(0).toString());
        return false;
    });

    EncodingChooser.documentCharset = [this] { return FileDoc ? FileDoc->charset() : QString(); };
    EncodingChooser.saveBook = [this] { return BookSaved || SaveCurrentHTML(CurrentHtml0File); };
    EncodingChooser.reloadBook = [this](const QString &workingFile) { NavigateToWorkingFile(workingFile); };
    EncodingChooser.windowOpen = &EncodingWindowOpen;
    InstallBuiltEntry(QStringLiteral("CleanUpF"), CleanUpFEntry(this, [this] { return FileDoc ? HTMLread : nullptr; }));
    InstallBuiltEntry(QStringLiteral("EncodingF"), [this](const QVariantList &) {
        ShowEncodingF(this);
        return true;
    });
    InstallBuiltEntry(QStringLiteral("Fb2F"), [this](const QVariantList &) {
        Fb2Window &window = Fb2F();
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
    InstallMenuStateOwners();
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
}
