// A 4000 x 3000 bitmap prepared as the picture window's JPEG working copy,
// and a picture inserted in line deep inside the generated 5 MB book in an
// offscreen view that has laid out the whole book (then undone).
#include "bench/common/BenchBookView.h"
#include "bench/common/BenchProgramFolder.h"
#include "bench/common/BenchSupport.h"
#include "platform/web/HtmlDocument.h"
#include "platform/web/TextRange.h"
#include "platform/webview/HtmlView.h"
#include "quillery/core/OpenBook.h"
#include "quillery/editor/EditingContext.h"
#include "quillery/editor/EditingToolsLinks.h"
#include "quillery/editor/EditorUndo.h"
#include "quillery/pictures/PictureMarkup.h"

#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void LargeBitmapPreparedAsJpeg(benchmark::State &state)
{
    QTemporaryDir work;
    // BookWorkFolder is pointed at this benchmark's own temporary folder before any copy is
    // prepared.
    BookWorkFolder = work.path();
    QImage picture(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QString bitmap = work.filePath("scan.bmp");
    picture.save(bitmap, "BMP");
    for (auto _ : state) {
        // PreparePictureForInsert gets a fresh copy of the bitmap path in each iteration. Whatever
        // path it leaves is removed untimed before the next iteration.
        QString path = bitmap;
        if (!PreparePictureForInsert(path, false))
            state.SkipWithError("no copy made");
        state.PauseTiming();
        QFile::remove(path);
        state.ResumeTiming();
    }
}
BENCHMARK(LargeBitmapPreparedAsJpeg)->Unit(benchmark::kMillisecond);

void PictureInsertedDeepInTheBook(benchmark::State &state)
{
    // The view is created and laid out once per process and is never deleted. Every run of this
    // benchmark reuses it.
    static HtmlView *view = [] {
        auto *v = new HtmlView;
        ShowGeneratedEditorBook(*v);
        return v;
    }();
    const EditingContext context = EditingContextOf(*view);
    // item(15000) is zero-based, so it names the 15,001st DIV in the book.
    const HtmlElement paragraph = view->document().getElementsByTagName(QStringLiteral("DIV")).item(15000);
    PictureTagFields fields;
    fields.align = QStringLiteral("Baseline");
    fields.src = QStringLiteral("pic.jpg");
    fields.width = 200;
    fields.height = 150;
    for (auto _ : state) {
        // The caret is rebuilt in each iteration, 10 characters into that paragraph, so every
        // insert lands in the same place.
        TextRange caret = TextRange::create(view->document());
        caret.moveToElementText(paragraph);
        caret.collapse(true);
        caret.move(QStringLiteral("character"), 10);
        caret.select();
        QString path = QStringLiteral("pic.jpg");
        if (!InsertNewHtmlPicture(context, fields, false, path))
            state.SkipWithError("nothing inserted");
        state.PauseTiming();
        // The untimed undo removes the inserted picture, so the book is the same at the start of
        // every iteration.
        UndoRedo(view->document(), QStringLiteral("undo"));
        state.ResumeTiming();
    }
}
BENCHMARK(PictureInsertedDeepInTheBook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarksInProgramFolder(argc, argv);
}
