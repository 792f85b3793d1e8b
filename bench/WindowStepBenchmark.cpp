// A whole answer step on the real test window: the release of the answer face and the
// synchronous repaint that follows, on whatever platform the environment gives.
#include "TApplication.h"
#include "TGauge.h"
#include "TSpeedButton.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<TForm1> shownForm()
{
    auto form = std::make_unique<TForm1>(Application->applicationWindow());
    form->show();
    form->activateWindow();
    // Activation puts question 1 up.
    if (!QTest::qWaitForWindowActive(form.get()))
        throw std::runtime_error("the test window was not activated");
    return form;
}

void windowAnswerStep(benchmark::State &state)
{
    auto form = shownForm();
    for (auto _ : state) {
        form->SpeedButton2MouseUp(form->SpeedButton2, TMouseButton::mbLeft, 0, 0, 0);
        form->repaint();
        // The gauge shows the result once the last question is answered.
        if (form->Gauge1->Visible()) {
            state.PauseTiming();
            form.reset();
            form = shownForm();
            state.ResumeTiming();
        }
    }
    state.counters["per_step"] = benchmark::Counter(
        1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(windowAnswerStep)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication qtApplication(argc, argv);
    TApplication application;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
