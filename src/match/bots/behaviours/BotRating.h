#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>

namespace VT {

class BotContext;
class BotUtility;
class Player;

// The bot's skill rating: the truncated mean of the humans' hidden bot ratings on the rating data's scale
// (at most 7 in a low-rated match), and the difficulty of the settings whose range holds it.
class BotRating : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotRating);

public:
    static constexpr std::int32_t LowLeagueMaxRating = 7;

    std::int32_t DeltaByMax() const;
    void SetRating();
    std::int32_t GetRatingByAverageBotPower() const;
    // The same for any bot avatar (its controller's Rating and BotDifficulty), with the handler's league
    // bounds.
    static void SetRatingFor(Player& bot, const BotUtility& utility);
    static std::int32_t RatingByAverageBotPower();

protected:
    void Awake() override;

private:
    Player* SelfPlayer() const;

    Engine::Ref<BotContext> _botContext;
    std::shared_ptr<BotUtility> _botUtility;
};

} // namespace VT
