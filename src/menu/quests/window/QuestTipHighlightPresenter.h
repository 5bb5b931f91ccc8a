#pragma once

// What a quest row's info or go button does: a quest with spell tips opens the quest tip window, a text tip opens
// the bubble by the button and dims the row until it closes, any other tip closes the quests window and leads the
// player to where the quest is done. Each window that lists quest rows has one on its own object.

#include "data/meta/DailyQuestServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "menu/shell/home/MenuUnits.h"

namespace VT::Shop {
class IStoreTipPresenter;
}

namespace VT::Shell {
class ICollectionsTipPresenter;
class IHomeScreenTipPresenter;
class IQuestTipWindowPresenter;
class IRegisteringWindow;

// The profile screens' tip: the avatar change once the home screen has appeared.
class IProfileTipPresenter {
public:
    virtual ~IProfileTipPresenter() = default;
    virtual void ShowAvatarChange() = 0;
};
} // namespace VT::Shell

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class QuestItem;
class QuestTipTextBox;

class IQuestTipHighlightPresenter {
public:
    virtual ~IQuestTipHighlightPresenter() = default;
    virtual void OnInfo(QuestItem* item, Engine::Vector3 position) = 0;
    virtual void HideTipTextBox() = 0;
};

class QuestTipHighlightPresenter : public Engine::MonoBehaviour, public IQuestTipHighlightPresenter {
public:
    struct Presenters {
        Shell::IQuestTipWindowPresenter* QuestTipWindow = nullptr;
        Shell::ICollectionsTipPresenter* CollectionTip = nullptr;
        Shell::IFriendTipPresenter* FriendTip = nullptr;
        Shell::IHomeScreenTipPresenter* HomeScreenTip = nullptr;
        Shell::IProfileTipPresenter* ProfileTip = nullptr;
        Shop::IStoreTipPresenter* StoreTip = nullptr;
    };

    Engine::Ref<QuestTipTextBox> _tipTextBox;

    // Without it, the presenters are those the menu's container holds when a tip is asked for. A missing presenter
    // leaves its tips doing nothing but closing the window.
    void Construct(const Presenters& presenters) {
        _presenters = presenters;
        _constructed = true;
    }
    void OnInfo(QuestItem* item, Engine::Vector3 position) override;
    void HideTipTextBox() override;
    QuestItem* CurrentTipItem() const { return _currentTipQuestItem.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTipClosed();
    void HighLightElement(DataContainers::TipType type);
    Presenters Resolve() const;

    Presenters _presenters;
    bool _constructed = false;
    Shell::IRegisteringWindow* _questsWindow = nullptr;
    Engine::Ref<QuestItem> _currentTipQuestItem;
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
