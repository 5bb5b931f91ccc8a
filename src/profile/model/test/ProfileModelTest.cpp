/*
 * Checks that the profile model mirrors the profile record, raises the right events and derives
 * its answers correctly. One part walks the reflected types and needs no profile values; the
 * others fill a ProfileData, pass it to UpdateFrom and question the model. Many tests update the
 * same model repeatedly, so they also show that a later record replaces what an earlier one left.
 * Answers that depend on cards or leagues need their game records written before the question is
 * asked.
 */
#include "profile/model/ProfileModel.h"
#include "profile/model/test/ProfileFixture.h"

#include "core/util/TimeUtils.h"
#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT::ProfileTest {
namespace {

using DataContainers::ChestData;
using DataContainers::ProfileData;

// The registered class a member's value is made of, through optionals, lists and pointers; null for
// anything else (numbers, text, maps).
const Engine::TypeInfo* ElementClass(const Engine::TypeInfo& type) {
    // Wrappers are peeled off one at a time: an optional list of cards goes from the optional to
    // the list to the card class. The loop ends at the first type that wraps nothing.
    const Engine::TypeInfo* current = &type;
    for (;;) {
        switch (current->Category()) {
        case Engine::TypeCategory::Optional:
            current = &current->Optional()->ValueType();
            break;
        case Engine::TypeCategory::List:
            current = &current->List()->ElementType();
            break;
        case Engine::TypeCategory::Pointer:
            current = &current->Pointer()->PointeeType();
            break;
        case Engine::TypeCategory::Class:
        case Engine::TypeCategory::Struct:
            // An unregistered class offers no described members to compare, so it is treated like
            // a plain value.
            return current->IsRegistered() ? current : nullptr;
        default:
            return nullptr;
        }
    }
}

// Every member the persistence side converts (settable, not excluded) must be found on the model under
// its conversion name, in nested records too.
void ExpectModelCovers(const Engine::TypeInfo& record, const Engine::TypeInfo& model, const std::string& path,
                       std::set<const Engine::TypeInfo*>& seen) {
    // A record type is walked once, however many members lead to it. This also ends the recursion
    // for a type that contains itself.
    if (!seen.insert(&record).second) {
        return;
    }
    for (const Engine::MemberInfo* member : record.AllMembers()) {
        // Static, read-only, ignored and non-public members take no part in the conversion, so the
        // model need not have them.
        if (member->IsStatic() || member->IsReadOnly() || member->IsConvertibleIgnored() || !member->IsPublic()) {
            continue;
        }
        // An explicit conversion name wins over the member's own name, and the model is searched
        // under the result.
        const std::string& name = member->ConvertibleName().empty() ? member->Name() : member->ConvertibleName();
        const Engine::MemberInfo* counterpart = model.FindMember(name);
        EXPECT_NE(counterpart, nullptr) << model.Name() << " lacks " << path << name;
        // A failed EXPECT does not leave the function, so the missing member must be skipped here
        // before its type is read. The walk then goes on and reports further gaps in the same run.
        if (!counterpart) {
            continue;
        }
        const Engine::TypeInfo* recordElement = ElementClass(member->Type());
        const Engine::TypeInfo* modelElement = ElementClass(counterpart->Type());
        // Descends only where record and model use different classes; a class shared by both
        // trivially has its own members. The path grows with the member name, so a failure names
        // the full route to the gap.
        if (recordElement && modelElement && recordElement != modelElement) {
            ExpectModelCovers(*recordElement, *modelElement, path + name + ".", seen);
        }
    }
}

TEST(ProfileModel, CarriesEveryConvertedRecordMemberUnderItsConversionName) {
    std::set<const Engine::TypeInfo*> seen;
    ExpectModelCovers(Engine::TypeOf<ProfileData>(), Engine::TypeOf<ProfileModel>(), "", seen);
    // Guards the walk itself: if ElementClass stopped finding nested classes, there would be
    // nothing to compare and the test would pass without checking much.
    EXPECT_GT(seen.size(), 10u) << "the nested records are walked too";
}

// GoogleTest builds a new fixture for each test, so model and record start with defaults. Within a
// test the record keeps its values between updates, and a step changes just the fields it is
// about.
struct ProfileModelTest : ProfileFixture {
    ProfileModel model;
    ProfileData data;

    static ChestData Chest(const std::string& guid, const std::string& id = "400004") {
        ChestData chest;
        chest.GUID = guid;
        chest.Id = id;
        return chest;
    }
    static DataContainers::CardData Owned(const std::string& id, int count, int level = 0) {
        DataContainers::CardData card;
        card.Id = id;
        card.Count = count;
        card.Level = level;
        return card;
    }
};

TEST_F(ProfileModelTest, MembersWithoutARecordCounterpartAreNotCarried) {
    const Engine::TypeInfo& record = Engine::TypeOf<ProfileData>();
    // The record has no such members, so there is nothing to copy them from; the model has to work
    // out the ones it offers by itself.
    for (const char* name :
         {"HardTutorialIsActive", "TutorialIsActive", "IsFirstRun", "LatestAcceptedPptosVersion", "CurrentSeason"}) {
        EXPECT_EQ(record.FindMember(name), nullptr) << name;
    }
    const Engine::MemberInfo* teamBattleType = Engine::TypeOf<ProfileModel>().FindMember("TeamBattleType");
    ASSERT_NE(teamBattleType, nullptr);
    // A value that differs from the model's own makes an accidental copy visible.
    data.TeamBattleType = "DUEL";
    model.UpdateFrom(data);
    EXPECT_EQ(Engine::ToText(teamBattleType->Get(&model)), "TEAM3x3") << "never read from the record";
}

TEST_F(ProfileModelTest, CustomizationOffersAndTheirDatesAreAlwaysThree) {
    struct Case {
        std::size_t offers;
        std::size_t dates;
    };
    // The cases cover too many, too few and none. Offers and dates differ in the last case because
    // the two lists are cut or padded independently.
    for (const Case& c : {Case{5, 5}, Case{1, 1}, Case{0, 4}}) {
        // A new model per case keeps offers of the previous case from passing as padding.
        ProfileModel fresh;
        data.CustomizationOffers.assign(c.offers, {});
        for (std::size_t i = 0; i < c.offers; ++i) {
            data.CustomizationOffers[i].ItemId = "offer" + std::to_string(i);
        }
        data.CustomizationOfferReceivedDateTime.assign(c.dates, "2024-01-02T03:04:05Z");
        fresh.UpdateFrom(data);

        ASSERT_EQ(fresh.CustomizationOffers().size(), 3u) << c.offers;
        for (std::size_t i = 0; i < 3; ++i) {
            // With one offer in the record the ids are "offer0", "" and ""; with five, "offer3"
            // and "offer4" are dropped.
            EXPECT_EQ(fresh.CustomizationOffers()[i]->ItemId, i < c.offers ? "offer" + std::to_string(i) : "")
                << "padded with fresh default offers";
        }
        // Builds the expected dates by the same rule: at most three are kept and the rest are
        // empty texts. One date gives one text and two empty ones, four dates give three texts.
        std::vector<std::string> dates(std::min<std::size_t>(c.dates, 3), "2024-01-02T03:04:05Z");
        dates.resize(3);
        EXPECT_EQ(fresh.CustomizationOfferReceivedDateTime(), dates);
    }
}

TEST_F(ProfileModelTest, CurrentSeasonIsTheHistoryEntryOfTheCurrentSeasonId) {
    data.SeasonsHistory.resize(2);
    data.SeasonsHistory[0].Id = "s1";
    data.SeasonsHistory[1].Id = "s2";
    data.CurrentSeasonId = "s2";
    model.UpdateFrom(data);
    // The pointers are compared, so the current season must be the very object in the history and
    // not an equal copy.
    EXPECT_EQ(model.CurrentSeason().Value(), model.SeasonsHistory()[1]);

    // No history entry has this id, so the season found by the previous update must be dropped
    // rather than kept.
    data.CurrentSeasonId = "s9";
    model.UpdateFrom(data);
    EXPECT_EQ(model.CurrentSeason().Value(), nullptr);
}

TEST_F(ProfileModelTest, LatestAcceptedPptosVersionIsTheLargestAccepted) {
    model.UpdateFrom(data);
    EXPECT_EQ(model.LatestAcceptedPptosVersion().Value(), 0);
    data.PptosAcceptanceDate.resize(2);
    // The larger version comes first, so taking the last entry would give 2 and fail.
    data.PptosAcceptanceDate[0].Key = 5;
    data.PptosAcceptanceDate[1].Key = 2;
    model.UpdateFrom(data);
    EXPECT_EQ(model.LatestAcceptedPptosVersion().Value(), 5);
    EXPECT_EQ(model.GetLatestAcceptedPptosVersion(), 5);
}

TEST_F(ProfileModelTest, ASecondUpdateFromTheSameRecordRaisesOnlyTheSummariesAndOnChanged) {
    data.Monet = 10;
    data.Nickname = "Ann";
    data.Chests = {Chest("a"), Chest("b")};
    data.CardsIds = std::vector{Owned("c1", 1)};
    data.LeagueData.emplace().Number = 1;
    // This update runs before the handlers are attached, so the events of the first fill are not
    // recorded.
    model.UpdateFrom(data);

    std::vector<std::string> events;
    model.Monet().OnChanged() += [&](int, int) { events.push_back("Monet"); };
    model.Nickname().OnChanged() += [&](std::string, std::string) { events.push_back("Nickname"); };
    model.League().OnChanged() += [&](auto, auto) { events.push_back("League"); };
    model.Chests().OnElementAdded() += [&](auto) { events.push_back("chest added"); };
    model.Chests().OnElementRemoved() += [&](auto) { events.push_back("chest removed"); };
    model.Chests().OnCollectionCleared() += [&] { events.push_back("chests cleared"); };
    model.Chests().OnCollectionChanged() += [&](const auto& added, const auto& removed) {
        events.push_back("chests changed " + std::to_string(added.size()) + "/" + std::to_string(removed.size()));
    };
    model.CardsIds().OnCollectionChanged() += [&](const auto& added, const auto& removed) {
        events.push_back("cards changed " + std::to_string(added.size()) + "/" + std::to_string(removed.size()));
    };
    model.OnChanged += [&] { events.push_back("OnChanged"); };
    // Remembered to show that the next update keeps the chest object instead of building a new one
    // with the same content.
    const auto firstChest = model.Chests().Value()[0];

    model.UpdateFrom(data);
    // The collections report a change of 0/0 even when nothing differs, while Monet, Nickname,
    // League and the element events stay silent. OnChanged closes the update.
    EXPECT_EQ(events, (std::vector<std::string>{"cards changed 0/0", "chests changed 0/0", "OnChanged"}));
    EXPECT_EQ(model.Chests().Value()[0], firstChest) << "elements are updated in place";

    events.clear();
    // Going from a, b to b, c keeps b, adds c and removes a, hence one element event of each kind
    // and a summary of 1/1.
    data.Chests = {Chest("b"), Chest("c")};
    data.Monet = 11;
    model.UpdateFrom(data);
    // The order matters: cards come before chests, additions before removals, the summary after
    // the element events, and Monet after the collections.
    EXPECT_EQ(events, (std::vector<std::string>{"cards changed 0/0", "chest added", "chest removed",
                                                "chests changed 1/1", "Monet", "OnChanged"}));

    events.clear();
    data.Chests.clear();
    model.UpdateFrom(data);
    // Emptying the list still removes the two chests one by one; the summary 0/2 follows, and the
    // cleared event comes last.
    EXPECT_EQ(events, (std::vector<std::string>{"cards changed 0/0", "chest removed", "chest removed",
                                                "chests changed 0/2", "chests cleared", "OnChanged"}));
}

TEST_F(ProfileModelTest, AnObserverSeesTheMembersBeforeItsOwnAlreadyUpdated) {
    data.Nickname = "Ann";
    data.Monet = 5;
    data.RealRating = 700;
    std::string seen;
    // The handler reads other members during the update, so the text it stores depends on the
    // order in which UpdateFrom assigns them. RealRating still shows 0 although the record already
    // says 700.
    model.Monet().OnChanged() +=
        [&](int, int) { seen = model.Nickname().Value() + " " + std::to_string(model.RealRating().Value()); };
    model.UpdateFrom(data);
    EXPECT_EQ(seen, "Ann 0") << "Nickname comes before Monet, RealRating after it";
}

TEST_F(ProfileModelTest, TimesAreParsedWithTheirRules) {
    // The fraction .5 must arrive as 500 milliseconds.
    data.LastDateTimeInApp = "2024-03-04T05:06:07.5Z";
    data.TutorialFinishingDate = "null";
    data.LastLrWindowShowDate = "2024-03-04T00:00:00Z";
    // Taken before the update as a lower bound, because the exact moment used for the empty
    // creation and update times cannot be known.
    const DateTime before = DateTime::Now();
    model.UpdateFrom(data);
    EXPECT_EQ(model.LastDateTimeInApp, DateTime(2024, 3, 4, 5, 6, 7, 500));
    EXPECT_EQ(model.LastBattleDateTime, DateTime::MinValue()) << "an empty text is the minimum date";
    EXPECT_GE(model.UpdatedAt, before) << "an empty update time is now";
    EXPECT_GE(model.CreatedAt, before);
    EXPECT_FALSE(model.TutorialFinishingDate.has_value()) << "\"null\" is none";
    EXPECT_EQ(model.LastLrWindowShowDate, DateTime(2024, 3, 4));

    // The previous text was "null"; the empty text must lead to the same result. UpdatedAt is now
    // given, so it must be parsed and not replaced by the current time.
    data.TutorialFinishingDate.clear();
    data.UpdatedAt = "2020-01-01T00:00:00Z";
    model.UpdateFrom(data);
    EXPECT_FALSE(model.TutorialFinishingDate.has_value()) << "empty is none";
    EXPECT_EQ(model.UpdatedAt, DateTime(2020, 1, 1));
}

TEST_F(ProfileModelTest, GetChestSearchesTheListsThenTheSingleChestsInOrder) {
    // Two GUIDs are used twice on purpose: "shared" is both the free tome and a slot chest, "both"
    // is a kill chest and the quest chest. The ids differ, so they tell which of the two was
    // found.
    data.FreeTome = Chest("shared", "free");
    data.ChestsForKills = {Chest("kill", "kills"), Chest("both", "kills")};
    data.Chests = {Chest("shared", "slot")};
    data.QuestChest = Chest("both", "quest");
    data.DailyGiftChest = Chest("gift", "gift");
    model.UpdateFrom(data);

    // In both clashes the chest from a list wins over the single one, although the free tome was
    // set first.
    EXPECT_EQ(model.GetChest("shared")->Id, "slot");
    EXPECT_EQ(model.GetChest("both")->Id, "kills");
    EXPECT_EQ(model.GetChest("gift")->Id, "gift");
    EXPECT_EQ(model.GetChest("none"), nullptr);
}

TEST_F(ProfileModelTest, ARandomNotActiveCardIsNeverFromTheActiveDeck) {
    data.CardsIds = std::vector{Owned("a", 1), Owned("b", 1), Owned("c", 1)};
    data.ActiveCardsIds = std::vector<std::string>{"a", "c"};
    model.UpdateFrom(data);
    // The choice is random, so one draw proves little; if the active cards a and c could be drawn,
    // twenty draws would hardly give b throughout.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(model.GetRandomNotActiveCard()->Id, "b");
    }
    // With the whole collection in the deck there is no candidate left, and the answer is null.
    data.ActiveCardsIds = std::vector<std::string>{"a", "b", "c"};
    model.UpdateFrom(data);
    EXPECT_EQ(model.GetRandomNotActiveCard(), nullptr);
}

TEST_F(ProfileModelTest, TutorialStagesGiveTheDerivedFlags) {
    struct Case {
        int stage;
        bool hard;
        bool active;
        bool firstRun;
    };
    // The hard tutorial covers stages 0 and 1, the tutorial as a whole 0 to 2, and the first run
    // is stage 0 alone. The values -1 and 3 lie just outside on either side and give no flag.
    for (const Case& c : {Case{-1, false, false, false}, Case{0, true, true, true}, Case{1, true, true, false},
                          Case{2, false, true, false}, Case{3, false, false, false}}) {
        data.Tutorial_Big_State = c.stage;
        model.UpdateFrom(data);
        EXPECT_EQ(model.HardTutorialIsActive(), c.hard) << c.stage;
        EXPECT_EQ(model.TutorialIsActive(), c.active) << c.stage;
        EXPECT_EQ(model.IsFirstRun(), c.firstRun) << c.stage;
    }
}

TEST_F(ProfileModelTest, AQuestCanBeRetakenForFreeFromTheCalendarDayAfterTheLastReroll) {
    // The reroll is late in the evening, which separates a calendar rule from a 24-hour one:
    // midnight is just thirty minutes later and already free.
    data.DailyQuestsRerollDateTime = "2024-05-10T23:30:00Z";
    model.UpdateFrom(data);
    EXPECT_FALSE(model.CanRetakeQuestForFree(DateTime(2024, 5, 10, 0, 0, 1)));
    EXPECT_FALSE(model.CanRetakeQuestForFree(DateTime(2024, 5, 10, 23, 59, 59)));
    EXPECT_TRUE(model.CanRetakeQuestForFree(DateTime(2024, 5, 11, 0, 0, 0)));
    data.DailyQuestsRerollDateTime.clear();
    model.UpdateFrom(data);
    EXPECT_TRUE(model.CanRetakeQuestForFree(DateTime(2024, 5, 10))) << "never rerolled";
}

TEST_F(ProfileModelTest, CardUpgradesStopAtTheRaritysMaximumLevel) {
    Card("c", 0);
    // The card has rarity 0, so the first list applies: level 1 costs 2 copies and level 2 costs
    // 4.
    UpgradeCounts("[0, 2, 4, 0]", "[0]", "[0]", "[0]");
    struct Case {
        int count;
        int level;
        int added;
        bool canUpgrade;
    };
    // The added copies count on top of the owned ones: 1 + 1 reaches the 2 needed for level 1, and
    // 3 + 1 the 4 needed for level 2. At level 2 even 9 copies do not help.
    const Case cases[] = {
        {2, 0, 0, true},  {1, 0, 0, false}, {1, 0, 1, true},
        {3, 1, 0, false}, {3, 1, 1, true},  {9, 2, 0, false}, // level 2 is the highest (the list ends in a zero)
    };
    for (const Case& c : cases) {
        data.CardsIds = std::vector{Owned("c", c.count, c.level)};
        model.UpdateFrom(data);
        EXPECT_EQ(model.IsCanCardUpgrade("c", c.added), c.canUpgrade) << c.count << " at " << c.level;
    }
    EXPECT_FALSE(model.IsCanCardUpgrade("not owned", 100));
    EXPECT_EQ(model.GetCardLevel("not owned"), 0);
    // The model still holds the card from the last case, which had 9 copies.
    EXPECT_EQ(model.GetCardCount("c"), 9);
}

TEST_F(ProfileModelTest, TheFirstUpgradableCardIsFoundInCollectionOrder) {
    Card("a", 0);
    Card("b", 0);
    Card("c", 0);
    UpgradeCounts("[0, 2, 4, 0]", "[0]", "[0]", "[0]");
    // Card a has 1 of the 2 copies it needs. Card b has 5 at level 2, where the clamped level asks
    // for 4, so it passes. Card c would pass too with 2 copies, but comes later. IsCanCardUpgrade
    // would refuse b at this level.
    data.CardsIds = std::vector{Owned("a", 1), Owned("b", 5, 2), Owned("c", 2)};
    model.UpdateFrom(data);
    EXPECT_EQ(model.GetFirstUpgradableCard()->Id, "b") << "the card's own test ignores the maximum level";
}

TEST_F(ProfileModelTest, DeckDataIsValidWithFiveNamedDecks) {
    struct Case {
        int decks;
        bool unnamed;
        bool valid;
    };
    for (const Case& c : {Case{5, false, true}, Case{5, true, false}, Case{4, false, false}, Case{6, false, false}}) {
        // Replaces the whole list with new decks, so a name cleared in an earlier case does not
        // carry over.
        data.ActiveCardsSet.emplace(c.decks);
        for (auto& deck : *data.ActiveCardsSet) {
            deck.Name = "deck";
        }
        if (c.unnamed) {
            // One nameless deck among five is enough to make the data invalid, even though the
            // number is right.
            data.ActiveCardsSet->back().Name.clear();
        }
        model.UpdateFrom(data);
        EXPECT_EQ(model.CardSetDataIsValid(), c.valid) << c.decks << (c.unnamed ? " one unnamed" : "");
    }
}

TEST_F(ProfileModelTest, QuestDataIsInvalidOnceARewardNamesAComingSoonCard) {
    Card("ready", 0);
    Card("soon", 0, 0, "\"IsComingSoon\": true");
    model.UpdateFrom(data);
    EXPECT_TRUE(model.DailyQuestDataIsValid()) << "no quests";

    // The references to the quest and its rewards point into the record, so later edits reach the
    // next update directly. They hold as long as neither list is replaced or resized.
    auto& quest = data.CurrentDailyQuestList.emplace().emplace_back();
    quest.Id = "q";
    auto& rewards = quest.RewardData.emplace(2);
    // No card record exists for "gold", so this reward must not influence the answer.
    rewards[0].ItemId = "gold";
    rewards[1].ItemId = "ready";
    model.UpdateFrom(data);
    EXPECT_TRUE(model.DailyQuestDataIsValid()) << "unknown cards are skipped";
    // The other reward is unchanged; a single coming-soon card invalidates the quests.
    rewards[1].ItemId = "soon";
    model.UpdateFrom(data);
    EXPECT_FALSE(model.DailyQuestDataIsValid());
}

TEST_F(ProfileModelTest, LeagueAndTeamBattleDataAreCheckedAgainstTheGameData) {
    // League 1 has the stages 300-399, 400-499 and 500-599, so a rating of 450 belongs to stage 1.
    // The application data asks for league 1 for team battles, which the highest achieved league
    // just meets.
    ThreeLeagues();
    PlayerApplication(1);
    data.RealRating = 450;
    auto& league = data.LeagueData.emplace();
    league.Number = 1;
    league.StageId = 1;
    data.MaxAchievedLeagueId = 1;
    data.TeamBattleUnlocked = true;
    model.UpdateFrom(data);
    EXPECT_TRUE(model.LeagueDataIsValid());
    EXPECT_TRUE(model.TeamBattleDataIsValid());

    // Stage 2 starts at 500 and no longer fits the rating of 450. The highest league drops to 0
    // while team battles stay unlocked, below the required 1.
    league.StageId = 2;
    data.MaxAchievedLeagueId = 0;
    model.UpdateFrom(data);
    EXPECT_FALSE(model.LeagueDataIsValid());
    EXPECT_FALSE(model.TeamBattleDataIsValid());

    // The league reference taken above ends with this reset and must not be used afterwards.
    data.LeagueData.reset();
    model.UpdateFrom(data);
    EXPECT_FALSE(model.LeagueDataIsValid()) << "no league at all";
}

TEST_F(ProfileModelTest, OpeningAndAnimatedChestsAreFoundByGuid) {
    // Three sources with distinct GUIDs: the single opening chest, the queue of opening chests and
    // the animated chests. IsOpeningChest looks at the first two, GetChestAnimationStatus at the
    // last, and neither answers for the other.
    data.OpeningChest.GUID = "opening";
    data.OpeningChestList = std::vector<DataContainers::OpeningChestData>(1);
    data.OpeningChestList->front().GUID = "queued";
    data.AnimatedChests = std::vector<std::string>{"shown"};
    model.UpdateFrom(data);
    EXPECT_TRUE(model.IsOpeningChest("opening"));
    EXPECT_TRUE(model.IsOpeningChest("queued"));
    EXPECT_FALSE(model.IsOpeningChest("shown"));
    EXPECT_TRUE(model.GetChestAnimationStatus("shown"));
    EXPECT_FALSE(model.GetChestAnimationStatus("opening"));
}

} // namespace
} // namespace VT::ProfileTest
