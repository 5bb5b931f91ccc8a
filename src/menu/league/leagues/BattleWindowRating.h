#pragma once

// The battle window's standing: the league emblem, the real rating and the fill through the current stage,
// kept current while the rating or the league changes; the holder of the tournament-mode objects; and the
// appear animations of the bottom panel's icons and of the tomes, built from named tweens.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Sequence;
class Text;
} // namespace Engine

namespace VT::TweenControllerClasses {
class TweenController;
}

namespace VT {
class LeagueModel;
class ProfileModel;
} // namespace VT

namespace VT::MainMenu {

class UILeagueIcon;

class CurrentProfileRating : public Engine::MonoBehaviour {
public:
    Engine::Ref<UILeagueIcon> _leagueIcon;
    Engine::Ref<Engine::Text> _ratingText;
    Engine::Ref<Engine::Image> _fillImage;
    std::string _raitingTextFormat = "{0}";

    void Init(const ProfileModel& profile);
    void OnRatingChanged() { Refresh(); }
    void OnStageIdChanged() { Refresh(); }
    void OnNumberChanged() { Refresh(); }

    // The fill through a stage, unclamped; a stage whose bounds are equal fills 0.
    static float StageFill(std::int64_t rating, std::pair<std::int32_t, std::int32_t> range);

protected:
    void Start() override;
    void OnDestroy() override { *_alive = false; }

private:
    Engine::Task<> Follow();
    void FollowLeague(const std::shared_ptr<LeagueModel>& league);
    void Refresh();

    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Handlers on a league the profile has replaced check this token and stay quiet.
    std::shared_ptr<int> _leagueToken = std::make_shared<int>(0);
};

// Holds the objects meant for the tournament mode; the profile's flag is followed, and switches nothing.
class TournamentObjectEnabler : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _activateObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _deactivateObjects;

    void SetTutorialObjectsActive(bool value);
    bool Following() const { return _following; }

protected:
    void Start() override;
    void OnDestroy() override { *_alive = false; }

private:
    Engine::Task<> Follow();

    bool _following = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The bottom panel's icons, left and right, appearing pair after pair.
class BottomPanelAppearAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
    std::int32_t _leftIconCount = 0;
    std::int32_t _rightIconCount = 0;

    void InitAppear();
    // Not started.
    std::shared_ptr<Engine::Sequence> PlayAppear();
    void TestPlayAppear();
};

// The tomes with their buttons: the new appear animation, and the one a swipe tap plays.
class TomeAppearAnimation : public Engine::MonoBehaviour {
public:
    Engine::Ref<TweenControllerClasses::TweenController> _tweenController;
    std::int32_t _tomeCount = 0;
    float _swipeTapDelay = 0.0F;
    float _buttonAppearDelay = 0.0F;

    void InitAppear();
    // Not started.
    std::shared_ptr<Engine::Sequence> PlayAppear();
    void PlaySwipeTap(bool on);
    void TestInitAppear() { InitAppear(); }
    void TestPlayAppear();
    bool Prepared() const { return _prepared; }

protected:
    void OnDestroy() override;

private:
    bool _prepared = false;
    std::shared_ptr<Engine::Sequence> _swipeTap;
};

// Adds the standing, the tournament objects' holder and the appear animations to the battle window.
void AddBattleWindowRating(Engine::GameObject& battleWindow);

} // namespace VT::MainMenu
