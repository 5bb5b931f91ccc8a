// The small presentation parts of the battle scene against a dedicated server: what a client's arena, creatures
// and spell objects carry and the server's do not, the sound player that only its owner hears, the spray that
// streams to the object the server names, and the lizard's breath that counts down on the server only.
#include "match/scene/ArenaContent.h"
#include "match/scene/ArenaDressing.h"
#include "match/scene/SpellViews.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "core/preferences/PreferencesKeys.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/time/Time.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ArenaCreatures.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/BaseLava.h"
#include "match/arena/SceneSwitches.h"
#include "match/arena/HealthPackView.h"
#include "match/arena/LavaChecker.h"
#include "match/arena/PickableObjective.h"
#include "match/arena/Prop.h"
#include "match/presentation/arena-views/AmbientArena.h"
#include "match/presentation/arena-views/BlizzardEffects.h"
#include "match/presentation/arena-views/SmallVisuals.h"
#include "match/presentation/audio/GameplaySoundPlayer.h"
#include "match/presentation/avatar/AvatarAnimatorStates.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/presentation/avatar/MovementView.h"
#include "match/presentation/avatar/PlayerModelControllers.h"
#include "match/presentation/spell-views/AttackAOE.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/spells/area/BeamSpellTemplates.h"
#include "match/spells/area/ElecticSpray.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// Puts one server and one client on the same arena and compares what the two scenes hold and how
// their parts behave over time. Tests call Start first, because it fills both peer pointers and
// waits for the objects they look up. From there they work in turns: change something inside a
// peer's World->Run, step the match outside it, then go back in and read the result. Where the
// server's message matters but its sending does not, the client's Rpc method or the component's
// field is used directly.
struct PresentationPartsSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;

    // Waits for the local player and for the lava zone, since tests dereference both without
    // checking again. Two more frames then run before a test takes its first look.
    void Start(int port) {
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", std::to_string(port)});
        client = &Client("u1", port);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] { return Player::My() != nullptr && LavaChecker::Instance() != nullptr; });
            },
            1200));
        Step(2);
    }
    // Builds the template in the given peer's world alone, so a test that needs it on both sides
    // calls this once for each. It enters that world itself and is therefore called outside Run.
    // The object belongs to the scene, and the returned pointer is good until it is destroyed
    // there.
    static Engine::GameObject* Instantiate(ScenePeer& peer, const char* path) {
        return peer.World->Run([path] {
            Engine::GameObject* made = Engine::Object::Instantiate(path);
            made->SetActive(true);
            return made;
        });
    }
};

// Checks the split in three steps: the zone and creatures, then the arena's props, then freshly
// made spell objects. What only serves the eye or ear must be missing on the server, while parts
// that take part in the match must be there on both sides.
TEST_F(PresentationPartsSceneTest, AClientDressesItsZoneCreaturesAndSpellObjectsAndTheServerKeepsWhatItRuns) {
    Start(9481);
    server->World->Run([] {
        EXPECT_EQ(Engine::Object::FindObjectOfType<MaterialFloatPropertyChanger>(true), nullptr);
        EXPECT_EQ(Engine::Object::FindObjectOfType<Gameplay::View::PlayerModelControllerBase>(true), nullptr);
        EXPECT_EQ(Engine::Object::FindObjectsOfType<Gameplay::View::AttackAOE>(true).size(), 1U)
            << "the lizard's breath counts down where the match runs";
    });
    client->World->Run([] {
        const LavaChecker* zone = LavaChecker::Instance();
        const auto* glow = zone->GetComponentInChildren<MaterialFloatPropertyChanger>(true);
        ASSERT_NE(glow, nullptr);
        const auto* ring = glow->GetComponent<Engine::Renderer>();
        // The glow depends on the lava's height: the component's curve, evaluated at the height
        // the zone has now, must already be in the material.
        const float height = zone->GetComponent<BaseLava>()->Position();
        // The cast is needed because the renderer was reached through a const object while
        // material() is not a const method.
        EXPECT_FLOAT_EQ(const_cast<Engine::Renderer*>(ring)->material()->GetFloat(MatchScene::LavaGlowProperty),
                        glow->FloatValues.Evaluate(height));
        EXPECT_NE(glow->GetComponent<MaterialColorBrightnessPropertyChanger>(), nullptr);
        EXPECT_NE(zone->GetComponentInChildren<MaterialColorAlphaPropertyChanger>(true), nullptr);
        EXPECT_EQ(zone->GetComponent<BlizzardEffects>(), nullptr) << "a lava zone has no blizzard";

        const auto* beast = Engine::Object::FindObjectOfType<IndrickController>();
        const auto* lizard = Engine::Object::FindObjectOfType<SalamanderController>();
        ASSERT_NE(beast, nullptr);
        ASSERT_NE(lizard, nullptr);
        const auto* cape = beast->GetComponentInChildren<Gameplay::View::CapeModelController>(true);
        ASSERT_NE(cape, nullptr);
        ASSERT_NE(cape->Material(), nullptr);
        // All slots share one material, so a change made to it through the controller reaches the
        // whole model.
        for (const auto& slot : cape->Model()->sharedMaterials()) {
            EXPECT_EQ(slot, cape->Material()) << "every slot holds the controller's own material";
        }
        const auto* knight = lizard->GetComponentInChildren<Gameplay::View::DarkKnightModelController>(true);
        ASSERT_NE(knight, nullptr);
        EXPECT_NE(knight->_dagger.Get(), nullptr);
        EXPECT_NE(lizard->GetComponentInChildren<Gameplay::View::AttackAOE>(true), nullptr);
    });

    // The arena's loose and breakable props, floor items, pack bottles and flocks are drawn where someone watches.
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([shown = peer == client] {
            // Collects the objects of four kinds, plus the bottles of the packs, so that one rule
            // can be checked on them all: the object is there on both peers, its renderer on the
            // client alone.
            std::vector<const Engine::GameObject*> drawn;
            for (const Prop* prop : Engine::Object::FindObjectsOfType<Prop>(true)) {
                drawn.push_back(&prop->gameObject());
            }
            for (const PropsAnimationNetwork* prop : Engine::Object::FindObjectsOfType<PropsAnimationNetwork>(true)) {
                drawn.push_back(&prop->gameObject());
            }
            for (const PickableObjective* item : Engine::Object::FindObjectsOfType<PickableObjective>(true)) {
                drawn.push_back(&item->gameObject());
            }
            for (const Birds* flock : Engine::Object::FindObjectsOfType<Birds>(true)) {
                drawn.push_back(&flock->gameObject());
            }
            const std::vector<HealthPackView*> packs = Engine::Object::FindObjectsOfType<HealthPackView>(true);
            // Unlike the props, the pack view itself is missing on the server, so the loop below
            // adds nothing there.
            EXPECT_EQ(packs.empty(), !shown);
            for (const HealthPackView* pack : packs) {
                drawn.push_back(pack->_bottle.Get());
            }
            // Keeps the renderer loop from passing on an empty list. It has to hold on the server
            // as well, where the packs add no bottles.
            EXPECT_GE(drawn.size(), 6U);
            for (const Engine::GameObject* object : drawn) {
                ASSERT_NE(object, nullptr);
                // Works in both directions: a renderer on the server fails just as a missing one
                // on the client does.
                EXPECT_EQ(object->GetComponent<Engine::Renderer>() != nullptr, shown) << object->name();
            }
        });
    }

    // The spell objects, made on each side.
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        const bool shown = peer == client;
        // Both objects are made before entering the world, because Instantiate does its own Run.
        // The lambda below uses them and destroys them at its end.
        Engine::GameObject* turret = Instantiate(*peer, Gameplay::Abilities::TrapAndTurretTemplatePaths::Turret);
        Engine::GameObject* beam = Instantiate(*peer, "Spells/Starbeam");
        peer->World->Run([&] {
            const auto* sound = turret->GetComponentInChildren<Gameplay::Music::GameplaySoundPlayer>(true);
            EXPECT_EQ(sound != nullptr, shown);
            // The pointer is null on the server by the check above, so the emitter and its event
            // path are compared on the client only.
            if (sound) {
                ASSERT_NE(sound->Emitter(), nullptr);
                EXPECT_EQ(sound->Emitter()->eventPath(), MatchScene::TurretLoop);
            }
            const auto* spray = beam->GetComponent<ElecticSpray>();
            ASSERT_NE(spray, nullptr) << "networked: on every side";
            // The attractor is expected on the server too, because the spray that drives it is
            // there on both sides.
            ASSERT_EQ(spray->Attractors().size(), 1U);
            EXPECT_FLOAT_EQ(spray->Attractors().front()->Speed, Gameplay::Abilities::StarBeamSparksSpeed);
            Engine::Object::Destroy(turret);
            Engine::Object::Destroy(beam);
        });
    }
    Step(1);
}

// A shown rune's halo pulses: its clip takes the emission its material shows from full down to the low share and
// back over each period.
TEST_F(PresentationPartsSceneTest, AShownRunesHaloPulsesItsEmission) {
    Start(9485);
    Engine::GameObject* rune = Instantiate(*client, MatchScene::RuneTemplate);
    // Samples the red channel alone as the measure of the glow. It reads the material held by the
    // animator component, found again on each call.
    const auto emission = [&] {
        return client->World->Run([&] {
            const auto* halo = rune->GetComponentInChildren<MaterialAnimator>(true);
            EXPECT_NE(halo, nullptr);
            return halo->material->GetColor(MaterialAnimator::EmissionColorProperty).r;
        });
    };
    client->World->Run([&] { rune->transform().Find("View")->gameObject().SetActive(true); });
    Step(1);
    // Both extremes start from the first sample, so neither can report a value that the halo never
    // had.
    float low = emission();
    float high = low;
    // Covers one whole period, so the peak and the trough are both met wherever the pulse starts.
    // The cast cuts off a part frame and the extra two make up for it: a 2 s period at 0.1 s
    // frames gives 22 samples.
    for (int frame = 0; frame < static_cast<int>(MatchScene::RuneHaloGlowPeriod / Frame()) + 2; ++frame) {
        Step(1);
        low = std::min(low, emission());
        high = std::max(high, emission());
    }
    // The frames sample the curve at separate moments and may step past its exact turning points,
    // which is what the tolerance is for.
    EXPECT_NEAR(low, MatchScene::RuneHaloGlowLow, 0.02F);
    EXPECT_NEAR(high, 1.0F, 0.02F);
}

// A shown rune's halo turns against the rune's spin and bobs; its light is brightened once and shown only while
// the misc-effects setting is 1 or absent; its shadow keeps its rotation however the model turns.
TEST_F(PresentationPartsSceneTest, ARunesHaloTurnsAndBobsItsLightFollowsTheMiscEffectsKeyAndItsShadowHoldsStill) {
    Start(9489);
    // Makes a rune with the given setting in force. The preference is written before the View is
    // switched on, so that it is in place when the light is set up; an empty optional deletes the
    // key, which is a different case from storing 0.
    const auto show = [&](std::optional<int> setting) {
        Engine::GameObject* rune = Instantiate(*client, MatchScene::RuneTemplate);
        client->World->Run([&] {
            if (setting) {
                Engine::PlayerPrefs::SetInt(PreferencesKeys::MISC_EFFECTS_KEY, *setting);
            } else {
                Engine::PlayerPrefs::DeleteKey(PreferencesKeys::MISC_EFFECTS_KEY);
            }
            rune->transform().Find("View")->gameObject().SetActive(true);
        });
        Step(1);
        return rune;
    };
    // Looks for the part directly under the View first and then under its Model, so callers need
    // not know which of the two carries it. Has to be called inside the client's world.
    const auto part = [](Engine::GameObject* rune, const char* name) -> Engine::Transform& {
        Engine::Transform* view = rune->transform().Find("View");
        Engine::Transform* found = view->Find(name);
        if (!found) {
            found = view->Find("Model")->Find(name);
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    };
    // One stored preference, or none, and whether the light should then be on.
    struct Case {
        std::optional<int> setting;
        bool lit;
    };
    // The value 2 is the telling case: it shows that the light wants exactly 1 or no key at all,
    // not just any non-zero number.
    for (const Case& c : {Case{{}, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.setting ? std::to_string(*c.setting) : std::string("absent"));
        Engine::GameObject* rune = show(c.setting);
        client->World->Run([&] {
            Engine::Transform& light = part(rune, MatchScene::RuneLightName);
            EXPECT_EQ(light.gameObject().activeSelf(), c.lit);
            // Checked for hidden lights as well. Applying the multiplier a second time would give
            // its square, so this also catches a light that is brightened twice.
            EXPECT_FLOAT_EQ(light.GetComponent<Engine::Light>()->intensity(), MatchScene::RuneLightMultiplier);
            Engine::Object::Destroy(rune);
        });
    }
    // The last case leaves a 2 in the preferences; it is removed so that nothing later runs with
    // it.
    client->World->Run([] { Engine::PlayerPrefs::DeleteKey(PreferencesKeys::MISC_EFFECTS_KEY); });

    Engine::GameObject* rune = show(std::nullopt);
    // Takes the starting yaw of the halo and the rotation of the shadow in the same frame, as the
    // base for the ten frames that follow.
    const auto [firstYaw, shadowRotation] = client->World->Run([&] {
        return std::pair{part(rune, MatchScene::RuneHaloName).eulerAngles().y,
                         part(rune, MatchScene::RuneShadowName).rotation()};
    });
    constexpr int Frames = 10;
    float low = 1;
    float high = -1;
    for (int frame = 1; frame <= Frames; ++frame) {
        client->World->Run([&] {
            // Turns the model about the world's up axis by 10, 20 and so on up to 100 degrees.
            // That is 550 in all, or 190 past a full turn, so a shadow or halo carried along by
            // the model could not end up in the right place by chance.
            Engine::Transform& model = *rune->transform().Find("View")->Find("Model");
            model.setRotation(Engine::Quaternion::AngleAxis(10.0F * static_cast<float>(frame), Engine::Vector3::up) *
                              model.rotation());
        });
        Step(1);
        client->World->Run([&] {
            const Engine::Transform& halo = part(rune, MatchScene::RuneHaloName);
            const float z = halo.localPosition().z;
            // The bob follows the game clock and not the rune's age: 0.05 to either side,
            // repeating about every 1.26 seconds (2π / 5).
            EXPECT_NEAR(z, 0.05F * std::sin(Engine::Time::time() * 5.0F), 1e-4F) << "frame " << frame;
            low = std::min(low, z);
            high = std::max(high, z);
            EXPECT_LT(Engine::Quaternion::Angle(part(rune, MatchScene::RuneShadowName).rotation(), shadowRotation),
                      0.01F)
                << "frame " << frame;
        });
    }
    // Makes sure that the sampled frames really covered some movement, and were not all taken near
    // one height.
    EXPECT_GT(high - low, 0.01F) << "the halo bobs";
    const float lastYaw = client->World->Run([&] { return part(rune, MatchScene::RuneHaloName).eulerAngles().y; });
    // DeltaAngle takes the short way round, so a yaw going from 350 to 20 counts as +30 and not
    // -330. This works as long as the ten frames turn the halo by less than half a circle.
    EXPECT_NEAR(Engine::Mathf::DeltaAngle(firstYaw, lastYaw),
                MatchScene::RuneHaloSpeed * static_cast<float>(Frames * Frame()), 0.05F);
}

// A taken sphere's spark flies from the sphere to its taker at the spark's speed, facing it, and hides on arrival.
TEST_F(PresentationPartsSceneTest, ATakenSpheresSparkFliesToItsTakerAndHidesOnArrival) {
    Start(9490);
    Engine::GameObject* sphere = Instantiate(*client, MatchScene::ManaSphereTemplate);
    // Puts the sphere nine units from the avatar and calls the pickup Rpc on the client's copy, as
    // if the server had sent it, with the local player as the taker. The returned transforms are
    // read again in later visits to the client's world.
    const auto [spark, taker] = client->World->Run([&] {
        sphere->transform().setPosition(Player::My()->transform().position() + Engine::Vector3{0, 0, 9});
        Engine::Transform* found = sphere->transform().Find(MatchScene::SphereSparkName);
        EXPECT_NE(found, nullptr);
        EXPECT_FALSE(found->gameObject().activeSelf()) << "hidden until taken";
        sphere->GetComponent<ManasphereModel>()->RpcOnPickup(Player::My()->netId());
        return std::pair{found, &Player::My()->transform()};
    });
    const auto distance = [&] {
        return client->World->Run([&] { return Engine::Vector3::Distance(spark->position(), taker->position()); });
    };
    float left = distance();
    // The spark has to begin at the sphere itself, so its distance to the taker is still the full
    // nine units.
    EXPECT_NEAR(left, 9.0F, 0.01F);
    int frames = 0;
    // Runs until the spark hides. The limit of 80 frames ends the loop for a spark that never
    // arrives, and the check after the loop then reports it.
    while (client->World->Run([&] { return spark->gameObject().activeSelf(); }) && frames < 80) {
        Step(1);
        ++frames;
        const float now = distance();
        // The frame of arrival is treated apart: its last stretch can be shorter than a full step,
        // so only the closeness to the taker is checked there, not the speed.
        if (client->World->Run([&] { return spark->gameObject().activeSelf(); })) {
            // The distance must shrink by speed times frame time. A spark on a curved or sideways
            // path would close in by less than that.
            EXPECT_NEAR(left - now, MatchScene::SphereSparkSpeed * Frame(), 1e-3F) << "frame " << frames;
            client->World->Run([&] {
                // A dot product above 0.999 means that the spark looks within about 2.6 degrees of
                // the direction to its taker.
                EXPECT_GT(Engine::Vector3::Dot(spark->forward(), (taker->position() - spark->position()).normalized()),
                          0.999F);
            });
        } else {
            EXPECT_LT(now, 0.5F) << "hidden only on arrival";
        }
        left = now;
    }
    EXPECT_FALSE(client->World->Run([&] { return spark->gameObject().activeSelf(); })) << "never arrived";
    // The target is let go on arrival, so the hidden spark no longer refers to the avatar.
    EXPECT_EQ(client->World->Run([&] { return spark->GetComponent<MoveToTransform>()->Target.Get(); }), nullptr);
}

// The airdrop's mark follows the box until the box lands, then keeps that height whatever the box does.
TEST_F(PresentationPartsSceneTest, AnAirdropsMarkFollowsTheBoxUntilItLandsThenKeepsItsHeight) {
    Start(9491);
    Engine::GameObject* airdrop = Instantiate(*client, MatchScene::AirdropTemplate);
    // Gives the mark's world position, which is what shows whether it moved along with its parent
    // box.
    const auto mark = [&] {
        return client->World->Run([&] {
            Engine::Transform* found = airdrop->transform().Find(MatchScene::AirdropGroundMarkName);
            EXPECT_NE(found, nullptr);
            return found->position();
        });
    };
    // Places the whole airdrop and lets two frames pass, so that the mark's own update has run
    // since the move.
    const auto moveBox = [&](Engine::Vector3 to) {
        client->World->Run([&] { airdrop->transform().setPosition(to); });
        Step(2);
    };
    moveBox({2, 3, 4});
    EXPECT_FLOAT_EQ(mark().y, 3) << "free before the landing";
    // Stands for the landing: the client's handler is called directly while the box is at height
    // 3, and that is the height to be kept.
    client->World->Run([&] { airdrop->GetComponent<Airdrop>()->RpcSpawnRelease(); });
    moveBox({5, 1, 6});
    const Engine::Vector3 held = mark();
    EXPECT_FLOAT_EQ(held.y, 3);
    // Only the height is frozen. The box went down to 1 while the mark stays at 3, but x and z
    // have gone along to 5 and 6.
    EXPECT_FLOAT_EQ(held.x, 5);
    EXPECT_FLOAT_EQ(held.z, 6);
}

// The client's avatar's animation states carry their behaviours: leaving the hit state clears the damage triggers
// set while it played, and the aim and super-idle states are marked.
TEST_F(PresentationPartsSceneTest, TheAvatarsHitStateClearsItsDamageTriggersOnLeavingAndItsStatesCarryTheirMarkers) {
    Start(9486);
    // The local avatar's model's animator.
    const auto animator = [] {
        for (Engine::Animator* each : Engine::Object::FindObjectsOfType<Engine::Animator>(true)) {
            const auto* mover = each->GetComponentInParent<PlayerModelMover>(true);
            if (mover && mover->Player() == Player::My() && each->runtimeAnimatorController() &&
                each->runtimeAnimatorController()->layers().front().FindState("Damage")) {
                return each;
            }
        }
        // The cast gives this return the same type as the one in the loop, which a lambda without
        // a declared return type needs.
        return static_cast<Engine::Animator*>(nullptr);
    };
    client->World->Run([&] {
        Engine::Animator* avatar = animator();
        ASSERT_NE(avatar, nullptr);
        EXPECT_NE(avatar->GetBehaviour<DamageTriggersReset>(), nullptr);
        EXPECT_NE(avatar->GetBehaviour<AimAnimationState>(), nullptr);
        EXPECT_NE(avatar->GetBehaviour<SuperIdleAnimationState>(), nullptr);
        // Sends the avatar into the hit state. The next visit confirms that it is there before
        // more triggers are set, as the test is about triggers that arrive during that state.
        avatar->SetTrigger("DamageTaken");
    });
    Step(1);
    client->World->Run([&] {
        Engine::Animator* avatar = animator();
        EXPECT_TRUE(avatar->GetCurrentAnimatorStateInfo(0).IsName("Damage"));
        // Nothing uses up these two while the hit plays. If they were still set afterwards, they
        // could start another hit reaction that no new damage asked for.
        avatar->SetTrigger("BigDamage");
        avatar->SetTrigger("PushDamage");
    });
    // The triggers are read only after the state has been left, because leaving it is what clears
    // them.
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([&] { return !animator()->GetCurrentAnimatorStateInfo(0).IsName("Damage"); }); },
        20));
    client->World->Run([&] {
        Engine::Animator* avatar = animator();
        for (const char* trigger : {"DamageTaken", "BigDamage", "PushDamage"}) {
            EXPECT_FALSE(avatar->IsTriggerSet(trigger)) << trigger;
        }
    });
}

// Gives the local avatar and a bot's avatar the same home-made sound object. The ForPlayer calls
// must act for the owner alone, while PlayEmitter and StopEmitter act for anyone.
TEST_F(PresentationPartsSceneTest, ASoundPlayerUnderAnAvatarPlaysForThatAvatarsOwnerOnly) {
    Start(9482);
    ASSERT_TRUE(StartWithBots(*server, 1));
    Step(5);
    // What the second half of the test needs from the first: the sound player, its emitter, and
    // whether it sits under the local avatar.
    struct Hum {
        Gameplay::Music::GameplaySoundPlayer* Sound;
        Engine::AudioEmitter* Emitter;
        bool Own;
    };
    std::vector<Hum> hums;
    client->World->Run([&] {
        // An event made for the test: two seconds long, holding at 0.5 s until a cue is triggered.
        // That hold makes a cue that was passed on tell apart from one that was not.
        Engine::AudioSystem::RegisterEvent({.path = "event:/TEST/staff_hum", .length = 2.0F, .sustainPoint = 0.5F});
        Player* my = Player::My();
        Player* other = nullptr;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            // Ends with some player other than the local one, or with null if there is none, which
            // the assertion below catches.
            other = player != my ? player : other;
        }
        ASSERT_NE(other, nullptr);
        for (Player* owner : {my, other}) {
            SCOPED_TRACE(owner == my ? "own avatar" : "another avatar");
            ASSERT_NE(owner->PlayerModelMover.Get(), nullptr);
            Engine::GameObject& object = Engine::GameObject::Create("Hum");
            // The object is kept inactive while it is put together, so that the parent, the
            // emitter and its event path are all in place when the components start. The sound
            // player finds its avatar through that parent.
            object.SetActive(false);
            object.transform().SetParent(&owner->PlayerModelMover->transform(), false);
            auto* emitter = object.AddComponent<Engine::AudioEmitter>();
            emitter->setEventPath("event:/TEST/staff_hum");
            auto* sound = object.AddComponent<Gameplay::Music::GameplaySoundPlayer>();
            object.SetActive(true);
            EXPECT_EQ(sound->Player(), owner) << "found through the model mover above it";
            sound->PlayForPlayer();
            // For the bot's avatar the call must do nothing, so its emitter stays silent until
            // PlayEmitter starts it below.
            EXPECT_EQ(emitter->IsPlaying(), owner == my);
            // Anyone's emitter plays when a view starts it.
            sound->PlayEmitter();
            hums.push_back({sound, emitter, owner == my});
        }
    });
    // Both reach their sustain, where only a cue lets them go.
    Step(8);
    client->World->Run([&] {
        for (const Hum& hum : hums) {
            SCOPED_TRACE(hum.Own ? "own avatar" : "another avatar");
            // GetPlaybackState writes its answer into this variable. Starting from Stopped means
            // that an unwritten value cannot pass for Sustaining.
            Engine::PlaybackState state = Engine::PlaybackState::Stopped;
            hum.Emitter->instance().GetPlaybackState(state);
            ASSERT_EQ(state, Engine::PlaybackState::Sustaining);
            // Called for both, but only the local avatar's sound leaves its hold. The other one
            // goes on sustaining, so both still count as playing a moment later.
            hum.Sound->StopForPlayer();
            hum.Emitter->instance().GetPlaybackState(state);
            EXPECT_EQ(state == Engine::PlaybackState::Sustaining, !hum.Own) << "only the owner's stop passes the cue";
            EXPECT_TRUE(hum.Emitter->IsPlaying()) << "past its cue the sound plays out";
        }
        // A sound without a cue to pass is stopped instead.
        Engine::AudioSystem::RegisterEvent({.path = "event:/TEST/staff_tick", .length = 2.0F});
        // Built inactive like the hums. This event has no sustain point, so there is no cue to
        // wait for, and the stop must silence it in the same call.
        Engine::GameObject& object = Engine::GameObject::Create("Tick");
        object.SetActive(false);
        auto* emitter = object.AddComponent<Engine::AudioEmitter>();
        emitter->setEventPath("event:/TEST/staff_tick");
        auto* sound = object.AddComponent<Gameplay::Music::GameplaySoundPlayer>();
        object.SetActive(true);
        sound->PlayEmitter();
        ASSERT_TRUE(emitter->IsPlaying());
        sound->StopEmitter();
        EXPECT_FALSE(emitter->IsPlaying());
    });
}

// Every avatar's rig carries the sound player its own animator's clips call: the aiming hum that only the owner
// hears, the long idle fidget's sound and the melee swing that everyone hears, the swing attached to the rig.
TEST_F(PresentationPartsSceneTest, AnAvatarsRigSoundsFollowItsClipsAndOnlyItsOwnersAimHums) {
    // Being constexpr lets the lambda below that captures nothing still use the name.
    constexpr const char* FidgetSound = "event:/PLAYER/avatar/super_idle";
    Start(9488);
    ASSERT_TRUE(StartWithBots(*server, 1));
    // The emitter and animator that sit on the same object as one avatar's sound player, and
    // whether that avatar is the local one.
    struct Rig {
        bool Own;
        Engine::AudioEmitter* Emitter;
        Engine::Animator* Animator;
    };
    // Lists the avatars whose rig is ready. A model mover may still be missing, so null is passed
    // over, and a sound player counts only if it has worked out that it belongs to this very
    // player.
    const auto rigs = [&] {
        return client->World->Run([] {
            std::vector<Rig> found;
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                PlayerModelMover* mover = player->PlayerModelMover.Get();
                auto* sound = mover ? mover->GetComponentInChildren<Gameplay::Music::GameplaySoundPlayer>(true) : nullptr;
                if (sound && sound->Player() == player) {
                    found.push_back({player == Player::My(), sound->GetComponent<Engine::AudioEmitter>(),
                                     sound->GetComponent<Engine::Animator>()});
                }
            }
            return found;
        });
    };
    // Two are expected: the client's own avatar and the one bot's. The list is then taken once
    // more and its pointers serve the rest of the test.
    ASSERT_TRUE(StepUntil([&] { return rigs().size() == 2; }, 300)) << "each avatar's rig carries one";
    const std::vector<Rig> both = rigs();
    for (const Rig& rig : both) {
        ASSERT_NE(rig.Emitter, nullptr);
        ASSERT_NE(rig.Animator, nullptr) << "beside the animator whose clips call it";
    }
    // The movement view sets the flag from the movement only while the model is on a camera, which the test's
    // screen has none of: the test sets it as the view would.
    client->World->Run([] {
        for (MovementView* view : Engine::Object::FindObjectsOfType<MovementView>()) {
            view->setEnabled(false);
        }
    });
    // Sets the flag on both rigs alike, so that any difference in sound comes from who owns the
    // avatar and not from the animation.
    const auto aim = [&](bool value) {
        client->World->Run([&] {
            for (const Rig& rig : both) {
                rig.Animator->SetBool("IsAiming", value);
            }
        });
    };
    aim(true);
    // Gives the animators time to enter the aim state and the hum time to reach its hold.
    Step(10);
    client->World->Run([&] {
        for (const Rig& rig : both) {
            SCOPED_TRACE(rig.Own ? "own avatar" : "the bot's avatar");
            EXPECT_TRUE(rig.Animator->GetCurrentAnimatorStateInfo(1).IsName("Aim")) << "both avatars aim";
            Engine::PlaybackState state = Engine::PlaybackState::Stopped;
            rig.Emitter->instance().GetPlaybackState(state);
            // The bot's animator is in the same state but its emitter stays silent, so it is the
            // ownership test that mutes it.
            EXPECT_EQ(rig.Emitter->IsPlaying(), rig.Own);
            EXPECT_EQ(state == Engine::PlaybackState::Sustaining, rig.Own) << "the hum holds while aiming";
        }
    });
    aim(false);
    // Long enough for the rest of the hum to play out after its cue; the emitter has to be silent
    // by the next check.
    Step(10);
    client->World->Run([&] {
        for (const Rig& rig : both) {
            SCOPED_TRACE(rig.Own ? "own avatar" : "the bot's avatar");
            EXPECT_FALSE(rig.Animator->GetCurrentAnimatorStateInfo(1).IsName("Aim"));
            EXPECT_FALSE(rig.Emitter->IsPlaying()) << "let go past its cue, it has played out";
        }
        // One cue in the whole recording: the local avatar's. Letting go of the aim on the bot's
        // rig triggered none.
        EXPECT_EQ(Engine::AudioSystem::Recorder().Count(Engine::AudioRecord::Kind::CueTriggered,
                                                         "event:/PLAYER/avatar/aim_loop"),
                  1);
        for (const Rig& rig : both) {
            rig.Animator->SetTrigger("Melee");
            rig.Animator->SetTrigger("IdleInactivity3");
        }
    });
    // The fidget may have played earlier on, so its count is taken just before the frame that
    // reacts to the triggers, and the check looks for two more.
    const int fidgets = client->World->Run([] { return Engine::AudioSystem::Recorder().Played(FidgetSound); });
    Step(1);
    client->World->Run([&] {
        EXPECT_EQ(Engine::AudioSystem::Recorder().Played(FidgetSound), fidgets + 2) << "each avatar's fidget, once";
        const std::string swing(Customization::AvatarModelTemplates::StaffSwingEvent);
        // Keeps, for each recorded swing, the instance id of the object it was attached to, so
        // that the swings can be told apart by rig.
        std::vector<int> attached;
        for (const Engine::AudioRecord& record : Engine::AudioSystem::Recorder().records()) {
            if (record.kind == Engine::AudioRecord::Kind::OneShot && record.path == swing) {
                attached.push_back(record.attachedInstanceId);
            }
        }
        for (const Rig& rig : both) {
            SCOPED_TRACE(rig.Own ? "own avatar" : "the bot's avatar");
            // Counted for each rig apart: a swing played twice would give 2 here, and one attached
            // to some other object would give 0.
            EXPECT_EQ(std::count(attached.begin(), attached.end(), rig.Animator->gameObject().GetInstanceID()), 1)
                << "one swing, attached to the rig";
        }
    });
}

// Runs the same course on the server and on the client: no target, then a player, then the lava
// zone. The id is set by hand on each side, so this checks how an id is turned into a target, not
// how it travels.
TEST_F(PresentationPartsSceneTest, ASprayStreamsItsParticlesToTheObjectOfItsTargetIdOnEachSide) {
    Start(9483);
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([] {
            Engine::GameObject& root = Engine::GameObject::Create("Spray");
            // Stays inactive until the attractor hangs below the spray, so that both are complete
            // when they start.
            root.SetActive(false);
            Engine::GameObject& sparks = Engine::GameObject::Create("Sparks");
            sparks.transform().SetParent(&root.transform(), false);
            auto* particles = sparks.AddComponent<Engine::ParticleSystem>();
            // Only the particles the test emits.
            particles->main().playOnAwake = false;
            auto* attract = sparks.AddComponent<ParticlesAttract>();
            // A round number that the expected velocities below are worked out from.
            attract->Speed = 4;
            auto* spray = root.AddComponent<ElecticSpray>();
            root.SetActive(true);
            // An id of 0 stands for no target, so the first frame must leave the particles alone.
            spray->TargetId = 0;
            particles->Emit(3);
        });
        // Nothing to stream to: over a frame the particles fly as they are.
        const Engine::Vector3 before = peer->World->Run(
            [] { return Engine::Object::FindObjectOfType<ParticlesAttract>()->ParticleSystem()->particles().front().velocity; });
        Step(1);
        peer->World->Run([&] {
            const auto* attract = Engine::Object::FindObjectOfType<ParticlesAttract>();
            EXPECT_EQ(attract->AttractionPoint.Get(), nullptr);
            ASSERT_FALSE(attract->ParticleSystem()->particles().empty());
            EXPECT_EQ(attract->ParticleSystem()->particles().front().velocity, before);
            // The server has no local player and takes whichever one the search finds. The same
            // expression is used again in the next visit, so that both name the same player.
            Player* target = Player::My() ? Player::My() : Engine::Object::FindObjectOfType<Player>();
            ASSERT_NE(target, nullptr);
            Engine::Object::FindObjectOfType<ElecticSpray>()->TargetId = target->AsNetId();
        });
        // Leaves time for the new id to be resolved to an object and for the particles to be
        // steered towards it.
        Step(2);
        peer->World->Run([] {
            const auto* attract = Engine::Object::FindObjectOfType<ParticlesAttract>();
            Player* target = Player::My() ? Player::My() : Engine::Object::FindObjectOfType<Player>();
            ASSERT_NE(attract->AttractionPoint.Get(), nullptr);
            EXPECT_EQ(attract->AttractionPoint.Get(), &target->transform());
            // The particles' positions are taken as local to their system, so the target has to be
            // brought into that space before a direction can be formed.
            const Engine::Vector3 local =
                attract->ParticleSystem()->transform().InverseTransformPoint(target->transform().position());
            for (const Engine::ParticleSystem::Particle& particle : attract->ParticleSystem()->particles()) {
                // The velocity points at the target with the attractor's speed as its length: an
                // offset of (3, 0, 4) gives (0.6, 0, 0.8) * 4 = (2.4, 0, 3.2). The tolerance
                // leaves room for the direction shifting while the particle flies.
                const Engine::Vector3 expected = (local - particle.position).normalized() * 4;
                EXPECT_LT(Engine::Vector3::Distance(particle.velocity, expected), 0.2F);
            }
            // A changed id is followed while the old target still lives.
            Engine::Object::FindObjectOfType<ElecticSpray>()->TargetId =
                LavaChecker::Instance()->GetComponent<BaseLava>()->netId();
        });
        Step(1);
        peer->World->Run([] {
            const auto* attract = Engine::Object::FindObjectOfType<ParticlesAttract>();
            // The first target is still alive, so a spray that looked for a new object only after
            // losing its old one would fail here.
            EXPECT_EQ(attract->AttractionPoint.Get(), &LavaChecker::Instance()->transform());
            // The attractor's parent is the spray's root, so this takes the whole object away
            // before the next peer's turn.
            Engine::Object::Destroy(&attract->transform().parent()->gameObject());
        });
        Step(1);
    }
}

// Calls the trigger handlers directly, so that the list and its countdown are tested without the
// physics; the test after this one covers real contact.
TEST_F(PresentationPartsSceneTest, TheBreathKeepsEachUnitOnceWithAFreshCountdownAndOnlyTheServerRunsItDown) {
    Start(9484);
    // Quarter-second frames count the breath's period down exactly.
    SetFrame(0.25);
    for (ScenePeer* peer : {server, client}) {
        SCOPED_TRACE(peer->Name);
        peer->World->Run([] {
            auto* breath = Engine::Object::FindObjectOfType<Gameplay::View::AttackAOE>();
            ASSERT_NE(breath, nullptr);
            EXPECT_FLOAT_EQ(breath->AttackFrequency(), MatchScene::BreathPeriod);
            Player* unit = Engine::Object::FindObjectOfType<Player>();
            auto* collider = unit->GetComponent<Engine::Collider>();
            ASSERT_NE(collider, nullptr);
            // Entering twice must list the unit once, and a single exit must remove it. The second
            // pass shows that a unit coming back is taken in again with a full countdown.
            for (int pass = 0; pass < 2; ++pass) {
                breath->OnTriggerEnter(*collider);
                breath->OnTriggerEnter(*collider);
                ASSERT_EQ(breath->Targets().size(), 1U) << "listed once at a time";
                EXPECT_FLOAT_EQ(breath->Targets().front().Frequency, MatchScene::BreathPeriod);
                breath->OnTriggerExit(*collider);
                EXPECT_TRUE(breath->Targets().empty());
            }
            // Leaves the unit in the list, so that the frames below have a countdown to work on.
            breath->OnTriggerEnter(*collider);
        });
        // Gives the time left for the first listed unit, or -1 for an empty list. None of the
        // expected values is negative, so a unit that was dropped cannot pass for one that is
        // counting.
        const auto left = [peer] {
            return peer->World->Run([] {
                const auto* breath = Engine::Object::FindObjectOfType<Gameplay::View::AttackAOE>();
                return breath->Targets().empty() ? -1.0F : breath->Targets().front().Frequency;
            });
        };
        const bool onServer = peer == server;
        // A quarter above zero, on zero, and then the countdown starts again rather than going below.
        for (const float expected : {0.25F, 0.0F, MatchScene::BreathPeriod}) {
            // Three quarter-second frames bring the server's full second down to 0.25, a fourth
            // brings it to 0, and a fifth starts it over. On the client the same five frames must
            // leave the value at the full period.
            Step(expected == 0.25F ? 3 : 1);
            EXPECT_FLOAT_EQ(left(), onServer ? expected : MatchScene::BreathPeriod)
                << "a client keeps the list but runs no countdown";
        }
        peer->World->Run([] {
            auto* breath = Engine::Object::FindObjectOfType<Gameplay::View::AttackAOE>();
            // The unit was never taken out, so it is the reset that has to empty the list, on the
            // client as well as on the server.
            breath->OnBattlegroundReset();
            EXPECT_TRUE(breath->Targets().empty());
        });
    }
}

// The breath lists a unit that the physics finds inside its area, and drops it once the unit stands clear: the
// unit's body touching the area's edge is in, a tenth of a metre either side of that is in and out.
TEST_F(PresentationPartsSceneTest, TheBreathListsAUnitInsideItsAreaThroughContactAloneAndDropsItOutside) {
    Start(9486);
    Player* unit = server->World->Run([] { return Engine::Object::FindObjectOfType<Player>(); });
    ASSERT_NE(unit, nullptr);
    // The breath lists its targets by net id, so the id is what the unit is recognised by.
    const std::uint32_t id = server->World->Run([&] { return unit->netId(); });
    // Puts the unit's body this far from the area's centre, level with it, along the lizard's look.
    const auto standAt = [&](float apart) {
        server->World->Run([&] {
            const auto* breath = Engine::Object::FindObjectOfType<Gameplay::View::AttackAOE>();
            const Engine::Transform& area = breath->transform();
            // The body's centre is not the avatar's origin. Subtracting the difference puts the
            // centre of the collider, and not the origin, at the wanted distance.
            const Engine::Vector3 offset =
                unit->GetComponent<Engine::Collider>()->bounds().center - unit->transform().position();
            unit->transform().setPosition(area.position() + area.forward() * apart - offset);
        });
    };
    // Half the collider's width along x serves as the body's radius.
    const float bodyRadius =
        server->World->Run([&] { return unit->GetComponent<Engine::Collider>()->bounds().extents.x; });
    ASSERT_GT(bodyRadius, 0.0F);
    // The distance at which the two outlines just meet. With an area of 2 and a body of 0.5 that
    // is 2.5, so the unit must be listed at 2.4 and not at 2.6.
    const float touching = MatchScene::BreathRadius + bodyRadius;
    // The lizard's own body and its neighbours may stand in the area too; only the unit moves.
    const auto listed = [&] {
        return server->World->Run([&] {
            const auto& targets = Engine::Object::FindObjectOfType<Gameplay::View::AttackAOE>()->Targets();
            return std::count_if(targets.begin(), targets.end(), [&](const auto& t) { return t.NetId == id; });
        });
    };
    ASSERT_EQ(listed(), 0);
    // The wanted answer flips at every step, so none can pass on what the one before left behind.
    // The last two approach the edge closely from either side.
    const struct {
        float apart;
        bool in;
    } steps[] = {{0, true}, {touching + 3, false}, {touching - 0.1F, true}, {touching + 0.1F, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.apart);
        // The unit is put back before every try, so that its own movement cannot carry it away
        // from the distance being tested. Contact may take a few frames to be noticed, hence up to
        // five tries.
        EXPECT_TRUE(StepUntil(
            [&] {
                standAt(step.apart);
                return (listed() != 0) == step.in;
            },
            5));
        // Holds the distance for two more frames: a unit inside must not be listed a second time,
        // and one outside must not come back.
        for (int frame = 0; frame < 2; ++frame) {
            standAt(step.apart);
            Step(1);
            EXPECT_EQ(listed(), step.in ? 1 : 0) << "listed once while in, not at all while out";
        }
    }
}

// A creature's model answers whether a camera draws it: yes in the middle of the view, no once its renderers are off.
TEST_F(PresentationPartsSceneTest, ACreaturesModelIsVisibleInTheCamerasViewAndNotOnceItsRenderersAreOff) {
    Start(9487);
    client->World->Run([] {
        Engine::Camera* camera = Engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        for (auto* model : Engine::Object::FindObjectsOfType<Gameplay::View::PlayerModelControllerBase>()) {
            SCOPED_TRACE(model->gameObject().name());
            ASSERT_NE(model->Model(), nullptr);
            // Viewport coordinates run from 0 to 1 across the screen, so this is its centre, ten
            // units in front of the camera.
            model->Model()->transform().setPosition(camera->ViewportToWorldPoint({0.5F, 0.5F, 10.0F}));
            EXPECT_TRUE(model->IsVisible());
            // An x of 3 lies well past the right edge, far enough for the whole model to be out of
            // sight.
            model->Model()->transform().setPosition(camera->ViewportToWorldPoint({3.0F, 0.5F, 10.0F}));
            EXPECT_FALSE(model->IsVisible()) << "out of the view";
            // Brought back to the middle first, so that only the switched-off renderers can
            // explain the model not being visible.
            model->Model()->transform().setPosition(camera->ViewportToWorldPoint({0.5F, 0.5F, 10.0F}));
            model->DisableRenderers();
            EXPECT_FALSE(model->IsVisible()) << "not drawn";
        }
        // The two kinds together must make up all the controllers found. With the checks that
        // neither is empty, this shows that the loop above has tried both.
        EXPECT_EQ(Engine::Object::FindObjectsOfType<Gameplay::View::CapeModelController>().size() +
                      Engine::Object::FindObjectsOfType<Gameplay::View::DarkKnightModelController>().size(),
                  Engine::Object::FindObjectsOfType<Gameplay::View::PlayerModelControllerBase>().size());
        EXPECT_FALSE(Engine::Object::FindObjectsOfType<Gameplay::View::DarkKnightModelController>().empty());
        EXPECT_FALSE(Engine::Object::FindObjectsOfType<Gameplay::View::CapeModelController>().empty());
    });
}

} // namespace
} // namespace VT
