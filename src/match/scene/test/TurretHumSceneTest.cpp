// The mirror image on the real battle scene: a dedicated server and two clients whose decks hold the mirror
// image. Every client starts the turret's sound where the image is cast and lets it play out past its cue when
// the turret goes, and shows the clone in its owner's looks and the mirror's material while the turret stands.
#include "match/scene/SpellViews.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "match/arena/Movement.h"
#include "match/presentation/audio/GameplaySoundPlayer.h"
#include "data/meta/SkinServerData.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/session/Player.h"
#include "match/spells/area/MirrorImageAbilityModel.h"
#include "match/spells/area/MirrorImageTurretModel.h"
#include "match/spells/area/MirrorImageTurretView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::TurretHumSceneTest {
namespace {

using Engine::Vector3;
using Gameplay::Abilities::MirrorImageAbilityModel;
using Gameplay::Abilities::MirrorImageTurretView;
using Kind = Engine::AudioRecord::Kind;
using SceneMatchTest::AvatarOf;
using SceneMatchTest::ScenePeer;

// First card of the deck built in SetUp, and the only card either test casts.
constexpr const char* MirrorCard = "200053";

// The helpers enter a peer's world through World->Run before they look anything up, so a pointer
// they return belongs to that peer and has to be used with the same peer again.
struct TurretHumSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* c1 = nullptr;
    ScenePeer* c2 = nullptr;

    // A failed ASSERT here makes gtest skip the test body, so the tests use the three peer
    // pointers without checking them.
    void SetUp() override {
        ASSERT_TRUE(StartDeckMatch(9531, {MirrorCard, "200002", "200003", "200005", "200007", "200064"}, server, c1,
                                   c2));
        Step(20);
    }

    // The peer's view of u1's turret, once the spell has found its turret there.
    static MirrorImageTurretView* ViewOn(ScenePeer& peer) {
        // The return type is spelled out because the lambda returns both a view pointer and a
        // plain nullptr, which deduction would reject.
        return peer.World->Run([]() -> MirrorImageTurretView* {
            for (auto* spell : Engine::Object::FindObjectsOfType<MirrorImageAbilityModel>()) {
                // Both clients' decks hold the card, so the owner check keeps u2's spell out. A
                // spell whose turret is still unset is passed over and the result is null, which
                // is why the tests poll this with StepUntil.
                if (spell->Owner() == AvatarOf("u1") && spell->Turret()) {
                    return spell->Turret()->GetComponent<MirrorImageTurretView>();
                }
            }
            return nullptr;
        });
    }
    // Null for a null view, and also when the view's player is unset or of another type.
    static Gameplay::Music::GameplaySoundPlayer* HumOn(ScenePeer& peer, MirrorImageTurretView* view) {
        return peer.World->Run([&] {
            return dynamic_cast<Gameplay::Music::GameplaySoundPlayer*>(view ? view->_soundPlayer.Get() : nullptr);
        });
    }
    // The tests read these as running totals for one peer: Started goes from 0 to 1 at the cast
    // and is still expected to be 1 after the turret has gone.
    static int Count(ScenePeer& peer, Kind kind) {
        return peer.World->Run([&] { return Engine::AudioSystem::Recorder().Count(kind, MatchScene::TurretLoop); });
    }
    // Dereferences the hum unchecked, so the caller has to rule out null first.
    static bool Playing(ScenePeer& peer, Gameplay::Music::GameplaySoundPlayer* hum) {
        return peer.World->Run([&] { return hum->Emitter()->IsPlaying(); });
    }
    // Asks the server, not a client. It is false both when the turret is not out and when u1 has
    // no such spell, so waiting for it to turn false means something only after it has been seen
    // true.
    bool Out() {
        return server->World->Run([] {
            for (auto* spell : Engine::Object::FindObjectsOfType<MirrorImageAbilityModel>()) {
                if (spell->Owner() == AvatarOf("u1")) {
                    return spell->IsTurretOut();
                }
            }
            return false;
        });
    }
};

TEST_F(TurretHumSceneTest, EveryClientHumsWhereTheImageIsCastUntilTheTurretGoesThenLetsTheHumPlayOut) {
    // With the caster at the origin, the cast at (3, 0, 4) lands 5 units away, so a hum left at
    // the caster would miss the position checks by 3 and 4.
    server->World->Run(
        [] { AvatarOf("u1")->GetComponent<Movement>()->TeleportOnServer({0, 0, 0}, Engine::Quaternion::identity, 0); });
    Step(5);
    std::vector<ScenePeer*> clients = {c1, c2};
    // Runs parallel to clients: hums[i] lives in the world of clients[i].
    std::vector<Gameplay::Music::GameplaySoundPlayer*> hums;
    for (ScenePeer* client : clients) {
        SCOPED_TRACE(client->Name);
        MirrorImageTurretView* view = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (view = ViewOn(*client)) != nullptr; }, 100));
        hums.push_back(HumOn(*client, view));
        ASSERT_NE(hums.back(), nullptr);
        EXPECT_FALSE(Playing(*client, hums.back())) << "silent before the cast";
        EXPECT_EQ(Count(*client, Kind::Started), 0);
    }

    const Vector3 target{3, 0, 4};
    ASSERT_TRUE(CastFrom(*server, *c1, MirrorCard, target));
    const auto out = [&] { return Out(); };
    ASSERT_TRUE(StepUntil(out, 40)) << "the turret never came out";
    // The wait above saw the turret on the server only; the clients get two more frames before
    // they are checked.
    Step(2);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i]->Name);
        EXPECT_TRUE(Playing(*clients[i], hums[i])) << "humming while the turret stands";
        // One start on each client, though only c1 cast, and no cue yet while the turret stands.
        EXPECT_EQ(Count(*clients[i], Kind::Started), 1);
        EXPECT_EQ(Count(*clients[i], Kind::CueTriggered), 0);
        // The position is read inside the client's own world; the height is left unchecked.
        const Vector3 at = clients[i]->World->Run([&] { return hums[i]->transform().position(); });
        EXPECT_NEAR(at.x, target.x, 0.01F) << "the hum stands at the cast spot";
        EXPECT_NEAR(at.z, target.z, 0.01F);
    }

    // The turret stands its clone duration; the hum plays on until then.
    ASSERT_TRUE(StepUntil([&] { return !out(); }, 80)) << "the turret never went";
    Step(2);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i]->Name);
        // The cue and stop counts together tell a released sound from a cut one, which silence
        // alone could not.
        EXPECT_EQ(Count(*clients[i], Kind::CueTriggered), 1) << "the turret's end releases the hum's cue once";
        EXPECT_EQ(Count(*clients[i], Kind::Stopped), 0) << "let play out, not cut";
        EXPECT_EQ(Count(*clients[i], Kind::Started), 1);
    }
    // Past its cue the hum runs to its end: a second of sound after the sustain point.
    Step(15);
    // A frame is 0.1 s here, so the 2 and 15 steps since the turret went make 1.7 s, more than the
    // second left to play.
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i]->Name);
        EXPECT_FALSE(Playing(*clients[i], hums[i]));
        EXPECT_EQ(Count(*clients[i], Kind::Ended), 1);
    }
}

} // namespace
} // namespace VT::TurretHumSceneTest

namespace VT::TurretHumSceneTest {
namespace {

// The shader of the part's own material; empty without one.
std::string ShaderOf(const RendererManager& looks, std::string_view slot) {
    // A missing part is caught before its material is asked for.
    const RendererObject* part = looks.Part(slot);
    return part && part->Material() ? part->Material()->shader() : std::string();
}

TEST_F(TurretHumSceneTest, EveryClientShowsTheCloneInItsOwnersLooksAndTheMirrorMaterialWhileTheTurretStands) {
    std::vector<ScenePeer*> clients = {c1, c2};
    // The views are found before the cast and kept to the end, since the clone's model already
    // exists while hidden.
    std::vector<MirrorImageTurretView*> views;
    for (ScenePeer* client : clients) {
        SCOPED_TRACE(client->Name);
        MirrorImageTurretView* view = nullptr;
        ASSERT_TRUE(StepUntil([&] { return (view = ViewOn(*client)) != nullptr; }, 100));
        views.push_back(view);
    }
    Step(5);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i]->Name);
        // An ASSERT inside this lambda leaves only the lambda: the test goes on with the next
        // client.
        clients[i]->World->Run([&] {
            auto* looks = dynamic_cast<RendererManager*>(views[i]->_rendererManager.Get());
            ASSERT_NE(looks, nullptr) << "the clone has a model";
            EXPECT_FALSE(views[i]->_cloneModel->activeSelf()) << "hidden before the cast";
            // The owner's avatar is taken from the same client's world, so each client's clone is
            // compared with the owner as that client shows it.
            const auto* owner = dynamic_cast<const RendererManager*>(AvatarOf("u1")->RendererManager.Get());
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(looks->CurrentBody(), owner->CurrentBody()) << "dressed like the owner's model";
            EXPECT_EQ(looks->CurrentStuff(), owner->CurrentStuff());
            for (std::string_view slot : {RendererManager::BodySlot, RendererManager::StuffSlot}) {
                SCOPED_TRACE(std::string(slot));
                const RendererObject* worn = looks->Part(slot);
                const RendererObject* own = owner->Part(slot);
                // Guards the reads of Data below.
                ASSERT_TRUE(worn && own && worn->Data && own->Data) << "both models built the part";
                EXPECT_EQ(worn->Data->Id, own->Data->Id);
                // Checked on both models, so a mirror material that spilled over onto the owner's
                // parts would show.
                EXPECT_EQ(ShaderOf(*looks, slot), MatchScene::TurretCloneShader) << "the clone wears the mirror";
                EXPECT_NE(ShaderOf(*owner, slot), MatchScene::TurretCloneShader) << "the owner keeps its own";
            }
            EXPECT_NE(looks->Animator(), nullptr) << "the clone's rig animates its casts";
        });
    }

    ASSERT_TRUE(CastFrom(*server, *c1, MirrorCard, {3, 0, 4}));
    ASSERT_TRUE(StepUntil([&] { return Out(); }, 40)) << "the turret never came out";
    // The clone appears half a second after the cast at the latest.
    Step(8);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i]->Name);
        // activeInHierarchy also needs every parent active, so it proves more than the model's own
        // flag.
        EXPECT_TRUE(clients[i]->World->Run([&] { return views[i]->_cloneModel->activeInHierarchy(); }));
    }
    ASSERT_TRUE(StepUntil([&] { return !Out(); }, 80)) << "the turret never went";
    Step(2);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(clients[i]->Name);
        // activeSelf reads the model's own flag, so an inactive parent would not be enough to
        // pass.
        EXPECT_FALSE(clients[i]->World->Run([&] { return views[i]->_cloneModel->activeSelf(); }))
            << "hidden again when the turret goes";
    }
}

} // namespace
} // namespace VT::TurretHumSceneTest
