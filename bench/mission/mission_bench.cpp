// The largest mission as shipped (Mission05: 32 activists of the three
// kinds, 10 fires, the city's baked streets) stepped by one fixed step of
// 0.02 s, a frame that runs exactly one physics step: every system of the
// mission, from the activists' choices and movement to physics, navigation,
// animators and the HUD.
//
// BM_MissionFixedStep: the scene as shipped (target under 1 ms on one core).
// BM_MissionStepPerActivist/N: the same city with N standing activists;
// "per_activist_us" is the mean step of the whole run above the mean step of
// the same scene with no activist, divided by N (standing: the figure at
// 1000 at most 1.5x the one at 30).
// BM_MissionStepRunning/N: the same with every activist told to flee to its
// escape points before the measurement and sent on to the next one when it
// arrives, so the crowd runs for the whole run (at most 5 us at 300).
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/mission/MissionScene.h"

namespace cordon::bench {
namespace {

void BM_MissionFixedStep(benchmark::State& state) {
    MissionScene m;
    for (auto _ : state) m.world->Step(kMissionStep);
    state.counters["activists"] = m.ActivistCount();
}
BENCHMARK(BM_MissionFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The mean step of the whole run, in microseconds: over the benchmark's own
// loop, or over `steps` steps without one. `between` runs after each step,
// outside the timed stretch.
template <class Between>
double MeanStepMicros(MissionScene& m, benchmark::State* state, int steps, Between between) {
    double sum = 0;
    long count = 0;
    auto timedStep = [&] {
        const auto start = std::chrono::steady_clock::now();
        m.world->Step(kMissionStep);
        sum += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ++count;
        between();
    };
    if (state) {
        for (auto _ : *state) timedStep();
    } else {
        for (int i = 0; i < steps; ++i) timedStep();
    }
    return count > 0 ? sum / static_cast<double>(count) : 0;
}

double EmptySceneMicros() {
    MissionScene none(0);
    return MeanStepMicros(none, nullptr, 2000, [] {});
}

void Report(benchmark::State& state, MissionScene& m, int n, double empty, double full, bool running) {
    state.counters["activists"] = m.ActivistCount();
    state.counters["running"] = m.RunningCount();
    state.counters["empty_us"] = empty;
    state.counters["step_us"] = full;
    state.counters["per_activist_us"] = (full - empty) / n;
    if (const std::string fault = m.Fault(running); !fault.empty()) state.SkipWithError(fault.c_str());
}

void BM_MissionStepPerActivist(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double empty = EmptySceneMicros();
    MissionScene m(n);
    const double full = MeanStepMicros(m, &state, 0, [] {});
    Report(state, m, n, empty, full, false);
}
BENCHMARK(BM_MissionStepPerActivist)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_MissionStepRunning(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double empty = EmptySceneMicros();
    MissionScene m(n);
    m.Flee();
    m.world->StepFrames(5, kMissionStep);  // paths planned, the crowd under way
    const double full = MeanStepMicros(m, &state, 0, [&m] { m.FleeOn(); });
    Report(state, m, n, empty, full, true);
    if (m.RunningCount() < n / 2) state.SkipWithError("fewer than half the activists were running at the end");
}
BENCHMARK(BM_MissionStepRunning)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace cordon::bench

BENCHMARK_MAIN();
