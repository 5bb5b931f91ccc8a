/*
 * Checks how modifiers load their buffs and what the buffs and view properties answer. Buffs are
 * polymorphic: the $type in the JSON picks the class, and the tests confirm it by casting the base
 * pointers. GetData and the view lookup both hand out raw pointers into records owned elsewhere,
 * so the records must outlive the results. The view lookup also keeps an index, so the list has to
 * be complete before the first query.
 */
#include "data/records/ModifierServerData.h"
#include "engine/log/Log.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

namespace VT::DataContainers {
namespace {

using Testing::Read;

TEST(ModifierServerData, ReadsBuffsAsTheClassesTheirTypeNames) {
    // In the first buff $type comes after Id, so the reader can't rely on it being the first
    // member. The last buff wraps another one, whose class is chosen the same way.
    auto modifier = Read<ModifierServerData>(R"({
        "Id": "300001", "Mode": 4, "DurationList": [1.5],
        "Buffs": [
            {"Id": "a", "$type": "VT.DataContainers.StunBuffData, VT.DataContainer"},
            {"$type": "VT.DataContainers.RemoveOnTakeDamageBuffData, VT.DataContainer", "ActivationDelay": 2},
            {"$type": "VT.DataContainers.TickableBuffData, VT.DataContainer", "Tick": 1,
             "BuffData": {"$type": "VT.DataContainers.RootBuffData, VT.DataContainer"}}
        ]})");
    EXPECT_EQ(modifier.Mode, StackMode::STACK);
    ASSERT_EQ(modifier.Buffs.size(), 3U);
    EXPECT_TRUE(std::dynamic_pointer_cast<StunBuffData>(modifier.Buffs[0]));
    EXPECT_EQ(modifier.Buffs[0]->Id, "a");
    auto remove = std::dynamic_pointer_cast<RemoveOnTakeDamageBuffData>(modifier.Buffs[1]);
    ASSERT_TRUE(remove);
    EXPECT_FLOAT_EQ(remove->ActivationDelay, 2);
    // Only ActivationDelay was given, so the mask keeps its default: 31, the lowest five bits all
    // on.
    EXPECT_EQ(static_cast<int>(remove->DamageReasonMask), 31) << "default kept";
    auto tickable = std::dynamic_pointer_cast<TickableBuffData>(modifier.Buffs[2]);
    ASSERT_TRUE(tickable);
    EXPECT_TRUE(std::dynamic_pointer_cast<RootBuffData>(tickable->BuffData));
}

TEST(BuffData, NewRecordsHaveTheirDocumentedDefaults) {
    EXPECT_EQ(static_cast<int>(RemoveOnTakeDamageBuffData{}.DamageReasonMask), 31);
    EXPECT_TRUE(HasAnyReason(RemoveOnTakeDamageBuffData{}.DamageReasonMask, DamageReason::Modifier));
    EXPECT_FLOAT_EQ(RemoveOnTakeDamageBuffData{}.ActivationDelay, 0.5F);
    EXPECT_FLOAT_EQ(MovementTauntBuffData{}.FollowDistance, 1.0F);
    EXPECT_TRUE(AdditionalDamageBuffData{}.IsOneOff);
    // A new curve gives a factor of 1, so a buff without a curve of its own leaves the speed
    // unscaled over time.
    EXPECT_FLOAT_EQ(MoveSpeedBuffData{}.LifeTimeDynamic.Evaluate(0.5F), 1.0F);
    EXPECT_EQ(ModifierServerData{}.Mode, StackMode::RESTART);
}

TEST(BuffData, GetDataAnswersTheDisplayListOfThreeClasses) {
    DamageAbsorberBuffData absorber;
    absorber.AbsorbDamageList = std::vector<std::int32_t>{100, 200};
    // The address of the buff's own list is returned, not a copy, so later edits show through and
    // the pointer dies with the buff.
    EXPECT_EQ(absorber.GetData(), &absorber.AbsorbDamageList);
    // A buff class without a display list answers null, so callers must check.
    EXPECT_EQ(StunBuffData{}.GetData(), nullptr);

    auto reducer = std::make_shared<DamageReducerBuffData>();
    reducer->DamageReductionList = std::vector<std::int32_t>{5};
    AttackRecieverBuffData receiver;
    receiver.BuffList = {reducer, std::make_shared<StunBuffData>()};
    // The receiver has no list of its own and passes on the one from its nested buff. Here the
    // reducer comes ahead of the stun buff, which would have answered null.
    EXPECT_EQ(receiver.GetData(), &reducer->DamageReductionList);

    Engine::LogCapture log;
    receiver.BuffList.clear();
    // With nothing nested, the answer is again null, but this time an error is logged, because a
    // receiver is expected to hold a buff.
    EXPECT_EQ(receiver.GetData(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no nested buff"));
}

TEST(ModifierViewPropertiesCollection, LooksUpByIdentifierFromTheListAsFirstSeen) {
    ModifierViewPropertiesCollection views;
    auto slow = std::make_shared<ModifierViewProperties>();
    slow->Id = "slow";
    views.ModifierViewProperties.push_back(slow);
    // This first query builds the index from the list.
    EXPECT_EQ(views["slow"], slow.get());
    // Case matters here, unlike in the map and background lookups.
    EXPECT_EQ(views.Item("Slow"), nullptr);
    EXPECT_EQ(views["none"], nullptr);
    EXPECT_TRUE(slow->MaterialProperties.Color.Equals(Engine::Color::white));

    // Built once: later entries are not found.
    auto late = std::make_shared<ModifierViewProperties>();
    late->Id = "late";
    views.ModifierViewProperties.push_back(late);
    // The entry is in the list, but the index made by the first query above doesn't know it.
    EXPECT_EQ(views["late"], nullptr);
}

} // namespace
} // namespace VT::DataContainers
