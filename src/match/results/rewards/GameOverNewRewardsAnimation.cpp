/*
 * Plays the end-of-match rewards screen: Init turns the match outcome and the player's profile
 * into start and target values, InitAnimation puts the widgets into their starting state, and
 * PlayAnimation builds one sequence and runs it. They have to be called in that order, because the
 * timeline is built from the ratings, progress shares and durations the first two stored.
 * Callbacks inside the sequence hold a reference to the component and test it when they run.
 * Endless loops and some short fades run beside the sequence, so stopping it means killing those
 * separately. SkipAllAnimation writes the timeline's end state by hand, so a step added to the
 * timeline usually needs its counterpart there.
 */
#include "match/results/rewards/GameOverNewRewardsAnimation.h"

#include "app/TweenController.h"
#include "core/util/StringExtensions.h"
#include "data/balance/BalanceRegistryData.h"
#include "data/localization/Localization.h"
#include "data/meta/BattleRewardData.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"
#include "match/results/rewards/RewardBanners.h"
#include "match/results/views/ResultDataViews.h"
#include "match/results/views/ResultDeckViews.h"
#include "profile/model/CardModels.h"
#include "profile/model/ChestModel.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace VT {

namespace {

using Parameter = AnimationHolder::Parameter;

// With fewer chests than this the keys are not blocked, however full those chests are.
constexpr std::size_t KeysChestsFull = 4;

// The share of a stage's width the rating has passed above its lower bound (not below 0 when clamped); a
// stage without width is full at its bound and empty below it.
float Share(double rating, double lower, double upper, bool clampBelow) {
    // With bounds 100 and 200 a rating of 150 gives 0.5. A rating of 90 gives 0 when clamped and
    // -0.1 when not. There is no upper clamp, so 250 gives 1.5.
    const double width = upper - lower;
    // This guards the division and also catches the all-zero bounds of an unknown stage, where a
    // rating of 0 or more counts as a full bar.
    if (std::abs(width) < 1e-6) {
        return rating >= lower ? 1.0F : 0.0F;
    }
    const double passed = clampBelow ? std::max(rating - lower, 0.0) : rating - lower;
    return static_cast<float>(passed / width);
}

// The rating range of one stage. FakeLower lies below Lower by the allowance a player may fall
// without losing the stage; all zeros stand for a stage that could not be found.
struct StageBounds {
    double Lower = 0;
    double FakeLower = 0;
    double Upper = 0;
};

// Uses the league and stage ids as indices into the road's list without the tutorial league. A
// missing road, an index out of range, a null league or a league without stages gives zero bounds
// instead of an error, so callers need no check of their own.
StageBounds BoundsOf(int league, int stage) {
    StageBounds bounds;
    const auto road = MetaRegistryData::TrophyRoadServerData();
    if (!road) {
        return bounds;
    }
    const auto& leagues = road->GetAllLeaguesExceptTutorial();
    if (league < 0 || static_cast<std::size_t>(league) >= leagues.size() ||
        !leagues[static_cast<std::size_t>(league)]) {
        return bounds;
    }
    const auto& stages = leagues[static_cast<std::size_t>(league)]->Stages;
    if (!stages || stage < 0 || static_cast<std::size_t>(stage) >= stages->size()) {
        return bounds;
    }
    const auto& entry = (*stages)[static_cast<std::size_t>(stage)];
    bounds.Lower = entry.X1;
    // With a lower bound of 300 and an allowance of 50 this is 250. With a lower bound of 30 it
    // stops at 0, since a rating does not go negative.
    bounds.FakeLower = std::max(static_cast<double>(entry.X1) - static_cast<double>(road->FallDelta), 0.0);
    bounds.Upper = entry.X2;
    return bounds;
}

// Joins the translated league name and the stage numeral with a space. If the league or its
// metadata is not found, the name stays empty and the caption begins with that space.
std::string LeagueCaption(int league, int stage) {
    const auto road = MetaRegistryData::TrophyRoadServerData();
    std::string name;
    if (road) {
        const auto& leagues = road->GetAllLeaguesExceptTutorial();
        if (league >= 0 && static_cast<std::size_t>(league) < leagues.size() &&
            leagues[static_cast<std::size_t>(league)]) {
            if (const auto meta =
                    MetaRegistryData::GetLeagueMetaDataById(leagues[static_cast<std::size_t>(league)]->GUID)) {
                name = Localization::GetText("UI_LEAGUE_LEAGUE_TXT_" + StringExtensions::ToUpper(meta->NameId));
            }
        }
    }
    // Only the three stages of a league have numerals; a stage outside them (bad data) shows none.
    return name + " " + (stage >= 0 && stage <= 2 ? IntExtensions::StageToRomanString(stage) : std::string());
}

// The widgets are optional, so a missing group is skipped here instead of at each call.
void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) {
        group->setAlpha(alpha);
    }
}

// Works only on a group whose transform is a RectTransform; for others nothing happens. The
// anchored x is set to 0 as well, whatever the layout had.
void SetAnchoredY(Engine::CanvasGroup* group, float y) {
    if (auto* rect = group ? dynamic_cast<Engine::RectTransform*>(&group->transform()) : nullptr) {
        rect->setAnchoredPosition({0, y});
    }
}

// A tween of the group's local Y.
std::shared_ptr<Engine::Tween> MoveLocalY(Engine::CanvasGroup& group, float y, float duration) {
    Engine::Transform& transform = group.transform();
    // x and z are read when the tween is created, not when it starts playing, so a sideways move
    // made in between would be undone by the tween.
    Engine::Vector3 end = transform.localPosition();
    end.y = y;
    return Engine::Tweens::LocalMoveTo(transform, end, duration);
}

// Switches the whole game object that carries the component, so its children appear and disappear
// with it.
void SetActive(Engine::Component* component, bool active) {
    if (component) {
        component->gameObject().SetActive(active);
    }
}

} // namespace

// Remembers where the next button rests. PlayButtonAnimation measures its target from this point,
// so calling it again does not push the button further along.
void GameOverNewRewardsAnimation::Start() {
    if (_nextButton) {
        _buttonInitialPosition = _nextButton->transform().localPosition();
    }
}

// The idle tweens loop without end and are not part of the sequence, so killing the sequence does
// not reach them. They have to go here, before listeners hear of the destruction.
void GameOverNewRewardsAnimation::OnDestroy() {
    KillTimelineTweens();
    for (const auto& tween : _idleTweens) {
        tween->Kill();
    }
    OnDestroyed.Invoke();
}

// Takes the profile that is current at the moment of the call. Without one, the other overload
// starts from rating, league and stage 0.
void GameOverNewRewardsAnimation::Init(int place, int gameModeType, int ratingDelta, int amuletCount, int coinDelta,
                                       int bonusDelta, int doublersLeft, bool blockCoins) {
    const Profile* profile = Profile::Instance();
    Init(profile ? profile->CurrentProfile().get() : nullptr, place, gameModeType, ratingDelta, amuletCount, coinDelta,
         bonusDelta, doublersLeft, blockCoins);
}

// The profile must still hold the rating and league from before the match, because the target is
// that rating plus the delta. If the result were already applied to it, the change would be
// counted twice.
void GameOverNewRewardsAnimation::Init(const ProfileModel* playerProfile, int place, int gameModeType, int ratingDelta,
                                       int amuletCount, int coinDelta, int bonusDelta, int doublersLeft,
                                       bool blockCoins) {
    _place = place;
    _initialRating = playerProfile ? playerProfile->RealRating().Value() : 0;
    _initialLeagueId =
        playerProfile && playerProfile->League().Value() ? playerProfile->League().Value()->Number().Value() : 0;
    _initialStageId =
        playerProfile && playerProfile->League().Value() ? playerProfile->League().Value()->StageId().Value() : 0;
    _gameModeType = gameModeType;
    const auto rewards = MetaRegistryData::BattleRewardData();
    // Places count from 1 and the reward table from 0, so place 1 reads entry 0. A place the table
    // does not reward gets 0 keys.
    _keyCount = rewards && rewards->CanReward(place - 1) ? rewards->GetReward(place - 1) : 0;
    // False for a team battle without team rating, the same case in which StatisticsBranch is
    // true. Delta and target rating then stay 0, and the target stage derived from them is not
    // animated, because the timeline leaves the rating steps out.
    _teamRatingApplied = !GameModeType::IsTeamBattle(gameModeType) || BalanceRegistryData::TeamBattleRatingEnabled();
    _ratingDelta = 0;
    _targetRating = 0;
    if (_teamRatingApplied) {
        // A loss cannot take more than the player has: a rating of 20 with a delta of -30 gives a
        // delta of -20 and a target of 0. The limited delta is also what the rating banner shows.
        _ratingDelta = std::max<std::int64_t>(ratingDelta, -_initialRating);
        _targetRating = _initialRating + _ratingDelta;
    }
    _amuletCount = amuletCount;
    _coinDelta = coinDelta;
    _bonusDelta = bonusDelta;
    _doublersLeft = doublersLeft;
    _blockCoins = blockCoins;
    _blockKeys = false;
    // Without a profile or without keys to hand out there is nothing to block, and the flag keeps
    // the false set above.
    if (_keyCount > 0 && playerProfile) {
        const auto controller = MetaRegistryData::ChestControllerData();
        const std::int32_t need = controller ? controller->CycleNeedKeyCount : 0;
        const auto& chests = playerProfile->Chests().Value();
        // Keys are blocked when there are enough chests and each one already holds the keys it
        // needs. With a need of 10, counts of 10, 12, 10 and 10 block, while a single 9 or a null
        // chest does not.
        _blockKeys = chests.size() >= KeysChestsFull &&
                     std::all_of(chests.begin(), chests.end(),
                                 [need](const auto& chest) { return chest && chest->GetKeysCount() >= need; });
    }
    // These are the bounds of the stage the player started in. The target stage is looked up
    // separately below, because the first half of the bar animation runs inside the old stage.
    const StageBounds bounds = BoundsOf(_initialLeagueId, _initialStageId);
    _minStageRating = static_cast<float>(bounds.Lower);
    _fakeMinStageRating = static_cast<float>(bounds.FakeLower);
    _maxStageRating = static_cast<float>(bounds.Upper);
    const double target = static_cast<double>(_targetRating);
    _targetLeagueId = _initialLeagueId;
    _targetStageId = _initialStageId;
    // Both ends belong to the stage. For a stage from 300 to 400 with an allowance of 50, targets
    // from 250 to 400 keep it, while 249 or 401 goes to the lookup.
    if (bounds.FakeLower <= target && target <= bounds.Upper) {
        // A fall within the allowance keeps the stage.
    } else if (const auto road = MetaRegistryData::TrophyRoadServerData()) {
        // League and stage come from the rating alone, so one match can carry the player across
        // more than one stage. If the road is missing, the initial ids stay and no change is
        // shown.
        _targetLeagueId = road->GetLeagueID(static_cast<std::int32_t>(_targetRating));
        _targetStageId = road->GetStageID(static_cast<std::int32_t>(_targetRating));
    }
    const double initial = static_cast<double>(_initialRating);
    // A player living off the fall allowance has a rating below Lower, and clamping shows that as
    // an empty bar instead of a negative fill.
    _initialProgressValue = Share(initial, bounds.Lower, bounds.Upper, true);
    // The league is compared first, because stage ids start over in each league: stage 0 of the
    // next league still counts as higher than stage 2 of this one.
    const bool higher =
        _targetLeagueId > _initialLeagueId || (_targetLeagueId == _initialLeagueId && _targetStageId > _initialStageId);
    const bool lower =
        _targetLeagueId < _initialLeagueId || (_targetLeagueId == _initialLeagueId && _targetStageId < _initialStageId);
    // On a change of stage the bar first runs to the end of the old stage, to 1 on a rise and to 0
    // on a fall. AppendChange then continues inside the new stage with _newTargetProgressValue.
    if (higher) {
        _targetProgressValue = 1;
    } else if (lower) {
        _targetProgressValue = 0;
    } else {
        _targetProgressValue = Share(target, bounds.Lower, bounds.Upper, true);
    }
    // Unlike the shares above, this one is measured from FakeLower and is not clamped. In a stage
    // from 400 to 500 with an allowance of 50, a rating of 410 gives 60 / 150 = 0.4.
    const StageBounds reached = BoundsOf(_targetLeagueId, _targetStageId);
    _newTargetProgressValue = Share(target, reached.FakeLower, reached.Upper, false);
}

// Sets both emblems, so the rank stays right after the timeline swaps one for the other.
void GameOverNewRewardsAnimation::SetTopRank(int topRank) {
    for (const auto& emblem : {_emblem, _newEmblem}) {
        if (LeagueEmblemView* view = emblem.Get()) {
            view->SetRank(topRank);
        }
    }
}

// Chooses between the statistics block and the rating block. BuildTimeline and SkipAllAnimation
// both ask here, so a skipped animation ends on the same block as one played through.
bool GameOverNewRewardsAnimation::StatisticsBranch() const {
    return GameModeType::IsTeamBattle(_gameModeType) && !BalanceRegistryData::TeamBattleRatingEnabled();
}

// Both ids have to be compared, since a move to another league can land on the same stage number.
bool GameOverNewRewardsAnimation::LeagueOrStageChanged() const {
    return _targetLeagueId != _initialLeagueId || _targetStageId != _initialStageId;
}

bool GameOverNewRewardsAnimation::Promoted() const {
    return _targetLeagueId > _initialLeagueId;
}

// Holds only within one league. A move to a higher league counts as Promoted, whatever its stage,
// and gets the emblem swap instead of the shard.
bool GameOverNewRewardsAnimation::StageRose() const {
    return _targetLeagueId == _initialLeagueId && _targetStageId > _initialStageId;
}

// Needs the values from Init. PrepareParams goes ahead of the steps that read parameters through
// GetParam, and PrepareCards decides _newCards, which the timeline reads later.
void GameOverNewRewardsAnimation::InitAnimation() {
    PrepareParams();
    PreparePlace();
    PrepareEmblems();
    PrepareProgress();
    PrepareBanners();
    PrepareCards();
    // The banner and its content are separate groups. The banner fades in from a callback, while
    // the content fades and moves as a timed step, so each needs its own starting state.
    SetAlpha(_mainBanner.Get(), 0);
    const Parameter fade = GetParam("FadeInBannerContent");
    const Parameter move = GetParam("MoveBannerContent");
    SetAlpha(_mainBannerCanvas.Get(), fade.InitValue);
    SetAnchoredY(_mainBannerCanvas.Get(), move.InitValue);
    for (const auto& banner : _banners) {
        SetAlpha(banner.Get(), 0);
    }
    SetAlpha(_otherBannersCanvas.Get(), fade.InitValue);
    SetAnchoredY(_otherBannersCanvas.Get(), move.InitValue);
}

// First place reads as a victory in every mode. Any other place is a defeat in team battles and
// duels, where placings mean nothing, and shows the placing elsewhere.
void GameOverNewRewardsAnimation::PreparePlace() {
    Engine::Text* text = _placeText.Get();
    if (!text) {
        return;
    }
    const bool team = GameModeType::IsTeamBattle(_gameModeType);
    if (_place == 1) {
        text->setText(HudText::Format("<size=120>{0}",
                                      StringExtensions::ToUpper(Localization::GetText("HUD_ENDGAME_TXT_VICTORY"))));
    } else if (team || GameModeType::IsDuel(_gameModeType)) {
        text->setText(
            HudText::Format("<size=120>{0}", StringExtensions::ToUpper(Localization::GetText("HUD_ENDGAME_TXT_LOSE"))));
    } else {
        text->setText(HudText::Format("<size=100>{0}", PlaceView::PlacedText(_place)));
    }
    // The team test has to come before the plain test for place 2: a lost team battle takes the
    // fourth-place material, while a lost duel at place 2 takes the second-place one.
    text->setFontSharedMaterial(_place == 1           ? _1stPlaceMaterial
                                : _place == 2 && team ? _4thPlaceMaterial
                                : _place == 2         ? _2ndPlaceMaterial
                                : _place == 3         ? _3rdPlaceMaterial
                                                      : _4thPlaceMaterial);
    // The text starts at the initial scale of the same parameter whose target value BuildTimeline
    // scales it to.
    const float scale = GetParam("ScaleDownPlace").InitValue;
    text->transform().setLocalScale({scale, scale, scale});
}

// Fills the old and the new emblem and caption up front and hides the new emblem, so that a league
// change during the animation needs nothing but changes of alpha.
void GameOverNewRewardsAnimation::PrepareEmblems() {
    if (_emblem) {
        _emblem->Init(_initialLeagueId, _initialStageId);
    }
    if (_newEmblem) {
        _newEmblem->Init(_targetLeagueId, _targetStageId);
    }
    SetAlpha(_emblemCanvasGroup.Get(), 1);
    SetAlpha(_newEmblemCanvasGroup.Get(), 0);
    if (_leagueName) {
        _leagueName->setText(LeagueCaption(_initialLeagueId, _initialStageId));
    }
    if (_newLeagueName) {
        _newLeagueName->setText(LeagueCaption(_targetLeagueId, _targetStageId));
    }
    // Both captions get the starting scale, although at most one of them is played, because the
    // direction is decided later in AppendChange.
    const float scale = GetParam("ScaleDownRankUp").InitValue;
    for (const auto& caption : {_rankUpText, _rankDownText}) {
        if (Engine::Text* text = caption.Get()) {
            text->transform().setLocalScale({scale, scale, scale});
        }
    }
}

void GameOverNewRewardsAnimation::PrepareProgress() {
    if (_trophiesText) {
        _trophiesText->setText(std::to_string(_initialRating));
    }
    if (_progressUpFill) {
        _progressUpFill->setFillAmount(_initialProgressValue);
    }
    // This duration is the upper limit as well as the unit of the calculation below.
    const float change = GetParam("ProgressChange").Duration;
    // A tenth of the bar already takes the full time. With a limit of 1 second, a move of 0.05
    // lasts 0.5 seconds, and a move of 0.3 would last 3 but is cut to 1 below.
    float duration = std::abs(_targetProgressValue - _initialProgressValue) * change * 10;
    // The bar can stand still while the rating changes, as when both values lie below Lower and
    // clamp to 0. The time then comes from the delta, so that the number still counts visibly.
    // From 290 to 280 in a stage of 300 to 400 with an allowance of 50, that is 10 / 150 * 10,
    // about 0.67 of the limit.
    if (std::abs(duration) < 1e-6F) {
        const double width = static_cast<double>(_maxStageRating) - static_cast<double>(_fakeMinStageRating);
        duration = std::abs(width) < 1e-6
                       ? 0.0F
                       : static_cast<float>(std::abs(static_cast<double>(_ratingDelta) / width)) * change * 10;
    }
    _progressDuration = std::min(duration, change);
    if (Engine::Image* circle = _progressCircle.Get()) {
        // Equal minimum and maximum anchors pin the circle to one point of the bar, the end of the
        // fill, at half its height.
        if (auto* rect = circle->rectTransform()) {
            rect->setAnchorMin({_initialProgressValue, 0.5F});
            rect->setAnchorMax({_initialProgressValue, 0.5F});
        }
        // Only a loss recolours the circle and the star; a gain keeps the colours of the layout.
        if (_ratingDelta < 0) {
            circle->setColor(_progressDownColor);
            if (_progressStar) {
                _progressStar->setColor(_progressDownColor);
            }
        }
        // Stays hidden until the timeline reaches the rating count. Without a rating change it is
        // not shown at all.
        circle->gameObject().SetActive(false);
    }
}

// Fills the reward banners with their final numbers before anything is visible, and starts the
// blocked overlays at once, since they run independently of the timeline.
void GameOverNewRewardsAnimation::PrepareBanners() {
    const auto rewards = MetaRegistryData::BattleRewardData();
    if (CoinsRewardBanner* coins = _coinsBannerContent.Get()) {
        coins->SetData(Localization::GetText("HUD_RESULT_TXT_GOLD"), _coinDelta > 0,
                       _coinDelta > 0 ? std::to_string(_coinDelta) : std::string(), _coinDelta > 0 ? "" : "0");
        coins->SetDoublersCount(_doublersLeft);
        // AppendTail and SkipAllAnimation play or skip the increase under this same condition. The
        // three have to change together, or an increase would be played without its data.
        if (_bonusDelta > 0 && !_blockCoins) {
            coins->SetIncreaseData(_coinDelta, _coinDelta + _bonusDelta);
        }
        if (_blockCoins) {
            // ReplayIdleAnimations reads this flag to know whether the overlay has to be started
            // again.
            coins->Blocked = true;
            const Parameter fade = GetParam("FadeInBlockPanel");
            coins->PlayBlockedAnimation(fade.InitValue, fade.TargetValue, fade.Duration,
                                        GetParam("HoldBlockPanel").Duration);
        }
    }
    if (BlockableRewardBanner* keys = _keysBannerContent.Get()) {
        // The number after the slash is the reward for first place, entry 0 of the table. A player
        // with 3 keys where the winner gets 5 sees 3 and /5.
        keys->SetData(Localization::GetText("HUD_RESULT_TXT_KEYS"), _keyCount > 0, std::to_string(_keyCount),
                      HudText::Format("/{0}", std::to_string(rewards ? rewards->GetReward(0) : 0)));
        if (_blockKeys) {
            keys->Blocked = true;
            const Parameter fade = GetParam("FadeInBlockPanel");
            keys->PlayAnimation(fade.InitValue, fade.TargetValue, fade.Duration, GetParam("HoldBlockPanel").Duration);
        }
    }
    if (RewardBanner* amulets = _amuletsBannerContent.Get()) {
        amulets->SetData(Localization::GetText("HUD_RESULT_TXT_AMULETS"), _amuletCount > 0,
                         std::to_string(_amuletCount), "/3");
    }
    const bool team = GameModeType::IsTeamBattle(_gameModeType);
    // Team battles show the small statistics banner in the place where other modes show the rating
    // banner.
    if (team) {
        if (_statsSmallBannerContent) {
            _statsSmallBannerContent->SetActive(true);
        }
    } else if (RatingRewardBanner* rating = _ratingBannerContent.Get()) {
        rating->gameObject().SetActive(true);
        // to_string supplies the minus but no plus, so only gains need a sign: 12 gives +12, -7
        // gives -7 and 0 gives 0.
        rating->SetData(Localization::GetText("HUD_RESULT_TXT_RATING"), true,
                        (_ratingDelta > 0 ? "+" : "") + std::to_string(_ratingDelta), "");
    }
    // A rating that did not move, or does not count in this mode, gets no arrow in either
    // direction.
    if (_ratingDelta != 0 && _teamRatingApplied) {
        if (RatingRewardBanner* rating = _ratingBannerContent.Get()) {
            rating->ShowArrow(_ratingDelta > 0);
        }
    }
}

// Lists the cards that become available with a league reached for the first time. A rise within a
// league or a return to one reached before leaves the holder empty.
void GameOverNewRewardsAnimation::PrepareCards() {
    // Reset ahead of the early return, so a repeated call cannot keep the answer of the previous
    // match.
    _newCards = false;
    const Profile* profile = Profile::Instance();
    const ProfileModel* current = profile ? profile->CurrentProfile().get() : nullptr;
    const auto league = current ? current->League().Value() : nullptr;
    // MaxLeagueNumber is compared with the target, so climbing back after a demotion does not
    // present the same cards as new again.
    if (!current || _targetLeagueId <= _initialLeagueId || !league || _targetLeagueId <= league->MaxLeagueNumber) {
        return;
    }
    for (const auto& card : RegistryData::GetDataList<DataContainers::CardServerData>()) {
        // Only cards tied to exactly the reached league qualify, and hidden, tutorial and
        // coming-soon cards are left out.
        if (!card || card->UnlockedInLeague() != _targetLeagueId || card->Hide() || card->IsTutorialCard() ||
            card->IsComingSoon()) {
            continue;
        }
        const auto& owned = current->CardsIds().Value();
        // A card the player already owns is no news, even if it belongs to the reached league.
        if (std::any_of(owned.begin(), owned.end(),
                        [&](const auto& model) { return model && model->Id == card->Id; })) {
            continue;
        }
        Engine::GameObject* view = Engine::Object::Instantiate(_cardTemplate, _cardsHolderRectTr.Get());
        if (ResultCardView* cardView = view ? view->GetComponent<ResultCardView>() : nullptr) {
            cardView->SetData(card->Id, 0);
        }
        // Lets AppendRankCaption and SkipAllAnimation reveal the card group; without it the group
        // is left alone.
        _newCards = true;
    }
}

// Init comes before Play each time, so this serves both the first start and the restart after
// StopAllAnimation has killed the rays. A loop count of -1 repeats them without end.
void GameOverNewRewardsAnimation::PlayRays() {
    if (auto* controller = _tweenController.Get()) {
        controller->Init(RaysFade);
        if (const auto rays = controller->Play(RaysFade)) {
            rays->SetLoops(-1, Engine::LoopType::Yoyo);
        }
    }
}

// Listeners hear of the start before the timeline is built. The build copies durations and targets
// into the tweens, so later changes to those fields have no effect on a running animation.
void GameOverNewRewardsAnimation::PlayAnimation() {
    PlayRays();
    OnStartAnimation.Invoke();
    _sequence = BuildTimeline();
    Engine::Ref<GameOverNewRewardsAnimation> self(this);
    _sequence->OnComplete([self] {
        if (GameOverNewRewardsAnimation* animation = self.Get()) {
            // Cleared before the event, so a listener that calls SkipAllAnimation finds nothing to
            // skip and completion is not reported a second time from there.
            animation->_sequence = nullptr;
            animation->OnCompleted.Invoke();
        }
    });
    _sequence->Play();
}

// The order of statements is the timing: appended steps follow one another, joined ones run beside
// the step appended last. A missing widget drops its own steps and leaves the rest in place.
std::shared_ptr<Engine::Sequence> GameOverNewRewardsAnimation::BuildTimeline() {
    auto timeline = Engine::Tweens::NewSequence();
    Engine::Ref<GameOverNewRewardsAnimation> self(this);
    timeline->AppendInterval(GetParam("MainBannerDelay").Duration);
    if (Engine::Text* place = _placeText.Get()) {
        const Parameter scale = GetParam("ScaleDownPlace");
        const Parameter fade = GetParam("FadeInPlace");
        timeline->Append(Engine::Tweens::ScaleTo(place->transform(), scale.TargetValue, scale.Duration));
        timeline->Join(Engine::Tweens::FadeTo(*place, fade.TargetValue, fade.Duration));
    }
    Engine::Image* shine = _shine.Get();
    // Only places 1 to 3 get the shine.
    if (_place <= 3 && shine) {
        const Parameter scale = GetParam("ScaleDownYShine");
        const Parameter fade = GetParam("FadeInShine");
        // x and z keep their present scale, so the shine stretches along y alone.
        Engine::Vector3 end = shine->transform().localScale();
        end.y = scale.TargetValue;
        timeline->Join(Engine::Tweens::ScaleTo(shine->transform(), end, scale.Duration));
        timeline->Join(Engine::Tweens::FadeTo(*shine, fade.TargetValue, fade.Duration));
    }
    timeline->AppendCallback([self] {
        if (GameOverNewRewardsAnimation* animation = self.Get(); animation && animation->_mainBanner) {
            // Started from a callback, this fade is no part of the sequence: the next step begins
            // without waiting its half second, and killing the sequence does not stop it.
            Engine::Tweens::FadeTo(*animation->_mainBanner, 1, 0.5F);
        }
    });
    const Parameter fadeIn = GetParam("FadeInBannerContent");
    const Parameter move = GetParam("MoveBannerContent");
    const Parameter fadeOutShine = GetParam("FadeOutShine");
    // Both blocks enter with the same fade and move, so just the group differs between the two
    // branches.
    Engine::CanvasGroup* block = StatisticsBranch() ? _mainStatsCanvas.Get() : _mainBannerCanvas.Get();
    if (block) {
        timeline->Append(Engine::Tweens::FadeTo(*block, fadeIn.TargetValue, fadeIn.Duration));
        timeline->Join(MoveLocalY(*block, move.TargetValue, move.Duration));
    }
    if (shine) {
        timeline->Join(Engine::Tweens::FadeTo(*shine, fadeOutShine.TargetValue, fadeOutShine.Duration));
    }
    if (!StatisticsBranch()) {
        timeline->AppendCallback([self] {
            if (GameOverNewRewardsAnimation* animation = self.Get()) {
                animation->OnMedalAppear.Invoke();
            }
        });
        // The change of stage is nested here on purpose of order: it continues the bar from where
        // the rating step left it. With a delta of 0 neither is added.
        if (_ratingDelta != 0) {
            AppendRatingAndBar(*timeline);
            if (LeagueOrStageChanged()) {
                AppendChange(*timeline);
            }
        }
    }
    AppendTail(*timeline);
    return timeline;
}

// Runs the number, the bar and the circle over one shared duration, so they arrive together. The
// bar ends at _targetProgressValue, still in the old stage.
void GameOverNewRewardsAnimation::AppendRatingAndBar(Engine::Sequence& timeline) {
    Engine::Ref<GameOverNewRewardsAnimation> self(this);
    const float duration = _progressDuration;
    timeline.AppendCallback([self, duration] {
        if (GameOverNewRewardsAnimation* animation = self.Get()) {
            SetActive(animation->_progressCircle.Get(), true);
            // The number is counted by a coroutine outside the sequence, which is why
            // StopAnimation has to stop coroutines as well as tweens.
            animation->StartCoroutine(animation->CountRating(duration));
        }
    });
    // A loss uses two bars. From 0.6 to 0.4 the upper fill stands at 0.4 from the start while the
    // lower one shrinks from 0.6 to 0.4, so the lost part stays visible until it has drained.
    if (_ratingDelta < 0) {
        if (_progressDownFill) {
            _progressDownFill->setFillAmount(_initialProgressValue);
            Engine::Ref<Engine::Image> down(_progressDownFill.Get());
            auto fall = Engine::Tweens::FillTo(*_progressDownFill, _targetProgressValue, duration);
            fall->OnComplete([down] { SetActive(down.Get(), false); });
            timeline.Append(fall);
        }
        if (_progressUpFill) {
            // This takes effect while the timeline is being built, not when it reaches this step.
            _progressUpFill->setFillAmount(_targetProgressValue);
        }
    } else if (_progressUpFill) {
        timeline.Append(Engine::Tweens::FillTo(*_progressUpFill, _targetProgressValue, duration));
    }
    if (Engine::Image* star = _progressStar.Get()) {
        const Parameter pulse = GetParam("ScaleYProgressStar");
        Engine::Vector3 end = star->transform().localScale();
        end.y = pulse.TargetValue;
        auto tween = Engine::Tweens::ScaleTo(star->transform(), end, pulse.Duration);
        // An endless loop inside the sequence would keep it from completing, so the pulse runs on
        // its own and is kept in _idleTweens to be killed later.
        tween->SetLoops(-1, Engine::LoopType::Yoyo);
        _idleTweens.push_back(tween);
    }
    if (Engine::Image* circle = _progressCircle.Get()) {
        if (Engine::RectTransform* rect = circle->rectTransform()) {
            // Moving both anchors together over the same time as the fill keeps the circle on the
            // moving end of the bar.
            timeline.Join(Engine::Tweens::AnchorMinTo(*rect, {_targetProgressValue, 0.5F}, duration));
            timeline.Join(Engine::Tweens::AnchorMaxTo(*rect, {_targetProgressValue, 0.5F}, duration));
        }
        timeline.Join(Engine::Tweens::LocalRotateTo(circle->transform(), {0, 0, 60}, duration));
    }
    // If the stage changes, the circle stays for now and AppendChange hides it.
    if (!LeagueOrStageChanged()) {
        timeline.AppendCallback([self] {
            if (GameOverNewRewardsAnimation* animation = self.Get()) {
                SetActive(animation->_progressCircle.Get(), false);
            }
        });
    }
}

// Continues after AppendRatingAndBar has run the bar to the edge of the old stage, then plays one
// of three endings: promotion, stage rise or fall. The two league names are exchanged last in all
// of them.
void GameOverNewRewardsAnimation::AppendChange(Engine::Sequence& timeline) {
    Engine::Ref<GameOverNewRewardsAnimation> self(this);
    const float fill = GetParam("FillNewProgress").Duration;
    const bool falling = _ratingDelta < 0;
    const float newProgress = _newTargetProgressValue;
    timeline.AppendCallback([self, fill, falling, newProgress] {
        GameOverNewRewardsAnimation* animation = self.Get();
        if (!animation) {
            return;
        }
        Engine::Image* up = animation->_progressUpFill.Get();
        Engine::Image* down = animation->_progressDownFill.Get();
        // The bar enters the new stage from the side the player came from. A fall sets it to 1 and
        // drains it to, say, 0.8; a rise sets it to 0 and fills it.
        if (falling) {
            if (down) {
                down->setFillAmount(1);
            }
            if (up) {
                up->setFillAmount(1);
                Engine::Ref<Engine::Image> downRef(down);
                // Runs beside the sequence, so the emblem effects below start while the bar is
                // still moving.
                Engine::Tweens::FillTo(*up, newProgress, fill)->OnComplete([downRef] {
                    SetActive(downRef.Get(), false);
                });
            }
        } else if (up) {
            up->setFillAmount(0);
            Engine::Tweens::FillTo(*up, newProgress, fill);
        }
    });
    timeline.AppendCallback([self] {
        if (GameOverNewRewardsAnimation* animation = self.Get()) {
            SetActive(animation->_progressCircle.Get(), false);
            animation->OnFireFlyAppear.Invoke();
        }
    });
    // Tweens of zero length make the swap happen at this point of the timeline. Setting the alpha
    // directly would swap the emblems while the timeline is still being built.
    const auto swapEmblems = [this, &timeline] {
        if (_newEmblemCanvasGroup) {
            timeline.Append(Engine::Tweens::FadeTo(*_newEmblemCanvasGroup, 1, 0));
        }
        if (_emblemCanvasGroup) {
            timeline.Join(Engine::Tweens::FadeTo(*_emblemCanvasGroup, 0, 0));
        }
    };
    // The swap waits for the promotion effect, and the spin starts after it, behind the new
    // emblem's appearance.
    if (Promoted()) {
        timeline.AppendInterval(GetParam("LeaguePromotionEffectDuration").Duration);
        swapEmblems();
        timeline.AppendCallback([self] {
            if (GameOverNewRewardsAnimation* animation = self.Get()) {
                animation->PositiveSpin();
                animation->OnLeagueChange.Invoke(true);
            }
        });
        AppendRankCaption(timeline, true);
    } else if (StageRose()) {
        timeline.AppendInterval(0.1F);
        timeline.AppendCallback([self] {
            if (GameOverNewRewardsAnimation* animation = self.Get()) {
                animation->PositiveSpin();
                animation->OnStageChange.Invoke(true);
            }
        });
        AppendRankCaption(timeline, true);
        timeline.AppendCallback([self] {
            if (GameOverNewRewardsAnimation* animation = self.Get()) {
                animation->OnRankStarAppear.Invoke();
            }
        });
        // The stage id comes from data and the shards from the scene, so the index is checked
        // against both ends before use.
        if (_targetStageId >= 0 && static_cast<std::size_t>(_targetStageId) < _shards.size()) {
            if (Engine::Image* shard = _shards[static_cast<std::size_t>(_targetStageId)].Get()) {
                // Activated while the timeline is built but fully transparent, so it stays unseen
                // until its fade is reached.
                shard->gameObject().SetActive(true);
                shard->setColor({1, 1, 1, 0});
                const Parameter fadeIn = GetParam("FadeInShardDuration");
                auto flash = Engine::Tweens::FadeTo(*shard, 1, fadeIn.InitValue);
                flash->SetEase(Engine::Ease::OutCubic);
                timeline.Append(flash);
            }
        }
    } else {
        // What remains is a fall. A lower league swaps the emblem, and a lower stage number fades
        // out the shard of the stage left behind; one match can do both.
        const bool leagueDown = _targetLeagueId < _initialLeagueId;
        if (leagueDown) {
            timeline.AppendInterval(GetParam("LeagueDemotionEffectDuration").Duration);
            swapEmblems();
        }
        // Falling from stage 0 into stage 2 of the league below raises the stage number, so no
        // shard fades out in that case.
        if (_targetStageId < _initialStageId && _initialStageId >= 0 &&
            static_cast<std::size_t>(_initialStageId) < _shards.size()) {
            if (Engine::Image* shard = _shards[static_cast<std::size_t>(_initialStageId)].Get()) {
                const Parameter fadeOut = GetParam("FadeOutShardDuration");
                auto fade = Engine::Tweens::FadeTo(*shard, 0, fadeOut.TargetValue);
                fade->SetEase(Engine::Ease::InCubic);
                timeline.Append(fade);
            }
        }
        timeline.AppendCallback([self, leagueDown] {
            if (GameOverNewRewardsAnimation* animation = self.Get()) {
                animation->NegativeSpin();
                (leagueDown ? animation->OnLeagueChange : animation->OnStageChange).Invoke(false);
            }
        });
        AppendRankCaption(timeline, false);
    }
    // Both fades are appended, not joined, so the old name has gone before the new one appears in
    // its place.
    if (_leagueNameCanvasGroup) {
        timeline.Append(Engine::Tweens::FadeTo(*_leagueNameCanvasGroup, GetParam("FadeOutLeagueName").TargetValue,
                                               GetParam("FadeOutLeagueName").Duration));
    }
    if (_newLeagueNameCanvasGroup) {
        timeline.Append(Engine::Tweens::FadeTo(*_newLeagueNameCanvasGroup, GetParam("FadeInLeagueName").TargetValue,
                                               GetParam("FadeInLeagueName").Duration));
    }
}

// Shows the caption for a rise or a fall: it shrinks while fading in, then grows to its resting
// size. Without a caption the fade joins whatever step was appended last.
void GameOverNewRewardsAnimation::AppendRankCaption(Engine::Sequence& timeline, bool up) {
    Engine::Text* caption = (up ? _rankUpText : _rankDownText).Get();
    Engine::CanvasGroup* group = (up ? _rankUpCanvasGroup : _rankDownCanvasGroup).Get();
    const Parameter down = GetParam("ScaleDownRankUp");
    const Parameter fade = GetParam("FadeInRankUp");
    const Parameter grow = GetParam("ScaleUpRankUp");
    if (caption) {
        timeline.Append(Engine::Tweens::ScaleTo(caption->transform(), down.TargetValue, down.Duration));
    }
    if (group) {
        timeline.Join(Engine::Tweens::FadeTo(*group, fade.TargetValue, fade.Duration));
    }
    // New cards appear together with the caption. PrepareCards sets the flag only for a higher
    // league, so a rise of stage alone does not show them.
    if (up && _newCards && _newCardsCanvasGroup) {
        timeline.Join(Engine::Tweens::FadeTo(*_newCardsCanvasGroup, fade.TargetValue, fade.Duration));
    }
    if (caption) {
        timeline.Append(Engine::Tweens::ScaleTo(caption->transform(), grow.TargetValue, grow.Duration));
    }
}

// Closes the timeline in both branches: the remaining banners, their content and, last, the coin
// increase. OnCompleted therefore waits for the increase as well.
void GameOverNewRewardsAnimation::AppendTail(Engine::Sequence& timeline) {
    Engine::Ref<GameOverNewRewardsAnimation> self(this);
    timeline.AppendCallback([self] {
        if (GameOverNewRewardsAnimation* animation = self.Get()) {
            for (const auto& banner : animation->_banners) {
                if (Engine::CanvasGroup* group = banner.Get()) {
                    // These fades run outside the sequence; the interval appended below is what
                    // gives them time before the content moves in.
                    Engine::Tweens::FadeTo(*group, 1, 0.5F);
                }
            }
            animation->OnAdditiveBunnersShown.Invoke();
        }
    });
    timeline.AppendInterval(GetParam("BannersDelay").Duration);
    const Parameter fade = GetParam("FadeInBannerContent");
    const Parameter move = GetParam("MoveBannerContent");
    if (_otherBannersCanvas) {
        timeline.Append(Engine::Tweens::FadeTo(*_otherBannersCanvas, fade.TargetValue, fade.Duration));
        timeline.Join(MoveLocalY(*_otherBannersCanvas, move.TargetValue, move.Duration));
    }
    if (_bonusDelta > 0 && !_blockCoins && _coinsBannerContent) {
        timeline.Append(_coinsBannerContent->GetIncreaseAnimation());
    }
}

// Starts the spin and the light behind a rise. Both loop without end and outlast the timeline, so
// they go into _idleTweens, which OnDestroy kills.
void GameOverNewRewardsAnimation::PositiveSpin() {
    const Parameter fadeSpin = GetParam("FadeSpin");
    const Parameter fadeLight = GetParam("FadeLight");
    const Parameter rotateSpin = GetParam("RotateZSpin");
    const Parameter rotateLight = GetParam("RotateZLight");
    for (auto [image, fade, rotate] : {std::tuple{_spinEffect.Get(), fadeSpin, rotateSpin},
                                       std::tuple{_lightEffect.Get(), fadeLight, rotateLight}}) {
        if (!image) {
            continue;
        }
        // Only the alpha is replaced, so each image keeps the tint it was given.
        Engine::Color color = image->color();
        color.a = fade.InitValue;
        image->setColor(color);
        image->gameObject().SetActive(true);
        auto pulse = Engine::Tweens::FadeTo(*image, fade.TargetValue, fade.Duration);
        pulse->SetLoops(-1, Engine::LoopType::Yoyo);
        auto turn = Engine::Tweens::LocalRotateTo(image->transform(), {0, 0, rotate.TargetValue}, rotate.Duration,
                                                  Engine::RotateMode::LocalAxisAdd);
        // Linear easing and incremental loops that add to the angle already reached make the turn
        // continue evenly, without a jump at the start of each loop.
        turn->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Incremental);
        _idleTweens.push_back(pulse);
        _idleTweens.push_back(turn);
    }
}

// The counterpart for a fall uses the spin alone, tinted red and starting fully opaque; the light
// stays as it is.
void GameOverNewRewardsAnimation::NegativeSpin() {
    Engine::Image* image = _spinEffect.Get();
    if (!image) {
        return;
    }
    const Parameter fade = GetParam("FadeSpin");
    const Parameter rotate = GetParam("RotateZSpin");
    image->setColor({1, 0, 0, 1});
    image->gameObject().SetActive(true);
    auto pulse = Engine::Tweens::FadeTo(*image, fade.TargetValue, fade.Duration);
    pulse->SetLoops(-1, Engine::LoopType::Yoyo);
    auto turn = Engine::Tweens::LocalRotateTo(image->transform(), {0, 0, rotate.TargetValue}, rotate.Duration,
                                              Engine::RotateMode::LocalAxisAdd);
    turn->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Incremental);
    _idleTweens.push_back(pulse);
    _idleTweens.push_back(turn);
}

// Counts the number from the initial to the final rating over the given time, one step per frame,
// and ends by writing the exact total.
Engine::Task<> GameOverNewRewardsAnimation::CountRating(float duration) {
    if (_ratingDelta == 0) {
        co_return;
    }
    float elapsed = 0;
    while (true) {
        // Tested before the division below, so a duration of 0 writes the total at once and
        // nothing is divided by zero.
        if (elapsed >= duration) {
            if (_trophiesText) {
                _trophiesText->setText(std::to_string(_initialRating + _ratingDelta));
            }
            co_return;
        }
        elapsed = std::clamp(elapsed + Engine::Time::deltaTime(), 0.0F, duration);
        // The cast cuts towards zero: half way through a delta of -15 the step is -7, not -8. The
        // elapsed time is clamped, so the count cannot pass the total.
        const auto counted = static_cast<std::int64_t>(static_cast<double>(_ratingDelta) * elapsed / duration);
        if (_trophiesText) {
            _trophiesText->setText(std::to_string(_initialRating + counted));
        }
        // Raised on each counted frame, even when the rounded number has not moved.
        OnRatingChange.Invoke(_ratingDelta > 0);
        co_await Engine::NextFrame();
    }
}

// Killing the sequence is not enough: the star's pulse and the fills begun in AppendChange run
// beside it, so tweens on these widgets are also killed by target.
void GameOverNewRewardsAnimation::KillTimelineTweens() {
    if (_sequence) {
        _sequence->Kill();
    }
    // Targets are compared as plain addresses. The circle is listed both as RectTransform and as
    // Transform because its anchor and rotation tweens were created on one and the other.
    for (const void* target :
         {static_cast<const void*>(_progressStar ? &_progressStar->transform() : nullptr),
          static_cast<const void*>(_progressCircle ? _progressCircle->rectTransform() : nullptr),
          static_cast<const void*>(_progressCircle ? &_progressCircle->transform() : nullptr),
          static_cast<const void*>(_progressUpFill.Get()), static_cast<const void*>(_progressDownFill.Get())}) {
        if (target) {
            Engine::Tweens::Kill(target);
        }
    }
}

// Coroutines stop as well, or CountRating would go on overwriting the number. The spin and light
// loops are left running on purpose of the caller's final picture, which SkipAllAnimation builds
// on top.
void GameOverNewRewardsAnimation::StopAnimation() {
    StopAllCoroutines();
    KillTimelineTweens();
    SetActive(_progressStar.Get(), false);
    SetActive(_progressCircle.Get(), false);
}

// Jumps to the end state. It does nothing before PlayAnimation has built a sequence or after that
// sequence has completed.
void GameOverNewRewardsAnimation::SkipAllAnimation() {
    if (!_sequence) {
        return;
    }
    // Has to come before the values below are written, or a tween still running would overwrite
    // them.
    StopAnimation();
    const Parameter scale = GetParam("ScaleDownPlace");
    const Parameter placeFade = GetParam("FadeInPlace");
    if (Engine::Text* place = _placeText.Get()) {
        place->transform().setLocalScale({scale.TargetValue, scale.TargetValue, scale.TargetValue});
        Engine::Color color = place->color();
        color.a = placeFade.TargetValue;
        place->setColor(color);
    }
    SetActive(_shine.Get(), false);
    if (_mainBanner) {
        Engine::Tweens::FadeTo(*_mainBanner, 1, 0.5F);
    }
    for (const auto& banner : _banners) {
        if (Engine::CanvasGroup* group = banner.Get()) {
            Engine::Tweens::FadeTo(*group, 1, 0.5F);
        }
    }
    const bool statistics = StatisticsBranch();
    // Which of the two small banners is visible follows the same choice as the main block.
    SetActive(_ratingBannerContent.Get(), !statistics);
    if (_statsSmallBannerContent) {
        _statsSmallBannerContent->SetActive(statistics);
    }
    if (_bonusDelta > 0 && !_blockCoins && _coinsBannerContent) {
        _coinsBannerContent->SkipAnimation();
    }
    const Parameter fade = GetParam("FadeInBannerContent");
    const Parameter move = GetParam("MoveBannerContent");
    if (statistics) {
        if (Engine::CanvasGroup* stats = _mainStatsCanvas.Get()) {
            Engine::Vector3 at = stats->transform().localPosition();
            at.y = move.TargetValue;
            stats->transform().setLocalPosition(at);
            stats->setAlpha(fade.TargetValue);
        }
    } else {
        SetAlpha(_mainBannerCanvas.Get(), fade.TargetValue);
        SetAnchoredY(_mainBannerCanvas.Get(), move.TargetValue);
        if (_trophiesText) {
            _trophiesText->setText(std::to_string(_initialRating + _ratingDelta));
        }
        // Emblems are exchanged only between leagues, as in the timeline; a change of stage keeps
        // the old emblem.
        if (_targetLeagueId != _initialLeagueId) {
            SetAlpha(_emblemCanvasGroup.Get(), 0);
            SetAlpha(_newEmblemCanvasGroup.Get(), 1);
        }
        // Needs no test for a change: if league and stage stayed the same, both captions hold the
        // same text.
        SetAlpha(_leagueNameCanvasGroup.Get(), GetParam("FadeOutLeagueName").TargetValue);
        SetAlpha(_newLeagueNameCanvasGroup.Get(), GetParam("FadeInLeagueName").TargetValue);
        if (_progressUpFill) {
            // After a change the bar belongs to the new stage, so it takes the share measured
            // there instead of the 0 or 1 at the edge of the old one.
            _progressUpFill->setFillAmount(LeagueOrStageChanged() ? _newTargetProgressValue : _targetProgressValue);
        }
        // The completion callback that would have hidden this fill may have been killed with its
        // tween.
        SetActive(_progressDownFill.Get(), false);
        if (LeagueOrStageChanged()) {
            const bool up = Promoted() || StageRose();
            const float grown = GetParam("ScaleUpRankUp").TargetValue;
            const float alpha = GetParam("FadeInRankUp").TargetValue;
            if (Engine::Text* caption = (up ? _rankUpText : _rankDownText).Get()) {
                caption->transform().setLocalScale({grown, grown, grown});
            }
            SetAlpha((up ? _rankUpCanvasGroup : _rankDownCanvasGroup).Get(), alpha);
            if (up && _newCards) {
                SetAlpha(_newCardsCanvasGroup.Get(), alpha);
            }
        }
    }
    SetAlpha(_otherBannersCanvas.Get(), fade.TargetValue);
    SetAnchoredY(_otherBannersCanvas.Get(), move.TargetValue);
    // The sequence was killed before its end, so completion is reported from here and listeners
    // can go on as after a full run.
    OnCompleted.Invoke();
}

// Also stops the loops that SkipAllAnimation leaves alone, the blocked overlays and the rays. It
// sets no end state and does not raise OnCompleted.
void GameOverNewRewardsAnimation::StopAllAnimation() {
    if (_coinsBannerContent) {
        _coinsBannerContent->StopBlockedAnimation();
    }
    if (_keysBannerContent) {
        _keysBannerContent->StopAnimation();
    }
    if (_tweenController) {
        _tweenController->Kill(RaysFade);
    }
    StopAnimation();
}

// Restarts what StopAllAnimation stopped and what has no end state of its own. The overlays come
// back only on banners PrepareBanners marked as blocked.
void GameOverNewRewardsAnimation::ReplayIdleAnimations() {
    if (_coinsBannerContent && _coinsBannerContent->Blocked) {
        _coinsBannerContent->ReplayBlockedAnimation();
    }
    if (_keysBannerContent && _keysBannerContent->Blocked) {
        _keysBannerContent->ReplayAnimation();
    }
    PlayRays();
}

// Restart makes each round begin from the first value again, where the rays swing back and forth.
void GameOverNewRewardsAnimation::PlayShowTeleportAnimation() {
    if (auto* controller = _tweenController.Get()) {
        controller->Init(TeleportingToBackText);
        if (const auto text = controller->Play(TeleportingToBackText)) {
            text->SetLoops(-1, Engine::LoopType::Restart);
        }
    }
}

// This loop is not stored in _idleTweens; OnHideTeleportText ends it through its target.
void GameOverNewRewardsAnimation::PlayTeleportSpin() {
    if (Engine::RectTransform* spin = _teleportingSpin.Get()) {
        const Parameter rotate = GetParam("RotateZTeleportSpin");
        auto turn = Engine::Tweens::LocalRotateTo(*spin, {0, 0, rotate.TargetValue}, rotate.Duration,
                                                  Engine::RotateMode::LocalAxisAdd);
        turn->SetEase(Engine::Ease::Linear).SetLoops(-1, Engine::LoopType::Incremental);
    }
}

void GameOverNewRewardsAnimation::OnHideTeleportText() {
    if (_teleportingSpin) {
        // The cast yields the address of the Transform part, because tweens are looked up by plain
        // address and the rotation was created on a transform.
        Engine::Tweens::Kill(&static_cast<Engine::Transform&>(*_teleportingSpin));
    }
    if (_tweenController) {
        _tweenController->Kill(TeleportingToBackText);
    }
}

// Reveals the last three characters of the text step by step as the value rises from 0 to 3; the
// rest stays visible throughout.
void GameOverNewRewardsAnimation::AnimateTeleportText(float value) {
    Engine::Text* text = _teleportingToBackText.Get();
    if (!text) {
        return;
    }
    // The full text is kept on the first call, since the widget holds a shortened copy afterwards.
    if (_teleportText.empty()) {
        _teleportText = text->text();
    }
    const std::string& full = _teleportText;
    const auto length = static_cast<std::int64_t>(full.size());
    // For 11 characters, 0 shows 8, 1.2 rounds up to 2 and shows 10, and 3 shows all 11. The clamp
    // covers texts shorter than three characters and values beyond 3. Lengths are in bytes, so the
    // last three characters have to be single-byte ones.
    const std::int64_t shown =
        std::clamp<std::int64_t>(length - 3 + static_cast<std::int64_t>(std::ceil(value)), 0, length);
    text->setText(full.substr(0, static_cast<std::size_t>(shown)));
}

void GameOverNewRewardsAnimation::PlayButtonAnimation() {
    if (Engine::CanvasGroup* button = _nextButton.Get()) {
        const Parameter move = GetParam("MoveXNextButton");
        const Parameter fade = GetParam("FadeInNextButton");
        Engine::Vector3 end = button->transform().localPosition();
        // Measured from the position saved in Start, so Start must have run; y and z stay where
        // they are now.
        end.x = _buttonInitialPosition.x + move.TargetValue;
        Engine::Tweens::LocalMoveTo(button->transform(), end, move.Duration);
        Engine::Tweens::FadeTo(*button, fade.TargetValue, fade.Duration);
    }
}

void GameOverNewRewardsAnimation::PlayShowInfo() {
    if (Engine::Text* info = _infoText.Get()) {
        // Made white and transparent first, so the one-second fade starts from nothing on each
        // call.
        info->setColor({1, 1, 1, 0});
        Engine::Tweens::FadeTo(*info, 1, 1);
    }
}

} // namespace VT
