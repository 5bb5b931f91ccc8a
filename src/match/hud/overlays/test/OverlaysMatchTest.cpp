// The overlays end to end: a dedicated server with a client and bots, each in its own world on the manual
// clock, over the loopback; the client's overlays are read by what they show.
#include "match/hud/overlays/OverlaysHud.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/hud/bars/PlayerStatusLooks.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/overlays/Indicators.h"
#include "match/hud/overlays/ModifierVignettes.h"
#include "match/hud/overlays/SpiritControls.h"
#include "match/hud/overlays/TopHUDPlayersPanel.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

using Gameplay::Model::DamageAgent;
using Gameplay::Model::ModifiersBehaviour;

// Runs whole matches and checks that what happens on the server shows in the client's overlays.
// The server's side gives a modifier or deals a hit, steps carry the change across, and the
// client's side reads alphas, positions and fills through Overlay. A test starts with Play, which
// sets the two peers, and then wraps its calls in OnServer or OnClient, because lookups such as
// Player::My() and AvatarOf depend on the world they run in. Where the delay can vary, StepUntil
// waits with a limit of frames.
DamageAgent* AgentOf(const Player* player) {
    return player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

// Looks through the players of the world it is called in and gives null if none has the id. The
// server has no local player to ask for, so its blocks find the client's avatar by the user id
// given to Client.
Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// The canvas is looked up anew at each call, so the result belongs to the world that is running.
// It is null when the canvas, the path or the component is missing.
template <class T> T* Overlay(const std::string& path) {
    Engine::GameObject* canvas = Engine::GameObject::Find(OverlaysCanvasName);
    Engine::Transform* found = canvas ? canvas->transform().Find(path) : nullptr;
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

struct OverlaysMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    // Static, so the constant is ready when the constructor passes it to the base class, which is
    // initialised before this class's own members. The frame counts below are worked out from the
    // same value.
    static constexpr double Frame = 0.05;
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;

    OverlaysMatch() : SceneMatch(Frame) {}

    // The client's player must exist before the bots are added and the match starts. The tests
    // each use a port of their own, and server and client are given the same one.
    void Play(const std::string& mode, const std::string& map, int port, int bots) {
        server = &Server({"local", "-g", mode, "-m", map, "-p", std::to_string(port)});
        client = &Client("u1", port);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, bots));
    }
    // Turns seconds into a number of frames and steps nothing itself: 0.8 s gives 16. It rounds to
    // the nearest, so a quotient just below a whole number keeps its last frame.
    int Seconds(double seconds) const { return static_cast<int>(std::lround(seconds / Frame)); }
    void OnServer(const std::function<void()>& call) { server->World->Run(call); }
    // Returns by value what the call gives back, so a test can compare plain numbers from the
    // client's world outside it.
    template <class F> auto OnClient(F&& call) { return client->World->Run(std::forward<F>(call)); }
    // The modifier is added on the server alone; the client learns of it through the match, so a
    // test has to step before the overlay reacts.
    void AddModifier(const std::string& id) {
        OnServer([&] {
            auto* modifiers = dynamic_cast<ModifiersBehaviour*>(AvatarOf("u1")->ModifiersBehaviour.Get());
            modifiers->AddModifierOnServer(id, 0, 0, "card");
        });
    }
    // Server: a hit on the client's avatar of the share of its full health.
    void Hit(float share) {
        OnServer([share] {
            DamageAgent* agent = AgentOf(AvatarOf("u1"));
            agent->IsGodlike = false;
            // The share is of the full health, not of what is left, and is cut to a whole number.
            // The callers pass 2, so with a full health of 1000 the hit is 2000, enough whatever
            // health remains.
            agent->ReceiveDamage(0, static_cast<int>(static_cast<float>(agent->FullHealth.Get()) * share),
                                 DamageReason::DamageZone, "Zone", "", {}, {}, {}, false);
        });
    }
};

TEST_F(OverlaysMatch, ARootFadesInFollowsItsModifierAndTheFirstEndFadesItOutThoughAnotherRuns) {
    Play("FFA", "hex_castle_ready", 9640, 2);
    const auto alpha = [&] { return OnClient([] { return Overlay<Engine::CanvasGroup>("RootVignette")->alpha(); }); };
    const auto rootLayer = [&] {
        return OnClient([] { return Overlay<RootVignette>("RootVignette")->_rootVignette->color().a; });
    };
    EXPECT_FLOAT_EQ(alpha(), 0);
    AddModifier("300008");
    // Waits for a nearly full alpha and not for the first visible frame, so the fade-in is over
    // before the layers are compared.
    ASSERT_TRUE(StepUntil([&] { return alpha() > 0.999F; }, Seconds(0.8)));
    // Every frame the layers follow the share of the net's time left.
    const float early = rootLayer();
    Step(4);
    const float later = rootLayer();
    // The group's alpha stays up while the layer inside it falls from frame to frame, so the two
    // are read separately: one tells that the overlay is shown, the other how much time is left.
    EXPECT_LT(early, 1.0F);
    EXPECT_LT(later, early);
    // A root on top: when it ends, half a second on, the overlay fades although the net still holds.
    AddModifier("300031");
    ASSERT_TRUE(StepUntil([&] { return alpha() < 1e-4F; }, Seconds(1.2)));
    Step(2);
    // Shows that the first modifier is still running, so the fade-out above can only have come
    // from the end of the second.
    EXPECT_TRUE(OnClient([] {
        return dynamic_cast<ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get())->IsModifierActive("300008");
    }));
    OnClient([] {
        auto* vignette = Overlay<RootVignette>("RootVignette");
        EXPECT_FALSE(vignette->_rootVignette->enabled()) << "reset once the fade-out completed";
        EXPECT_FLOAT_EQ(vignette->_baseVignette->color().a, 0);
    });
}

TEST_F(OverlaysMatch, SilenceSlidesItsPiecesWithTheTimeLeftAndParksThemAtTheEnd) {
    Play("FFA", "hex_castle_ready", 9641, 2);
    AddModifier("300033");
    const auto left = [&] {
        return OnClient(
            [] { return Overlay<SilenceVignette>("SilenceVignette")->_leftTransform->anchoredPosition().x; });
    };
    // A negative x means that the left piece has moved out, which is the sign that the silence has
    // reached the client.
    ASSERT_TRUE(StepUntil([&] { return left() < -1; }, Seconds(0.8)));
    const float first = left();
    Step(6);
    EXPECT_GT(left(), first) << "the piece comes in as the silence runs out";
    OnClient([] {
        auto* vignette = Overlay<SilenceVignette>("SilenceVignette");
        // The right piece mirrors the left, so one x is enough to follow both.
        EXPECT_FLOAT_EQ(vignette->_rightTransform->anchoredPosition().x,
                        -vignette->_leftTransform->anchoredPosition().x);
    });
    ASSERT_TRUE(StepUntil(
        [&] { return OnClient([] { return !Overlay<SilenceVignette>("SilenceVignette")->_base->enabled(); }); },
        Seconds(3.5)));
    OnClient([] {
        auto* vignette = Overlay<SilenceVignette>("SilenceVignette");
        // The resting place is the movement curve's end, with the sign turned for the left side,
        // and not simply 0.
        EXPECT_FLOAT_EQ(vignette->_leftTransform->anchoredPosition().x, -vignette->_movementCurve.Evaluate(1));
    });
}

TEST_F(OverlaysMatch, AFreeForAllPointsRedArrowsAtOffScreenOpponentsUntilTheOwnDeath) {
    Play("FFA", "hex_castle_ready", 9642, 3);
    // The panel is for team matches only.
    Step(Seconds(4.5));
    EXPECT_FALSE(OnClient([] { return Overlay<TopHUDPlayersPanel>(TopPanelName)->gameObject().activeSelf(); }))
        << "switched off";
    const auto shown = [&] {
        return OnClient([] {
            std::vector<Indicator*> arrows;
            for (const auto& arrow : IndicatorSystem::Instance()->_playersIndicators) {
                // An arrow can be bound to a player and still be hidden, so both are asked for;
                // the pool also holds arrows with no player.
                if (arrow->Player && arrow->Shown()) {
                    arrows.push_back(arrow.Get());
                }
            }
            return arrows;
        });
    };
    // After the quiet start of the fight, the opponents still standing are shown.
    ASSERT_TRUE(StepUntil([&] { return !shown().empty(); }, Seconds(6)));
    OnClient([] {
        const IndicatorSystem& system = *IndicatorSystem::Instance();
        EXPECT_FALSE(system.IsTeamBattle());
        int bound = 0;
        for (const auto& arrow : system._playersIndicators) {
            if (!arrow->Player) {
                EXPECT_FALSE(arrow->Shown());
                continue;
            }
            ++bound;
            EXPECT_NE(arrow->Player.Get(), Player::My());
            EXPECT_TRUE(AgentOf(arrow->Player.Get())->IsAlive()) << "a dead opponent's arrow is freed";
            if (!arrow->Shown()) {
                continue;
            }
            // 300 canvas units out from the avatar's point, which the match camera, once it follows the avatar,
            // has in the middle.
            const Engine::Vector2 at = arrow->Rect().anchoredPosition();
            // The distance from the canvas's middle must be the system's offset whatever the
            // direction. The tolerance of one unit leaves room for a camera that has not settled
            // completely.
            EXPECT_NEAR(std::hypot(at.x - 960, at.y - 540), system._unitOffset, 1.0F);
        }
        // The bots fight as well, so some of the three may have fallen by now; at least one must
        // still have an arrow.
        EXPECT_GE(bound, 1);
        EXPECT_LE(bound, 3);
    });
    Hit(2.0F);
    ASSERT_TRUE(StepUntil([&] { return OnClient([] { return !AgentOf(Player::My())->IsAlive(); }); }, Seconds(1)));
    Step(2);
    OnClient([] {
        // The system has switched its object off after the death, so the search has to include
        // inactive objects.
        IndicatorSystem* system = Engine::Object::FindObjectOfType<IndicatorSystem>(true);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->SessionComplete());
        EXPECT_FALSE(system->gameObject().activeSelf());
        for (const auto& arrow : system->_playersIndicators) {
            EXPECT_FALSE(arrow->Shown());
        }
    });
}

TEST_F(OverlaysMatch, ATeamSpiritShowsItsHasteAndProgressAndTheTeamGetsItsTopPanel) {
    Play("TEAM", "hex_castle_3x3_ready", 9643, 5);
    // The ally items are indexed by the player's colour, limited to 0 to 2 for a team of three.
    // The lambda has to run inside the client's world, as it asks for the local player.
    const auto myItem = [] {
        auto* panel = Overlay<TopHUDPlayersPanel>(TopPanelName);
        return panel->_allyItems[static_cast<std::size_t>(std::clamp(Player::My()->ColorIndex.Get(), 0, 2))].Get();
    };
    // Each player's item binds to the avatar record's picture, in an ally or enemy border and frame.
    Step(Seconds(5.5));
    // The fade takes a second; the extra tenth makes sure that it has finished when the alpha is
    // compared with exactly 1.
    Step(Seconds(1.1));
    OnClient([&] {
        EXPECT_TRUE(Overlay<TopHUDPlayersPanel>(TopPanelName)->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(Overlay<Engine::CanvasGroup>(TopPanelName)->alpha(), 1) << "faded in over a second";
        TopHUDPlayersPanelItem* mine = myItem();
        EXPECT_TRUE(mine->gameObject().activeSelf());
        EXPECT_TRUE(mine->IsActive);
        const auto avatars = RecordsRegistryData::AvatarList();
        EXPECT_EQ(mine->Avatar->sprite(), avatars->GetAvatar(Player::My()->AvatarId.Get()));
        EXPECT_EQ(mine->AvatarSpirit->sprite(), mine->Avatar->sprite());
        EXPECT_EQ(mine->Frame()->color(), mine->Frame()->_player1) << "the local user's own frame";
        EXPECT_TRUE(IndicatorSystem::Instance()->IsTeamBattle());
        const auto borderOf = [](const TopHUDPlayersPanelItem& item) {
            return item.gameObject().GetComponent<PlayerIcon>()->_border->sprite();
        };
        // The own item is checked against the enemy border too, so a panel that gave everybody the
        // same border would fail.
        EXPECT_NE(borderOf(*mine), avatars->EnemyBorder);
        int enemies = 0;
        for (const auto& item : Overlay<TopHUDPlayersPanel>(TopPanelName)->_enemyItems) {
            if (item && item->IsActive) {
                ++enemies;
                EXPECT_EQ(borderOf(*item), avatars->EnemyBorder);
                EXPECT_EQ(item->Frame()->color(), item->Frame()->_enemy3X3);
            }
        }
        EXPECT_GT(enemies, 0) << "the bots of the other team";
    });
    Hit(2.0F);
    // In a team match the same hit that ends a free-for-all for the player turns the avatar into a
    // spirit, which is what brings up the haste button and the progress bar.
    ASSERT_TRUE(StepUntil([&] { return OnClient([] { return AgentOf(Player::My())->IsSpirit.Get(); }); }, Seconds(1)));
    Step(2);
    OnClient([&] {
        auto* haste = Overlay<SpiritHasteButton>(SpiritHasteName);
        EXPECT_FLOAT_EQ(haste->gameObject().GetComponent<Engine::CanvasGroup>()->alpha(), 1) << "haste is available";
        EXPECT_EQ(haste->_hideElements.size(), 1U) << "the card panel gives way";
        EXPECT_TRUE(Overlay<ResurrectProgressBar>(ResurrectBarName)->Running());
    });
    // Holding the button shrinks its icon to 0.8 in about 0.13 s; releasing snaps it back.
    OnClient([] {
        Engine::PointerEventData pointer;
        Overlay<SpiritHasteButton>(SpiritHasteName)->OnPointerDown(pointer);
    });
    // Four frames are 0.2 s, longer than the shrinking takes, so the icon has reached its final
    // size and can be compared exactly.
    Step(4);
    EXPECT_FLOAT_EQ(OnClient([] { return Overlay<SpiritHasteButton>(SpiritHasteName)->IconScale(); }), 0.8F);
    OnClient([] {
        Engine::PointerEventData pointer;
        Overlay<SpiritHasteButton>(SpiritHasteName)->OnPointerUp(pointer);
    });
    Step(1);
    EXPECT_FLOAT_EQ(OnClient([] { return Overlay<SpiritHasteButton>(SpiritHasteName)->IconScale(); }), 1);
    // A second of resurrection shows as a share of the full time.
    Step(Seconds(1));
    OnClient([&] {
        const float full = SpiritResurrectTime();
        const float fill = Overlay<ResurrectProgressBar>(ResurrectBarName)->_progressImage->fillAmount();
        // About 27 frames, 1.35 s, have passed since the spirit was seen. With a full time of 10 s
        // the fill would be near 0.135, inside the limits of 0.09 and 0.16, which leave room for
        // the delay between the peers.
        EXPECT_GT(fill, 0.9F / full);
        EXPECT_LT(fill, 1.6F / full);
        // The top panel's item shows the spirit look with the same progress.
        TopHUDPlayersPanelItem* mine = myItem();
        EXPECT_FLOAT_EQ(mine->AvatarSpirit->color().a, 1);
        EXPECT_FLOAT_EQ(mine->ResurrectionGroup->alpha(), 1);
        // The panel and the bar keep their fills separately, so they may differ by a few frames;
        // up to 0.6 s of progress is allowed.
        EXPECT_NEAR(mine->Resurrection->fillAmount(), fill, 0.6F / full);
    });
}

TEST_F(OverlaysMatch, ADragOnNoControlPansTheMatchCameraAndTheMovementStickKeepsItsOwnDrags) {
    Play("FFA", "hex_castle_ready", 9644, 1);
    // The driver gets this fixture's Step to let time pass, so the server and the client both move
    // on while the finger does.
    Engine::PointerDriver finger(*client->World, Frame, [this](int frames) { Step(frames); });
    const auto pan = [&] { return OnClient([] { return CameraOperator::Instance()->FreeCameraOffset(); }); };
    const auto cameraX = [&] { return OnClient([] { return CameraOperator::Instance()->_position().x; }); };
    // Waits until the camera has its default behaviour, because the position stored next must not
    // change for any reason other than the drag.
    ASSERT_TRUE(StepUntil(
        [&] {
            return OnClient([] { return CameraOperator::Instance()->cameraBehavior() == CameraBehavior::Default; });
        },
        Seconds(6)));
    const float still = cameraX();
    // The drag counts from where it begins, the first move: 360 px right is three eighths of half the screen's
    // width, 108 px down a fifth of half its height.
    finger.Press({960, 540});
    finger.MoveTo({1080, 500});
    finger.MoveTo({1260, 446});
    finger.MoveTo({1440, 392});
    // From (1080, 500) to (1440, 392) the finger goes 360 right and 108 down. That is 0.375 and
    // -0.2 of half the screen, and times 25 it gives offsets of 9.375 and -5.
    EXPECT_NEAR(pan().x, 0.375F * 25, 1e-3F);
    EXPECT_NEAR(pan().z, -0.2F * 25, 1e-3F);
    finger.Hold(1.0);
    EXPECT_GT(cameraX(), still + 1) << "the camera glides towards the panned point";
    finger.Release();
    EXPECT_NEAR(pan().magnitude(), 0, 1e-6F);
    // A drag that starts on the movement stick is the stick's.
    const Engine::Vector2 stick =
        OnClient([] { return Engine::PointerDriver::ScreenPointOf(*Engine::GameObject::Find(MovementStickName)); });
    // Starts on the movement stick and goes as far as 240 px to the right. The offset is checked
    // after every move, so even a short jump of the camera would be noticed.
    finger.Press(stick);
    for (int i = 1; i <= 4; ++i) {
        finger.MoveTo(stick + Engine::Vector2{60.0F * static_cast<float>(i), 0});
        EXPECT_NEAR(pan().magnitude(), 0, 1e-6F);
    }
    finger.Release();
}

} // namespace
} // namespace VT::Hud
