#pragma once

#include "data/adapter/IRegistryDataAdapter.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/di/Inject.h"
#include "engine/di/MonoInstaller.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "profile/facade/PlayerClientDataAdapter.h"

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace DataContainers {
class CardServerData;
class DailyQuestServerData;
} // namespace DataContainers
namespace Models {
class DailyQuestModel;
}
} // namespace VT

namespace VT::Shell {

// The quest tip window's face, which belongs to the quests unit.
class IQuestTipWindowView {
public:
    virtual ~IQuestTipWindowView() = default;
    virtual int MaxVisibleCardCount() const = 0;
    virtual Engine::Event<void()>& OnCloseButtonClicked() = 0;
    // The new page index and the last page index.
    virtual Engine::Event<void(int index, int lastIndex)>& OnScrollIndexChanged() = 0;
    // Localizes the name it receives.
    virtual void SetName(const std::string& name) = 0;
    virtual void SetDescription(const std::string& description) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void AddCard(const std::shared_ptr<DataContainers::CardServerData>& card) = 0;
    virtual void ClearCards() = 0;
    virtual void AttachCardsToCenter() = 0;
    virtual void AttachCardsToLeft() = 0;
    virtual void ShowLeftArrow() = 0;
    virtual void HideLeftArrow() = 0;
    virtual void ShowRightArrow() = 0;
    virtual void HideRightArrow() = 0;

    // The quests unit's window while it lives, else null.
    static IQuestTipWindowView* Current() { return *_current; }
    static void Current(IQuestTipWindowView* window) { *_current = window; }

private:
    static inline Engine::PerWorld<IQuestTipWindowView*> _current;
};

class IQuestTipWindowModel {
public:
    virtual ~IQuestTipWindowModel() = default;
    virtual void SetData(std::shared_ptr<Models::DailyQuestModel> data) = 0;
    virtual std::string GetName() = 0;
    virtual std::string GetDescription() = 0;
    // The suggested cards the player owns, in the quest's order; the same list until the next quest.
    virtual std::vector<std::shared_ptr<DataContainers::CardServerData>>& GetCards() = 0;
};

class IQuestTipWindowPresenter {
public:
    virtual ~IQuestTipWindowPresenter() = default;
    virtual void Show(std::shared_ptr<Models::DailyQuestModel> data) = 0;
};

class QuestTipWindowModel : public Engine::MonoBehaviour, public IQuestTipWindowModel, public Engine::IInjectable {
    VT_INJECTABLE(QuestTipWindowModel);

public:
    void Construct(IPlayerClientDataAdapter& player, IRegistryDataAdapter& registry) {
        _playerClientDataAdapter = &player;
        _registryDataAdapter = &registry;
    }
    void SetData(std::shared_ptr<Models::DailyQuestModel> data) override;
    std::string GetName() override;
    std::string GetDescription() override;
    std::vector<std::shared_ptr<DataContainers::CardServerData>>& GetCards() override;

private:
    IPlayerClientDataAdapter* _playerClientDataAdapter = nullptr;
    IRegistryDataAdapter* _registryDataAdapter = nullptr;
    std::shared_ptr<Models::DailyQuestModel> _data;
    std::shared_ptr<DataContainers::DailyQuestServerData> _dailyQuestServerData;
    std::unique_ptr<std::vector<std::shared_ptr<DataContainers::CardServerData>>> _cards;
};

// Lists the owned suggested cards by rarity, then by localized name, pages them when they do not all fit.
class QuestTipWindowPresenter : public Engine::MonoBehaviour,
                                public IQuestTipWindowPresenter,
                                public Engine::IInjectable {
    VT_INJECTABLE(QuestTipWindowPresenter);

public:
    void Construct(IQuestTipWindowModel& model, IQuestTipWindowView& view) {
        _model = &model;
        _view = &view;
    }
    void Show(std::shared_ptr<Models::DailyQuestModel> data) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool CanScroll();
    void ScrollIndexChanged(int index, int lastIndex);
    void CloseButtonClicked();

    IQuestTipWindowModel* _model = nullptr;
    IQuestTipWindowView* _view = nullptr;
};

} // namespace VT::Shell
