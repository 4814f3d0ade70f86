// The largest mission as shipped (Mission05: 32 activists of the three
// kinds, 10 fires, the city's baked streets) stepped by one fixed step of
// 0.02 s, a frame that runs exactly one physics step: every system of the
// mission, from the activists' choices and movement to physics, navigation,
// animators and the HUD.
//
// BM_MissionFixedStep: the scene as shipped (target under 1 ms on one core).
// BM_MissionStepPerActivist/N: the same city with N standing activists;
// "per_activist_us" is the mean step of the whole run (the thread's
// processor time) above the mean step of the same scene with no activist,
// divided by N (standing: the figure at
// 1000 at most 1.5x the one at 30).
// BM_MissionStepRunning/N: the same with every activist told to flee to its
// escape points before the measurement and sent on to the next one when it
// arrives, so the crowd runs for the whole run (at most 5 us at 300).
#include <benchmark/benchmark.h>

#include <time.h>

#include "bench/mission/MissionScene.h"

namespace cordon::bench {
namespace {

void BM_MissionFixedStep(benchmark::State& state) {
    MissionScene m;
    for (auto _ : state) m.world->Step(kMissionStep);
    state.counters["activists"] = m.ActivistCount();
}
BENCHMARK(BM_MissionFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// This thread's processor time in microseconds: on a shared machine a step
// preempted by another process would count that process's time too.
double ThreadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The mean step of the whole run, in microseconds of processor time: over
// the benchmark's own loop, or over `steps` steps without one. `between`
// runs after each step, outside the timed stretch.
template <class Between>
double MeanStepMicros(MissionScene& m, benchmark::State* state, int steps, Between between) {
    double sum = 0;
    long count = 0;
    auto timedStep = [&] {
        const double start = ThreadMicros();
        m.world->Step(kMissionStep);
        sum += ThreadMicros() - start;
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

constexpr int kSettleSteps = 250;  // 5 s of game time

// The same scene with no activist, settled as the standing rows are and
// stepped for about as long as a row is measured (20 000 steps, about 0.7 s):
// a row's figure is the difference of two means, and at 30 activists that
// difference is a quarter of the empty step, so a short empty run's noise
// would be most of it.
// Measured once a process: the benchmark library calls a row's function
// again for each run length it tries, and the empty scene is the same for all.
double EmptySceneMicros() {
    static const double micros = [] {
        MissionScene none(0);
        none.world->StepFrames(kSettleSteps, kMissionStep);
        return MeanStepMicros(none, nullptr, 20000, [] {});
    }();
    return micros;
}

void Report(benchmark::State& state, MissionScene& m, int n, double empty, double full, bool running) {
    state.counters["activists"] = m.ActivistCount();
    state.counters["running"] = m.RunningCount();
    state.counters["sleeping"] = m.SleepingCount();
    state.counters["empty_us"] = empty;
    state.counters["step_us"] = full;
    state.counters["per_activist_us"] = (full - empty) / n;
    if (const std::string fault = m.Fault(running); !fault.empty()) state.SkipWithError(fault.c_str());
}

void BM_MissionStepPerActivist(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const double empty = EmptySceneMicros();
    MissionScene m(n);
    // Placed figures land on the street and turn to face the officer, and
    // a body still for two seconds sleeps: the crowd as it then stands is
    // what is measured, not its first seconds.
    m.world->StepFrames(kSettleSteps, kMissionStep);
    const double full = MeanStepMicros(m, &state, 0, [] {});
    Report(state, m, n, empty, full, false);
}
BENCHMARK(BM_MissionStepPerActivist)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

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
// A fixed number of steps (80 s of game time), the same every run: over
// minutes a crowd run back and forth crosses the level's fires, and a death
// fails the mission, at a step that a time-bound run may or may not reach.
BENCHMARK(BM_MissionStepRunning)->Arg(30)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->Iterations(4000);

}  // namespace
}  // namespace cordon::bench

BENCHMARK_MAIN();
