#pragma once

#include "data/records/ViewRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/SyncList.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchEventRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Transform;
} // namespace Engine

namespace VT {

class Player;

// One avatar's speech balloon: the icon of its last quote pops in, holds and fades. It turns transparent while
// the avatar is invisible, vanishes at a knock-down and ends with the avatar's death.
class PlayerBaloon : public Engine::MonoBehaviour {
public:
    static constexpr float PopIn = 0.25F;
    static constexpr float Hold = 3.0F;
    static constexpr float FadeOut = 0.5F;

    Engine::Ref<Engine::Image> _emoji;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;

    bool Active() const { return _active; }
    std::uint32_t Id() const { return _id; }
    VT::Player* Player() const { return _player.Get(); }
    void Player(VT::Player* player);
    std::optional<DataContainers::QuoteId> Quote() const { return _quote; }
    void Show(const DataContainers::QuotesData::QuoteProperties& quote);
    void Fade();
    void Destroy();

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnInvisibleEnter();
    void OnInvisibleExit();
    void OnKnockDown(const Gameplay::Model::DeathData& data);
    void Unsubscribe();
    void Opacity(float alpha);

    Engine::Ref<VT::Player> _player;
    bool _active = false;
    std::uint32_t _id = 0;
    bool _isVisible = true;
    bool _subscribed = false;
    std::optional<DataContainers::QuoteId> _quote;
};

// The speech balloons over the avatars: one per avatar of the match's avatar list, kept in step with the list.
// An automatic quote never replaces a balloon that is showing.
class PlayerBaloonsController : public Engine::MonoBehaviour {
public:
    static constexpr const char* ShowSound = "event:/PLAYER/hud/interface_chatwheel_app";
    static constexpr float RetryInterval = 0.2F;
    static constexpr float RebuildCheckDelay = 2.0F;

    static PlayerBaloonsController* Instance() { return _instance->Get(); }

    // Makes one balloon under the parent.
    std::function<PlayerBaloon&(Engine::Transform& parent)> _baloonTemplate;
    Engine::Ref<Engine::RectTransform> _baloonParent;

    PlayerBaloonsController();
    ~PlayerBaloonsController() override;

    void Say(std::uint32_t playerId, const DataContainers::QuotesData::QuoteProperties& quote, bool automatic);
    // The quote the avatar's balloon shows, if any.
    std::optional<DataContainers::QuoteId> Showing(std::uint32_t playerId) const;
    PlayerBaloon* BaloonOf(std::uint32_t playerId) const;
    std::size_t Count() const { return baloons.size(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartUp();
    Engine::Task<> WaitAndAdd(std::uint32_t netId);
    void SyncListChanged(Engine::SyncListOperation op, int index);
    void AddAvatar(std::uint32_t netId);
    void AddBaloon(VT::Player& player);
    void RemoveAvatar(std::uint32_t netId);
    void DestroyAll();
    void RebuildIfCountsDiffer();
    void Rebuild();

    std::vector<Engine::Ref<PlayerBaloon>> baloons;
    std::map<std::uint32_t, Engine::Ref<PlayerBaloon>> baloonsLookup;
    std::vector<std::uint32_t> avatarLookup;
    bool _hooked = false;

    static Engine::PerWorld<Engine::Ref<PlayerBaloonsController>> _instance;
};

} // namespace VT
