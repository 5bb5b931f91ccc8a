/*
 * Starts the client, builds the game-over results window on a canvas of its own and drives the tip
 * button in it through one opening and one closing. The tip's panel is the menu's buff panel, so
 * state and text are read through that component, and the press that closes it goes to the button
 * on the panel's own object. No step waits on a condition: the test runs a fixed number of frames
 * and then checks.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "match/results/GameOverWindows.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/results/views/GameOverTipView.h"
#include "menu/cards/info/CardBuffs.h"
#include "testing/client/ClientStartupFixture.h"

#include <gtest/gtest.h>

namespace VT {
namespace {

// The client as its executable starts it: the results window its game-over sequence builds.
struct GameOverTipStartupTest : Testing::ClientStartupFixture {
    GameOverTipStartupTest() : ClientStartupFixture("player-1") {}
};

TEST_F(GameOverTipStartupTest, TheResultsWindowsSuperSpellTipOpensTheMenusBuffExplanationAndATapClosesIt) {
    resources.Write("Localization/English.json",
                    R"({"Culture": "en-US", "UI_CARDS_BUFF_INFO_EMPOWER": "Stronger than the usual spell"})");
    Launch();
    GameOverResultWindow& window = GameOverWindows::BuildResultWindow(Engine::CreateUIObject("GameOverCanvas"));
    auto* tip = window.GetComponentInChildren<GameOverTipView>(true);
    ASSERT_NE(tip, nullptr);
    Engine::GameObject* panelObject = tip->_tipPanel.Get();
    ASSERT_NE(panelObject, nullptr) << "the running client's menu gives the tip its panel";
    auto* panel = panelObject->GetComponent<MainMenu::BuffInfoPanelView>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->PanelOpened());

    // Shown, as the sequence shows it.
    window.gameObject().SetActive(true);
    // Away from zero, so that a panel left at the origin cannot pass the position check below.
    tip->transform().setPosition({120, 30, 0});
    tip->GetComponent<Engine::Button>()->Press();
    runtime->RunFrames(2, 0.02);
    EXPECT_TRUE(panel->PanelOpened());
    EXPECT_EQ(panel->_infoText->text(), "Stronger than the usual spell");
    EXPECT_EQ(panelObject->transform().position(), (Engine::Vector3{120, 30, 0}));

    panelObject->GetComponent<Engine::Button>()->Press();
    // It fades out over a fifth of a second.
    runtime->RunFrames(15, 0.02);
    // 15 frames of 0.02 s make 0.3 s, past the 0.2 s fade.
    EXPECT_FALSE(panel->PanelOpened());
}

} // namespace
} // namespace VT
