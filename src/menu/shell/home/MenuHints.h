#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"
#include "menu/shell/home/MenuUnits.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Text;
} // namespace Engine

namespace VT::Shell {

// A speech bubble beside a menu element.
class IHintView {
public:
    virtual ~IHintView() = default;
    virtual Engine::Event<void()>& OnPressAnyPoint() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The localized text of the id, its "{0}", "{1}"... filled with the values.
    virtual void SetHintText(const std::string& textId, const std::vector<std::string>& values) = 0;
};

class IHintPresenter {
public:
    virtual ~IHintPresenter() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

// Fades its group in and out; the text is set by its presenter.
class HintViewBase : public Engine::MonoBehaviour, public IHintView {
public:
    static constexpr float FadeDuration = 0.5F;

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Text> _text;

    Engine::Event<void()>& OnPressAnyPoint() override { return _onPressAnyPoint; }
    void SetHintText(const std::string& textId, const std::vector<std::string>& values) override;

protected:
    void Fade(float alpha);
    Engine::Event<void()> _onPressAnyPoint;
};

// The blue bubble: also closes as soon as a finger is held anywhere.
class BlueHintView : public HintViewBase {
public:
    Engine::UIEvent<> _onShow;
    void Show() override;
    void Hide() override;
    bool Showed() const { return _isShowed; }

protected:
    void Update() override;

private:
    bool _isShowed = false;
};

// The yellow bubble: closes only when its presenter hides it.
class YellowHintView : public HintViewBase {
public:
    void Show() override { Fade(1.0F); }
    void Hide() override { Fade(0.0F); }
};

// The rule of one hint: when it shows and what it says.
class HintPresenter : public Engine::MonoBehaviour, public IHintPresenter {
public:
    void Hide() override;
    void Show() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    IHintView* _hintView = nullptr;
};

class AmuletLootboxHintPresenter final : public HintPresenter, public Engine::IInjectable {
    VT_INJECTABLE(AmuletLootboxHintPresenter);

public:
    void Construct(IHintView& view, IAmuletLootboxPanelPresenter& panel) {
        _hintView = &view;
        _amuletLootboxPanelPresenter = &panel;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AmuletIsNotReady();
    void NeedMoreAmulet(int count);
    IAmuletLootboxPanelPresenter* _amuletLootboxPanelPresenter = nullptr;
};

class LootboxHintPresenter final : public HintPresenter, public Engine::IInjectable {
    VT_INJECTABLE(LootboxHintPresenter);

public:
    // The chest slot the hint belongs to.
    ILootboxPresenter* _lootboxPresenter = nullptr;
    void Construct(IHintView& view) { _hintView = &view; }
    // Follows another slot from now on.
    void SetLootboxPresenter(ILootboxPresenter* presenter);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NotAssembledClicked() { Show(); }
};

class QuestWindowHintPresenter final : public HintPresenter, public Engine::IInjectable {
    VT_INJECTABLE(QuestWindowHintPresenter);

public:
    void Construct(IHintView& view, IMainMenuQuest& quests, IDailyQuestWindowView& window) {
        _hintView = &view;
        _mainMenuQuest = &quests;
        _dailyQuestWindowView = &window;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowText(const char* textId);
    void QuestAdded() { ShowText("UI_BATTLE_QUEST_INFO_NEWQUEST"); }
    void QuestComplete() { ShowText("UI_BATTLE_QUEST_INFO_QUESTREWARD"); }
    void FreeGiftReady() { ShowText("UI_BATTLE_QUEST_INFO_DAILYGIFT"); }
    void QuestLootboxReady() { ShowText("UI_BATTLE_QUEST_INFO_TOMEREADY"); }
    void WindowOpened() { Hide(); }
    IMainMenuQuest* _mainMenuQuest = nullptr;
    IDailyQuestWindowView* _dailyQuestWindowView = nullptr;
};

class StoreWindowHintPresenter final : public HintPresenter, public Engine::IInjectable {
    VT_INJECTABLE(StoreWindowHintPresenter);

public:
    void Construct(IHintView& view, IPlayerClientDataAdapter& player, IDailyOfferControllerPresenter& dailyOffers,
                   IStoreWindowView& store, ISpecialOfferManagerView& specialOffers) {
        _hintView = &view;
        _playerClientDataAdapter = &player;
        _dailyOfferControllerPresenter = &dailyOffers;
        _storeWindowView = &store;
        _specialOfferManagerView = &specialOffers;
    }
    // The free gift rule: only a free first bundle whose daily offer is not bought yet shows the hint.
    void NewOffersGeneratedHandler(const StoreBundles& bundles, int startSlot);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void NotifyForNewOffers();
    void StoreOpened() { Hide(); }
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IDailyOfferControllerPresenter* _dailyOfferControllerPresenter = nullptr;
    IStoreWindowView* _storeWindowView = nullptr;
    ISpecialOfferManagerView* _specialOfferManagerView = nullptr;
};

// Each hint's view and presenter are the ones on its own object.
class HintSystemInstaller : public Engine::MonoInstaller {
public:
    void InstallBindings() override;
};

} // namespace VT::Shell
