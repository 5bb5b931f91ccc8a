#pragma once

// The keys (and amulets) earned in a match fly from a spawn point to their slot one by one: each fans out,
// pauses and flies in, and only its arrival adds it to the slot's bar. A flight waits while a window covers
// the menu, except during the hard tutorial.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/chests/ChestSlots.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class IPlayerClientDataAdapter;
class UISoundPlayer;
} // namespace VT

namespace VT::MainMenu::Lootbox {

class IBarPresenter;
class ILootboxPanelPresenter;

struct AnimationParams {
    // The flying item's object template.
    std::string Template;
    float SpawnRadius = 0.0F;
    float StartInterval = 0.0F;
    float StartScale = 1.0F;
    float FirstMoveDuration = 0.0F;
    float FirstMoveScale = 1.0F;
    float WaitDuration = 0.0F;
    float SecondMoveScale = 1.0F;
    Engine::AnimationCurve FirstScaleCurve = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    Engine::AnimationCurve SecondScaleCurve = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    float SecondMoveDuration = 0.0F;
    Engine::AnimationCurve SecondMoveCurveX = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
    Engine::AnimationCurve SecondMoveCurveY = Engine::AnimationCurve::Linear(0.0F, 0.0F, 1.0F, 1.0F);
};

class IKeyFlyAnimationData {
public:
    virtual ~IKeyFlyAnimationData() = default;
    virtual std::int32_t KeyCounter() const = 0;
    virtual std::int32_t KeyTotalCount() const = 0;
    virtual Engine::GameObject* KeyObject() const = 0;
    virtual Engine::Transform* TargetTransform() const = 0;
    virtual std::int32_t TotalKeysForChest() const = 0;
    // The target in the holder's local space.
    virtual Engine::Vector3 GetTargetPosition(const Engine::Transform& animationElementsHolder) const = 0;
    // Where the item pauses: spread round its spawn point by its place in the flight.
    virtual Engine::Vector3 GetFirstMovePosition(float spawnRadius) const = 0;
};

class KeyFlyAnimationData final : public IKeyFlyAnimationData {
public:
    KeyFlyAnimationData(Engine::GameObject* keyObject, Engine::Transform* target, std::int32_t counter,
                        std::int32_t total, std::int32_t keysForChest);

    std::int32_t KeyCounter() const override { return _counter; }
    std::int32_t KeyTotalCount() const override { return _total; }
    Engine::GameObject* KeyObject() const override { return _keyObject.Get(); }
    Engine::Transform* TargetTransform() const override { return _target.Get(); }
    std::int32_t TotalKeysForChest() const override { return _keysForChest; }
    Engine::Vector3 GetTargetPosition(const Engine::Transform& animationElementsHolder) const override;
    Engine::Vector3 GetFirstMovePosition(float spawnRadius) const override;

private:
    Engine::Ref<Engine::GameObject> _keyObject;
    Engine::Ref<Engine::Transform> _target;
    std::int32_t _counter;
    std::int32_t _total;
    std::int32_t _keysForChest;
};

// What may hold a flight back beyond the menu's own windows: the match report handling since the return
// from a match, and its window (set by the client's assembly; nothing holds while unset).
struct KeyFlightGate {
    static inline Engine::PerWorld<std::function<bool()>> MatchReportBusy;
};

class ILootboxKeyAnimationView {
public:
    virtual ~ILootboxKeyAnimationView() = default;
    virtual Engine::Event<void(IBarPresenter*, bool)>& OnKeyImpact() = 0;
    virtual void PlayKeyFly() = 0;
    virtual void CanPlay(std::function<void(bool)> action) = 0;
    virtual void PlayItemCompleteSound() = 0;
    virtual void PlayStartItemSound() = 0;
    virtual void Init(Engine::Transform* targetTransform, std::int32_t counter, std::int32_t keyTotalCount,
                      std::int32_t keys) = 0;
};

class LootboxKeyAnimationView : public Engine::MonoBehaviour, public ILootboxKeyAnimationView {
public:
    Engine::Ref<Engine::Transform> _animationElementsHolder;
    Engine::Ref<Engine::Transform> _spawnTransform;
    AnimationParams _animationParams;
    float _maxAppereanceRandomAngel = 20.0F;
    std::string _startItemSound;
    std::string _itemCompleteSound;

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter);

    Engine::Event<void(IBarPresenter*, bool)>& OnKeyImpact() override { return _onKeyImpact; }
    void PlayKeyFly() override;
    void CanPlay(std::function<void(bool)> action) override;
    void PlayItemCompleteSound() override;
    void PlayStartItemSound() override;
    void Init(Engine::Transform* targetTransform, std::int32_t counter, std::int32_t keyTotalCount,
              std::int32_t keys) override;

    const IKeyFlyAnimationData* Data() const { return _data.get(); }

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    UISoundPlayer* _uiSoundPlayer = nullptr;
    std::shared_ptr<IKeyFlyAnimationData> _data;
    Engine::Event<void(IBarPresenter*, bool)> _onKeyImpact;
};

class ILootboxKeyAnimationPresenter {
public:
    virtual ~ILootboxKeyAnimationPresenter() = default;
    // Keys per target, in target order.
    virtual void Play(std::vector<std::int32_t> keys) = 0;
};

// The flight's waiting and impacts, shared by the slots' and the amulet panel's flights.
class KeyAnimationPresenterBase : public Engine::MonoBehaviour, public ILootboxKeyAnimationPresenter {
public:
    void Play(std::vector<std::int32_t> keys) override;

protected:
    void ConstructView(ILootboxKeyAnimationView& view);
    void OnDestroy() override;
    // Whether an empty flight still plays its start sound.
    virtual bool PlaysEmpty() const = 0;
    virtual void Fly(const std::vector<std::int32_t>& keys) = 0;

    ILootboxKeyAnimationView* _view = nullptr;

private:
    Engine::Task<> WaitAndFly(std::vector<std::int32_t> keys);
    void KeyImpact(IBarPresenter* bar, bool last);

    std::vector<Engine::TaskHandle> _waiting;
};

class LootboxKeyAnimationPresenter final : public KeyAnimationPresenterBase, public Engine::IInjectable {
    VT_INJECTABLE(LootboxKeyAnimationPresenter);

public:
    void Construct(ILootboxKeyAnimationView& view, ILootboxPanelPresenter& panel) {
        ConstructView(view);
        _lootboxPanelPresenter = &panel;
    }

protected:
    bool PlaysEmpty() const override { return false; }
    void Fly(const std::vector<std::int32_t>& keys) override;

private:
    ILootboxPanelPresenter* _lootboxPanelPresenter = nullptr;
};

} // namespace VT::MainMenu::Lootbox
