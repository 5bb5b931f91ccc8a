#include "tutorial/battle/TutorialAvatarsController.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/time/Clock.h"
#include "match/session/GameModeTutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Tutorial {
namespace {

using Deck = std::vector<std::string>;

// The deck each avatar of a tutorial battle starts from, by the tutorial's big state: the fixed decks of the two
// battles, else (empty) the avatar's own.
TEST(TutorialAvatarsControllerTest, TheDeckFollowsTheAvatarAndTheBigState) {
    const struct {
        bool bot;
        std::int32_t state;
        Deck deck;
    } cases[] = {
        {true, 0, {"200002", "200002", "200002"}},
        {true, 1, {}},
        {true, 2, {"200002", "200013", "200002"}},
        {true, 3, {}},
        {false, 0, {"200002", "200013", "200003", "200017"}},
        {false, 1, {}},
        {false, 2, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TutorialAvatarsController::TutorialDeck(c.bot, c.state), c.deck)
            << (c.bot ? "bot" : "player") << " at big state " << c.state;
    }
}

// Each hero meets its own rival; an unknown hero meets the default one.
TEST(TutorialAvatarsControllerTest, TheBotsSkinAnswersThePlayersHero) {
    const std::pair<std::string, std::string> cases[] = {
        {"skin_06_01_01", "skin_02_01_01"}, {"skin_02_01_01", "skin_06_01_01"},
        {"skin_01_01_01", "skin_05_01_01"}, {"skin_03_01_01", "skin_04_01_01"},
        {"skin_04_01_01", "skin_03_01_01"}, {"skin_05_01_01", "skin_01_01_01"},
        {"skin_07_01_01", "skin_02_01_01"}, {"", "skin_02_01_01"},
    };
    for (const auto& [player, bot] : cases) {
        EXPECT_EQ(TutorialAvatarsController::BotSkinFor(player), bot) << player;
    }
}

// The script's bot values reach both the controller that dresses the bot and the mode that places it.
TEST(TutorialAvatarsControllerTest, SetupBotHandsTheValuesToTheControllerAndTheMode) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([] {
        ResetUtility::Reset();
        auto* controller = Engine::GameObject::Create("GameSession").AddComponent<TutorialAvatarsController>();
        ASSERT_EQ(TutorialAvatarsController::Instance(), controller);
        TutorialAvatarsController::SetupBot(700, "Bot", true, false, false, 0, 2.0F);
        EXPECT_EQ(controller->HP, 700);
        EXPECT_EQ(controller->Nickname, "Bot");
        EXPECT_TRUE(controller->RegenActive);
        EXPECT_FALSE(controller->RemoveRenderers);
        EXPECT_FALSE(controller->Active);
        EXPECT_EQ(controller->StartMana, 0);
        EXPECT_FLOAT_EQ(controller->ManaRegen, 2.0F);
        EXPECT_EQ(GameModeTutorial::HP(), 700);
        EXPECT_EQ(GameModeTutorial::Nickname(), "Bot");
        EXPECT_TRUE(GameModeTutorial::RegenActive());
        EXPECT_FALSE(GameModeTutorial::Active());
        Engine::Object::Destroy(&controller->gameObject());
    });
    runtime.RunFrames(1, 0.02);
    runtime.Run([] { EXPECT_EQ(TutorialAvatarsController::Instance(), nullptr); });
}

// A bot set up without renderers stays unseen through an entrance that switches its model's object back on: each
// renderer under the model is off, the model's objects keep their state.
TEST(TutorialAvatarsControllerTest, RemovingRenderersSwitchesOffEachRendererUnderTheModel) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    runtime.Run([] {
        Engine::GameObject& model = Engine::GameObject::Create("Model");
        auto* body = model.AddComponent<Engine::SkinnedMeshRenderer>();
        Engine::GameObject& weapon = Engine::GameObject::Create("Weapon");
        weapon.transform().SetParent(&model.transform());
        auto* blade = weapon.AddComponent<Engine::MeshRenderer>();
        Engine::GameObject& trail = Engine::GameObject::Create("Trail");
        trail.transform().SetParent(&weapon.transform());
        auto* glow = trail.AddComponent<Engine::MeshRenderer>();
        trail.SetActive(false);
        Engine::GameObject& elsewhere = Engine::GameObject::Create("Elsewhere");
        auto* other = elsewhere.AddComponent<Engine::MeshRenderer>();

        TutorialAvatarsController::DisableRenderers(model);

        EXPECT_FALSE(body->enabled());
        EXPECT_FALSE(blade->enabled());
        EXPECT_FALSE(glow->enabled()) << "an inactive part of the model is off too";
        EXPECT_TRUE(other->enabled()) << "only the model's renderers";
        EXPECT_TRUE(model.activeSelf());
        EXPECT_TRUE(weapon.activeSelf());
        EXPECT_FALSE(trail.activeSelf());
        model.SetActive(false);
        model.SetActive(true);
        EXPECT_FALSE(body->enabled()) << "showing the model again shows nothing";
    });
}

} // namespace
} // namespace VT::Tutorial
