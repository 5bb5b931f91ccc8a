/*
 * Exercises the window model against a profile fixture: what it derives from owned items, worn ids
 * and chosen tints, which operations it queues and which changes it announces. The constructor
 * registers the items, a test gives the player some of them, and Make then builds helper and model
 * on one shared object. Queries are compared as lists of ids, writes by reading the fixture's
 * queue, and announcements through strings collected by subscribed handlers. Tests that check
 * events change the player after Make, because the model has to be listening first.
 */
#include "menu/customization/CustomizationWindowModel.h"

#include "menu/customization/test/CustomizationTesting.h"

#include "data/meta/SkinServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "menu/services/CustomizationHelper.h"
#include "profile/operations/AUpdateProfileOperation.h"
#include "profile/operations/CustomizationOperations.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::MainMenuClasses::Customization::Model {
namespace {

using DataContainers::Customization::ISkinServerData;
using DataContainers::Customization::SlotType;

using namespace Testing;

struct CustomizationWindowModelTest : ProfileFixture {
    VT::Customization::CustomizationHelper* helper = nullptr;
    CustomizationWindowModel* model = nullptr;

    // Registers two ordinary base bodies with their tints, plus one random card each for bodies
    // and weapons. The registry therefore holds three base bodies and three weapons, while the
    // totals expected from the model are two of each. A new base body or weapon here changes those
    // totals.
    CustomizationWindowModelTest() {
        Skin("knight", SlotType::Body);
        Skin("knight_red", SlotType::Body, "knight");
        Skin("knight_blue", SlotType::Body, "knight");
        Skin("mage", SlotType::Body);
        Skin("mage_green", SlotType::Body, "mage");
        Skin("skin_01_03_01", SlotType::Body);
        Skin("sword", SlotType::Weapon);
        Skin("axe", SlotType::Weapon);
        Skin("weapon_035", SlotType::Weapon);
        Skin("wave", SlotType::Emote);
        Skin("laugh", SlotType::Emote);
    }

    // An empty base registers an item that is its own base; a tint names the id of the body it
    // recolors.
    void Skin(const std::string& id, SlotType slot, const std::string& base = "") { registry.Add(id, slot, base); }
    // The window's object, made once the player's items are in place (the helper reads them when built).
    void Make() {
        // The order matters: the model is constructed with a reference to the helper, so the
        // helper must already exist and be constructed, and Initialize comes after the model has
        // its dependencies.
        Engine::GameObject& window = Engine::GameObject::Create("CustomizationWindow");
        helper = window.AddComponent<VT::Customization::CustomizationHelper>();
        helper->Construct(player, registry);
        model = window.AddComponent<CustomizationWindowModel>();
        model->Construct(player, registry, *helper);
        model->Initialize();
    }
    Item Get(std::string_view id) { return registry.GetSkinServerData(id); }
    // Reads the queue without emptying it, so a second call in the same test would list the
    // earlier operations again.
    std::vector<std::string> Queued() const {
        std::vector<std::string> names;
        for (const auto& operation : queue.Executed) {
            names.push_back(operation->ClassName());
        }
        return names;
    }
};

TEST_F(CustomizationWindowModelTest, ChosenRecolorsGiveOneItemPerOwnedBaseBody) {
    player.Own({{"knight", false}, {"knight_red", false}, {"mage", false}, {"sword", false}});
    Make();
    EXPECT_EQ(Ids(model->GetBodyChosenRecolors()), Ids(model->GetBaseBodiesData())) << "no choice: the bases";
    EXPECT_EQ(Ids(model->GetBaseBodiesData()), (std::vector<std::string>{"knight", "mage"}));
    EXPECT_EQ(Ids(model->GetBodiesData()), (std::vector<std::string>{"knight", "knight_red", "mage"}));

    // A choice for a body no longer owned is left out; the others keep inventory order.
    player.Recolors = {{"mage", "mage_green"}, {"knight", "knight_red"}, {"pirate", "pirate_gold"}};
    // The order follows the owned items, knight before mage, and not the order of the choices. The
    // player does not own mage_green, yet it is returned: owning the base is what lets a choice
    // through.
    EXPECT_EQ(Ids(model->GetBodyChosenRecolors()), (std::vector<std::string>{"knight_red", "mage_green"}));
}

TEST_F(CustomizationWindowModelTest, BaseDataIsTheOwnedBaseOfATint) {
    player.Own({{"knight", false}, {"knight_red", false}, {"mage_green", false}});
    Make();
    struct Case {
        const char* item;
        const char* base;
    } cases[] = {
        {"knight_red", "knight"},
        {"knight_blue", "knight"}, // not owned itself: its base is
        {"mage_green", "<none>"},  // its base is not owned
        {"mage", "mage"},          // a base answers itself, owned or not
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ids({model->GetBaseData(Get(c.item))}), std::vector<std::string>{c.base}) << c.item;
    }
}

TEST_F(CustomizationWindowModelTest, TotalsLeaveOutTheRandomCardsThePlayersCountsDoNot) {
    player.Own({{"knight", false}, {"knight_red", false}, {"skin_01_03_01", false}, {"weapon_035", false},
                {"sword", false}, {"wave", false}});
    Make();
    // The player's counts take in the random cards: knight and skin_01_03_01 make 2 bodies, sword
    // and weapon_035 make 2 weapons. The owned knight_red adds nothing, being a tint of knight.
    EXPECT_EQ(model->GetPlayerBaseBodiesCount(), 2U);
    EXPECT_EQ(model->GetPlayerWeaponsCount(), 2U);
    EXPECT_EQ(model->GetAllBaseBodiesCount(), 2U) << "knight and mage";
    EXPECT_EQ(model->GetAllWeaponsCount(), 2U) << "sword and axe";
    EXPECT_EQ(Ids({model->GetRandomBodyCard(), model->GetRandomWeaponCard()}),
              (std::vector<std::string>{"skin_01_03_01", "weapon_035"}));
}

TEST_F(CustomizationWindowModelTest, NewIsTheItemsOwnFlag) {
    player.Own({{"knight", false}, {"knight_red", true}, {"mage", true}});
    Make();
    struct Case {
        const char* id;
        bool isNew;
    } cases[] = {{"knight", false}, {"knight_red", true}, {"mage", true}, {"mage_green", false}, {"sword", false}};
    // The last two cases are items the player does not own; they must answer false and not fail
    // for want of an inventory entry.
    for (const Case& c : cases) {
        EXPECT_EQ(model->IsNewItem(c.id), c.isNew) << c.id;
    }
}

TEST_F(CustomizationWindowModelTest, TheWornItemsAnswerTheRandomCardsWhileTheirFlagsAreSet) {
    player.Own({{"knight", false}, {"sword", false}});
    Make();
    player.Worn.Value()->SkinId = "knight";
    player.Worn.Value()->WeaponId = "sword";
    EXPECT_EQ(Ids({model->GetUsedBodySkinData(), model->GetUsedWeaponSkinData()}),
              (std::vector<std::string>{"knight", "sword"}));
    // The stored ids stay knight and sword, so this shows that a flag outranks the id beside it.
    // The random cards are found although the player owns neither.
    player.Worn.Value()->RandomSkin = true;
    player.Worn.Value()->RandomWeapon = true;
    EXPECT_EQ(Ids({model->GetUsedBodySkinData(), model->GetUsedWeaponSkinData()}),
              (std::vector<std::string>{"skin_01_03_01", "weapon_035"}));
}

TEST_F(CustomizationWindowModelTest, EachChoiceQueuesOneOperationAndARandomOneIsAnnouncedFirst) {
    Make();
    std::vector<std::string> heard;
    // The handlers note the queue's size at the moment they run, which is how the test tells
    // whether the announcement or the write came first.
    model->OnRandomSkinUsedEvent += [&] { heard.push_back("skin, queued " + std::to_string(queue.Executed.size())); };
    model->OnRandomWeaponUsedEvent +=
        [&] { heard.push_back("weapon, queued " + std::to_string(queue.Executed.size())); };

    model->SetUsedBodySkin(Get("knight"));
    model->SetUsedWeaponSkin(Get("sword"));
    model->SetRandomBodySkin();
    model->SetRandomWeaponSkin();
    model->SetBodyChosenRecolor(Get("knight_red"));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"PlayerSetCustomizationRequest", "PlayerSetCustomizationRequest",
                                                  "PlayerSetCustomizationRequest", "PlayerSetCustomizationRequest",
                                                  "CustomizationSetRecolorRequest"}));
    // Two ordinary choices were queued before the random body, so "queued 2" means its own write
    // had not been added yet. The random weapon follows with 3.
    EXPECT_EQ(heard, (std::vector<std::string>{"skin, queued 2", "weapon, queued 3"}));
    auto* recolor = dynamic_cast<Requests::CustomizationSetRecolorRequest*>(queue.Executed.back().get());
    ASSERT_NE(recolor, nullptr);
    EXPECT_EQ(recolor->RecolorId, "knight_red");
}

TEST_F(CustomizationWindowModelTest, InventoryGainsAreAnnouncedBySlot) {
    Make();
    std::vector<std::string> heard;
    model->SubscribeOnSkinAdded([&](Item item) { heard.push_back("skin " + item->GetId()); });
    model->SubscribeOnWeaponAdded([&](Item item) { heard.push_back("weapon " + item->GetId()); });
    model->SubscribeOnEmoteAdded([&](Item item) { heard.push_back("emote " + item->GetId()); });
    // Four gains give three announcements: "unknown" is not in the registry, so there is no item
    // and no slot to announce it under.
    player.Own({{"knight_red", true}, {"axe", true}, {"wave", true}, {"unknown", true}});
    EXPECT_EQ(heard, (std::vector<std::string>{"skin knight_red", "weapon axe", "emote wave"}));
}

TEST_F(CustomizationWindowModelTest, AUsedIdChangeIsAnnouncedOnlyWhenTheStoredIdChanges) {
    // Worn before Make, so the model starts out knowing these ids and the identical Wear below
    // counts as no change.
    player.Wear("knight", "sword");
    Make();
    std::vector<std::string> heard;
    model->SubscribeOnUsedSkinChangedEvent([&](Item item) { heard.push_back("skin " + Ids({item})[0]); });
    model->SubscribeOnUsedWeaponChangedEvent([&](Item item) { heard.push_back("weapon " + Ids({item})[0]); });

    player.Wear("knight", "sword");
    EXPECT_TRUE(heard.empty()) << "the same ids";
    player.Wear("mage", "sword");
    player.Wear("mage", "axe");
    player.Wear("", "");
    player.Wear("gone", "");
    // Traced from knight and sword: the second Wear changes the body, the third the weapon.
    // Clearing both ids says nothing, and "gone" then differs from the empty id, so the handler is
    // called with no item.
    EXPECT_EQ(heard, (std::vector<std::string>{"skin mage", "weapon axe", "skin <none>"}))
        << "a change to nothing is silent; an unknown id is passed on without an item";

    heard.clear();
    Engine::Object::DestroyImmediate(model);
    // Both ids differ from the stored "gone" and empty weapon, so a model still subscribed would
    // announce two changes here.
    player.Wear("knight", "sword");
    player.Own({{"laugh", true}});
    EXPECT_TRUE(heard.empty()) << "destroyed, it listens no more";
}

} // namespace
} // namespace VT::MainMenuClasses::Customization::Model
