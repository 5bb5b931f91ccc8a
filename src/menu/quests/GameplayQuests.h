#pragma once

// Turns what the local player does and suffers in a remote match into quest triggers, on the client. Its
// triggers leave through SendGameplayTrigger; the quest observer hands them to the trigger system.

#include "core/lifetime/Singleton.h"
#include "engine/reflect/HandlerList.h"

#include <cstdint>
#include <functional>
#include <string>

namespace VT::MainMenu {

class GameplayQuests : public Singleton<GameplayQuests> {
public:
    // The live tracker without making one.
    static GameplayQuests* Current() { return InstanceObservation().Value(); }

    // key, count, overwrite, team battle, measured value, called when a quest takes it.
    Engine::Event<void(const std::string& key, std::int32_t count, bool overwrite, bool isTeamBattle,
                       std::int32_t progressValue, const std::function<void()>& onRegistered)>
        SendGameplayTrigger;

    // Flagged as a team-battle trigger exactly in a Team match.
    void SendTrigger(const std::string& key, std::int32_t count, bool overwrite = false,
                     std::int32_t progressValue = -1, const std::function<void()>& onRegistered = nullptr);
};

} // namespace VT::MainMenu
