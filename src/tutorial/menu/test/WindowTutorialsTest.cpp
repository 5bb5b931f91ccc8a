/*
 * Runs the menu tutorials on real UI objects under a hand-driven clock, so that waits, scrolls and
 * countdowns are checked on both sides of their limits without real time passing. A base fixture
 * owns the clock, the runtime, a canvas and a presenter that records what the guide is asked to
 * do; derived fixtures add one window or view with its tutorial and count the callbacks it raises.
 * A test calls the tutorial, lets frames run, then reads the counters, the recorded actions and
 * the positions of UI objects. Callbacks capture the fixture, so what they touch lives as long as
 * the test.
 */
#include "tutorial/menu/WindowTutorials.h"
#include "tutorial/menu/TutorialPresentation.h"

#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/collection/CardButtons.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/RewardItems.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/widgets/ScrollRectEx.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/MetaFixture.h"
#include "tutorial/menu/test/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VT::MainMenu::Tutorial {
namespace {

struct CountingCollectionPresenter final : Shell::ICollectionsWindowPresenter {
    // Open does not raise this flag; a test sets it by hand to say that the window is open. Opens
    // therefore counts calls, and a tutorial that ignored IsOpen would show up as one call too
    // many.
    bool Open_ = false;
    int Opens = 0;
    bool IsOpen() const override { return Open_; }
    void Open() override { ++Opens; }
    void OpenImmediately() override { ++Opens; }
    void Close() override {}
    void WindowShown() override {}
};

// Members are built in the order written and destroyed in reverse: the clock exists before the
// runtime takes it, the canvas is created with the runtime in place, and the presenter goes before
// the runtime does. Anything that listens to the presenter has to be gone by then.
struct WindowTutorialsTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    TutorialTesting::RecordingPresenter presenter;
    Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");

    WindowTutorialsTest() { canvas.AddComponent<Engine::Canvas>(); }
    // Runs whole frames of a sixtieth of a second and drops any fraction: 2.0 seconds are 120
    // frames, and less than a sixtieth runs none. Tests stay about 0.05 seconds clear of a limit
    // so that a frame more or less does not change the result.
    void Frames(double seconds) { runtime.RunFrames(static_cast<int>(seconds * 60), 1.0 / 60); }
};

// The collection as the client builds it, holding the tutorial card.
struct CollectionWindowTutorialTest : WindowTutorialsTest {
    std::shared_ptr<ProfileModel> profile = std::make_shared<ProfileModel>();
    CollectionsWindow* window = nullptr;
    CollectionWindowTutorial* tutorial = nullptr;
    int scrolled = 0;
    int stayed = 0;

    CollectionWindowTutorialTest() {
        // The id 200013 ties together this registry record, the card the profile owns and the
        // later lookups in the window. A change to one of them has to be made in the others.
        Asset("DataContainers/Server/Cards/200013", "VT.DataContainers.WeaponCardServerData",
              R"("Id": "200013", "NameId": "NAME_200013", "Rarity": 1, "ManaCost": 2, "UnlockedInLeague": 0)");
        Reload();
        DataContainers::ProfileData data;
        data.Tutorial_Big_State = 10;
        DataContainers::CardData card;
        card.Id = "200013";
        card.Count = 1;
        data.CardsIds = std::vector<DataContainers::CardData>{card};
        // Five decks, deck0 to deck4, with nothing but their ids filled in, so the card is owned
        // without being put in a deck here.
        std::vector<DataContainers::CardSetData> sets(5);
        for (std::size_t i = 0; i < sets.size(); ++i) {
            sets[i].GUID = "deck" + std::to_string(i);
        }
        data.ActiveCardsSet = sets;
        profile->UpdateFrom(data);
        // The filled profile becomes the current one before the window is added, so the collection
        // finds the card from its first frame on.
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
        window = &AddCollectionsWindow(canvas);
        tutorial = window->gameObject().AddComponent<CollectionWindowTutorial>();
        // The links and callbacks are set by hand here. The two counters tell the end of a scroll
        // and the stay hint apart, so a test can also show that one of them did not fire.
        tutorial->_tutorialSystem = &presenter;
        tutorial->_collectionMainTransform = window->ScrollRect()->content();
        tutorial->_onCollectionSrcollEnd.emplace_back([this] { ++scrolled; });
        tutorial->_onStayedInCollectionWindow.emplace_back([this] { ++stayed; });
    }
    // The built collection's content, taller than the window as a full collection is.
    Engine::RectTransform& TallContent() {
        // The first frames let the window build and lay itself out. The fitter is turned off
        // before the height is set, because it would otherwise size the content to its children
        // again and undo the 5000. The last frames let the scroll take up the new height.
        Frames(0.1);
        Engine::RectTransform* content = window->ScrollRect()->content();
        content->gameObject().GetComponent<Engine::ContentSizeFitter>()->setEnabled(false);
        content->setSizeDelta({content->sizeDelta().x, 5000.0F});
        Frames(0.1);
        return *content;
    }
};

// The wait is four seconds: at 3.95 nothing has come, at 4.05 the hint has. HintShowed then makes
// the next GoToBattleWindowDelay answer within the call, while the restart waits in full whatever
// was shown before.
TEST_F(CollectionWindowTutorialTest, TheStayHintComesFourSecondsOnUnlessACardIsBeingReadAndAtOnceOnceGiven) {
    tutorial->GoToBattleWindowDelay();
    Frames(3.95);
    EXPECT_EQ(stayed, 0);
    Frames(0.1);
    EXPECT_EQ(stayed, 1);
    EXPECT_TRUE(tutorial->HintShowed());

    tutorial->GoToBattleWindowDelay();
    EXPECT_EQ(stayed, 2) << "given once, it comes back at once";
    tutorial->GoToBattleWindowDelayRestart();
    EXPECT_EQ(stayed, 2) << "a restart waits again";
    // The first restart is 5.95 seconds old when the count is checked below, so it would have
    // fired had it still been running. The second is 3.95 seconds old and fires with the next 0.1,
    // which gives one hint for two restarts.
    Frames(2.0);
    tutorial->GoToBattleWindowDelayRestart();
    Frames(3.95);
    EXPECT_EQ(stayed, 2) << "a new wait replaces the running one";
    Frames(0.1);
    EXPECT_EQ(stayed, 3);

    tutorial->GoToBattleWindowDelayRestart();
    // Two seconds before the stop and three after it make five, more than the wait, so a wait that
    // survived the stop would be counted.
    Frames(2.0);
    tutorial->GoToBattleWindowDelayStop();
    Frames(3.0);
    EXPECT_EQ(stayed, 3) << "stopped";

    // The tutorial is handed no card window; it is reached through the shared Instance, which has
    // to be set before the wait begins.
    auto* info = Engine::CreateUIObject("CardInfo").AddComponent<CardInfoWindow>();
    CardInfoWindow::Instance(info);
    info->Opened = true;
    tutorial->GoToBattleWindowDelay();
    Frames(4.1);
    EXPECT_EQ(stayed, 3) << "reading a card";
    // HintShowed was true earlier in this test, so this also shows that it has been lowered since.
    // A hint held back by an open card does not count as given.
    EXPECT_FALSE(tutorial->HintShowed());
    info->Opened = false;
    tutorial->GoToBattleWindowDelay();
    Frames(4.1);
    EXPECT_EQ(stayed, 4);
}

TEST_F(CollectionWindowTutorialTest, TheWindowOpensUnlessOpenAndTheCardIsBroughtIntoViewOnceTheWindowIsBuilt) {
    CountingCollectionPresenter windows;
    tutorial->_collectionsWindowPresenter = &windows;
    tutorial->OpenCollectionWindow();
    // The second call has to see an open window. The presenter's Open leaves the flag alone, so
    // without this line both calls would be counted.
    windows.Open_ = true;
    tutorial->OpenCollectionWindow();
    EXPECT_EQ(windows.Opens, 1);

    // The test rests on a window that is not built yet, so no frame may run before this point. In
    // a built window the scroll would take place within the call and the wait would go untested.
    ASSERT_FALSE(window->Initialized());
    // A bare rectangle takes the place of the collection's own content, so its position changes by
    // the tutorial's hand and not by the window's layout.
    auto& content = Engine::RectOf(Engine::CreateUIChild(canvas, "Content"));
    tutorial->_collectionMainTransform = &content;
    tutorial->_scrollToCardY = 40.0F;
    tutorial->ScrollToCardImmediately();
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0.0F) << "not before the window is built";
    Frames(0.2);
    ASSERT_TRUE(window->Initialized());
    EXPECT_FLOAT_EQ(content.anchoredPosition().y, 40.0F);
}

TEST_F(CollectionWindowTutorialTest, TheCollectionScrollsUpFromItsBottomAndItsContentToTheCard) {
    Engine::ScrollRect* scroll = window->ScrollRect();
    Engine::RectTransform* content = &TallContent();
    // Starting 7 to the side makes the horizontal rule visible: the animated scroll ends at x 0,
    // while the immediate one further down leaves the 7 as it was.
    content->setAnchoredPosition({7.0F, 0.0F});
    tutorial->_scrollToCardY = 120.0F;
    tutorial->_scrollToCardDelay = 0.5F;
    tutorial->_scrollToCardDuration = 1.0F;
    tutorial->ScrollToCard();
    Frames(0.45);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0F) << "after its delay";
    // 1.05 seconds in, the half-second delay is over and 0.55 of the one-second movement is done,
    // so the content is strictly between start and end. After one more second the movement, due to
    // end at 1.5, is complete and its callback has come once.
    Frames(0.6);
    EXPECT_GT(content->anchoredPosition().y, 0.0F);
    EXPECT_LT(content->anchoredPosition().y, 120.0F);
    EXPECT_EQ(scrolled, 0);
    Frames(1.0);
    EXPECT_EQ(scrolled, 1);
    EXPECT_EQ(content->anchoredPosition(), (Engine::Vector2{0.0F, 120.0F})) << "put at its end, at the left";

    content->setAnchoredPosition({7.0F, 0.0F});
    // With the window built, the immediate scroll is finished when the call returns, with no
    // frames needed, and it raises no end callback.
    tutorial->ScrollToCardImmediately();
    EXPECT_EQ(content->anchoredPosition(), (Engine::Vector2{7.0F, 120.0F})) << "its width place kept";
    EXPECT_EQ(scrolled, 1);

    // A normalized position of 0 is the bottom and 1 the top. StartScroll jumps to the bottom at
    // once, waits 0.75 seconds and scrolls for 2.5, so it ends at 3.25: 3.1 is too early and 3.4
    // is past it.
    tutorial->StartScroll();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0F);
    Frames(3.1);
    EXPECT_EQ(scrolled, 1) << "three quarters of a second and two and a half of scrolling";
    Frames(0.3);
    EXPECT_EQ(scrolled, 2);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0F);
}

TEST_F(CollectionWindowTutorialTest, TheHeightToTheCardPutsItInTheViewsMiddleWithinTheScrollsReach) {
    Engine::ScrollRect* scroll = window->ScrollRect();
    Engine::RectTransform* content = &TallContent();
    // Both ends of the scroll are measured as content heights, the unit ScrollToCardY answers in.
    // They serve below as the limits that its result is held to.
    scroll->setVerticalNormalizedPosition(1.0F);
    const float top = content->anchoredPosition().y;
    scroll->setVerticalNormalizedPosition(0.0F);
    const float bottom = content->anchoredPosition().y;
    scroll->setVerticalNormalizedPosition(1.0F);
    // Content no taller than its view would give the same height for both ends, and the checks of
    // the limits would then pass without proving anything.
    ASSERT_NE(top, bottom);
    EXPECT_FLOAT_EQ(ScrollToCardY(*window, "missing"), top) << "no card: where the content is";

    const auto pair = window->Creator()->GetCardModelView("200013");
    // The card's place in the grid: its view follows it from a list of its own.
    ASSERT_TRUE(pair && pair->Model);
    Engine::RectTransform& card = *Engine::AsRect(&pair->Model->transform());
    Engine::RectTransform& view = *scroll->viewport();
    // Corners 0 and 2 lie diagonally opposite, so the mean of their heights is the card's middle.
    // Taking them into the view's space makes it comparable with the view's own centre, wherever
    // the canvas lies.
    const auto middleInView = [&card, &view] {
        const auto corners = card.GetWorldCorners();
        return (view.InverseTransformPoint(corners[0]).y + view.InverseTransformPoint(corners[2]).y) / 2;
    };
    // The card moved a long way down the content, then past its bottom.
    const Engine::Vector3 placed = card.localPosition();
    // Heights grow upwards, so taking 2000 away moves the card down. That is far enough to need
    // scrolling and still within the 5000 of the content, so neither limit comes into play.
    card.setLocalPosition({placed.x, placed.y - 2000.0F, placed.z});
    const float y = ScrollToCardY(*window, "200013");
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, top) << "the content is put back";
    // ScrollToCardY works the height out and leaves the content where it was. The test applies the
    // result itself to see whether the card really lands in the middle.
    content->setAnchoredPosition({content->anchoredPosition().x, y});
    EXPECT_NEAR(middleInView(), view.rect().center().y, 0.5F);
    // 20000 is far beyond the content's 5000, so the wanted height lies past the bottom and is cut
    // to it; the same distance upwards is cut to the top. The content still stands at y here, so
    // the answer does not hang on the present scroll position.
    card.setLocalPosition({placed.x, placed.y - 20000.0F, placed.z});
    EXPECT_FLOAT_EQ(ScrollToCardY(*window, "200013"), bottom) << "no further than the scroll reaches";
    card.setLocalPosition({placed.x, placed.y + 20000.0F, placed.z});
    EXPECT_FLOAT_EQ(ScrollToCardY(*window, "200013"), top);
}

TEST_F(CollectionWindowTutorialTest, TheCardButtonsAndTheTutorialCardLiftAboveTheShadeAndComeBack) {
    // The buttons holder and the card's view are looked up below, so the window needs its frames
    // to build first.
    Frames(0.2);
    Engine::GameObject& layer = Engine::CreateUIChild(canvas, "Lift");
    auto* buttons = layer.AddComponent<TutorialChangeCardButtonsParent>();
    buttons->_parentTransform = &layer.transform();
    auto* card = layer.AddComponent<TutorialChangeCardViewParent>();
    card->_newParent = &layer.transform();
    card->_cardId = "200013";

    // The true includes inactive children, so the controller is found even while the buttons are
    // hidden.
    Engine::GameObject* holder =
        window->gameObject().GetComponentInChildren<CardButtonsController>(true)->_buttonsHolder.Get();
    ASSERT_NE(holder, nullptr);
    Engine::Transform* holderParent = holder->transform().parent();
    buttons->ChangeParent();
    EXPECT_EQ(holder->transform().parent(), &layer.transform());
    // A lift that noted the current parent every time would note the layer here, and the reset
    // would leave the holder there. The parent from before the first lift has to be the one
    // remembered.
    buttons->ChangeParent();
    buttons->ResetParent();
    EXPECT_EQ(holder->transform().parent(), holderParent) << "back where it was, a second lift notwithstanding";

    const auto pair = window->Creator()->GetCardModelView("200013");
    ASSERT_TRUE(pair && pair->View);
    Engine::Transform& view = pair->View->transform();
    // The local position is what survives the lift, not the place on the screen: under a layer
    // that lies elsewhere the card would appear elsewhere.
    const Engine::Vector3 local = view.localPosition();
    card->ChangeParent();
    EXPECT_EQ(view.parent(), &layer.transform());
    EXPECT_EQ(view.localPosition(), local) << "its local placement kept";
    card->ResetParent();
    EXPECT_EQ(view.parent(), window->Creator()->CardListViewTransform());
}

struct ChestHarvestWindowTutorialTest : WindowTutorialsTest {
    Lootbox::ChestHarvestWindow* window = nullptr;
    ChestHarvestWindowTutorial* tutorial = nullptr;
    int blocked = 0;
    int active = 0;

    ChestHarvestWindowTutorialTest() {
        Card("common", 0);
        Card("rare", 1);
        Card("epic", 2);
        Reload();
        Engine::GameObject& object = Engine::CreateUIChild(canvas, "ChestHarvestWindow");
        window = object.AddComponent<Lootbox::ChestHarvestWindow>();
        tutorial = object.AddComponent<ChestHarvestWindowTutorial>();
        tutorial->_tutorialSystem = &presenter;
        tutorial->_blockEpicCardActions.emplace_back([this] { ++blocked; });
        tutorial->_tutorialIsActive.emplace_back([this] { ++active; });
    }
    // Each call adds a fresh page to the canvas, so no state carries over from one shown reward to
    // the next.
    Lootbox::CardsRewardItem& Page(const std::string& card) {
        auto* page = Engine::CreateUIChild(canvas, "Page " + card).AddComponent<Lootbox::CardsRewardItem>();
        page->Initialize(1, RegistryData::GetDataById<DataContainers::CardServerData>(card), false);
        return *page;
    }
};

TEST_F(ChestHarvestWindowTutorialTest, OnlyAnEpicCardFromATutorialChestHasTheGuideSpeakTwoSecondsLater) {
    // The active callback comes with each activation, but the listener is attached once. A double
    // listener would make blocked 2 in the first case of the table.
    tutorial->ActivateRewardListener(true);
    tutorial->ActivateRewardListener(true);
    EXPECT_EQ(active, 2);
    struct Case {
        const char* chest;
        const char* card;
        bool speaks;
    };
    // The cases vary the chest and the card separately: 400014 and 400015 speak for an epic card,
    // 400013 does not even for that one, and a rare or common card stays silent in a chest that
    // would otherwise speak.
    const Case cases[] = {{"400014", "epic", true},
                          {"400015", "epic", true},
                          {"400013", "epic", false},
                          {"400014", "rare", false},
                          {"400015", "common", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.chest) + " " + c.card);
        blocked = 0;
        presenter.Actions.clear();
        window->OnRewardItemShowed.Invoke(c.chest, Page(c.card));
        EXPECT_EQ(blocked, c.speaks ? 1 : 0) << "heard once however often activated";
        // The blocking callback comes with the reward itself, while the guide follows two seconds
        // later: nothing at 1.95, the text at 2.05.
        Frames(1.95);
        EXPECT_TRUE(presenter.Actions.empty());
        Frames(0.1);
        EXPECT_EQ(presenter.Actions,
                  c.speaks ? std::vector<std::string>{"SetText_EpicCard"} : std::vector<std::string>{});
    }
    // The chest is one that speaks, so the kind of reward alone decides. blocked is not cleared
    // here: it is 0 because the table ends with a silent case, which a reordering of the table has
    // to keep.
    auto* reward = Engine::CreateUIChild(canvas, "Soft").AddComponent<Lootbox::CurrencyRewardItem>();
    window->OnRewardItemShowed.Invoke("400014", *reward);
    EXPECT_EQ(blocked, 0) << "not a card";

    // One deactivation ends the listening although it was activated twice; activations are not
    // counted. The frames run afterwards also give the currency reward above time to speak, so the
    // empty list covers both.
    tutorial->ActivateRewardListener(false);
    window->OnRewardItemShowed.Invoke("400014", Page("epic"));
    Frames(2.1);
    EXPECT_EQ(blocked, 0) << "no longer listening";
    EXPECT_TRUE(presenter.Actions.empty());
}

TEST_F(WindowTutorialsTest, AnEpicCardsPageTakesNoTapUntilTheGuideSpeaksAboutItAndNoCloseKeepsItHeld) {
    Card("epic", 2);
    Card("rare", 1);
    Reload();
    Engine::GameObject& object = Engine::CreateUIChild(canvas, "ChestHarvestWindow");
    auto* window = object.AddComponent<Lootbox::ChestHarvestWindow>();
    // The helper gets just the canvas and the presenter, so the window has to be on the canvas
    // before this call.
    ChestHarvestWindowTutorial* tutorial = AddChestHarvestWindowTutorial(canvas, presenter);
    ASSERT_NE(tutorial, nullptr);
    tutorial->ActivateRewardListener(true);
    const auto page = [this](const std::string& card) -> Lootbox::CardsRewardItem& {
        auto* item = Engine::CreateUIChild(canvas, "Page " + card).AddComponent<Lootbox::CardsRewardItem>();
        item->Initialize(1, RegistryData::GetDataById<DataContainers::CardServerData>(card), false);
        return *item;
    };
    window->OnRewardItemShowed.Invoke("400015", page("rare"));
    EXPECT_FALSE(window->TapsHeld) << "only an epic card waits for the guide";
    window->OnRewardItemShowed.Invoke("400015", page("epic"));
    EXPECT_TRUE(window->TapsHeld);
    Frames(2.1);
    ASSERT_EQ(presenter.Actions, std::vector<std::string>{"SetText_EpicCard"});
    // The presenter records an action's name and leaves it at that. Invoking Run plays the guide's
    // part, and this is what the tutorial listens to for letting the taps go.
    presenter.Run.Invoke("SetText_EpicCard");
    EXPECT_FALSE(window->TapsHeld) << "the guide has spoken";

    // This time the window closes before the two seconds are over and before the guide has spoken,
    // so the close alone has to release the taps.
    window->OnRewardItemShowed.Invoke("400014", page("epic"));
    ASSERT_TRUE(window->TapsHeld);
    window->OnWindowClosed.Invoke();
    EXPECT_FALSE(window->TapsHeld);
    // Its action listener goes before the fixture's presenter does.
    Engine::Object::DestroyImmediate(&object);
}

struct TapCheckerTest : WindowTutorialsTest {
    TapCheckerView* view = nullptr;
    Engine::Image* catcher = nullptr;
    int tapped = 0;
    Engine::PointerEventData pointer;

    TapCheckerTest() {
        Engine::GameObject& object = Engine::CreateUIChild(canvas, "TapChecker");
        catcher = object.AddComponent<Engine::Image>();
        view = object.AddComponent<TapCheckerView>();
        view->_tapToContinueGroup = Engine::CreateUIChild(object, "Prompt").AddComponent<Engine::CanvasGroup>();
        Engine::GameObject& timer = Engine::CreateUIChild(object, "Timer");
        view->_timerTransform = &Engine::RectOf(timer);
        view->_progressImage = timer.AddComponent<Engine::Image>();
        view->_timerText = Engine::CreateUIChild(timer, "Count").AddComponent<Engine::Text>();
        // The dash is no number, so a label that still shows it has not been written by the
        // countdown.
        view->_timerText->setText("-");
        view->_onPointerDownEvent.emplace_back([this] { ++tapped; });
        // The view needs frames to start; by then it has turned its image off, which the first
        // check of the countdown test relies on.
        Frames(0.1);
    }
    // The labels shown, a change at a time, over the seconds.
    std::vector<std::string> Labels(double seconds) {
        // Frames of 0.02 seconds, 50 to the second. The first entry is the label after the first
        // frame, changed or not, and later ones are added on a change: a label that stays at the
        // dash gives one dash.
        std::vector<std::string> shown;
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            runtime.RunFrames(1, 0.02);
            if (shown.empty() || shown.back() != view->_timerText->text()) {
                shown.push_back(view->_timerText->text());
            }
        }
        return shown;
    }
};

TEST_F(TapCheckerTest, TheCountdownShowsEachWholeSecondLeftAndOnlyAfterItATapGoesThroughOnce) {
    EXPECT_FALSE(catcher->enabled()) << "touches go through until it is activated";
    view->Activate(3.0F);
    EXPECT_TRUE(catcher->enabled());
    EXPECT_TRUE(view->_timerText->enabled());
    // A number stands for the second that is running out: 2.98 left shows 3, 1.5 would show 2 and
    // 0.5 shows 1. No 0 is written, so the last label stays 1 when the countdown ends.
    runtime.RunFrames(1, 0.02);
    EXPECT_EQ(view->_timerText->text(), "3") << "as soon as less than three seconds are left";
    view->OnPointerDown(pointer);
    EXPECT_EQ(tapped, 0) << "not before the countdown ends";
    // With the frame above this makes about 2.92 seconds, so the countdown is just short of its
    // end. The 0.2 that follow carry it over.
    EXPECT_EQ(Labels(2.9), (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(view->WaitingTap());
    EXPECT_EQ(Labels(0.2), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(view->WaitingTap());
    EXPECT_FALSE(view->_timerText->enabled());
    // The first tap is passed on and turns both the object and its image off, so the second finds
    // nobody waiting.
    view->OnPointerDown(pointer);
    view->OnPointerDown(pointer);
    EXPECT_EQ(tapped, 1);
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_FALSE(catcher->enabled());

    view->_timerText->setText("-");
    // The last tap left the object inactive, so Activate has to bring it back as well as start a
    // new count. From 3.5 the dash stays for half a second, until fewer than 3 are left.
    view->Activate(3.5F);
    EXPECT_EQ(Labels(3.6), (std::vector<std::string>{"-", "3", "2", "1"}))
        << "the label waits for the next whole second";
    view->OnPointerDown(pointer);
    EXPECT_EQ(tapped, 2);

    view->_timerText->setText("-");
    view->Activate(0.5F);
    EXPECT_EQ(Labels(1.0), (std::vector<std::string>{"-"})) << "less than a second shows no number";
    view->OnPointerDown(pointer);
    EXPECT_EQ(tapped, 3);

    // Zero seconds is a case of its own: touches are caught, yet the view never begins to wait for
    // a tap, so the tap further down is swallowed.
    view->Activate(0.0F);
    EXPECT_TRUE(catcher->enabled()) << "it catches touches";
    EXPECT_FALSE(view->_timerText->enabled()) << "with no countdown";
    Frames(0.5);
    view->OnPointerDown(pointer);
    EXPECT_EQ(tapped, 3) << "but awaits no tap";
}

TEST_F(TapCheckerTest, ACountdownThatRunsOutToExactlyNothingEnds) {
    // The fixed step is shared by the whole process, so it is kept and put back at the end. The
    // checks between are EXPECTs, which do not leave the test early and so cannot skip the
    // restoring.
    const float step = Engine::Time::fixedDeltaTime();
    Engine::Time::setFixedDeltaTime(0.25F);
    // A quarter is exact in binary, so four steps take 1.0 to exactly 0, which steps of 0.02 need
    // not do. Three steps leave 0.25 and the view still counts; the fourth shows that reaching
    // zero ends it, without going below.
    view->Activate(1.0F);
    runtime.RunFrames(3, 0.25);
    EXPECT_FALSE(view->WaitingTap());
    runtime.RunFrames(1, 0.25);
    EXPECT_TRUE(view->WaitingTap());
    Engine::Time::setFixedDeltaTime(step);
}

TEST_F(TapCheckerTest, TheCountdownsLinesSitCloserForARussianDevice) {
    const char* was = std::getenv("LC_ALL");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // the pointer is just compared with null, to tell an unset variable from an empty one.
    const std::string saved = was ? was : "";
    for (const auto& [locale, spacing] : {std::pair{"ru_RU.UTF-8", -6.0F}, std::pair{"en_US.UTF-8", 0.0F}}) {
        SCOPED_TRACE(locale);
        setenv("LC_ALL", locale, 1);
        // Each locale gets a view of its own, created after the variable is set, so that the view
        // starts under that locale.
        Engine::GameObject& object = Engine::CreateUIChild(canvas, "Checker");
        object.AddComponent<Engine::Image>();
        auto* checker = object.AddComponent<TapCheckerView>();
        checker->_timerText = Engine::CreateUIChild(object, "Count").AddComponent<Engine::Text>();
        // Neither expected value is 3, so both cases show that the view writes the spacing itself,
        // the 0 for English included.
        checker->_timerText->setLineSpacing(3.0F);
        runtime.RunFrames(1, 0.02);
        EXPECT_FLOAT_EQ(checker->_timerText->lineSpacing(), spacing);
    }
    if (was) {
        setenv("LC_ALL", saved.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

} // namespace
} // namespace VT::MainMenu::Tutorial
