#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class GameObject;
}

namespace VT::MainMenu {

class ITopService;
class LeagueInfoWindowPresenter;
class TopSystem;
class TopSystemAccess;

// Wires the leagues unit in its container: the top system and its access, the league panel with its model
// and view, and the trophy road window as the panel opens it.
class LeaguesUnitInstaller : public Engine::MonoInstaller {
public:
    // In place of the backend registry's top service, when set.
    ITopService* _topService = nullptr;
    Engine::Ref<TopSystem> _topSystem;
    Engine::Ref<TopSystemAccess> _topSystemAccess;
    Engine::Ref<LeagueInfoWindowPresenter> _leagueInfoWindow;

    void InstallBindings() override;
};

// The turn of a leaders board's loading spinner, in degrees per second.
inline constexpr float LoadingSpinnerSpeed = 180.0F;
// The fade-in of a leaders board's loading, in seconds.
inline constexpr float LoadingFadeDuration = 0.3F;

// Builds the leagues unit under the menu's canvas: the promotion model with the trophy unlock listener,
// the top system, the leaders models, the league panel, the league window (closed), the leagues intro
// pop-up and the league information window (closed). Returns the unit's root ("Leagues").
Engine::GameObject& AddLeagues(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
