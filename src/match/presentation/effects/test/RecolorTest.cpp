// Effects coloured by the viewer's side: a kit's setters, their edit flags and random gradients, and the
// relation keys a spell and a regeneration point get on a client of a free-for-all and of a team battle.
#include "match/presentation/effects/ComponentRecolor.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/arena/ManaRegenPoint.h"
#include "match/scene/ArenaContent.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace VT::View {
namespace {

using SceneMatchTest::ScenePeer;

// Both colour keys hold the same colour, so the gradient gives that colour at whatever time it is
// sampled. A sample at 0.5 therefore tells which gradient was picked.
Engine::Gradient OneColour(const Engine::Color& color) {
    Engine::Gradient gradient;
    gradient.SetKeys({{color, 0.0F}, {color, 1.0F}}, {{1.0F, 0.0F}, {1.0F, 1.0F}});
    return gradient;
}

TEST(RecolorTest, AKitChangesOnlyTheFlaggedPartsSkipsGoneTargetsAndDrawsEitherRandomGradient) {
    Engine::GameObject& effect = Engine::GameObject::Create("Effect");
    auto* particles = effect.AddComponent<Engine::ParticleSystem>();
    particles->main().startColor = Engine::Color::white;
    auto* line = Engine::GameObject::Create("Line").AddComponent<Engine::LineRenderer>();
    // This object's renderer goes into the kit and is destroyed before the first recolour. Its
    // entry stands ahead of the living sprite's, so a pass that stopped at the gone target would
    // leave the sprite unpainted and fail the last check.
    Engine::GameObject& goneObject = Engine::GameObject::Create("Gone");
    auto* gone = goneObject.AddComponent<Engine::SpriteRenderer>();
    auto* sprite = Engine::GameObject::Create("Sprite").AddComponent<Engine::SpriteRenderer>();
    auto* recolor = effect.AddComponent<ComponentRecolor>();

    RecolorKit kit;
    // The kit carries a red start colour with its flag off, while the effect was set to white
    // above. If the flag were ignored, the start colour would turn red.
    kit.ParticleColors.push_back({.Particles = particles,
                                  .EditStartColor = false,
                                  .StartColor = {.Color = Engine::Color::red},
                                  .EditOverLifeTime = true,
                                  .ColorOverLifeTime = {.UseMode = GradientOrRandom::GradientMode::RandomBetweenTwoGradients,
                                                        .RandomGradient1 = OneColour(Engine::Color::red),
                                                        .RandomGradient2 = OneColour(Engine::Color::blue)}});
    kit.LineColors.push_back({.Renderer = line, .Gradient = OneColour(Engine::Color::green)});
    kit.SpriteColors.push_back({.Renderer = gone, .Color = Engine::Color::red});
    kit.SpriteColors.push_back({.Renderer = sprite, .Color = Engine::Color::blue});
    Engine::Object::DestroyImmediate(&goneObject);

    std::set<std::string> drawn;
    // The kit is applied again on every pass because the choice between the two gradients is made
    // while recolouring. If both are equally likely, 64 passes miss one of them with a chance of 2
    // in 2^64, so the test is repeatable in practice.
    for (int i = 0; i < 64; ++i) {
        recolor->RecolorSpells(kit);
        // The sample arguments stay fixed, so a change of colour between passes comes from the
        // recolouring and not from the sampling.
        const Engine::Color c = particles->colorOverLifetime().color.Evaluate(0.5F, 0.0F);
        // A mixture of the two gradients would land in "other" and break the exact set comparison
        // below.
        drawn.insert(c.Equals(Engine::Color::red) ? "red" : c.Equals(Engine::Color::blue) ? "blue" : "other");
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"blue", "red"}));
    EXPECT_TRUE(particles->main().startColor.color().Equals(Engine::Color::white)) << "not flagged: as authored";
    // The lifetime colour is written even though its module is off. The kit supplies the colour,
    // and the effect's own setting still decides whether it shows.
    EXPECT_FALSE(particles->colorOverLifetime().enabled) << "modules are not switched on";
    EXPECT_TRUE(line->startColor().Equals(Engine::Color::green));
    EXPECT_TRUE(sprite->color().Equals(Engine::Color::blue));
}

TEST(RecolorTest, TwoEntriesOfOneKeyFailTheCheckAndTheFirstWins) {
    std::vector<RecolorDictionary> items(3);
    // The repeated key sits at both ends with a different one between, so a check that compared
    // only neighbours would miss it.
    items[0].Key = "TeamAlly";
    items[1].Key = "DuelYou";
    items[2].Key = "TeamAlly";
    EXPECT_FALSE(ComponentRecolor::KeysValidator(items));
    // FindKit returns the address of the kit inside the vector, not a copy, so the result lasts
    // only while the vector keeps its elements in place.
    EXPECT_EQ(FindKit(items, "TeamAlly"), &items[0].RecolorKit);
    EXPECT_EQ(FindKit(items, "TeamEnemy"), nullptr);
    // Dropping the last entry removes the second "TeamAlly" and leaves two distinct keys.
    items.pop_back();
    EXPECT_TRUE(ComponentRecolor::KeysValidator(items));
    EXPECT_FALSE(RecolorDictionary::NotNull(""));
}

struct RecolorMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    RecolorMatch() : SceneMatch(0.05) {}
    // Player::My() is dereferenced unchecked, so a test must first wait until the peer has its own
    // player. The id is returned as a plain number that can be used after Run ends.
    std::uint32_t MyId(ScenePeer& peer) {
        return peer.World->Run([] { return Player::My()->AsNetId(); });
    }
    // The ids come in the order the object search yields them, so callers may index them but must
    // not expect a particular player at a position.
    std::vector<std::uint32_t> OthersOf(ScenePeer& peer) {
        return peer.World->Run([] {
            std::vector<std::uint32_t> ids;
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player != Player::My()) {
                    ids.push_back(player->AsNetId());
                }
            }
            return ids;
        });
    }
};

TEST_F(RecolorMatch, InAFreeForAllOnlyTheViewersOwnSpellsAndPointsTakeTheOwnKitAndTheirGlowShowsIt) {
    ScenePeer& server = Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9486"});
    ScenePeer& client = Client("u1", 9486);
    ASSERT_TRUE(server.Started && client.Started);
    // The client's own player appears some time after the connection starts. MyId and OthersOf
    // below rely on it, so the wait comes first.
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    // Two bots and the viewer make three players, which is why two others are expected below.
    ASSERT_TRUE(StartWithBots(server, 2));
    Step(5);
    const std::uint32_t me = MyId(client);
    const std::vector<std::uint32_t> others = OthersOf(client);
    ASSERT_EQ(others.size(), 2U);
    // The keys are asked for in the client's world because they depend on who is looking: the same
    // player is "DuelYou" to himself and "DuelEnemy" to the rest.
    client.World->Run([&] {
        EXPECT_EQ(AbilityColorOption::RecolorKey(me), "DuelYou");
        EXPECT_EQ(AbilityColorOption::RecolorKey(others[0]), "DuelEnemy");
        // A spell is keyed by its player's net id but a point by a team, so the id is turned into
        // a team first. In this mode the viewer's team still yields the "You" key and not the ally
        // key.
        EXPECT_EQ(ManaRegenPointColorOption::GetRecolorKey(Team::ByPlayer(me)), "DuelYou");
        EXPECT_EQ(ManaRegenPointColorOption::GetRecolorKey(Team::ByPlayer(others[1])), "DuelEnemy");
    });
    // A client's regeneration point carries its glow; the point's recolour event paints it in the own kit.
    client.World->Run([&] {
        Engine::GameObject* object = Engine::Object::Instantiate(MatchScene::ManaRegenPointTemplate);
        // A failed ASSERT inside this lambda leaves only the lambda, which is enough to keep the
        // following lines from using a null pointer.
        ASSERT_NE(object, nullptr);
        object->SetActive(true);
        auto* point = object->GetComponent<ManaRegenPoint>();
        auto* option = object->GetComponent<ManaRegenPointColorOption>();
        ASSERT_NE(option, nullptr);
        const RecolorKit* own = FindKit(option->_recolorsItems, "DuelYou");
        const RecolorKit* other = FindKit(option->_recolorsItems, "DuelEnemy");
        ASSERT_TRUE(own && other);
        const auto* glow = object->GetComponentInChildren<Engine::ParticleSystem>(true);
        // The event is raised twice on the same point, first for the viewer and then for an
        // opponent. The second check thus also shows that a later owner's colour replaces the
        // earlier one.
        point->OnRecolorPoint.Invoke(Team::ByPlayer(me));
        EXPECT_TRUE(glow->main().startColor.color().Equals(own->ParticleColors.at(0).StartColor.Color));
        point->OnRecolorPoint.Invoke(Team::ByPlayer(others[0]));
        EXPECT_TRUE(glow->main().startColor.color().Equals(other->ParticleColors.at(0).StartColor.Color));
        Engine::Object::DestroyImmediate(object);
    });
}

TEST_F(RecolorMatch, InATeamBattleTeamMatesSpellsAreAlliedAndTheOthersEnemies) {
    ScenePeer& server = Server({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", "9487"});
    ScenePeer& client = Client("u1", 9487);
    ASSERT_TRUE(server.Started && client.Started);
    ASSERT_TRUE(StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 1200));
    // Five bots and the viewer make six players, split into two teams of three.
    ASSERT_TRUE(StartWithBots(server, 5));
    Step(20);
    const std::uint32_t me = MyId(client);
    client.World->Run([&] {
        int allies = 0;
        int enemies = 0;
        // The search includes the viewer, who counts as his own team mate here, so the three
        // allies are the viewer and two others.
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            const std::string key = AbilityColorOption::RecolorKey(player->AsNetId());
            const bool mate = Team::Same(me, player->AsNetId());
            EXPECT_EQ(key, mate ? "TeamAlly" : "TeamEnemy");
            // The conditional yields the chosen counter itself, so the increment changes that
            // variable and not a copy.
            ++(mate ? allies : enemies);
        }
        // The totals keep the loop from passing on nothing: with no players found, none of the key
        // checks inside it would have run.
        EXPECT_EQ(allies, 3);
        EXPECT_EQ(enemies, 3);
        EXPECT_EQ(ManaRegenPointColorOption::GetRecolorKey(Team::ByPlayer(me)), "TeamAlly");
    });
}

} // namespace
} // namespace VT::View
