// The airdrop crates' bars on a client of a dedicated server: one bar per crate, hidden until it lands.
#include "match/hud/overlays/AirdropBars.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "match/arena/Airdrop.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::Hud {
namespace {

// Looks in the current world, so call it inside the client's Run, and only once the bars' root
// object exists there: the result of Find is dereferenced unchecked.
std::vector<AirdropHPBar*> Bars() {
    return Engine::GameObject::Find(AirdropBarsName)->GetComponentsInChildren<AirdropHPBar>(true);
}

struct AirdropBarsMatchTest : ::testing::Test, SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;

    AirdropBarsMatchTest() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9344"});
        client = &Client("u1", 9344);
        ASSERT_TRUE(server->Started && client->Started);
        // The client's avatar must exist before the match starts with its bot. 1200 steps of 0.05
        // s allow 60 s of match time.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, 1));
    }
};

TEST_F(AirdropBarsMatchTest, EveryCrateGetsItsOwnBarThatFadesInOnceItLands) {
    ASSERT_TRUE(server->World->Run([] { return AirdropSpawner::Instance() != nullptr; }));
    server->World->Run([] {
        // Two crates, so that the test can tell one bar per crate from one shared bar.
        AirdropSpawner::Instance()->SpawnAirdropCheat("");
        AirdropSpawner::Instance()->SpawnAirdropCheat("");
    });
    ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Bars().size() == 2; }); }, 100));
    // No step runs between the wait and this read, so the bars are seen as they first appear,
    // still hidden, but with the health text already filled in.
    client->World->Run([] {
        const std::vector<AirdropHPBar*> bars = Bars();
        EXPECT_NE(bars[0]->Box(), bars[1]->Box());
        for (const AirdropHPBar* bar : bars) {
            EXPECT_FLOAT_EQ(bar->_canvasGroup->alpha(), 0);
            EXPECT_EQ(bar->_healthText->text(), std::to_string(bar->Box()->DamageAgent()->RemainHealth.Get()));
        }
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            // True only when every bar is fully opaque. An empty list would pass as well, so this
            // relies on the wait for two bars above. The 400 steps give 20 s for the fall and the
            // fade.
            return client->World->Run([] {
                for (const AirdropHPBar* bar : Bars()) {
                    if (bar->_canvasGroup->alpha() < 1) {
                        return false;
                    }
                }
                return true;
            });
        },
        400));
    // A landing again leaves a shown bar alone.
    client->World->Run([] {
        AirdropHPBar& bar = *Bars()[0];
        // Half alpha is neither the hidden nor the shown value, so a fade started again by the
        // second landing event would move it within the five steps below.
        bar._canvasGroup->setAlpha(0.5F);
        bar.Box()->OnDestinationReached.Invoke();
    });
    Step(5);
    EXPECT_FLOAT_EQ(client->World->Run([] { return Bars()[0]->_canvasGroup->alpha(); }), 0.5F);
}

} // namespace
} // namespace VT::Hud
