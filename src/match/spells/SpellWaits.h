#pragma once

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/WaitUntil.h"

namespace VT::Gameplay::Abilities {

// Until the spell has its owner, then until it has its card (or, either time, until it is gone): what a view
// waits for before it reads either. The caller checks the spell again afterwards.
template <class Spell> Engine::Task<> UntilOwnerAndCard(const Engine::Ref<Spell>& spell) {
    Engine::WaitUntil owner([&spell] { return !spell || spell->Owner() != nullptr; });
    co_await owner;
    Engine::WaitUntil card([&spell] { return !spell || spell->Data() != nullptr; });
    co_await card;
}

} // namespace VT::Gameplay::Abilities
