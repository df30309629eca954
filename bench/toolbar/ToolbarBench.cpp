// The rebuilds of a 37-button toolbar that carries 20 added separators: from the stored layout
// (LoadTBFromReg) and from the customise dialog's list (UpdateTB); and one arranging of the
// floating tool window beside the main window.
#include "bench/common/BenchSupport.h"
#include "quillery/mainwin/Form1.h"
#include "quillery/mainwin/ToolFloatWindow.h"
#include "quillery/toolbar/ClTB.h"
#include "quillery/toolbar/frmTBCustomise.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Buttons = 37;
constexpr int AddedSeparators = 20;

// Members are built in declaration order, so the temporary store exists first, and pictures is
// destroyed after tb, which points at it.
struct BoundToolbar
{
    QTemporaryDir store;
    std::unique_ptr<ToolbarControl> bar = std::make_unique<ToolbarControl>(QStringLiteral("bar"));
    ImageList pictures;
    ClTB tb;

    BoundToolbar()
    {
        // XDG_CONFIG_HOME is pointed at the temporary folder before SaveSetting runs below.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(store.path()));
        QPixmap picture(20, 20);
        picture.fill(Qt::darkCyan);
        for (int n = 0; n < Buttons; ++n)
            pictures.Pictures << picture;
        for (int n = 0; n < Buttons; ++n)
            (void)bar->InsertButton(n, QStringLiteral("key %1").arg(n), QString(), tbrDefault, n + 1);
        bar->show();
        tb.RegAppName = QStringLiteral("toolbarbench");
        tb.SetTbar(bar.get());
        // All five image lists share the one ImageList of 37 pictures.
        tb.TBImages = tb.TBHotImages = tb.TBImagesL = tb.TBHotImagesL = tb.LVImages = &pictures;
        QStringList layout;
        // The layout reads 1,38,2,39,...,20,57,21,...,37: each of the first 20 buttons is followed
        // by an id past 37, 57 entries in all.
        for (int n = 1; n <= Buttons; ++n) {
            layout << QString::number(n);
            if (n <= AddedSeparators)
                layout << QString::number(Buttons + n);
        }
        SaveSetting(tb.RegAppName, QStringLiteral("Settings"), QStringLiteral("Custom Toolbar"), layout.join(','));
    }
};

void BM_LoadTBFromReg(benchmark::State &state)
{
    BoundToolbar toolbar;
    for (auto _ : state)
        toolbar.tb.LoadTBFromReg();
    // The counter reads the toolbar after the last rebuild.
    state.counters["buttons"] = toolbar.bar->ButtonCount();
}
BENCHMARK(BM_LoadTBFromReg)->Unit(benchmark::kMillisecond);

void BM_UpdateTB(benchmark::State &state)
{
    BoundToolbar toolbar;
    // The dialog is built after the stored layout is loaded, so UpdateTB starts from the loaded
    // toolbar.
    toolbar.tb.LoadTBFromReg();
    frmTBCustomise dialog(toolbar.tb);
    for (auto _ : state)
        dialog.UpdateTB();
    state.counters["buttons"] = toolbar.bar->ButtonCount();
}
BENCHMARK(BM_UpdateTB)->Unit(benchmark::kMillisecond);

void BM_FloatingForm_Arrange(benchmark::State &state)
{
    Form1Window *main = Form1();
    // A fixed main window geometry gives every arranging the same window to sit beside.
    main->setGeometry(100, 50, 800, 600);
    main->show();
    ToolFloatFWindow *tool = ToolFloatF();
    tool->show();
    for (auto _ : state)
        tool->FloatingForm_Arrange();
    // Both windows are unloaded after timing, the tool window before the main one.
    UnloadToolFloatF();
    UnloadForm1();
}
BENCHMARK(BM_FloatingForm_Arrange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
