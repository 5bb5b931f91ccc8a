#pragma once

// For a new player an arrow points at the chest slot that wants attention: a ready chest, or else a waiting
// one while nothing unlocks. It stops for good once three chests were opened from the slot it pointed at,
// and never shows during the hard tutorial.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/reflect/HandlerList.h"
#include "menu/chests/ChestSlots.h"
#include "menu/chests/LootboxManagerModel.h"
#include "menu/shell/AnimatedPointer.h"

#include <cstdint>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT {
class IPlayerClientDataAdapter;
}

namespace VT::MainMenu::Lootbox {

using AnimatedPointer::LootboxHelperAnimatedPointerPresenter;
using AnimatedPointer::PointerTarget;

class ILootboxPanelPresenter;
class ILootboxPanelView;
class ILootboxPresenter;

class ILootboxOpeningHelperDataHandler {
public:
    virtual ~ILootboxOpeningHelperDataHandler() = default;
    virtual std::int32_t GetShowCount() = 0;
    virtual void AddShowCount() = 0;
};

// The count in the preferences store.
class LootboxOpeningHelperDataHandler : public Engine::MonoBehaviour, public ILootboxOpeningHelperDataHandler {
public:
    static constexpr const char* CountKey = "LootboxHelperCount";

    std::int32_t GetShowCount() override;
    void AddShowCount() override;
};

class ILootboxOpeningHelperModel {
public:
    virtual ~ILootboxOpeningHelperModel() = default;
    virtual bool CanShow() = 0;
    virtual void IncrementShowCount() = 0;
};

class LootboxOpeningHelperModel : public Engine::MonoBehaviour, public ILootboxOpeningHelperModel {
public:
    static constexpr std::int32_t ShowLimit = 3;

    void Construct(IPlayerClientDataAdapter& playerClientDataAdapter, ILootboxOpeningHelperDataHandler& dataHandler) {
        _playerClientDataAdapter = &playerClientDataAdapter;
        _dataHandler = &dataHandler;
    }
    bool CanShow() override;
    void IncrementShowCount() override { _dataHandler->AddShowCount(); }

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    ILootboxOpeningHelperDataHandler* _dataHandler = nullptr;
};

class ILootboxOpeningHelperView {
public:
    virtual ~ILootboxOpeningHelperView() = default;
    virtual void SetArrow(ILootboxPresenter* lootboxPresenter) = 0;
    virtual bool IsArrowing(const ILootboxPresenter* lootboxPresenter) const = 0;
    virtual void HideArrow() = 0;
};

// Points the hint's animated pointer at one pointer target per slot, in slot order.
class LootboxOpeningHelperView : public Engine::MonoBehaviour,
                                 public ILootboxOpeningHelperView,
                                 public Engine::IInjectable {
    VT_INJECTABLE(LootboxOpeningHelperView);

public:
    Engine::Ref<LootboxHelperAnimatedPointerPresenter> _animatedPointerPresenter;
    std::vector<Engine::Ref<PointerTarget>> _pointerTargetList;

    void Construct(ILootboxPanelView& panelView) { _lootboxPanelView = &panelView; }
    void SetArrow(ILootboxPresenter* lootboxPresenter) override;
    bool IsArrowing(const ILootboxPresenter* lootboxPresenter) const override;
    void HideArrow() override;

    // The slot the pointer points at, -1 when it points nowhere.
    std::int32_t Shown() const;

private:
    std::int32_t IndexOf(const ILootboxPresenter* lootboxPresenter) const;

    ILootboxPanelView* _lootboxPanelView = nullptr;
    std::int32_t _currentTarget = -1;
};

class LootboxOpeningHelperPresenter : public Engine::MonoBehaviour {
public:
    void Construct(ILootboxManagerModel& manager, ILootboxOpeningHelperModel& model, ILootboxPanelPresenter& panel,
                   ILootboxOpeningHelperView& view, Engine::Event<void()>* homeShowAnimationComplete,
                   Engine::Object* home);
    void Init() { Process(); }

protected:
    void OnDestroy() override;

private:
    void Process();
    void ChestChanged(ChestPtr) { Process(); }
    void LootboxRemovedHandler(ChestPtr chest);

    ILootboxManagerModel* _lootboxManagerModel = nullptr;
    ILootboxOpeningHelperModel* _model = nullptr;
    ILootboxPanelPresenter* _panel = nullptr;
    ILootboxOpeningHelperView* _view = nullptr;
    Engine::Event<void()>* _homeShowAnimationComplete = nullptr;
    Engine::Ref<Engine::Object> _managerObject;
    Engine::Ref<Engine::Object> _homeObject;
};

} // namespace VT::MainMenu::Lootbox
