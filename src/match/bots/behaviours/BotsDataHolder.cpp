#include "match/bots/behaviours/BotsDataHolder.h"

#include "core/lifetime/ResetUtility.h"
#include "core/util/Utils.h"
#include "data/records/BotRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/session/PlayerAIController.h"

#include <algorithm>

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
    return static_cast<std::size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(size) - 1));
}

} // namespace

void BotsDataHolder::Start() {
    if (BotsDataHolder* live = _instance->Get(); live && live != this) {
        Engine::Object::Destroy(&gameObject());
        return;
    }
    *_instance = this;
    Engine::Object::DontDestroyOnLoad(&gameObject());
    // The bot controllers read their difficulty settings from here.
    PlayerAIController::RatingData() = RatingData;
    Utils::ShuffleArray(_communicationProfiles);
}

void BotsDataHolder::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

std::shared_ptr<DataContainers::AI::BotCommunicationProfile> BotsDataHolder::GetNextProfile() {
    if (_communicationProfiles.empty()) {
        return nullptr;
    }
    if (_nextCommunicationProfileIndex >= static_cast<std::int32_t>(_communicationProfiles.size())) {
        _nextCommunicationProfileIndex = 0;
        Utils::ShuffleArray(_communicationProfiles);
    }
    return _communicationProfiles[static_cast<std::size_t>(_nextCommunicationProfileIndex++)];
}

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
    const auto& row =
        config->BotAggressionLevels[Clamped(std::int64_t{botCount} - 1, config->BotAggressionLevels.size())];
    const std::vector<float>& levels = row && row->Levels ? *row->Levels : none;
    const bool duel = gameMode >= GameModeType::Duel && gameMode <= GameModeType::DuelMaster;
    if (gameMode == GameModeType::Deathmatch || duel) {
        return levels.empty() ? 0 : levels[Clamped(botIndex, levels.size())];
    }
    if (gameMode == GameModeType::Team) {
        // The last level is never drawn (the engine's integer range excludes its upper bound).
        const int count = static_cast<int>(levels.size());
        if (count <= 1) {
            return count == 1 ? levels[0] : 0;
        }
        return levels[static_cast<std::size_t>(Engine::Random::Range(0, count - 1))];
    }
    return 0;
}

} // namespace VT
