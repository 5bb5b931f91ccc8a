/*
 * Tells the home screen's parts when the screen is uncovered or covered by windows, runs its
 * looping sounds and button pulse, and binds the menu's services. HomeScreenEventPresenter turns
 * the count of open windows into shown and hidden events, which the swipe page and the sound view
 * follow from Start to OnDestroy. Sound requests pass through HomeScreenSoundPresenter, which
 * stops them once a match is being placed, to the view that holds the list of loops. The installer
 * takes each optional unit's real object when its owner is set, and otherwise the matching member
 * of _unbuiltWindows.
 */
#include "menu/shell/home/HomeScreen.h"
#include "menu/shell/widgets/TimeViews.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "menu/shell/home/QuestTipWindow.h"

#include "app/audio/UISound.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/di/DiContainer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/CollectionsAndGuild.h"
#include "menu/shell/home/HomeScreenAnimation.h"
#include "menu/shell/home/HomeScreenHub.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <algorithm>

namespace VT::Shell {

HomeScreenEventPresenter::HomeScreenEventPresenter(IRegisteringPanelControllerAccess& panelController)
    : _panelController(&panelController) {
    // The handler is bound to this object's address, so Dispose has to run before the presenter is
    // destroyed.
    _panelController->OnWindowAmountChange().Subscribe({this, &HomeScreenEventPresenter::TryChangeWindowHandler});
}

void HomeScreenEventPresenter::Dispose() {
    if (_panelController) {
        _panelController->OnWindowAmountChange().Unsubscribe({this, &HomeScreenEventPresenter::TryChangeWindowHandler});
        // Clearing the pointer makes a second Dispose harmless.
        _panelController = nullptr;
    }
}

// Reports only the crossings between no window and some window. Starting from shown, the amounts
// 1, 2, 1, 0 raise hidden once at the first 1 and shown once at the 0. The flag changes before the
// event is raised, so a handler that opens or closes a window re-enters with the new state.
void HomeScreenEventPresenter::TryChangeWindowHandler(int amount) {
    if (amount == 0 && !_windowShown) {
        _windowShown = true;
        _onWindowShown.Invoke();
    } else if (amount >= 1 && _windowShown) {
        _windowShown = false;
        _onWindowHidden.Invoke();
    }
}

void HomeScreenSwipePage::Start() {
    if (_windowEventPresenter) {
        _windowEventPresenter->OnWindowShown().Subscribe({this, &HomeScreenSwipePage::Shown});
        _windowEventPresenter->OnWindowHidden().Subscribe({this, &HomeScreenSwipePage::Hidden});
        // Set only when there was a presenter to subscribe to, which is why OnDestroy can use the
        // pointer without testing it.
        _subscribed = true;
    }
}

void HomeScreenSwipePage::OnDestroy() {
    if (_subscribed) {
        _windowEventPresenter->OnWindowShown().Unsubscribe({this, &HomeScreenSwipePage::Shown});
        _windowEventPresenter->OnWindowHidden().Unsubscribe({this, &HomeScreenSwipePage::Hidden});
        _subscribed = false;
    }
}

void HomeScreenSoundView::Start() {
    if (_windowEventPresenter) {
        _windowEventPresenter->OnWindowShown().Subscribe({this, &HomeScreenSoundView::Shown});
        _windowEventPresenter->OnWindowHidden().Subscribe({this, &HomeScreenSoundView::Hidden});
        _subscribed = true;
    }
}

// Removes the same two handlers that Start added, so the event presenter is not left calling a
// destroyed view.
void HomeScreenSoundView::OnDestroy() {
    if (_subscribed) {
        _windowEventPresenter->OnWindowShown().Unsubscribe({this, &HomeScreenSoundView::Shown});
        _windowEventPresenter->OnWindowHidden().Unsubscribe({this, &HomeScreenSoundView::Hidden});
        _subscribed = false;
    }
}

void HomeScreenSoundView::Shown() {
    if (UISound* sound = UISound::Instance()) {
        // Walks a copy, so a sound call that leads back to adding or removing a loop cannot
        // invalidate the iteration.
        for (const std::string& id : std::vector<std::string>(_loopSounds)) {
            sound->Play(id);
        }
    }
}

void HomeScreenSoundView::Hidden() {
    if (UISound* sound = UISound::Instance()) {
        for (const std::string& id : std::vector<std::string>(_loopSounds)) {
            // Loops are ended by triggering a cue with their id; the list itself stays, so Shown
            // can start them again.
            sound->TriggerCue(id);
        }
    }
}

void HomeScreenSoundView::AddLoopSound(const std::string& soundId) {
    // An id is stored once however often it is added, so Shown starts each loop a single time.
    if (std::find(_loopSounds.begin(), _loopSounds.end(), soundId) == _loopSounds.end()) {
        _loopSounds.push_back(soundId);
    }
    UISound* sound = UISound::Instance();
    // With a window over the home screen the id is only remembered, and the next Shown plays it.
    if (sound && _windowEventPresenter && _windowEventPresenter->WindowShown()) {
        sound->Play(soundId);
    }
}

void HomeScreenSoundView::RemoveLoopSound(const std::string& soundId) {
    if (auto found = std::find(_loopSounds.begin(), _loopSounds.end(), soundId); found != _loopSounds.end()) {
        _loopSounds.erase(found);
    }
    UISound* sound = UISound::Instance();
    // While the screen is covered, Hidden has already cued the loop, so removing it from the list
    // is enough.
    if (sound && _windowEventPresenter && _windowEventPresenter->WindowShown()) {
        sound->TriggerCue(soundId);
    }
}

// Cues the loops regardless of whether the screen is shown, then forgets them, so a later Shown
// has nothing to start.
void HomeScreenSoundView::Clear() {
    if (UISound* sound = UISound::Instance()) {
        for (const std::string& id : _loopSounds) {
            sound->TriggerCue(id);
        }
    }
    _loopSounds.clear();
}

void HomeScreenSoundPresenter::Start() {
    if (MainMenu::IMatchmakingSystem* matchmaking = _matchmakingSystem.Get()) {
        matchmaking->OnStateChanged().Subscribe({this, &HomeScreenSoundPresenter::StateChanged});
        _subscribed = true;
    }
}

void HomeScreenSoundPresenter::OnDestroy() {
    // The system is fetched again because it may have gone since Start; without it there is
    // nothing left to unsubscribe from.
    if (MainMenu::IMatchmakingSystem* matchmaking = _matchmakingSystem.Get(); matchmaking && _subscribed) {
        matchmaking->OnStateChanged().Unsubscribe({this, &HomeScreenSoundPresenter::StateChanged});
    }
    _subscribed = false;
}

void HomeScreenSoundPresenter::StateChanged(MatchmakingState, MatchmakingState newState) {
    if (newState == MatchmakingState::Placing) {
        // Blocks before clearing, so a loop requested while the view is being emptied is refused
        // too.
        _blocked = true;
        if (_view) {
            _view->Clear();
        }
    }
}

void HomeScreenSoundPresenter::AddLoopSound(const std::string& soundId) {
    // Dropped requests are not queued: an id added while blocked is never handed to the view.
    if (!_blocked && _view) {
        _view->AddLoopSound(soundId);
    }
}

// Not subject to the block, since removing a loop can only make the screen quieter.
void HomeScreenSoundPresenter::RemoveLoopSound(const std::string& soundId) {
    if (_view) {
        _view->RemoveLoopSound(soundId);
    }
}

void HomeScreenSoundSwitch::SwitchSound(bool play) {
    (play ? _onSoundPlay : _onSoundStop).Invoke(_soundId);
}

// Keeps at most one pulse running by killing the previous sequence first. Passing null therefore
// just stops the current pulse and leaves an empty sequence behind.
void HomeScreenHighlightView::Highlight(Engine::RectTransform* button) {
    if (_seq) {
        _seq->Kill();
    }
    _seq = Engine::Tweens::NewSequence();
    if (!button) {
        return;
    }
    // A pulse killed halfway leaves its button at some size between 1 and 1.2, so the new one
    // begins from the normal size.
    button->setLocalScale({1.0F, 1.0F, 1.0F});
    auto pulse = Engine::Tweens::ScaleTo(*button, 1.2F, 0.7F);
    pulse->SetEase(Engine::Ease::OutFlash, 6.0F, 1.0F);
    _seq->Append(pulse);
}

void HomeScreenHighlightView::OnDestroy() {
    if (_seq) {
        // The tween works on a button it does not own, so it is ended with the view instead of
        // being left to run.
        _seq->Kill();
        _seq.reset();
    }
}

void HomeScreenInstaller::InstallBindings() {
    Container().Bind<IHomeScreenEventPresenter>().To<HomeScreenEventPresenter>().AsSingle();
    if (HomeScreenPresenter* presenter = _homeScreenPresenter.Get()) {
        Container().Bind<IHomeScreenPresenter>().FromInstance(*presenter);
    }
    Container().Bind<IHomeScreenView>().To<HomeScreenView>().FromComponentOnAsker();
    Container().Bind<IHomeScreenSoundView>().To<HomeScreenSoundView>().FromComponentOnAsker();
    // Without a highlight view neither the highlight presenter nor the tip presenter is bound, so
    // code that runs without one must not require them.
    if (HomeScreenHighlightView* view = _highlightView.Get()) {
        Container().Bind<IHomeScreenHighlightView>().FromInstance(*view);
        Container().Bind<IHomeScreenHighlightPresenter>().To<HomeScreenHighlightPresenter>().AsSingle();
        Container().Bind<IHomeScreenTipPresenter>().To<HomeScreenTipPresenter>().AsSingle();
    }
    // Read once here, since these two owners decide several bindings each, the quest one again at
    // the very end.
    const bool store = _storeOwner.Get() != nullptr;
    const bool quests = _dailyQuestsOwner.Get() != nullptr;
    Container().Bind<ILootboxBounceAnimation>().To<StoreItemBouncingAnimation>().FromComponentOnAsker();
    // The collection's registered window, over the cards unit's window on the menu canvas.
    auto* collections = Engine::Object::FindObjectOfType<CollectionsWindowView>(true);
    if (collections) {
        Container().Bind<ICollectionsWindowView>().FromInstance(*collections);
    }
    // The interface is bound from this place or from _unbuiltWindows below, never both, because
    // the two tests on the owner exclude each other.
    if (_profileWindowOwner.Get() && _profileWindowManager) {
        Container().Bind<IProfileWindowManager>().FromInstance(*_profileWindowManager);
    }
    if (UnbuiltMenuWindows* windows = _unbuiltWindows.Get()) {
        // The three store interfaces switch together, so the window, its view and the purchase
        // reporter come from the same source.
        if (!store) {
            Container().Bind<IStoreWindowPresenter>().FromInstance(windows->StoreWindow);
            Container().Bind<IPurchaseReporter>().FromInstance(windows->PurchaseReporter);
            Container().Bind<IStoreWindowView>().FromInstance(windows->StoreWindowView);
        }
        if (!_customizationWindowOwner.Get()) {
            Container().Bind<ICustomizationWindowPresenter>().FromInstance(windows->CustomizationWindow);
        }
        if (!_guildWindowOwner.Get()) {
            Container().Bind<IGuildWindowView>().FromInstance(windows->GuildWindow);
        }
        if (!_profileWindowOwner.Get()) {
            Container().Bind<IProfileWindowManager>().FromInstance(windows->ProfileWindow);
        }
        if (!_friendsWindowOwner.Get()) {
            Container().Bind<IFriendsWindowPresenter>().FromInstance(windows->FriendsWindow);
        }
        if (!_squadUnitOwner.Get()) {
            Container().Bind<ISquadsWindowPresenter>().FromInstance(windows->SquadsWindow);
        }
        if (!_chestsOwner.Get()) {
            Container().Bind<IAmuletLootboxPanelPresenter>().FromInstance(windows->AmuletLootboxPanel);
        }
        if (!quests) {
            Container().Bind<IMainMenuQuest>().FromInstance(windows->MainMenuQuest);
            Container().Bind<IDailyQuestWindowView>().FromInstance(windows->DailyQuestWindowView);
            Container().Bind<IQuestTipWindowView>().FromInstance(windows->QuestTipWindowView);
        }
        if (!_dailyOffersOwner.Get()) {
            Container().Bind<IDailyOfferControllerPresenter>().FromInstance(windows->DailyOfferController);
        }
        if (!_specialOffersOwner.Get()) {
            Container().Bind<ISpecialOfferManagerView>().FromInstance(windows->SpecialOfferManagerView);
        }
        if (!_chestsOwner.Get()) {
            Container()
                .Bind<ILootboxPanelPresenter>()
                .WithId(HomeScreenTipPresenter::ChestPanelId)
                .FromInstance(windows->ChestPanel);
        }
    }
    // From here on, a set owner promises that its matching pointer is set as well, since the
    // pointer is dereferenced unchecked. These tests are the opposite of those above, which keeps
    // each interface to a single binding.
    if (_customizationWindowOwner.Get()) {
        Container().Bind<ICustomizationWindowPresenter>().FromInstance(*_customizationWindowPresenter);
    }
    if (_friendsWindowOwner.Get()) {
        Container().Bind<IFriendsWindowPresenter>().FromInstance(*_friendsWindowPresenter);
    }
    if (_specialOffersOwner.Get()) {
        Container().Bind<ISpecialOfferManagerView>().FromInstance(*_specialOfferManagerView);
    }
    if (_dailyOffersOwner.Get()) {
        Container().Bind<IDailyOfferControllerPresenter>().FromInstance(*_dailyOfferController);
    }
    if (_chestsOwner.Get()) {
        Container()
            .Bind<ILootboxPanelPresenter>()
            .WithId(HomeScreenTipPresenter::ChestPanelId)
            .FromInstance(*_chestPanel);
        Container().Bind<IAmuletLootboxPanelPresenter>().FromInstance(*_amuletPanel);
        // The slots' and amulet panel's remaining-time presenters render through their sibling view.
        Container().Bind<IRemainTimeView>().FromComponentOnAsker();
    }
    // Both adapters are bound through a function, so installing does not call Instance; the
    // container does so when it needs the object.
    Container().Bind<IPlayerClientDataAdapter>().FromMethod([] { return &PlayerClientDataAdapter::Instance(); });
    Container().Bind<IRegistryDataAdapter>().FromMethod([] { return RegistryDataAdapter::Instance().get(); });
    // Bound only without a guild owner, matching the guild view taken from _unbuiltWindows under
    // the same condition.
    if (GuildWindowPresenter* guild = _guildWindowPresenter.Get(); guild && !_guildWindowOwner.Get()) {
        Container().Bind<IGuildWindowPresenter>().FromInstance(*guild);
    }
    // Without the quests unit the quest tip window shows on the stand-in face.
    if (!quests) {
        // Goes with the quest views bound above when the quests owner is missing; the model comes
        // from the asking object, the presenter only if one is assigned.
        Container().Bind<IQuestTipWindowModel>().To<QuestTipWindowModel>().FromComponentOnAsker();
        if (QuestTipWindowPresenter* questTip = _questTipWindowPresenter.Get()) {
            Container().Bind<IQuestTipWindowPresenter>().FromInstance(*questTip);
        }
    }
}

} // namespace VT::Shell
