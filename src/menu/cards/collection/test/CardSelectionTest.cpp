#include "menu/cards/collection/CardSelection.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/collection/test/CollectionTesting.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/time/LoopHook.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/views/CardViewAnimations.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/CompactCardViews.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/widgets/Button3DTouch.h"
#include "profile/operations/CardOperations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// Taps and hard presses on the collection's card views, as the client builds the window, through the
// engine's pointer input on an overlay canvas of 1920 x 1080.
struct CardSelectionTest : CollectionTesting::CollectionFixture {
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
    Engine::PointerDriver finger{runtime};
    Shell::WarningWindow* warnings = nullptr;
    CollectionsWindow* window = nullptr;
    CardSelectorController* selector = nullptr;
    CardUser* user = nullptr;
    int lockedSounds = 0;

    CardSelectionTest() {
        Engine::Screen::SetResolution(1920, 1080);
        Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        canvas.AddComponent<Engine::Canvas>();
        canvas.AddComponent<Engine::GraphicRaycaster>();
        Leagues({"bronze", "silver", "gold"});
        Localize(R"("UI_CARDS_COLLECTION_TXT_UNLOCKS": "Unlocks in", "UI_POPUP_LOCKED_TXT_GOLD": "Gold")");
        Weapon("own", 0, 1, R"("UnlockedInLeague": 0)");
        Weapon("spare", 0, 1, R"("UnlockedInLeague": 0)");
        Weapon("later", 0, 1, R"("UnlockedInLeague": 2)");
        Weapon("reach", 0, 1, R"("UnlockedInLeague": 1)");
        Weapon("tutorial", 0, 1, R"("UnlockedInLeague": 2, "IsTutorialCard": true)");
        Weapon("soon", 0, 1, R"("IsComingSoon": true)");
        Asset("DataContainers/Application/Cards/CardViewSettings", "VT.DataContainers.CardViewSettings",
              R"("SelectedAlpha": 1.0, "UnselectedAlpha": 0.45, "SetAlphaDuration": 0.15)");
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIChild(canvas, "Warnings").AddComponent<Shell::WarningWindow>();
        Own({{"own", 1, 0}, {"spare", 1, 0}});
        Decks({{"own"}});
        PlayerLeague(1);
    }
    void Open() {
        window = &AddCollectionsWindow(canvas);
        selector = canvas.GetComponentInChildren<CardSelectorController>(true);
        user = canvas.GetComponentInChildren<CardUser>(true);
        window->_onSelectLockedCard += [this] { ++lockedSounds; };
        Frames(2);
        window->Opened(true);
    }
    Engine::GameObject& Placeholder(const std::string& id) const {
        return window->Creator()->GetCardModelView(id)->Model->gameObject();
    }
    MainMenuClasses::View::BaseItemClasses::ItemDataView* View(const std::string& id) const {
        return window->Creator()->GetCardModelView(id)->View;
    }
    void Tap(const std::string& id) { finger.TapOn(Placeholder(id)); }
    // Held still past the long tap's wait.
    void HoldDown(const std::string& id) {
        finger.Press(Engine::PointerDriver::ScreenPointOf(Placeholder(id)));
        finger.Hold(Button3DTouch::_LONGTAP_WAIT_TIME + 0.1);
    }
    void LetGo() {
        finger.Release();
        finger.Frames();
    }
    bool Warned() const { return !warnings->CanShowWarning("Unlocks in Gold"); }
};

TEST_F(CardSelectionTest, ATapSelectsOnlyWhatThePlayerMayChoose) {
    const struct {
        const char* id;
        int tutorialStage;
        bool selected;
        bool warned;
        int lockedSounds;
    } cases[] = {
        {"own", 10, true, false, 0},   {"reach", 10, true, false, 0},    {"later", 10, false, true, 1},
        {"soon", 10, false, false, 1}, {"tutorial", 1, false, false, 0}, {"later", 1, false, true, 1},
    };
    for (const auto& c : cases) {
        data.Tutorial_Big_State = c.tutorialStage;
        Apply();
        Open();
        warnings->DestroyNotification();
        Tap(c.id);
        EXPECT_EQ(selector->SelectedCardView() != nullptr, c.selected) << c.id << " " << c.tutorialStage;
        EXPECT_EQ(Warned(), c.warned) << c.id << " " << c.tutorialStage;
        EXPECT_EQ(lockedSounds, c.lockedSounds) << c.id << " " << c.tutorialStage;
        Engine::Object::DestroyImmediate(&window->gameObject());
        lockedSounds = 0;
    }
}

TEST_F(CardSelectionTest, TheLockedWarningIsNotShownAgainWhileItIsOnScreen) {
    Open();
    Tap("later");
    const Shell::WarningNotification* shown = warnings->Notification();
    ASSERT_NE(shown, nullptr);
    Tap("later");
    EXPECT_EQ(warnings->Notification(), shown) << "the same toast stays; no second one replaces it";
    EXPECT_EQ(lockedSounds, 2) << "the locked-card sound plays each time";
    warnings->DestroyNotification();
    Tap("later");
    EXPECT_NE(warnings->Notification(), nullptr) << "shown again once the first is gone";
}

TEST_F(CardSelectionTest, ASecondTapPutsTheOwnedCardBackAndAPendingUseOnlyClearsTheSelection) {
    Open();
    const auto alpha = [this](const std::string& id) {
        return View(id)->GetComponent<MainMenuClasses::View::BaseItemClasses::CardFadingView>()->_canvasGroup->alpha();
    };
    const auto marked = [this](const std::string& id) {
        return View(id)
            ->GetComponent<MainMenuClasses::View::BaseItemClasses::CardSelectedView>()
            ->_glow->gameObject()
            .activeSelf();
    };
    Tap("spare");
    EXPECT_EQ(selector->SelectedCardView(), View("spare"));
    Frames(4);
    EXPECT_FLOAT_EQ(alpha("spare"), 1.0F);
    EXPECT_FLOAT_EQ(alpha("own"), 0.45F) << "the others dim, the deck's cards too";
    EXPECT_TRUE(marked("spare"));
    Tap("spare");
    EXPECT_EQ(selector->SelectedCardView(), nullptr);
    Frames(4);
    EXPECT_FLOAT_EQ(alpha("own"), 1.0F);
    EXPECT_FALSE(marked("spare"));

    Tap("spare");
    user->UseCard();
    Frames(1);
    EXPECT_EQ(window->UsedCard, window->Creator()->GetCardModelView("spare")->Model);
    EXPECT_EQ(selector->SelectedCardView(), nullptr) << "a used card drops the selection";
    EXPECT_TRUE(window->Slots()->GetSlotByIndex(0)->Illuminated());
    Tap("reach");
    EXPECT_EQ(selector->SelectedCardView(), nullptr);
    // A press on a slot swaps the card in; the card in it lets the press through to the slot.
    finger.TapOn(window->Slots()->GetSlotByIndex(0)->gameObject());
    EXPECT_EQ(window->Slots()->GetCardIds(), (std::vector<std::string>{"spare"}));
    EXPECT_NE(window->CardsListTable()->GetUnlockedCard("own"), nullptr);
    EXPECT_FALSE(window->Slots()->GetSlotByIndex(0)->Illuminated());
    EXPECT_EQ(user->UsedCard(), nullptr);
}

TEST_F(CardSelectionTest, ABodySwitchedOffTakesNeitherTapsNorHardPresses) {
    Open();
    auto* panel = canvas.GetComponentInChildren<CardInfoPanel>(true);
    window->Creator()->GetCardModelView("spare")->Model->Interactable(false);
    Tap("spare");
    HoldDown("spare");
    EXPECT_EQ(selector->SelectedCardView(), nullptr);
    EXPECT_FALSE(panel->gameObject().activeSelf());
    LetGo();
    window->Creator()->GetCardModelView("spare")->Model->Interactable(true);
    Tap("spare");
    EXPECT_EQ(selector->SelectedCardView(), View("spare"));
}

TEST_F(CardSelectionTest, TheStatsPanelLaysItsRowOutAtTheEndOfTheFrameItShowsInNotAtOnce) {
    Open();
    auto* panel = canvas.GetComponentInChildren<CardInfoPanel>(true);
    Engine::Transform* rarityCell = panel->transform().Find("InfoRow/Rarity");
    Engine::Transform* categoryCell = panel->transform().Find("InfoRow/Category");
    ASSERT_NE(rarityCell, nullptr);
    ASSERT_NE(categoryCell, nullptr);
    Engine::GameObject* rarity = &rarityCell->gameObject();
    Engine::GameObject* category = &categoryCell->gameObject();
    // The row sizes its cells: a cell's least width always holds.
    auto* width = rarity->AddComponent<Engine::LayoutElement>();
    const auto widen = [width](float to) { width->setMinWidth(to); };
    widen(100);
    panel->SetActive(true);
    Frames(2);
    const auto categoryX = [category] { return Engine::RectOf(*category).anchoredPosition().x; };
    const float settled = categoryX();
    panel->SetActive(false);
    Frames(1);

    // A width that changes late in the frame, after the canvases' own layout pass, as a binder may.
    bool armed = false;
    Engine::Detail::LoopHook late;
    late.Ensure(Engine::PlayerLoopPhase::LateUpdate, 1000000, [&armed, &widen] {
        if (armed) {
            armed = false;
            widen(500);
        }
    });
    widen(300);
    armed = true;
    panel->SetActive(true);
    EXPECT_FLOAT_EQ(categoryX(), settled) << "not at once";
    Frames(1);
    const float shown = categoryX();
    EXPECT_NE(shown, settled);
    Frames(1);
    EXPECT_FLOAT_EQ(categoryX(), shown) << "the late width is laid out by the end of the frame it showed in";
}

TEST_F(CardSelectionTest, TheCardInformationWindowOpeningDropsTheSelection) {
    Open();
    Tap("spare");
    ASSERT_EQ(selector->SelectedCardView(), View("spare"));
    ICardInfoWindow::WindowOpened().Invoke();
    EXPECT_EQ(selector->SelectedCardView(), nullptr);
}

TEST_F(CardSelectionTest, APressOnTheWindowCancelsAUseAndPutsTheCardBack) {
    Open();
    int putBack = 0;
    window->_onCardPutBack += [&putBack] { ++putBack; };
    Tap("spare");
    user->UseCard();
    Frames(1);
    ASSERT_NE(window->UsedCard, nullptr);
    // Beside the deck slots, on the window itself.
    finger.Tap({100, 1000});
    EXPECT_EQ(putBack, 1) << "the put-back sound, once";
    finger.Tap({100, 1000});
    EXPECT_EQ(putBack, 1) << "nothing left to put back";
    EXPECT_EQ(window->UsedCard, nullptr);
    EXPECT_NE(window->CardsListTable()->GetUnlockedCard("spare"), nullptr);
    EXPECT_FALSE(window->Slots()->GetSlotByIndex(0)->Illuminated());
}

TEST_F(CardSelectionTest, AHardPressShowsTheStatsPanelUntilReleasedButNotInTheHardTutorial) {
    Localize(
        R"("NAME_reach": "Reach", "UI_CARDS_COLLECTION_TXT_UNLOCKS": "Unlocks in", "UI_POPUP_LOCKED_TXT_GOLD": "Gold")");
    Open();
    auto* panel = canvas.GetComponentInChildren<CardInfoPanel>(true);
    HoldDown("reach");
    EXPECT_TRUE(panel->gameObject().activeSelf());
    EXPECT_EQ(panel->GetComponent<MainMenuClasses::View::BaseItemClasses::CardNameView>()->_nameText->text(), "Reach")
        << "the panel's card draws its name";
    const auto* sides = View("reach")->GetComponent<MainMenuClasses::View::BaseItemClasses::CardPanelHoldersView>();
    ASSERT_NE(sides, nullptr);
    const Engine::Transform* holder = panel->transform().parent();
    EXPECT_TRUE(holder == sides->CardInfoLeftTransform.Get() || holder == sides->CardInfoRightTransform.Get())
        << "beside the card";
    LetGo();
    EXPECT_FALSE(panel->gameObject().activeSelf());

    HoldDown("later");
    LetGo();
    EXPECT_FALSE(panel->gameObject().activeSelf()) << "a card of a later league only warns";
    EXPECT_TRUE(Warned());

    data.Tutorial_Big_State = 1;
    Apply();
    HoldDown("reach");
    EXPECT_FALSE(panel->gameObject().activeSelf());
    LetGo();
}

TEST_F(CardSelectionTest, WhileAHardPressShowsTheStatsNoOtherPressGetsThrough) {
    Open();
    auto* panel = canvas.GetComponentInChildren<CardInfoPanel>(true);
    HoldDown("reach");
    ASSERT_TRUE(panel->gameObject().activeSelf());
    finger.Tap(Engine::PointerDriver::ScreenPointOf(Placeholder("spare")), 1);
    EXPECT_EQ(selector->SelectedCardView(), nullptr) << "the second finger's tap is blocked";
    EXPECT_TRUE(panel->gameObject().activeSelf());
    LetGo();
    Tap("spare");
    EXPECT_EQ(selector->SelectedCardView(), View("spare")) << "free again after the release";
}

TEST_F(CardSelectionTest, ThePanelOpensAwayFromTheCardsHalfOfTheScreenWithItsRarityCategoryAndAiming) {
    // With "later" and "reach" before them, in four columns: "reach" left of the middle, "reach3" right of it.
    Weapon("reach2", 0, 1, R"("UnlockedInLeague": 1)");
    Weapon("reach3", 0, 1, R"("UnlockedInLeague": 1, "Category": 2, "AimingType": 4)");
    Reload();
    Open();
    auto* panel = canvas.GetComponentInChildren<CardInfoPanel>(true);
    auto resources = std::make_shared<DataContainers::CardViewResources>();
    resources->CommonGem = Engine::Sprite::Create("common", {10, 10});
    resources->SustainSprite = Engine::Sprite::Create("sustain", {10, 10});
    resources->ConicSprite = Engine::Sprite::Create("conic", {10, 10});
    auto* kinds = panel->GetComponent<MainMenuClasses::View::BaseItemClasses::CardACRView>();
    ASSERT_NE(kinds, nullptr);
    kinds->_resources = resources;
    using MainMenuClasses::View::BaseItemClasses::CardPanelHoldersView;
    const struct {
        const char* id;
        bool left;
    } cases[] = {{"reach", false}, {"reach3", true}};
    for (const auto& c : cases) {
        const float x = Engine::PointerDriver::ScreenPointOf(View(c.id)->gameObject()).x;
        EXPECT_EQ(x > 960, c.left) << c.id << " at " << x;
        HoldDown(c.id);
        const auto* sides = View(c.id)->GetComponent<CardPanelHoldersView>();
        EXPECT_EQ(panel->transform().parent(),
                  c.left ? sides->CardInfoLeftTransform.Get() : sides->CardInfoRightTransform.Get())
            << c.id;
        LetGo();
    }
    EXPECT_EQ(kinds->_rarityImage->sprite(), resources->CommonGem);
    EXPECT_EQ(kinds->_categoryImage->sprite(), resources->SustainSprite);
    EXPECT_EQ(kinds->_aimingImage->sprite(), resources->ConicSprite);
}

TEST_F(CardSelectionTest, ADragEndsAFocusScrollWithFailureAndACardInViewSucceedsAtOnce) {
    Open();
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    std::vector<bool> outcomes;
    focus->OnFocusCompleted += [&outcomes](bool success) { outcomes.push_back(success); };
    auto& scroll = *focus->_scrollRectTransform;
    // A view 100 high.
    scroll.setAnchorMax(scroll.anchorMin());
    scroll.setSizeDelta({100, 100});
    focus->_topBound = 0;
    focus->_deltaFromBottomBound = 0;
    Engine::GameObject& inView = Engine::CreateUIChild(scroll.gameObject(), "InView");
    Engine::RectOf(inView).setAnchoredPosition({0, -50});
    Engine::GameObject& below = Engine::CreateUIChild(scroll.gameObject(), "Below");
    Engine::RectOf(below).setAnchoredPosition({0, -500});

    focus->Focusing(&Engine::RectOf(inView));
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    focus->Focusing(&Engine::RectOf(below));
    Frames(1);
    EXPECT_TRUE(focus->Scrolling());
    window->FocusBeginDrag();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(focus->Scrolling());
}

// Gives the focus a view 100 high at the world's origin, where hundredths survive the trip into world space and
// back, whose bounds meet at its own y 0 (the top bound 0, the bottom one 100 - 100); the card to focus, in it.
Engine::RectTransform& OriginView(FocusingToCardController& focus) {
    Engine::RectTransform& area = Engine::RectOf(Engine::CreateUIObject("Area"));
    area.setSizeDelta({100, 100});
    focus._scrollRectTransform = &area;
    focus._topBound = 0;
    focus._deltaFromBottomBound = 100;
    return Engine::RectOf(Engine::CreateUIChild(area.gameObject(), "Target"));
}

TEST_F(CardSelectionTest, ACardIsInViewUpToFiveHundredthsPastEitherBoundAndNoFurther) {
    Open();
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    std::vector<bool> outcomes;
    focus->OnFocusCompleted += [&outcomes](bool success) { outcomes.push_back(success); };
    Engine::RectTransform& target = OriginView(*focus);
    const Engine::RectTransform& area = *focus->_scrollRectTransform;
    const struct {
        float y;
        bool inView;
    } cases[] = {{0.04F, true}, {0.05F, false}, {0.06F, false}, {-0.04F, true}, {-0.05F, false}, {-0.06F, false}};
    Engine::RectTransform& content = *focus->_scrollRectContentTransform;
    const Engine::Vector2 rest = content.anchoredPosition();
    for (const auto& c : cases) {
        target.setLocalPosition({0, c.y, 0});
        ASSERT_EQ(area.InverseTransformPoint(target.position()).y, c.y) << "the case sits where it says";
        outcomes.clear();
        focus->Focusing(&target);
        // Out of view the list moves (a move under a unit lands at once) or starts its scroll.
        const bool moved = content.anchoredPosition() != rest || focus->Scrolling();
        EXPECT_EQ(moved, !c.inView) << c.y;
        if (c.inView) {
            EXPECT_EQ(outcomes, std::vector<bool>{true}) << c.y;
        }
        focus->StopFocusing();
        content.setAnchoredPosition(rest);
    }
}

TEST_F(CardSelectionTest, AFocusMoveOfAUnitOrLessLandsAtOnceAndALongerOneScrolls) {
    Open();
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    std::vector<bool> outcomes;
    focus->OnFocusCompleted += [&outcomes](bool success) { outcomes.push_back(success); };
    // A card d above the view asks the list to move by d.
    Engine::RectTransform& target = OriginView(*focus);
    Engine::RectTransform& content = *focus->_scrollRectContentTransform;
    const struct {
        float above;
        bool atOnce;
    } cases[] = {{0.99F, true}, {1.0F, true}, {1.01F, false}};
    for (const auto& c : cases) {
        content.setAnchoredPosition({0, 0});
        target.setLocalPosition({0, c.above, 0});
        outcomes.clear();
        focus->Focusing(&target);
        EXPECT_EQ(outcomes, c.atOnce ? std::vector<bool>{true} : std::vector<bool>{}) << c.above;
        EXPECT_EQ(focus->Scrolling(), !c.atOnce) << c.above;
        if (c.atOnce) {
            EXPECT_EQ(content.anchoredPosition().y, c.above) << "set on its destination";
        }
        focus->StopFocusing();
    }
}

TEST_F(CardSelectionTest, AFocusPastTheListsEndEndsWhereTheListHoldsIt) {
    Open();
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    Engine::RectTransform& content = *focus->_scrollRectContentTransform;
    // Where the list is at the moment the focus reports.
    std::vector<std::pair<bool, float>> outcomes;
    focus->OnFocusCompleted += [&outcomes, &content](bool success) {
        outcomes.emplace_back(success, content.anchoredPosition().y);
    };
    // Far below the list's end: the list cannot bring it up, and holds at its end.
    Engine::RectTransform& view = Engine::RectOf(View("own")->gameObject());
    view.setPosition({0, -100000, 0});
    focus->Focusing(&view);
    ASSERT_TRUE(focus->Scrolling());
    Frames(200, 0.02);
    EXPECT_FALSE(focus->Scrolling());
    ASSERT_EQ(outcomes.size(), 1U);
    EXPECT_TRUE(outcomes[0].first) << "as far in view as it can come";
    // The unreachable place is some 100000 down the list.
    EXPECT_LT(outcomes[0].second, 50000) << "left where the list holds it, not put on the unreachable place";
}

TEST_F(CardSelectionTest, TheFocusScrollsOnlyForACardNotWhollyInTheCollectionsView) {
    Open();
    auto* focus = canvas.GetComponentInChildren<FocusingToCardController>(true);
    std::vector<bool> outcomes;
    focus->OnFocusCompleted += [&outcomes](bool success) { outcomes.push_back(success); };
    Engine::RectTransform& content = *focus->_scrollRectContentTransform;
    const Engine::Vector2 top = content.anchoredPosition();
    // The first card of the list, under its heading.
    Tap("spare");
    EXPECT_EQ(outcomes, (std::vector<bool>{true}));
    EXPECT_FALSE(focus->Scrolling());
    EXPECT_EQ(content.anchoredPosition(), top);
    Tap("spare");

    // Centred on the bottom edge of the view: half of it is cut off.
    Engine::RectTransform& view = Engine::RectOf(View("own")->gameObject());
    const Engine::RectTransform& area = *focus->_scrollRectTransform;
    view.setPosition(area.TransformPoint(Engine::Vector3{0, area.rect().yMin(), 0}));
    outcomes.clear();
    focus->Focusing(&view);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(focus->Scrolling());
}

TEST_F(CardSelectionTest, TheSingleChoiceGroupUnselectsEveryOtherSelectorEvenWhenChoosingTheSameAgain) {
    Engine::GameObject& root = Engine::CreateUIChild(canvas, "Group");
    auto* group = root.AddComponent<CardSelectionGroup>();
    std::vector<CardSelector*> selectors;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        auto* selector = Engine::CreateUIChild(root, "S" + std::to_string(i)).AddComponent<CardSelector>();
        selector->OnSelected += [&events, i](CardSelector*) { events.push_back("+" + std::to_string(i)); };
        selector->OnUnselected += [&events, i](CardSelector*) { events.push_back("-" + std::to_string(i)); };
        group->AddCard(selector);
        selectors.push_back(selector);
    }
    selectors[1]->ClickHandler();
    selectors[1]->ClickHandler();
    EXPECT_EQ(events, (std::vector<std::string>{"-0", "-2", "+1", "-0", "-2", "+1"}));
}

} // namespace
} // namespace VT::MainMenu
