/*
 * Checks how a row of skin tint cards orders, reuses and marks its cards, and which choices it
 * reports. The fixture sets up a knight with five tints and a mage with two, places a row in a
 * customization window and records the reported ids in selected. Show replays the calls of an
 * information cell, and the small helpers read the result back from the selector's card pool. The
 * last test puts a selector without a row through the same calls.
 */
#include "menu/customization/SkinTints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiChild.h"
#include "menu/customization/CustomizationUnit.h"
#include "menu/customization/CustomizationWindow.h"
#include "menu/customization/SkinCardViews.h"
#include "menu/customization/test/CustomizationMenu.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenuClasses::Customization {
namespace {

using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SlotType;
using Presenter::SkinTintSelector;
using Presenter::SingleSkinTintSelector;

using namespace Testing;

// A tint row on a page inside the customization window as the menu assembles it, injected with the window.
struct SkinTintsTest : MenuFixture {
    Engine::GameObject* canvas = nullptr;
    SkinTintSelector* selector = nullptr;
    std::vector<std::string> selected;

    SkinTintsTest() {
        // knight_c is named Alpha and knight_b Beta, both Rare and owned, so sorting by id and
        // sorting by name give different orders. Aardvark would lead by name, yet its higher
        // rarity and missing ownership place it last.
        Skin("knight", SlotType::Body, "", SkinRarity::Common, "Knight");
        Skin("knight_a", SlotType::Body, "knight", SkinRarity::Epic, "Aardvark");
        Skin("knight_b", SlotType::Body, "knight", SkinRarity::Rare, "Beta");
        Skin("knight_c", SlotType::Body, "knight", SkinRarity::Rare, "Alpha");
        for (const char* id : {"knight_d", "knight_e"}) {
            Skin(id, SlotType::Body, "knight", SkinRarity::Legendary, id);
        }
        Skin("mage", SlotType::Body, "", SkinRarity::Rare, "Mage");
        Skin("mage_red", SlotType::Body, "mage", SkinRarity::Rare, "Red mage");
        Skin("mage_blue", SlotType::Body, "mage", SkinRarity::Rare, "Blue mage");
        LocalizeNames("");
        // Both mage tints stay unowned. All three mage skins are Rare, so ownership alone puts
        // Mage ahead of Blue mage, which a plain name sort would put first.
        player.Own({{"knight", false}, {"knight_b", false}, {"knight_c", false}, {"mage", false}});
        canvas = &MenuCanvas();
        Engine::GameObject& window = AddCustomizationWindow(*canvas);
        Engine::GameObject& cell = Engine::CreateUIChild(window, "InfoCell");
        selector = &AddSkinTintRow(cell, Engine::CreateUIChild(cell, "TintsPage"));
        canvas->SetActive(true);
        runtime.RunFrames(1, 0.02);
        // Subscribed after the first frame, so selected holds what the tests themselves cause and
        // nothing raised during setup.
        selector->OnTintSelected().Subscribe([this](const SkinItem& item) { selected.push_back(Id(item)); });
    }

    static std::string Id(const SkinItem& item) { return item ? item->GetId() : "<none>"; }
    std::vector<SkinItem> Items(const std::vector<std::string>& ids) {
        std::vector<SkinItem> items;
        for (const std::string& id : ids) {
            items.push_back(registry.GetSkinServerData(id));
        }
        return items;
    }
    // The row as it shows: the active cards' items in pool order.
    std::vector<std::string> Row() const {
        std::vector<std::string> ids;
        for (ISkinCard* card : selector->Pool()) {
            // The pool keeps the cards of a longer earlier row hidden; without this check Row
            // would list those too.
            if (card->GetTransform().gameObject().activeSelf()) {
                ids.push_back(Id(card->GetData()));
            }
        }
        return ids;
    }
    // Searches hidden cards as well and returns the first match. An id that no card holds ends the
    // test with an exception.
    ISkinCard& Card(const std::string& id) const {
        for (ISkinCard* card : selector->Pool()) {
            if (Id(card->GetData()) == id) {
                return *card;
            }
        }
        throw std::out_of_range(id);
    }
    bool Mark(const std::string& id, const std::string& mark) const {
        auto* content = Card(id).GetTransform().gameObject().GetComponent<View::SkinCardContentSelectorView>();
        // activeSelf reads the mark's own switch, so a mark counts as shown even under an inactive
        // parent.
        return content->_contentHolder.Get()->transform().Find(mark)->gameObject().activeSelf();
    }
    bool Locked(const std::string& id) const {
        return Card(id).GetTransform().Find("Lock")->gameObject().activeSelf();
    }
    // What an information cell does when it shows the item.
    void Show(const std::string& base, const std::vector<std::string>& tints) {
        std::vector<std::string> ids{base};
        ids.insert(ids.end(), tints.begin(), tints.end());
        std::vector<SkinItem> items = Items(ids);
        // The old row is disposed before the new one is made. SelectTint raises when the choice
        // changes and RaiseTintSelected raises regardless, so the first Show of knight records
        // knight twice.
        selector->Dispose();
        selector->CreateTints(items);
        selector->SelectTint(registry.GetSkinServerData(base));
        selector->RaiseTintSelected();
        runtime.RunFrames(1, 0.02);
    }
};

TEST_F(SkinTintsTest, TheRowPutsOwnedTintsFirstThenTheLowerRarityThenTheName) {
    std::vector<SkinItem> items = Items({"knight_a", "knight_b", "knight", "knight_c"});
    selector->CreateTints(items);
    runtime.RunFrames(1, 0.02);
    const std::vector<std::string> order{"knight", "knight_c", "knight_b", "knight_a"};
    EXPECT_EQ(Ids(items), order) << "the caller's list is reordered";
    EXPECT_EQ(Row(), order);
    // The tint card's lock shows whether the player owns the tint.
    EXPECT_TRUE(Locked("knight_a"));
    EXPECT_FALSE(Locked("knight_b"));
}

TEST_F(SkinTintsTest, AShorterRowReusesTheCardsAndHidesTheRestWithoutMakingOne) {
    Show("knight", {"knight_a", "knight_b", "knight_c", "knight_d", "knight_e"});
    ASSERT_EQ(selector->Pool().size(), 6u);
    // A copy of the card pointers, so the later comparison also catches a card that was replaced
    // or moved. Six cards serve the base and its five tints; the mage row needs three and leaves
    // three hidden.
    const std::vector<ISkinCard*> made = selector->Pool();
    Show("mage", {"mage_red", "mage_blue"});
    EXPECT_EQ(selector->Pool(), made);
    EXPECT_EQ(Row(), (std::vector<std::string>{"mage", "mage_blue", "mage_red"}));
}

TEST_F(SkinTintsTest, ChoosingTheChosenTintAgainRaisesNothingAndATapChoosesBeforeTheRowSelects) {
    Show("knight", {"knight_b", "knight_c"});
    EXPECT_EQ(selected, (std::vector<std::string>{"knight", "knight"})) << "the choice, then the raise";
    selected.clear();
    selector->SelectTint(registry.GetSkinServerData("knight"));
    EXPECT_TRUE(selected.empty());
    selector->RaiseTintSelected();
    EXPECT_EQ(selected, std::vector<std::string>{"knight"});

    selected.clear();
    // Starts true so that the check below fails if the subscriber is not called at all.
    bool selectedBefore = true;
    selector->OnTintSelected().Subscribe([&](const SkinItem&) { selectedBefore = Mark("knight_c", "Selected"); });
    Card("knight_c").GetTransform().gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(selected, std::vector<std::string>{"knight_c"});
    EXPECT_FALSE(selectedBefore) << "the tint is chosen before its card shows as selected";
    EXPECT_TRUE(Mark("knight_c", "Selected"));
    EXPECT_EQ(Id(selector->SelectedTint()), "knight_c");

    selector->SetUsedTint(registry.GetSkinServerData("knight_b"));
    EXPECT_TRUE(Mark("knight_b", "Used"));
}

TEST_F(SkinTintsTest, TheSingleSelectorOnlyKeepsTheChosenItem) {
    auto* single = canvas->AddComponent<SingleSkinTintSelector>();
    std::vector<std::string> heard;
    single->OnTintSelected().Subscribe([&](const SkinItem& item) { heard.push_back(Id(item)); });
    const SkinItem knight = registry.GetSkinServerData("knight");
    single->SelectTint(knight);
    single->SelectTint(knight);
    // knight is owned and Common, so a row would move it ahead of knight_a; here the order has to
    // stay as given.
    std::vector<SkinItem> items = Items({"knight_a", "knight"});
    single->CreateTints(items);
    single->SetUsedTint(knight);
    single->Dispose();
    EXPECT_EQ(heard, std::vector<std::string>{"knight"});
    EXPECT_EQ(Ids(items), (std::vector<std::string>{"knight_a", "knight"}));
    // Raising after Dispose still reports knight, so the choice outlives Dispose.
    single->RaiseTintSelected();
    EXPECT_EQ(heard, (std::vector<std::string>{"knight", "knight"}));
}

} // namespace
} // namespace VT::MainMenuClasses::Customization
