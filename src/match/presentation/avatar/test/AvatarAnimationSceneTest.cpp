// The avatar's animation in the battle scene as the executables build it: a dedicated server (no model on its
// avatars) and two human clients, each in its own world on the manual clock, over the loopback.
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/VTNetworkAnimator.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/records/BotRecords.h"
#include "data/records/DamageReason.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Rigidbody.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/PlayerLavaBehaviour.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/presentation/avatar/MovementView.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::AnimationScene {
namespace {

using Engine::Vector3;
using SceneMatchTest::ScenePeer;

constexpr double FrameTime = 0.05;
constexpr const char* BodyDropSound = "event:/PLAYER/avatar/BodyDrop";

// The peer's avatar of the user.
Player* AvatarOf(const std::string& userId) {
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

Engine::Animator* ModelAnimator(const std::string& userId) {
    Player* player = AvatarOf(userId);
    return player && player->RendererManager ? player->RendererManager->Animator() : nullptr;
}

struct AvatarAnimationSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* first = nullptr;
    ScenePeer* second = nullptr;
    // Where the clients' arena has its centre, when the test moves it before the match starts.
    std::optional<Vector3> clientsCentre;

    AvatarAnimationSceneTest() : SceneMatch(FrameTime) {}

    void SetUp() override {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9640"});
        first = &Client("u1", 9640);
        second = &Client("u2", 9640);
        ASSERT_TRUE(server->Started && first->Started && second->Started);
        for (ScenePeer* client : {first, second}) {
            ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        }
        if (clientsCentre) {
            for (ScenePeer* client : {first, second}) {
                client->World->Run([this] { LevelConfigurator::Instance()->LevelOffset = *clientsCentre; });
            }
            // The match starts with the clients watched frame by frame: the server's pose reaches them after.
            server->World->Run([] { GameSession::Instance()->IsForceStartGame = true; });
            ASSERT_TRUE(
                StepUntil([&] { return WatchAppearance() && StateOn(*server) == GameSessionState::InProgress; }, 600));
        } else {
            ASSERT_TRUE(StartWithBots(*server, 0));
        }
        // Both clients show u1's model.
        ASSERT_TRUE(StepUntil(
            [&] {
                return first->World->Run([] { return ModelAnimator("u1") != nullptr; }) &&
                       second->World->Run([] { return ModelAnimator("u1") != nullptr; });
            },
            400));
        Step(5);
    }
    template <class F> auto On(ScenePeer& peer, F&& call) { return peer.World->Run(std::forward<F>(call)); }
    // Each client's own avatar and model as they stand on the frame the appearance starts the spawn pose (the
    // controller then holds still); true once both clients had it.
    struct Appeared {
        Vector3 At;
        Vector3 Forward;
        Vector3 ModelForward;
    };
    std::map<std::string, Appeared> appeared;
    bool WatchAppearance() {
        for (ScenePeer* client : {first, second}) {
            client->World->Run([this] {
                const Player* me = Player::My();
                const Engine::Animator* animator = me ? ModelAnimator(me->UserId()) : nullptr;
                if (animator && animator->speed() == 0 && appeared.count(me->UserId()) == 0) {
                    appeared[me->UserId()] = {me->transform().position(), me->transform().forward(),
                                              me->PlayerModelMover->transform().forward()};
                }
            });
        }
        return appeared.size() == 2;
    }
    // A hit on u1's avatar as the first client receives it; whether it played a reaction (its triggers are then
    // cleared).
    bool Reacts(Vector3 from = {0, 0, 1}, std::string_view ability = {}, std::int32_t damage = 10) {
        return On(*first, [&] {
            Player* avatar = AvatarOf("u1");
            Gameplay::Model::AttackData hit;
            hit.DamageDealt = damage;
            hit.Reason = DamageReason::Weapon;
            hit.AbilityName = std::string(ability);
            hit.TargetId = avatar->AsNetId();
            hit.AttackPoint = avatar->transform().position() + from;
            dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get())->OnDamageReceived.Invoke(hit);
            Engine::Animator* animator = ModelAnimator("u1");
            const bool reacted = animator->IsTriggerSet("DamageTaken");
            for (const char* trigger :
                 {"DamageTaken", "PushDamage", "DamageFront", "DamageBack", "DamageLeft", "DamageRight"}) {
                animator->ResetTrigger(trigger);
            }
            return reacted;
        });
    }
    // A push on u1's avatar as the first client receives it, this much above the avatar's threshold; whether it
    // played the knock-back.
    bool Pushes(float over) {
        return On(*first, [over] {
            Player* avatar = AvatarOf("u1");
            const float threshold = avatar->GetComponent<Movement>()->PlayerMovementData.IsPushedForceMagnitude;
            avatar->GetComponent<PlayerForceController>()->OnImpulse.Invoke(Vector3{threshold + over, 0, 0}, "");
            Engine::Animator* animator = ModelAnimator("u1");
            const bool pushed = animator->IsTriggerSet("PushDamage");
            for (const char* trigger : {"PushDamage", "DamageFront", "DamageBack", "DamageLeft", "DamageRight"}) {
                animator->ResetTrigger(trigger);
            }
            return pushed;
        });
    }
    // Frames of these lengths on every world.
    void Frames(const std::vector<double>& seconds) {
        for (double frame : seconds) {
            SetFrame(frame);
            Step(1);
        }
        SetFrame(FrameTime);
    }
    // A second in frames the clock takes whole (it cuts a frame at a third of a second).
    void Second() { Frames({0.25, 0.25, 0.25, 0.25}); }
    std::uint32_t Refused() {
        return On(*server, [] {
            return AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->netIdentity()->clientAuthorityOwner()->Faults(
                Engine::NetworkFault::Refused);
        });
    }
};

TEST_F(AvatarAnimationSceneTest, TheDedicatedServerTakesTheOwnersParametersAndRelaysThemToTheOtherClient) {
    EXPECT_EQ(On(*server, [] { return ModelAnimator("u1"); }), nullptr) << "the server shows no model";
    const std::uint32_t before = Refused();
    On(*first, [] {
        auto* sync = AvatarOf("u1")->GetComponent<VTNetworkAnimator>();
        // Indexes outside the list are not the owner's to send.
        sync->SetParameter(static_cast<int>(sync->ParametersInfo().size()), "1");
        sync->SetParameter(-1, "1");
        sync->SetParameter(std::string_view("TauntIndex"), 2);
    });
    Step(10);
    EXPECT_EQ(Refused(), before);
    EXPECT_EQ(On(*server,
                 [] {
                     auto* sync = AvatarOf("u1")->GetComponent<VTNetworkAnimator>();
                     const std::optional<int> index = sync->IndexOf("TauntIndex");
                     return index ? sync->_parameters[static_cast<std::size_t>(*index)] : std::string("none");
                 }),
              "2");
    EXPECT_EQ(On(*second, [] { return ModelAnimator("u1")->GetInteger("TauntIndex"); }), 2);
    // A trigger of the owner's reaches the other client through the server's check as well.
    On(*first, [] { AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetTrigger("ChannelingEnd"); });
    Step(5);
    EXPECT_EQ(Refused(), before);
    EXPECT_TRUE(On(*second, [] { return ModelAnimator("u1")->IsTriggerSet("ChannelingEnd"); }));
}

// The other client's animator logic sets most of the avatar's parameters itself; the list carries only what
// the server or the owner wrote, and leaves the rest as that logic set them.
TEST_F(AvatarAnimationSceneTest, TheOtherClientKeepsWhatItsOwnAnimatorLogicSetsAndTakesOnlyWhatWasWritten) {
    On(*second, [] {
        auto* animator = AvatarOf("u1")->GetComponent<PlayerAnimator>();
        animator->SetDash(true);
        animator->PlayMeleeAnimation(2);
        animator->PlayWinAnimation(3);
        ModelAnimator("u1")->SetInteger("TauntIndex", 1);
        ModelAnimator("u1")->SetBool("IdleInactivity", true);
    });
    const auto kept = [] {
        Engine::Animator* model = ModelAnimator("u1");
        return model->GetBool("IsDash") && model->GetInteger("MeleeAttack") == 2 && model->GetInteger("Win") == 3 &&
               model->GetInteger("TauntIndex") == 1 && model->GetBool("IdleInactivity");
    };
    // Several of the list's applications.
    Step(10);
    EXPECT_TRUE(On(*second, kept));
    EXPECT_EQ(On(*server,
                 [] {
                     auto* sync = AvatarOf("u1")->GetComponent<VTNetworkAnimator>();
                     return sync->_parameters[static_cast<std::size_t>(*sync->IndexOf("IsDash"))];
                 }),
              "")
        << "nothing wrote it";
    // What the owner writes does reach it, and only that.
    On(*first,
       [] { AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetParameter(std::string_view("TauntIndex"), 2); });
    Step(10);
    EXPECT_EQ(On(*second, [] { return ModelAnimator("u1")->GetInteger("TauntIndex"); }), 2);
    EXPECT_TRUE(On(*second, [] {
        Engine::Animator* model = ModelAnimator("u1");
        return model->GetBool("IsDash") && model->GetInteger("MeleeAttack") == 2 && model->GetInteger("Win") == 3;
    }));
}

// The owner sends a change, or a batch, at most once a tenth of a second, with 0.05 s frames the edge falls on a
// frame; the other client applies the list every tenth of a second.
TEST_F(AvatarAnimationSceneTest, TheOwnerSendsAtMostOnceATenthOfASecondAndTheOtherClientAppliesEveryTenth) {
    const auto entry = [&](const char* name) {
        return On(*server, [name] {
            auto* sync = AvatarOf("u1")->GetComponent<VTNetworkAnimator>();
            return sync->_parameters[static_cast<std::size_t>(*sync->IndexOf(name))];
        });
    };
    const auto send = [&](std::int32_t value) {
        On(*first, [value] {
            AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetParameter(std::string_view("TauntIndex"), value);
        });
    };
    send(2);
    Frames({0.05});
    send(3);
    Frames({0.05});
    EXPECT_NE(entry("TauntIndex"), "3") << "0.05 s after the last command";
    send(4);
    Step(6);
    EXPECT_EQ(entry("TauntIndex"), "4") << "0.1 s after the last command";

    // A batch: applied at once on the owner in its order, its unknown hash skipped, sent under the same rule.
    const auto batch = [&](std::int32_t taunt, std::optional<bool> dash) {
        On(*first, [taunt, dash] {
            const IntParameter index(Engine::Animator::StringToHash("TauntIndex"), taunt);
            const IntParameter unknown(Engine::Animator::StringToHash("NoSuchParameter"), 1);
            const BoolParameter dashing(Engine::Animator::StringToHash("IsDash"), dash.value_or(false));
            std::vector<const IAnimationParameter*> parameters{&index, &unknown};
            if (dash) {
                parameters.push_back(&dashing);
            }
            AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetParameters(parameters);
            EXPECT_EQ(ModelAnimator("u1")->GetInteger("TauntIndex"), taunt);
        });
    };
    batch(5, true);
    Frames({0.05});
    batch(6, std::nullopt);
    Frames({0.05});
    EXPECT_EQ(entry("TauntIndex"), "5");
    EXPECT_EQ(entry("IsDash"), "True");
    batch(7, std::nullopt);
    Step(6);
    EXPECT_EQ(entry("TauntIndex"), "7");
    // The first index is the owner's to send as well.
    On(*first, [] {
        AvatarOf("u1")->GetComponent<VTNetworkAnimator>()->SetParameter(0, 0.5F);
        EXPECT_EQ(ModelAnimator("u1")->GetFloat("MoveSpeed"), 0.5F) << "applied at once";
    });
    Step(6);
    EXPECT_EQ(entry("MoveSpeed"), "0.5");

    // The other client: found at an application, then a local change lasts until the next, a tenth later.
    const auto local = [&] { return On(*second, [] { return ModelAnimator("u1")->GetInteger("TauntIndex"); }); };
    const auto change = [&] { On(*second, [] { ModelAnimator("u1")->SetInteger("TauntIndex", 9); }); };
    change();
    ASSERT_TRUE(StepUntil([&] { return local() == 7; }, 10));
    change();
    Frames({0.05});
    EXPECT_EQ(local(), 9) << "0.05 s after an application";
    Frames({0.05});
    EXPECT_EQ(local(), 7) << "0.1 s after it";
}

// An idle avatar fidgets once its inactivity reaches the editor's whole seconds (10), counted from its last hit.
TEST_F(AvatarAnimationSceneTest, AnIdleAvatarFidgetsOnceItsInactivityReachesTenSeconds) {
    ASSERT_TRUE(StepUntil(
        [&] { return On(*first, [] { return GameSession::Instance()->State.Get() == GameSessionState::InProgress; }); },
        600));
    const auto waiting = [&] {
        return On(*first, [] { return ModelAnimator("u1")->GetBool("IdleInactivityDisable"); });
    };
    Second();
    ASSERT_TRUE(Reacts());
    ASSERT_TRUE(waiting());
    // Quarter-second frames add up to whole seconds exactly.
    for (int second = 0; second < 9; ++second) {
        Second();
    }
    Frames({0.25, 0.25, 0.25});
    EXPECT_TRUE(waiting()) << "9.75 s idle";
    Frames({0.25});
    EXPECT_FALSE(waiting()) << "10 s idle: the fidget clears it";
}

TEST_F(AvatarAnimationSceneTest, AHitReactionWaitsOutItsCooldownOfEightTenthsOfASecond) {
    ASSERT_TRUE(Reacts());
    EXPECT_FALSE(Reacts()) << "a second hit in the same frame";
    Frames({0.0});
    EXPECT_FALSE(Reacts()) << "a frame that took no time: the cooldown at 0 runs";
    // 0.2 s frames add up to 0.8 s exactly (as floats), the cooldown's edge.
    Frames({0.2, 0.2, 0.2, 0.15});
    EXPECT_FALSE(Reacts()) << "0.75 s after the reaction";
    Second();
    ASSERT_TRUE(Reacts());
    Frames({0.2, 0.2, 0.2, 0.2});
    EXPECT_TRUE(Reacts()) << "0.8 s after the reaction";
    Frames({0.2, 0.2, 0.2, 0.2, 0.05});
    EXPECT_TRUE(Reacts()) << "0.85 s after the reaction";
    // A hit below one point plays nothing.
    for (const std::int32_t damage : {0, 1, 2}) {
        Second();
        EXPECT_EQ(Reacts({0, 0, 1}, {}, damage), damage >= 1) << damage;
    }
}

TEST_F(AvatarAnimationSceneTest, AHitFromInFrontOrBehindPlaysTheFrontOrBackReactionAndTiesGoToTheSides) {
    struct Case {
        Vector3 from; // the attack point, from the avatar facing +z with +x on its right
        std::string_view ability;
        std::string_view trigger;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {}, "DamageFront"},
        {{0, 0, -1}, {}, "DamageBack"},
        {{0, 0, -1}, "CAST_NAME_SWAP", "DamageFront"},
        {{0, 0, 1}, "CAST_NAME_POWERSTOMP", "DamageBack"},
        // The diagonals are the edge between front or back and the sides.
        {{1, 0, 1}, {}, "DamageRight"},
        {{0.99F, 0, 1}, {}, "DamageFront"},
        {{1, 0, 0.99F}, {}, "DamageRight"},
        {{-1, 0, -1}, {}, "DamageLeft"},
        {{-0.99F, 0, -1}, {}, "DamageBack"},
        {{-1, 0, -0.99F}, {}, "DamageLeft"},
        // No direction at all: neither axis is negative.
        {{0, 0, 0}, {}, "DamageLeft"},
    };
    On(*first, [&] {
        Player* avatar = AvatarOf("u1");
        auto* animator = avatar->GetComponent<PlayerAnimator>();
        for (const Case& c : cases) {
            // Whole coordinates, so that the point's offset from the avatar comes back exactly.
            avatar->transform().setPosition({2, 0, 2});
            avatar->transform().setRotation(Engine::Quaternion::identity);
            EXPECT_EQ(animator->DirectionTrigger(avatar->transform().position() + c.from, c.ability), c.trigger)
                << c.from.x << "," << c.from.z << " " << c.ability;
        }
    });
    // The reaction sets the hit and its direction.
    On(*first, [] {
        Player* avatar = AvatarOf("u1");
        avatar->transform().setRotation(Engine::Quaternion::identity);
        Gameplay::Model::AttackData hit;
        hit.DamageDealt = 10;
        hit.Reason = DamageReason::Weapon;
        hit.TargetId = avatar->AsNetId();
        hit.AttackPoint = avatar->transform().position() + Vector3{0, 0, -1};
        dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get())->OnDamageReceived.Invoke(hit);
        EXPECT_TRUE(ModelAnimator("u1")->IsTriggerSet("DamageTaken"));
        EXPECT_TRUE(ModelAnimator("u1")->IsTriggerSet("DamageBack"));
        EXPECT_FALSE(ModelAnimator("u1")->IsTriggerSet("DamageFront"));
    });
}

// The triggers of u1's model that are set on the first client, each cleared after the look.
std::vector<std::string> SetTriggers() {
    std::vector<std::string> set;
    Engine::Animator* animator = ModelAnimator("u1");
    for (const char* trigger : {"DamageTaken", "PushDamage", "DamageFront", "DamageBack", "DamageLeft", "DamageRight",
                                "Death", "DeathCenter"}) {
        if (animator->IsTriggerSet(trigger)) {
            set.emplace_back(trigger);
            animator->ResetTrigger(trigger);
        }
    }
    return set;
}

using Triggers = std::vector<std::string>;

// The reaction's triggers follow the hit's spell and reason; the avatar faces +z and every hit comes from behind.
TEST_F(AvatarAnimationSceneTest, AHitsReactionFollowsItsSpellAndReason) {
    struct Case {
        DamageReason reason;
        std::string_view ability;
        Triggers triggers;
    };
    const DamageReason weapon = DamageReason::Weapon;
    const DamageReason modifier = DamageReason::Modifier;
    const std::vector<Case> cases = {
        {weapon, {}, {"DamageTaken", "DamageBack"}},
        {modifier, "CAST_NAME_ICEBOLT", {"DamageTaken", "DamageFront"}},
        {modifier, "CAST_NAME_HASTE", {"DamageTaken", "DamageBack"}},
        {weapon, "CAST_NAME_SUNRAY", {"DamageTaken", "DamageFront"}},
        {weapon, "CAST_NAME_HOOK", {"PushDamage", "DamageBack"}},
        // The stomp turns the direction round as well.
        {weapon, "CAST_NAME_POWERSTOMP", {"PushDamage", "DamageFront"}},
        {weapon, "CAST_NAME_NIGHTMARE", {}},
        {DamageReason::DamageZone, {}, {"DamageTaken"}},
    };
    for (const Case& c : cases) {
        Second();
        On(*first, [&] {
            Player* avatar = AvatarOf("u1");
            avatar->transform().setRotation(Engine::Quaternion::identity);
            Gameplay::Model::AttackData hit;
            hit.DamageDealt = 10;
            hit.Reason = c.reason;
            hit.AbilityName = std::string(c.ability);
            hit.TargetId = avatar->AsNetId();
            hit.AttackPoint = avatar->transform().position() + Vector3{0, 0, -1};
            dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get())->OnDamageReceived.Invoke(hit);
            EXPECT_EQ(SetTriggers(), c.triggers) << c.ability << " " << static_cast<int>(c.reason);
        });
    }
    // Zone damage sets the hit alone even within the cool-down of another reaction.
    Second();
    ASSERT_TRUE(Reacts());
    On(*first, [] {
        Player* avatar = AvatarOf("u1");
        Gameplay::Model::AttackData hit;
        hit.DamageDealt = 1;
        hit.Reason = DamageReason::DamageZone;
        hit.TargetId = avatar->AsNetId();
        dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get())->OnDamageReceived.Invoke(hit);
        EXPECT_EQ(SetTriggers(), Triggers{"DamageTaken"});
    });
}

// A push stronger than the avatar's threshold plays the knock-back and stands for the next hit's reaction.
TEST_F(AvatarAnimationSceneTest, APushAboveTheThresholdPlaysTheKnockBackInPlaceOfTheNextHit) {
    EXPECT_FALSE(Pushes(0)) << "at the threshold";
    EXPECT_TRUE(Reacts()) << "a push at the threshold stands for nothing";
    Second();
    EXPECT_TRUE(Pushes(1));
    EXPECT_FALSE(Reacts()) << "the hit after the knock-back";
    EXPECT_TRUE(Reacts()) << "the one after that";
}

// A death sets the death and either its direction or the centre, by its spell and reason.
TEST_F(AvatarAnimationSceneTest, ADeathFallsTowardsItsDirectionOrToTheCentreBySpellAndReason) {
    struct Case {
        DamageReason reason;
        std::string_view ability;
        Triggers triggers;
    };
    const DamageReason weapon = DamageReason::Weapon;
    const DamageReason modifier = DamageReason::Modifier;
    const std::vector<Case> cases = {
        {modifier, "CAST_NAME_CURSE", {"Death", "DeathCenter"}},
        {modifier | weapon, "CAST_NAME_NET", {"Death", "DeathCenter"}},
        {modifier, "CAST_NAME_HOOK", {"DamageBack", "Death"}},
        {weapon, "CAST_NAME_SUNRAY", {"Death", "DeathCenter"}},
        {weapon, "CAST_NAME_LIFEDRAIN", {"Death", "DeathCenter"}},
        {weapon | DamageReason::RedZone, "CAST_NAME_SUNRAY", {"DamageBack", "Death"}},
        {weapon, "CAST_NAME_CURSE", {"DamageBack", "Death"}},
    };
    On(*first, [&] {
        Player* avatar = AvatarOf("u1");
        avatar->transform().setRotation(Engine::Quaternion::identity);
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get());
        for (const Case& c : cases) {
            Gameplay::Model::DeathData death;
            death.Reason = c.reason;
            death.AbilityName = std::string(c.ability);
            death.TargetId = avatar->AsNetId();
            death.AttackPoint = avatar->transform().position() + Vector3{0, 0, -1};
            agent->OnDied.Invoke(death);
            EXPECT_EQ(SetTriggers(), c.triggers) << c.ability << " " << static_cast<int>(c.reason);
        }
    });
    // The client's health still shows points left: the death alone keeps the body from reacting.
    Second();
    EXPECT_FALSE(Reacts()) << "a hit after the death";
}

TEST_F(AvatarAnimationSceneTest, FearAndControlDisablingStatusesHoldTheirPosesOnEveryClient) {
    const auto modifier = [&](const char* id, bool add) {
        On(*server, [&] {
            Player* avatar = AvatarOf("u1");
            auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(avatar->ModifiersBehaviour.Get());
            if (add) {
                modifiers->AddModifierOnServer(id, 1, avatar->AsNetId(), "");
            } else {
                modifiers->RemoveModifierOnServer(id);
            }
        });
        // A few of the other client's list applications.
        Step(6);
    };
    // The owner sets its own; the other client applies the networked animator's list over its controller.
    const auto pose = [&](const char* name) {
        const bool owner = On(*first, [name] { return ModelAnimator("u1")->GetBool(name); });
        const bool other = On(*second, [name] { return ModelAnimator("u1")->GetBool(name); });
        EXPECT_EQ(owner, other) << name << ": the owner's and the other client's";
        return owner && other;
    };
    modifier("300007", true);
    EXPECT_TRUE(pose("IsFear"));
    modifier("300007", false);
    EXPECT_FALSE(pose("IsFear"));
    modifier("300034", true);
    EXPECT_TRUE(pose("IsStun"));
    // A stun hit on a stunned avatar plays nothing.
    EXPECT_FALSE(Reacts({0, 0, 1}, "CAST_NAME_STUN"));
    modifier("300034", false);
    EXPECT_FALSE(pose("IsStun"));
    Second();
    EXPECT_TRUE(Reacts({0, 0, 1}, "CAST_NAME_STUN"));
    // Pulled by a hook or thrown by a stomp, a stun leaves the pose as it is.
    for (const char* held : {"300020", "300069"}) {
        modifier(held, true);
        modifier("300034", true);
        EXPECT_FALSE(pose("IsStun")) << held;
        modifier("300034", false);
        modifier(held, false);
    }
}

// The victory pose waits while a fear holds the avatar, then cycles through the three poses.
TEST_F(AvatarAnimationSceneTest, TheVictoryPoseWaitsForTheFearToEndAndCyclesThroughThePoses) {
    const auto fear = [&](bool add) {
        On(*server, [add] {
            Player* avatar = AvatarOf("u1");
            auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(avatar->ModifiersBehaviour.Get());
            if (add) {
                modifiers->AddModifierOnServer("300007", 1, avatar->AsNetId(), "");
            } else {
                modifiers->RemoveModifierOnServer("300007");
            }
        });
        Step(6);
    };
    const auto pose = [&] { return On(*first, [] { return ModelAnimator("u1")->GetInteger("Win"); }); };
    const auto win = [&] { On(*first, [] { AvatarOf("u1")->OnPlayerWin.Invoke(); }); };
    fear(true);
    win();
    Step(5);
    EXPECT_EQ(pose(), 0) << "held by the fear";
    fear(false);
    const int firstPose = pose();
    EXPECT_GE(firstPose, 1);
    EXPECT_LE(firstPose, 3);
    for (int step = 1; step <= 3; ++step) {
        win();
        Step(2);
        EXPECT_EQ(pose(), (firstPose - 1 + step) % 3 + 1) << step;
    }
}

// A hit or a push plays on an avatar with a point of health left, and not on one with none.
TEST_F(AvatarAnimationSceneTest, AnAvatarWithOnePointOfHealthReactsToAHitOrAPushAndOneWithNoneDoesNot) {
    const auto health = [&](std::int32_t points) {
        On(*first, [points] {
            dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get())->RemainHealth = points;
        });
    };
    for (const std::int32_t points : {0, 1, 2}) {
        Second();
        health(points);
        EXPECT_EQ(Reacts(), points >= 1) << points << " points: the hit";
    }
    // A knock-back stands for the next hit, not for the next push.
    for (const std::int32_t points : {0, 1, 2}) {
        health(points);
        EXPECT_EQ(Pushes(1), points >= 1) << points << " points: the push";
    }
}

// A Nightmare hit holds back the reaction of a living avatar only: with no health left its zone damage still plays.
TEST_F(AvatarAnimationSceneTest, ANightmareHitPlaysNothingOnlyWhileTheAvatarHasHealthAboveZero) {
    for (const std::int32_t points : {-1, 0, 1}) {
        Second();
        On(*first, [points] {
            Player* avatar = AvatarOf("u1");
            auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get());
            agent->RemainHealth = points;
            Gameplay::Model::AttackData hit;
            hit.DamageDealt = 1;
            hit.Reason = DamageReason::DamageZone;
            hit.AbilityName = "CAST_NAME_NIGHTMARE";
            hit.TargetId = avatar->AsNetId();
            agent->OnDamageReceived.Invoke(hit);
            EXPECT_EQ(SetTriggers(), points > 0 ? Triggers{} : Triggers{"DamageTaken"}) << points << " points";
        });
    }
}

// The other client shows a disconnected player's avatar in its idle pose once the player has been away longer than
// 15 s, and takes it out of the pose as soon as the player is back.
TEST_F(AvatarAnimationSceneTest, ADisconnectedPlayersAvatarTakesItsIdlePoseOnlyAfterMoreThanFifteenSeconds) {
    const auto posed = [&] { return On(*second, [] { return ModelAnimator("u1")->GetBool("IdleDisconnect"); }); };
    On(*second, [] { AvatarOf("u1")->SetIsConnected(false); });
    // Quarter-second frames add up to whole seconds exactly.
    for (int second = 0; second < 14; ++second) {
        Second();
    }
    Frames({0.25, 0.25, 0.25});
    EXPECT_FALSE(posed()) << "14.75 s away";
    Frames({0.25});
    EXPECT_FALSE(posed()) << "15 s away";
    Frames({0.25});
    EXPECT_TRUE(posed()) << "15.25 s away";
    On(*second, [] { AvatarOf("u1")->SetIsConnected(true); });
    Frames({0.05});
    EXPECT_FALSE(posed()) << "back";
}

// The lava pose holds while the avatar stands in the zone during the fight, and only then.
TEST_F(AvatarAnimationSceneTest, TheLavaPoseHoldsWhileTheAvatarStandsInTheZoneDuringTheFight) {
    const auto stand = [&](bool inZone, GameSessionState state) {
        return On(*first, [inZone, state] {
            Player* avatar = AvatarOf("u1");
            avatar->GetComponent<PlayerLavaBehaviour>()->RpcLavaStateChange(avatar->netId(), inZone);
            GameSession::Instance()->State = state;
        });
    };
    const auto posed = [&] { return On(*first, [] { return ModelAnimator("u1")->GetBool("DamageLavaTaken"); }); };
    const struct {
        bool inZone;
        GameSessionState state;
        bool posed;
    } cases[] = {{true, GameSessionState::InProgress, true},
                 {false, GameSessionState::InProgress, false},
                 {true, GameSessionState::PreFinished, false},
                 {true, GameSessionState::InProgress, true}};
    for (const auto& c : cases) {
        stand(c.inZone, c.state);
        Frames({0.05});
        EXPECT_EQ(posed(), c.posed) << "in the zone " << c.inZone << ", state " << static_cast<int>(c.state);
    }
}

// Aiming, the run animation, death and a fight that is not running are activity: while any holds, the other
// client's view of the avatar never fidgets.
TEST_F(AvatarAnimationSceneTest, AnAvatarThatAimsRunsIsDeadOrWaitsOutsideTheFightNeverFidgets) {
    const struct {
        const char* name;
        void (*hold)(Player& avatar, bool on);
    } cases[] = {
        {"aiming", [](Player& avatar, bool on) { avatar.GetComponent<Movement>()->SetIsAiming(on); }},
        {"running", [](Player& avatar, bool on) { avatar.GetComponent<MovementView>()->IsRunAnimation = on; }},
        {"dead", [](Player& avatar,
                    bool on) { dynamic_cast<Gameplay::Model::DamageAgent*>(avatar.DamageAgent.Get())->Alive = !on; }},
        {"outside the fight",
         [](Player&, bool on) {
             GameSession::Instance()->State = on ? GameSessionState::PreFinished : GameSessionState::InProgress;
         }},
    };
    const auto waiting = [&] {
        return On(*second, [] { return ModelAnimator("u1")->GetBool("IdleInactivityDisable"); });
    };
    for (const auto& c : cases) {
        On(*second, [&] { c.hold(*AvatarOf("u1"), true); });
        for (int second = 0; second < 11; ++second) {
            Second();
        }
        EXPECT_TRUE(waiting()) << c.name << ": 11 s without a fidget";
        On(*second, [&] { c.hold(*AvatarOf("u1"), false); });
    }
    for (int second = 0; second < 11; ++second) {
        Second();
    }
    EXPECT_FALSE(waiting()) << "idle again, it fidgets";
}

// The other client's view of an idle avatar fidgets only while its player is connected: away, it stands idle past
// the 10 s edge without one.
TEST_F(AvatarAnimationSceneTest, ADisconnectedPlayersAvatarNeverFidgetsAndAConnectedOneDoes) {
    const auto waiting = [&] {
        return On(*second, [] { return ModelAnimator("u1")->GetBool("IdleInactivityDisable"); });
    };
    for (const bool connected : {false, true, false}) {
        // A frame of aiming while connected starts the count afresh and holds the fidgets off.
        On(*second, [] {
            Player* avatar = AvatarOf("u1");
            avatar->SetIsConnected(true);
            avatar->GetComponent<Movement>()->SetIsAiming(true);
        });
        Frames({0.05});
        ASSERT_TRUE(waiting());
        On(*second, [connected] {
            Player* avatar = AvatarOf("u1");
            avatar->GetComponent<Movement>()->SetIsAiming(false);
            avatar->SetIsConnected(connected);
        });
        for (int second = 0; second < 11; ++second) {
            Second();
        }
        EXPECT_EQ(waiting(), !connected) << (connected ? "connected" : "disconnected") << ", 11 s idle";
    }
}

// After a death the body-drop sound plays once the model's root or its head is below 0.4 m.
TEST_F(AvatarAnimationSceneTest, TheBodyDropSoundsOnceTheModelsRootOrHeadComesBelowFourTenthsOfAMetre) {
    const struct {
        float root;
        float head;
        bool drops;
    } cases[] = {
        {0.41F, 0.41F, false}, {0.4F, 0.41F, false}, {0.39F, 0.41F, true}, {0.41F, 0.4F, false}, {0.41F, 0.39F, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.root) + " " + std::to_string(c.head));
        const auto hold = [&] {
            On(*first, [&] {
                auto* renderer = dynamic_cast<RendererManager*>(AvatarOf("u1")->RendererManager.Get());
                for (auto [bone, y] : {std::pair{renderer->RootM(), c.root}, std::pair{renderer->Head(), c.head}}) {
                    // Held where the case puts it: the ragdoll's fall does not move it, and out of the rig's
                    // hierarchy its height is not rounded through the parents' transforms.
                    if (auto* body = bone->GetComponent<Engine::Rigidbody>()) {
                        body->setIsKinematic(true);
                        body->setUseGravity(false);
                    }
                    bone->SetParent(nullptr);
                    const Vector3 at = bone->position();
                    bone->setPosition({at.x, y, at.z});
                    ASSERT_EQ(bone->position().y, y) << "the bone stands exactly at the case's height";
                }
            });
        };
        const int before = On(*first, [] { return Engine::AudioSystem::Recorder().Played(BodyDropSound); });
        hold();
        On(*first, [] {
            Gameplay::Model::DeathData death;
            death.Reason = DamageReason::Weapon;
            death.TargetId = AvatarOf("u1")->AsNetId();
            dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get())->OnDied.Invoke(death);
        });
        for (int frame = 0; frame < 5; ++frame) {
            hold();
            Frames({0.05});
        }
        EXPECT_EQ(On(*first, [] { return Engine::AudioSystem::Recorder().Played(BodyDropSound); }) - before,
                  c.drops ? 1 : 0);
    }
}

// A knock-down plays the disappearance, with its death sound, 2.5 s after, and only on an avatar whose health is
// then below zero.
TEST_F(AvatarAnimationSceneTest, AKnockedDownAvatarDisappearsAfterTwoAndAHalfSecondsOnlyBelowZeroHealth) {
    constexpr const char* DeathEffect = "event:/PLAYER/avatar/DeathEffect";
    const auto played = [&] { return On(*first, [] { return Engine::AudioSystem::Recorder().Played(DeathEffect); }); };
    const auto health = [&](std::int32_t points) {
        On(*first, [points] {
            dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get())->RemainHealth = points;
        });
    };
    // The one case that disappears comes last: its model is gone after it.
    for (const std::int32_t points : {1, 0, -1}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        const int before = played();
        health(1);
        On(*first, [] {
            Player* avatar = AvatarOf("u1");
            dynamic_cast<Gameplay::Model::DamageAgent*>(avatar->DamageAgent.Get())
                ->OnKnockDown.Invoke(Gameplay::Model::DeathData{.TargetId = avatar->AsNetId()});
        });
        Second();
        Second();
        // The health the wait ends on counts, not the health at the knock-down.
        health(points);
        Frames({0.25, 0.2});
        EXPECT_EQ(played() - before, 0) << "2.45 s after the knock-down";
        Frames({0.1});
        EXPECT_EQ(played() - before, points < 0 ? 1 : 0) << "2.55 s after the knock-down";
    }
}

// Keeps its body at a speed until the frame's tasks resume: the physics and the movement have had their turn.
class Drift : public Engine::MonoBehaviour {
public:
    float Speed = 0;

protected:
    void Update() override { GetComponent<Engine::Rigidbody>()->setVelocity({Speed, 0, 0}); }
};

// The victory waits until the avatar's body moves slower than 0.05 m/s, then holds the body still: the server's,
// whose body the physics moves.
TEST_F(AvatarAnimationSceneTest, TheVictoryWaitsUntilTheBodyIsSlowerThanFiveHundredthsOfAMetreASecond) {
    const auto held = [&] {
        return On(*server, [] { return AvatarOf("u1")->GetComponent<Engine::Rigidbody>()->isKinematic(); });
    };
    const auto drift = [&](float speed) {
        On(*server, [speed] {
            Engine::GameObject& avatar = AvatarOf("u1")->gameObject();
            auto* drifting = avatar.GetComponent<Drift>();
            (drifting ? drifting : avatar.AddComponent<Drift>())->Speed = speed;
            ASSERT_EQ(Vector3(speed, 0, 0).magnitude(), speed);
        });
        Step(5);
    };
    drift(0.06F);
    ASSERT_FALSE(held());
    On(*server, [] { AvatarOf("u1")->OnPlayerWin.Invoke(); });
    Step(5);
    EXPECT_FALSE(held()) << "at 0.06";
    drift(0.05F);
    EXPECT_FALSE(held()) << "at 0.05";
    drift(0.04F);
    EXPECT_TRUE(held()) << "at 0.04";
}

TEST_F(AvatarAnimationSceneTest, ATauntingAvatarCannotMoveCastOrSwingOnTheDedicatedServerForItsFirstSecond) {
    // Whether the server holds the user's avatar: its movement, and its casts and swings.
    const auto held = [&](const char* userId) {
        return On(*server, [userId] {
            Player* avatar = AvatarOf(userId);
            const bool moves = avatar->GetComponent<MovementStateModel>()->IsMovementControlled();
            const bool attacks = avatar->GetComponent<Gameplay::Model::AttackStateModel>()->IsAttackingControlled();
            EXPECT_EQ(moves, attacks) << userId << ": movement and attacks are held together";
            return !moves && !attacks;
        });
    };
    const auto say = [&](DataContainers::QuoteId quote) {
        On(*server,
           [quote] { TauntsManager::Instance()->CallSendTextMessage(quote, AvatarOf("u1")->AsNetId(), false); });
    };
    ASSERT_TRUE(StepUntil([&] { return !held("u1"); }, 400)) << "the spawn's freeze ends";
    // The taunts each avatar starts on the other client.
    std::map<std::string, int> taunts;
    On(*second, [&] {
        for (const char* user : {"u1", "u2"}) {
            AvatarOf(user)->GetComponent<PlayerAnimator>()->OnTauntPlayed.Subscribe(
                [&taunts, user] { ++taunts[user]; });
        }
    });
    say(DataContainers::QuoteId::Sorry);
    Step(1);
    EXPECT_FALSE(held("u1")) << "a quote without a taunt";
    say(DataContainers::QuoteId::GoodGame);
    Step(1);
    EXPECT_TRUE(held("u1"));
    EXPECT_FALSE(held("u2")) << "another player's avatar";
    Frames({0.25, 0.25, 0.25, 0.15});
    EXPECT_TRUE(held("u1")) << "0.95 s after the taunt";
    Frames({0.1});
    EXPECT_FALSE(held("u1")) << "1.05 s after the taunt";
    EXPECT_EQ(taunts["u1"], 1) << "the sender's avatar taunts on the other client, once";
    EXPECT_EQ(taunts["u2"], 0);
}

// An arena whose centre is off the world's origin, on the clients that show the appearance.
struct OffCentreAppearSceneTest : AvatarAnimationSceneTest {
    OffCentreAppearSceneTest() { clientsCentre = Vector3{9, 0, -6}; }
};

TEST_F(OffCentreAppearSceneTest, AnAppearingAvatarAndItsModelTurnToTheArenasCentreAtTheirOwnHeight) {
    ASSERT_EQ(appeared.size(), 2U);
    const Vector3 centre = *clientsCentre;
    for (const auto& [user, seen] : appeared) {
        SCOPED_TRACE(user);
        const Vector3 toCentre = Vector3{centre.x - seen.At.x, 0, centre.z - seen.At.z}.normalized();
        ASSERT_GT(Vector3::Angle(toCentre, Vector3{-seen.At.x, 0, -seen.At.z}), 10.0F)
            << "the spawn point lies on the line to the origin: the case shows nothing";
        EXPECT_NEAR(seen.Forward.y, 0, 1e-4F) << "level, at its own height";
        EXPECT_LT(Vector3::Angle(seen.Forward, toCentre), 1.0F);
        EXPECT_LT(Vector3::Angle(seen.ModelForward, toCentre), 1.0F);
    }
}

} // namespace
} // namespace VT::AnimationScene
