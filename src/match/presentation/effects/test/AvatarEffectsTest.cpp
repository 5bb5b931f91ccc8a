// The avatar's effects end to end: a dedicated server with a client and bots, each in its own world on the
// manual clock, over the loopback; the client's effects are read by what they play.
#include "match/presentation/effects/PlayerViewManager.h"

#include "testing/RecordsTestSupport.h"
#include "testing/match/scene/SceneMatch.h"

#include "data/records/CardServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/PlayerForceController.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/presentation/audio/PlayerAudio.h"
#include "match/presentation/avatar/CharacterSkinBuilder.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/Rig.h"
#include "match/presentation/effects/ImpactEffect.h"
#include "match/presentation/effects/ModifierView.h"
#include "match/presentation/effects/PlayerCircles.h"
#include "match/presentation/effects/PlayerVFXSystem.h"
#include "match/presentation/effects/SuperIdleParticle.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// Twenty frames make a second, so Step(30) advances the match by 1.5 s. The step counts in the
// timing cases below depend on this value.
constexpr double FrameTime = 0.05;

// The manager sits on the avatar's model, not on the avatar itself. Call this and the helpers
// below inside client->World->Run, since the local player is looked up in the world that is
// running.
PlayerViewManager& MyView() {
    return *Player::My()->PlayerModelMover->GetComponent<PlayerViewManager>();
}

Gameplay::Model::DamageAgent& MyAgent() {
    return *dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get());
}

// A missing child counts as not playing, so a misspelt path passes an EXPECT_FALSE unnoticed; pair
// it with a positive check on the same path. A child that is found must have a particle system.
bool Playing(Engine::Transform& root, const std::string& path) {
    Engine::Transform* child = root.Find(path);
    return child && child->GetComponent<Engine::ParticleSystem>()->isPlaying();
}

// Gives null for an id without an impact object. The cases use the result unchecked, so they may
// ask just for ids that the built-in template creates.
ImpactEffect* Impact(const std::string& id) {
    for (const Engine::Ref<ImpactEffect>& effect : MyView().Impacts()->_impactEffects) {
        if (effect->ID() == id) {
            return effect.Get();
        }
    }
    return nullptr;
}

// One server and one client with a bot in the match. SetUp waits until the client has its own
// player before it adds the bot, and every case here starts from that state.
struct AvatarEffectsTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* client = nullptr;
    std::vector<std::string> errors;
    int listener = -1;

    AvatarEffectsTest() : SceneMatch(FrameTime) {}

    void SetUp() override {
        // Collects the error messages logged during the case, which the duplicate id case counts.
        // The listener captures this fixture, so TearDown has to remove it before the fixture is
        // gone.
        listener = Engine::Log::AddListener([this](const Engine::LogEntry& entry) {
            if (entry.Level == Engine::LogLevel::Error) {
                errors.push_back(entry.Message);
            }
        });
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9480"});
        client = &Client("u1", 9480);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, 1));
        // Runs a further quarter of a second before a case looks at the client's view.
        Step(5);
    }
    void TearDown() override { Engine::Log::RemoveListener(listener); }
};

// The events are raised by hand on the client's own components, so the case checks the wiring done
// by Bind and not the combat that would normally raise them.
TEST_F(AvatarEffectsTest, TheProgramsThreeIdsFireTheirEffectsAndOnlyAHealthPacksHealCounts) {
    client->World->Run([] {
        Engine::Transform& effects = MyView().VfxPlayer()->transform();
        Gameplay::Model::HealData spell;
        // The spell's heal has to come first: once the health pack's heal has started the
        // particles, a wrongly accepted spell could no longer be told apart.
        spell.HealReasonId = "200015";
        MyAgent().OnHealReceived.Invoke(spell);
        EXPECT_FALSE(Playing(effects, std::string(PlayerViewManager::HealId)));
        Gameplay::Model::HealData pack;
        pack.HealReasonId = std::string(PlayerViewManager::HealthPackReasonId);
        MyAgent().OnHealReceived.Invoke(pack);
        EXPECT_TRUE(Playing(effects, std::string(PlayerViewManager::HealId)));
        auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
        ASSERT_NE(mana, nullptr);
        // The handler ignores the rate, so any value would do here.
        mana->OnManaRegenChange.Invoke(1.0F);
        EXPECT_TRUE(Playing(effects, std::string(PlayerViewManager::ManaRegenChangeId)));
        mana->OnForceManaIncrease.Invoke();
        EXPECT_TRUE(Playing(effects, std::string(PlayerViewManager::ForceManaIncreaseId)));
        // A knock-back shows the trail of its kind.
        auto* trail = effects.GetComponentInChildren<PlayerTrail>(true);
        ASSERT_NE(trail, nullptr);
        // The reason "PyroBlast" contains "pyro" in another case, which makes it a fire push. The
        // fire trail plays, and the object of the simple trail is off.
        Player::My()->GetComponent<PlayerForceController>()->OnImpulse.Invoke({1, 0, 0}, "PyroBlast");
        EXPECT_TRUE(trail->FireTrail->isPlaying());
        EXPECT_FALSE(trail->Trail->gameObject().activeSelf());
    });
}

// Uses an effects object of its own, apart from the avatar's, so that the records and their order
// are under the case's control.
TEST_F(AvatarEffectsTest, TheFirstRecordOfAnIdWinsAndTheDuplicateIsNamed) {
    client->World->Run([this] {
        int first = 0;
        int second = 0;
        Engine::GameObject& object = Engine::GameObject::Create("Effects");
        // PlayerVFXSystem reads its records on waking. The object stays inactive until both are
        // listed; otherwise the index would be built from an empty list.
        object.SetActive(false);
        auto* vfx = object.AddComponent<PlayerVFXSystem>();
        // The nullptr becomes an empty std::function, and calling one throws
        // std::bad_function_call. The case thus also covers the check in Invoke that skips such
        // entries.
        vfx->_events.push_back({"hit", {[&first] { ++first; }, nullptr}});
        vfx->_events.push_back({"hit", {[&second] { ++second; }}});
        object.SetActive(true);
        vfx->Invoke("hit");
        // An unknown id must return quietly and leave both counters as they are.
        vfx->Invoke("unknown");
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 0);
        // Compares the whole message, so the id has to be named in it, and exactly one error may
        // be logged for the one duplicate.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), std::string(PlayerVFXSystem::DuplicateKeyError) + "hit"), 1);
        // The actions hold references to the two local counters, so the object is destroyed while
        // these still exist.
        Engine::Object::Destroy(&object);
    });
}

TEST_F(AvatarEffectsTest, ImpactsPlayByKindOncePerCooldownWithTheCriticalPartForMelee) {
    // An attack names its ability and not its impact kind, so the case needs the id of a real
    // weapon card whose kind is Ice. The first match is enough.
    const std::string iceCard = client->World->Run([] {
        for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
            if (card->ImpactEffect() == DataContainers::WeaponCardServerData::ImpactEffects::Ice) {
                return card->Id;
            }
        }
        return std::string();
    });
    // Checked out here because an ASSERT can stand only in a function that returns void, and the
    // lambda above returns a string. An empty id means that the data has no ice card.
    ASSERT_FALSE(iceCard.empty());
    client->World->Run([&] {
        Gameplay::Model::AttackData melee;
        melee.AbilityId = std::string(ImpactEffectOperator::MeleeAbilityId);
        // The critical flag is what switches on the melee impact's additional part.
        melee.IsCritical = true;
        MyAgent().OnDamageReceived.Invoke(melee);
        Gameplay::Model::AttackData ice;
        ice.AbilityId = iceCard;
        // Both hits land in the same frame; the second must not cut off the first, as they are of
        // different kinds.
        MyAgent().OnDamageReceived.Invoke(ice);
        EXPECT_TRUE(Impact("Melee")->IsPlaying());
        EXPECT_TRUE(Impact("Melee")->_additionalEffect->activeSelf());
        EXPECT_TRUE(Impact("Ice")->IsPlaying());
        // A kind that was not hit stays still, which shows that the effect is picked by kind.
        EXPECT_FALSE(Impact("Arcane")->IsPlaying());
        // While it plays, the effect hangs under the container object and no longer under the
        // impacts root where the template put it.
        EXPECT_EQ(Impact("Melee")->transform().parent()->name(), ImpactEffect::ContainerName);
    });
    // 0.5 / 0.05 gives 10 steps, so the next hit comes half a second into the first play.
    Step(static_cast<int>(0.5 / FrameTime));
    // A second melee hit within the play neither restarts nor prolongs it.
    client->World->Run([] {
        Gameplay::Model::AttackData melee;
        melee.AbilityId = std::string(ImpactEffectOperator::MeleeAbilityId);
        MyAgent().OnDamageReceived.Invoke(melee);
        EXPECT_FALSE(Impact("Melee")->_additionalEffect->activeSelf());
    });
    // In double arithmetic 0.6 / 0.05 falls just short of 12, and the cast cuts it to 11 steps, or
    // 0.55 s. The check comes 1.05 s after the first hit and 0.55 s after the second, so a play
    // restarted by the second hit would still be running.
    Step(static_cast<int>(0.6 / FrameTime));
    client->World->Run([] {
        EXPECT_FALSE(Impact("Melee")->IsPlaying());
        EXPECT_FALSE(Impact("Ice")->IsPlaying());
    });
}

TEST_F(AvatarEffectsTest, AModifierViewTakesItsModifiersEventsAndTheStasisFormsItsIceBlock) {
    client->World->Run([] {
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
        const std::uint32_t me = Player::My()->AsNetId();
        ModifierView* stasis = nullptr;
        ModifierView* stun = nullptr;
        // The conditional below yields one of three pointers to assign to. A view with either id
        // lands in its own pointer; any other view is assigned to the loop variable itself, which
        // changes nothing.
        for (ModifierView* view : MyView().ModifiersView()->gameObject().GetComponentsInChildren<ModifierView>(true)) {
            (view->Id == "300057" ? stasis : view->Id == "300034" ? stun : view) = view;
        }
        ASSERT_NE(stasis, nullptr);
        ASSERT_NE(stun, nullptr);
        int raised = 0;
        stun->OnInvokeEffect.Subscribe([&raised](std::uint32_t, std::uint32_t, std::string, std::string) { ++raised; });
        // An event id no entry lists still sets the flag and is raised.
        modifiers->OnModifierSpecialEvent.Invoke(0, me, "300034", "OnHit");
        // The event reached the view through the modifiers component, yet "OnHit" does not make
        // the modifier active.
        EXPECT_EQ(raised, 1);
        EXPECT_FALSE(stun->IsModifierActive());
        modifiers->OnModifierSpecialEvent.Invoke(0, me, "300034", "OnActivate");
        EXPECT_TRUE(stun->IsModifierActive());
        // The template's activate entry has played the view's particle system.
        EXPECT_TRUE(stun->GetComponent<Engine::ParticleSystem>()->isPlaying());
        EXPECT_FALSE(stasis->IsModifierActive()) << "another modifier's view";
        modifiers->OnModifierSpecialEvent.Invoke(0, me, "300057", "OnActivate");
        StasisModifierView* block = stasis->GetComponent<StasisModifierView>();
        EXPECT_TRUE(block->_iceBlock->activeSelf());
        // The dissolve value starts from 0 on activation and is driven over time, so it is read
        // before any frame has passed.
        EXPECT_FLOAT_EQ(block->IceMaterial()->GetFloat(StasisModifierView::DissolveProperty), 0.0F);
    });
    // Eleven steps, 0.55 s, as the cast rounds down; the dissolve has to be complete by then.
    Step(static_cast<int>(0.6 / FrameTime));
    client->World->Run([] {
        // The view is looked up again, since the pointers found above were local to the earlier
        // lambda.
        for (ModifierView* view : MyView().ModifiersView()->gameObject().GetComponentsInChildren<ModifierView>(true)) {
            if (view->Id == "300057") {
                StasisModifierView* block = view->GetComponent<StasisModifierView>();
                EXPECT_FLOAT_EQ(block->IceMaterial()->GetFloat(StasisModifierView::DissolveProperty), 1.0F);
                // A fully formed block stays visible for as long as the stasis is active.
                EXPECT_TRUE(block->_iceBlock->activeSelf());
            }
        }
    });
}

// The views' voice and sound actions: the own avatar's view plays them; another avatar's view plays voices
// only when not kept local, plays its sounds unless muted, and never the local-only ones.
TEST_F(AvatarEffectsTest, AModifierViewsVoiceAndSoundActionsKeepToTheLocalAvatarUnlessToldOtherwise) {
    client->World->Run([] {
        constexpr const char* Voice = "event:/PLAYER/voice/test_stunned";
        constexpr const char* Sound = "event:/PLAYER/test_stun_sound";
        // Registers test events of known length, so the case does not depend on the game's own
        // sound data.
        Engine::AudioSystem::RegisterEvent({.path = Voice, .length = 2.0F, .fadeOut = 0.5F});
        Engine::AudioSystem::RegisterEvent({.path = Sound, .length = 0.5F});
        auto voices = std::make_shared<DataContainers::CharacterVoiceData>();
        // Writes the record's member by its name, so renaming _voiceList means changing this
        // string too.
        DataContainers::Testing::SetMember(*voices, "_voiceList",
                                           std::vector<DataContainers::VoiceData>{{"Stunned", Voice}});
        // Works for any avatar by going through that avatar's own model, where MyView is bound to
        // the local one.
        const auto stunView = [](Player& player) -> ModifierView* {
            auto* manager = player.PlayerModelMover->GetComponent<PlayerViewManager>();
            for (ModifierView* view :
                 manager->ModifiersView()->gameObject().GetComponentsInChildren<ModifierView>(true)) {
                if (view->Id == "300034") {
                    return view;
                }
            }
            return nullptr;
        };
        // With one bot in the match there is a single player besides the local one.
        Player* other = nullptr;
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player != Player::My()) {
                other = player;
            }
        }
        ASSERT_NE(other, nullptr);
        // Both avatars get the same voices and the same sound, so a difference in what is played
        // can come only from which avatar is the local one.
        for (Player* player : {Player::My(), other}) {
            auto* audio = player->GetComponent<PlayerAudio>();
            ASSERT_NE(audio, nullptr);
            audio->SetVoice(voices);
            audio->AudioEvents.push_back({"Stun", AudioEvent(Sound)});
        }
        ModifierView* mine = stunView(*Player::My());
        ModifierView* theirs = stunView(*other);
        ASSERT_TRUE(mine && theirs);
        Engine::AudioRecorder& recorder = Engine::AudioSystem::Recorder();
        // Drops what the match has played so far; the counts below start from zero.
        recorder.Clear();
        mine->PlayVoiceEvent("Stunned");
        mine->LocalPlaySound("Stun");
        EXPECT_EQ(recorder.Played(Voice), 1);
        EXPECT_EQ(recorder.Played(Sound), 1);
        mine->StopVoiceEvent("Stunned");
        EXPECT_EQ(recorder.Count(Engine::AudioRecord::Kind::Stopped, Voice), 1);
        // Names that no list contains. Nothing is checked afterwards: the calls only have to
        // return.
        mine->PlayVoiceEvent("Unknown");
        mine->PlaySound("Unknown");
        // Clearing again keeps the local avatar's plays and stops out of the other avatar's
        // counts.
        recorder.Clear();
        theirs->PlayVoiceEvent("Stunned");
        theirs->LocalPlaySound("Stun");
        EXPECT_EQ(recorder.Played(Voice), 0);
        EXPECT_EQ(recorder.Played(Sound), 0);
        // PlaySound is not limited to the local avatar, so the count goes from 0 to 1 for the same
        // sound that LocalPlaySound just left out.
        theirs->PlaySound("Stun");
        EXPECT_EQ(recorder.Played(Sound), 1);
        // Lifts the local limit for voices: the same call that played nothing above now plays.
        theirs->PlaySoundLocally = false;
        theirs->PlayVoiceEvent("Stunned");
        EXPECT_EQ(recorder.Played(Voice), 1);
        theirs->StopVoiceEvent("Stunned");
        EXPECT_EQ(recorder.Count(Engine::AudioRecord::Kind::Stopped, Voice), 1);
    });
}

TEST_F(AvatarEffectsTest, OwnCircleIsWhiteWithItsDotEnemiesRedAndADeathTakesTheCircle) {
    client->World->Run([] {
        const PlayerCircles* circles = Engine::Object::FindObjectOfType<PlayerCircles>();
        ASSERT_NE(circles, nullptr);
        // One pair for the local avatar and one for the bot.
        ASSERT_EQ(circles->Pairs().size(), 2U);
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            Engine::GameObject* circle = circles->CircleOf(*player);
            ASSERT_NE(circle, nullptr);
            EXPECT_TRUE(circle->activeSelf());
            // The sprite is on the circle's first child, not on the circle object itself.
            const auto* look = circle->transform().GetChild(0)->GetComponent<Engine::Image>();
            // The match is a free-for-all, so the bot is an enemy and its circle is red.
            EXPECT_EQ(look->sprite(), player == Player::My() ? circles->White : circles->Red);
            // Allows half a unit between circle and model, since the two need not match exactly.
            EXPECT_LT((circle->transform().position() - player->PlayerModelMover->transform().position()).magnitude(),
                      0.5F);
        }
        // Raised by hand, so the avatar does not really die. The circle is found by the net id in
        // the data, which must therefore be the local avatar's.
        MyAgent().OnDied.Invoke(Gameplay::Model::DeathData{.TargetId = Player::My()->AsNetId()});
        EXPECT_FALSE(circles->CircleOf(*Player::My())->activeSelf());
        // The resurrection is the counterpart that brings the same circle back.
        MyAgent().OnDuelResurrect.Invoke(Player::My()->AsNetId());
        EXPECT_TRUE(circles->CircleOf(*Player::My())->activeSelf());
    });
}

TEST_F(AvatarEffectsTest, TheSuperIdleSparkleSitsInTheLeftHandAndPlaysByItsRigsTiming) {
    // Looks the component up at each use and has to run inside the client's world; the lambdas
    // below take care of that.
    const auto idle = [] { return MyView().VfxPlayer()->GetComponentInChildren<SuperIdleParticle>(true); };
    const auto playing = [&] {
        // The ball is checked first, as MagicBall gives null while there is none.
        return client->World->Run([&] { return idle()->MagicBall() && idle()->MagicBall()->isPlaying(); });
    };
    const auto superIdle = [&](bool start) {
        client->World->Run([start] {
            auto* animator = Player::My()->GetComponent<PlayerAnimator>();
            (start ? animator->OnSuperIdle : animator->OnSuperIdleEnd).Invoke();
        });
    };
    // Used once per rig: the recorded name and the ball's parent must both belong to the rig that
    // the renderer has now. A failed ASSERT leaves just the inner lambda, and the case goes on.
    const auto inLeftHand = [&] {
        client->World->Run([&] {
            Engine::Transform* rig = Player::My()->RendererManager->Rig();
            ASSERT_NE(rig, nullptr);
            ASSERT_NE(idle()->_magicBall.Get(), nullptr);
            EXPECT_EQ(idle()->_rigName, rig->gameObject().name());
            EXPECT_EQ(idle()->_magicBall->transform().parent(),
                      rig->GetComponent<Customization::Rig>()->GetRoot(SuperIdleParticle::HandBone));
        });
    };
    client->World->Run([&] { ASSERT_NE(idle(), nullptr); });
    // The avatar stands still through the case: its own idle fidgets, due after 10 s, would start the sparkle anew.
    // The avatar is left alone through the case: a bot's hit would end its idle, and the sparkle with it.
    server->World->Run([] {
        // The bots are steered on the server, so they are held there and not in the client's
        // world.
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->AiController && player->AiController->IsBot.Get()) {
                player->AiController->IsIdle = true;
                player->AiController->SwitchOn();
            }
        }
    });
    inLeftHand();
    // The built-in male rig is "universal", which has no timing.
    ASSERT_EQ(client->World->Run([&] { return idle()->_rigName; }), "universal");
    superIdle(true);
    // 1.5 s is longer than the delay of either listed rig, 1 s and 0.5 s, so a run started by
    // mistake would show.
    Step(30);
    EXPECT_FALSE(playing());

    // Kept as a Ref, which turns empty when the object is destroyed; that is how the removal is
    // seen below.
    const Engine::Ref<Engine::GameObject> first = client->World->Run([&] { return idle()->_magicBall; });
    // The scene's bodies have no models to change the rig through: a new rig is set up as the skins do it.
    client->World->Run([] {
        ARendererManager& renderer = *Player::My()->RendererManager;
        Customization::Rig* rig = Customization::CharacterSkinBuilder::CreateRig("Female", renderer.transform());
        ASSERT_NE(rig, nullptr);
        renderer.SetupRig(rig->transform());
    });
    // Lets a frame pass so that the destroyed ball is really gone.
    Step(1);
    EXPECT_FALSE(first) << "one ball per rig";
    inLeftHand();
    ASSERT_EQ(client->World->Run([&] { return idle()->_rigName; }), "Female");
    // "Female": after 0.5 s, for 2 s.
    superIdle(true);
    // 9 steps are 0.45 s, just short of the 0.5 s delay. The 2 steps that follow bring it to 0.55
    // s, so the start is pinned to within a frame on either side.
    Step(9);
    EXPECT_FALSE(playing());
    Step(2);
    EXPECT_TRUE(playing());
    // 49 steps in all, 2.45 s after the start; the end is due at 0.5 + 2 = 2.5 s. Two more steps
    // give 2.55 s, and the particles have stopped.
    Step(38);
    EXPECT_TRUE(playing());
    Step(2);
    EXPECT_FALSE(playing());
    // The avatar stirring stops it at once, and a second start begins the wait again.
    superIdle(true);
    // 0.6 s, past the delay and well before the end, so the stop below comes in the middle of the
    // play.
    Step(12);
    ASSERT_TRUE(playing());
    superIdle(false);
    // No step in between: the stop must take effect within the call.
    EXPECT_FALSE(playing());
    superIdle(true);
    // 0.25 s, half of the delay, so the second start meets a run that is still waiting.
    Step(5);
    superIdle(true);
    Step(6);
    EXPECT_FALSE(playing()) << "0.55 s after the first start, 0.3 s after the second";
    // Now 11 steps, 0.55 s, after the second start, so the delay counted anew has passed.
    Step(5);
    EXPECT_TRUE(playing());
}

// Needs no match: TypeOf is static and works on the reason text alone.
TEST(PlayerTrailTest, FireAndPyroInAnyCaseTakeTheFireTrail) {
    // The words are tried at the start and at the end of a reason and in mixed case; a reason
    // without them, the empty one included, takes the simple trail.
    for (const auto& [reason, type] :
         std::vector<std::pair<std::string, PlayerTrail::Type>>{{"FireBurst", PlayerTrail::Type::Fire},
                                                                {"super_PYRO", PlayerTrail::Type::Fire},
                                                                {"fIrE", PlayerTrail::Type::Fire},
                                                                {"Push", PlayerTrail::Type::Simple},
                                                                {"", PlayerTrail::Type::Simple}}) {
        EXPECT_EQ(PlayerTrail::TypeOf(reason), type) << reason;
    }
}

} // namespace
} // namespace VT
