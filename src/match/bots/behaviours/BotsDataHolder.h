#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace VT::DataContainers {
class BotSkinData;
class BotUpdateIntervalsData;
} // namespace VT::DataContainers

namespace VT::DataContainers::AI {
class BotAggressionLevels;
class BotAvoidanceData;
class BotCardLevelProvider;
class BotCardsLevels;
class BotCommunicationProfile;
class BotDeck;
class BotRatingData;
} // namespace VT::DataContainers::AI

namespace VT {
class BotRatingCapsData;
}

namespace VT {

// The bots' tuning for the whole run: deck templates, rating rows, aggression per mode, rating data and
// difficulty settings, card levels, chat profiles.
class BotsDataHolder : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotsDataHolder);

public:
    struct BotConfig {
        std::int32_t GameMode = 0;
        // Row k serves matches with k + 1 bots; entry i is the aggression of the bot with index i.
        std::vector<std::shared_ptr<DataContainers::AI::BotAggressionLevels>> BotAggressionLevels;
    };

    static constexpr const char* TuningFolder = "DataContainers/Server/AI";

    static BotsDataHolder* Instance() { return _instance->Get(); }

    std::vector<std::shared_ptr<DataContainers::AI::BotDeck>> Decks;
    std::vector<std::shared_ptr<DataContainers::AI::BotCardsLevels>> CardsLevels;
    std::vector<BotConfig> _botConfigs;
    std::vector<std::shared_ptr<DataContainers::BotUpdateIntervalsData>> UpdateIntervalsDatas;
    std::shared_ptr<DataContainers::AI::BotAvoidanceData> BotAvoidanceData;
    std::shared_ptr<DataContainers::AI::BotRatingData> RatingData;
    std::shared_ptr<DataContainers::BotSkinData> BotSkinData;
    std::shared_ptr<DataContainers::AI::BotCardLevelProvider> CardLevelProvider;
    std::shared_ptr<VT::BotRatingCapsData> BotRatingCapsData;
    std::vector<std::shared_ptr<DataContainers::AI::BotCommunicationProfile>> _communicationProfiles;
    std::int32_t _nextCommunicationProfileIndex = 0;

    // In turn; once all were handed out the list is shuffled again and starts over. None without profiles.
    std::shared_ptr<DataContainers::AI::BotCommunicationProfile> GetNextProfile();
    // 0 without a config for the mode.
    float GetBotAggression(std::int32_t gameMode, std::int32_t botCount, std::int32_t botIndex) const;
    const BotConfig* GetAggressionConfigByGameMode(std::int32_t gameMode) const;
    // Fills what is still empty from the build's tuning records under the folder: the rating, card-level,
    // avoidance and caps records, the rating rows and deck templates (in asset order), the chat profiles,
    // and the aggression levels of "<Mode>_<N>Bots" (Deathmatch, Team, Duel) as row N - 1 of the mode.
    void LoadTuning(std::string_view folder = TuningFolder);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static BotsDataHolder* GetForReset() { return _instance->Get(); }
    static void SetForReset(BotsDataHolder* value) { *_instance = value; }

    static Engine::PerWorld<Engine::Ref<BotsDataHolder>> _instance;
};

} // namespace VT
