/*
 * Keeps a rating text, a league icon and a stage bar in step with the current profile, and
 * assembles the battle window's appear animations from tweens looked up by name.
 * CurrentProfileRating waits in a coroutine for a profile, subscribes to its league and rating,
 * and sends every change through Refresh to Init, which redraws the whole view. Its handlers are
 * never unsubscribed; a shared alive flag and a per-league token tell them when to do nothing. The
 * animation classes prepare tweens in InitAppear and join them in PlayAppear into a paused
 * sequence that the caller starts. AddBattleWindowRating creates the components and connects their
 * references.
 */
#include "menu/league/leagues/BattleWindowRating.h"

#include "app/TweenController.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"

#include "menu/league/trophyroad/UILeagueIcon.h"
#include "profile/model/LeagueModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include <algorithm>
#include <string>

namespace VT::MainMenu {

// Both differences become doubles before the division, so the fraction is kept. With the range
// 1000 to 1500, a rating of 1250 gives 0.5, 1600 gives 1.2 and 900 gives -0.2.
float CurrentProfileRating::StageFill(std::int64_t rating, std::pair<std::int32_t, std::int32_t> range) {
    const auto [x, y] = range;
    // An empty range would otherwise divide by zero and hand the image an infinity or NaN.
    if (y == x) {
        return 0.0F;
    }
    return static_cast<float>(static_cast<double>(rating - x) / static_cast<double>(y - x));
}

// Each part is drawn independently, so a missing reference skips only that part. Without a league
// the icon gets 0 and 0 and the rating is still written.
void CurrentProfileRating::Init(const ProfileModel& profile) {
    const auto& league = profile.League().Value();
    if (UILeagueIcon* icon = _leagueIcon.Get()) {
        icon->Init(league ? league->Number().Value() : 0, league ? league->StageId().Value() : 0);
    }
    if (Engine::Text* text = _ratingText.Get()) {
        std::string shown = _raitingTextFormat;
        const std::string value = std::to_string(profile.RealRating().Value());
        // Only the first placeholder is replaced, and 3 is the length of "{0}". The format
        // "<sprite=0> {0}" with a rating of 1250 becomes "<sprite=0> 1250"; a format without the
        // placeholder gives way to the bare number.
        const std::size_t at = shown.find("{0}");
        shown = at == std::string::npos ? value : shown.replace(at, 3, value);
        text->setText(shown);
    }
    // With no league there is no stage range to measure against, so the bar keeps its previous
    // amount.
    if (Engine::Image* fill = _fillImage.Get(); fill && league) {
        fill->setFillAmount(StageFill(profile.RealRating().Value(), league->GetStageRange()));
    }
}

void CurrentProfileRating::Refresh() {
    // The local shared pointer keeps the profile alive while Init reads it. With no current
    // profile the view stays as it was.
    if (std::shared_ptr<ProfileModel> profile = VT::Profile::Current()) {
        Init(*profile);
    }
}

void CurrentProfileRating::Start() {
    StartCoroutine(Follow());
}

// The waits run in this order so that a current profile is asked for only once its holder exists.
// Subscriptions are made once, to the profile found at that moment.
Engine::Task<> CurrentProfileRating::Follow() {
    Engine::WaitUntil holder([] { return VT::Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil current([] { return VT::Profile::Current() != nullptr; });
    co_await current;
    std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    // The profile may outlive this component: its handlers check that the view is still there.
    profile->League().OnChanged() +=
        [this, alive = _alive](std::shared_ptr<LeagueModel>, std::shared_ptr<LeagueModel> league) {
            // The flag is captured as a shared pointer, so it can still be read after the
            // component is gone, when this no longer can. OnDestroy sets it to false.
            if (*alive) {
                FollowLeague(league);
            }
        };
    // The handler above serves later changes, so the league the profile already has is followed by
    // hand.
    FollowLeague(profile->League().Value());
    profile->RealRating().OnChanged() += [this, alive = _alive](std::int64_t, std::int64_t) {
        if (*alive) {
            OnRatingChanged();
        }
    };
    Refresh();
}

// Called for the first league and again for each replacement, including a change to no league at
// all, which still silences the old handlers and redraws.
void CurrentProfileRating::FollowLeague(const std::shared_ptr<LeagueModel>& league) {
    // Replacing the token drops its only strong reference, so the weak copies held by earlier
    // handlers expire. If the profile goes from one league to another and back, the first league
    // then carries two pairs of handlers, but only the newest pair reacts.
    _leagueToken = std::make_shared<int>(0);
    if (league) {
        // Builds one handler per observed value; the stage argument picks which change method it
        // calls. Only a weak token is captured, since a strong one would keep the old handlers
        // active.
        auto follow = [this, alive = _alive, token = std::weak_ptr<int>(_leagueToken)](bool stage) {
            return [this, alive, token, stage](std::int32_t, std::int32_t) {
                if (*alive && !token.expired()) {
                    stage ? OnStageIdChanged() : OnNumberChanged();
                }
            };
        };
        league->StageId().OnChanged() += follow(true);
        league->Number().OnChanged() += follow(false);
    }
    Refresh();
}

// The two lists are switched in opposite directions, and references whose object is gone are
// skipped.
void TournamentObjectEnabler::SetTutorialObjectsActive(bool value) {
    for (const auto& object : _activateObjects) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(value);
        }
    }
    for (const auto& object : _deactivateObjects) {
        if (Engine::GameObject* live = object.Get()) {
            live->SetActive(!value);
        }
    }
}

void TournamentObjectEnabler::Start() {
    StartCoroutine(Follow());
}

Engine::Task<> TournamentObjectEnabler::Follow() {
    Engine::WaitUntil holder([] { return VT::Profile::Instance() != nullptr; });
    co_await holder;
    Engine::WaitUntil current([] { return VT::Profile::Current() != nullptr; });
    co_await current;
    // The flag is followed; as the battle window is set up, it switches no object.
    VT::Profile::Current()->TournamentModeIsActive().OnChanged() += [alive = _alive](bool, bool) { (void)alive; };
    // Set only after the subscription, so Following() stays false during both waits.
    _following = true;
}

namespace {

// Indices count from zero: "MoveLeftIcon" with 2 gives "MoveLeftIcon2". The names must match those
// the tween controller knows.
std::string TweenId(const char* prefix, std::int32_t index) {
    return prefix + std::to_string(index);
}

} // namespace

void BottomPanelAppearAnimation::InitAppear() {
    TweenControllerClasses::TweenController* tweens = _tweenController.Get();
    if (!tweens) {
        return;
    }
    // The loop runs to the longer side and each side checks its own count. With 3 left and 1 right
    // icons, index 0 prepares both sides and indices 1 and 2 only the left.
    for (std::int32_t i = 0; i < std::max(_leftIconCount, _rightIconCount); ++i) {
        if (i < _leftIconCount) {
            tweens->Init(TweenId("MoveLeftIcon", i));
            tweens->Init(TweenId("FadeInLeftIcon", i));
        }
        if (i < _rightIconCount) {
            tweens->Init(TweenId("MoveRightIcon", i));
            tweens->Init(TweenId("FadeInRightIcon", i));
        }
    }
}

// Tweens of one index are joined and so run together, while the steps are appended and so run one
// after another. The result is never null, even without a controller, so callers may chain Play()
// directly.
std::shared_ptr<Engine::Sequence> BottomPanelAppearAnimation::PlayAppear() {
    auto sequence = Engine::Tweens::NewSequence();
    sequence->Pause();
    TweenControllerClasses::TweenController* tweens = _tweenController.Get();
    if (!tweens) {
        return sequence;
    }
    for (std::int32_t i = 0; i < std::max(_leftIconCount, _rightIconCount); ++i) {
        auto step = Engine::Tweens::NewSequence();
        // A name that yields no tween is left out, and the rest of the step still plays.
        auto add = [&step](const std::shared_ptr<Engine::Tween>& tween) {
            if (tween) {
                step->Join(tween);
            }
        };
        if (i < _leftIconCount) {
            add(tweens->Play(TweenId("FadeInLeftIcon", i)));
            add(tweens->PlaySequence(TweenId("MoveLeftIcon", i)));
        }
        if (i < _rightIconCount) {
            add(tweens->Play(TweenId("FadeInRightIcon", i)));
            add(tweens->PlaySequence(TweenId("MoveRightIcon", i)));
        }
        sequence->Append(step);
    }
    return sequence;
}

void BottomPanelAppearAnimation::TestPlayAppear() {
    InitAppear();
    PlayAppear()->Play();
}

void TomeAppearAnimation::InitAppear() {
    if (TweenControllerClasses::TweenController* tweens = _tweenController.Get()) {
        for (std::int32_t i = 0; i < _tomeCount; ++i) {
            tweens->Init(TweenId("NewScaleInTome", i));
            tweens->Init(TweenId("NewFadeInButtons", i));
        }
    }
    // Set even without a controller. From here PlaySwipeTap does nothing until the callback at the
    // end of the PlayAppear sequence clears the flag.
    _prepared = true;
}

// The order is all tomes scaling in together, a pause of _buttonAppearDelay, all buttons fading in
// together, then the callback.
std::shared_ptr<Engine::Sequence> TomeAppearAnimation::PlayAppear() {
    auto sequence = Engine::Tweens::NewSequence();
    sequence->Pause();
    TweenControllerClasses::TweenController* tweens = _tweenController.Get();
    // Without a controller the loop body never runs, but the empty group is still appended, so the
    // sequence still reaches the callback that clears _prepared.
    auto joinAll = [&](const char* prefix) {
        auto group = Engine::Tweens::NewSequence();
        for (std::int32_t i = 0; tweens && i < _tomeCount; ++i) {
            if (auto tween = tweens->Play(TweenId(prefix, i))) {
                group->Join(tween);
            }
        }
        sequence->Append(group);
    };
    joinAll("NewScaleInTome");
    sequence->AppendInterval(_buttonAppearDelay);
    joinAll("NewFadeInButtons");
    // The sequence can outlive the component, so the callback holds a checked reference in place
    // of a raw this.
    sequence->AppendCallback([self = Engine::Ref<TomeAppearAnimation>(this)] {
        if (TomeAppearAnimation* live = self.Get()) {
            live->_prepared = false;
        }
    });
    return sequence;
}

void TomeAppearAnimation::PlaySwipeTap(bool on) {
    // Keeps the swipe animation from touching the tomes while the appear animation is prepared or
    // playing.
    if (_prepared) {
        return;
    }
    TweenControllerClasses::TweenController* tweens = _tweenController.Get();
    if (!tweens) {
        return;
    }
    for (std::int32_t i = 0; i < _tomeCount; ++i) {
        tweens->Init(TweenId("ScaleInTome", i));
        tweens->Init(TweenId("MoveButtons", i));
        tweens->Init(TweenId("FadeInButtons", i));
    }
    if (!on) {
        return;
    }
    // The earlier sequence is stopped before a new one is built, so that two of them don't drive
    // the same tomes.
    if (_swipeTap) {
        _swipeTap->Kill();
    }
    // Kept in a member so that the next swipe or OnDestroy can kill it. The delay comes once,
    // ahead of the first tome.
    _swipeTap = Engine::Tweens::NewSequence();
    _swipeTap->AppendInterval(_swipeTapDelay);
    for (std::int32_t i = 0; i < _tomeCount; ++i) {
        auto tome = Engine::Tweens::NewSequence();
        for (const char* prefix : {"ScaleInTome", "MoveButtons", "FadeInButtons"}) {
            if (auto tween = tweens->Play(TweenId(prefix, i))) {
                tome->Join(tween);
            }
        }
        // The three tweens of one tome run together, and the tomes follow each other in index
        // order.
        _swipeTap->Append(tome);
    }
}

void TomeAppearAnimation::TestPlayAppear() {
    InitAppear();
    PlayAppear()->Play();
}

void TomeAppearAnimation::OnDestroy() {
    if (_swipeTap) {
        _swipeTap->Kill();
    }
}

void AddBattleWindowRating(Engine::GameObject& battleWindow) {
    Engine::GameObject& standing = Engine::CreateUIChild(battleWindow, "CurrentProfileRating");
    auto* rating = standing.AddComponent<CurrentProfileRating>();
    Engine::GameObject& emblem = Engine::CreateUIChild(standing, "LeagueIcon");
    auto* icon = emblem.AddComponent<UILeagueIcon>();
    icon->_rankDisplay = Engine::CreateUIChild(emblem, "Rank").AddComponent<Engine::Text>();
    rating->_leagueIcon = icon;
    rating->_ratingText = Engine::CreateUIChild(standing, "Rating").AddComponent<Engine::Text>();
    rating->_raitingTextFormat = "<sprite=0> {0}";
    auto* fill = Engine::CreateUIChild(standing, "StageBar").AddComponent<Engine::Image>();
    fill->setType(Engine::Image::Type::Filled);
    rating->_fillImage = fill;
    battleWindow.AddComponent<TournamentObjectEnabler>();
    // The icons, tomes and their tweens are the window's scene data; without them the animations are empty.
    auto* tweens = battleWindow.AddComponent<TweenControllerClasses::TweenController>();
    // Both animations share one controller; their name prefixes differ, so their tweens don't
    // collide. The icon and tome counts are left at their default of 0 here.
    battleWindow.AddComponent<BottomPanelAppearAnimation>()->_tweenController = tweens;
    battleWindow.AddComponent<TomeAppearAnimation>()->_tweenController = tweens;
}

} // namespace VT::MainMenu
