#pragma once

// The team match's top panel: one item per player, allies in one row and enemies in the other, by colour
// index. Each shows the avatar picture, a spirit look with a resurrection fill that follows the server's
// progress, death and disconnection markers and the offered super spell's picture. In every other mode, and
// without a local avatar, the panel switches itself off.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
} // namespace Engine

namespace VT {
class Player;
class ObjectiveCrystals;
namespace Gameplay::Model {
class DamageAgent;
class RecoverSpiritBehaviour;
} // namespace Gameplay::Model
} // namespace VT

namespace VT::Hud {

class PlayerIcon;
class PlayerStatusBasedColor;
class SecondaryManaBar;

class TopHUDPlayersPanelItem : public Engine::MonoBehaviour {
public:
    static constexpr float CatchUp = 0.5F;

    Engine::Ref<Engine::Image> Avatar;
    Engine::Ref<Engine::Image> AvatarSpirit;
    Engine::Ref<Engine::Image> Resurrection;
    Engine::Ref<Engine::Image> SuperSpell;
    Engine::Ref<Engine::Image> RessurectEffect;
    Engine::Ref<Engine::CanvasGroup> ResurrectionGroup;
    Engine::Ref<Gameplay::Model::RecoverSpiritBehaviour> RecoverSpiritBehaviour;
    float ResurrectionTimer = 0;
    Engine::Ref<Engine::CanvasGroup> DeathStatus;
    Engine::Ref<Engine::GameObject> DisconnectStatus;
    Engine::Ref<Engine::Image> Chance;
    // The frame tinted by the player's relationship to the local user.
    Engine::Ref<PlayerStatusBasedColor> _frame;
    // Found among the item's children, inactive ones included, when first needed.
    Engine::Ref<Hud::SecondaryManaBar> SecondaryManaBar;
    bool IsActive = false;

    PlayerStatusBasedColor* Frame() const { return _frame.Get(); }

    // Binds the player; false when no avatar picture was found (the item stays on, unbound).
    bool Bind(Player& player, float resurrectTime);
    // The per-frame progress step.
    void Progress(float deltaTime, float resurrectTime);

    void OnBecameSpirit(Gameplay::Model::SpiritData data);
    void OnResurrect(std::vector<std::uint32_t> helpers);
    void OnDied();
    void PlayerConnectedChangedHandler(Player* player);
    void ShowExtraAbility(std::uint32_t abilityId);
    void HideExtraAbility();

protected:
    void OnDestroy() override;

private:
    void OnOffered(std::vector<std::uint32_t> offered, std::uint32_t next);
    void Unbind();

    Engine::Ref<Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
    Engine::Ref<ObjectiveCrystals> _crystals;
};

class TopHUDPlayersPanel : public Engine::MonoBehaviour {
public:
    static constexpr float StartWait = 4.0F;
    static constexpr float FadeIn = 1.0F;

    std::vector<Engine::Ref<TopHUDPlayersPanelItem>> _allyItems;
    std::vector<Engine::Ref<TopHUDPlayersPanelItem>> _enemyItems;

    void InitItem(Player& player);
    void UpdateItems(const std::vector<Engine::Ref<TopHUDPlayersPanelItem>>& items);
    float ResurrectTime() const { return _resurrectTime; }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> Run();

    float _resurrectTime = 0;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

} // namespace VT::Hud
