// The fragment editor over the generated 5 MB book in a wholly laid-out
// offscreen view: the whole code built as a tag tree and shown, a keystroke
// in that listing, the unchanged whole code applied back; and a special
// character inserted deep in the book.
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/DocumentEditing.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/Selection.h"
#include "platform/web/UndoStack.h"
#include "platform/webview/HtmlView.h"
#include "quillery/charswin/SpecialCharacterInsertion.h"
#include "quillery/fragment/FragmentCode.h"
#include "quillery/fragment/FragmentEditorF.h"
#include "quillery/fragment/SourceView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Members are built in declaration order, so the view exists before the editor, which reaches it
// through the lambda.
struct WholeCodeEditor
{
    WholeCodeEditor() : editor([this] { return &view; })
    {
        ShowGeneratedEditorBook(view);
        editor.WholeCodeB->setChecked(true);
        editor.resize(900, 600);
        editor.show();
    }
    static WholeCodeEditor &Get()
    {
        // Created once and never deleted, so every benchmark shares one view and editor, and each
        // one inherits the changes the benchmarks before it left.
        static WholeCodeEditor *made = new WholeCodeEditor;
        return *made;
    }
    void ShowWholeCode()
    {
        editor.ShowBookFragment(false, false, false);
        QCoreApplication::processEvents();
    }
    HtmlView view;
    FragmentEditorWindow editor;
};

void WholeCodeTreeShown(benchmark::State &state)
{
    WholeCodeEditor &setup = WholeCodeEditor::Get();
    for (auto _ : state)
        setup.ShowWholeCode();
    // Fewer than 20,000 lines in the listing means the tree was not built for the whole book.
    if (setup.editor.FileDoc2fr()->blockCount() < 20000)
        state.SkipWithError("the tree has too few lines");
    state.counters["peak_MB"] = PeakMemoryMB();
}
BENCHMARK(WholeCodeTreeShown)->Unit(benchmark::kMillisecond)->Iterations(3);

void KeystrokeInTheWholeCodeListing(benchmark::State &state)
{
    WholeCodeEditor &setup = WholeCodeEditor::Get();
    // Builds the listing only if an earlier benchmark has not, for example when this one runs
    // alone under a filter.
    if (setup.editor.FileDoc2fr()->blockCount() < 20000)
        setup.ShowWholeCode();
    SourceView &listing = *setup.editor.HtmlEditor;
    // Puts the caret on the middle line, blockCount / 2, and scrolls it into view, so each
    // keystroke edits deep inside the listing.
    QTextCursor middle(listing.document()->findBlockByNumber(listing.document()->blockCount() / 2));
    listing.setTextCursor(middle);
    listing.ensureCursorVisible();
    for (auto _ : state) {
        // Every iteration types one more 'a' with no undo, and the repaint is timed together with
        // the edit.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCoreApplication::sendEvent(&listing, &press);
        listing.viewport()->repaint();
    }
}
BENCHMARK(KeystrokeInTheWholeCodeListing)->Unit(benchmark::kMillisecond);

void UnchangedWholeCodeApplied(benchmark::State &state)
{
    WholeCodeEditor &setup = WholeCodeEditor::Get();
    setup.ShowWholeCode();
    const QString code = setup.editor.HtmlEditor->Code();
    UndoStack &undo = DocumentEditing::of(setup.view.document()).undoStack();
    for (auto _ : state) {
        // The undo runs untimed, so each iteration applies the code to the same document.
        if (!ApplyWholeCode(setup.view.document(), code))
            state.SkipWithError("the book has no body");
        state.PauseTiming();
        undo.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(UnchangedWholeCodeApplied)->Unit(benchmark::kMillisecond)->Iterations(3);

void SpecialCharacterInsertedDeepInTheBook(benchmark::State &state)
{
    WholeCodeEditor &setup = WholeCodeEditor::Get();
    HtmlDocument &book = setup.view.document();
    // Takes the DIV at index 15000 and collapses the range to its start, so the caret sits deep in
    // the book.
    TextRange caret = TextRange::create(book.getElementsByTagName(QStringLiteral("DIV")).item(15000));
    caret.collapse(true);
    UndoStack &undo = DocumentEditing::of(book).undoStack();
    // The first insertion lays out again what the benchmarks before left changed.
    caret.select();
    CorrectorInsertSpecialUniCharacter(&book, 0x2014);
    undo.undo();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // The selection is set again each iteration, since the insertion and the undo can move it.
        caret.select();
        CorrectorInsertSpecialUniCharacter(&book, 0x2014);
        state.PauseTiming();
        undo.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(SpecialCharacterInsertedDeepInTheBook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
