#pragma once

#include "app/ObservableInstance.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

namespace VT {

class IGameplayIndicator {
public:
    virtual ~IGameplayIndicator() = default;
    virtual bool BattleEnded() const = 0;
};

// Present exactly while a battle scene is loaded: the battle scenes carry it, and it publishes itself as the
// observable Instance when it starts. The stage machine tells gameplay from the menu by it.
class GameplayIndicator : public Engine::MonoBehaviour, public IGameplayIndicator {
    VT_REFLECTABLE(GameplayIndicator);

public:
    using InstanceSlot = ObservableInstance<GameplayIndicator>;

    static GameplayIndicator* Instance() { return InstanceSlot::Get(); }
    static InstanceSlot::Field& InstanceObservation() { return InstanceSlot::Observation(); }

    bool BattleEnded() const override { return _battleEnded; }
    void MarkBattleEnded() { _battleEnded = true; }

    // Re-announces Instance to its subscribers.
    virtual void OnValidate();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _battleEnded = false;
};

} // namespace VT
