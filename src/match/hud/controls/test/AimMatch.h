/*
 * Starts a match in two worlds and gives the tests the means to act in it: a finger on the
 * client's screen, lookups for cards and screen points, and a way to place the bot. SetUp must
 * finish first, since it creates the server, the client and the finger that the helpers use. The
 * free functions and Preview look in the world that is current, so call them inside that world's
 * Run; the fixture's other helpers enter the right world themselves. Between worlds pass ids or
 * positions, as each world has its own objects.
 */
#pragma once

// The battle scene a client builds, for the aim and melee controls: a dedicated server with a bot and one client
// whose deck holds a unit card, the needles and a direction card, each in its own world on the manual clock, over
// the loopback.
#include "testing/match/scene/DeckBackend.h"
#include "testing/match/scene/SceneMatch.h"

#include "app/settings/GlobalGraphicsSettings.h"
#include "app/settings/GlobalSettings.h"
#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/AimPreviewTemplate.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/ConicImage.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/MeleeButton.h"
#include "match/hud/controls/MeleeTargetMark.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "match/spells/AbilitySelector.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace VT::Hud::AimTest {

using Engine::Vector2;
using Engine::Vector3;
using Hand = Gameplay::Model::AbilitiesBehaviour;

inline constexpr const char* LifeDrain = "200006";
inline constexpr const char* Needles = "200031";
inline constexpr const char* Fireball = "200002";

// Null when no player in the current world has the id. The server and the client each find their
// own object for the same user.
inline Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// Returns the first bot found, which is enough because SetUp asks for one.
inline Player* Bot() {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->IsBot()) {
            return player;
        }
    }
    return nullptr;
}

// The backend's profiles: the player's hand is the deck's first cards.
using SceneMatchTest::DeckBackend;

struct AimMatchTest : ::testing::Test, SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;
    // Empty until SetUp has a client world to attach it to. It advances the match through Step, so
    // using it lets frames pass in both worlds.
    std::optional<Engine::PointerDriver> finger;
    // The device's aim-assist setting when the avatar starts.
    bool aimAssist = true;

    // Frames last 0.05 s, so Step(20) is one second of match time.
    AimMatchTest() : SceneMatch(0.05) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9320"});
        client = &Client("u1", 9320);
        ASSERT_TRUE(server->Started && client->Started);
        // The device's settings, as the client's start-up makes them, before the avatar's preview wakes.
        client->World->Run([this] {
            // Assembled only when missing; the values below are then set either way, so the tests
            // don't depend on what the settings held before.
            if (!GlobalSettings::Instance()) {
                Engine::GameObject& persistent = Engine::GameObject::Create("GlobalSettings");
                Engine::Object::DontDestroyOnLoad(&persistent);
                GlobalSettings::Assemble(persistent);
            }
            GlobalSettings& settings = *GlobalSettings::Instance();
            settings.AimSettings().AimColorIndex(1);
            settings.AimSettings().AimAlpha(0.5F);
            settings.GraphicsSettings().ImprovedAiming(true);
            settings.ControlSettings().IsAimAssist(aimAssist);
        });
        server->World->Run([] {
            // The backend is replaced before the wait for the client's avatar, so the player gets
            // this deck and the card ids the tests look for.
            MatchServices::Current().Backend = std::make_shared<DeckBackend>(
                std::vector<std::string>{LifeDrain, "200005", "200007", Needles, "200014", Fireball});
        });
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, 1));
        finger.emplace(*client->World, Frame(), [this](int frames) { Step(frames); });
        // Player::My alone isn't enough for a press: the group needs its player, the view must
        // take touches and the first slot's card must have finished flying in.
        ASSERT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] {
                    const JoystickGroup* group = JoystickGroup::Instance();
                    const auto* view = group ? group->GetComponent<JoystickGroupView>() : nullptr;
                    return group && group->Player() && view && view->Touchable() &&
                           !group->AbilityJoysticks[0]->Button()->IsMoving;
                });
            },
            400));
        // Mana is filled in both worlds, because the server and the client each hold their own
        // ManaBehaviour for this player.
        server->World->Run([] {
            auto* mana = dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get());
            mana->CurrentMana(mana->MaxMana);
        });
        client->World->Run([] {
            auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
            mana->CurrentMana(mana->MaxMana);
        });
        Step(10);
    }

    static PlayerArrowContoller& Preview() { return *JoystickGroup::Instance()->ArrowController(); }
    // The hand's slot of the card.
    int SlotOf(const std::string& card) {
        // Gives -1 when the hand doesn't hold the card. Empty slots are passed over before their
        // id is read.
        return client->World->Run([&] {
            const auto& joysticks = JoystickGroup::Instance()->AbilityJoysticks;
            for (int i = 0; i < HandJoysticks; ++i) {
                if (joysticks[i]->Ability && joysticks[i]->Ability->DataId.Get() == card) {
                    return i;
                }
            }
            return -1;
        });
    }
    // A name that matches no object gives the zero point and no failure, so a wrong name shows up
    // only as a press in the wrong place.
    Vector2 PointOf(const std::string& name) {
        return client->World->Run([&] {
            Engine::GameObject* object = Engine::GameObject::Find(name);
            return object ? Engine::PointerDriver::ScreenPointOf(*object) : Vector2{};
        });
    }
    // Presses the card and drags it by the offset in steps.
    void Aim(const std::string& card, Vector2 offset, int steps = 5) {
        const int slot = SlotOf(card);
        // A failed ASSERT leaves only this helper, and the calling test goes on without a pressed
        // finger.
        ASSERT_GE(slot, 0) << "the deal changed: the hand should hold " << card;
        const Vector2 at = PointOf(AbilityJoystickName + std::to_string(slot));
        finger->Press(at);
        // Starts at 1 because the press already stands at offset zero. An offset of {0, 60} in 5
        // steps goes through 12, 24, 36, 48 and 60.
        for (int i = 1; i <= steps; ++i) {
            finger->MoveTo(at + offset * (static_cast<float>(i) / static_cast<float>(steps)));
        }
    }
    // The client's avatar turns to an open side, and the server keeps the bot there at the distance until the
    // client sees it there.
    void BotAhead(float distance) {
        // One metre more than the distance is asked for, so the bot doesn't stand right against a
        // wall.
        const Vector3 forward = OpenDirection(distance + 1);
        ASSERT_GT(forward.sqrMagnitude(), 0) << "no open side around the avatar";
        const Vector3 from = client->World->Run([&] {
            Engine::Transform& avatar = Player::My()->transform();
            avatar.setRotation(Engine::Quaternion::LookRotation(forward));
            return avatar.position();
        });
        const Vector3 at = from + forward * distance;
        // The net id names the bot in both worlds, while the server's pointer would mean nothing
        // to the client.
        const std::uint32_t bot = server->World->Run([] { return Bot()->AsNetId(); });
        ASSERT_TRUE(StepUntil(
            [&] {
                // Set again on each try, so the bot's own movement can't carry it away while the
                // client catches up.
                server->World->Run([&] { Bot()->transform().setPosition(at); });
                return client->World->Run([&] {
                    const Player* seen = Player::GetPlayerByNetID(bot);
                    if (!seen) {
                        return false;
                    }
                    // The distance is taken from the model, which moves apart from the player
                    // object and is what the target marker hangs on. Copying the height leaves
                    // only the ground distance to compare.
                    Vector3 model = seen->PlayerModelMover->transform().position();
                    model.y = at.y;
                    return Vector3::Distance(model, at) < 0.5F;
                });
            },
            100))
            << client->World->Run([&] {
                   // Shown only on failure: how far the client's player object and its model are
                   // from the spot, or that the client doesn't know the bot at all.
                   const Player* seen = Player::GetPlayerByNetID(bot);
                   return seen ? std::to_string(Vector3::Distance(seen->transform().position(), at)) + " model " +
                                     std::to_string(
                                         Vector3::Distance(seen->PlayerModelMover->transform().position(), at))
                               : std::string("unseen");
               });
    }
    // A direction from the avatar with no wall within the reach.
    Vector3 OpenDirection(float reach) {
        return client->World->Run([&] {
            const Vector3 from = Player::My()->transform().position();
            // 16 steps of 22.5 degrees make a full turn; i = 4 looks at 90 degrees. The first open
            // direction wins.
            for (int i = 0; i < 16; ++i) {
                const Vector3 direction =
                    Engine::Quaternion::Euler(0, 22.5F * static_cast<float>(i), 0) * Vector3::forward;
                // The wall test gives the full reach when nothing shortens it, so anything less
                // means this side is blocked.
                if (Preview().WallTest({from, from}, direction, reach) >= reach) {
                    return direction;
                }
            }
            // Zero stands for "no open side". Callers check the length before they use the
            // direction, since it can't be turned into a rotation.
            return Vector3::zero;
        });
    }
};

// Works on the current world's own player and needs that avatar to exist, so it is for the
// client's world.
inline Gameplay::Model::AbilitySelector& Selector() {
    return *Player::My()->GetComponent<Gameplay::Model::AbilitySelector>();
}

// An object without a renderer or a material gives a default colour, so a missing part shows as a
// colour mismatch and not as a crash.
inline Engine::Color ColorOf(const Engine::GameObject& object) {
    auto* renderer = object.GetComponent<Engine::Renderer>();
    return renderer && renderer->material() ? renderer->material()->GetColor(ArrowControllerBase::COLOR)
                                            : Engine::Color{};
}

// Compares channel by channel with a small tolerance, because the expected colours come from float
// products; the text tells which shape failed.
inline void ExpectColor(const Engine::Color& seen, const Engine::Color& expected, const std::string& what) {
    EXPECT_NEAR(seen.r, expected.r, 1e-4F) << what;
    EXPECT_NEAR(seen.g, expected.g, 1e-4F) << what;
    EXPECT_NEAR(seen.b, expected.b, 1e-4F) << what;
    EXPECT_NEAR(seen.a, expected.a, 1e-4F) << what;
}

} // namespace VT::Hud::AimTest
