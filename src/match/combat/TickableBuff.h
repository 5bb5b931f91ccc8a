#pragma once

#include "match/combat/BuffElements.h"

#include <memory>

namespace VT::DataContainers {
class TickableBuffData;
}

namespace VT::Gameplay::Model::Modifiers::Experimental {

class BaseBuffDecorator : public virtual IBuffElement {
public:
    explicit BaseBuffDecorator(std::unique_ptr<IBuffElement> buff) : _buff(std::move(buff)) {}
    void OnActivate(const ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}

protected:
    std::unique_ptr<IBuffElement> _buff;
};

// Runs its inner buff in repeated ticks: the first StartDelay + Tick after activation, then every Tick, each
// for TickDuration, and a final tick when the modifier ends.
class TickableBuff final : public BaseBuffDecorator {
public:
    class Durable {
    public:
        explicit Durable(IBuffElement& buff, float duration) : Buff(&buff), Timer(duration), Duration(duration) {}
        void StartInvoke(const ModifierMessage& message);
        void Update(float deltaTime);
        void FinishInvoke();
        // The final tick: a paired activation and deactivation of the inner buff.
        void ForceActivate(const ModifierMessage& message);

        IBuffElement* Buff;
        float Timer;
        float Duration;

    private:
        bool _isActive = false;
        float _timeAccumulation = 0;
    };

    TickableBuff(std::unique_ptr<IBuffElement> buff, const ModifierArgs& args);
    void OnActivate(const ModifierMessage& message) override;
    void OnUpdate(float deltaTime) override;
    void OnDeactivate() override;

private:
    void LastTickOnDeactivate();

    std::shared_ptr<const DataContainers::TickableBuffData> _data;
    Durable _DurableBuff;
    ModifierMessage _modifiersMessege;
    int _tickCounts = 0;
    float _tickTimer = 0;
    float _timeAccumulation = 0;
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
