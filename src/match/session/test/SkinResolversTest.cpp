// Skins handed to humans and bots on the match server, with the skin records and the chances set per test.
#include "match/session/SkinResolvers.h"

#include "match/session/GameSession.h"
#include "match/session/test/ScoresTestSupport.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MatchTest {
namespace {

namespace Customization = DataContainers::Customization;
using Customization::SkinRarity;
using Customization::SlotType;
using Strings = std::vector<std::string>;

std::shared_ptr<Customization::SkinServerData> SkinRecord(std::string id, SlotType slot, SkinRarity rarity,
                                                          std::string baseId = {}, bool hide = false) {
    auto skin = std::make_shared<Customization::SkinServerData>();
    skin->Id = std::move(id);
    skin->Slot = slot;
    skin->Rarity = rarity;
    skin->BaseSkinId = std::move(baseId);
    skin->Hide = hide;
    return skin;
}

// The chosen skin and weapon are not put into the inventory; only the ids in owned are. A test can
// thus give a profile a choice that it does not own.
std::shared_ptr<ProfileModel> ProfileWith(std::string skin, std::string weapon, bool randomSkin, bool randomWeapon,
                                          const Strings& owned = {}) {
    DataContainers::ProfileData data;
    data.Customization.SkinId = std::move(skin);
    data.Customization.WeaponId = std::move(weapon);
    data.Customization.RandomSkin = randomSkin;
    data.Customization.RandomWeapon = randomWeapon;
    for (const std::string& id : owned) {
        DataContainers::ProfileInventoryItemData item;
        item.ItemId = id;
        data.Inventory.push_back(item);
    }
    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(data);
    return profile;
}

// A body pool where each draw has one candidate: a variant of a rarer base is never wanted at its own rarity.
std::vector<std::shared_ptr<Customization::SkinServerData>> Pool() {
    // With Rare wanted, "rare_of_epic" is passed over because its base is Epic, and "epic" is
    // hidden. "common_variant" can be drawn at Common, since its base is only Basic. Adding a
    // record here can give a draw a second candidate and make the expected results random.
    return {SkinRecord("skin_01_03_01", SlotType::Body, SkinRarity::Basic),
            SkinRecord("basic", SlotType::Body, SkinRarity::Basic),
            SkinRecord("common_variant", SlotType::Body, SkinRarity::Common, "basic"),
            SkinRecord("epic", SlotType::Body, SkinRarity::Epic, {}, true),
            SkinRecord("rare_of_epic", SlotType::Body, SkinRarity::Rare, "epic"),
            SkinRecord("weapon_035", SlotType::Weapon, SkinRarity::Basic),
            SkinRecord("owned_weapon", SlotType::Weapon, SkinRarity::Rare),
            SkinRecord("weapon", SlotType::Weapon, SkinRarity::Common)};
}

struct SkinMatch : ScoresMatch {
    // Gives the server's values as "body/weapon", so one comparison covers both slots.
    std::string Skins(Player* player) {
        return OnServer([&] { return player->SkinId.Get() + "/" + player->WeaponId.Get(); });
    }
    void MakeBots(int from) {
        OnServer([&] {
            for (std::size_t i = static_cast<std::size_t>(from); i < players.size(); ++i) {
                players[i]->AiController->IsBot = true;
                // A marker that is not in the pools: a bot that still shows "template" was given
                // no body. The weapon gets no such marker.
                players[i]->SkinId = "template";
            }
        });
    }
};

TEST_F(SkinMatch, AtPreStartHumansGetTheirChoiceAndBotsFallBackThroughTheRaritiesAvoidingGivenBodies) {
    Start(0, 5);
    // Leaves players[0] human and turns the other four into bots.
    MakeBots(1);
    OnServer([&] {
        ProfileSkinResolver resolver(session);
        resolver.ItemPool() = Pool();
        resolver.Chances = [](std::int32_t, SlotType slot) {
            // The position in the list is the rarity, from Basic at 0: the only weight for bodies
            // is on Rare, for weapons on Common. That takes chance out of the rarity draw.
            return slot == SlotType::Body ? std::vector<float>{0, 0, 1} : std::vector<float>{0, 1};
        };
        // One bot is registered ahead of the human, so the test does not depend on humans coming
        // first.
        resolver.RegisterPlayer(*players[1], nullptr);
        resolver.RegisterPlayer(*first, ProfileWith("skin_01_03_01", "weapon_035", false, false));
        for (std::size_t i = 2; i < players.size(); ++i) {
            resolver.RegisterPlayer(*players[i], nullptr);
        }
        // Fired while the resolver is still in scope, as it is a local of this lambda and has to
        // be alive to dress the players.
        session->OnGamePreStartedOnServer.Invoke();
    });
    EXPECT_EQ(Skins(first), "skin_01_03_01/weapon_035") << "a human's choice, even an excluded one";
    // The bots use up the pool in turn: the first takes the Common body, the next the Basic one,
    // as "skin_01_03_01" is excluded, the third the visible Rare one, and the fourth finds only
    // hidden, excluded or used bodies. Weapons may repeat, so three bots share "weapon".
    EXPECT_EQ(Skins(players[1]), "common_variant/weapon") << "Rare wanted: its base is Epic, so Common";
    EXPECT_EQ(Skins(players[2]), "basic/weapon_000") << "a base body carries the base weapon";
    EXPECT_EQ(Skins(players[3]), "rare_of_epic/weapon") << "nothing left by rarity: any visible one";
    EXPECT_EQ(Skins(players[4]), "template/weapon") << "no body left: the template's stays";
    // Gives the server's value time to reach the client, whose own copy of the bot is then looked
    // up by net id.
    harness->Step(3);
    EXPECT_EQ(ClientOf(0).Run([&] { return ClientOf(0).FindNetObject<Player>(Id(players[1]))->SkinId.Get(); }),
              "common_variant");
}

TEST_F(SkinMatch, AHumansRandomPickDrawsFromOwnedSkinsAndKeepsTheChoiceWhenItOwnsNone) {
    Start(7, 3);
    OnServer([&] {
        ProfileSkinDuelResolver resolver(session);
        resolver.ItemPool() = Pool();
        // Both slots are random, but this profile owns one body and one weapon from the pool, so
        // each draw has a single outcome. The second profile owns an id that matches no record and
        // keeps its choice.
        resolver.RegisterPlayer(*first, ProfileWith("basic", "weapon", true, true, {"owned_weapon", "epic"}));
        resolver.RegisterPlayer(*second, ProfileWith("basic", "weapon", true, true, {"nothing"}));
        // After the two fixed ids come the bodies given to the humans, in order of registration.
        // The weapons are not added.
        EXPECT_EQ(resolver.ExcludeIds(), (Strings{"skin_01_03_01", "weapon_035", "epic", "basic"}));
    });
    EXPECT_EQ(Skins(first), "epic/owned_weapon") << "hidden or not, an owned skin of the slot";
    EXPECT_EQ(Skins(second), "basic/weapon");
}

TEST_F(SkinMatch, DuelBotsAreDressedAtRegistrationAndNeverShareABody) {
    Start(7, 3);
    MakeBots(0);
    OnServer([&] {
        ProfileSkinDuelResolver resolver(session);
        // Two visible bodies for three bots: "x" is hidden and serves only as the base of the
        // others. The third bot thus has nothing left and keeps its template body, while the
        // single weapon can be given again.
        resolver.ItemPool() = {SkinRecord("a", SlotType::Body, SkinRarity::Basic, "x"),
                               SkinRecord("b", SlotType::Body, SkinRarity::Common, "x"),
                               SkinRecord("x", SlotType::Body, SkinRarity::Basic, {}, true),
                               SkinRecord("weapon", SlotType::Weapon, SkinRarity::Basic)};
        resolver.Chances = [](std::int32_t, SlotType) { return std::vector<float>{}; };
        resolver.RegisterPlayer(*first, nullptr);
        // Read directly after registration, with no pre-start event fired, which shows that this
        // resolver does not wait for it.
        EXPECT_EQ(first->SkinId.Get(), "a") << "empty chances: Basic";
        resolver.RegisterPlayer(*second, nullptr);
        resolver.RegisterPlayer(*players[2], nullptr);
    });
    EXPECT_EQ(Skins(second), "b/weapon") << "a is taken: the draw falls to any visible body";
    EXPECT_EQ(Skins(players[2]), "template/weapon");
}

TEST_F(SkinMatch, TheEquipmentManagerPicksTheDuelResolverInDuelsOnly) {
    Start(7, 2);
    OnServer([&] {
        EquipmentManager duel(*session);
        EXPECT_NE(dynamic_cast<ProfileSkinDuelResolver*>(&duel.Resolver()), nullptr);
        // The mode is changed between the two constructions, so the second manager must choose its
        // resolver from the session's mode at that moment.
        session->LocalGameModeType = 1;
        EquipmentManager team(*session);
        EXPECT_NE(dynamic_cast<ProfileSkinResolver*>(&team.Resolver()), nullptr);
    });
}

TEST_F(SkinMatch, TheSkinPackKeepsTheFirstOwnersEquippedBodyAndDealsTheRest) {
    Start(0, 3);
    OnServer([&] {
        SkinPackResolver resolver(session);
        const Strings pack = resolver.SkinList();
        // Guards the use of pack[2] below: on another size the lambda returns before indexing.
        ASSERT_EQ(pack.size(), 6U);
        // The equipped body sits in the profile's Equipment data, not in the Customization choice
        // that ProfileWith fills.
        auto equipped = [&](const std::string& body) {
            DataContainers::ProfileData data;
            data.Equipment.BodyId = body;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            return profile;
        };
        for (Player* player : players) {
            // All three claim the same body, so only the order of registration can decide who
            // keeps it.
            resolver.RegisterPlayer(*player, equipped(pack[2]));
        }
        resolver.Setup();
        EXPECT_EQ(first->SkinId.Get(), pack[2]);
        // Which bodies the others get is left open: the test asks only that they belong to the
        // pack and differ from the kept one and from each other.
        for (Player* other : {second, players[2]}) {
            EXPECT_NE(other->SkinId.Get(), pack[2]);
            EXPECT_TRUE(resolver.IsValid(other->SkinId.Get()));
        }
        EXPECT_NE(second->SkinId.Get(), players[2]->SkinId.Get());
    });
}

} // namespace
} // namespace VT::MatchTest
