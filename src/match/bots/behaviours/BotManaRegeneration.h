#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"

#include <memory>

namespace VT::DataContainers::AI {
class BotManaRegenerationData;
}

namespace VT {

class BotContext;

// Gives the bot the mana regeneration of its difficulty, once, 1 s after the match is in progress.
class BotManaRegeneration : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotManaRegeneration);

public:
    static constexpr float StartDelay = 1.0F;

    // Editor fields, not read: the difficulty's ManaRegen decides.
    std::shared_ptr<DataContainers::AI::BotManaRegenerationData> _data;
    float _defaultRegen = 0;

    void SetManaRegeration();

protected:
    void Start() override;

private:
    Engine::Task<> StartUp();

    Engine::Ref<BotContext> _botContext;
};

// Strikes with the melee attack on a fixed rhythm at every visible enemy strictly inside melee reach.
class BotMeleeBehaviour : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotMeleeBehaviour);

public:
    static constexpr float ExtraPeriod = 0.2F;

    void MeleeAttack();

protected:
    void Start() override;

private:
    Engine::Ref<BotContext> _botContext;
};

} // namespace VT
