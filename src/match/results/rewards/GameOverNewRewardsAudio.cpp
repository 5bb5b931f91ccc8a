/*
 * Connects the rewards animation's events to sounds between Start and OnDestroy. Events with a
 * direction choose between a rising and a falling sound, while the star event also passes a
 * running count. OnDestroy undoes the subscriptions and releases the sounds.
 */
#include "match/results/rewards/GameOverNewRewardsAudio.h"

#include "match/results/rewards/GameOverNewRewardsAnimation.h"

namespace VT {

void GameOverNewRewardsAudio::Start() {
    GameOverNewRewardsAnimation* animation = _rewardsAnimation.Get();
    if (!animation) {
        return;
    }
    // Remembers the object really subscribed to. _rewardsAnimation is public and may be reassigned
    // later, and unsubscribing must reach the same animation.
    _subscribed = animation;
    animation->OnFireFlyAppear.Subscribe({this, &GameOverNewRewardsAudio::FireFlyAppear});
    animation->OnRatingChange.Subscribe({this, &GameOverNewRewardsAudio::RatingChange});
    animation->OnLeagueChange.Subscribe({this, &GameOverNewRewardsAudio::LeagueChange});
    animation->OnRankStarAppear.Subscribe({this, &GameOverNewRewardsAudio::RankStarAppear});
    animation->OnStageChange.Subscribe({this, &GameOverNewRewardsAudio::StageChange});
}

void GameOverNewRewardsAudio::OnDestroy() {
    // Empty when Start found no animation, and then there is nothing to detach.
    if (GameOverNewRewardsAnimation* animation = _subscribed.Get()) {
        animation->OnFireFlyAppear.Unsubscribe({this, &GameOverNewRewardsAudio::FireFlyAppear});
        animation->OnRatingChange.Unsubscribe({this, &GameOverNewRewardsAudio::RatingChange});
        animation->OnLeagueChange.Unsubscribe({this, &GameOverNewRewardsAudio::LeagueChange});
        animation->OnRankStarAppear.Unsubscribe({this, &GameOverNewRewardsAudio::RankStarAppear});
        animation->OnStageChange.Unsubscribe({this, &GameOverNewRewardsAudio::StageChange});
    }
    // Runs whether or not a subscription was made, because the sound events are members and exist
    // either way.
    for (AudioEvent* event :
         {&_fireFlyAudioEvent, &_ratingUpAudioEvent, &_ratingDownAudioEvent, &_leagueUpAudioEvent,
          &_leagueDownAudioEvent, &_rankStarAppearAudioEvent, &_stageUpAudioEvent, &_stageDownAudioEvent}) {
        event->Release();
    }
}

void GameOverNewRewardsAudio::FireFlyAppear() {
    _fireFlyAudioEvent.PlayOneShot();
}

void GameOverNewRewardsAudio::RatingChange(bool up) {
    (up ? _ratingUpAudioEvent : _ratingDownAudioEvent).Play();
}

void GameOverNewRewardsAudio::LeagueChange(bool up) {
    (up ? _leagueUpAudioEvent : _leagueDownAudioEvent).Play();
}

void GameOverNewRewardsAudio::StageChange(bool up) {
    (up ? _stageUpAudioEvent : _stageDownAudioEvent).Play();
}

void GameOverNewRewardsAudio::RankStarAppear() {
    // Counted before playing, so the first star sends 1 and the third sends 3. Nothing here resets
    // the count, so a second run on the same component carries on from the last number.
    ++_rankStarAppearCounter;
    _rankStarAppearAudioEvent.PlayOneShot("star", static_cast<float>(_rankStarAppearCounter));
}

} // namespace VT
