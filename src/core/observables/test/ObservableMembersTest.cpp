/*
 * Checks the macros that declare observable members on a class: each gives a getter, a setter and
 * an observation for subscribing. The field behind a member is made on first use, by a read as
 * well as by a write, and then stays the same object. Writes go through that field to the stored
 * value and on to the subscribers, with the owner as sender, or null for a static member.
 * Compile-time checks cover access and copying, and the last test lists the declared fields
 * through the subscription checker.
 */
#include "core/observables/ObservableMembers.h"
#include "core/util/EventUtils.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace Sample {

// The listener writes states as numbers, so Waiting to Executing reads "0->1".
enum class SequenceState { Waiting, Executing, Failed };

struct ScrollRectEx {
    int id = 0;
};

class Sequence {
    VT_OBSERVABLE_OWNER(Sequence);
    VT_OBSERVABLE_PRIVATE_SET(SequenceState, State, SequenceState::Waiting);
    // Without a third argument the member starts at its type's zero value, here 0.0; Name below
    // gives its own default.
    VT_OBSERVABLE(float, Progress);
    VT_OBSERVABLE(std::string, Name, "unnamed");
    // The type is written with its namespace because inside the class the plain name means the
    // member.
    VT_OBSERVABLE(Sample::ScrollRectEx*, ScrollRectEx); // a member named after its type
    VT_STATIC_OBSERVABLE(Sequence*, Instance);

public:
    // The public way to the private State setter, which the tests cannot call themselves.
    void Run() { State(SequenceState::Executing); }
    // Whether the field of State exists yet, without creating it.
    bool HasStateField() const { return _internalObservableState.Field != nullptr; }
    // Reads the storage directly. Going through State() would use the getter, which creates the
    // field whose creation is being tested.
    SequenceState StoredState() const { return _internalState; }
};

// The private setter is not reachable from outside; the getter and the observation are.
template <class T>
concept CanSetState = requires(T& t) {
    t.State(SequenceState::Failed);
};
// Access is part of the requirement, so a private setter makes the concept false instead of
// breaking the build.
static_assert(!CanSetState<Sequence>);
template <class T>
concept CanSetProgress = requires(T& t) {
    t.Progress(1.0F);
};
static_assert(CanSetProgress<Sequence>);
// Handlers receive the owner's address as sender, and a copied or moved object would have another
// address.
static_assert(!std::is_copy_constructible_v<Sequence> && !std::is_move_constructible_v<Sequence>);

// A service whose observables are declared, not described: the subscription checker still lists them.
class RatingService {
    VT_REFLECTABLE(RatingService);
    VT_OBSERVABLE_OWNER(RatingService);
    VT_OBSERVABLE(int, Rating);
    VT_OBSERVABLE(int, Unused);
};
VT_DESCRIBE(RatingService) {}

struct RatingView {
    void OnRating(RatingService*, int, int) {}
};

} // namespace Sample

namespace {

using Sample::Sequence;
using Sample::SequenceState;

struct StateListener {
    std::vector<std::string> calls;
    void OnState(Sequence* sender, SequenceState oldValue, SequenceState newValue) {
        calls.push_back(std::string(sender ? "owner " : "none ") + std::to_string(static_cast<int>(oldValue)) + "->" +
                        std::to_string(static_cast<int>(newValue)));
    }
    // Pointers are written as "seq" or "null", as their addresses differ from run to run.
    void OnInstance(Sequence* sender, Sequence* oldValue, Sequence* newValue) {
        calls.push_back(std::string(sender ? "owner " : "none ") + (oldValue ? "seq" : "null") + "->" +
                        (newValue ? "seq" : "null"));
    }
};

TEST(ObservableMembersTest, DefaultsAndTheSameFieldOnEveryRead) {
    Sequence sequence;
    EXPECT_EQ(sequence.State(), SequenceState::Waiting);
    EXPECT_EQ(sequence.Progress(), 0.0F);
    EXPECT_EQ(sequence.Name(), "unnamed");
    EXPECT_EQ(sequence.ScrollRectEx(), nullptr);
    // Compares addresses: a field made anew on each call would lose its subscribers.
    EXPECT_EQ(&sequence.StateObservation(), &sequence.StateObservation());
}

TEST(ObservableMembersTest, ReadingOrWritingTheMemberCreatesItsField) {
    Sequence reader;
    EXPECT_FALSE(reader.HasStateField());
    (void)reader.State();
    EXPECT_TRUE(reader.HasStateField());

    Sequence writer;
    writer.Run();
    EXPECT_TRUE(writer.HasStateField());
    EXPECT_EQ(writer.StoredState(), SequenceState::Executing);
}

TEST(ObservableMembersTest, WritesNotifyThroughTheFieldWithTheOwner) {
    Sequence sequence;
    StateListener listener;
    // The calls chain on the same field. Flush reports the current state at once as 0->0, before
    // the first run gives 0->1.
    sequence.StateObservation()
        .Subscribe({&listener, &StateListener::OnState})
        .Flush({&listener, &StateListener::OnState});
    sequence.Run();
    sequence.Run(); // the same value again: stored, nobody told
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"owner 0->0", "owner 0->1"}));

    std::vector<float> progress;
    sequence.ProgressObservation().Subscribe([&](Sequence*, float, float value) { progress.push_back(value); });
    sequence.Progress(0.5F);
    EXPECT_EQ(sequence.Progress(), 0.5F);
    EXPECT_EQ(progress, (std::vector<float>{0.5F}));
}

TEST(ObservableMembersTest, StaticMembersHaveNoOwner) {
    StateListener listener;
    Sequence::InstanceObservation().Subscribe({&listener, &StateListener::OnInstance});
    Sequence sequence;
    // The value is a Sequence, but the sender is still null, because a static member belongs to no
    // object.
    Sequence::Instance(&sequence);
    EXPECT_EQ(Sequence::Instance(), &sequence);
    // The static member outlives this test, so it is set back to null and the listener is
    // unsubscribed before the two locals go away.
    Sequence::Instance(nullptr);
    Sequence::InstanceObservation().Unsubscribe({&listener, &StateListener::OnInstance});
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"none null->seq", "none seq->null"}));
}

} // namespace

namespace {

TEST(ObservableMembersTest, TheSubscriptionCheckerListsTheDeclaredFields) {
    Sample::RatingService service;
    Sample::RatingView view;
    service.RatingObservation().Subscribe({&view, &Sample::RatingView::OnRating});
    // The checker writes to the log, so the capture has to be in place before it is called.
    Engine::LogCapture capture;
    VT::EventUtils::PrintSubscribersOfObject(service);
    const std::vector<std::string> lines = capture.Messages(Engine::LogLevel::Error);
    // One message for each declared field, in order of declaration, including the one nobody has
    // touched.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "ObservableField: _internalObservableRating\nSubscriber: Sample::RatingView From: Sample::RatingView\n");
    EXPECT_EQ(lines[1], "ObservableField: _internalObservableUnused\n-") << "not made yet";
}

} // namespace
