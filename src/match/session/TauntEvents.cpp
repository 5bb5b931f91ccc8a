/*
 * Defines the two taunt events, one instance per world, registered with ResetUtility and described
 * to reflection as private fields under the same names, so the header's accessors only have to
 * dereference them.
 */
#include "match/session/TauntEvents.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT {

Engine::PerWorld<Engine::Event<void(Player*)>> TauntEvents::_onTauntBegin =
    ResetUtility::Register<TauntEvents, Engine::Event<void(Player*)>>("OnTauntBegin");
Engine::PerWorld<Engine::Event<void(Player*)>> TauntEvents::_onTauntBeginEnded =
    ResetUtility::Register<TauntEvents, Engine::Event<void(Player*)>>("OnTauntBeginEnded");

VT_DESCRIBE(TauntEvents) {
    t.Field<&TauntEvents::_onTauntBegin>("OnTauntBegin").Private();
    t.Field<&TauntEvents::_onTauntBeginEnded>("OnTauntBeginEnded").Private();
}

} // namespace VT
