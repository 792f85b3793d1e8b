// The engine's answer step alone: a window that does nothing, so only the test run's own
// work is timed. Each iteration is a whole test run, reported per step.
#include "RussianQuestionnaire.h"
#include "TestRun.h"
#include "WindowOperations.h"

#include <benchmark/benchmark.h>

namespace {

class NullWindow : public WindowOperations
{
public:
    void setText(MemoId, const std::string &) override {}
    void setCaption(OptionId, const std::string &) override {}
    void show(ShowableId) override {}
    void hide(ShowableId) override {}
    bool isChecked(OptionId) override { return false; }
    void clearChecked(OptionId) override {}
    void setGaugeProgress(int) override {}
    void startFlicker() override {}
    void stopFlickerForGood() override {}
};

void engineAnswerStep(benchmark::State &state)
{
    NullWindow window;
    const Questionnaire &questionnaire = russianQuestionnaire();
    const int stepsPerRun = questionnaire.endStep() - 1;
    for (auto _ : state) {
        TestRun run(window, questionnaire);
        run.StartTestRun();
        for (int step = 0; step < stepsPerRun; ++step)
            run.AnswerStep();
        benchmark::DoNotOptimize(run.Score());
    }
    // Seconds per answer step.
    state.counters["per_step"] = benchmark::Counter(
        stepsPerRun, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(engineAnswerStep)->UseRealTime();

BENCHMARK_MAIN();
