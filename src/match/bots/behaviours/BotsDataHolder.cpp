/*
 * Loads the bots' tuning and serves it from one holder per world. Start claims the instance, loads
 * the records, passes the rating data on to the bot controllers and shuffles the chat profiles; a
 * second holder destroys its own object instead. LoadTuning sorts the aggression records by the
 * mode and bot count in their names into `_botConfigs`, which GetBotAggression later reads.
 * Readers reach the data through Instance(), which is null before Start and after the holder is
 * destroyed.
 */
#include "match/bots/behaviours/BotsDataHolder.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/Utils.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "match/session/PlayerAIController.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace VT {

Engine::PerWorld<Engine::Ref<BotsDataHolder>> BotsDataHolder::_instance{
    Engine::Ref<BotsDataHolder>(ResetUtility::Register<BotsDataHolder, BotsDataHolder*>(
        "Instance", [] { return static_cast<BotsDataHolder*>(nullptr); }))};

VT_DESCRIBE(BotsDataHolder) {
    t.Property<&BotsDataHolder::GetForReset, &BotsDataHolder::SetForReset>("Instance").Private();
}

namespace {

// Index clamped to [0, size - 1]; size must be positive.
std::size_t Clamped(std::int64_t index, std::size_t size) {
    // With size 3, index -1 gives 0 and index 7 gives 2. Size 0 would put the upper bound at -1,
    // below the lower one, which std::clamp does not allow; callers rule out empty lists first.
    return static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(size) - 1));
}

} // namespace

namespace {

// A field that is already set is kept, so records assigned beforehand win over the folder's, and a
// repeated LoadTuning does not replace them.
template <class T> void LoadInto(std::shared_ptr<T>& field, const std::string& path) {
    if (!field) {
        field = Engine::Resources::Load<T>(path);
    }
}

template <class T> void LoadInto(std::vector<std::shared_ptr<T>>& field, const std::string& folder) {
    if (field.empty()) {
        field = Engine::Resources::LoadAll<T>(folder);
    }
}

// "Team_3Bots" -> {1, 3}; a name of another form -> {-1, 0}.
std::pair<std::int32_t, std::int32_t> ModeAndCount(const std::string& name) {
    const std::size_t underscore = name.rfind('_');
    if (underscore == std::string::npos || !name.ends_with("Bots")) {
        return {-1, 0};
    }
    const std::string mode = name.substr(0, underscore);
    // For "Deathmatch_12Bots" the underscore is at 10 of 17 characters, so 17 - 10 - 1 - 4 = 2
    // characters are taken: "12". As the name ends in "Bots", the last underscore lies before
    // those four letters and the length cannot drop below 0.
    const std::string count = name.substr(underscore + 1, name.size() - underscore - 1 - 4);
    const std::int32_t number = mode == "Deathmatch" ? GameModeType::Deathmatch
                                : mode == "Team"     ? GameModeType::Team
                                : mode == "Duel"     ? GameModeType::Duel
                                                     : -1;
    // std::stoi throws on text without a number, so "Team_Bots" and "Team_xBots" have to be turned
    // away here.
    if (number < 0 || count.empty() || !std::all_of(count.begin(), count.end(), ::isdigit)) {
        return {-1, 0};
    }
    return {number, std::stoi(count)};
}

} // namespace

void BotsDataHolder::LoadTuning(std::string_view folder) {
    const std::string root(folder);
    LoadInto(RatingData, root + "/BotRatingData");
    LoadInto(CardLevelProvider, root + "/BotCardLevelProvider");
    LoadInto(BotAvoidanceData, root + "/BotAvoidanceData");
    LoadInto(BotRatingCapsData, root + "/BotRatingCapsData");
    LoadInto(CardsLevels, root + "/CardsLevels");
    LoadInto(Decks, root + "/Decks");
    LoadInto(_communicationProfiles, root + "/Communication");
    LoadInto(UpdateIntervalsDatas, root + "/UpdateIntervals");
    // The aggression configs are filled as a whole or not at all: a single one present beforehand
    // keeps every record of the folder out.
    if (!_botConfigs.empty()) {
        return;
    }
    for (auto& levels : Engine::Resources::LoadAll<DataContainers::AI::BotAggressionLevels>(root + "/Aggression")) {
        const auto [mode, count] = ModeAndCount(levels ? levels->name() : std::string());
        // Drops names of another form, null records (read as an empty name) and a count of 0,
        // which would make the row index below negative.
        if (mode < 0 || count < 1) {
            continue;
        }
        auto config = std::find_if(_botConfigs.begin(), _botConfigs.end(),
                                   [mode = mode](const BotConfig& c) { return c.GameMode == mode; });
        if (config == _botConfigs.end()) {
            config = _botConfigs.insert(_botConfigs.end(), BotConfig{.GameMode = mode, .BotAggressionLevels = {}});
        }
        // Records may come in any order, so the list only grows. If "Team_3Bots" comes first, rows
        // 0 and 1 are null until their own records arrive; GetBotAggression reads a null row as
        // one without levels.
        if (config->BotAggressionLevels.size() < static_cast<std::size_t>(count)) {
            config->BotAggressionLevels.resize(static_cast<std::size_t>(count));
        }
        config->BotAggressionLevels[static_cast<std::size_t>(count - 1)] = levels;
    }
}

void BotsDataHolder::Start() {
    // The holder that came first stays. Returning here keeps the second from loading tuning or
    // replacing what the controllers were given.
    if (BotsDataHolder* live = _instance->Get(); live && live != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
    // Has to come before RatingData is handed to the controllers below, or they could receive an
    // empty pointer.
    LoadTuning();
    Engine::Object::DontDestroyOnLoad(&gameObject());
    // The bot controllers read their difficulty settings from here.
    PlayerAIController::RatingData() = RatingData;
    Utils::ShuffleArray(_communicationProfiles);
}

void BotsDataHolder::OnDestroy() {
    // A surplus holder destroyed by Start also ends up here and must not clear the live one's
    // instance.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

std::shared_ptr<DataContainers::AI::BotCommunicationProfile> BotsDataHolder::GetNextProfile() {
    if (_communicationProfiles.empty()) {
        return nullptr;
    }
    // With three profiles, calls one to three return entries 0 to 2; the fourth finds the index at
    // 3, reshuffles and starts at 0. The last profile of one round can therefore be the first of
    // the next.
    if (_nextCommunicationProfileIndex >= static_cast<std::int32_t>(_communicationProfiles.size())) {
        _nextCommunicationProfileIndex = 0;
        Utils::ShuffleArray(_communicationProfiles);
    }
    return _communicationProfiles[static_cast<std::size_t>(_nextCommunicationProfileIndex++)];
}

// The result points into `_botConfigs` and is valid only until that list changes.
const BotsDataHolder::BotConfig* BotsDataHolder::GetAggressionConfigByGameMode(std::int32_t gameMode) const {
    for (const BotConfig& config : _botConfigs) {
        if (config.GameMode == gameMode) {
            return &config;
        }
    }
    return nullptr;
}

float BotsDataHolder::GetBotAggression(std::int32_t gameMode, std::int32_t botCount, std::int32_t botIndex) const {
    const BotConfig* config = GetAggressionConfigByGameMode(gameMode);
    if (!config || config->BotAggressionLevels.empty()) {
        return 0;
    }
    static const std::vector<float> none;
    // Bot counts beyond the rows use the nearest one: with three rows, five bots read row 2, and a
    // count of 0 reads row 0.
    const auto& row =
        config->BotAggressionLevels[Clamped(std::int64_t{botCount} - 1, config->BotAggressionLevels.size())];
    const std::vector<float>& levels = row && row->Levels ? *row->Levels : none;
    const bool duel = gameMode >= GameModeType::Duel && gameMode <= GameModeType::DuelMaster;
    // Here a bot's index fixes its level, and indexes past the end share the last one. Team
    // matches draw at random and ignore the index.
    if (gameMode == GameModeType::Deathmatch || duel) {
        return levels.empty() ? 0 : levels[Clamped(botIndex, levels.size())];
    }
    if (gameMode == GameModeType::Team) {
        // The last level is never drawn (the engine's integer range excludes its upper bound).
        const int count = static_cast<int>(levels.size());
        // A single level is returned directly, because the draw below would have an empty range
        // from 0 to 0.
        if (count <= 1) {
            return count == 1 ? levels[0] : 0;
        }
        return levels[static_cast<std::size_t>(Engine::Random::Range(0, count - 1))];
    }
    return 0;
}

} // namespace VT
