#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/ItemDataView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

struct RecordingInfoWindow : ICardInfoWindow {
    std::vector<std::string> opened;
    void OpenWindow(const std::shared_ptr<DataContainers::CardServerData>& card, bool withButtons,
                    bool withSwipe) override {
        opened.push_back(card->Id + (withButtons ? " buttons" : "") + (withSwipe ? " swipe" : ""));
    }
};

// The buttons under a selected card of the collection as the client builds it.
struct CardButtonsTest : CollectionTesting::CollectionFixture {
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    CollectionsWindow* window = nullptr;
    CardButtonsController* buttons = nullptr;

    CardButtonsTest() {
        // Common: 2 copies and 30 gold take level 0 to 1; level 1 is the last.
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              R"("CommonCount": [0, 2], "CommonGold": [0, 30])");
        Localize(R"("UI_UPGRADE": "Upgrade {0}")");
        for (const char* id : {"deck", "ready", "max", "short", "other"}) {
            Weapon(id, 0, 1, R"("UnlockedInLeague": 0)");
        }
        Own({{"deck", 1, 0}, {"ready", 2, 0}, {"max", 9, 1}, {"short", 1, 0}});
        Decks({{"deck"}});
        window = &AddCollectionsWindow(canvas);
        buttons = canvas.GetComponentInChildren<CardButtonsController>(true);
        buttons->_upgradeBtnTextFormat = "UI_UPGRADE";
        Frames(2);
    }
    void Tap(const std::string& id) { window->Creator()->GetCardModelView(id)->Model->Tap(); }
    bool Shown(const Engine::Ref<Engine::GameObject>& object) const { return object->activeSelf(); }
};

TEST_F(CardButtonsTest, AnOwnedCardOffersUseAndEitherUpgradeWithItsPriceOrInformation) {
    const struct {
        const char* id;
        bool use;
        bool upgrade;
    } cases[] = {{"ready", true, true}, {"max", true, false}, {"short", true, false}, {"deck", false, false}};
    for (const auto& c : cases) {
        Tap(c.id);
        ASSERT_TRUE(Shown(buttons->_buttonsHolder)) << c.id;
        EXPECT_EQ(Shown(buttons->_useButton), c.use) << c.id;
        EXPECT_EQ(Shown(buttons->_upgradeButton), c.upgrade) << c.id;
        EXPECT_EQ(Shown(buttons->_infoButton), !c.upgrade) << c.id;
        Tap(c.id);
        EXPECT_FALSE(Shown(buttons->_buttonsHolder)) << c.id;
    }
    Tap("ready");
    EXPECT_EQ(buttons->_upgradeBtnText->text(), "Upgrade 30");
}

TEST_F(CardButtonsTest, ACardNotOwnedOpensTheInformationWindowOrIsLoggedWithoutOne) {
    Tap("other");
    EXPECT_TRUE(log.Contains("no card information window to open for the card other"));
    RecordingInfoWindow info;
    ICardInfoWindow::Install(&info);
    Tap("other");
    Tap("other");
    ICardInfoWindow::Install(nullptr);
    EXPECT_EQ(info.opened, (std::vector<std::string>{"other buttons swipe", "other buttons swipe"}));
    EXPECT_FALSE(Shown(buttons->_buttonsHolder));
}

} // namespace
} // namespace VT::MainMenu
