/*
 * Checks the balance overlay against real asset files. The fixture writes a small built-in set to
 * a temporary directory and points the resource loader at it; the cases then apply documents and
 * read the records back through the registries. Some keep a pointer from before the document,
 * which tells a record changed in place from one that was replaced. The last test needs no fixture
 * and looks at the document class alone.
 */
#include "data/balance/BalanceRegistryData.h"
#include "data/balance/GameServerData.h"
#include "data/json/JsonSerializationExtension.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SpecialOfferServerData.h"
#include "data/meta/TutorialStepServerData.h"
#include "data/records/ArenaRecords.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/registry/RegistryData.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "testing/SoftReset.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace VT::DataContainers {
namespace {

// A small built-in set: a card with modules and values the document cannot carry (its projectile slot holds a
// shrapnel module), a hero record, two airdrop records, a card meta record with stat lines, a modifier, two
// special offers sharing an identifier and one tutorial step.
struct BalanceOverlayTest : ::testing::Test {
    // As a member it outlives the destructor's body, so the resource root is cleared while the
    // directory object still exists.
    Engine::Testing::TempDir root;

    BalanceOverlayTest() {
        // The scorer's values are all different from those the documents send, so a kept value can
        // be told from a merged one: Points 4 and Range 6 for the first entry, Points 1 for the
        // second.
        Asset("Server/Cards/Frost", "WeaponCardServerData",
              R"("Id": "200002", "MottoId": "cold", "ManaCost": 3, "_ignoreAstralShift": true,
                 "_optionalModules": 1048577, "_damageModule": {"_damageAmountList": [10, 20]},
                 "_aggressiveLeapModule": {"_leapHeight": 5, "_leapDuration": 1},
                 "_projectileModule": {"$type": "VT.DataContainers.ShrapnelDataModule, VT.DataContainer"},
                 "BotSpellScorer": {"HasTargetInRange": {"Points": 4, "Range": 6}, "IsAvoiding": {"Points": 1}})");
        // Two baselines in one record: a document that carries only MinimalHealth must leave
        // InitialMana at 2, and a refused one must leave MinimalHealth at 900.
        Asset("Server/PlayerServerBalance", "PlayerServerData", R"("MinimalHealth": 900, "InitialMana": 2)");
        // Both airdrop records have the same class and the same Id, so a merge that matched by
        // either would mix them up; the limits 2 and 3 tell them apart.
        Asset("Server/AirdropData", "AirdropData", R"("Id": "drop", "CountLimit": 2)");
        Asset("Server/AirdropDataLocA", "AirdropData", R"("Id": "drop", "CountLimit": 3)");
        Asset("Server/Cards/Meta/Frost", "CardMetaData",
              R"("Id": "200002", "ShowStats": [{"GUID": "a", "NameId": "dmg", "CustomValue": "v"},
                                               {"GUID": "b", "NameId": "range"}])");
        Asset("Server/Modifiers/Shield", "ModifierServerData", R"("Id": "300001", "IsPositive": true)");
        // The second buff wraps a third one, which is not in the modifier's own list. Changing
        // that inner buff shows that the overlay finds buffs at depth.
        Asset("Server/Modifiers/Haste", "ModifierServerData", R"("Id": "300002", "DurationList": [3], "Purgable": true,
            "Buffs": [
                {"$type": "VT.DataContainers.MoveSpeedBuffData, VT.DataContainer", "Id": "300002.0",
                 "IsPositive": true, "MoveSpeed": [0.2]},
                {"$type": "VT.DataContainers.TickableBuffData, VT.DataContainer", "Id": "300002.1", "Tick": 1,
                 "BuffData": {"$type": "VT.DataContainers.ChangeHitPointValueBuffData, VT.DataContainer",
                              "Id": "300002.1.0", "IsPositive": true, "ValueList": [5]}}])");
        // The durations 1 and 2 show which of the two offers with the same Id a document entry has
        // changed.
        Asset("Server/SpecialOffers/OfferA", "SpecialOfferServerData", R"("Id": "offer", "Duration": 1)");
        Asset("Server/SpecialOffers/OfferB", "SpecialOfferServerData", R"("Id": "offer", "Duration": 2)");
        Asset("Server/TutorialSteps/Steps/First", "TutorialStepServerDataNew", R"("Id": "step1")");
        // Comes after the files are written and before the registry is first used, so that the
        // records load from this directory.
        Engine::Resources::SetRoot(root.Path().string());
        RegistryData::Holder();
        // Drops the document and the record changes that an earlier case in the same process may
        // have left. Cases that expect a null current document or the built-in 900 depend on it.
        VT::Testing::SimulateSoftReset();
    }
    // The root is static state, so without this later tests in the process would keep looking in
    // this fixture's directory.
    ~BalanceOverlayTest() override { Engine::Resources::SetRoot({}); }

    // Writes one asset: the path "Server/AirdropData" becomes
    // DataContainers/Server/AirdropData.json, and the type gets the namespace and assembly form
    // that "$type" uses. The members must not be empty, as a comma is written before them.
    void Asset(std::string_view path, std::string_view type, std::string_view members) const {
        root.Write("DataContainers/" + std::string(path) + ".json", "{\"$type\": \"VT.DataContainers." +
                                                                        std::string(type) + ", VT.DataContainer\", " +
                                                                        std::string(members) + "}");
    }

    // Text that is not JSON fails the test here, so a document meant to be refused must still
    // parse, as "[]" does. The default value stands in after a failed parse, because the result
    // cannot be dereferenced then.
    static OverlayResult Apply(std::string_view document) {
        auto json = Engine::JsonValue::Parse(document);
        EXPECT_TRUE(json.Ok()) << json.Error();
        return BalanceRegistryData::SetDynamic(json.Ok() ? *json : Engine::JsonValue());
    }

    // Asks the registry again on each call, so comparing the answer with an earlier pointer shows
    // whether the same object is still registered. Null when the card is missing or of another
    // class.
    static std::shared_ptr<WeaponCardServerData> Frost() {
        return std::dynamic_pointer_cast<WeaponCardServerData>(RegistryData::GetDataById<CardServerData>("200002"));
    }
};

// An empty document is not the same as none: it becomes the current one, yet the values read
// before and after it are equal.
TEST_F(BalanceOverlayTest, AnEmptyDocumentChangesNoRecord) {
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData(), nullptr);
    EXPECT_EQ(BalanceRegistryData::BotRatingChange(), 3) << "before any document";
    ASSERT_TRUE(Apply("{}"));
    ASSERT_TRUE(BalanceRegistryData::CurrentGameServerData());
    EXPECT_EQ(BalanceRegistryData::BotRatingChange(), 3);
    EXPECT_TRUE(BalanceRegistryData::TeamBattleRatingEnabled());
    EXPECT_EQ(BalanceRegistryData::MainGameMode(), MainGameMode::Both);
    EXPECT_EQ(Frost()->ManaCost(), 3);
    EXPECT_EQ(RecordsRegistryData::PlayerServerData()->MinimalHealth, 900);

    // A later document replaces the current one, and the accessors answer from it. The game mode
    // is written as its number, 1 for Duel.
    ASSERT_TRUE(Apply(R"({"BotRatingChange": 5, "MainGameMode": 1, "BalanceVersion": "b7"})"));
    EXPECT_EQ(BalanceRegistryData::BotRatingChange(), 5);
    EXPECT_EQ(BalanceRegistryData::MainGameMode(), MainGameMode::Duel);
    EXPECT_EQ(BalanceRegistryData::CurrentBalanceVersion(), "b7");
}

// Records are changed inside the existing objects, so whoever holds a card, a module or the hero
// record sees the new values without asking the registry again.
TEST_F(BalanceOverlayTest, ChangesCarriedValuesInPlaceAndKeepsTheRest) {
    const auto frost = Frost();
    const DamageDataModule* damage = frost->GetDataModule<DamageDataModule>();
    ASSERT_NE(damage, nullptr);
    const auto hero = RecordsRegistryData::PlayerServerData();

    // Covers several cases at once: a nested module with a value, a nested module that is present
    // but empty, a nested record under a former member name, and a card with no built-in match.
    ASSERT_TRUE(Apply(R"({
        "CardsData": [{"Id": "200002", "ManaCost": 5, "_optionalModules": 1048577,
                       "_damageModule": {"_damageAmountList": [1, 2, 3]}, "_aggressiveLeapModule": {},
                       "BotSpellScorer": {"isAvoiding": {"Points": 3}, "HasTargetInRange": {"Range": 2}}},
                      {"Id": "299999", "ManaCost": 9}],
        "PlayerServerData": {"MinimalHealth": 500}})"));

    EXPECT_EQ(Frost(), frost) << "the same shared record";
    EXPECT_EQ(frost->ManaCost(), 5);
    EXPECT_EQ(frost->MottoId(), "cold") << "left out of the document";
    EXPECT_TRUE(frost->IgnoreAstralShift()) << "no JSON form";
    EXPECT_EQ(frost->GetDataModule<DamageDataModule>(), damage) << "merged in place";
    // A list of plain values is replaced whole, not merged by position: 10 and 20 give way to 1, 2
    // and 3.
    EXPECT_EQ(damage->DamageAmountList(), (std::vector<std::int32_t>{1, 2, 3}));
    const AggressiveLeapDataModule* leap = frost->GetDataModule<AggressiveLeapDataModule>();
    ASSERT_NE(leap, nullptr);
    // The document sent an empty leap module; that must not reset the height and the duration to
    // defaults.
    EXPECT_FLOAT_EQ(leap->LeapHeight(), 5);
    EXPECT_FLOAT_EQ(leap->LeapDuration(), 1);
    EXPECT_FALSE(RegistryData::GetDataById<CardServerData>("299999")) << "the document cannot add cards";
    // A nested record the merge replaces still keeps what the document leaves out (a former name counts).
    ASSERT_TRUE(frost->BotSpellScorer());
    // Points goes from 1 to 3 through the former name "isAvoiding". For the other entry only Range
    // was sent, so 6 becomes 2 and Points stays 4.
    EXPECT_FLOAT_EQ(frost->BotSpellScorer()->IsAvoiding.Points, 3);
    EXPECT_FLOAT_EQ(frost->BotSpellScorer()->HasTargetInRange.Points, 4);
    EXPECT_FLOAT_EQ(frost->BotSpellScorer()->HasTargetInRange.Range, 2);

    EXPECT_EQ(RecordsRegistryData::PlayerServerData(), hero);
    EXPECT_EQ(hero->MinimalHealth, 500);
    EXPECT_EQ(hero->InitialMana, 2);
}

// Modifiers and buffs arrive in separate lists. The typed pointers taken first hold the built-in
// buffs, so the later checks prove that these very objects were changed.
TEST_F(BalanceOverlayTest, ModifiersAndTheirBuffsAreTunedInPlaceByIdentifier) {
    const auto haste = RegistryData::GetDataById<ModifierServerData>("300002");
    ASSERT_TRUE(haste);
    ASSERT_EQ(haste->Buffs.size(), 2U);
    const auto speed = std::dynamic_pointer_cast<MoveSpeedBuffData>(haste->Buffs[0]);
    const auto tick = std::dynamic_pointer_cast<TickableBuffData>(haste->Buffs[1]);
    ASSERT_TRUE(speed && tick);
    const auto heal = std::dynamic_pointer_cast<ChangeHitPointValueBuffData>(tick->BuffData);
    ASSERT_TRUE(heal);

    // Modifier 399999 and buff 399999.0 have no built-in match. They are passed over, and the
    // document still counts as applied.
    ASSERT_TRUE(Apply(R"({
        "ModifierData": [{"Id": "300002", "DurationList": [9], "Buffs": []}, {"Id": "399999", "IsPositive": true}],
        "BuffData": [
            {"$type": "VT.DataContainers.MoveSpeedBuffData, VT.DataContainer", "Id": "300002.0", "MoveSpeed": [0.5]},
            {"$type": "VT.DataContainers.ChangeHitPointValueBuffData, VT.DataContainer", "Id": "300002.1.0",
             "ValueList": [7, 8]},
            {"$type": "VT.DataContainers.StunBuffData, VT.DataContainer", "Id": "399999.0"}]})"));

    EXPECT_EQ(*haste->DurationList, (std::vector<float>{9}));
    EXPECT_TRUE(haste->Purgable) << "left out of the document";
    ASSERT_EQ(haste->Buffs.size(), 2U) << "a modifier's buffs are tuned as buffs, not through the modifier";
    EXPECT_EQ(haste->Buffs[0], speed);
    EXPECT_EQ(*speed->MoveSpeed, (std::vector<float>{0.5F}));
    EXPECT_TRUE(speed->IsPositive);
    EXPECT_EQ(tick->BuffData, heal) << "the nested buff is reached by its own identifier";
    EXPECT_EQ(*heal->ValueList, (std::vector<std::int32_t>{7, 8}));
    EXPECT_TRUE(heal->IsPositive);
    EXPECT_FALSE(RegistryData::GetDataById<ModifierServerData>("399999")) << "the document cannot add modifiers";

    // A buff of another class than the built-in one cannot be laid over it: the document changes nothing.
    Engine::LogCapture log;
    EXPECT_FALSE(Apply(R"({"ModifierData": [{"Id": "300002", "DurationList": [1]}],
        "BuffData": [{"$type": "VT.DataContainers.StunBuffData, VT.DataContainer", "Id": "300002.0"}]})"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the balance document was not applied"));
    // The modifier's change to 1 would have merged by itself, so finding 9 shows that the whole
    // document was dropped. 9 and 0.5 come from the document before, not from the built-in 3 and
    // 0.2: a refusal keeps the latest applied state.
    EXPECT_EQ(*haste->DurationList, (std::vector<float>{9}));
    EXPECT_EQ(*speed->MoveSpeed, (std::vector<float>{0.5F}));
}

// The document decides which elements the list has, and the GUID decides which of them keep their
// old values. The built-in "a" and "b" meet "A" and "c", so the result is "A", with its
// CustomValue kept, and a new "c".
TEST_F(BalanceOverlayTest, ListsOfRecordsWithGuidsAreReconciledMemberByMember) {
    ASSERT_TRUE(Apply(R"({"CardsMetaData": [{"Id": "200002", "ShowStats": [
        {"GUID": "A", "NameId": "damage"}, {"GUID": "c", "NameId": "radius"}]}]})"));
    const auto meta = RecordsRegistryData::GetCardMetaDataById("200002");
    ASSERT_EQ(meta->ShowStats.size(), 2U);
    EXPECT_EQ(meta->ShowStats[0].GUID, "A");
    EXPECT_EQ(meta->ShowStats[0].NameId, "damage");
    EXPECT_EQ(meta->ShowStats[0].CustomValue, "v") << "matched ignoring case, left out of the document";
    EXPECT_EQ(meta->ShowStats[1].GUID, "c") << "b dropped, c added";
}

// A document can fail while it is merged or already while it is read. After either, the records
// and the current document must be as before.
TEST_F(BalanceOverlayTest, ADocumentThatFailsPartWayChangesNothing) {
    // Makes a document current first, so the comparisons below can tell a kept document from one
    // that was cleared to null.
    ASSERT_TRUE(Apply(R"({"BalanceVersion": "first"})"));
    const auto before = BalanceRegistryData::CurrentGameServerData();

    Engine::LogCapture log;
    // The hero step would succeed; the card's projectile module cannot be merged into the built-in shrapnel
    // module, which has members a projectile module lacks.
    OverlayResult result = Apply(R"({"PlayerServerData": {"MinimalHealth": 1},
        "CardsData": [{"Id": "200002", "ManaCost": 8, "_projectileModule": {}}]})");
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.Error.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the balance document was not applied"));
    // Both records are checked, because the fault lies in the card alone: the hero's change to 1
    // must not remain just because its own step had no error.
    EXPECT_EQ(RecordsRegistryData::PlayerServerData()->MinimalHealth, 900);
    EXPECT_EQ(Frost()->ManaCost(), 3);
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData(), before);

    // Unreadable documents are refused before anything is merged.
    EXPECT_FALSE(
        Apply(R"({"PlayerServerData": {"MinimalHealth": 1}, "CardsData": [{"Id": "200002", "ManaCost": "x"}]})"));
    // Valid JSON of the wrong shape: a list where the document must be an object.
    EXPECT_FALSE(Apply("[]"));
    EXPECT_EQ(RecordsRegistryData::PlayerServerData()->MinimalHealth, 900);
    EXPECT_EQ(Frost()->ManaCost(), 3);
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData(), before);
}

// Each document merges over the result of the one before it, so changes add up over several
// documents until a soft reset.
TEST_F(BalanceOverlayTest, DocumentsApplyOneAfterTheOther) {
    ASSERT_TRUE(Apply(R"({"AirdropDataLocA": {"CountLimit": 7}, "PlayerServerData": {"InitialMana": 4}})"));
    ASSERT_TRUE(Apply(R"({"PlayerServerData": {"MinimalHealth": 800}})"));
    EXPECT_EQ(RecordsRegistryData::AirdropDataLocA()->CountLimit, 7) << "only the first document carried it";
    EXPECT_EQ(RecordsRegistryData::AirdropData()->CountLimit, 2) << "the other record of the type";
    // The second document left InitialMana out, and the value kept is the 4 of the first document,
    // not the built-in 2.
    EXPECT_EQ(RecordsRegistryData::PlayerServerData()->InitialMana, 4);
    EXPECT_EQ(RecordsRegistryData::PlayerServerData()->MinimalHealth, 800);

    // A soft reset brings the built-in values back and forgets the document.
    Engine::Resources::UnloadAll();
    // Runs after the unload, so the limit of 3 checked below comes from the asset file and not
    // from the record that was changed in place to 7.
    VT::Testing::SimulateSoftReset();
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData(), nullptr);
    EXPECT_EQ(RecordsRegistryData::AirdropDataLocA()->CountLimit, 3);
}

// What happens to an entry without a built-in match depends on its kind: the offer "none" is
// dropped, while the step "step2" is added.
TEST_F(BalanceOverlayTest, OffersByFirstMatchAndNewTutorialStepsAppended) {
    ASSERT_TRUE(Apply(R"({"SpecialOfferServerData": [{"Id": "offer", "Duration": 9}, {"Id": "none"}],
        "TutorialStepServerDatas": [{"Id": "step1", "WithSave": true}, {"Id": "step2"}]})"));
    const auto& offers = MetaRegistryData::SpecialOfferServerData();
    ASSERT_EQ(offers.size(), 2U);
    // Only the first offer with the Id takes the new duration; the second keeps its 2. The check
    // relies on OfferA being listed before OfferB.
    EXPECT_EQ(offers[0]->Duration, 9);
    EXPECT_EQ(offers[1]->Duration, 2);

    const auto& steps = MetaRegistryData::TutorialStepServerData();
    ASSERT_EQ(steps.size(), 2U);
    EXPECT_TRUE(steps[0]->WithSave);
    EXPECT_EQ(steps[1]->Id, "step2");
    // The step is shared and not copied, so a change made to it through the document also shows in
    // the step list.
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData()->TutorialStepServerDatas->at(1), steps[1])
        << "the document's own step object";
    EXPECT_FALSE(RegistryData::GetDataById<Identified>("step2")) << "not among the loaded records";
}

// A document built in code has no text that shows what was left out, so defaults count as values.
// The card sets only its Id, and yet its ManaCost of 0 replaces 3 and its default motto replaces
// "cold".
TEST_F(BalanceOverlayTest, AReadDocumentKeepsOnlyWhatHasNoJsonForm) {
    auto document = std::make_shared<GameServerData>();
    auto card = std::make_shared<WeaponCardServerData>();
    card->Id = "200002";
    document->CardsData = std::vector<std::shared_ptr<WeaponCardServerData>>{card};
    ASSERT_TRUE(BalanceRegistryData::SetDynamic(document));
    const auto frost = Frost();
    EXPECT_EQ(frost->ManaCost(), 0) << "every value with a JSON form is carried";
    EXPECT_EQ(frost->MottoId(), "HERE COMES MOTTO");
    // Still the built-in true: the overlay cannot take this member from a document, so it keeps
    // the old value.
    EXPECT_TRUE(frost->IgnoreAstralShift());
    // The object passed in becomes the current document itself, not a copy of it.
    EXPECT_EQ(BalanceRegistryData::CurrentGameServerData(), document);

    // A null pointer is refused, unlike an empty document, which applies and changes no record.
    EXPECT_FALSE(BalanceRegistryData::SetDynamic(std::shared_ptr<GameServerData>()));
}

// Checks the starting values of a document made in code, then the reading of a list whose elements
// have different classes.
TEST(GameServerData, DefaultsAndPolymorphicBuffs) {
    GameServerData empty;
    EXPECT_EQ(empty.BalanceVersion, "");
    EXPECT_EQ(empty.BotRatingChange, 3);
    EXPECT_TRUE(empty.TeamBattleRatingEnabled);
    EXPECT_EQ(empty.MainGameMode, MainGameMode::Both);
    // Null and not merely empty, which is what marks the list as not carried.
    EXPECT_FALSE(empty.CardsData);

    // The elements have nothing but "$type", so it alone must choose the class to create.
    auto document = JsonSerializationExtension::Deserialize<GameServerData>(R"({"BuffData": [
        {"$type": "VT.DataContainers.StunBuffData, VT.DataContainer"},
        {"$type": "VT.DataContainers.RootBuffData, VT.DataContainer"}]})");
    ASSERT_TRUE(document.Ok()) << document.Error();
    ASSERT_TRUE(document->BuffData);
    ASSERT_EQ(document->BuffData->size(), 2U);
    // The casts succeed only if the elements were created as the derived classes and not as the
    // list's base class.
    EXPECT_TRUE(std::dynamic_pointer_cast<StunBuffData>((*document->BuffData)[0]));
    EXPECT_TRUE(std::dynamic_pointer_cast<RootBuffData>((*document->BuffData)[1]));
}

} // namespace
} // namespace VT::DataContainers
