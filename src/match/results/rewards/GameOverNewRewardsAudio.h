#pragma once

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace VT {

class GameOverNewRewardsAnimation;

// The rewards animation's sounds, played on its events.
class GameOverNewRewardsAudio : public Engine::MonoBehaviour {
public:
    Engine::Ref<GameOverNewRewardsAnimation> _rewardsAnimation;
    AudioEvent _fireFlyAudioEvent{"event:/SOUND/progress/rank_medal_app"};
    AudioEvent _ratingUpAudioEvent{"event:/SOUND/progress/rank_rating_up"};
    AudioEvent _ratingDownAudioEvent{"event:/SOUND/progress/rank_rating_down"};
    AudioEvent _leagueUpAudioEvent{"event:/SOUND/progress/rank_league_up"};
    AudioEvent _leagueDownAudioEvent{"event:/SOUND/progress/rank_league_down"};
    AudioEvent _rankStarAppearAudioEvent{"event:/SOUND/progress/rank_star_app"};
    AudioEvent _stageUpAudioEvent{"event:/SOUND/progress/rank_medal_up"};
    AudioEvent _stageDownAudioEvent{"event:/SOUND/progress/rank_medal_down"};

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
    Engine::Ref<GameOverNewRewardsAnimation> _subscribed;
};

} // namespace VT
