#pragma once

// Keeps one overhead health bar per avatar of the avatars controller's list, and every quarter second puts
// the bars in drawing order by score, so the local player's bar is drawn last, on top.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class Player;
}

namespace VT::Hud {

class HPBar;
class ModifierState;

class PlayerBarController : public Engine::MonoBehaviour {
public:
    static constexpr float StartRefillDelay = 2.0F;
    static constexpr float ReorderInterval = 0.25F;
    static constexpr float RetryInterval = 0.2F;
    static constexpr float BarDelay = 2.0F;

    // Where the bars go, and what makes one (the bar's template).
    Engine::Ref<Engine::Transform> _hpBarParent;
    std::function<HPBar&(Engine::Transform& parent)> BarTemplate;

    const std::vector<Engine::Ref<HPBar>>& HpBars() const { return hpBars; }
    // The status banner on the first bar of this player; none without one.
    ModifierState* GetModifierState(const VT::Player* player) const;
    // -1, 0 or 1 as a's score is below, equal to or above b's.
    static int HPBarComparison(const HPBar& a, const HPBar& b);
    const std::vector<std::uint32_t>& AvatarLookup() const { return avatarLookup; }
    // Every bar made again from the synchronised list; and every bar gone.
    void Refill();
    void ClearHpBars();
    // Every bar's status time left shown if it was hidden and hidden if it was shown.
    void SetActiveDuration();
    // Shows or hides the bars of human players and of bots; only the tutorial's controller does.
    virtual void TutorialChangeVisibility(bool /*player*/, bool /*bot*/) {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Run();
    Engine::Task<> Reorder();
    Engine::Task<> WaitAndAdd(std::uint32_t netId);
    Engine::Task<> AddHpBar(Engine::Ref<VT::Player> player);
    void SyncListChanged(Engine::SyncListOperation op, int index);
    void AddAvatar(std::uint32_t netId);
    void RemovedAvatar(std::uint32_t netId);
    void RefillIfCountsDiffer();

    std::vector<Engine::Ref<HPBar>> hpBars;
    std::vector<std::uint32_t> avatarLookup;
    // The tasks still waiting to add a bar, by net id.
    std::vector<std::pair<std::uint32_t, Engine::TaskHandle>> _pending;
    Engine::SyncListUInt::Callback _chained;
    bool _hooked = false;
};

} // namespace VT::Hud
