// The bot difficulty lookup, apart from the match's mode numbering (the bot records bring the data's own).
#include "data/records/BotRecords.h"
#include "match/session/PlayerAIController.h"

namespace VT {

const DataContainers::AI::BotDifficultySetting* PlayerAIController::GetDifficultySetting() const {
    const auto& data = RatingData();
    if (!data || !data->BotDifficultySettings) {
        return nullptr;
    }
    for (const auto& setting : *data->BotDifficultySettings) {
        if (setting.Difficulty == BotDifficulty.Get()) {
            return &setting;
        }
    }
    return nullptr;
}

} // namespace VT
