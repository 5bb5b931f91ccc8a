/*
 * Drives the customization menu's information window from the Info button of a card to the item
 * that ends up worn. The fixture registers and grants a small set of skins, Start assembles and
 * opens the menu, and PressInfo opens the window on one item; helpers then read the visible cells
 * and press their buttons. Results are observed in three places: the state of the view objects,
 * the hide and use signals, and the queued profile operations. Further tests take parts on their
 * own, such as the shared podium stage, the feature list, the sort, and the factories for
 * information and purchase cells.
 */
#include "menu/customization/InfoWindow.h"

#include "menu/customization/test/CustomizationMenu.h"

#include "data/profile/ProfileData.h"
#include "data/profile/StoreBundleData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/customization/BuyInfoCell.h"
#include "menu/customization/CustomizationUnit.h"
#include "menu/customization/ItemPresentationViews.h"
#include "menu/customization/SkinCardsContainer.h"
#include "menu/customization/SkinTints.h"
#include "profile/operations/CustomizationOperations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::MainMenuClasses::Customization {
namespace {

using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SlotType;
using DataContainers::Meta::Customization::SkinFeature;
using Model::SortMode;
using Presenter::InfoCellPresenter;
using Presenter::InfoWindowPresenter;
using Presenter::SkinCardsContainerPresenter;

using namespace Testing;

std::string IdOf(const SkinItem& item) {
    return item ? item->GetId() : "<none>";
}

// Reads the object's own flag and not that of its parents, so an object below a hidden parent can
// still count as active. An unset reference counts as inactive.
bool Active(const Engine::Ref<Engine::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
}

// The customization window as the menu assembles it, with its information window.
struct InfoWindowTest : MenuFixture {
    // These three pointers are null until Start runs. Grid, PressInfo, Open, Centred, Row and Cell
    // go through them and may not be called earlier.
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* window = nullptr;
    InfoWindowPresenter* info = nullptr;
    // Neither this count nor the list of used ids is reset between steps, so a test that acts
    // twice compares with the whole history.
    int hidden = 0;
    std::vector<std::string> used;

    // The third argument names the base skin, which makes "knight_red" a tint of "knight". The two
    // skins named "Random" are registered but not granted, and so the expected rows leave them
    // out. Wearing "mage" and "axe" decides which cells show the in-use mark.
    InfoWindowTest() {
        Skin("knight", SlotType::Body, "", SkinRarity::Epic, "Knight");
        Skin("knight_red", SlotType::Body, "knight", SkinRarity::Common, "Red knight");
        Skin("pirate", SlotType::Body, "", SkinRarity::Rare, "Pirate");
        Skin("mage", SlotType::Body, "", SkinRarity::Rare, "Mage");
        Skin("skin_01_03_01", SlotType::Body, "", SkinRarity::Basic, "Random");
        Skin("sword", SlotType::Weapon, "", SkinRarity::Rare, "Sword");
        Skin("axe", SlotType::Weapon, "", SkinRarity::Common, "Axe");
        Skin("weapon_035", SlotType::Weapon, "", SkinRarity::Basic, "Random");
        Skin("wave", SlotType::Emote, "", SkinRarity::Basic, "Wave");
        LocalizeNames("");
        player.Own({{"knight", false},
                    {"knight_red", false},
                    {"pirate", false},
                    {"mage", false},
                    {"sword", false},
                    {"axe", false},
                    {"wave", false}});
        player.Wear("mage", "axe");
    }

    // The window is put together under the canvas before the canvas is activated, so its
    // components wake with the hierarchy complete. The presenter is looked up with true, which
    // takes in inactive objects. The subscriptions are made before Open so that no signal is lost,
    // and the closing frames let the window settle before a test acts.
    void Start() {
        canvas = &MenuCanvas();
        window = &AddCustomizationWindow(*canvas);
        info = window->GetComponentInChildren<InfoWindowPresenter>(true);
        canvas->SetActive(true);
        runtime.RunFrames(1, 0.02);
        info->OnHide().Subscribe([this] { ++hidden; });
        info->OnUsed().Subscribe([this](const SkinItem& item) { used.push_back(IdOf(item)); });
        window->GetComponent<Presenter::CustomizationWindowPresenter>()->Open();
        runtime.RunFrames(2, 0.02);
    }
    // The result is a reference, so an unknown name throws and ends the test with that name in the
    // message.
    SkinCardsContainerPresenter& Grid(std::string_view name) const {
        for (auto* grid : window->GetComponentsInChildren<SkinCardsContainerPresenter>(true)) {
            if (grid->gameObject().name() == name) {
                return *grid;
            }
        }
        throw std::runtime_error("no grid " + std::string(name));
    }
    // The card's Info button, as the player presses it.
    void PressInfo(std::string_view grid, std::string_view id) {
        // InfoPressed takes no id, so the card has to be selected first. The frames afterwards
        // give the window time to open and place its cells.
        SkinCardsContainerPresenter& cards = Grid(grid);
        cards.SelectCard(id);
        cards._cardButtons.Get()->InfoPressed();
        runtime.RunFrames(3, 0.02);
    }
    // Goes by the view's content object, which is switched on and off while the presenter itself
    // stays available for the next opening.
    bool Open() const { return Active(info->GetComponent<View::InfoWindowView>()->_content); }
    // Gives null when there is no current cell or when it is of another type; a test that cannot
    // be sure asserts on it before use.
    InfoCellPresenter* Centred() const { return dynamic_cast<InfoCellPresenter*>(info->CurrentCell()); }
    // The cells placed in the row, by item, in row order.
    std::vector<std::string> Row() const {
        std::vector<std::string> ids;
        for (auto* cell : info->GetComponentsInChildren<InfoCellPresenter>(true)) {
            // Closing hides the cells but keeps them as children for reuse, so the search finds
            // them too and visibility has to be checked.
            if (cell->IsVisible()) {
                ids.push_back(IdOf(cell->GetData()));
            }
        }
        return ids;
    }
    InfoCellPresenter& Cell(std::string_view id) const {
        for (auto* cell : info->GetComponentsInChildren<InfoCellPresenter>(true)) {
            // Hidden cells are skipped, so a pooled cell that still holds the asked item is not
            // mistaken for the one in the row.
            if (cell->IsVisible() && IdOf(cell->GetData()) == id) {
                return *cell;
            }
        }
        throw std::runtime_error("no cell " + std::string(id));
    }
    // Invokes the click event directly, with no pointer or raycast involved, and finds inactive
    // buttons as well. A press that is expected to do nothing therefore proves that nobody acts on
    // the event itself, not merely that the button was out of reach.
    static void Press(InfoCellPresenter& cell, const char* button) {
        for (auto* each : cell.GetComponentsInChildren<Engine::Button>(true)) {
            if (each->gameObject().name() == button) {
                each->onClick().Invoke();
                return;
            }
        }
        throw std::runtime_error(std::string("no button ") + button);
    }
    // Empties the queue and runs each operation on a fresh record, so that the id found there
    // comes from that operation alone. A filled SkinId is reported as "body knight", for example;
    // anything else is reported as a weapon, so this suits operations that write one of the two.
    std::vector<std::string> Writes() {
        std::vector<std::string> writes;
        for (const auto& operation : std::exchange(queue.Executed, {})) {
            DataContainers::ProfileData record;
            operation->UpdateProfile(record, [] {});
            writes.push_back(!record.Customization.SkinId.empty() ? "body " + record.Customization.SkinId
                                                                  : "weapon " + record.Customization.WeaponId);
        }
        return writes;
    }
};

TEST_F(InfoWindowTest, InfoOpensOnTheAskedBodyAmongTheOwnedBaseBodiesAndOnlyTheCentredCellActs) {
    Start();
    ASSERT_FALSE(Open());
    PressInfo("BodyCardsContainer", "pirate");
    ASSERT_TRUE(Open());
    ASSERT_NE(Centred(), nullptr);
    EXPECT_EQ(IdOf(Centred()->GetData()), "pirate") << "the row starts on the asked item";
    // The grid sorts by rarity first: rarity ascending, equal rarities by id; the tint is no cell of its own.
    EXPECT_EQ(Row(), (std::vector<std::string>{"mage", "pirate", "knight"}));

    // The side cells' buttons do nothing; the centred cell's next pages on.
    Press(Cell("knight"), "Use");
    Press(Cell("mage"), "Next");
    // Thirty frames of 0.02 make 0.6 seconds, time for a scroll to show itself. Checking at once
    // could pass while the row was still about to move.
    runtime.RunFrames(30, 0.02);
    EXPECT_TRUE(used.empty());
    EXPECT_EQ(IdOf(Centred()->GetData()), "pirate");
    Press(*Centred(), "Next");
    runtime.RunFrames(30, 0.02);
    ASSERT_EQ(IdOf(Centred()->GetData()), "knight");

    // Its use wears the item and closes the window.
    queue.Executed.clear();
    Press(*Centred(), "Use");
    EXPECT_EQ(used, std::vector<std::string>{"knight"});
    EXPECT_FALSE(Open());
    EXPECT_EQ(hidden, 1);
    const std::vector<std::string> writes = Writes();
    ASSERT_FALSE(writes.empty());
    // The first write is compared, and further ones are tolerated.
    EXPECT_EQ(writes.front(), "body knight");
}

TEST_F(InfoWindowTest, TheRowsEndsHideTheirPagingButtonsAndTheWornItemShowsItsMarkInsteadOfUse) {
    Start();
    PressInfo("BodyCardsContainer", "mage");
    // Collects four flags in a fixed order so that one comparison covers both the paging and the
    // use state of a cell.
    const auto buttons = [](InfoCellPresenter& cell) {
        auto* view = cell.GetComponent<View::InfoCellView>();
        auto* use = cell.GetComponent<View::SkinButtonsView>();
        return std::vector<bool>{Active(view->_previousButton), Active(view->_nextButton),
                                 use->_useButton.Get()->gameObject().activeSelf(), Active(use->_inUseButton)};
    };
    // previous, next, use, in use
    EXPECT_EQ(buttons(Cell("mage")), (std::vector<bool>{false, true, false, true})) << "first and worn";
    // With the order mage, pirate, knight, "pirate" has a neighbour on both sides and is not worn,
    // so both paging buttons and Use are on.
    EXPECT_EQ(buttons(Cell("pirate")), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(Cell("pirate").GetComponent<View::SkinButtonsView>()->_useButton.Get()->interactable())
        << "an owned item's use is open";

    // The window is closed before it is opened for another slot, and the row is then built from
    // the weapons.
    info->Hide();
    PressInfo("WeaponCardsContainer", "axe");
    // The common axe comes before the rare sword, and being worn has no part in the order.
    EXPECT_EQ(Row(), (std::vector<std::string>{"axe", "sword"}));
    EXPECT_EQ(buttons(Cell("sword")), (std::vector<bool>{true, false, true, false})) << "last";

    info->Hide();
    PressInfo("EmoteCardsContainer", "wave");
    ASSERT_TRUE(Open());
    // The single owned emote is first and last at once, so both paging buttons go. It is not worn,
    // hence Use.
    EXPECT_EQ(buttons(Cell("wave")), (std::vector<bool>{false, false, true, false})) << "a row of one";
}

// A body cell opens on its tints page, the others on their one information page with the tints tab hidden.
TEST_F(InfoWindowTest, ABodyCellOpensOnItsTintsPageAndAnotherOnItsInformationPageWithoutTheTintsTab) {
    Start();
    const auto pages = [](InfoCellPresenter& cell) {
        std::vector<float> alphas;
        for (const auto& page : cell.GetComponent<View::InfoCellPagesView>()->_pages) {
            alphas.push_back(page.Get()->alpha());
            // A page is hidden by its alpha and its object stays active, so it must also refuse
            // input; otherwise an invisible page would catch clicks meant for the one on top.
            EXPECT_EQ(page.Get()->interactable(), page.Get()->alpha() == 1.0F);
            EXPECT_EQ(page.Get()->blocksRaycasts(), page.Get()->alpha() == 1.0F);
        }
        return alphas;
    };
    const auto tintsTabShown = [&] {
        return info->GetComponentInChildren<View::InfoWindowTabsView>(true)->_tintsTab.Get()->gameObject().activeSelf();
    };
    PressInfo("BodyCardsContainer", "pirate");
    EXPECT_EQ(pages(*Centred()), (std::vector<float>{1.0F, 0.0F})) << "tints, information";
    EXPECT_TRUE(tintsTabShown());
    info->Hide();
    PressInfo("WeaponCardsContainer", "axe");
    // The weapon cell holds a single page, so the list has one entry instead of a second with
    // alpha 0.
    EXPECT_EQ(pages(*Centred()), (std::vector<float>{1.0F}));
    EXPECT_FALSE(tintsTabShown());
}

TEST_F(InfoWindowTest, ClosingClearsTheCellsAndReopeningTheSameSlotMakesNoNewOnes) {
    Start();
    PressInfo("WeaponCardsContainer", "sword");
    auto& scroll = *info->GetComponentInChildren<Presenter::InfoWindowScrollController>(true);
    // Counted while the window is open for the first time; the same number after reopening means
    // that the cells were taken up again and not created anew.
    const std::size_t made = scroll.CellCount();
    ASSERT_GT(made, 0U);

    // The menu's hide request closes it as the close button does.
    info->GetComponent<View::InfoWindowView>()->HideWindow();
    EXPECT_FALSE(Open());
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(Row().empty()) << "every cell is hidden";

    PressInfo("WeaponCardsContainer", "axe");
    EXPECT_EQ(scroll.CellCount(), made);
    EXPECT_EQ(IdOf(Centred()->GetData()), "axe") << "the row follows the new item";
    // Closing cleared the cells, so this press shows that the centred one was wired up again. A
    // handler surviving from the first opening could add a second "axe" to the list.
    Press(*Centred(), "Use");
    EXPECT_EQ(used, std::vector<std::string>{"axe"}) << "the reopened row's centred cell acts";
}

TEST_F(InfoWindowTest, ABodyCellShowsItsTintRowAndAChosenTintIsWhatItShowsAndUses) {
    Start();
    PressInfo("BodyCardsContainer", "knight");
    ASSERT_EQ(IdOf(Centred()->GetData()), "knight");
    auto* row = Centred()->GetComponent<Presenter::SkinTintSelector>();
    ASSERT_NE(row, nullptr);
    // The pool may hold cards that are not in use. activeInHierarchy also asks the parents, so a
    // card counts here just when the tint row around it is showing.
    const auto shown = [row] {
        std::vector<std::string> ids;
        for (ISkinCard* card : row->Pool()) {
            if (card->GetTransform().gameObject().activeInHierarchy()) {
                ids.push_back(IdOf(card->GetData()));
            }
        }
        return ids;
    };
    // Both owned: the lower rarity first, the base among its tints.
    EXPECT_EQ(shown(), (std::vector<std::string>{"knight_red", "knight"}));
    const auto name = [this] { return Centred()->GetComponent<View::SkinInfoView>()->_nameText.Get()->text(); };
    EXPECT_EQ(name(), "Knight");

    // The click goes through the card's own button, as a player's would. If no card matched,
    // nothing would be pressed and the name check below would fail.
    for (ISkinCard* card : row->Pool()) {
        if (IdOf(card->GetData()) == "knight_red") {
            card->GetTransform().gameObject().GetComponent<Engine::Button>()->onClick().Invoke();
        }
    }
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(name(), "Red knight");
    Press(*Centred(), "Use");
    // The cell was opened for "knight", yet Use reports the chosen tint.
    EXPECT_EQ(used, std::vector<std::string>{"knight_red"});

    // A weapon has no tints: its cell keeps the one item and shows no row.
    PressInfo("WeaponCardsContainer", "sword");
    ASSERT_EQ(IdOf(Centred()->GetData()), "sword");
    EXPECT_EQ(Centred()->GetComponent<Presenter::SkinTintSelector>(), nullptr);
    ASSERT_NE(Centred()->GetComponent<Presenter::SingleSkinTintSelector>(), nullptr);
    EXPECT_EQ(IdOf(Centred()->GetComponent<Presenter::SingleSkinTintSelector>()->SelectedTint()), "sword");
    Press(*Centred(), "Use");
    EXPECT_EQ(used, (std::vector<std::string>{"knight_red", "sword"}));
}

TEST_F(InfoWindowTest, TheSortOrdersByRarityAndIdByNameAndByUnlockingWithWhatLacksDataLast) {
    Start();
    // The entries are reached through pointers and changed in place, so the player's list need not
    // be granted again.
    for (const auto& entry : player.Items.Value()) {
        const std::map<std::string, std::int64_t> times{{"knight", 30}, {"pirate", 10}, {"mage", 20}};
        if (const auto found = times.find(entry->ItemId); found != times.end()) {
            entry->UnlockedAt = found->second;
        }
    }
    // "ghost" has neither a name record nor an owned entry with an unlock time, so the name and
    // time orders put it last. Its basic rarity puts it first in the rarity order, ahead of the
    // two rare skins, which are tied and go by id, and the epic "knight".
    registry.Add("ghost", SlotType::Body, "", SkinRarity::Basic);
    auto& model = *info->GetComponent<Model::InfoWindowModel>();
    struct Case {
        SortMode mode;
        std::vector<std::string> order;
    } cases[] = {
        {SortMode::Rarity, {"ghost", "mage", "pirate", "knight"}},
        {SortMode::Name, {"knight", "mage", "pirate", "ghost"}},
        {SortMode::UnlockedAt, {"pirate", "mage", "knight", "ghost"}},
    };
    for (const Case& c : cases) {
        // Built anew for each mode in an order that matches none of the expected ones, so a sort
        // that did nothing would fail in all three cases.
        std::vector<SkinItem> items{registry.GetSkinServerData("knight"), registry.GetSkinServerData("ghost"),
                                    registry.GetSkinServerData("pirate"), registry.GetSkinServerData("mage")};
        model.Sort(items, c.mode);
        EXPECT_EQ(Ids(items), c.order) << static_cast<int>(c.mode);
    }
}

TEST_F(InfoWindowTest, OnlyACellInsideTheVisibilityRangeShowsItsModel) {
    Start();
    PressInfo("BodyCardsContainer", "pirate");
    InfoCellPresenter& cell = Cell("mage");
    auto& content = *cell.GetComponent<Presenter::InfoCellContentHandler>();
    // Borders of the test's own choosing make the edges exact: both are exclusive, so 0.2 and 0.8
    // hide the model while 0.21 and 0.79 show it.
    cell._visibilityMinBorder = 0.2F;
    cell._visibilityMaxBorder = 0.8F;
    // The places are visited in sequence on the same cell, so the list covers entering and leaving
    // across both borders, and also two moves that stay on one side.
    const std::pair<float, bool> places[] = {
        {0.5F, true},  {0.2F, false}, {0.21F, true}, {0.19F, false},
        {0.8F, false}, {0.79F, true}, {0.5F, true},  {0.81F, false},
    };
    for (const auto& [place, shown] : places) {
        cell.UpdatePosition(place);
        EXPECT_EQ(content.Activated(), shown) << place;
    }
}

// A stage that records what the model views ask of it.
struct Stage : Engine::MonoBehaviour, MainMenu::Podium::Presenter::IPodiumPresenter {
    // Holds the calls as short words in the order they came. Overrides with an empty body leave no
    // entry, so a view that used them would go unnoticed here.
    std::vector<std::string> Calls;
    // The interface hands out its events and the texture by reference, so the stage needs members
    // to refer to. The texture is left null.
    Engine::Event<void()> resized;
    Engine::Event<void(const Engine::Vector3&)> angle;
    std::shared_ptr<Engine::RenderTexture> texture;
    Engine::Event<void()>& OnTextureResizedEvent() override { return resized; }
    Engine::Event<void(const Engine::Vector3&)>& OnAngleSet() override { return angle; }
    void SetContent(std::string_view id, bool delay) override {
        // The suffix makes a delayed call distinguishable: the plain "set knight" expected below
        // also says that no delay was asked for.
        Calls.push_back("set " + std::string(id) + (delay ? " later" : ""));
    }
    void SetContent(int, std::string_view) override {}
    void SetContentMode(MainMenu::Podium::Presenter::ContentMode mode) override {
        Calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void PlayAnimation(std::string_view animation) override { Calls.push_back("play " + std::string(animation)); }
    void PlayAnimation(int, std::string_view) override {}
    void PlayMatchSearchStarted() override {}
    void PlayMatchSearchStarted(int) override {}
    void PlayMatchFoundParticle() override {}
    void PlayMatchFoundParticle(int) override {}
    void Rotate(const Engine::Vector3&) override {}
    void SetAngle(const Engine::Vector3&) override {}
    void RotateCharacter(const Engine::Vector3&, int) override {}
    void Zoom(float) override {}
    void ShowContent() override { Calls.push_back("show"); }
    void HideContent() override { Calls.push_back("hide"); }
    void HideContent(int) override {}
    void ResetTransform() override { Calls.push_back("reset"); }
    void SetFieldOfView(float degrees) override {
        // The angle is cut to a whole number to keep the text short, so 25.0 reads "view 25".
        Calls.push_back("view " + std::to_string(static_cast<int>(degrees)));
    }
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const override { return texture; }
    bool DontRender() const override { return false; }
    void DontRender(bool) override {}
    // Hands over the record and empties it, so an expectation covers just the calls made since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(Calls, {}); }
};

TEST_F(InfoWindowTest, MannequinViewsShareTheStageAndOnlyTheLastShownOneTakesItDown) {
    Engine::GameObject& object = Engine::GameObject::Create("Views");
    auto* stage = object.AddComponent<Stage>();
    auto* left = object.AddComponent<View::MannequinSkinModelView>();
    auto* right = object.AddComponent<View::MannequinSkinModelView>();
    for (auto* view : {left, right}) {
        // One stage serves both arguments and both views, which puts the calls of the two views
        // into a single ordered record.
        view->SetPodium(*stage, *stage);
        view->_fieldOfView = 25.0F;
    }
    left->SetSkin(registry.GetSkinServerData("knight"));
    // The stage is configured before the content is set, and setting a skin does not show it by
    // itself.
    EXPECT_EQ(stage->Take(), (std::vector<std::string>{"mode 2", "view 25", "reset", "set knight"}));
    left->Show();
    right->Show();
    EXPECT_EQ(stage->Take(), (std::vector<std::string>{"show", "show"}));
    // "right" was shown last and so holds the stage; "left" turns itself invisible without a call
    // to the stage.
    left->Hide();
    EXPECT_TRUE(stage->Take().empty()) << "the view that is not current leaves the content shown";
    EXPECT_FALSE(left->IsVisible());
    right->Hide();
    EXPECT_EQ(stage->Take(), std::vector<std::string>{"hide"});
    right->Hide();
    EXPECT_TRUE(stage->Take().empty()) << "hidden once";
    // The animation is passed on although the view is hidden at this point.
    right->PlayBoughtAnimation();
    EXPECT_EQ(stage->Take(), std::vector<std::string>{"play Buy"});
}

TEST_F(InfoWindowTest, TheFeatureListShowsTheEntriesWhoseBitsTheFlagsHold) {
    Engine::GameObject& object = Engine::GameObject::Create("Features");
    auto* list = object.AddComponent<View::SkinFeatureListView>();
    const SkinFeature kinds[] = {SkinFeature::None,      SkinFeature::Recolor, SkinFeature::Vfx,
                                 SkinFeature::Animation, SkinFeature::Sound,   SkinFeature::Effect};
    for (const SkinFeature kind : kinds) {
        // One mark for each kind, in the order of the array above, which is also the order of the
        // flags that the lambda below returns.
        list->_items.push_back({kind, &Engine::GameObject::Create("Mark")});
    }
    const auto shown = [list] {
        std::vector<bool> on;
        for (const auto& entry : list->_items) {
            on.push_back(Active(entry.Item));
        }
        return on;
    };
    // Recolor is 1 and Sound is 8, so the flags are 9. The None entry asks for no bits, and any
    // flags satisfy that, which is why the first mark is on here and again for Effect.
    list->ShowFeatures(
        static_cast<SkinFeature>(static_cast<int>(SkinFeature::Recolor) | static_cast<int>(SkinFeature::Sound)));
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, true, false}));
    list->ShowFeatures(SkinFeature::Effect);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false, false, true}));
    // Hiding switches off the None entry too, which both ShowFeatures calls above had left on.
    list->HideFeatures();
    EXPECT_EQ(shown(), (std::vector<bool>(6, false)));
}

TEST_F(InfoWindowTest, ACellShowsItsItemsTextsAndARarityWithoutAGemHidesTheIcon) {
    // The record and its text are supplied before Start, so they are in place when the menu is
    // built and the cell reads them.
    Asset("DataContainers/Server/Customization/Skins/Meta/mage", "VT.DataContainers.Customization.SkinMeta",
          "\"Id\": \"mage\", \"NameId\": \"NAME_mage\", \"DescriptionId\": \"ABOUT_mage\"");
    LocalizeNames("\"ABOUT_mage\": \"Casts\"");
    // Registered without being owned: it can be asked of the registry further down but gets no
    // cell in the row.
    registry.Add("ghost", SlotType::Body);
    Start();
    PressInfo("BodyCardsContainer", "mage");
    ASSERT_TRUE(Open());
    // Only two of the three owned bodies are listed because Row reports placed cells, not the
    // whole list. With "mage" at the centre, "knight" is two places away and has no visible cell;
    // with "pirate" in the middle all three are placed.
    ASSERT_EQ(Row(), (std::vector<std::string>{"mage", "pirate"}));
    const auto texts = [](InfoCellPresenter& cell) {
        auto* view = cell.GetComponent<View::SkinInfoView>();
        return std::vector<std::string>{view->_nameText.Get()->text(), view->_descriptionText.Get()->text()};
    };
    EXPECT_EQ(texts(Cell("mage")), (std::vector<std::string>{"Mage", "Casts"}));
    auto* icon = Cell("mage").GetComponent<View::SkinInfoView>()->_rarityIconImage.Get();
    ASSERT_NE(icon, nullptr);
    View::SkinInfoView& view = *Cell("mage").GetComponent<View::SkinInfoView>();
    // These resources carry a sprite for the rare gem and for no other rarity, so Rare has
    // something to show and Mythic finds nothing and hides the icon object.
    auto resources = std::make_shared<DataContainers::SkinCardViewResources>();
    resources->RareGemSprite = Engine::Sprite::Create("Rare", {1.0F, 1.0F});
    view._skinCardViewResources = resources;
    view.SetRarityIcon(SkinRarity::Rare);
    EXPECT_TRUE(icon->gameObject().activeSelf());
    view.SetRarityIcon(SkinRarity::Mythic);
    EXPECT_FALSE(icon->gameObject().activeSelf());
    // An item without a meta record shows empty texts.
    auto& model = *Cell("mage").GetComponent<Model::InfoCellModel>();
    EXPECT_EQ(model.GetSkinNameId(registry.GetSkinServerData("ghost")), "");
    EXPECT_EQ(model.GetSkinDescriptionId(registry.GetSkinServerData("ghost")), "");
}

TEST_F(InfoWindowTest, TheWindowsFeatureListFollowsTheSelectedCardAndAnItemWithoutFeaturesHidesEveryEntry) {
    // Feature 9 is 1 + 8, which the shown entries below report back as "1" and "8".
    Asset("DataContainers/Server/Customization/Skins/Meta/mage", "VT.DataContainers.Customization.SkinMeta",
          "\"Id\": \"mage\", \"NameId\": \"NAME_mage\", \"Feature\": 9");
    LocalizeNames("");
    Start();
    auto* features = window->GetComponentInChildren<View::SkinFeatureListView>(true);
    ASSERT_NE(features, nullptr);
    Engine::GameObject& none = Engine::GameObject::Create("None");
    // The entry is added by hand so that the switch to an item without features can be seen to
    // turn off even the one entry that needs no bits.
    features->_items.insert(features->_items.begin(), {SkinFeature::None, &none});
    const auto shown = [features] {
        std::vector<std::string> on;
        for (const auto& entry : features->_items) {
            if (Active(entry.Item)) {
                on.push_back(std::to_string(static_cast<int>(entry.Feature)));
            }
        }
        return on;
    };
    Grid("BodyCardsContainer").SelectCard("mage");
    EXPECT_EQ(shown(), (std::vector<std::string>{"0", "1", "8"})) << "the None entry, Recolor and Sound";
    // "pirate" has no features recorded, so the marks left over from "mage" have to be cleared,
    // not just kept from being added to.
    Grid("BodyCardsContainer").SelectCard("pirate");
    EXPECT_TRUE(shown().empty());
}

// The ids are not checked against the registry, which lets a test ask for an unknown item or an
// empty bundle.
std::shared_ptr<DataContainers::IStoreBundleData> Bundle(const std::vector<std::string>& ids) {
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    DataContainers::ItemViewList items;
    for (const std::string& id : ids) {
        auto item = std::make_shared<DataContainers::ItemData>();
        item->SetItemId(id);
        items.push_back(std::move(item));
    }
    bundle->SetItemList(std::move(items));
    return bundle;
}

TEST_F(InfoWindowTest, ABuyCellIsMadeOnlyForASingleItemBundleByTheFactoryOfItsSlot) {
    Start();
    auto& chain = *window->GetComponentInChildren<Factory::BuyInfoCellFactoryContainer>(true);
    struct Case {
        std::vector<std::string> items;
        const char* cell; // the template's model view, or none
    } cases[] = {
        {{"pirate"}, "mannequin"},   {{"sword"}, "mannequin"}, {{"wave"}, "sprite"},
        {{"sword", "axe"}, nullptr}, {{"unknown"}, nullptr},   {{}, nullptr},
    };
    for (const Case& c : cases) {
        // Casting a null result gives null again, so the refused cases can take the same path as
        // the others.
        auto* cell = dynamic_cast<Presenter::BuyInfoCellPresenter*>(chain.CreateCell(Bundle(c.items)));
        // Calling front on an empty vector is undefined, so the empty case gets a label of its
        // own.
        const std::string label = c.items.empty() ? "<empty>" : c.items.front();
        if (!c.cell) {
            EXPECT_EQ(cell, nullptr) << label;
            continue;
        }
        ASSERT_NE(cell, nullptr) << label;
        const bool mannequin = cell->GetComponent<View::MannequinSkinModelView>() != nullptr;
        EXPECT_EQ(mannequin ? "mannequin" : "sprite", std::string(c.cell)) << label;
        // One frame passes before the cell's data and texts are read.
        runtime.RunFrames(1, 0.02);
        EXPECT_EQ(IdOf(cell->GetComponent<Model::InfoCellModel>()->GetData()), c.items.front()) << label;
        const std::string name = c.items.front() == "wave" ? "Wave" : c.items.front() == "sword" ? "Sword" : "Pirate";
        for (const auto& text : cell->GetComponent<View::SkinMultiInfoView>()->_nameTexts) {
            EXPECT_EQ(text.Get()->text(), name) << "in the header and on the page";
        }
        cell->Dispose();
    }
}

TEST_F(InfoWindowTest, ABuyCellsUseClosesTheBuyWindowFirstThenWearsTheItemOrLeavesAnEmoteToItsPanel) {
    Start();
    auto& chain = *window->GetComponentInChildren<Factory::BuyInfoCellFactoryContainer>(true);
    // The sword stands for items that are worn directly and must queue one write; the emote must
    // queue none, since its slot is chosen in the emote panel.
    for (const auto& [item, writes] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{{"sword", {"weapon sword"}}, {"wave", {}}}) {
        auto* cell = dynamic_cast<Presenter::BuyInfoCellPresenter*>(chain.CreateCell(Bundle({item})));
        ASSERT_NE(cell, nullptr);
        runtime.RunFrames(1, 0.02);
        auto* buttons = cell->GetComponent<View::SkinButtonsView>();
        auto* label = cell->GetComponent<View::BuyInfoCellView>()->_purchasedText.Get();
        EXPECT_FALSE(buttons->_useButton.Get()->gameObject().activeSelf()) << "no use before the purchase";
        // The failed purchase is reported first, on the fresh cell, so the label's absence cannot
        // be a remnant of a successful one.
        cell->SetPurchased(false);
        cell->SetCanUse(false);
        EXPECT_FALSE(label->gameObject().activeSelf()) << "an unsuccessful purchase changes nothing";
        cell->SetPurchased(true);
        cell->SetCanUse(true);
        EXPECT_TRUE(label->gameObject().activeSelf());
        EXPECT_TRUE(buttons->_useButton.Get()->gameObject().activeSelf());

        std::vector<std::string> seen;
        // Notes the queue's length at the moment the close signal arrives. "close with 0"
        // therefore proves that closing came before the item was written; the reverse order would
        // read "close with 1" for the sword.
        cell->OnClose().Subscribe([&] { seen.push_back("close with " + std::to_string(queue.Executed.size())); });
        // Cleared just before the press, as the count above is meaningful only from an empty
        // queue.
        queue.Executed.clear();
        buttons->_useButton.Get()->onClick().Invoke();
        EXPECT_EQ(seen, std::vector<std::string>{"close with 0"}) << item;
        EXPECT_EQ(Writes(), writes) << item;
        cell->Dispose();
    }
}

// The window's chain answers each slot with its own factory's cell, whatever order the slots are asked in,
// and a slot no factory handles with none.
TEST_F(InfoWindowTest, TheCellChainMakesEachSlotsOwnCellAndNoneForAnUnknownSlot) {
    Start();
    // This container makes the information cells and sits on the information window's own object;
    // the purchase cells come from a different one.
    auto& chain = *info->GetComponent<Factory::InfoCellFactoryContainer>();
    const struct {
        SlotType slot;
        const char* made;
    } cases[] = {
        {SlotType::Emote, "EmoteInfoCell"},
        {SlotType::Body, "BodyInfoCell"},
        {SlotType::Weapon, "WeaponInfoCell"},
        {static_cast<SlotType>(3), nullptr},
    };
    for (const auto& c : cases) {
        // Adds the slot's number to a failure message, since the loop runs the same checks for
        // four slots.
        SCOPED_TRACE(static_cast<int>(c.slot));
        auto* cell = dynamic_cast<InfoCellPresenter*>(chain.CreateCell(c.slot));
        if (!c.made) {
            EXPECT_EQ(cell, nullptr);
            continue;
        }
        ASSERT_NE(cell, nullptr);
        // Looks for the template's name inside the object's name, which leaves room for whatever
        // an instantiated copy adds to it.
        EXPECT_NE(cell->gameObject().name().find(c.made), std::string::npos) << cell->gameObject().name();
        // Removed at once instead of at the end of a frame, as no frames run between the cases.
        Engine::Object::DestroyImmediate(&cell->gameObject());
    }
}

} // namespace
} // namespace VT::MainMenuClasses::Customization
