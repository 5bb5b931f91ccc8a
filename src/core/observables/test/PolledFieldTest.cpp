/*
 * Checks polled fields: a test changes a plain member, runs frames, and reads the "old->new"
 * entries that bound handlers wrote to a trace. MemberReference finds a member by name through
 * reflection; ObservableField adds the last value and the handlers, and is polled by the shared
 * iterator while it has any. A pass compares the live value with the last one, calls the handlers
 * on a difference and stores the new value. Other tests cover targets that go away, handlers that
 * throw or leave, and static registries that are reset. Session starts with RemainHealth 100,
 * hence the old value in many entries.
 */
#include "core/observables/test/PolledFixture.h"

#include "core/observables/NextObservableField.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace PolledTest {
namespace {

using namespace DesignPatterns::NextObservables;

using HealthField = ObservableField<Session, std::int32_t>;
using HealthRecorder = Recorder<Session, std::int32_t>;

class PolledFieldTest : public PolledFixture {
protected:
    std::vector<std::string> trace;
    HealthRecorder a{"a", &trace};
    // The same method as for a, but bound to another object, so the two handlers are not equal.
    // Both write to one trace, which shows who was called first.
    HealthRecorder b{"b", &trace};
};

// A failed lookup gives a null pointer and an error in the log; it does not throw.
TEST_F(PolledFieldTest, LookupFailuresLogTheirMessageAndGiveNone) {
    Session& session = NewSession();
    struct Case {
        const char* name;
        std::shared_ptr<MemberReference<Session, std::int32_t>> reference;
        const char* message;
    };
    // Has to exist before the cases are built, because their initializers already do the lookups
    // that log.
    Engine::LogCapture capture;
    const std::vector<Case> cases = {
        {"empty name", MemberReference<Session, std::int32_t>::Get(&session, ""), "FieldPseudonym cannot be empty"},
        {"misspelled", MemberReference<Session, std::int32_t>::Get(&session, "RemainHealht"),
         "Field with pseudonym \"RemainHealht\" in type \"PolledTest::Session\" is not found"},
        {"instance member without target", MemberReference<Session, std::int32_t>::GetStatic("RemainHealth"),
         "Field with pseudonym \"RemainHealth\" in type \"PolledTest::Session\" found, but it's not static field and "
         "given target is null. For non-static field must exist valid (not null) target"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.reference, nullptr) << c.name;
        EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, c.message)) << c.name;
    }
    // A failing call logs every time, and no field is made.
    EXPECT_EQ(HealthField::Get(&session, "RemainHealht"), nullptr);
    // Three errors from the cases and one from the field call above. That call repeats the
    // misspelled name, so a failure is not remembered and silenced.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 4u);
}

TEST_F(PolledFieldTest, FindsPrivateFieldsPropertiesAndInheritedMembersOnTheRunTimeType) {
    auto& duel = *Engine::GameObject::Create("Duel").AddComponent<DuelSession>();
    duel.SetRegion("eu");
    duel.SetAccessType(AccessType::Closed);
    duel.Round = 3;
    // From here on the static type is the base class, so Round can be found only by way of the
    // object's run-time type.
    Session* asSession = &duel;

    EXPECT_EQ((MemberReference<Session, std::string>::Get(asSession, "_region")->Value()), "eu");
    EXPECT_EQ((MemberReference<Session, AccessType>::Get(asSession, "AccessType")->Value()), AccessType::Closed);
    EXPECT_EQ((MemberReference<Session, std::int32_t>::Get(asSession, "Round")->Value()),
              3); // declared by the derived type

    // Writing through the reference reaches the object itself: the getter then gives Open.
    auto access = MemberReference<Session, AccessType>::Get(asSession, "AccessType");
    access->Value(AccessType::Open);
    EXPECT_EQ(duel.GetAccessType(), AccessType::Open);
    auto doubled = MemberReference<Session, std::int32_t>::Get(asSession, "Doubled");
    doubled->Value(7); // no setter: left alone
    EXPECT_EQ(duel.RemainHealth, 100);
    // The member is an int32. Asking for it as float throws; the value is not converted.
    EXPECT_THROW((void)(MemberReference<Session, float>::Get(asSession, "RemainHealth")->Value()),
                 InvalidCastException);
}

TEST_F(PolledFieldTest, ReferencesAndFieldsAreCachedPerTargetAndName) {
    Session& first = NewSession("first");
    Session& second = NewSession("second");
    // Equal shared pointers mean one object, so handlers subscribed through separate Get calls
    // meet in the same field, while another target has its own.
    EXPECT_EQ(HealthField::Get(&first, "RemainHealth"), HealthField::Get(&first, "RemainHealth"));
    EXPECT_NE(HealthField::Get(&first, "RemainHealth"), HealthField::Get(&second, "RemainHealth"));

    // A static member asked for with a target and then without yields one reference, keeping the first target.
    auto withTarget = MemberReference<Session, Session*>::Get(&first, "Instance");
    auto without = MemberReference<Session, Session*>::GetStatic("Instance");
    EXPECT_EQ(withTarget, without);
    EXPECT_EQ(without->Target(), &first);
    EXPECT_TRUE(without->IsStatic());
}

TEST_F(PolledFieldTest, APassReportsAChangeOnceToEachHandlerAndStoresIt) {
    Session& session = NewSession();
    auto field = HealthField::Get(&session, "RemainHealth");
    field->Subscribe(a.Handler()).Subscribe(b.Handler()).Subscribe(a.Handler()); // an equal handler is listed once
    EXPECT_EQ(field->ChangedListeners().size(), 2u);
    // The field already has 100 as its last value, so a first pass is not a change.
    Pass();
    EXPECT_TRUE(trace.empty());

    session.RemainHealth = 80;
    // Two passes but one report per handler: the first stores 80 and the second finds the value
    // equal to it.
    Pass(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:RemainHealth:100->80", "b:RemainHealth:100->80"}));
    EXPECT_EQ(field->LastValue(), 80);

    trace.clear();
    session.RemainHealth = 60;
    session.RemainHealth = 80; // changed and changed back between two passes
    Pass();
    EXPECT_TRUE(trace.empty());
}

// Equality here is wider than == for floats: NaN followed by NaN is no change, although NaN never
// equals itself. Going from NaN to 0 is the one report, and 0 to -0 is none because the two
// compare equal.
TEST_F(PolledFieldTest, EqualValuesAreNoChange) {
    Session& session = NewSession();
    std::vector<std::string> calls;
    Recorder<Session, float> speed{"speed", &calls};
    Recorder<Session, std::string> title{"title", &calls};
    // Set before the fields are asked for, so NaN and "arena" are the last values the first pass
    // compares with.
    session.Speed = std::numeric_limits<float>::quiet_NaN();
    session.Title = "arena";
    ObservableField<Session, float>::Get(&session, "Speed")->Subscribe(speed.Handler());
    ObservableField<Session, std::string>::Get(&session, "Title")->Subscribe(title.Handler());

    session.Speed = std::numeric_limits<float>::quiet_NaN();
    // The same text put together anew: strings are compared by content.
    session.Title = std::string("are") + "na";
    Pass();
    session.Speed = 0.0F;
    Pass();
    session.Speed = -0.0F;
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"speed:Speed:nan->0.000000"}));
}

struct Thrower {
    void OnChanged(Session*, const std::string&, std::int32_t, std::int32_t) { throw std::runtime_error("boom"); }
};

// Unsubscribes itself when called.
struct Leaver {
    std::shared_ptr<HealthField> field;
    int calls = 0;
    void OnChanged(Session*, const std::string&, std::int32_t, std::int32_t) {
        ++calls;
        // The delegate is built again from the same object and method, so it equals the listed one
        // and is found.
        field->Unsubscribe({this, &Leaver::OnChanged});
    }
};

// In a collection a throwing handler ends the pass; here the failure stays with the one handler.
// The thrower is listed first, so the entry from a proves that the loop went on. The new value is
// stored all the same, so the next pass does not try the thrower again with this change.
TEST_F(PolledFieldTest, AFailingHandlerIsLoggedAndTheOthersAreStillCalled) {
    Session& session = NewSession();
    Thrower thrower;
    auto field = HealthField::Get(&session, "RemainHealth");
    field->Subscribe({&thrower, &Thrower::OnChanged}).Subscribe(a.Handler());
    Engine::LogCapture capture;
    session.RemainHealth = 1;
    Pass();
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "EXCEPTION: boom\n"));
    EXPECT_EQ(trace, (std::vector<std::string>{"a:RemainHealth:100->1"}));
    EXPECT_EQ(field->LastValue(), 1);
}

// The list is leaver, a, b. When the leaver at position 0 takes itself out, a moves to position 0
// and the pass goes on with position 1, which is now b. So a gets no entry for the change from 100
// to 5. Code that unsubscribes from within a handler has to reckon with this.
TEST_F(PolledFieldTest, AHandlerLeavingDuringAPassMakesItSkipTheNextOne) {
    Session& session = NewSession();
    auto field = HealthField::Get(&session, "RemainHealth");
    Leaver leaver{field};
    field->Subscribe({&leaver, &Leaver::OnChanged}).Subscribe(a.Handler()).Subscribe(b.Handler());
    session.RemainHealth = 5;
    Pass();
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:RemainHealth:100->5"}));
}

// Both call just the handler they are given, which need not be subscribed. Flush sends the live
// value as old and new (90->90), Fake sends the live value and the given one (90->-1). Neither
// stores anything: the last value is still 100, so the next pass tells a 100->90.
TEST_F(PolledFieldTest, FlushAndFakeTellOneHandlerAndLeaveTheLastValue) {
    Session& session = NewSession();
    auto field = HealthField::Get(&session, "RemainHealth");
    field->Subscribe(a.Handler());
    session.RemainHealth = 90;
    field->Flush(b.Handler()).Fake(b.Handler(), -1);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:RemainHealth:90->90", "b:RemainHealth:90->-1"}));
    trace.clear();
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:RemainHealth:100->90"}));
}

TEST_F(PolledFieldTest, GoneTargetsReportNothing) {
    Session& session = NewSession();
    auto field = HealthField::Get(&session, "RemainHealth");
    field->Subscribe(a.Handler());
    session.RemainHealth = 3;
    // The change to 3 has not been polled yet, so a live target would report 100->3 in the next
    // pass. The field itself outlives the target and says so through IsValid().
    Engine::Object::DestroyImmediate(&session.gameObject());
    Pass(2);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(field->GetMemberReference()->IsValid());

    // A target owned by shared pointers is gone once its last owner lets go; the cache does not keep it.
    auto model = std::make_shared<ProfileModel>();
    std::weak_ptr<ProfileModel> watch = model;
    std::vector<std::string> calls;
    Recorder<ProfileModel, std::int32_t> matches{"m", &calls};
    auto modelField = ObservableField<ProfileModel, std::int32_t>::Get(model, "MatchNum");
    modelField->Subscribe(matches.Handler());
    model->MatchNum = 2;
    Pass();
    model.reset();
    // modelField is still held and subscribed at this point, so a field does not own its target
    // either.
    EXPECT_TRUE(watch.expired());
    Pass();
    EXPECT_EQ(calls, (std::vector<std::string>{"m:MatchNum:0->2"}));
}

// Making fields for ever new targets must not let the registries grow without end, and the entry
// of a living target must survive the clearing out.
TEST_F(PolledFieldTest, TheRegistriesLetGoOfWhatBelongsToGoneTargets) {
    constexpr int Gone = 100;
    Session& kept = NewSession("kept");
    auto keptField = HealthField::Get(&kept, "RemainHealth");
    // Weak pointers, so that the test itself does not keep alive what it expects to be released.
    std::weak_ptr<HealthField> first;
    std::weak_ptr<MemberReference<Session, std::int32_t>> firstReference;
    for (int i = 0; i < Gone; ++i) {
        Session& session = NewSession();
        auto field = HealthField::Get(&session, "RemainHealth");
        if (i == 0) {
            first = field;
            firstReference = field->GetMemberReference();
        }
        Engine::Object::DestroyImmediate(&session.gameObject());
    }
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(firstReference.expired());
    // With nothing dropped there would be at least 101 entries, the kept one and a hundred gone
    // ones. The bound is loose on purpose of the check: some entries of gone targets may still be
    // waiting to be dropped.
    EXPECT_LT(HealthField::ObservableFields.Get()->Count(), static_cast<std::size_t>(Gone));
    EXPECT_LT((MemberReference<Session, std::int32_t>::DynamicMembers.Get()->Count()), static_cast<std::size_t>(Gone));
    EXPECT_EQ(HealthField::Get(&kept, "RemainHealth"), keptField);

    // Targets owned by shared pointers likewise.
    using MatchesField = ObservableField<ProfileModel, std::int32_t>;
    auto keptModel = std::make_shared<ProfileModel>();
    auto keptMatches = MatchesField::Get(keptModel, "MatchNum");
    std::weak_ptr<MatchesField> firstMatches;
    for (int i = 0; i < Gone; ++i) {
        // The model has no owner but this temporary, so it is gone when the statement ends, while
        // the field lives to the end of the loop body.
        auto field = MatchesField::Get(std::make_shared<ProfileModel>(), "MatchNum");
        if (i == 0) {
            firstMatches = field;
        }
    }
    EXPECT_TRUE(firstMatches.expired());
    EXPECT_LT(MatchesField::ObservableFields.Get()->Count(), static_cast<std::size_t>(Gone));
    EXPECT_EQ(MatchesField::Get(keptModel, "MatchNum"), keptMatches);
}

// A field is registered with the iterator from its first handler to its last, and the number of
// handlers in between does not matter.
TEST_F(PolledFieldTest, TheLastHandlerLeavingStopsThePolls) {
    Session& session = NewSession();
    auto field = HealthField::Get(&session, "RemainHealth");
    field->Subscribe(a.Handler());
    EXPECT_EQ(iterator->ListenerCount(), 1u);
    field->Unsubscribe(b.Handler()); // not listed: nothing changes
    EXPECT_EQ(field->ChangedListeners().size(), 1u);
    field->Unsubscribe(a.Handler());
    EXPECT_EQ(iterator->ListenerCount(), 0u);

    // While nobody listens the last value stays: the next subscriber's first pass reports with it.
    session.RemainHealth = 7;
    Pass();
    field->Subscribe(a.Handler());
    Pass();
    EXPECT_EQ(trace, (std::vector<std::string>{"a:RemainHealth:100->7"}));
}

TEST_F(PolledFieldTest, ExtensionsSubscribeWithOrWithoutFlushAndFakeTheDefault) {
    Session& session = NewSession();
    session.RemainHealth = 40;
    ObservableFieldExtensions::Subscribe(&session, "RemainHealth", std::int32_t{}, a.Handler(), false);
    // With false a hears nothing on subscribing; with true b gets the current value at once
    // (40->40). The true passed to Unsubscribe sends b a last change to the default, 40->0. No
    // pass is run, so all entries come from these calls.
    ObservableFieldExtensions::Subscribe(&session, "RemainHealth", std::int32_t{}, b.Handler(), true);
    ObservableFieldExtensions::Unsubscribe(&session, "RemainHealth", std::int32_t{}, b.Handler(), true);
    EXPECT_EQ(trace, (std::vector<std::string>{"b:RemainHealth:40->40", "b:RemainHealth:40->0"}));

    // The component form observes a static member of the value's class; there is no target to send.
    trace.clear();
    std::vector<std::string> calls;
    Recorder<Session, Session*> instance{"i", &calls};
    // Set before subscribing, so the flush reads none->none. The pass then reports none->object,
    // and leaving with the flag set fakes object->none.
    Session::Instance = nullptr;
    ObservableFieldExtensions::Subscribe(session, "Instance", static_cast<Session*>(nullptr), instance.Handler(), true);
    Session::Instance = &session;
    Pass();
    ObservableFieldExtensions::Unsubscribe(session, "Instance", static_cast<Session*>(nullptr), instance.Handler(),
                                           true);
    EXPECT_EQ(calls, (std::vector<std::string>{"i:-:none->none", "i:-:none->object", "i:-:object->none"}));
    // A static member outlives the test, so the pointer to this session must not stay in it.
    Session::Instance = nullptr;
}

TEST_F(PolledFieldTest, ASoftResetDropsTheRegistriesButRegisteredFieldsGoOnBeingPolled) {
    Session& session = NewSession();
    auto field = HealthField::Get(&session, "RemainHealth");
    field->Subscribe(a.Handler());
    std::weak_ptr<HealthField> watch = field;
    // Gives up the test's own reference, so that after the reset the registration with the
    // iterator is what keeps the field alive.
    field.reset();

    // What the soft-reset registry does with each registration: set the static member through the type
    // registry to its factory's value.
    for (const Detail::ResetRegistration& registration : Detail::ResetRegistrations()) {
        const Engine::MemberInfo* member = registration.Type->FindStaticMember(registration.Member);
        // Ends the test here when the name is unknown, since the next line goes through the
        // pointer.
        ASSERT_NE(member, nullptr) << registration.Member;
        EXPECT_TRUE(member->Set(nullptr, registration.Factory())) << registration.Member;
    }
    EXPECT_EQ(HealthField::ObservableFields.Get(), nullptr);
    EXPECT_EQ((MemberReference<Session, std::int32_t>::DynamicMembers.Get()), nullptr);

    ASSERT_FALSE(watch.expired()); // kept by its registration with the iterator
    // Get has to cope with a null registry. It makes a second field for the same target and name,
    // while the first goes on with its own handlers.
    EXPECT_NE(HealthField::Get(&session, "RemainHealth"), watch.lock());
    session.RemainHealth = 9;
    Pass();
    // One entry: the old field still reports to a, and the new one has no handlers.
    EXPECT_EQ(trace, (std::vector<std::string>{"a:RemainHealth:100->9"}));
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), iterator);
}

// The fixture's iterator still exists, but the flag makes GetOrCreateIterator give null. Subscribe
// has to accept that and leaves the field unregistered, so the listener count stays 0.
TEST_F(PolledFieldTest, NoIteratorIsMadeOnceTheApplicationQuits) {
    ObservableIterator::IsQuit = true;
    EXPECT_EQ(ObservableIterator::GetOrCreateIterator(), nullptr);
    Session& session = NewSession();
    HealthField::Get(&session, "RemainHealth")->Subscribe(a.Handler());
    EXPECT_EQ(iterator->ListenerCount(), 0u);
    // The flag is static and would otherwise stay set after this test.
    ObservableIterator::IsQuit = false;
}

} // namespace
} // namespace PolledTest
