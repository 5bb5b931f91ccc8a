#include "tutorial/menu/TutorialUnit.h"

#include "app/StageTransitions.h"
#include "core/scene/Mover.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/localization/LocalizedText.h"
#include "data/meta/ChestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "engine/ui/UiLayout.h"
#include "menu/cards/collection/CardGrid.h"
#include "menu/cards/collection/CollectionsWindow.h"
#include "menu/cards/collection/Decks.h"
#include "menu/cards/info/CardInfoWindow.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "menu/chests/ChestInfoWindow.h"
#include "menu/chests/ChestSlots.h"
#include "menu/league/leagues/BattleWindowRating.h"
#include "menu/league/play/PlayButton.h"
#include "menu/league/trophyroad/TrophyRoadHelper.h"
#include "menu/league/trophyroad/TrophyRoadScroll.h"
#include "menu/league/trophyroad/TrophyRoadWindow.h"
#include "menu/profile/ChangeNameWindow.h"
#include "menu/shell/AnimatedPointer.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/TutorialAnalyticObserver.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/play/PlayViews.h"
#include "menu/shop/StoreUnit.h"
#include "menu/shop/daily_offers/DailyOfferController.h"
#include "menu/shop/daily_offers/DailyOfferViews.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/daily/DailyOfferOperations.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "tutorial/battle/NextTutorial.h"
#include "tutorial/menu/TutorialActions.h"
#include "tutorial/menu/TutorialPresentation.h"
#include "tutorial/menu/WindowTutorials.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace VT::MainMenu::Tutorial {

std::string_view TutorialSystemView::CaptionKey(std::int32_t bigState) {
    if (bigState >= 1 && bigState <= 4) {
        return "TUTORIAL_TXT_ STAGE_ADVANCE";
    }
    if (bigState == 5 || bigState == 6) {
        return "TUTORIAL_TXT_ STAGE_SHOWDOWN";
    }
    return "UI_BATTLE_BTN_QUICKPLAY";
}

void TutorialSystemView::MainMenuLoadingComplete() {
    for (const auto& callback : _mainMenuLoaded) {
        if (callback) {
            callback();
        }
    }
}

void TutorialSystemView::OnTutorialBigStateChanged(std::int32_t stepId) {
    if (Engine::Text* text = _tutorialStepText.Get()) {
        text->setText(Localization::GetText(CaptionKey(stepId)));
    }
}

void TutorialSystemView::ShowWarningText(const std::string& text) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE,
                             std::string(WarningSource), nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

namespace {

// The helper texts the graph's actions show, by action id.
constexpr std::pair<std::string_view, std::string_view> HelperTexts[] = {
    {"ShowHelper_Welcome", "TUTORIAL_HELPER_WELCOME"},
    {"ShowHelper_UnlockTome", "TUTORIAL_HELPER_UNLOCK_TOME"},
    {"ShowHelper_NewCards", "TUTORIAL_HELPER_NEW_CARDS"},
    {"ShowHelper_UpgradeCard", "TUTORIAL_HELPER_UPGRADE_CARD"},
    {"ShowHelper_DeckSlot", "TUTORIAL_HELPER_DECK_SLOT"},
    {"ShowHelper_PlayButton", "TUTORIAL_HELPER_PLAY_BUTTON"},
    {"ShowHelper_TrophyRoad", "TUTORIAL_HELPER_TROPHY_ROAD"},
    {"ShowHelper_Store", "TUTORIAL_HELPER_STORE"},
    {"ShowHelper_Goodbye", "TUTORIAL_HELPER_GOODBYE"},
    {ChestHarvestWindowTutorial::EpicCardAction, "TUTORIAL_HELPER_EPIC_CARD"},
};

Engine::GameObject& Panel(Engine::GameObject& parent, const std::string& name, Engine::CanvasGroup*& group) {
    Engine::GameObject& panel = Engine::CreateUIChild(parent, name);
    panel.AddComponent<Engine::Image>();
    group = panel.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    return panel;
}

// A character entering from one side (x of its shown anchors) with its speech panel beside it; a tap on the
// panel is the graph's "HelperTapped".
TutorialPersonPresenter& AddPerson(Engine::GameObject& helper, const std::string& name, float fromX,
                                   TutorialSystemPresenter& presenter) {
    Engine::GameObject& person = Engine::CreateUIChild(helper, name);
    auto* view = person.AddComponent<TutorialPersonView>();
    Engine::CanvasGroup* personGroup = nullptr;
    Engine::CanvasGroup* textGroup = nullptr;
    Engine::GameObject& figure = Panel(person, "Person", personGroup);
    Engine::GameObject& speech = Panel(person, "Speech", textGroup);
    Engine::GameObject& label = Engine::CreateUIChild(speech, "Text");
    view->_text = label.AddComponent<Engine::Text>();
    view->_personPanelRectTr = &Engine::RectOf(figure);
    view->_textPanelRectTr = &Engine::RectOf(speech);
    view->_personCanvasGroup = personGroup;
    view->_textCanvasGroup = textGroup;
    view->_animationData = {.HideDuration = 0.2F,
                            .ShowDuration = 0.3F,
                            .ToAnchorMin = {0.1F, 0.0F},
                            .ToAnchorMax = {0.9F, 0.35F},
                            .PersonFromAnchorMin = {0.1F + fromX, 0.0F},
                            .PersonFromAnchorMax = {0.9F + fromX, 0.35F},
                            .TextFromAnchorMin = {0.1F, -0.35F},
                            .TextFromAnchorMax = {0.9F, 0.0F}};
    Engine::RectOf(figure).setAnchorMin(view->_animationData.PersonFromAnchorMin);
    Engine::RectOf(figure).setAnchorMax(view->_animationData.PersonFromAnchorMax);
    Engine::RectOf(speech).setAnchorMin(view->_animationData.TextFromAnchorMin);
    Engine::RectOf(speech).setAnchorMax(view->_animationData.TextFromAnchorMax);
    auto* tapped = speech.AddComponent<TutorialSendTrigger>();
    tapped->_tutorialSystem = &presenter;
    speech.AddComponent<Engine::Button>()->onClick().AddListener(
        [tapped] { tapped->Send(std::string(HelperTappedTrigger)); });
    auto* character = person.AddComponent<TutorialPersonPresenter>();
    character->_view = view;
    return *character;
}

// How dark the tutorial's shade makes the menu under what a step lifts above it.
constexpr float ShadeAlpha = 0.6F;

void AddPresentation(Engine::GameObject& unit, TutorialSystemPresenter& presenter) {
    // First in the unit: the guides, the arrow and what is lifted draw over it. Taps go through it, to the
    // controls the pointer shows under it.
    Engine::GameObject& shade = Engine::CreateUIChild(unit, std::string(ShadeName));
    Engine::StretchOverParent(shade);
    auto* dim = shade.AddComponent<Engine::Image>();
    dim->setColor({0.0F, 0.0F, 0.0F, ShadeAlpha});
    dim->setRaycastTarget(false);
    shade.SetActive(false);

    Engine::GameObject& helperObject = Engine::CreateUIChild(unit, "TutorialHelper");
    auto* helperView = helperObject.AddComponent<TutorialHelperView>();
    auto* helper = helperObject.AddComponent<TutorialHelperPresenter>();
    helper->_view = helperView;
    helper->_rightPerson = &AddPerson(helperObject, std::string(RightPersonId), 1.0F, presenter);
    helper->_leftPerson = &AddPerson(helperObject, std::string(LeftPersonId), -1.0F, presenter);
    for (const auto& [action, key] : HelperTexts) {
        helperObject.AddComponent<TutorialActionListener>()->Construct(
            &presenter, std::string(action), [helper, text = std::string(key)] { helper->ShowHelper(text); });
    }
    helperObject.AddComponent<TutorialActionListener>()->Construct(&presenter, std::string(HideHelperAction),
                                                                   [helper] { helper->HideHelper(); });

    Engine::GameObject& arrowObject = Engine::CreateUIChild(unit, "TutorialArrow");
    Engine::GameObject& icon = Engine::CreateUIChild(arrowObject, "Icon");
    auto* arrowView = arrowObject.AddComponent<TutorialArrowView>();
    auto* arrowImage = icon.AddComponent<Engine::Image>();
    arrowImage->setRaycastTarget(false);
    arrowImage->setEnabled(false);
    arrowView->_arrowIcon = arrowImage;
    arrowView->_mover = icon.AddComponent<Mover>();
    auto* arrow = arrowObject.AddComponent<TutorialArrowPresenter>();
    arrow->_view = arrowView;
    arrowObject.AddComponent<TutorialActionListener>()->Construct(&presenter, "HideArrow", [arrow] { arrow->Hide(); });

    // The collection's tutorial card and its card buttons lift into the unit's layer, over the shade, which
    // shows while either is lifted. The card's view keeps following its place in the list (its alignment
    // works in world space), under the buttons, and goes back to its place among the list's views.
    Engine::GameObject& lift = Engine::CreateUIChild(unit, "TutorialLift");
    Engine::GameObject& cardHolder = Engine::CreateUIChild(lift, "TutorialCard");
    auto* buttonsLift = lift.AddComponent<TutorialChangeCardButtonsParent>();
    buttonsLift->_parentTransform = &lift.transform();
    auto* cardLift = lift.AddComponent<TutorialChangeCardViewParent>();
    cardLift->_newParent = &cardHolder.transform();
    cardLift->_cardId = std::string(TutorialCardId);
    const auto shadeFollows = [shadeRef = Engine::Ref<Engine::GameObject>(&shade), buttonsLift, cardLift] {
        if (Engine::GameObject* live = shadeRef.Get()) {
            live->SetActive(buttonsLift->Lifted() || cardLift->Lifted());
        }
    };
    auto cardPlace = std::make_shared<int>(-1);
    const auto cardView = [cardLift]() -> Engine::GameObject* {
        CollectionsWindow* window = CollectionsWindow::Instance();
        CardCreator* creator = window ? window->Creator() : nullptr;
        const auto card = creator ? creator->GetCardModelView(cardLift->_cardId) : std::nullopt;
        return card && card->View ? &card->View->gameObject() : nullptr;
    };
    const auto cardList = []() -> Engine::Transform* {
        CollectionsWindow* window = CollectionsWindow::Instance();
        CardCreator* creator = window ? window->Creator() : nullptr;
        return creator ? creator->CardListViewTransform() : nullptr;
    };
    const std::pair<std::string_view, std::function<void()>> lifts[] = {
        {"LiftCardButtons",
         [buttonsLift, shadeFollows] {
             buttonsLift->ChangeParent();
             shadeFollows();
         }},
        {"ResetCardButtons",
         [buttonsLift, shadeFollows] {
             buttonsLift->ResetParent();
             shadeFollows();
         }},
        {"LiftTutorialCard",
         [cardLift, cardPlace, cardView, shadeFollows] {
             Engine::GameObject* card = cardView();
             if (!cardLift->Lifted() && card) {
                 *cardPlace = card->transform().GetSiblingIndex();
                 cardLift->ChangeParent();
             }
             shadeFollows();
         }},
        {"ResetTutorialCard",
         [cardLift, cardPlace, cardView, cardList, shadeFollows] {
             if (cardLift->Lifted()) {
                 cardLift->ResetParent();
                 Engine::GameObject* card = cardView();
                 if (card && *cardPlace >= 0 && card->transform().parent() == cardList()) {
                     card->transform().SetSiblingIndex(*cardPlace);
                 }
             }
             *cardPlace = -1;
             shadeFollows();
         }},
    };
    for (const auto& [id, action] : lifts) {
        lift.AddComponent<TutorialActionListener>()->Construct(&presenter, std::string(id), action);
    }

    // What only the hard part shows is added with the actions that make it.
    auto* objects = unit.AddComponent<TutorialObjectsEnablerView>();
    unit.AddComponent<TutorialObjectsEnablerPresenter>()->_view = objects;
}

// How long the tap catcher's countdown runs when a step asks for it.
constexpr float TapCheckerDelay = 3.0F;
constexpr std::string_view TapCheckedTrigger = "TapChecked";

// The full-screen tap catcher: it lets touches through until a step activates it.
void AddTapChecker(Engine::GameObject& unit, TutorialSystemPresenter& presenter) {
    Engine::GameObject& object = Engine::CreateUIChild(unit, "TapChecker");
    Engine::StretchOverParent(object);
    auto* catcher = object.AddComponent<Engine::Image>();
    catcher->setColor({0.0F, 0.0F, 0.0F, 0.0F});
    auto* view = object.AddComponent<TapCheckerView>();
    Engine::GameObject& prompt = Engine::CreateUIChild(object, "TapToContinue");
    view->_tapToContinueGroup = prompt.AddComponent<Engine::CanvasGroup>();
    view->_tapToContinueGroup->setAlpha(0.0F);
    view->_tapToContinueGroup->setBlocksRaycasts(false);
    prompt.AddComponent<Engine::Text>()->setRaycastTarget(false);
    prompt.AddComponent<LocalizedText>("TUTORIAL_TXT_TAP_TO_CONTINUE");
    Engine::GameObject& timer = Engine::CreateUIChild(object, "Timer");
    view->_timerTransform = &Engine::RectOf(timer);
    view->_progressImage = timer.AddComponent<Engine::Image>();
    view->_progressImage->setRaycastTarget(false);
    Engine::GameObject& count = Engine::CreateUIChild(timer, "Count");
    view->_timerText = count.AddComponent<Engine::Text>();
    view->_timerText->setRaycastTarget(false);
    view->_timerText->setEnabled(false);
    auto* tapped = object.AddComponent<TutorialSendTrigger>();
    tapped->_tutorialSystem = &presenter;
    view->_onPointerDownEvent.emplace_back([tapped] { tapped->Send(std::string(TapCheckedTrigger)); });
    object.AddComponent<TutorialActionListener>()->Construct(&presenter, "ActivateTapChecker",
                                                             [view] { view->Activate(TapCheckerDelay); });
}

// A trigger sent from a menu event, as long as the unit lives.
std::function<void()> Sender(TutorialSendTrigger& trigger, std::string_view id) {
    return [ref = Engine::Ref<TutorialSendTrigger>(&trigger), id = std::string(id)] {
        if (TutorialSendTrigger* live = ref.Get()) {
            live->Send(id);
        }
    };
}

void Listen(Engine::GameObject& object, TutorialSystemPresenter& presenter, std::string_view id,
            std::function<void()> action) {
    object.AddComponent<TutorialActionListener>()->Construct(&presenter, std::string(id), std::move(action));
}

constexpr std::string_view CollectionButtonName = "CollectionButton";

// Sends the trigger when a window whose object carries W opens (or closes).
template <class W>
void OnWindow(Shell::RegisteringPanelController& windows, bool opened, std::function<void()> send) {
    auto handler = [send = std::move(send)](Engine::GameObject* window, bool) {
        if (window && window->GetComponent<W>()) {
            send();
        }
    };
    if (opened) {
        windows.OnWindowOpened += std::move(handler);
    } else {
        windows.OnWindowClosed += std::move(handler);
    }
}

// The collection's steps, the nickname window's and the play button's.
void AddCollectionAndNameTriggers(Engine::GameObject& object, Engine::GameObject& menuCanvas,
                                  TutorialSystemPresenter& presenter, TutorialSendTrigger& trigger) {
    if (auto* windows = menuCanvas.GetComponentInChildren<Shell::RegisteringPanelController>(true)) {
        // The tutorial's nickname window only closes on a name taken.
        OnWindow<MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow>(
            *windows, false, Sender(trigger, NicknameChangedTrigger));
    }
    // The hub's cards tab.
    for (auto* button : menuCanvas.GetComponentsInChildren<Engine::Button>(true)) {
        if (button->gameObject().name() == CollectionButtonName) {
            button->onClick().AddListener(Sender(trigger, CardsTabOpenedTrigger));
        }
    }
    if (auto* info = menuCanvas.GetComponentInChildren<CardInfoWindow>(true)) {
        info->_onUpgradeButtonPressed += Sender(trigger, CardUpgradedTrigger);
    }
    if (auto* collection = menuCanvas.GetComponentInChildren<CollectionsWindow>(true)) {
        collection->_onCardSwappedEvent += Sender(trigger, CardAddedToDeckTrigger);
    }
    for (auto* play : menuCanvas.GetComponentsInChildren<PlayButtonView>(true)) {
        play->OnPlayButtonClicked() += Sender(trigger, PlayButtonPressedTrigger);
    }
    Listen(object, presenter, "OpenNicknameWindow", [] {
        using MainMenuClasses::Controller::ChangeNameWindowClasses::ChangeNameWindow;
        // The collection has no way out while the hard tutorial runs (no close button, the back key is off):
        // the name is taken over the home screen, where the next step points at the play button.
        if (auto* windows = Shell::RegisteringPanelController::Instance()) {
            windows->CloseAllWindows();
        }
        if (ChangeNameWindow* window = ChangeNameWindow::Instance()) {
            // Kept open until a name is taken, the generated one offered.
            window->Open(true, false, true);
        }
    });
}

// The play screen's league standing, which the tutorial's stage caption stands in for while the tutorial runs.
void AddLeagueViewAction(Engine::GameObject& object, Engine::GameObject& menuCanvas, TutorialSystemView& view) {
    auto* action = object.AddComponent<TutorialLeagueViewAction>();
    auto* standing = menuCanvas.GetComponentInChildren<CurrentProfileRating>(true);
    Engine::Transform* battleWindow = standing ? standing->transform().parent() : nullptr;
    if (!battleWindow) {
        return;
    }
    action->_leagueViewObjects.emplace_back(&standing->gameObject());
    Engine::GameObject& tutorialLeague =
        Engine::CreateUIChild(battleWindow->gameObject(), std::string(TutorialLeagueName));
    auto* caption = tutorialLeague.AddComponent<Engine::Text>();
    caption->setRaycastTarget(false);
    view._tutorialStepText = caption;
    tutorialLeague.SetActive(false);
    action->_tutorialLeagueObjects.emplace_back(&tutorialLeague);
}

// The actions that change the profile, and the chest screens' moments the chest steps wait for.
void AddActions(Engine::GameObject& unit, Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter,
                TutorialSystemView& view) {
    Engine::GameObject& object = Engine::CreateUIChild(unit, "TutorialActions");
    auto* trigger = object.AddComponent<TutorialSendTrigger>();
    trigger->_tutorialSystem = &presenter;

    auto* tomes = object.AddComponent<TutorialAddTomeAction>();
    tomes->_tutorialSystem = &presenter;
    tomes->_chestServerData =
        RegistryData::GetDataById<DataContainers::ChestServerData>(std::string(TutorialAddTomeAction::TutorialTome));
    tomes->_onTomeAddedEvent.push_back(Sender(*trigger, TomeAddedTrigger));
    const std::pair<std::string_view, void (TutorialAddTomeAction::*)()> tomeActions[] = {
        {"AddTome_1", &TutorialAddTomeAction::AddTome_1}, {"AddTome_2", &TutorialAddTomeAction::AddTome_2},
        {"AddTome_3", &TutorialAddTomeAction::AddTome_3}, {"AddTome_4", &TutorialAddTomeAction::AddTome_4},
        {"AddTome_5", &TutorialAddTomeAction::AddTome_5}};
    for (const auto& [id, action] : tomeActions) {
        Listen(object, presenter, id, [tomes, action] { (tomes->*action)(); });
    }

    auto* avatar = object.AddComponent<TutorialGetRandomAvatarAction>();
    avatar->_tutorialSystem = &presenter;
    avatar->_onAvatarChanged.push_back(Sender(*trigger, AvatarChangedTrigger));
    Listen(object, presenter, "SetRandomAvatar", [avatar] { avatar->SetRandomAvatar(); });

    // The guide's name for the player until one is chosen, under the guide's speech.
    auto* nickname = object.AddComponent<TutorialChangeNicknameAction>();
    auto* nicknameLabel = Engine::CreateUIChild(object, "TutorialNickname").AddComponent<Engine::Text>();
    // A label only: the menu's taps go through it.
    nicknameLabel->setRaycastTarget(false);
    nickname->_nicknameText = nicknameLabel;
    Listen(object, presenter, "UpdateTutorialNickname", [nickname] { nickname->UpdateTutorialNickname(); });
    AddLeagueViewAction(object, menuCanvas, view);

    for (Lootbox::LootboxView* slot : menuCanvas.GetComponentsInChildren<Lootbox::LootboxView>(true)) {
        slot->_onChestClickedEvent += Sender(*trigger, TomeSlotTappedTrigger);
    }
    if (auto* info = menuCanvas.GetComponentInChildren<Lootbox::ChestInfoWindow>(true)) {
        info->_onTomeResearchStartEvent += Sender(*trigger, TomeUnlockedTrigger);
    }
    if (auto* harvest = menuCanvas.GetComponentInChildren<Lootbox::ChestHarvestWindow>(true)) {
        harvest->_onHarvested += Sender(*trigger, TomeHarvestedTrigger);
    }
    AddCollectionAndNameTriggers(object, menuCanvas, presenter, *trigger);
}

// The hub's buttons the hard tutorial keeps shut until its steps lead there.
constexpr std::string_view LockedHubButtons[] = {"StoreButton",   "CollectionButton", "CustomizationButton",
                                                 "RankButton",    "NewsButton",       "SettingsButton",
                                                 "ProfileButton", "DailyQuestsButton", "TrophyRoadButton"};

void SetHubButtons(Engine::GameObject& menuCanvas, bool interactable, std::string_view only = {}) {
    for (auto* button : menuCanvas.GetComponentsInChildren<Engine::Button>(true)) {
        const std::string& name = button->gameObject().name();
        const bool listed = std::ranges::find(LockedHubButtons, std::string_view(name)) != std::end(LockedHubButtons);
        if (listed && (only.empty() || name == only)) {
            button->setInteractable(interactable);
        }
    }
}

// The hub's lock and the one pointer the steps move from control to control.
void AddMenuGuides(Engine::GameObject& unit, Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter) {
    Engine::GameObject& object = Engine::CreateUIChild(unit, "TutorialGuides");
    const Engine::Ref<Engine::GameObject> canvas(&menuCanvas);
    Listen(object, presenter, "LockMainMenu", [canvas] {
        if (Engine::GameObject* live = canvas.Get()) {
            SetHubButtons(*live, false);
        }
    });
    Listen(object, presenter, "UnlockMainMenu", [canvas] {
        if (Engine::GameObject* live = canvas.Get()) {
            SetHubButtons(*live, true);
        }
    });
    Listen(object, presenter, "UnlockCardsTab", [canvas] {
        if (Engine::GameObject* live = canvas.Get()) {
            SetHubButtons(*live, true, CollectionButtonName);
        }
    });

    auto* guide = object.AddComponent<TutorialPointerGuide>();
    guide->_pointer = &AnimatedPointer::AddMenuPointer(menuCanvas);
    Listen(object, presenter, "HidePointer", [guide] { guide->Hide(); });
    // Each target is looked up when its step runs, and until it is there: the store's tiles and the chest
    // slots change under the menu.
    using Finder = std::function<Engine::GameObject*(Engine::GameObject&)>;
    const auto named = [](std::string_view name) -> Finder {
        return [name](Engine::GameObject& root) -> Engine::GameObject* {
            Engine::Transform* found = root.transform().Find(std::string(name));
            if (found) {
                return &found->gameObject();
            }
            for (auto* node : root.GetComponentsInChildren<Engine::RectTransform>(true)) {
                if (node->gameObject().name() == name) {
                    return &node->gameObject();
                }
            }
            return nullptr;
        };
    };
    const std::pair<std::string_view, Finder> targets[] = {
        {"ShowPointer_CardsTab", named(CollectionButtonName)},
        {"ShowPointer_PlayButton", named("PlayButton")},
        {"ShowPointer_TomeSlot",
         [](Engine::GameObject& root) -> Engine::GameObject* {
             for (auto* slot : root.GetComponentsInChildren<Lootbox::LootboxPresenter>(true)) {
                 if (!slot->GUID().empty()) {
                     return &slot->gameObject();
                 }
             }
             return nullptr;
         }},
        {"ShowPointer_DeckSlot",
         [](Engine::GameObject& root) -> Engine::GameObject* {
             auto* collection = root.GetComponentInChildren<CollectionsWindow>(true);
             const bool any = collection && !collection->SelectedCardSlots().empty();
             return any ? &collection->SelectedCardSlots().front()->gameObject() : nullptr;
         }},
        {"ShowPointer_UnlockButton",
         [](Engine::GameObject&) -> Engine::GameObject* {
             Lootbox::ChestInfoWindow* info = Lootbox::ChestInfoWindow::Instance();
             Lootbox::ChestHarvestButtons* buttons = info ? info->_buttons.Get() : nullptr;
             Engine::Button* button = buttons ? buttons->_acquireButton.Get() : nullptr;
             return button ? &button->gameObject() : nullptr;
         }},
        {"ShowPointer_OpenButton",
         [](Engine::GameObject&) -> Engine::GameObject* {
             Lootbox::ChestInfoWindow* info = Lootbox::ChestInfoWindow::Instance();
             Lootbox::ChestHarvestButtons* buttons = info ? info->_buttons.Get() : nullptr;
             Engine::Button* button = buttons ? buttons->_unlockButton.Get() : nullptr;
             return button ? &button->gameObject() : nullptr;
         }},
        {"ShowPointer_UpgradeButton",
         [](Engine::GameObject&) -> Engine::GameObject* {
             CardInfoWindow* info = CardInfoWindow::Instance();
             CardInfoScrollViewCell* cell = info ? info->ActiveCell() : nullptr;
             return cell ? cell->_cardUpgradeButton.Get() : nullptr;
         }},
        {"ShowPointer_CloseButton",
         [](Engine::GameObject& root) -> Engine::GameObject* {
             auto* road = root.GetComponentInChildren<TrophyRoadWindowView>(true);
             Engine::GameObject* window = road ? road->_window.Get() : nullptr;
             Engine::Transform* close = window ? window->transform().Find("Close") : nullptr;
             return close ? &close->gameObject() : nullptr;
         }},
        {"ShowPointer_FreeGift",
         [](Engine::GameObject& root) -> Engine::GameObject* {
             auto* store = root.GetComponentInChildren<Shop::StoreUnit>(true);
             Shop::StoreSectionPresenter* daily = store ? store->_dailyOffers.Get() : nullptr;
             const bool any = daily && !daily->GetItemPresenters().empty() && daily->GetItemPresenters().front();
             return any ? &daily->GetItemPresenters().front()->gameObject() : nullptr;
         }},
    };
    for (const auto& [id, find] : targets) {
        Listen(object, presenter, id, [canvas, guide, find] {
            guide->Point([canvas, find]() -> Engine::GameObject* {
                Engine::GameObject* root = canvas.Get();
                return root ? find(*root) : nullptr;
            });
        });
    }
}

// How long the guide's trophy road text stays once the road has scrolled into view.
constexpr float TrophyRoadHelperTime = 4.0F;
constexpr std::string_view TrophyRoadHelperText = "ShowHelper_TrophyRoad";

// The soft part's trophy road and store steps.
void AddSoftActions(Engine::GameObject& unit, Engine::GameObject& menuCanvas, TutorialSystemPresenter& presenter) {
    Engine::GameObject& object = Engine::CreateUIChild(unit, "TutorialSoftActions");
    auto* trigger = object.AddComponent<TutorialSendTrigger>();
    trigger->_tutorialSystem = &presenter;

    auto* road = object.AddComponent<TutorialTrophyRoadAction>();
    if (auto* view = menuCanvas.GetComponentInChildren<TrophyRoadWindowView>(true)) {
        road->_view = view;
        road->_trophyRoadScrollPresenter = view->gameObject().GetComponent<InfinityTrophyRoadScrollPresenter>();
        if (InfinityTrophyRoadScrollView* scroll = view->_infinityTrophyRoadScrollView.Get()) {
            road->_trophyRoadScroll = scroll->scrollRect();
        }
    }
    road->_trophyRoadHelper = menuCanvas.GetComponentInChildren<TrophyRoadHelper>(true);
    road->_onScrollAnimationEnded.push_back(Sender(*trigger, "TrophyRoadOpened"));
    road->_progressAnimationEnded.push_back(Sender(*trigger, "ProgressAnimationEnded"));
    Listen(object, presenter, "OpenTrophyRoadWindow", [road] { road->OpenTrophyRoadWindow(); });
    Listen(object, presenter, "SetTutorialItemData", [road] { road->SetTutorialItemData(); });
    Listen(object, presenter, "StartProgressBarAnimation", [road] { road->StartProgressBarAnimation(); });
    // The arrow comes over the road's training league, whose bar the progress step fills.
    if (auto* arrow = unit.GetComponentInChildren<TutorialArrowPresenter>(true)) {
        Listen(object, presenter, "ShowArrow_RoadProgress", [road, arrow] {
            Engine::GameObject* league = nullptr;
            for (Engine::GameObject* item : road->_trophyRoadScrollPresenter
                                                ? road->_trophyRoadScrollPresenter->GetVisibleItems()
                                                : std::vector<Engine::GameObject*>{}) {
                auto* cell = item ? item->GetComponent<ITrophyRoadItemPresenter>() : nullptr;
                const TrophyItem data = cell ? cell->GetData() : nullptr;
                if (data && data->GetLeagueGUID() == TutorialTrophyRoadAction::TutorialLeague) {
                    league = item;
                }
            }
            if (league) {
                arrow->transform().setPosition(league->transform().position());
                arrow->ShowWithDelay();
            }
        });
    }
    // The guide steps aside a while after the road has come into view.
    auto* timerView = object.AddComponent<TutorialTimerView>();
    auto* timer = object.AddComponent<TutorialTimerPresenter>();
    timer->_view = timerView;
    timer->SetDuration(TrophyRoadHelperTime);
    road->_onScrollAnimationEnded.emplace_back([timer] { timer->StartTimer(); });
    timerView->_onComplete.emplace_back([road] { road->HideHelper(); });
    // Only the road's own text: a later step's text stays.
    auto roadText = std::make_shared<bool>(false);
    presenter.OnRunStep() += [roadText](const std::string& id) {
        if (id == TrophyRoadHelperText) {
            *roadText = true;
        } else if (id == HideHelperAction || id.starts_with("ShowHelper_")) {
            *roadText = false;
        }
    };
    road->_onHelperTimeEnded.emplace_back([tutorial = &presenter, roadText] {
        if (*roadText) {
            tutorial->RunAction(std::string(HideHelperAction));
        }
    });
    if (auto* windows = menuCanvas.GetComponentInChildren<Shell::RegisteringPanelController>(true)) {
        windows->OnWindowClosed += [send = Sender(*trigger, "TrophyRoadClosed")](Engine::GameObject* window, bool) {
            if (window && window->GetComponentInParent<TrophyRoadWindowView>(true)) {
                send();
            }
        };
    }

    auto* shop = object.AddComponent<TutorialShopAction>();
    shop->_tutorialSystem = &presenter;
    Shop::StoreUnit* store = menuCanvas.GetComponentInChildren<Shop::StoreUnit>(true);
    if (store) {
        shop->_storeWindowView = store->_windowView;
        shop->_dailyOfferSection = store->_dailyOffers.Get();
        shop->_gemSection = store->_gems.Get();
        shop->_interfaceView = store->gameObject().GetComponentInChildren<Shop::DailyOffers::DailyOfferInterfaceView>(true);
        if (shop->_interfaceView) {
            shop->_dailyOfferPresenter =
                shop->_interfaceView->gameObject().GetComponent<Shop::DailyOffers::DailyOfferControllerPresenter>();
        }
    }
    // The store opens with the gem offers answering with a hint, the gift is put first and brought into view;
    // taking it frees the gem offers again.
    const Engine::Ref<Shop::StoreUnit> storeRef(store);
    Listen(object, presenter, "OpenStoreDailyOffers", [shop, storeRef] {
        if (Shop::StoreUnit* live = storeRef.Get(); live && live->_window.Get()) {
            live->_window->Open();
        }
        shop->BlockGemPurchases(true);
        shop->ForceGiftRefresh();
    });
    shop->_onGiftRefreshed.emplace_back([shop] { shop->ScrollToDailyOffers(); });
    shop->_onCollectionScrollEnd.emplace_back([shop] { shop->ActivateGiftListeners(); });
    shop->_onCollectionScrollEnd.push_back(Sender(*trigger, "DailyOffersShown"));
    // The gift's buy window opens where the store's guide speaks: the guide steps aside for its buttons.
    shop->_onBuyWindowOpened.emplace_back(
        [tutorial = &presenter] { tutorial->RunAction(std::string(HideHelperAction)); });
    shop->_onBuyComplete.emplace_back([shop] { shop->BlockGemPurchases(false); });
    shop->_onBuyComplete.push_back(Sender(*trigger, "FreeGiftBought"));
}

} // namespace

TutorialSystemPresenter& AddMenuTutorial(Engine::GameObject& menuCanvas) {
    Engine::GameObject& unit = Engine::CreateUIChild(menuCanvas, "TutorialSystem");
    // Over all of the menu: the shade and the tap catcher cover the screen.
    Engine::StretchOverParent(unit);
    // The guides, the arrow and the pointer speak about the windows the steps open: a canvas of their own
    // draws and takes taps over the menu's windows, each of which goes last among the menu's children as it
    // opens.
    auto* layer = unit.AddComponent<Engine::Canvas>();
    layer->setOverrideSorting(true);
    layer->setSortingOrder(GuideSortingOrder);
    unit.AddComponent<Engine::GraphicRaycaster>();
    auto* model = unit.AddComponent<TutorialSystemModel>();
    auto* view = unit.AddComponent<TutorialSystemView>();
    Shell::IHomeScreenAnimationPresenter* homeAnimation =
        menuCanvas.GetComponentInChildren<Shell::HomeScreenAnimationPresenter>(true);
    auto* presenter = unit.AddComponent<TutorialSystemPresenter>();
    presenter->Construct(*model, *view, homeAnimation);
    // The home screen's show animation ending is the graph's "MainMenuLoaded".
    auto* loaded = unit.AddComponent<TutorialSendTrigger>();
    loaded->_tutorialSystem = presenter;
    unit.AddComponent<TutorialActionListener>()->Construct(presenter, std::string(FinishTutorialAction),
                                                           [presenter] { presenter->ToFinishTutorial(); });
    // The tutorial's stages after the hard part: the second battle, on the tutorial scene of the local host,
    // then the soft steps in the menu it comes back to.
    auto* stages = unit.AddComponent<VT::Tutorial::NextTutorial>();
    stages->Pairs = {{VT::Tutorial::NextTutorial::type::gameplay, std::to_string(IdHelperTutorial::UI_SOFT_TUTORIAL)},
                     {VT::Tutorial::NextTutorial::type::ui, std::string(SoftTutorialEntryStep)}};
    stages->sceneId = std::string(LocalTutorial::Scene);
    stages->SetTutorialSystem([presenter](const std::string& stepId) { presenter->RunUIStep(stepId); });
    // Back from the battle stage (its win has saved a big state the presenter does not resume), the menu's
    // loading walks on to the next stage before the graph hears "MainMenuLoaded", which its entry step awaits.
    // A stage this menu started itself is still on its way to the battle: a late loading leaves it alone.
    auto startedHere = std::make_shared<bool>(false);
    view->_mainMenuLoaded.emplace_back([presenter, startedHere, live = Engine::Ref<VT::Tutorial::NextTutorial>(stages)] {
        VT::Tutorial::NextTutorial* next = live.Get();
        const std::int32_t at = VT::Tutorial::NextTutorial::index();
        if (next && !*startedHere && presenter->CurrentStepId().empty() && at >= 0 &&
            static_cast<std::size_t>(at) < next->Pairs.size() &&
            next->Pairs[static_cast<std::size_t>(at)].Type == VT::Tutorial::NextTutorial::type::gameplay) {
            next->Next();
        }
    });
    view->_mainMenuLoaded.emplace_back([loaded] { loaded->Send(std::string(MainMenuLoadedTrigger)); });
    // After the hard part the hub's play press is the second battle's start; before it, the plain tutorial match.
    if (auto* play = menuCanvas.GetComponentInChildren<TutorialPlayBehaviour>(true)) {
        play->SetBattleStage([startedHere, live = Engine::Ref<VT::Tutorial::NextTutorial>(stages)] {
            const auto profile = Profile::Current();
            if (!live.Get() || !profile || profile->TutorialBigState().Value() != IdHelperTutorial::UI_SOFT_TUTORIAL) {
                return false;
            }
            *startedHere = true;
            live.Get()->Next();
            return true;
        });
    }
    AddPresentation(unit, *presenter);
    AddActions(unit, menuCanvas, *presenter, *view);
    // The guide's name for the player belongs to the hard part.
    if (Engine::Transform* label = unit.transform().Find("TutorialActions/TutorialNickname")) {
        unit.GetComponent<TutorialObjectsEnablerView>()->_activateObjects.emplace_back(&label->gameObject());
    }
    AddMenuGuides(unit, menuCanvas, *presenter);
    AddSoftActions(unit, menuCanvas, *presenter);
    AddCollectionWindowTutorial(menuCanvas, *presenter);
    AddLeagueWindowTutorial(menuCanvas);
    // While the tutorial runs, the chest opening speaks about an epic card (a tutorial chest may still be
    // opened after it) and the play screen shows the tutorial's stage instead of the player's standing.
    model->OnTutorialBigStateChanged() +=
        [chest = Engine::Ref<ChestHarvestWindowTutorial>(AddChestHarvestWindowTutorial(menuCanvas, *presenter)),
         leagueView = Engine::Ref<TutorialLeagueViewAction>(
             unit.GetComponentInChildren<TutorialLeagueViewAction>(true))](std::int32_t state) {
            const bool runs = state >= 0 && state < IdHelperTutorial::TUTORIAL_END;
            if (ChestHarvestWindowTutorial* live = chest.Get()) {
                live->ActivateRewardListener(runs);
            }
            if (TutorialLeagueViewAction* live = leagueView.Get()) {
                live->SetActiveTutorialLeagueObjects(runs);
            }
        };
    AddTapChecker(unit, *presenter);
    // The shop step's daily offers are laid out with the daily offers' own steps.
    Requests::DailyOfferSteps::Install();
    // The steps' analytics go out through the shell's observer, which counts the touches between them.
    presenter->OnSendAnalyticsEvent() += [](const DataContainers::TutorialStepAnalyticsData& data) {
        if (Shell::TutorialAnalyticObserver* observer = Shell::TutorialAnalyticObserver::Instance()) {
            observer->UITutorialSendAnalytics(data);
        }
    };
    return *presenter;
}

} // namespace VT::MainMenu::Tutorial
