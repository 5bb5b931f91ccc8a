#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"

#include <memory>

namespace VT::DataContainers::AI {
class BotAttackingData;
}

namespace VT {

// The bot's aiming and casting, reduced here to the reach perception tests against.
class BotAttacking : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotAttacking);

public:
    std::shared_ptr<DataContainers::AI::BotAttackingData> _data;

    // The data's DefaultCastRadius (the record's default without data).
    float CastRadius() const;
};

} // namespace VT
