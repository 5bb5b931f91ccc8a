#pragma once

#include "engine/reflect/Reflect.h"

#include <cstdint>

namespace VT {

// The application's coarse stage; End is declared, and no transition leads to it.
enum class ApplicationStage : std::int32_t {
    Initialization = 0,
    Ready = 1,
    MainMenu = 2,
    RemoteBattle = 3,
    LocalBattle = 4,
    End = 5,
};
VT_ENUM(ApplicationStage, Initialization, Ready, MainMenu, RemoteBattle, LocalBattle, End);

// What the player sees, broadly: the start-up, the menu or a battle.
enum class ApplicationApproximateStage : std::int32_t {
    InitialLoading = 0,
    Menu = 1,
    Gameplay = 2,
};
VT_ENUM(ApplicationApproximateStage, InitialLoading, Menu, Gameplay);

// One progress report of the running transition; a new one is made for every report.
struct ApplicationStageTransitionState {
    ApplicationStage From = ApplicationStage::Initialization;
    ApplicationStage To = ApplicationStage::Initialization;
    // Completed steps plus the running step's progress (clamped to 0..1).
    float Progress = 0.0F;
    // The number of steps of the sequence.
    std::int32_t Total = 0;
};

} // namespace VT
