/*
 * Declares the component that the rewards window fills and then starts. The window calls Init with
 * the match's numbers, then InitAnimation, then PlayAnimation, and waits for OnCompleted before it
 * calls itself ready. Progress is reported outward through events, which the audio component turns
 * into sounds. The prepared values stay readable through const getters, and the window takes the
 * won gold from them once the run has ended.
 */
#pragma once

// The animated body of the rewards window: where the player stands in the league before and after the
// match, the stage bar's movement, the place text, emblems, league names and banners, and the timeline that
// plays them with its skip, stop and idle replay.

#include "app/AnimationHolder.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Material;
class RectTransform;
class Sequence;
class Text;
class Transform;
class Tween;
} // namespace Engine

namespace VT {

namespace TweenControllerClasses {
class TweenController;
}
class BlockableRewardBanner;
class CoinsRewardBanner;
class LeagueEmblemView;
class ProfileModel;
class RatingRewardBanner;
class ResultCardView;
class RewardBanner;

class GameOverNewRewardsAnimation : public AnimationHolder {
public:
    static constexpr const char* RaysFade = "PlayRaysFade";
    static constexpr const char* TeleportingToBackText = "PlayTeleportingToBackText";

    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
    Engine::Ref<Engine::CanvasGroup> _nextButton;
    Engine::Ref<Engine::RectTransform> _teleportingSpin;
    Engine::Ref<Engine::Text> _teleportingToBackText;
    Engine::Ref<Engine::Text> _infoText;
    Engine::Ref<Engine::Text> _placeText;
    // The place materials are held by shared_ptr, so this component shares their ownership. The
    // scene objects around them are held by Ref, which can become empty and has to be tested
    // before use.
    std::shared_ptr<Engine::Material> _1stPlaceMaterial;
    std::shared_ptr<Engine::Material> _2ndPlaceMaterial;
    std::shared_ptr<Engine::Material> _3rdPlaceMaterial;
    std::shared_ptr<Engine::Material> _4thPlaceMaterial;
    Engine::Ref<Engine::Image> _shine;
    Engine::Ref<LeagueEmblemView> _emblem;
    Engine::Ref<LeagueEmblemView> _newEmblem;
    Engine::Ref<Engine::CanvasGroup> _emblemCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _newEmblemCanvasGroup;
    std::vector<Engine::Ref<Engine::Image>> _shards;
    Engine::Ref<Engine::Image> _spinEffect;
    Engine::Ref<Engine::Image> _lightEffect;
    Engine::Ref<Engine::Text> _leagueName;
    Engine::Ref<Engine::Text> _newLeagueName;
    Engine::Ref<Engine::CanvasGroup> _leagueNameCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _newLeagueNameCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _rankUpCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> _rankDownCanvasGroup;
    Engine::Ref<Engine::Text> _rankUpText;
    Engine::Ref<Engine::Text> _rankDownText;
    Engine::Ease _OrbSizeEasing = Engine::Ease::Linear;
    Engine::Ref<Engine::Text> _trophiesText;
    Engine::Ref<Engine::Image> _progressUpFill;
    Engine::Ref<Engine::Image> _progressDownFill;
    // Opaque red by default: full red, no green or blue, full alpha.
    Engine::Color _progressDownColor{1, 0, 0, 1};
    Engine::Ref<Engine::Image> _progressCircle;
    Engine::Ref<Engine::Image> _progressStar;
    Engine::Ref<Engine::CanvasGroup> _mainBanner;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _banners;
    // The window hands this banner's game object to the gold hook when the animation completes.
    // While the reference is empty, no won gold is reported.
    Engine::Ref<CoinsRewardBanner> _coinsBannerContent;
    Engine::Ref<BlockableRewardBanner> _keysBannerContent;
    Engine::Ref<RewardBanner> _amuletsBannerContent;
    Engine::Ref<RatingRewardBanner> _ratingBannerContent;
    Engine::Ref<Engine::GameObject> _statsSmallBannerContent;
    Engine::Ref<Engine::CanvasGroup> _mainBannerCanvas;
    Engine::Ref<Engine::CanvasGroup> _mainStatsCanvas;
    Engine::Ref<Engine::CanvasGroup> _otherBannersCanvas;
    Engine::Ref<Engine::RectTransform> _cardsHolderRectTr;
    // The template of one new card (a registered object template carrying a ResultCardView).
    std::string _cardTemplate;
    Engine::Ref<Engine::CanvasGroup> _newCardsCanvasGroup;

    // The window subscribes just before PlayAnimation and unsubscribes in its handler. In an
    // animated show its OnReady is raised from that handler, so a run that never raises this event
    // leaves the window unready, with its pop-up not shown.
    Engine::Event<void()> OnCompleted;
    Engine::Event<void()> OnMedalAppear;
    Engine::Event<void()> OnFireFlyAppear;
    // Raise this once for each star: the audio side counts the raises and sends the count to the
    // sound, so the first star plays with 1 and the second with 2.
    Engine::Event<void()> OnRankStarAppear;
    // For this event and the two below, the argument picks the sound: true plays the rising one,
    // false the falling one.
    Engine::Event<void(bool up)> OnRatingChange;
    Engine::Event<void(bool up)> OnLeagueChange;
    Engine::Event<void(bool up)> OnStageChange;
    Engine::Event<void()> OnStartAnimation;
    Engine::Event<void()> OnAdditiveBunnersShown;
    Engine::Event<void()> OnDestroyed;

    // The place counts from one here: the window passes the result model's Place plus one, so a
    // stored 0 arrives as 1. coinDelta and bonusDelta are separate amounts, and the bonus is not
    // contained in the coins.
    void Init(const ProfileModel* playerProfile, int place, int gameModeType, int ratingDelta, int amuletCount,
              int coinDelta, int bonusDelta, int doublersLeft, bool blockCoins);
    // With the current profile.
    void Init(int place, int gameModeType, int ratingDelta, int amuletCount, int coinDelta, int bonusDelta,
              int doublersLeft, bool blockCoins);
    // Called on each animated show, after the window's object is activated and before
    // PlayAnimation.
    void InitAnimation();
    // Comes after Init and not always straight away: the menu path passes the rank at once, while
    // the match path passes it from a callback. It therefore has to cope with a timeline that is
    // already running.
    void SetTopRank(int topRank);

    void PlayAnimation();
    void SkipAllAnimation();
    void StopAnimation();
    // The window calls this from Hide while its object is still active, and deactivates the object
    // afterwards.
    void StopAllAnimation();
    void ReplayIdleAnimations();
    // Started together with the fade that brings in the return-to-menu text, so the two run side
    // by side.
    void PlayShowTeleportAnimation();
    void PlayTeleportSpin();
    void OnHideTeleportText();
    void AnimateTeleportText(float value);
    // The window raises OnButtonShown right after this call returns, without waiting for the
    // button's motion to end.
    void PlayButtonAnimation();
    // Called after the window has set the info text and activated its label, so the text is
    // already in place when this runs.
    void PlayShowInfo();

    // The prepared state.
    int Place() const { return _place; }
    // Ratings are kept in 64 bits, although the change reaches Init as a plain int.
    std::int64_t InitialRating() const { return _initialRating; }
    std::int64_t RatingDelta() const { return _ratingDelta; }
    std::int64_t TargetRating() const { return _targetRating; }
    int InitialLeagueId() const { return _initialLeagueId; }
    int InitialStageId() const { return _initialStageId; }
    int TargetLeagueId() const { return _targetLeagueId; }
    int TargetStageId() const { return _targetStageId; }
    float InitialProgressValue() const { return _initialProgressValue; }
    float TargetProgressValue() const { return _targetProgressValue; }
    float NewTargetProgressValue() const { return _newTargetProgressValue; }
    float ProgressDuration() const { return _progressDuration; }
    // Unlike the amulets, coins and bonus, the key count is not an argument of Init.
    int KeyCount() const { return _keyCount; }
    int AmuletCount() const { return _amuletCount; }
    // Without the bonus. The window adds BonusDelta only when it is positive and BlockCoins is
    // false.
    int CoinDelta() const { return _coinDelta; }
    int BonusDelta() const { return _bonusDelta; }
    bool BlockCoins() const { return _blockCoins; }
    bool BlockKeys() const { return _blockKeys; }
    bool NewCards() const { return _newCards; }
    // Tests only whether the timeline is held, not whether it still advances. Code that ends a run
    // must also reset _sequence, or this keeps returning true.
    bool IsPlaying() const { return _sequence != nullptr; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool StatisticsBranch() const;
    bool LeagueOrStageChanged() const;
    bool Promoted() const;
    bool StageRose() const;
    void PreparePlace();
    void PrepareEmblems();
    void PrepareProgress();
    void PrepareBanners();
    void PrepareCards();
    // Hands back shared ownership of the timeline, while the Append helpers below only borrow it
    // by reference.
    std::shared_ptr<Engine::Sequence> BuildTimeline();
    void AppendRatingAndBar(Engine::Sequence& timeline);
    void AppendChange(Engine::Sequence& timeline);
    void AppendRankCaption(Engine::Sequence& timeline, bool up);
    void AppendTail(Engine::Sequence& timeline);
    void PlayRays();
    void PositiveSpin();
    void NegativeSpin();
    // A task rather than a tween, so it is not covered by holding or dropping _sequence alone.
    Engine::Task<> CountRating(float duration);
    void KillTimelineTweens();

    int _place = 0;
    int _gameModeType = 0;
    std::int64_t _initialRating = 0;
    int _initialLeagueId = 0;
    int _initialStageId = 0;
    std::int64_t _ratingDelta = 0;
    std::int64_t _targetRating = 0;
    int _targetLeagueId = 0;
    int _targetStageId = 0;
    float _minStageRating = 0;
    float _fakeMinStageRating = 0;
    float _maxStageRating = 0;
    float _initialProgressValue = 0;
    float _targetProgressValue = 0;
    float _newTargetProgressValue = 0;
    float _progressDuration = 0;
    int _keyCount = 0;
    int _amuletCount = 0;
    int _coinDelta = 0;
    int _bonusDelta = 0;
    int _doublersLeft = 0;
    bool _blockCoins = false;
    bool _blockKeys = false;
    bool _newCards = false;
    // Starts true, unlike the flags above it, which start false.
    bool _teamRatingApplied = true;
    Engine::Vector3 _buttonInitialPosition{0, 0, 0};
    // Doubles as the playing state, since IsPlaying compares it with null.
    std::shared_ptr<Engine::Sequence> _sequence;
    // Kept apart from _sequence, so idle tweens that still run do not make IsPlaying true.
    std::vector<std::shared_ptr<Engine::Tween>> _idleTweens;
    // The return-to-menu text in full, taken from the label the first time its dots run.
    std::string _teleportText;
};

} // namespace VT
