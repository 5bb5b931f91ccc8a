// The HUD's announcer on a client's real scene: what the controls refuse, the info panel's errors, a sphere left
// because the mana is full and a swing that is not ready all show on its one strip.
#include "match/hud/controls/Announcer.h"

#include "testing/match/scene/SceneMatch.h"

#include "testing/match/scene/DeckBackend.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/flow/InfoPanel.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

// Searches the players of the world it is called in, so it must run inside the server's
// World->Run. It returns null when no player has the id.
Player* ServerAvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// Must run inside the client's world and after Player::My() is set, which SetUp waits for. It
// returns a reference, so a caller can change the mana directly.
ManaBehaviour& MyMana() {
    return *dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
}

// A server and one client in one program, each with a world of its own. Whatever touches a peer's
// objects goes through that peer's World->Run, and the steps in between let the two exchange
// state.
struct AnnouncerMatchTest : ::testing::Test, SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;
    Announcer* announcer = nullptr;

    AnnouncerMatchTest() : SceneMatch(0.05) {}

    void SetUp() override {
        // The port after -p must be the one the client is given below, so the two numbers change
        // together.
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9498"});
        client = &Client("u1", 9498);
        ASSERT_TRUE(server->Started && client->Started);
        server->World->Run([] {
            // The deck backend is put into the server's own services before the first wait, ahead
            // of the bots and the start of the fight.
            MatchServices::Current().Backend = std::make_shared<SceneMatchTest::DeckBackend>(
                std::vector<std::string>{"200002", "200003", "200005", "200007", "200014", "200026"});
        });
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, 1));
        ASSERT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] {
                    // The tests use the group, its player and the first joystick's ability without
                    // checking them again, so setup waits until they are there. The order of the
                    // conditions matters: a null group ends the test before it is used.
                    const JoystickGroup* group = JoystickGroup::Instance();
                    const auto* attack = Player::My()->GetComponent<Gameplay::Model::AttackStateModel>();
                    // The server lets go of the avatar a moment after the fight begins.
                    return group && group->Player() && group->AbilityJoysticks[0]->Ability &&
                           attack->IsAttackingControlled();
                });
            },
            400));
        // Looked up once in the client's world and kept for the helpers. The fatal check after it
        // makes gtest skip the test body when there is no announcer.
        announcer = client->World->Run([] { return Engine::Object::FindObjectOfType<Announcer>(); });
        ASSERT_NE(announcer, nullptr);
    }
    // Looks the key up in the client's world, so the expected text comes from the same
    // localization as the one on the strip.
    std::string Text(const char* key) {
        return client->World->Run([&] { return Localization::GetText(key); });
    }
    // Copies the texts out of the client's world so that a test can compare them outside it. The
    // notice on screen is still part of the queue, at its front.
    std::vector<std::string> Queued() {
        return client->World->Run([&] {
            std::vector<std::string> texts;
            for (const Announcer::ContainsMessage& notice : announcer->Queue()) {
                texts.push_back(notice.Text);
            }
            return texts;
        });
    }
    std::string OnStrip() {
        return client->World->Run([&] { return announcer->_tMesh->text(); });
    }
    // The casts of the first card the client's controls refuse for want of mana.
    void RefuseForMana() {
        // Emptying the mana and asking for the cast happen in one Run with no step between them,
        // so no stepped update can refill the mana before the check.
        client->World->Run([] {
            MyMana().CurrentMana(0);
            JoystickGroup::Instance()->CheckCanCast(*JoystickGroup::Instance()->AbilityJoysticks[0]);
        });
    }
    // ASSERT_TRUE leaves only this helper when it fails. The failure is recorded, but the calling
    // test goes on.
    void UntilIdle() {
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([&] { return !announcer->IsShowing(); }); }, 200));
    }
};

TEST_F(AnnouncerMatchTest, TheClientsHudHasOneAnnouncerAndItIsTheInfoPanels) {
    client->World->Run([&] {
        EXPECT_EQ(Engine::Object::FindObjectsOfType<Announcer>(true).size(), 1U);
        ASSERT_NE(InfoPanel::Instance(), nullptr);
        EXPECT_EQ(InfoPanel::Instance()->_errorAnnouncer.Get(), announcer);
    });
    server->World->Run([] { EXPECT_EQ(Engine::Object::FindObjectOfType<Announcer>(true), nullptr); });
}

TEST_F(AnnouncerMatchTest, ARefusedCastsNoticeShowsOnTheStripOnceWhileItIsQueued) {
    const std::string noMana = Text("HUD_NOTIFY_TXT_NOMANA");
    RefuseForMana();
    EXPECT_EQ(Queued(), std::vector<std::string>{noMana});
    // No step has run since the refusal, so the strip must take its text at the moment the notice
    // is queued.
    EXPECT_EQ(OnStrip(), noMana);
    client->World->Run([&] {
        EXPECT_TRUE(announcer->Queue().front().IsNegative);
        EXPECT_EQ(announcer->_background->sprite(), announcer->_negativeBackgroundSprite);
    });
    // Past the controls' own quiet time, the same refusal and a panel error of its text add nothing.
    Step(5);
    RefuseForMana();
    // The panel's error comes by another path but carries the same text, and the text is what
    // decides whether a notice is a duplicate.
    client->World->Run([&] { InfoPanel::ShowError(noMana); });
    EXPECT_EQ(Queued(), std::vector<std::string>{noMana});
    // Another refusal waits its turn.
    server->World->Run([] {
        // The modifier is added on the server's copy of the avatar. The steps after it give it
        // time to reach the client, whose controls make the refusal.
        dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(ServerAvatarOf("u1")->ModifiersBehaviour.Get())
            ->AddModifierOnServer("300033", 1, 0, "300033");
    });
    Step(4);
    const std::string silenced = Text("HUD_HPBAR_TXT_STUN");
    client->World->Run([] {
        // The mana is filled first so that the lack of it cannot be the reason again. The notice
        // that follows must then come from the modifier.
        MyMana().CurrentMana(MyMana().MaxMana);
        JoystickGroup::Instance()->AbilityJoysticks[0]->Block(false);
        JoystickGroup::Instance()->CheckCanCast(*JoystickGroup::Instance()->AbilityJoysticks[0]);
    });
    EXPECT_EQ(Queued(), (std::vector<std::string>{noMana, silenced}));
    ASSERT_TRUE(StepUntil([&] { return OnStrip() == silenced; }, 100));
    // By the time the second text is on the strip, the first notice has left the queue.
    EXPECT_EQ(Queued(), std::vector<std::string>{silenced});
    UntilIdle();
    // Once its slide-out has ended, the same refusal shows again.
    RefuseForMana();
    EXPECT_EQ(OnStrip(), noMana);
}

TEST_F(AnnouncerMatchTest, ASphereLeftTellsOfFullManaFromTheMaximumOnAndNotForASpirit) {
    const std::string maxMana = Text("HUD_NOTIFY_TXT_MAXMANA");
    struct Case {
        const char* Name;
        // Taken off the maximum, so -1 puts the mana one above it.
        int BelowMax;
        bool Spirit;
        bool Tells;
    };
    for (const Case& c :
         {Case{"one below the maximum", 1, false, false}, Case{"at the maximum", 0, false, true},
          Case{"one above the maximum", -1, false, true}, Case{"a spirit at the maximum", 0, true, false}}) {
        // A notice left from the case before would make the queue non-empty and also swallow the
        // same text as a duplicate, so each case starts with an idle strip.
        UntilIdle();
        const bool told = client->World->Run([&] {
            auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
            // Kept and put back in the same Run, so the steps of the next wait do not run with a
            // spirit flag the match never set.
            const bool wasSpirit = agent->IsSpirit.Get();
            agent->IsSpirit = c.Spirit;
            MyMana().CurrentMana(MyMana().MaxMana - c.BelowMax);
            // Raises the sphere's event by hand, so no sphere has to be placed or walked into. The
            // queue is read right after it, without a step.
            ManasphereModel::OnFailedToPick().Invoke();
            agent->IsSpirit = wasSpirit;
            return !announcer->Queue().empty();
        });
        EXPECT_EQ(told, c.Tells) << c.Name;
        if (c.Tells) {
            EXPECT_EQ(Queued(), std::vector<std::string>{maxMana}) << c.Name;
            EXPECT_FALSE(client->World->Run([&] { return announcer->Queue().front().IsNegative; })) << c.Name;
        }
    }
    UntilIdle();
    // The melee event is raised by hand as well. Its notice is a negative one, unlike the
    // full-mana notice above.
    client->World->Run(
        [] { Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->OnNotReloadedAttack.Invoke(); });
    EXPECT_EQ(Queued(), std::vector<std::string>{Text("HUD_NOTIFY_TXT_CANTATTACK")});
    EXPECT_TRUE(client->World->Run([&] { return announcer->Queue().front().IsNegative; }));
}

} // namespace
} // namespace VT::Hud
