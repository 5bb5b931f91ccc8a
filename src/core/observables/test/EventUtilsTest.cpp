/*
 * Checks the subscriber listing that EventUtils logs for a reflected model holding a real
 * observable value and a real observable collection. The model's described properties hand both
 * out as read-only types, while the test subscribes a watcher through the writable fields behind
 * them. One log capture collects the messages of two checks, the first before and the second after
 * subscribing.
 */
#include "core/util/EventUtils.h"
#include "core/observables/ObservableCollection.h"
#include "core/observables/ReadOnlyObservable.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::EventUtilsTesting {

// Described to the type registry so that a listing can show its full class name and, as the
// target, the text from ToString.
struct Watcher {
    VT_REFLECTABLE(Watcher);

public:
    void OnRating(int, int) {}
    void OnCard(std::string) {}
    std::string ToString() const { return "watcher"; }
};
VT_DESCRIBE(Watcher) {}

// A model as the game's models hand out their observables: the read-only faces of real ones.
struct Model {
    VT_REFLECTABLE(Model);

public:
    std::shared_ptr<ReadOnlyObservable<int>> Rating() const { return _rating; }
    std::shared_ptr<ReadOnlyObservableCollection<std::string>> Cards() const { return _cards; }

    // The writable object behind Rating(): both pointers share it, so a handler added here shows
    // up in the read-only view.
    std::shared_ptr<ObservedProperty<int>> _rating = std::make_shared<ObservedProperty<int>>(0);
    std::shared_ptr<ObservableCollection<std::string>> _cards = std::make_shared<ObservableCollection<std::string>>(
        [](const std::string& a, const std::string& b) { return a == b; });
};
// The expected messages follow this order, Rating before Cards.
VT_DESCRIBE(Model) {
    VT_PROPERTY(Rating, Rating);
    VT_PROPERTY(Cards, Cards);
}

} // namespace VT::EventUtilsTesting

namespace VT {
namespace {

using EventUtilsTesting::Model;
using EventUtilsTesting::Watcher;

TEST(EventUtilsTest, ListsTheSubscribersOfRealObservablesAndCollections) {
    Model model;
    Watcher watcher;
    // Created before the first check so that its messages are captured too.
    Engine::LogCapture capture;
    // The type names of both contain "ReadOnlyObservable": one check lists both.
    EventUtils::CheckObservableSubscriptions(Engine::ObjectRef::Of(model));

    model._rating->OnChanged() += Engine::Delegate<void(int, int)>(&watcher, &Watcher::OnRating);
    model._cards->OnElementAdded() += Engine::Delegate<void(std::string)>(&watcher, &Watcher::OnCard);
    // The same function on a second event counts again, which gives Cards two equal lines and
    // "Count: 2".
    model._cards->OnElementRemoved() += Engine::Delegate<void(std::string)>(&watcher, &Watcher::OnCard);
    EventUtils::CheckObservableSubscriptions(Engine::ObjectRef::Of(model));

    const std::string line = "Method: VT::EventUtilsTesting::Watcher; Target: watcher\n";
    // Compares the whole list, so an additional error message fails the test as well.
    EXPECT_EQ(capture.Messages(Engine::LogLevel::Error), (std::vector<std::string>{
                                                             "Property: Rating\nnot have subscribers",
                                                             "Property: Cards\nnot have subscribers",
                                                             "Property: Rating\n" + line + "Count: 1",
                                                             "Property: Cards\n" + line + line + "Count: 2",
                                                         }));
}

} // namespace
} // namespace VT
