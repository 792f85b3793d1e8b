// A whole answer step on the real test window: the release of the answer face and the
// synchronous repaint that follows, on whatever platform the environment gives.
#include "QuestionScript.h"
#include "TApplication.h"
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
    Form1 = form.get();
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
        if (form->testRun().QuestionNo() == QuestionScript::EndStep) {
            state.PauseTiming();
            Form1 = nullptr;
            form.reset();
            form = shownForm();
            state.ResumeTiming();
        }
    }
    Form1 = nullptr;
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
