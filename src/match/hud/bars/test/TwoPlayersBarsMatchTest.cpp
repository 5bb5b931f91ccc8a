// What each of two human players' bars show of their own: a dedicated server with two clients and a bot, each
// in its own world on the manual clock, over the loopback; each client has its own settings.
#include "match/hud/bars/PlayerBars.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/settings/GlobalSettings.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/hud/bars/CompactManaBar.h"
#include "match/hud/bars/DamageView.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/session/AvatarsController.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <string>

namespace VT::Hud::TwoPlayersBarsTest {
namespace {

using Gameplay::Model::AgentOf;

// Searches the world that is current when it runs, so it has to be called inside a peer's
// World->Run. An id that no player in that world carries gives null.
Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// Null until this world has its bar controller; the readiness check in SetUp relies on that while
// it waits.
const PlayerBarController* Controller() {
    return Engine::Object::FindObjectOfType<PlayerBarController>();
}

CompactManaBar& Compact() {
    return *Engine::GameObject::Find(CompactManaBarName)->GetComponent<CompactManaBar>();
}

// Numbers the client's own bar has shown so far.
int OwnNumbers() {
    for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
        if (bar->Player() == Player::My()) {
            int plays = 0;
            // Adds up plays instead of counting pool entries, because one pooled number can be
            // played more than once.
            for (const Engine::Ref<DamageInfo>& number : bar->_damageView->Pool()) {
                plays += number->Plays();
            }
            return plays;
        }
    }
    // No bar belongs to the local player. The value differs from 0, which means the bar is there
    // but has shown no number yet.
    return -1;
}

// Reads the mana as the current world knows it. In a client's world that is the value received
// from the server, so a test has to wait for it after a change on the server.
int OwnMana() {
    return dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get())->CurrentMana();
}

// The players' own settings on their devices.
struct Settings {
    bool damage;
    bool names;
    bool healthNumbers;
};

struct TwoPlayersBarsMatchTest : ::testing::Test, SceneMatchTest::SceneMatch {
    // The two sets are opposite in every field, so a client that used the other one's settings
    // would fail each check made against its own.
    static constexpr Settings FirstSettings{false, false, true};
    static constexpr Settings SecondSettings{true, true, false};
    // The peers come from Server() and Client() as references; the fixture keeps just their
    // addresses, null until SetUp fills them in.
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* first = nullptr;
    SceneMatchTest::ScenePeer* second = nullptr;

    TwoPlayersBarsMatchTest() : SceneMatch(0.05) {}

    // Writes through the current world's GlobalSettings instance, so that object must exist before
    // this runs; SetUp creates it in both worlds first.
    static void Apply(const Settings& settings) {
        GlobalSettings& global = *GlobalSettings::Instance();
        global.InterfaceSettings().ShowPlayersDamage(settings.damage);
        global.InterfaceSettings().ShowPlayersName(settings.names);
        global.ControlSettings().IsHealthNumbersEnabled(settings.healthNumbers);
    }

    void SetUp() override {
        // The server starts before the clients, and all three are given the same port, 9360.
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9360"});
        first = &Client("u1", 9360);
        second = &Client("u2", 9360);
        // A fatal failure here skips the test body, but gtest still calls TearDown, which
        // therefore has to cope with a set-up that is only half done.
        ASSERT_TRUE(server->Started && first->Started && second->Started);
        // The settings object the client's start-up makes, in each world before its bars are built.
        for (SceneMatchTest::ScenePeer* client : {first, second}) {
            client->World->Run([] {
                Engine::GameObject& holder = Engine::GameObject::Create("GlobalSettings");
                // Keeps the holder through scene loads, so the settings last as long as the
                // client's match.
                DontDestroyOnLoadRegistry::DontDestroyOnLoad(holder);
                holder.AddComponent<GlobalSettings>();
            });
        }
        // One store holds both worlds' values: each world sets its own after both have read theirs.
        first->World->Run([] { Apply(FirstSettings); });
        second->World->Run([] { Apply(SecondSettings); });
        // Both clients need their local player before the match starts, as everything below reads
        // Player::My(). If that does not happen within the limit, the set-up fails instead of
        // waiting forever.
        ASSERT_TRUE(StepUntil(
            [&] {
                return first->World->Run([] { return Player::My() != nullptr; }) &&
                       second->World->Run([] { return Player::My() != nullptr; });
            },
            1200));
        ASSERT_TRUE(StartWithBots(*server, 1));
        ASSERT_TRUE(StepUntil(
            [&] {
                const auto ready = [] {
                    const PlayerBarController* controller = Controller();
                    const AvatarsController* avatars = AvatarsController::Instance();
                    // Compares numbers, not identities: a client is ready when it has as many bars
                    // as avatar ids, with the bot counted as well as the two humans.
                    return controller && avatars && controller->HpBars().size() == avatars->AvatarsIds.Count();
                };
                return first->World->Run(ready) && second->World->Run(ready);
            },
            600));
    }

    void TearDown() override {
        // The store is shared and would carry the changed values into later tests, so both groups
        // of settings go back to their defaults.
        for (SceneMatchTest::ScenePeer* client : {first, second}) {
            if (client) {
                client->World->Run([] {
                    // Null when SetUp stopped at its start check, before the settings objects were
                    // made.
                    if (GlobalSettings* global = GlobalSettings::Instance()) {
                        global->InterfaceSettings().ResetToDefault();
                        global->ControlSettings().ResetToDefault();
                    }
                });
            }
        }
    }
};

TEST_F(TwoPlayersBarsMatchTest, EachPlayersCompactManaBarShowsTheirOwnMana) {
    server->World->Run([] {
        // Mana is set on the server and reaches the clients from there. The values differ, so a
        // bar that followed the other player would show 9 instead of 2, or the reverse.
        dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get())->CurrentMana(2);
        dynamic_cast<ManaBehaviour*>(AvatarOf("u2")->ManaBehaviour.Get())->CurrentMana(9);
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            return first->World->Run([] { return OwnMana() == 2; }) &&
                   second->World->Run([] { return OwnMana() == 9; });
        },
        40));
    // The wait above ends as soon as the mana value has arrived; one more step lets the bar's text
    // catch up with it.
    Step(1);
    for (SceneMatchTest::ScenePeer* client : {first, second}) {
        SCOPED_TRACE(client->Name);
        client->World->Run([] {
            CompactManaBar& bar = Compact();
            // The binding is checked apart from the text, so a right number on a bar bound to the
            // wrong player still fails.
            EXPECT_EQ(bar.Bound(), Player::My());
            EXPECT_EQ(bar._manaText->text(), std::to_string(OwnMana()));
        });
    }
}

TEST_F(TwoPlayersBarsMatchTest, EachDevicesSettingsShowOrHideItsBarsNumbersNamesAndHealth) {
    // The zone hurts both: the hit's number shows on the victim's own bar only, where the setting lets it.
    const int firstBefore = first->World->Run(OwnNumbers);
    const int secondBefore = second->World->Run(OwnNumbers);
    server->World->Run([] {
        for (const char* user : {"u1", "u2"}) {
            auto* agent = AgentOf(AvatarOf(user));
            // The hit must really take health: the check on each client below needs RemainHealth
            // under FullHealth.
            agent->IsGodlike = false;
            agent->ReceiveDamage(0, 100, DamageReason::DamageZone, "Zone", "", {}, {}, {}, false);
        }
    });
    // Gives the hit time to reach both clients and their bars before anything is read.
    Step(10);
    struct Case {
        SceneMatchTest::ScenePeer* client;
        Settings settings;
        int numbersBefore;
    };
    for (const Case& c : {Case{first, FirstSettings, firstBefore}, Case{second, SecondSettings, secondBefore}}) {
        SCOPED_TRACE(c.client->Name);
        c.client->World->Run([&c] {
            // Proves that the hit reached this client, so a count of 0 for the first player comes
            // from the setting and not from a missing hit. A failed ASSERT leaves just this
            // lambda, and the loop goes on to the other client.
            ASSERT_LT(AgentOf(Player::My())->RemainHealth.Get(), AgentOf(Player::My())->FullHealth.Get());
            // Takes the difference, so numbers played before the hit do not matter: the first
            // client expects 0 and the second exactly 1, although the zone hurt both players.
            EXPECT_EQ(OwnNumbers() - c.numbersBefore, c.settings.damage ? 1 : 0);
            // Names and health numbers are checked on all of the client's bars, not just its own.
            for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
                EXPECT_EQ(bar->_nameText->enabled(), c.settings.names);
                EXPECT_EQ(bar->Bars()->_healthText->enabled(), c.settings.healthNumbers);
            }
        });
    }
    // The health numbers follow the setting at once, and a marks rebuild keeps what it says.
    second->World->Run([] {
        // SecondSettings has the health numbers off, so this is a real change. No step runs
        // between the setter and the check, so the bars must react within the call itself.
        GlobalSettings::Instance()->ControlSettings().IsHealthNumbersEnabled(true);
        for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
            EXPECT_TRUE(bar->Bars()->_healthText->enabled());
        }
        GlobalSettings::Instance()->ControlSettings().IsHealthNumbersEnabled(false);
        for (const Engine::Ref<HPBar>& bar : Controller()->HpBars()) {
            // Rebuilds the marks while the numbers are off; a rebuild that switched the text back
            // on would fail the next line.
            bar->Bars()->SetUpBarMarks(1800);
            EXPECT_FALSE(bar->Bars()->_healthText->enabled());
        }
    });
}

} // namespace
} // namespace VT::Hud::TwoPlayersBarsTest
