/*
 * Runs the assembled customization window and checks it from outside, with recording doubles in
 * place of the preview stage, information window, emote panel and feature list. The fixture fills
 * registry and profile, and Start puts the doubles in, activates the canvas and runs a frame.
 * Tests then raise the events a grid or double would raise and read two kinds of trace: the
 * doubles' call logs and the queued profile operations. Both are emptied as they are read, so an
 * expectation covers what happened since the last reading. The emote tests reuse the fixture with
 * the window's own emote panel over a profile with filled slots.
 */
#include "menu/customization/CustomizationWindow.h"

#include "menu/customization/test/CustomizationMenu.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/customization/CustomizationUnit.h"
#include "menu/customization/EmoteCardsPanel.h"
#include "menu/customization/podium/Podium.h"
#include "profile/operations/CustomizationOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::MainMenuClasses::Customization {
namespace {

using DataContainers::Customization::SkinRarity;
using DataContainers::Customization::SlotType;
using Model::SortMode;
using Presenter::CustomizationWindowPresenter;
using Presenter::SkinCardsContainerPresenter;
using View::CustomizationWindowView;
using View::TabViewType;

using namespace Testing;

// Lets a null item be logged and compared as text, where calling GetId on it directly would
// dereference null.
std::string Id(const SkinItem& item) {
    return item ? item->GetId() : "<none>";
}

// The preview stage as the window calls it.
class StageDouble : public Engine::MonoBehaviour, public MainMenu::Podium::Presenter::IPodiumPresenter {
public:
    // Holds the logged calls in order. The overrides with empty bodies leave no trace here, so a
    // test can't tell whether they were called; to check one of them, log it first and then look
    // over the exact lists below.
    std::vector<std::string> Calls;
    Engine::Event<void()> TextureResized;
    Engine::Event<void(const Engine::Vector3&)> AngleSet;
    // Nothing fills this, so whoever asks for the render texture gets an empty pointer.
    std::shared_ptr<Engine::RenderTexture> Texture;

    Engine::Event<void()>& OnTextureResizedEvent() override { return TextureResized; }
    Engine::Event<void(const Engine::Vector3&)>& OnAngleSet() override { return AngleSet; }
    void SetContent(std::string_view id, bool delay) override {
        // The suffix keeps a delayed preview apart from content set at once: "set mage later" does
        // not match "set mage".
        Calls.push_back("set " + std::string(id) + (delay ? " later" : ""));
    }
    void SetContent(int, std::string_view) override {}
    void SetContentMode(MainMenu::Podium::Presenter::ContentMode mode) override {
        Calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    void PlayAnimation(std::string_view) override {}
    void PlayAnimation(int, std::string_view) override {}
    void PlayMatchSearchStarted() override {}
    void PlayMatchSearchStarted(int) override {}
    void PlayMatchFoundParticle() override {}
    void PlayMatchFoundParticle(int) override {}
    void Rotate(const Engine::Vector3&) override {}
    void SetAngle(const Engine::Vector3&) override { Calls.push_back("angle 0"); }
    void RotateCharacter(const Engine::Vector3&, int) override {}
    void Zoom(float) override {}
    void ShowContent() override { Calls.push_back("show"); }
    void HideContent() override {}
    void HideContent(int) override {}
    void ResetTransform() override {}
    void SetFieldOfView(float degrees) override {
        // The cast drops any fraction, so 30 and 30.5 degrees would both read "view 30".
        Calls.push_back("view " + std::to_string(static_cast<int>(degrees)));
    }
    const std::shared_ptr<Engine::RenderTexture>& GetRenderTexture() const override { return Texture; }
    bool DontRender() const override { return false; }
    void DontRender(bool) override {}

    // Hands over the log and leaves it empty, which lets a test compare whole lists step by step.
    // Calling it without using the result discards what earlier steps logged.
    std::vector<std::string> Take() { return std::exchange(Calls, {}); }
};

// The information window, the emote panel and the feature list, recording what the window asks of them.
class PartsDouble : public Engine::MonoBehaviour,
                    public Presenter::ICustomizationInfoWindowPresenter,
                    public Presenter::IEmoteCardsPanelPresenter,
                    public Presenter::ISkinFeatureListPresenter {
public:
    // One log serves all three interfaces, so the order of calls across the information window,
    // emote panel and feature list can be checked too.
    std::vector<std::string> Calls;
    // The events are public so that a test can raise them itself, playing the player's action in a
    // part that has no real view here.
    Engine::Event<void(const SkinItem&)> Used;
    Engine::Event<void()> Hidden;
    Engine::Event<void(const SkinItem&)> EmoteSelected;
    Engine::Event<void(const SkinItem&, const SkinItem&, SortMode)> EmoteInfo;

    Engine::Event<void(const SkinItem&)>& OnUsed() override { return Used; }
    Engine::Event<void()>& OnHide() override { return Hidden; }
    // The mode is logged as its enum number; SortMode::Name reads "info sort 1". Reordering the
    // enum would change the expected texts.
    void SetSort(SortMode mode) override { Calls.push_back("info sort " + std::to_string(static_cast<int>(mode))); }
    void SetUsedSkin(const SkinItem& item) override { Calls.push_back("info used " + Id(item)); }
    void Show(const SkinItem& item) override { Calls.push_back("info show " + Id(item)); }
    // Records the request but does not raise Hidden. A use that hides the information window
    // therefore does not set off the closing reaction as well; tests raise Hidden themselves to
    // check that.
    void Hide() override { Calls.push_back("info hide"); }

    Engine::Event<void(const SkinItem&)>& OnCardSelectedEvent() override { return EmoteSelected; }
    Engine::Event<void(const SkinItem&, const SkinItem&, SortMode)>& OnCardInfoPressedEvent() override {
        return EmoteInfo;
    }
    void Initialize() override { Calls.push_back("emotes initialize"); }
    void Release() override {}
    void OnUseEmotePressed(const SkinItem& item) override { Calls.push_back("emotes use " + Id(item)); }
    void SetSelectedEmoteCard(const SkinItem&) override {}

    void SetData(const SkinItem& item) override { Calls.push_back("features " + Id(item)); }

    std::vector<std::string> Take() { return std::exchange(Calls, {}); }
};

// The window as the menu assembles it, with a recording stage, information window, emote panel and feature
// list set in before it starts.
struct CustomizationWindowTest : MenuFixture {
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* window = nullptr;
    CustomizationWindowPresenter* presenter = nullptr;
    CustomizationWindowView* view = nullptr;
    StageDouble* stage = nullptr;
    PartsDouble* parts = nullptr;
    // Counts badge notices per key since the last clear. Notices are added up and not replaced, so
    // two new emotes read as 2.
    std::map<Shell::MenuNotificationKey, int> badged;
    // False: the window keeps its own emote panel.
    bool emoteDouble = true;

    // The player owns two of three ordinary bodies and two of three ordinary weapons, hence the
    // "2/3" counters. The items owned with true are the new ones: one body, one weapon and two
    // emotes, which gives the badge counts expected at start. The worn mage and axe differ from
    // the chosen tint knight_red, so a stage call tells which of the two it came from.
    CustomizationWindowTest() {
        Skin("knight", SlotType::Body, "", SkinRarity::Epic, "Knight");
        Skin("knight_red", SlotType::Body, "knight", SkinRarity::Common, "Red knight");
        Skin("mage", SlotType::Body, "", SkinRarity::Rare, "Mage");
        Skin("pirate", SlotType::Body, "", SkinRarity::Rare, "Pirate");
        Skin("skin_01_03_01", SlotType::Body, "", SkinRarity::Basic, "Random");
        Skin("sword", SlotType::Weapon, "", SkinRarity::Rare, "Sword");
        Skin("axe", SlotType::Weapon, "", SkinRarity::Rare, "Axe");
        Skin("bow", SlotType::Weapon, "", SkinRarity::Rare, "Bow");
        Skin("weapon_035", SlotType::Weapon, "", SkinRarity::Basic, "Random");
        Skin("wave", SlotType::Emote, "", SkinRarity::Basic, "Wave");
        Skin("laugh", SlotType::Emote, "", SkinRarity::Basic, "Laugh");
        Skin("cry", SlotType::Emote, "", SkinRarity::Basic, "Cry");
        LocalizeNames("");
        player.Own({{"knight", false},
                    {"knight_red", true},
                    {"mage", false},
                    {"sword", true},
                    {"axe", false},
                    {"wave", true},
                    {"laugh", true}});
        player.Recolors = {{"knight", "knight_red"}};
        player.Wear("mage", "axe");
    }

    void Start() {
        canvas = &MenuCanvas();
        // Subscribed before the window is added, so the badges raised while it starts are counted
        // as well.
        badges->OnElementAdded().Subscribe(
            [this](std::shared_ptr<const Shell::MenuNotification> badge) { ++badged[badge->Key]; });
        window = &AddCustomizationWindow(*canvas);
        presenter = window->GetComponent<CustomizationWindowPresenter>();
        view = window->GetComponent<CustomizationWindowView>();
        Engine::GameObject& doubles = Engine::GameObject::Create("Doubles");
        stage = doubles.AddComponent<StageDouble>();
        parts = doubles.AddComponent<PartsDouble>();
        view->SetPodium(*stage, *stage);
        presenter->SetInfoWindow(*parts, *parts);
        // Read here once, so a fixture that wants the real panel has to clear the flag before
        // calling Start.
        if (emoteDouble) {
            presenter->SetEmoteCardsPanel(*parts, *parts);
        }
        presenter->SetSkinFeatureList(*parts, *parts);
        // Activation waits until the doubles are set, so that the window's start-up calls land in
        // their logs. The frame after it gives start-up work its turn before a test looks at
        // anything.
        canvas->SetActive(true);
        runtime.RunFrames(1, 0.02);
    }
    SkinCardsContainerPresenter& Grid(std::string_view name) const {
        for (auto* grid : window->GetComponentsInChildren<SkinCardsContainerPresenter>(true)) {
            if (grid->gameObject().name() == name) {
                return *grid;
            }
        }
        // A wrong name ends the test with a message instead of handing out a null, so callers can
        // use the reference unchecked.
        throw std::runtime_error("no grid " + std::string(name));
    }
    SkinCardsContainerPresenter& Bodies() const { return Grid("BodyCardsContainer"); }
    SkinCardsContainerPresenter& Weapons() const { return Grid("WeaponCardsContainer"); }
    static std::string CountText(SkinCardsContainerPresenter& grid) {
        return grid.GetComponent<View::SkinCardsContainerView>()->_unlockedCardsCountText.Get()->text();
    }
    SkinItem Get(std::string_view id) { return registry.GetSkinServerData(id); }
    // The worn body and then the worn weapon put on the stage at once.
    static bool ShowsWorn(const std::vector<std::string>& calls) {
        // The search wants these two entries next to each other and in this order, but allows
        // other calls before and after them. Whole strings are compared, so a delayed "set mage
        // later" does not count.
        const std::vector<std::string> worn{"set mage", "set axe"};
        return std::search(calls.begin(), calls.end(), worn.begin(), worn.end()) != calls.end();
    }
    // What each queued profile write does to an empty profile, in queue order; the queue is emptied.
    std::vector<std::string> Writes() {
        // Operations are told apart by their effect, because body and weapon choices share one
        // class. Each is applied to a fresh record, so nothing carries over from the one before.
        std::vector<std::string> writes;
        for (const auto& operation : std::exchange(queue.Executed, {})) {
            // Tested first, since a tint choice is read from the operation's own field and needs
            // no replay.
            if (auto* recolor = dynamic_cast<Requests::CustomizationSetRecolorRequest*>(operation.get())) {
                writes.push_back("recolor " + recolor->RecolorId);
                continue;
            }
            DataContainers::ProfileData record;
            // The record is read straight after this call, so an operation must have made its
            // change by the time UpdateProfile returns.
            operation->UpdateProfile(record, [] {});
            const auto& worn = record.Customization;
            // The first match wins and gives one line per operation. A flag is tested before the
            // id of its slot, so a write that set both would read as random; one that changed body
            // and weapon together would show the body alone.
            if (worn.RandomSkin) {
                writes.push_back("random body");
            } else if (!worn.SkinId.empty()) {
                writes.push_back("body " + worn.SkinId);
            } else if (worn.RandomWeapon) {
                writes.push_back("random weapon");
            } else if (!worn.WeaponId.empty()) {
                writes.push_back("weapon " + worn.WeaponId);
            } else {
                // An operation that sets none of the four fields is listed by class name, so it
                // shows up as a mismatch and does not vanish.
                writes.push_back(operation->ClassName());
            }
        }
        return writes;
    }
};

TEST_F(CustomizationWindowTest, AtStartTheGridsShowTheOwnedItemsWithTheRandomCardsAndEachNewItemBadgesItsTab) {
    Start();
    SkinCardsContainerPresenter& bodies = Bodies();
    // Three owned bodies make two cards: knight and knight_red share the base knight, and its card
    // carries the chosen tint.
    EXPECT_EQ(bodies.GetCardsCount(), 2) << "one card per owned base body";
    EXPECT_NE(bodies.GetCard("knight_red"), nullptr) << "the knight shows its chosen tint";
    EXPECT_NE(bodies.GetCard("mage"), nullptr);
    EXPECT_EQ(Id(bodies.GetRandomCard()->GetData()), "skin_01_03_01");
    EXPECT_EQ(CountText(bodies), "2/3") << "the random body counts in no total";
    SkinCardsContainerPresenter& weapons = Weapons();
    EXPECT_EQ(weapons.GetCardsCount(), 2);
    EXPECT_EQ(Id(weapons.GetRandomCard()->GetData()), "weapon_035");
    EXPECT_EQ(CountText(weapons), "2/3");
    // Each key's count equals the number of items owned with the new flag: knight_red, sword, then
    // wave and laugh.
    EXPECT_EQ(badged,
              (std::map<Shell::MenuNotificationKey, int>{{Shell::MenuNotificationKey::CUSTOMIZATION_SKINS, 1},
                                                         {Shell::MenuNotificationKey::CUSTOMIZATION_WEAPONS, 1},
                                                         {Shell::MenuNotificationKey::CUSTOMIZATION_EMOTES, 2}}));
    EXPECT_EQ(parts->Take(), std::vector<std::string>{"emotes initialize"});
    EXPECT_TRUE(ShowsWorn(stage->Take())) << "the stage shows the worn items";
    EXPECT_TRUE(queue.Executed.empty()) << "starting writes nothing";

    // Items gained later get their cards, counts and badges.
    badged.clear();
    player.Own({{"pirate", true}, {"bow", false}, {"cry", true}});
    EXPECT_NE(bodies.GetCard("pirate"), nullptr);
    EXPECT_EQ(CountText(bodies), "3/3");
    EXPECT_NE(weapons.GetCard("bow"), nullptr);
    EXPECT_EQ(CountText(weapons), "3/3");
    // The bow was gained without the new flag, so it gets a card and raises the counter but adds
    // no weapon badge.
    EXPECT_EQ(badged,
              (std::map<Shell::MenuNotificationKey, int>{{Shell::MenuNotificationKey::CUSTOMIZATION_SKINS, 1},
                                                         {Shell::MenuNotificationKey::CUSTOMIZATION_EMOTES, 1}}));
}

TEST_F(CustomizationWindowTest, AUseFromACardWearsTheItemAndOneFromTheInformationWindowAlsoRecordsABodysTint) {
    Start();
    // Start-up has already filled both logs; without emptying them the first case would compare
    // against those calls too.
    parts->Take();
    stage->Take();
    struct Case {
        bool fromInfoWindow;
        const char* item;
        std::vector<std::string> writes;
    } cases[] = {
        {false, "knight_red", {"body knight_red"}},
        {false, "skin_01_03_01", {"random body"}},
        {false, "sword", {"weapon sword"}},
        {false, "weapon_035", {"random weapon"}},
        {false, "wave", {}},
        {true, "knight_red", {"body knight_red", "recolor knight_red"}},
        {true, "skin_01_03_01", {"random body", "recolor skin_01_03_01"}},
        {true, "sword", {"weapon sword"}},
        {true, "weapon_035", {"random weapon"}},
        {true, "wave", {}},
    };
    // All cases run in one window, so each must leave queue and logs empty for the next; the
    // readings below see to that. Wave sent through a grid's event leaves no trace at all, while
    // from the information window it is handed on to the emote panel.
    for (const Case& c : cases) {
        const SkinItem item = Get(c.item);
        if (c.fromInfoWindow) {
            parts->Used.Invoke(item);
        } else {
            (item->GetSlot() == SlotType::Weapon ? Weapons() : Bodies()).OnUsePressedEvent().Invoke(item);
        }
        // The order within a case counts: the item is worn first and the tint recorded second. The
        // random body is recorded as a tint as well, since the record is made for any body used
        // from the information window.
        EXPECT_EQ(Writes(), c.writes) << c.item << (c.fromInfoWindow ? " from the information window" : "");
        std::vector<std::string> asked{"info hide"};
        if (item->GetSlot() == SlotType::Emote) {
            asked.push_back("emotes use wave");
        }
        EXPECT_EQ(parts->Take(), c.fromInfoWindow ? asked : std::vector<std::string>{}) << c.item;
        const std::vector<std::string> reset{"view 30", "show", "mode 1"};
        EXPECT_EQ(stage->Take(), c.fromInfoWindow ? reset : std::vector<std::string>())
            << c.item << ": a use from the information window resets the stage";
    }
}

TEST_F(CustomizationWindowTest, ClosingTheInformationWindowReshowsOnlyAPreviewedCard) {
    Start();
    parts->Take();
    stage->Take();
    // A tint's information shows its base, in the grid's sort, beside the worn body.
    Bodies().OnInfoPressedEvent().Invoke(Get("knight_red"), Get("mage"), SortMode::Name);
    // The pressed card is knight_red, and the item shown is its base knight; mage is passed on as
    // the worn body. The list is exact, so the sort and the worn item must be set before the show.
    EXPECT_EQ(parts->Take(), (std::vector<std::string>{"info sort 1", "info used mage", "info show knight"}));

    parts->Hidden.Invoke();
    // Opening an item's information does not count as previewing it, so this close has no card to
    // show again.
    EXPECT_TRUE(stage->Take().empty()) << "nothing previewed yet";

    Bodies().OnSkinCardPressedEvent().Invoke(Get("knight_red"));
    EXPECT_EQ(stage->Take(), std::vector<std::string>{"set knight_red later"});
    EXPECT_EQ(parts->Take(), std::vector<std::string>{"features knight_red"});
    parts->Hidden.Invoke();
    // The card's re-selection previews it once more; the stage applies the last of close delayed contents.
    std::vector<std::string> calls = stage->Take();
    // Stops the test here if there are fewer than the three reset calls and one preview, since the
    // iterators below step three entries in.
    ASSERT_GE(calls.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"view 30", "show", "mode 1"}));
    // Turning the rest into a set makes one preview and several repeats equal. What has to hold is
    // that nothing except this card is put on the stage after the reset.
    EXPECT_EQ(std::set<std::string>(calls.begin() + 3, calls.end()), std::set<std::string>{"set knight_red later"});

    parts->Used.Invoke(Get("knight_red"));
    // Drops the reset calls made by the use, so that the check below sees just what the close
    // causes.
    stage->Take();
    parts->Hidden.Invoke();
    EXPECT_TRUE(stage->Take().empty()) << "the use forgot the previewed card";
}

TEST_F(CustomizationWindowTest, TheWindowTakesThePointerOnlyWhileOpenAndEveryHideGoesBackToTheSkinTab) {
    Start();
    auto* group = window->GetComponent<Engine::CanvasGroup>();
    Engine::GameObject* content = view->_content.Get();
    EXPECT_FALSE(group->blocksRaycasts()) << "closed at start";
    EXPECT_FALSE(content->activeSelf());
    stage->Take();

    presenter->Open();
    EXPECT_TRUE(presenter->Opened());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(content->activeSelf());
    // An exact list: opening puts on the worn body, then the worn weapon, then sets the mode, with
    // no delayed content among them.
    EXPECT_EQ(stage->Take(), (std::vector<std::string>{"set mage", "set axe", "mode 1"}));
    view->OnTabSelected(TabViewType::Weapon);
    EXPECT_EQ(view->SelectedTab(), TabViewType::Weapon);

    // The menu's back key hides the window alone: the presenter still counts it open.
    view->HideWindow();
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(content->activeSelf());
    // The weapon tab was selected before the hide, so this shows a real return to the skin tab and
    // not a tab left unchanged.
    EXPECT_EQ(view->SelectedTab(), TabViewType::Skin);
    EXPECT_TRUE(presenter->Opened());

    // The presenter still counts the window as open after the hide, so Open has to cope with being
    // called in that state.
    presenter->Open();
    presenter->Close();
    EXPECT_FALSE(presenter->Opened());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_TRUE(ShowsWorn(stage->Take())) << "closing puts the worn items back";
}

TEST_F(CustomizationWindowTest, ATabFiresTheHideHookOfTheTabItLeavesAndItsOwnOpenedHookAndShowsOnlyItsPanel) {
    Start();
    std::vector<std::string> hooks;
    // The listener outlives this helper's call, so it takes its own copy of the name; the list is
    // held by reference and must live as long as events can fire.
    const auto hook = [&hooks](Engine::UIEvent<>& event, std::string name) {
        event.AddListener([&hooks, name] { hooks.push_back(name); });
    };
    // Hooked up after Start, so hooks fired while the window starts are not in the list and the
    // first case begins with the skin tab selected.
    hook(view->_onSkinPanelOpened, "skin opened");
    hook(view->_onSkinPanelHided, "skin hidden");
    hook(view->_onWeaponPanelOpened, "weapon opened");
    hook(view->_onWeaponPanelHided, "weapon hidden");
    hook(view->_onEmotePanelOpened, "emote opened");
    hook(view->_onEmotePanelHided, "emote hidden");
    // The cases depend on their order, each leaving the tab the previous one chose. Selecting
    // Weapon twice fires its opened hook again but no hidden hook. Spirit adds no entry of its
    // own, so going there logs just the emote tab's hiding, and leaving it for Skin logs just the
    // opening.
    struct Case {
        TabViewType tab;
        std::vector<std::string> hooks;
    } cases[] = {
        {TabViewType::Weapon, {"skin hidden", "weapon opened"}},
        {TabViewType::Weapon, {"weapon opened"}},
        {TabViewType::Emote, {"weapon hidden", "emote opened"}},
        {TabViewType::Spirit, {"emote hidden"}},
        {TabViewType::Skin, {"skin opened"}},
    };
    for (const Case& c : cases) {
        view->OnTabSelected(c.tab);
        EXPECT_EQ(std::exchange(hooks, {}), c.hooks) << static_cast<int>(c.tab);
        for (const auto& each : view->_tabs) {
            // Checked over all tabs, not just the chosen one, so a panel left showing or still
            // taking input from an earlier case is caught.
            EXPECT_EQ(each->Showed(), each->Type == c.tab) << static_cast<int>(each->Type);
            EXPECT_EQ(each->_panelContent->interactable(), each->Type == c.tab);
        }
    }
}

// The emote tab of the assembled window over the profile's two emote rows.
struct EmoteTabTest : CustomizationWindowTest {
    using Row = Presenter::EmoteSlotsContainerPresenter;

    EmoteTabTest() {
        // The base constructor has already run, and Start reads the flag later, so clearing it
        // here keeps the real emote panel in the window.
        emoteDouble = false;
        // A new record is handed over as a whole, so the worn body and weapon are named again
        // beside the emote lists.
        DataContainers::ProfileCustomizationData worn;
        worn.SkinId = "mage";
        worn.WeaponId = "axe";
        // Short of six, with an unowned but known emote and an unknown one.
        worn.EmotesFFA = std::vector<std::string>{"-1", "wave", "-1", "cry", "wave"};
        worn.EmotesTeam = std::vector<std::string>{"laugh", "-1", "-1", "-1", "-1", "nothing"};
        player.Worn.Value()->UpdateFrom(worn);
    }
    Row& Slots(std::string_view name) const {
        for (auto* row : window->GetComponentsInChildren<Row>(true)) {
            if (row->gameObject().name() == name) {
                return *row;
            }
        }
        throw std::runtime_error("no row " + std::string(name));
    }
    // Gives one entry per slot in row order, so the length shows the number of slots and the
    // position shows where an emote sits.
    static std::vector<std::string> Shown(Row& row) {
        std::vector<std::string> ids;
        for (const auto& slot : row._slots) {
            ids.push_back(Id(slot->GetEmoteData()));
        }
        return ids;
    }
    static std::string Counter(Row& row) {
        return row.GetComponent<View::EmoteSlotsContainerView>()->_slotCountText.Get()->text();
    }
    static void Press(Row& row, int index) {
        // Goes through the slot's button as a press by the player does. The bounds are checked: a
        // negative index turns into a huge one in the cast, and at() throws for it as for any
        // index past the end.
        row._slots.at(static_cast<std::size_t>(index))->GetComponent<Engine::Button>()->onClick().Invoke();
    }
    Presenter::EmoteCardsPanelPresenter& Panel() const {
        return *window->GetComponentInChildren<Presenter::EmoteCardsPanelPresenter>(true);
    }
    SkinCardsContainerPresenter& Cards() const { return Grid("EmoteCardsContainer"); }
    // Each queued emote write as "<ffa|team> <index> <id>", in queue order; the queue is emptied.
    std::vector<std::string> EmoteWrites() {
        std::vector<std::string> writes;
        for (const auto& operation : std::exchange(queue.Executed, {})) {
            DataContainers::ProfileData record;
            // Both lists start with six marks that no tested write produces, so any entry that
            // differs afterwards was written by this operation. A write clearing the second
            // free-for-all slot leaves "-1" at index 1 and reads "ffa 1 -1". A plain empty list
            // would not show which positions were touched.
            record.Customization.EmotesFFA = std::vector<std::string>(6, "?");
            record.Customization.EmotesTeam = std::vector<std::string>(6, "?");
            operation->UpdateProfile(record, [] {});
            for (const auto& [mode, list] : {std::pair{"ffa", &record.Customization.EmotesFFA},
                                             std::pair{"team", &record.Customization.EmotesTeam}}) {
                for (std::size_t i = 0; i < (*list)->size(); ++i) {
                    if ((**list)[i] != "?") {
                        writes.push_back(std::string(mode) + " " + std::to_string(i) + " " + (**list)[i]);
                    }
                }
            }
        }
        return writes;
    }
};

TEST_F(EmoteTabTest, TheRowsShowTheProfilesSlotsAndTheCardsThePlayersEmotes) {
    Start();
    EXPECT_EQ(Shown(Slots("FfaSlotsContainer")),
              (std::vector<std::string>{"<none>", "wave", "<none>", "cry", "wave", "<none>"}))
        << "missing positions are empty; a known emote shows though not owned";
    // Filled slots are counted, not distinct emotes: wave twice and cry once make 3.
    EXPECT_EQ(Counter(Slots("FfaSlotsContainer")), "3/6");
    EXPECT_EQ(Shown(Slots("TeamSlotsContainer")),
              (std::vector<std::string>{"laugh", "<none>", "<none>", "<none>", "<none>", "<none>"}));
    // The list has six entries, but "nothing" is not in the registry, so its slot stays empty and
    // laugh alone counts.
    EXPECT_EQ(Counter(Slots("TeamSlotsContainer")), "1/6");
    // Cards follow ownership where slots follow the profile: cry sits in a slot above but has no
    // card until the player gains it.
    EXPECT_EQ(Cards().GetCardsCount(), 2);
    EXPECT_NE(Cards().GetCard("wave"), nullptr);
    EXPECT_NE(Cards().GetCard("laugh"), nullptr);
    // A slot's empty mark shows exactly when no emote is in it.
    for (const auto& slot : Slots("FfaSlotsContainer")._slots) {
        auto* view = slot->GetComponent<View::EmoteSlotView>();
        // The mark and the icon are checked as opposites, so a slot can show neither both nor
        // none.
        EXPECT_EQ(view->_emptyContent.Get()->activeSelf(), slot->IsEmpty());
        EXPECT_EQ(view->_iconImage.Get()->gameObject().activeSelf(), !slot->IsEmpty());
    }

    player.Own({{"cry", true}});
    EXPECT_NE(Cards().GetCard("cry"), nullptr) << "a gained emote gets its card";
    EXPECT_EQ(Shown(Slots("TeamSlotsContainer"))[0], "laugh") << "the rows stay as they were";
}

TEST_F(EmoteTabTest, AUsedEmoteLeavesItsOtherSlotsOfTheModeAndFillsTheLastPressedSlot) {
    Start();
    Row& ffa = Slots("FfaSlotsContainer");
    Row& team = Slots("TeamSlotsContainer");
    // No slot pressed yet: there is nothing to fill.
    Cards().OnUsePressedEvent().Invoke(Get("laugh"));
    // Without a pressed slot the use is dropped whole: not even laugh's present place in a row is
    // cleared.
    EXPECT_TRUE(EmoteWrites().empty());

    Press(ffa, 2);
    Cards().OnUsePressedEvent().Invoke(Get("wave"));
    // Wave sat at 1 and 4. Those slots are cleared first, in index order, and the pressed slot 2
    // is filled last. With the fill first, a clearing pass over all of wave's slots would empty it
    // again.
    EXPECT_EQ(EmoteWrites(), (std::vector<std::string>{"ffa 1 -1", "ffa 4 -1", "ffa 2 wave"}));
    EXPECT_EQ(Shown(ffa), (std::vector<std::string>{"<none>", "<none>", "wave", "cry", "<none>", "<none>"}));
    // Two wave slots were emptied and one filled, so the count falls from 3 to 2: wave and cry.
    EXPECT_EQ(Counter(ffa), "2/6");
    EXPECT_EQ(Shown(team)[0], "laugh");

    // The row still mirrors the profile's list, so the emote already in the slot is cleared and set again.
    player.Worn.Value()->EmotesFFA = std::vector<std::string>{"-1", "-1", "wave", "cry", "-1", "-1"};
    Cards().OnUsePressedEvent().Invoke(Get("wave"));
    EXPECT_EQ(EmoteWrites(), (std::vector<std::string>{"ffa 2 -1", "ffa 2 wave"}));
    Engine::Transform& icon = ffa._slots[2]->GetComponent<View::EmoteSlotView>()->_iconImage.Get()->transform();
    // No frame is run after the fill, so the icon is caught at the start of its animation, while
    // it is still scaled down.
    EXPECT_LT(icon.localScale().x, 1.0F) << "filling plays the slot's show animation";

    // The team row's mode writes the team list, at the index of the slot pressed last, whichever row it is in.
    auto* toggles = window->GetComponentInChildren<View::EmoteToggleView>(true);
    toggles->OnTeamBattleToggleClicked();
    EXPECT_EQ(Panel().SelectedMode(), View::GameMode::TEAMBATTLE);
    Cards().OnUsePressedEvent().Invoke(Get("laugh"));
    // The last press was on slot 2 of the free-for-all row. After the switch that index is kept
    // and applied to the team list: laugh leaves 0 and goes to 2.
    EXPECT_EQ(EmoteWrites(), (std::vector<std::string>{"team 0 -1", "team 2 laugh"}));
    EXPECT_EQ(Shown(team)[2], "laugh");
}

// The number of slots comes from the scene: a row of three takes the first three entries, and a slot write
// outside the row changes nothing.
TEST_F(EmoteTabTest, ARowFillsOnlyTheSlotsItHas) {
    // Built by hand and not through Start, because the assembled window's rows have six slots and
    // this test needs another number.
    Row& row = *Engine::GameObject::Create("Row").AddComponent<Row>();
    auto* model = row.gameObject().AddComponent<Model::EmoteSlotsContainerModel>();
    auto* view = row.gameObject().AddComponent<View::EmoteSlotsContainerView>();
    view->_slotCountText = Engine::CreateUIObject("Count").AddComponent<Engine::Text>();
    row.Construct(*model, *view);
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& slot = Engine::GameObject::Create("Slot" + std::to_string(i));
        slot.AddComponent<Model::EmoteSlotModel>()->_registryDataAdapter = &registry;
        // The row takes its size from this list, which is filled before Initialize and SetData use
        // it.
        row._slots.emplace_back(slot.AddComponent<Presenter::EmoteSlotPresenter>());
    }
    row.Initialize();
    row.SetData({Get("wave"), Get("laugh")});
    // With two items for three slots, the slot without an entry is left empty.
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"wave", "laugh", "<none>"}));
    EXPECT_EQ(Counter(row), "2/3");
    row.SetData({Get("cry"), nullptr, Get("wave"), Get("laugh")});
    EXPECT_EQ(Shown(row), (std::vector<std::string>{"cry", "<none>", "wave"}));
    // Of four entries the last has no slot and is dropped, and the null empties the middle one.
    // That leaves cry and wave, so the count is 2 although three emotes were passed.
    EXPECT_EQ(Counter(row), "2/3");
    // The cases build on one another in the same row. The indices -1 and 3 lie just outside the
    // valid 0 to 2. The two valid ones replace an emote already there, so the count stays 2. Laugh
    // ends up in both slots, since SetSlotData writes one slot and leaves duplicates alone.
    struct Case {
        int index;
        std::vector<std::string> shown;
    } cases[] = {
        {-1, {"cry", "<none>", "wave"}},
        {3, {"cry", "<none>", "wave"}},
        {2, {"cry", "<none>", "laugh"}},
        {0, {"laugh", "<none>", "laugh"}},
    };
    for (const Case& c : cases) {
        row.SetSlotData(Get("laugh"), c.index);
        EXPECT_EQ(Shown(row), c.shown) << c.index;
        EXPECT_EQ(Counter(row), "2/3") << c.index;
    }
}

TEST_F(EmoteTabTest, OnlyATogglesFirstPressChangesTheMode) {
    Start();
    auto* toggles = window->GetComponentInChildren<View::EmoteToggleView>(true);
    std::vector<std::string> heard;
    toggles->OnFFAToggleSelectedEvent.Subscribe([&] { heard.push_back("ffa"); });
    toggles->OnTeamBattleToggleSelectedEvent.Subscribe([&] { heard.push_back("team"); });
    EXPECT_TRUE(toggles->_ffaToggle.Selected()) << "the first frame pressed the free-for-all toggle";
    toggles->OnFFAToggleClicked();
    toggles->OnTeamBattleToggleClicked();
    toggles->OnTeamBattleToggleClicked();
    toggles->OnFFAToggleClicked();
    // Four presses give two events: the first finds free-for-all already selected and the third
    // repeats the team press. The handlers were added after start-up, so the selection made there
    // is not in the list.
    EXPECT_EQ(heard, (std::vector<std::string>{"team", "ffa"}));
    EXPECT_TRUE(toggles->_ffaToggle.Selected());
    EXPECT_FALSE(toggles->_teamBattleToggle.Selected());

    // Each mode shows its own row alone.
    const auto shows = [this](std::string_view name) {
        // Taking the pointer stands for being shown, so the hidden row must also stop receiving
        // presses.
        return Slots(name).GetComponent<View::EmoteSlotsContainerView>()->_content.Get()->blocksRaycasts();
    };
    // Begins with the team mode because free-for-all is selected at this point. Each press is then
    // a real change; the other order would start with a press that does nothing.
    for (const bool team : {true, false}) {
        team ? toggles->OnTeamBattleToggleClicked() : toggles->OnFFAToggleClicked();
        EXPECT_EQ(shows("TeamSlotsContainer"), team);
        EXPECT_EQ(shows("FfaSlotsContainer"), !team);
    }
}

} // namespace
} // namespace VT::MainMenuClasses::Customization
