#pragma once

#include "engine/core/InterfaceRef.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/IDisposable.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"
#include "menu/league/play/PlayInterfaces.h"
#include "menu/shell/SwipePageMeters.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class RectTransform;
class Sequence;
class SceneContext;
class GameObject;
} // namespace Engine

namespace VT {
class Matchmaking;
enum class MatchmakingState : std::int32_t;
} // namespace VT

namespace VT::Shell {

class IRegisteringPanelControllerAccess;
class HomeScreenAnimationPresenter;

// Whether the home screen is uncovered (no menu window open).
class IHomeScreenEventPresenter {
public:
    virtual ~IHomeScreenEventPresenter() = default;
    virtual Engine::Event<void()>& OnWindowShown() = 0;
    virtual Engine::Event<void()>& OnWindowHidden() = 0;
    virtual bool WindowShown() const = 0;
};

class HomeScreenEventPresenter final : public IHomeScreenEventPresenter, public Engine::IDisposable {
public:
    using InjectConstructor = Engine::InjectArgs<IRegisteringPanelControllerAccess&>;
    explicit HomeScreenEventPresenter(IRegisteringPanelControllerAccess& panelController);

    Engine::Event<void()>& OnWindowShown() override { return _onWindowShown; }
    Engine::Event<void()>& OnWindowHidden() override { return _onWindowHidden; }
    bool WindowShown() const override { return _windowShown; }
    void Dispose() override;
    void TryChangeWindowHandler(int amount);

private:
    IRegisteringPanelControllerAccess* _panelController;
    bool _windowShown = true;
    Engine::Event<void()> _onWindowShown;
    Engine::Event<void()> _onWindowHidden;
};

// The home screen as the first page of the menu: open while no window covers it, so the page meters on
// its object measure each stay on it.
class HomeScreenSwipePage : public Engine::MonoBehaviour, public ISwipeMenuPage, public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenSwipePage);

public:
    int _index = 0;

    void Construct(IHomeScreenEventPresenter& windowEventPresenter) { _windowEventPresenter = &windowEventPresenter; }
    int Index() const override { return _index; }
    bool Opened() const override { return _windowEventPresenter && _windowEventPresenter->WindowShown(); }
    Engine::Event<void(bool)>& OnPageOpened() override { return _onPageOpened; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Shown() { _onPageOpened.Invoke(true); }
    void Hidden() { _onPageOpened.Invoke(false); }

    IHomeScreenEventPresenter* _windowEventPresenter = nullptr;
    bool _subscribed = false;
    Engine::Event<void(bool)> _onPageOpened;
};

class IHomeScreenSoundView {
public:
    virtual ~IHomeScreenSoundView() = default;
    virtual void AddLoopSound(const std::string& soundId) = 0;
    virtual void RemoveLoopSound(const std::string& soundId) = 0;
    virtual void Clear() = 0;
};

// The home screen's loop sounds: playing while it is uncovered, ended by their cue while covered.
class HomeScreenSoundView : public Engine::MonoBehaviour, public IHomeScreenSoundView, public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenSoundView);

public:
    std::vector<std::string> _loopSounds;

    void Construct(IHomeScreenEventPresenter& windowEventPresenter) { _windowEventPresenter = &windowEventPresenter; }
    void AddLoopSound(const std::string& soundId) override;
    void RemoveLoopSound(const std::string& soundId) override;
    void Clear() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Shown();
    void Hidden();

    IHomeScreenEventPresenter* _windowEventPresenter = nullptr;
    bool _subscribed = false;
};

class IHomeScreenSoundPresenter {
public:
    virtual ~IHomeScreenSoundPresenter() = default;
    virtual void AddLoopSound(const std::string& soundId) = 0;
    virtual void RemoveLoopSound(const std::string& soundId) = 0;
};

// Silences the loop sounds for good once a match is being placed.
class HomeScreenSoundPresenter : public Engine::MonoBehaviour,
                                 public IHomeScreenSoundPresenter,
                                 public Engine::IInjectable {
    VT_INJECTABLE(HomeScreenSoundPresenter);

public:
    void Construct(IHomeScreenSoundView& view, MainMenu::IMatchmakingSystem& matchmakingSystem) {
        _view = &view;
        _matchmakingSystem = &matchmakingSystem;
    }
    void AddLoopSound(const std::string& soundId) override;
    void RemoveLoopSound(const std::string& soundId) override;
    bool Blocked() const { return _blocked; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void StateChanged(MatchmakingState oldState, MatchmakingState newState);

    IHomeScreenSoundView* _view = nullptr;
    Engine::InterfaceRef<MainMenu::IMatchmakingSystem> _matchmakingSystem;
    bool _subscribed = false;
    bool _blocked = false;
};

// Passes an editor-set sound id to its play or stop event.
class HomeScreenSoundSwitch : public Engine::MonoBehaviour {
public:
    std::string _soundId;
    Engine::UIEvent<std::string> _onSoundPlay;
    Engine::UIEvent<std::string> _onSoundStop;
    void SwitchSound(bool play);
};

class IHomeScreenHighlightView {
public:
    virtual ~IHomeScreenHighlightView() = default;
    virtual void HighlightPlayButton() = 0;
    virtual void HighlightModeButton() = 0;
};
class IHomeScreenHighlightPresenter {
public:
    virtual ~IHomeScreenHighlightPresenter() = default;
    virtual void HighlightPlayButton() = 0;
    virtual void HighlightModeButton() = 0;
};

// Pulses the play or the game-mode button; a new pulse of either stops the running one where it stands.
class HomeScreenHighlightView : public Engine::MonoBehaviour, public IHomeScreenHighlightView {
public:
    Engine::Ref<Engine::RectTransform> _playButtonRect;
    Engine::Ref<Engine::RectTransform> _modeButtonRect;

    void HighlightPlayButton() override { Highlight(_playButtonRect.Get()); }
    void HighlightModeButton() override { Highlight(_modeButtonRect.Get()); }

protected:
    void OnDestroy() override;

private:
    void Highlight(Engine::RectTransform* button);
    std::shared_ptr<Engine::Sequence> _seq;
};

class HomeScreenHighlightPresenter final : public IHomeScreenHighlightPresenter {
public:
    using InjectConstructor = Engine::InjectArgs<IHomeScreenHighlightView&>;
    explicit HomeScreenHighlightPresenter(IHomeScreenHighlightView& view) : _view(&view) {}
    void HighlightPlayButton() override { _view->HighlightPlayButton(); }
    void HighlightModeButton() override { _view->HighlightModeButton(); }

private:
    IHomeScreenHighlightView* _view;
};

class HomeScreenPresenter;
class ISquadsWindowPresenter;
class ICustomizationWindowPresenter;
class IFriendsWindowPresenter;
class IProfileWindowManager;
class UnbuiltMenuWindows;
class QuestTipWindowPresenter;
class GuildWindowPresenter;
class IDailyOfferControllerPresenter;
class ISpecialOfferManagerView;
class ILootboxPanelPresenter;
class IAmuletLootboxPanelPresenter;

class HomeScreenInstaller : public Engine::MonoInstaller {
public:
    Engine::Ref<HomeScreenPresenter> _homeScreenPresenter;
    Engine::Ref<HomeScreenHighlightView> _highlightView;
    // Answers for the windows of the menu units that are not built yet.
    Engine::Ref<UnbuiltMenuWindows> _unbuiltWindows;
    Engine::Ref<QuestTipWindowPresenter> _questTipWindowPresenter;
    Engine::Ref<GuildWindowPresenter> _guildWindowPresenter;

    // The store unit, which publishes its window, window face and purchase reporter to the menu itself: while
    // it lives the stand-ins stay out.
    void SetStore(Engine::MonoBehaviour& owner) { _storeOwner = &owner; }
    // The store's daily offer controller, kept with its component; without it the stand-in answers.
    void SetDailyOffers(Engine::MonoBehaviour& owner, IDailyOfferControllerPresenter& controller) {
        _dailyOffersOwner = &owner;
        _dailyOfferController = &controller;
    }
    // The store's special offer manager view, kept with its component; without it the stand-in answers.
    void SetSpecialOffers(Engine::MonoBehaviour& owner, ISpecialOfferManagerView& view) {
        _specialOffersOwner = &owner;
        _specialOfferManagerView = &view;
    }
    // The chests unit's slot and amulet panels, which stand on this home screen's chest node.
    void SetChests(Engine::MonoBehaviour& owner, ILootboxPanelPresenter& panel, IAmuletLootboxPanelPresenter& amulets) {
        _chestsOwner = &owner;
        _chestPanel = &panel;
        _amuletPanel = &amulets;
    }
    // The quests unit's installer, which binds the menu's quest triggers, the quests window and the quest tip
    // window (the tip window's model and presenter are this screen's, its face the unit's): while it lives the
    // stand-ins stay out. Set at assembly, since the home screen binds before the unit's components wake.
    void SetDailyQuests(Engine::MonoBehaviour& installer) { _dailyQuestsOwner = &installer; }
    // The squad unit's installer, which binds the squad window for the menu: while it lives the stand-in stays
    // out.
    void SetSquadUnit(Engine::MonoBehaviour& installer) { _squadUnitOwner = &installer; }
    // The customization window's presenter, kept with its component; without it the stand-in answers.
    void SetCustomizationWindow(Engine::MonoBehaviour& owner, ICustomizationWindowPresenter& presenter) {
        _customizationWindowOwner = &owner;
        _customizationWindowPresenter = &presenter;
    }
    // The profile windows' manager, kept with its component; without it the stand-in answers.
    void SetProfileWindow(Engine::MonoBehaviour& owner, IProfileWindowManager& manager) {
        _profileWindowOwner = &owner;
        _profileWindowManager = &manager;
    }
    // The profile windows' installer, which binds the manager for the menu itself: while it lives the stand-in
    // stays out.
    void SetProfileWindowInstaller(Engine::MonoBehaviour& installer) {
        _profileWindowOwner = &installer;
        _profileWindowManager = nullptr;
    }
    // The friend unit's window presenter, kept with its component; without it the stand-in answers.
    void SetFriendsWindow(Engine::MonoBehaviour& owner, IFriendsWindowPresenter& presenter) {
        _friendsWindowOwner = &owner;
        _friendsWindowPresenter = &presenter;
    }
    // The guild unit's installer, which binds the guild window's face and this screen's guild presenter: while
    // it lives the stand-in face stays out.
    void SetGuildWindow(Engine::MonoBehaviour& installer) { _guildWindowOwner = &installer; }
    void InstallBindings() override;

private:
    Engine::Ref<Engine::MonoBehaviour> _customizationWindowOwner;
    ICustomizationWindowPresenter* _customizationWindowPresenter = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _guildWindowOwner;
    Engine::Ref<Engine::MonoBehaviour> _friendsWindowOwner;
    Engine::Ref<Engine::MonoBehaviour> _profileWindowOwner;
    IProfileWindowManager* _profileWindowManager = nullptr;
    IFriendsWindowPresenter* _friendsWindowPresenter = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _dailyQuestsOwner;
    Engine::Ref<Engine::MonoBehaviour> _squadUnitOwner;
    Engine::Ref<Engine::MonoBehaviour> _chestsOwner;
    ILootboxPanelPresenter* _chestPanel = nullptr;
    IAmuletLootboxPanelPresenter* _amuletPanel = nullptr;
    Engine::Ref<Engine::MonoBehaviour> _storeOwner;
    Engine::Ref<Engine::MonoBehaviour> _dailyOffersOwner;
    Engine::Ref<Engine::MonoBehaviour> _specialOffersOwner;
    ISpecialOfferManagerView* _specialOfferManagerView = nullptr;
    IDailyOfferControllerPresenter* _dailyOfferController = nullptr;
};

} // namespace VT::Shell
