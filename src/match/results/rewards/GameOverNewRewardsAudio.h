/*
 * Declares the component that holds one sound event for each path in its table and plays them from
 * private handlers subscribed to the animation.
 */
#pragma once

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <array>

namespace VT {

class GameOverNewRewardsAnimation;

// The rewards animation's sounds, played on its events.
class GameOverNewRewardsAudio : public Engine::MonoBehaviour {
public:
    // The sound project's events of the animation, which the client registers.
    static constexpr std::array<const char*, 8> EventPaths = {
        "event:/SOUND/progress/rank_medal_app",   "event:/SOUND/progress/rank_rating_up",
        "event:/SOUND/progress/rank_rating_down", "event:/SOUND/progress/rank_league_up",
        "event:/SOUND/progress/rank_league_down", "event:/SOUND/progress/rank_star_app",
        "event:/SOUND/progress/rank_medal_up",    "event:/SOUND/progress/rank_medal_down"};

    // Read once, in Start, so it has to be set before then. A later change moves no subscription.
    Engine::Ref<GameOverNewRewardsAnimation> _rewardsAnimation;
    // These members take their paths by index, so the order of EventPaths matters: swapping
    // entries 1 and 2 would play the falling sound when the rating rises.
    AudioEvent _fireFlyAudioEvent{EventPaths[0]};
    AudioEvent _ratingUpAudioEvent{EventPaths[1]};
    AudioEvent _ratingDownAudioEvent{EventPaths[2]};
    AudioEvent _leagueUpAudioEvent{EventPaths[3]};
    AudioEvent _leagueDownAudioEvent{EventPaths[4]};
    AudioEvent _rankStarAppearAudioEvent{EventPaths[5]};
    AudioEvent _stageUpAudioEvent{EventPaths[6]};
    AudioEvent _stageDownAudioEvent{EventPaths[7]};

    int RankStarAppearCounter() const { return _rankStarAppearCounter; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void FireFlyAppear();
    void RatingChange(bool up);
    void LeagueChange(bool up);
    void StageChange(bool up);
    void RankStarAppear();

    int _rankStarAppearCounter = 0;
    // The animation that Start subscribed to, kept so that OnDestroy detaches from that one.
    Engine::Ref<GameOverNewRewardsAnimation> _subscribed;
};

} // namespace VT
