#pragma once

// The tutorial scene built over the match's real controls, as the battle puts its switchboard and touch hints on
// them, on a manual clock.

#include "tutorial/battle/GameplayTutorialHelperNew.h"
#include "tutorial/battle/TutorialBattleScene.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/ControlsHud.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

namespace VT::Tutorial {

struct TutorialHudFixture : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    GameplayTutorialHelperNew* helper = nullptr;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        helper = runtime.Run([] {
            ResetUtility::Reset();
            Hud::BuildControlsHud();
            BuildTutorialBattle("{}");
            return GameplayTutorialHelperNew::Instance();
        });
        runtime.RunFrames(1, 0.02);
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }

    Hud::AbilityJoystick& Button(int index) { return *helper->AbilityButtons.at(static_cast<std::size_t>(index)); }
};

} // namespace VT::Tutorial
