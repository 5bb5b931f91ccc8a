#pragma once

// The battle window's standing: the league emblem, the real rating and the fill through the current stage,
// kept current while the rating or the league changes; and the holder of the tournament-mode objects.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class Text;
} // namespace Engine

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

// Adds the standing and the tournament objects' holder to the battle window.
void AddBattleWindowRating(Engine::GameObject& battleWindow);

} // namespace VT::MainMenu
