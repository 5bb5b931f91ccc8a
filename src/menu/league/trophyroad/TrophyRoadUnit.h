#pragma once

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace Engine {
class GameObject;
}

namespace VT::Customization {
class CustomizationHelper;
}

namespace VT::MainMenu {

class AvatarTrophyClaimWindowPresenter;
class CardTrophyClaimWindowPresenter;
class SeasonResultWindowPresenter;
class SkinTrophyClaimWindowPresenter;
class TrophyRoadAccessor;
class TrophyRoadHelper;
class TrophyRoadWindowPresenter;

// Wires the trophy road unit in its container: the road model, the window with its scroll and cells, the
// friends on the road, the main-screen button and the claim windows.
class ITrophyRoadService;
class IFriends;

class TrophyRoadUnitInstaller : public Engine::MonoInstaller {
public:
    // In place of the backend registry's trophy road service and the menu's friends controller, when set.
    ITrophyRoadService* _trophyRoadService = nullptr;
    IFriends* _friends = nullptr;
    Engine::Ref<TrophyRoadWindowPresenter> _windowPresenter;
    Engine::Ref<TrophyRoadHelper> _trophyRoadHelper;
    Engine::Ref<TrophyRoadAccessor> _accessor;
    Engine::Ref<AvatarTrophyClaimWindowPresenter> _avatarClaimWindow;
    Engine::Ref<CardTrophyClaimWindowPresenter> _cardClaimWindow;
    Engine::Ref<SkinTrophyClaimWindowPresenter> _skinClaimWindow;
    Engine::Ref<SeasonResultWindowPresenter> _seasonResultWindow;
    // The skin cells' question point about the player's customization items.
    Engine::Ref<Customization::CustomizationHelper> _customizationHelper;

    void InstallBindings() override;
};

class UILeagueIcon;

// A league emblem with its orb and master forms, three stage shards and its rank label, on the object.
UILeagueIcon* AddLeagueIcon(Engine::GameObject& root);

// The templates of the league information window's chests, spells and chest hint.
void RegisterLeagueInfoTemplates();

// The templates of the road's cells, map pages and friend avatars.
void RegisterTrophyRoadTemplates();

// Builds the trophy road unit under the menu's canvas (its own container under the scene's): the window,
// closed, with the road and the map, the main-screen button and the claim windows. Returns the unit's root
// ("TrophyRoad").
Engine::GameObject& AddTrophyRoad(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
