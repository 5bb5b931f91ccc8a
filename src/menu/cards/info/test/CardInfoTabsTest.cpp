#include "menu/cards/info/CardInfoTabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

struct CardInfoTabsTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    CardInfoCellTabsController* tabs = nullptr;
    std::vector<Engine::CanvasGroup*> groups;

    CardInfoTabsTest() {
        Engine::GameObject& object = Engine::GameObject::Create("Cell");
        tabs = object.AddComponent<CardInfoCellTabsController>();
        for (const char* key : {"a", "b", "c"}) {
            auto* group = Engine::GameObject::Create(key).AddComponent<Engine::CanvasGroup>();
            group->setAlpha(0.5F);
            groups.push_back(group);
            tabs->_tabs.push_back({key, group});
        }
    }
    std::vector<float> Alphas() const {
        std::vector<float> alphas;
        for (const auto* group : groups) {
            alphas.push_back(group->alpha());
        }
        return alphas;
    }
};

TEST_F(CardInfoTabsTest, TheChosenTabFadesInOverFourTenthsAndTheOthersOut) {
    struct Case {
        const char* name;
        std::vector<float> shown;
    };
    for (const Case& test : {Case{"b", {0, 1, 0}}, Case{"none", {0, 0, 0}}}) {
        for (auto* group : groups) {
            group->setAlpha(0.5F);
        }
        tabs->SetPanel(test.name);
        runtime.RunFrames(1, 0.0);
        runtime.RunFrames(1, 0.3);
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_NE(groups[i]->alpha(), test.shown[i]) << test.name << " " << i << ": still fading at 0.3 s";
            EXPECT_EQ(groups[i]->interactable(), test.shown[i] == 1) << test.name << " " << i;
            EXPECT_EQ(groups[i]->blocksRaycasts(), test.shown[i] == 1) << test.name << " " << i;
        }
        runtime.RunFrames(1, 0.1);
        EXPECT_EQ(Alphas(), test.shown) << test.name;
    }
}

} // namespace
} // namespace VT::MainMenu
