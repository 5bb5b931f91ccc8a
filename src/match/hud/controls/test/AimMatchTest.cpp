// The aim previews and the target marker on the battle scene a client builds.
#include "match/hud/controls/test/AimMatch.h"

#include "engine/net/NetworkClass.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

namespace VT::Hud::AimTest {
namespace {

// Both endings go through the same round: place the bot, aim, check that marker and shapes are on,
// end the aim, check that they are off. The first half of each round also proves that the previous
// ending left the aim usable.
TEST_F(AimMatchTest, AUnitCardsAimMarksTheNearestEnemyOnItsModelAndTheAimsEndTakesTheMarkerAndShapesOff) {
    struct Case {
        const char* Name;
        std::function<void()> End;
        // The finger still holds the card.
        bool Held;
    };
    const std::vector<Case> ends = {
        {"the cancel area",
         [&] {
             const Vector2 cancel = client->World->Run([] {
                 return Engine::PointerDriver::ScreenPointOf(JoystickGroup::Instance()->CastCancelButton->gameObject());
             });
             // Each visit to the cancel area in these tests takes two moves, the second a nudge of
             // 2 made when the finger is already on the button.
             finger->MoveTo(cancel);
             finger->MoveTo(cancel + Vector2{2, 0});
             finger->Release();
         },
         false},
        {"the win",
         [&] {
             // The win is called in the server's world only. The three frames let it reach the
             // client, which must drop the aim although the finger is still down.
             server->World->Run([] { AvatarOf("u1")->Win(); });
             Step(3);
         },
         true},
    };
    for (const Case& c : ends) {
        // Placed anew for each ending, as the bot is free to walk off once the helper returns.
        // This also turns the avatar towards it.
        BotAhead(4);
        // Along the avatar's facing: the screen's x and y are the ground's x and z.
        const Vector3 forward = client->World->Run([] { return Player::My()->transform().forward(); });
        // A facing of (0.6, 0, 0.8) gives a drag of (7.2, 9.6), so the aim points at the bot
        // whichever side was open.
        Aim(LifeDrain, Vector2{forward.x, forward.z} * 12);
        Step(3);
        const std::uint32_t bot = server->World->Run([] { return Bot()->AsNetId(); });
        client->World->Run([&] {
            const Player* target = Player::GetPlayerByNetID(bot);
            Engine::GameObject* marker = Selector()._lineTarget.Get();
            // The ASSERT leaves only the lambda, which is enough to keep the lines below from
            // using a null marker.
            ASSERT_NE(marker, nullptr) << c.Name;
            EXPECT_TRUE(Selector().IsScanning()) << c.Name;
            // The selector holds the unit's damage agent, not the player, so the comparison goes
            // through the client's own copy of the bot.
            EXPECT_EQ(Selector().Target.Get(), target->DamageAgent.Get()) << c.Name;
            EXPECT_TRUE(marker->activeSelf()) << c.Name;
            // The marker is a child of the model at local zero, so it moves with the model and
            // needs no position update of its own.
            EXPECT_EQ(marker->transform().parent(), &target->PlayerModelMover->transform()) << c.Name;
            EXPECT_FLOAT_EQ(marker->transform().localPosition().magnitude(), 0) << c.Name;
            EXPECT_TRUE(Preview().AbilityImage()->activeSelf()) << c.Name;
            EXPECT_TRUE(Preview().AbilityCircle()->activeSelf()) << c.Name;
        });
        c.End();
        Step(2);
        client->World->Run([&] {
            Engine::GameObject* marker = Selector()._lineTarget.Get();
            // The marker must outlive the aim: it is switched off, not destroyed, so a null here
            // is a failure too.
            ASSERT_NE(marker, nullptr) << c.Name;
            EXPECT_FALSE(marker->activeSelf()) << c.Name;
            EXPECT_FALSE(Selector().IsScanning()) << c.Name;
            EXPECT_FALSE(Preview().AbilityImage()->activeSelf()) << c.Name;
            EXPECT_FALSE(Preview().AbilityCircle()->activeSelf()) << c.Name;
        });
        // After the win the finger is still pressed and must be lifted before the next Aim can
        // press again.
        if (c.Held) {
            finger->Release();
        }
        // Two seconds pass before the next round starts.
        Step(40);
    }
}

TEST_F(AimMatchTest, TheWallTestLooksThroughAFriendlyBarrierAndStopsAtAnEnemysOnEitherLayer) {
    constexpr float Reach = 10;
    const int friendly = ArenaLoader::FriendlyShieldLayer;
    const int wall = LevelConfigurator::WALL_LAYER;
    struct Case {
        // The wall stands in every case. For the caster's own barrier the expected 10 reaches past
        // the wall's face as well, not just past the barrier's.
        const char* Name;
        bool Barrier;
        bool Own;
        int Layer;
        float Shows;
    };
    // A wall 6 m ahead of the caster (its face at 5.9 m); a barrier 3 m ahead (its face at 2.75 m).
    const std::vector<Case> cases = {
        {"no barrier", false, false, wall, 5.9F},
        {"the caster's own barrier", true, true, friendly, Reach},
        {"an enemy's barrier, where a client places it", true, false, wall, 2.75F},
        {"an enemy's barrier, where a host places every barrier", true, false, friendly, 2.75F},
    };
    const Vector3 from = client->World->Run([] { return Player::My()->transform().position(); });
    // Asks for a metre more than the tested reach, so the arena itself can't shorten the result
    // and the 10 m case is meaningful.
    const Vector3 forward = OpenDirection(Reach + 1);
    ASSERT_GT(forward.sqrMagnitude(), 0) << "no open side around the avatar";
    // Boxes are centred on the distance and turned to face the caster, so the near face is half
    // the depth closer: 6 - 0.2 / 2 = 5.9 and 3 - 0.5 / 2 = 2.75. Call it inside the client's Run,
    // because the object is created in the current world.
    const auto block = [&](const char* name, float distance, Vector3 size, int layer) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.setLayer(layer);
        object.transform().setPosition(from + forward * distance);
        object.transform().setRotation(Engine::Quaternion::LookRotation(forward));
        object.AddComponent<Engine::BoxCollider>()->setSize(size);
        return &object;
    };
    client->World->Run([&] { block("Wall", 6, {4, 3, 0.2F}, wall); });
    for (const Case& c : cases) {
        Engine::GameObject* barrier = nullptr;
        if (c.Barrier) {
            client->World->Run([&] {
                barrier = block("Barrier", 3, {3, 3, 0.5F}, c.Layer);
                // The second and the last case share a layer and differ only in the owner, so the
                // result has to come from this agent and not from the layer alone.
                auto* agent = barrier->AddComponent<Gameplay::Model::DamageAgent>();
                agent->IsShield = true;
                // The bot's id is read in the server's world first; the lookup with that id then
                // finds the client's copy of the bot.
                agent->ShieldOwner =
                    c.Own ? Player::My()
                          : Player::GetPlayerByNetID(server->World->Run([] { return Bot()->AsNetId(); }));
            });
        }
        // One frame passes between placing the barrier and testing the ray.
        Step(1);
        const float shown = client->World->Run([&] { return Preview().WallTest({from, from}, forward, Reach); });
        EXPECT_NEAR(shown, c.Shows, 0.05F) << c.Name;
        if (barrier) {
            // Removed at once and not at the end of a frame, so the next case starts with only the
            // wall in the way.
            client->World->Run([&] { Engine::Object::DestroyImmediate(barrier); });
        }
    }
}

TEST_F(AimMatchTest, EachNeedleIsShortenedByTheWallInItsOwnPath) {
    // A short drag: the aim point stays 2 m out and the outer needles open wide.
    Aim(Needles, {0, 10}, 2);
    Step(20);
    // Both values come from the card under aim, so the checks follow its data and hold no fixed
    // numbers for it.
    const float reach = client->World->Run([] { return Preview().Ability()->MaxDistance(); });
    const float width = client->World->Run([] { return Preview().Ability()->Data()->ArrowWidth(); });
    // Needles are the first children of their parent, in index order. The reference is good only
    // inside the client's Run.
    const auto needle = [](int i) -> Engine::Transform& { return *Preview()._abilityNeedles->transform().GetChild(i); };
    // Across needle 1's path 5 m out, narrow enough to miss the others.
    client->World->Run([&] {
        const Vector3 up = needle(1).up();
        const Vector3 base = needle(1).position();
        // At 5 m an angle of 8 degrees puts the paths about 5 * sin(8) = 0.7 m apart, which is
        // what lets a narrow wall block one needle alone.
        EXPECT_GT(Vector3::Angle(up, needle(0).up()), 8.0F) << "the fan opens";
        Engine::GameObject& wall = Engine::GameObject::Create("Wall");
        wall.setLayer(LevelConfigurator::WALL_LAYER);
        // The centre is at 5.1 m and the box is 0.2 m deep along the needle, so the near face is
        // at 5.0 m, the length expected of needle 1 below.
        wall.transform().setPosition(base + up * 5.1F);
        wall.transform().setRotation(Engine::Quaternion::LookRotation(up));
        wall.AddComponent<Engine::BoxCollider>()->setSize({width + 0.2F, 3, 0.2F});
    });
    // The lengths change by a step a frame and the walls are tested at intervals, so the needles
    // get 1.5 s to settle.
    Step(30);
    client->World->Run([&] {
        // The neighbours on both sides keep the full reach, which shows that one needle's wall
        // doesn't shorten the whole fan.
        EXPECT_NEAR(Preview().ArrowLength(0), reach, 0.05F);
        EXPECT_NEAR(Preview().ArrowLength(1), 5, 0.1F);
        EXPECT_NEAR(Preview().ArrowLength(2), reach, 0.05F);
        for (int i = 0; i < ArrowControllerBase::NeedleCount; ++i) {
            const auto* line = needle(i).gameObject().GetComponent<Engine::LineRenderer>();
            // The line's far point and the needle's first child both lie at the length along local
            // y, so the drawn line and its end can't drift apart unnoticed.
            EXPECT_NEAR(line->GetPosition(1).y, Preview().ArrowLength(i), 1e-4F) << i;
            EXPECT_NEAR(needle(i).GetChild(0)->localPosition().y, Preview().ArrowLength(i), 1e-4F) << i;
        }
    });
    finger->Release();
}

TEST_F(AimMatchTest, TheShapesWearTheChosenAimColourBrightenedAndTurnRedOverTheCancelArea) {
    // Compares what the materials hold with colours worked out from the current settings. Without
    // an aim only the circle is checked, so the "at rest" call returns before the cone.
    const auto check = [&](const char* when, bool aiming, bool cancel) {
        client->World->Run([&] {
            const PlayerArrowContoller& preview = Preview();
            const Engine::Color main = GlobalSettings::Instance()->AimSettings().GetCurrentColorWithAlpha();
            // The brightness applies to the cancel red as well as to the chosen colour.
            const Engine::Color shape = (cancel ? Engine::Color::red : main) * preview._brightness;
            ExpectColor(ColorOf(*preview.AbilityCircle()), shape, std::string(when) + ": circle");
            if (!aiming) {
                return;
            }
            const Engine::GameObject& cone = *preview.AbilityImage();
            ExpectColor(ColorOf(cone), shape, std::string(when) + ": cone");
            const Engine::Transform* blindSpot = cone.transform().Find(ArrowControllerBase::BLIND_SPOT_NAME);
            ASSERT_NE(blindSpot, nullptr);
            // The blind spot isn't brightened: it has its own colour and turns plain red over the
            // cancel area.
            ExpectColor(ColorOf(blindSpot->gameObject()), cancel ? Engine::Color::red : preview._blindSpotColor,
                        std::string(when) + ": blind spot");
        });
    };
    check("at rest", false, false);
    Aim(LifeDrain, {0, 60});
    check("aimed", true, false);
    const Vector2 cancel = client->World->Run(
        [] { return Engine::PointerDriver::ScreenPointOf(JoystickGroup::Instance()->CastCancelButton->gameObject()); });
    finger->MoveTo(cancel);
    finger->MoveTo(cancel + Vector2{2, 0});
    check("over the cancel area", true, true);
    // Two moves again, this time well below the button, so the check sees the colours return while
    // the same aim goes on.
    finger->MoveTo(cancel + Vector2{0, -400});
    finger->MoveTo(cancel + Vector2{0, -402});
    check("off the cancel area", true, false);
    finger->Release();
}

TEST_F(AimMatchTest, ADirectionArrowGrowsFromNothingOnTheFirstAimAndFromItsDefaultLengthLaterByTheCurvesStepAFrame) {
    // The lengths the arrow shows on each frame of an aim along an open side, from the press to the full reach.
    const auto aim = [&](const std::string& card, float reach) {
        // The side has to be open for longer than the reach, otherwise a wall would stop the
        // growth early and the last length would never equal it.
        const Vector3 open = OpenDirection(reach + 1);
        EXPECT_GT(open.sqrMagnitude(), 0) << "no open side around the avatar";
        const Vector2 at = PointOf(AbilityJoystickName + std::to_string(SlotOf(card)));
        std::vector<float> shown;
        // Frames on which the arrow isn't shown are left out, so the first entry is the first
        // length a player would see.
        const auto record = [&] {
            client->World->Run([&] {
                if (Preview().IsAiming() && Preview().ShownShape() == ArrowControllerBase::Shape::Arrow) {
                    shown.push_back(Preview().ArrowLength());
                }
            });
        };
        finger->Press(at);
        record();
        // The drag grows over the first five moves, from 12 to 60, and then repeats the same
        // point, as each move still lets the match run on. The loop ends at the full reach, or
        // after 40 moves so that a stuck arrow fails the checks instead of hanging.
        for (int i = 1; i <= 40 && (shown.empty() || shown.back() < reach); ++i) {
            finger->MoveTo(at + Vector2{open.x, open.z} * 60.0F * (static_cast<float>(std::min(i, 5)) / 5.0F));
            record();
        }
        return shown;
    };
    // Half the gap, capped at 2, goes into the curve. From 0 to 14 that is min(7, 2) = 2, the
    // capped step; with a gap of 1 the curve is read at 0.5 and the step can't exceed 1. The outer
    // min keeps the arrow from passing its reach. Needs the client's world for Preview.
    const auto step = [](float from, float to) {
        const float gap = to - from;
        return std::min(gap, Preview()._changeArrowSizeCurve.Evaluate(std::min(gap * 0.5F, 2.0F)));
    };
    // The cases depend on their order: only a preview that hasn't aimed yet starts from 0, and the
    // second case needs the first one's aim to have ended.
    struct Case {
        const char* Name;
        // The length the arrow starts from, and for how many frames at most it waits there for a wall test.
        float From;
        std::size_t Held;
    };
    constexpr float Reach = 14;
    // The wall test of the first aim is due on its first frame; a later aim keeps the test interval's count.
    for (const Case& c :
         {Case{"the first aim", 0, 0}, Case{"after an aim ended", ArrowControllerBase::DefaultDirectionLength, 4}}) {
        SCOPED_TRACE(c.Name);
        const std::vector<float> shown = aim(Fireball, Reach);
        // Three lengths are the least that show a start and steps after it; the checks below index
        // into the list.
        ASSERT_GE(shown.size(), 3U);
        client->World->Run([&] {
            EXPECT_FLOAT_EQ(Preview()._changeArrowSizeCurve.Evaluate(2), ArrowSizeStepCap) << "the template's curve";
            std::size_t held = 0;
            // Exact comparison is intended, since a waiting arrow shows its start length
            // unchanged. For the first aim no such frame is allowed, so its first entry must
            // already be one step long.
            while (held < shown.size() && shown[held] == c.From) {
                ++held;
            }
            EXPECT_LE(held, c.Held);
            // Guards the index on the next line in case the arrow never left its start length.
            ASSERT_LT(held, shown.size());
            EXPECT_FLOAT_EQ(shown[held], c.From + step(c.From, Reach));
            // A step a frame by the curve, and no frame past the reach.
            for (std::size_t i = held + 1; i < shown.size(); ++i) {
                EXPECT_NEAR(shown[i], shown[i - 1] + step(shown[i - 1], Reach), 1e-4F) << i;
            }
        });
        // The last step is the remaining gap itself, so the arrow ends on the reach and not just
        // near it.
        EXPECT_FLOAT_EQ(shown.back(), Reach);
        // Cancelled: the card stays in the hand.
        const Vector2 cancel = client->World->Run([] {
            return Engine::PointerDriver::ScreenPointOf(JoystickGroup::Instance()->CastCancelButton->gameObject());
        });
        // The second case looks the same card up again, so this aim must end without a cast.
        finger->MoveTo(cancel);
        finger->MoveTo(cancel + Vector2{2, 0});
        finger->Release();
        Step(20);
    }
}

TEST_F(AimMatchTest, TheArrowsWallTestsComeOnlyOnceTheirIntervalIsPastNotWhenItsCountReachesZero) {
    constexpr float Reach = 14;
    const Vector3 open = OpenDirection(Reach + 1);
    ASSERT_GT(open.sqrMagnitude(), 0) << "no open side around the avatar";
    Aim(Fireball, Vector2{open.x, open.z} * 60.0F);
    Step(30);
    // The arrow has to be at full length first, so that any shorter length later can only come
    // from the wall.
    ASSERT_FLOAT_EQ(client->World->Run([] { return Preview().ArrowLength(); }), Reach);
    // Frames and interval the clock adds up exactly: two frames bring the count to zero, a third below it.
    client->World->Run([] { Preview()._raycastInterval = 0.25F; });
    // From 0.25 the count goes to 0.125, 0 and -0.125 over three frames. Both numbers are exact in
    // binary, so the zero is a true zero.
    SetFrame(0.125);
    const Vector3 from = client->World->Run([] { return Player::My()->transform().position(); });
    Engine::GameObject* wall = client->World->Run([&] {
        Engine::GameObject& object = Engine::GameObject::Create("Wall");
        object.setLayer(LevelConfigurator::WALL_LAYER);
        // The wall lies well inside the 14 m reach, so the arrow needs several steps to shrink to
        // it and is still moving on the frames compared below.
        object.transform().setPosition(from + open * 6);
        object.transform().setRotation(Engine::Quaternion::LookRotation(open));
        object.AddComponent<Engine::BoxCollider>()->setSize({4, 3, 0.2F});
        return &object;
    });
    const auto length = [&] { return client->World->Run([] { return Preview().ArrowLength(); }); };
    // The first test that sees the wall; the wall is gone right after it.
    ASSERT_TRUE(StepUntil([&] { return length() < Reach; }, 10));
    // With the wall gone at once, any further shrinking follows the result of the last test and
    // not a new one.
    client->World->Run([&] { Engine::Object::DestroyImmediate(wall); });
    // Entry 0 is the frame of the test; entries 1 to 3 are the frames with the count at 0.125, 0
    // and -0.125.
    std::vector<float> shown{length()};
    for (int i = 0; i < 3; ++i) {
        Step(1);
        shown.push_back(length());
    }
    // Back to the fixture's frame length before the finger is lifted.
    SetFrame(0.05);
    // Still toward the wall a quarter second after that test, at the count's zero included; back out once below.
    EXPECT_LT(shown[1], shown[0]);
    EXPECT_LT(shown[2], shown[1]);
    EXPECT_GT(shown[3], shown[2]);
    finger->Release();
}

// Null for a missing player as well as for an agent of another type, so a failed lookup ends in a
// failed comparison and not in a crash.
Gameplay::Model::DamageAgent* AgentOf(const Player* player) {
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

// Takes the player as an argument because the server has no player of its own; Selector relies on
// Player::My.
Gameplay::Model::AbilitySelector& SelectorOf(const Player& player) {
    return *player.GetComponent<Gameplay::Model::AbilitySelector>();
}

TEST_F(AimMatchTest, TheChosenTargetGoesToTheServerWithTheCastAndCancellingTheAimSendsNone) {
    client->World->Run([] {
        // The command is looked up by its id, so a changed id already fails the null check, before
        // name and channel are compared.
        const Engine::NetworkOperation* command = Selector().GetNetworkClass().FindOperation(0x9868DB62U);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->Name, "CmdSendTarget");
        EXPECT_EQ(command->Channel, 0);
    });
    BotAhead(4);
    const std::uint32_t bot = server->World->Run([] { return Bot()->AsNetId(); });
    // Returns a pointer into the server's world, to be compared only with other server pointers
    // such as serverBot.
    const auto serverTarget = [&] {
        return server->World->Run([] { return SelectorOf(*AvatarOf("u1")).Target.Get(); });
    };
    const auto serverBot = server->World->Run([] { return AgentOf(Bot()); });
    // A cast's start sends what the client chose, with no aim running.
    client->World->Run([&] {
        // The target is set by hand, which shows that sending works from the stored choice and
        // needs no scan.
        Selector().Target = AgentOf(Player::GetPlayerByNetID(bot));
        Selector().SendTarget(0);
    });
    // The command needs frames to get across, so the server is asked only after three of them.
    Step(3);
    EXPECT_EQ(serverTarget(), serverBot);
    // An aim ended in the cancel area forgets the target on the server too.
    const Vector3 forward = client->World->Run([] { return Player::My()->transform().forward(); });
    // This aim finds the bot by itself, so the client has a target to forget when the finger is
    // lifted over the cancel area.
    Aim(LifeDrain, Vector2{forward.x, forward.z} * 12);
    Step(3);
    const Vector2 cancel = client->World->Run(
        [] { return Engine::PointerDriver::ScreenPointOf(JoystickGroup::Instance()->CastCancelButton->gameObject()); });
    finger->MoveTo(cancel);
    finger->MoveTo(cancel + Vector2{2, 0});
    finger->Release();
    Step(3);
    // The client's own choice is cleared too, not just the server's copy.
    EXPECT_EQ(client->World->Run([] { return Selector().Target.Get(); }), nullptr);
    EXPECT_EQ(serverTarget(), nullptr);
    // The server's side of the command: the named unit, or none for 0 and for an id that names nothing.
    struct Case {
        std::uint32_t Id;
        Gameplay::Model::DamageAgent* Target;
    };
    // The bot is set again between the two empty results, so each null is a real change and not
    // left over from the step before.
    for (const Case& c : {Case{bot, serverBot}, Case{0, nullptr}, Case{bot, serverBot}, Case{0xFFFFFFF0U, nullptr}}) {
        server->World->Run([&] { SelectorOf(*AvatarOf("u1")).ChangeTarget(c.Id); });
        EXPECT_EQ(serverTarget(), c.Target) << c.Id;
    }
}

struct AimAssistMatchTest : AimMatchTest, ::testing::WithParamInterface<bool> {
    // Set in the constructor because SetUp reads it before the avatar starts; a change in the test
    // body would come too late.
    AimAssistMatchTest() { aimAssist = GetParam(); }
};

TEST_P(AimAssistMatchTest, TheDevicesAimAssistSettingReachesTheServerAndDecidesWhetherATapLooksBehind) {
    const bool on = GetParam();
    // The same setting is read twice, on the client where it was made and on the server that has
    // to learn it from the client.
    EXPECT_EQ(
        client->World->Run([] { return dynamic_cast<Hand*>(Player::My()->AbilitiesBehaviour.Get())->UseAutoAim; }), on);
    EXPECT_EQ(
        server->World->Run([] { return dynamic_cast<Hand*>(AvatarOf("u1")->AbilitiesBehaviour.Get())->UseAutoAim; }),
        on);
    BotAhead(4);
    const std::uint32_t bot = server->World->Run([] { return Bot()->AsNetId(); });
    client->World->Run([&] {
        Engine::Transform& avatar = Player::My()->transform();
        // Half a turn puts the bot 4 m behind the avatar, inside the radius of 10, so only the
        // facing can keep a scan from finding it.
        avatar.setRotation(avatar.rotation() * Engine::Quaternion::Euler(0, 180, 0));
        Selector().Radius = 10;
        // Cleared before each scan, so what is found afterwards comes from that scan alone.
        Selector().Target = nullptr;
        Selector().FastScan(Gameplay::Model::AbilitySelector::TargetType::Enemy);
        // With the assist on the tap finds the bot behind the back; with it off the target stays
        // empty.
        EXPECT_EQ(Selector().Target.Get(), on ? AgentOf(Player::GetPlayerByNetID(bot)) : nullptr);
        // A periodic scan never looks behind.
        Selector().Target = nullptr;
        Selector().Scan(false, Gameplay::Model::AbilitySelector::TargetType::Enemy, false);
        EXPECT_EQ(Selector().Target.Get(), nullptr);
    });
}

// Runs the test once with the setting off and once with it on, each time on a match set up from
// scratch.
INSTANTIATE_TEST_SUITE_P(AimAssist, AimAssistMatchTest, ::testing::Bool());

} // namespace
} // namespace VT::Hud::AimTest
