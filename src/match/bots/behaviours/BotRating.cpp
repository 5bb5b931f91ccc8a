/*
 * Gives a bot its rating and difficulty from the humans in the session. The mean of their hidden
 * ratings is clamped to the rating table's bounds, capped in a low-rated match, written to the
 * avatar's controller and then looked up in the difficulty settings. The static functions hold the
 * whole rule, so it also runs for an avatar without this component; the instance methods only
 * supply the player and the installed utility.
 */
#include "match/bots/behaviours/BotRating.h"

#include "data/records/BotRecords.h"
#include "engine/reflect/TypeBuilder.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotSession.h"
#include "match/bots/behaviours/BotUtility.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/session/AvatarsController.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"

#include <algorithm>

namespace VT {

VT_DESCRIBE(BotRating) {}

namespace {

const DataContainers::AI::BotRatingData* BotRatingTable() {
    BotsDataHolder* holder = BotsDataHolder::Instance();
    return holder && holder->RatingData ? holder->RatingData.get() : nullptr;
}

// Null when there is no controller or its handler is not a BotUtility.
std::shared_ptr<BotUtility> InstalledUtility() {
    AvatarsController* controller = AvatarsController::Instance();
    return controller ? std::dynamic_pointer_cast<BotUtility>(controller->BotDataHandler) : nullptr;
}

} // namespace

void BotRating::Awake() {
    _botContext = GetComponent<BotContext>();
    _botUtility = InstalledUtility();
}

Player* BotRating::SelfPlayer() const {
    if (BotContext* context = _botContext.Get()) {
        return context->Player.Get();
    }
    // Finds the avatar through the parents when no context is at hand, inactive objects included.
    return GetComponentInParent<Player>(true);
}

std::int32_t BotRating::DeltaByMax() const {
    const auto* data = BotRatingTable();
    Player* player = SelfPlayer();
    if (!data || !player || !player->AiController) {
        return 0;
    }
    return data->DeltaByMax(player->AiController->Rating.Get());
}

std::int32_t BotRating::GetRatingByAverageBotPower() const {
    return RatingByAverageBotPower();
}

// Ratings 3, 4 and 4 sum to 11 and give 3. With no humans the sum 0 is divided by 1, and the clamp
// lifts the result to the minimum.
std::int32_t BotRating::RatingByAverageBotPower() {
    const auto* data = BotRatingTable();
    const std::int32_t minRating = data ? data->MinRating : 1;
    const std::int32_t maxRating = data ? data->MaxRating : 10;
    const std::vector<std::int32_t> ratings = BotSession::HumanBotRatings();
    std::int64_t sum = 0;
    for (std::int32_t rating : ratings) {
        sum += rating;
    }
    const auto count = static_cast<std::int64_t>(ratings.size());
    const auto average = static_cast<std::int32_t>(sum / std::max<std::int64_t>(1, count));
    // std::clamp needs its upper bound not to be below the lower one, hence the inner max.
    return std::clamp(average, minRating, std::max(minRating, maxRating));
}

void BotRating::SetRating() {
    // The handler may not have been installed yet at Awake, so it is looked up again here.
    if (!_botUtility) {
        _botUtility = InstalledUtility();
    }
    if (Player* player = SelfPlayer()) {
        SetRatingFor(*player, _botUtility ? *_botUtility : BotUtility());
    }
}

void BotRating::SetRatingFor(Player& bot, const BotUtility& utility) {
    PlayerAIController* controller = bot.AiController.Get();
    if (!controller) {
        return;
    }
    std::int32_t r = RatingByAverageBotPower();
    // Exists is asked first because the average is also 0 without a session, which could pass for
    // a low league.
    if (BotSession::Exists() && BotSession::GetAverageRating() <= utility.FirstLeagueLastX2()) {
        r = std::min(LowLeagueMaxRating, r);
    }
    controller->Rating = r;
    if (const auto* data = BotRatingTable(); data && data->BotDifficultySettings) {
        // The walk does not stop at a match, so with overlapping ranges the last one wins; with no
        // match the difficulty stays as it was.
        for (const auto& setting : *data->BotDifficultySettings) {
            if (setting.Range.Contains(r)) {
                controller->BotDifficulty = setting.Difficulty;
            }
        }
    }
}

} // namespace VT
