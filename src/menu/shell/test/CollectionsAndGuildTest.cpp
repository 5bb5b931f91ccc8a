/*
 * Checks the collections and guild presenters taken from the menu scene's container, where windows
 * without a real implementation write what they are asked into a request list. A test calls a
 * presenter and compares the recorded requests in order. It also covers the toast that is
 * remembered when no card can be upgraded and appears once the window reports that it is shown.
 */
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/test/MenuFixture.h"

#include "data/localization/Localization.h"
#include "engine/core/Object.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"

#include <string>
#include <vector>

namespace VT::Shell {
namespace {

// The collections and guild presenters as the home screen's container gives them out.
struct CollectionsAndGuildTest : Testing::MenuFixture {
    CollectionsAndGuildTest() {
        // The templates are registered before the menu loads, so the menu's warning window can use
        // them.
        RegisterWarningTemplates();
        LoadMenu();
    }
    template <class T> static T& Resolve() {
        return *Engine::Object::FindObjectOfType<Engine::SceneContext>()->Container()->Resolve<T>();
    }
    // Takes the list and leaves it empty, so each check sees only what was asked since the last
    // one.
    static std::vector<std::string> Requests() { return std::exchange(UnbuiltMenuWindows::Instance()->Requests, {}); }
    static bool ToastShowing() {
        // The warning window refuses a text it is already showing, so a refusal of the collector
        // text is read as the toast being visible.
        return !WarningWindow::Instance()->CanShowWarning(Localization::GetText("ID_INITIAL_QUEST_POPUP_COLLECTOR"));
    }
};

TEST_F(CollectionsAndGuildTest, TheCollectionPresenterShowsAndHidesItsWindowAndSendsItsStoreButtonToTheGold) {
    auto& collections = Resolve<ICollectionsWindowPresenter>();
    EXPECT_FALSE(collections.IsOpen());
    collections.OpenImmediately();
    EXPECT_TRUE(collections.IsOpen());
    collections.Close();
    EXPECT_FALSE(collections.IsOpen());
    // The store button's handler is not on the interface, hence the cast to the concrete
    // presenter.
    dynamic_cast<CollectionsWindowPresenter&>(collections).OpenStoreWindow();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Collections.ShowWindowImmediately", "Collections.HideWindow",
                                                    "Store.Open", "Store.ShowSection 4"}));

    auto& guild = Resolve<IGuildWindowPresenter>();
    guild.Open();
    guild.Close();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Guild.ShowWindow", "Guild.HideWindow"}));
}

TEST_F(CollectionsAndGuildTest, WithoutAnUpgradableCardTheCollectionOpensAndItsToastWaitsForTheShow) {
    auto& tips = Resolve<ICollectionsTipPresenter>();
    auto& collections = Resolve<ICollectionsWindowPresenter>();
    collections.WindowShown();
    EXPECT_FALSE(ToastShowing()) << "nothing remembered";
    tips.HighlightUpgradableCard();
    // Asking twice opens the window twice, yet the toast still waits for WindowShown.
    tips.HighlightUpgradableCard();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"Collections.ShowWindow", "Collections.ShowWindow"}));
    EXPECT_TRUE(collections.IsOpen());
    EXPECT_FALSE(ToastShowing());
    collections.WindowShown();
    EXPECT_TRUE(ToastShowing());
}

} // namespace
} // namespace VT::Shell
