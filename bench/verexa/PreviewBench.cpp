// The settings dialog's preview: "preview" pressed to the sample laid out in the preview window.
#include "bench/common/BenchSupport.h"
#include "platform/webview/HtmlView.h"
#include "verexa/core/VerexaDefinition.h"
#include "verexa/tools/PreviewF.h"
#include "verexa/tools/SettingsF.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

using namespace verexa;

namespace {

void PreviewPressed(benchmark::State &state)
{
    // Set before SettingsF() is called, so the dialog is created with the program's Verexa Office
    // folder already in place.
    VerexaOfficeFolder = QStringLiteral(LW_PROGRAM_FOLDER "/Verexa Office");
    SettingsWindow *dialog = SettingsF();
    dialog->show();
    for (auto _ : state) {
        dialog->PreviewB->click();
        // Asking for the preview's document size forces its layout, so each pass times the click
        // through to the laid-out sample; DoNotOptimize keeps the call.
        benchmark::DoNotOptimize(PreviewF()->FbPreview->layout().documentSize());
    }
    // The dialog made by SettingsF() is deleted only after every pass has run.
    delete dialog;
}

} // namespace

BENCHMARK(PreviewPressed)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

int main(int argc, char **argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
