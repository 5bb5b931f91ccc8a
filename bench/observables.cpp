// The polled observables: one poll of a collection of 1,000 items, unchanged and changed, read from a plain
// list and from a synchronised list; and finding the polled field of one object among many.
#include "core/observables/NextObservableCollection.h"
#include "core/observables/NextObservableField.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/net/SyncList.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace BenchPolled {

// Measures polling by calling ProcessChanges by hand on a Deck, whose fields the observables find
// by name through reflection. Each benchmark makes its own World, fills one or more decks and
// obtains the observables with Get. The two list benchmarks then subscribe Counter's handlers and
// poll once per iteration, optionally replacing the last item first. The registry benchmark polls
// nothing and times only repeated Get calls.
class Deck final : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Deck);

public:
    std::int32_t Health = 0;
    std::vector<std::string> CardsIds;
    Engine::SyncListUInt AvatarsIds;
};

// The strings given to Get, such as "CardsIds", must match the names described here.
VT_DESCRIBE(Deck) {
    VT_FIELD(Health);
    VT_FIELD(CardsIds);
    VT_FIELD(AvatarsIds);
}

namespace {

using namespace DesignPatterns::NextObservables;

// All handlers add to one total, so it tells how many reports arrived but not of which kind.
struct Counter {
    std::int64_t calls = 0;
    void OnCard(Deck*, const std::string&, std::string) { ++calls; }
    void OnCardsCleared(Deck*, const std::string&) { ++calls; }
    void OnAvatar(Deck*, const std::string&, std::uint32_t) { ++calls; }
    void OnAvatarsCleared(Deck*, const std::string&) { ++calls; }
    void OnHealth(Deck*, const std::string&, std::int32_t, std::int32_t) { ++calls; }
};

// Member order matters: the runtime is constructed from the clock, so the clock comes first. The
// benchmarks declare their World before the observables, which are therefore released before it.
struct World {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Counter counter;
    Deck& NewDeck() { return *Engine::GameObject::Create("deck").AddComponent<Deck>(); }
};

std::string CardId(std::int64_t i) {
    return "card-" + std::to_string(i);
}

// range(0): items; range(1): 1 when one item is replaced before every poll.
void BM_PollList(benchmark::State& state) {
    World world;
    Deck& deck = world.NewDeck();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        deck.CardsIds.push_back(CardId(i));
    }
    auto cards = ObservableCollection<Deck, std::string>::Get(&deck, "CardsIds");
    // The first two handlers are the same function, so a replacement reported through both counts
    // as two calls.
    cards->Subscribe({&world.counter, &Counter::OnCard}, {&world.counter, &Counter::OnCard},
                     {&world.counter, &Counter::OnCardsCleared});
    const bool change = state.range(1) != 0;
    // Starts just past the ids in use, so every replacement differs from what it replaces: with
    // 1000 items, card-999 becomes card-1000, then card-1001.
    std::int64_t next = state.range(0);
    for (auto _ : state) {
        if (change) {
            // Needs a non-empty list. Building the new string is inside the timed loop, so the
            // changed case includes that cost.
            deck.CardsIds.back() = CardId(next++);
        }
        cards->ProcessChanges();
    }
    benchmark::DoNotOptimize(world.counter.calls);
    // kAvgIterations divides the total by the iterations: 2000 calls over 1000 polls show as 2.
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(world.counter.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PollList)->ArgNames({"items", "changed"})->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMicrosecond);

void BM_PollSyncList(benchmark::State& state) {
    World world;
    Deck& deck = world.NewDeck();
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        deck.AvatarsIds.Add(static_cast<std::uint32_t>(i));
    }
    std::shared_ptr<ObservableCollection<Deck, std::uint32_t>> avatars;
    // A failed cast marks this benchmark as an error and returns before the timed loop, so the
    // other benchmarks still run.
    try {
        avatars = ObservableCollection<Deck, std::uint32_t>::Get(&deck, "AvatarsIds");
    } catch (const InvalidCastException& failure) {
        state.SkipWithError(failure.what());
        return;
    }
    avatars->Subscribe({&world.counter, &Counter::OnAvatar}, {&world.counter, &Counter::OnAvatar},
                       {&world.counter, &Counter::OnAvatarsCleared});
    const bool change = state.range(1) != 0;
    auto next = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        if (change) {
            // Replaces index 999 of 1000 in place, so the count stays the same and only the value
            // differs. The list must not be empty.
            deck.AvatarsIds.Set(static_cast<int>(deck.AvatarsIds.Count() - 1), next++);
        }
        avatars->ProcessChanges();
    }
    benchmark::DoNotOptimize(world.counter.calls);
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(world.counter.calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PollSyncList)
    ->ArgNames({"items", "changed"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

// Finding the registered field of one object when `objects` objects have one each.
void BM_RegistryLookup(benchmark::State& state) {
    World world;
    std::vector<Deck*> decks;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        // Each deck's field is requested once before timing, so the timed loop repeats requests
        // already made.
        decks.push_back(&world.NewDeck());
        (void)ObservableField<Deck, std::int32_t>::Get(decks.back(), "Health");
    }
    std::size_t index = 0;
    for (auto _ : state) {
        auto field = ObservableField<Deck, std::int32_t>::Get(decks[index], "Health");
        benchmark::DoNotOptimize(field.get());
        // 7919 is prime and shares no factor with 100, 1000 or 10000, so every deck is visited
        // once before any repeats, in scattered order. With 100 decks the index goes 0, 19, 38 and
        // so on.
        index = (index + 7919) % decks.size();
    }
}
BENCHMARK(BM_RegistryLookup)->ArgName("objects")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace BenchPolled
