#pragma once

// The menu tutorial's actions that change the profile: the first chests, the keys to open them, the first
// avatar, and the small scene switches the steps call by action id.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "tutorial/menu/TutorialSystem.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
class ScrollRect;
class Text;
class Tween;
} // namespace Engine

namespace VT::DataContainers {
class ChestServerData;
}

namespace VT::MainMenu::AnimatedPointer {
class AnimatedPointerPresenter;
class PointerTarget;
} // namespace VT::MainMenu::AnimatedPointer

namespace VT::MainMenu {
class ITrophyRoadHelper;
class ITrophyRoadWindowView;
class IInfinityTrophyRoadScrollPresenter;
} // namespace VT::MainMenu

namespace VT::Shop {
class IStoreSectionPresenter;
class StoreBundlePresenter;
class StoreWindowView;
namespace DailyOffers {
class DailyOfferControllerPresenter;
class DailyOfferInterfaceView;
} // namespace DailyOffers
} // namespace VT::Shop

namespace VT::MainMenu::Tutorial {

// Card id and count, in the order the chest shows them.
using TomeCards = std::vector<std::pair<std::string, std::int32_t>>;

class TutorialAddTomeAction : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view TutorialTome = "400014";
    static constexpr std::string_view TutorialTome2 = "400015";
    static constexpr std::string_view FireballTutorial = "tutorial_fireball";
    static constexpr std::int32_t TomeKeys = 3;
    static constexpr std::int32_t SoftCurrency = 15;
    static constexpr float TomeAddedDelay = 2.0F;
    // A draw of 0 to 100 below this takes the extra card of the third chest from the rare pool.
    static constexpr int RareChance = 25;

    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::shared_ptr<DataContainers::ChestServerData> _chestServerData;
    std::vector<std::function<void()>> _onTomeAddedEvent;
    std::vector<std::function<void(std::int32_t slot)>> _chestAdded;
    // An integer over [min, maxExclusive); the engine's generator unless set.
    std::function<int(int min, int maxExclusive)> _draw;

    void AddTome_1();
    void AddTome_2();
    void AddTome_3();
    void AddTome_4();
    void AddTome_5();
    void SendTomeAddedTrigger();
    void StartTestTome_1();
    void StartTestTome_2() { AddTome_2(); }
    void StartTestTome_3() { AddTome_3(); }
    void StartTestTome_4() { AddTome_4(); }
    void StartTestTome_5() { AddTome_5(); }

    // The contents of the third and the fourth chest, drawn from the card records.
    TomeCards ThirdTomeCards();
    TomeCards FourthTomeCards();

private:
    void AddTomeRequest(TomeCards cards, std::int32_t softCurrency, bool withClear, std::string_view chestId);
    void ChestAdded(std::int32_t slot);
    void AddExtraCard(TomeCards& cards, const std::vector<std::string>& pool, std::string_view chest);
    std::string Pick(const std::vector<std::string>& ids);
    int Draw(int min, int maxExclusive);
    Engine::Task<> SendTomeAddedLater();
};

// Hands in a change to an avatar drawn from the tutorial's balance; Changed fires once it is saved.
class TutorialGetRandomAvatarAction : public Engine::MonoBehaviour {
public:
    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    std::vector<std::function<void()>> _onAvatarChanged;

    void SetRandomAvatar();
};

// Shows the tutorial's own name on a label until the player picks one.
class TutorialChangeNicknameAction : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view NicknameKey = "TUTORIAL_YOU_NICKNAME";

    Engine::Ref<Engine::Text> _nicknameText;

    void UpdateTutorialNickname();
};

// Swaps the league view's own objects for the tutorial's while the tutorial shows them.
class TutorialLeagueViewAction : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::GameObject>> _tutorialLeagueObjects;
    std::vector<Engine::Ref<Engine::GameObject>> _leagueViewObjects;

    void SetActiveTutorialLeagueObjects(bool value);
};

// Moves the tutorial's one pointer to the control a step names. A control that is not there yet (a chest still
// being saved, a store tile being laid out) is pointed at once it appears, unless the pointer is hidden first.
class TutorialPointerGuide : public Engine::MonoBehaviour {
public:
    using Finder = std::function<Engine::GameObject*()>;

    // The place each control gets for the pointer, made once.
    static constexpr std::string_view PlaceName = "TutorialMenuPointerTarget";

    Engine::Ref<AnimatedPointer::AnimatedPointerPresenter> _pointer;

    void Point(Finder find);
    void Hide();
    bool Waiting() const { return static_cast<bool>(_pending); }

protected:
    void Update() override;

private:
    bool TryPoint();

    Finder _pending;
    Engine::Ref<AnimatedPointer::PointerTarget> _place;
};

// Shows the trophy road from its end back to its start, fills the tutorial league's bar and half the next one.
class TutorialTrophyRoadAction : public Engine::MonoBehaviour {
public:
    static constexpr float ScrollDelay = 1.0F;
    static constexpr float ScrollDuration = 3.0F;
    static constexpr float BarDuration = 0.5F;
    static constexpr float BronzeFill = 0.5F;
    static constexpr std::string_view TutorialLeague = "TutorialLeague";
    static constexpr std::string_view BronzeLeague = "BronzeLeague";
    // Held at its sustain point while the bars fill; the cue lets it end.
    static constexpr const char* ProgressSoundPath = "event:/SOUND/progress/tutorial_road_fill";

    ITrophyRoadWindowView* _view = nullptr;
    ITrophyRoadHelper* _trophyRoadHelper = nullptr;
    IInfinityTrophyRoadScrollPresenter* _trophyRoadScrollPresenter = nullptr;
    Engine::Ref<Engine::ScrollRect> _trophyRoadScroll;
    AudioEvent _progressSoundEvent{ProgressSoundPath};
    std::vector<std::function<void()>> _onScrollAnimationEnded;
    std::vector<std::function<void()>> _progressAnimationEnded;
    std::vector<std::function<void()>> _onHelperTimeEnded;
    std::vector<std::function<void()>> _onDialogSkip;
    std::vector<std::function<void()>> _onDialogWatch;
    // Whether the menu has finished loading; the canvas controller's flag unless set.
    std::function<bool()> _isMainMenuLoaded;

    void OpenTrophyRoadWindow();
    void StartProgressBarAnimation();
    void SetTutorialItemData();
    void HideHelper();
    void TriggerDialogSkip();
    void TriggerDialogWatch();

protected:
    void OnDestroy() override;

private:
    Engine::Task<> OpenWhenLoaded();
    bool MainMenuLoaded() const;

    std::shared_ptr<Engine::Tween> _scroll;
    std::shared_ptr<Engine::Tween> _progress;
};

// Leads the player to the store's free gift: the daily offers in view, the gift put in their first place, the
// gem offers answering with a hint instead of a purchase.
class TutorialShopAction : public Engine::MonoBehaviour {
public:
    static constexpr float TutorialSmoothTime = 1.0F;
    static constexpr int DailyOffersSection = 1;
    static constexpr int TopSection = 0;

    ITutorialSystemPresenter* _tutorialSystem = nullptr;
    Shop::DailyOffers::DailyOfferControllerPresenter* _dailyOfferPresenter = nullptr;
    Engine::Ref<Shop::StoreWindowView> _storeWindowView;
    Shop::IStoreSectionPresenter* _dailyOfferSection = nullptr;
    Shop::IStoreSectionPresenter* _gemSection = nullptr;
    Shop::DailyOffers::DailyOfferInterfaceView* _interfaceView = nullptr;
    std::vector<std::function<void()>> _onOnOffersClearedEnd;
    std::vector<std::function<void()>> _onCollectionScrollEnd;
    std::vector<std::function<void()>> _onGiftRefreshed;
    std::vector<std::function<void()>> _onBuyWindowOpened;
    std::vector<std::function<void()>> _onBuyComplete;

    void ClearOffers();
    void ScrollToDailyOffers();
    void ScrollToTop();
    void ForceGiftRefresh();
    void DisableBuyWindowClose();
    void ActivateGiftListeners();
    void BlockGemPurchases(bool block);
    void OnGiftRefreshed();
    void OnFreeGiftBuyPressed();
    void OnFreeGiftBuyConfirmed();

    Shop::StoreBundlePresenter* FreeGift() const { return _freeGiftPresenter.Get(); }

protected:
    void OnDestroy() override;

private:
    void ShowSection(int section, std::vector<std::function<void()>>* onShown);
    void DropConfirmListener();

    Engine::Ref<Shop::StoreBundlePresenter> _freeGiftPresenter;
    // Each handler fires once per activation.
    bool _pressListening = false;
    bool _confirmListening = false;
};

} // namespace VT::MainMenu::Tutorial
