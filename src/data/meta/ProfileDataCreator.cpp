/*
 * Builds fake leaderboard profiles for a league. GetProfilesData reseeds the engine's generator
 * before each entry, and CreateProfileData then draws in a fixed order: user id, rating, nickname,
 * avatar, level, deck, statistics. The generator is shared and sequential, so adding, removing or
 * moving a draw changes the values after it for the same seed. The rating decides the league
 * position, whose stage then selects the bounds ProfileGenerationData supplies for the level and
 * the statistics. A missing trophy road, nickname list or bounds record is logged and generation
 * goes on.
 */
#include "data/meta/ProfileDataCreator.h"

#include "core/util/CommonExtensions.h"
#include "core/util/KLogger.h"
#include "data/json/DataAssets.h"
#include "data/localization/Localization.h"
#include "data/meta/LevelLists.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/BotRecords.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"

#include <algorithm>
#include <string_view>

namespace VT::DataContainers {

// A bound added to the class needs its own line here, or reflection does not know of it.
VT_DESCRIBE(ProfileGenerationData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(GUID);
    VT_FIELD(PlaysCount_Min);
    VT_FIELD(PlaysCount_Max);
    VT_FIELD(FFAWinsCount_Min);
    VT_FIELD(FFAWinsCount_Max);
    VT_FIELD(KillsCount_Min);
    VT_FIELD(KillsCount_Max);
    VT_FIELD(DaysCount_Min);
    VT_FIELD(DaysCount_Max);
    VT_FIELD(GoldGivenCount_Min);
    VT_FIELD(GoldGivenCount_Max);
    VT_FIELD(QuestCompleteCount_Min);
    VT_FIELD(QuestCompleteCount_Max);
    VT_FIELD(UnlockedCardsCount_Min);
    VT_FIELD(UnlockedCardsCount_Max);
    VT_FIELD(Level_Min);
    VT_FIELD(Level_Max);
}
VT_DATA_ASSET(ProfileGenerationData);

namespace {

constexpr std::int32_t DeckSize = 6;
constexpr std::string_view UserIdCharacters = "0123456789abcdefghijklmnopqrstuvwxyz";

// Six distinct card identifiers drawn from the qualifying cards. With fewer than six distinct ones the
// draw could never end: every one is taken instead, and the data error is logged.
std::vector<std::string> DrawDeck(const std::vector<std::shared_ptr<CardServerData>>& qualifying) {
    std::vector<std::string> distinct;
    for (const auto& card : qualifying) {
        if (std::find(distinct.begin(), distinct.end(), card->Id) == distinct.end()) {
            distinct.push_back(card->Id);
        }
    }
    // Identifiers are counted, not cards: seven cards sharing five identifiers would leave the
    // loop below looking for a sixth forever.
    if (static_cast<std::int32_t>(distinct.size()) < DeckSize) {
        KLogger::LogErrorFormat(
            "[ProfileDataCreator] Only {0} cards qualify for a generated deck of {1}: all are taken.", distinct.size(),
            DeckSize);
        return distinct;
    }
    std::vector<std::string> deck;
    // A repeated identifier is discarded and drawn again, so the number of draws varies. The
    // statistics drawn after the deck therefore depend on the card list as well as on the seed.
    while (static_cast<std::int32_t>(deck.size()) < DeckSize) {
        const auto& id =
            qualifying[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(qualifying.size())))]->Id;
        if (std::find(deck.begin(), deck.end(), id) == deck.end()) {
            deck.push_back(id);
        }
    }
    return deck;
}

} // namespace

// With minimums {1, 5}, maximums {3, 9, 20} and index 2, the lower bound clamps to 5 and the upper
// one is 20, so the result lies between 5 and 19.
std::int32_t ProfileGenerationData::GetRandomValue(const NullableList<std::int32_t>& minList,
                                                   const NullableList<std::int32_t>& maxList,
                                                   std::int32_t leagueIndex) {
    return Engine::Random::Range(Detail::ClampedAt(minList, leagueIndex), Detail::ClampedAt(maxList, leagueIndex));
}

std::int32_t ProfileGenerationData::GetLevel(std::int32_t leagueIndex) const {
    return GetRandomValue(Level_Min, Level_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetPlaysCount(std::int32_t leagueIndex) const {
    return GetRandomValue(PlaysCount_Min, PlaysCount_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetUnlockedCardsCount(std::int32_t leagueIndex) const {
    return GetRandomValue(UnlockedCardsCount_Min, UnlockedCardsCount_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetGoldGivenCount(std::int32_t leagueIndex) const {
    return GetRandomValue(GoldGivenCount_Min, GoldGivenCount_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetQuestCompleteCount(std::int32_t leagueIndex) const {
    return GetRandomValue(QuestCompleteCount_Min, QuestCompleteCount_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetFFAWinsCount(std::int32_t leagueIndex) const {
    return GetRandomValue(FFAWinsCount_Min, FFAWinsCount_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetKillsCount(std::int32_t leagueIndex) const {
    return GetRandomValue(KillsCount_Min, KillsCount_Max, leagueIndex);
}

std::int32_t ProfileGenerationData::GetDaysCount(std::int32_t leagueIndex) const {
    return GetRandomValue(DaysCount_Min, DaysCount_Max, leagueIndex);
}

std::vector<ProfileData> ProfileDataCreator::GetProfilesData(std::int32_t profilesCount, std::int32_t leagueNumber,
                                                             std::int64_t maxRating) const {
    std::vector<ProfileData> profiles;
    for (std::int32_t i = 0; i < profilesCount; ++i) {
        // Unsigned arithmetic wraps on overflow, where signed overflow would be undefined. Entry 2
        // of league 3 with RandomSeed 100 gets 2 + 3 * 100 = 302.
        const std::uint32_t seed = static_cast<std::uint32_t>(i) +
                                   static_cast<std::uint32_t>(leagueNumber) * static_cast<std::uint32_t>(RandomSeed);
        Engine::Random::InitState(static_cast<std::int32_t>(seed));
        profiles.push_back(CreateProfileData(leagueNumber, maxRating));
    }
    return profiles;
}

ProfileData ProfileDataCreator::CreateProfileData(std::int32_t leagueNumber, std::int64_t maxRating) {
    ProfileData profile;
    profile.IsFakeProfile = true;

    // Six characters in all: the fixed 0 and five drawn from the 36 allowed ones.
    std::string userId = "0";
    for (int i = 0; i < 5; ++i) {
        userId += UserIdCharacters[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(UserIdCharacters.size())))];
    }
    profile.UserId = std::move(userId);

    const auto road = MetaRegistryData::TrophyRoadServerData();
    std::int32_t lowest = 0;
    if (!road) {
        KLogger::LogError("[ProfileDataCreator] TrophyRoadServerData is missing from the data.");
    } else if (const auto league = road->GetLeagueServerData(leagueNumber)) {
        lowest = league->GetPositionX();
    }
    // The lower bound is the league's own position on the road, or 0 when the road or the league
    // is missing. The upper bound is exclusive, and it is saturated because the draw is made in 32
    // bits while maxRating has 64.
    profile.RealRating = Engine::Random::Range(lowest, CommonExtensions::SaturateToInt32(maxRating));

    // Emplaced before the road is tested, so the position exists either way; without a road it
    // keeps its default number and stage, and StageId is still read below.
    LeagueData& position = profile.LeagueData.emplace();
    if (road) {
        const TrophyRoad::League league = road->GetLeague(CommonExtensions::SaturateToInt32(profile.RealRating));
        position.Number = league.Id;
        position.StageId = league.StageId;
    }

    const auto nicknames = RecordsRegistryData::BotNicknames();
    if (!nicknames || !nicknames->Names || nicknames->Names->empty()) {
        KLogger::LogError("[ProfileDataCreator] The bot nickname list is missing or empty.");
    } else {
        const auto& names = *nicknames->Names;
        profile.Nickname = names[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))];
    }
    const auto avatars = RecordsRegistryData::AvatarList();
    // Without an avatar list the range is 0 to 0, which gives 0.
    profile.AvatarId = Engine::Random::Range(0, avatars ? static_cast<int>(avatars->Avatars.size()) : 0);

    // Three stages per league: league 2 at stage 1 gives 2 * 3 + 1 = 7. This has to follow the
    // placing of the rating, which sets StageId.
    const std::int32_t stage = leagueNumber * 3 + position.StageId;
    const auto bounds = MetaRegistryData::ProfileGenerationData();
    // The fallback when the bounds are missing. It is a named local because the reference below is
    // used until the end of the method, and bounds likewise keeps the loaded record alive that
    // long.
    const ProfileGenerationData none;
    const ProfileGenerationData& generation = bounds ? *bounds : none;
    if (!bounds) {
        KLogger::LogError("[ProfileDataCreator] ProfileGenerationData is missing from the data.");
    }
    profile.Level = generation.GetLevel(stage);

    const auto cards = RegistryData::GetDataList<CardServerData>();
    std::vector<std::shared_ptr<CardServerData>> qualifying;
    for (const auto& card : cards) {
        // The league test is inclusive: a card unlocked in league 3 qualifies for leagues 3 and
        // up, not for league 2.
        if (card->UnlockedInLeague() <= leagueNumber && !card->IsComingSoon() && !card->Hide()) {
            qualifying.push_back(card);
        }
    }
    const std::vector<std::string> deck = DrawDeck(qualifying);
    profile.ActiveCardsIds = deck;
    // The three sets each hold their own copy of the deck already given to ActiveCardsIds, so
    // whichever set is chosen shows the same cards.
    auto& sets = profile.ActiveCardsSet.emplace(3);
    for (CardSetData& set : sets) {
        set.Cards = deck;
        set.Name.clear();
    }

    FakeProfileData& shown = profile.FakeProfileData;
    shown.PlayTime = generation.GetPlaysCount(stage);
    shown.UnlockedCardsCount = generation.GetUnlockedCardsCount(stage);
    shown.GivenGoldsCound = generation.GetGoldGivenCount(stage);
    shown.CompletedQuestsCount = generation.GetQuestCompleteCount(stage);
    shown.TotalWinsCount = generation.GetPlaysCount(stage);
    shown.FFAWinsCount = generation.GetFFAWinsCount(stage);
    shown.KillsCount = generation.GetKillsCount(stage);
    shown.FavouriteSpell.clear();
    // The deck is empty when no card qualifies, and front() on an empty vector is undefined.
    // Otherwise its first card is the favourite, stored as looked-up text and not as a key.
    if (!deck.empty()) {
        if (const auto favourite = RegistryData::GetDataById<CardServerData>(deck.front())) {
            shown.FavouriteSpell = Localization::GetText(favourite->NameId());
        }
    }
    return profile;
}

} // namespace VT::DataContainers
