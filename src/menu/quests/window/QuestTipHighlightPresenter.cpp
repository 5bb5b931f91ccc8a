/*
 * Answers a quest's info press with one of three kinds of help: a spell tip window, a text box
 * over the quests window, or a highlight elsewhere in the menu after the quests window is hidden.
 * OnInfo chooses by the quest's record and remembers the item, so that OnTipClosed can bring its
 * overlay back once the text box closes. The presenters for the other screens come from Resolve,
 * and one that isn't there is skipped.
 */
#include "menu/quests/window/QuestTipHighlightPresenter.h"

#include "data/meta/DailyQuestServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "engine/di/DiContext.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestLooks.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/home/HomeScreenTips.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/home/QuestTipWindow.h"
#include "menu/shop/store/StoreTileCompanions.h"
#include "profile/model/DailyQuestModels.h"

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

namespace {

using DataContainers::TipType;

// Takes the first binding when there are several and gives null when there is none, so a missing
// presenter is an ordinary case for callers. The pointer is borrowed from the container.
template <class T> T* First(Engine::DiContainer& container) {
    const std::vector<T*> found = container.ResolveAll<T>();
    return found.empty() ? nullptr : found.front();
}

} // namespace

void QuestTipHighlightPresenter::Awake() {
    // May be null when no such window sits on this object; HighLightElement checks for that.
    _questsWindow = gameObject().GetComponent<Shell::IRegisteringWindow>();
    if (QuestTipTextBox* box = _tipTextBox.Get()) {
        box->OnTipClosed.Subscribe({this, &QuestTipHighlightPresenter::OnTipClosed});
    }
}

void QuestTipHighlightPresenter::OnDestroy() {
    if (QuestTipTextBox* box = _tipTextBox.Get()) {
        box->OnTipClosed.Unsubscribe({this, &QuestTipHighlightPresenter::OnTipClosed});
    }
}

// Presenters that were already handed over are returned as they are. Otherwise the scene container
// is searched on each call and the result isn't stored, so bindings added later are still found.
QuestTipHighlightPresenter::Presenters QuestTipHighlightPresenter::Resolve() const {
    if (_constructed) {
        return _presenters;
    }
    Presenters found;
    const auto* context = gameObject().GetComponentInParent<Engine::SceneContext>(true);
    if (Engine::DiContainer* container = context ? context->Container() : nullptr) {
        found.QuestTipWindow = First<Shell::IQuestTipWindowPresenter>(*container);
        found.CollectionTip = First<Shell::ICollectionsTipPresenter>(*container);
        found.FriendTip = First<Shell::IFriendTipPresenter>(*container);
        found.HomeScreenTip = First<Shell::IHomeScreenTipPresenter>(*container);
        found.ProfileTip = First<Shell::IProfileTipPresenter>(*container);
        found.StoreTip = First<Shop::IStoreTipPresenter>(*container);
    }
    return found;
}

// A null item, an item without a quest and a quest without a record all end at the record check.
// Past it the item is known to be non-null, which the overlay lookup below relies on.
void QuestTipHighlightPresenter::OnInfo(QuestItem* item, Engine::Vector3 position) {
    _currentTipQuestItem = item;
    const std::shared_ptr<Models::DailyQuestModel> quest = item ? item->QuestItemData() : nullptr;
    const auto record = quest ? RegistryData::GetDataById<DataContainers::DailyQuestServerData>(quest->Id) : nullptr;
    if (!record) {
        return;
    }
    // The spell tip comes first: a record that has both kinds shows only this one, and the
    // beginner's tip isn't tried even when no tip window is found.
    if (record->HasSpellTip()) {
        if (Shell::IQuestTipWindowPresenter* window = Resolve().QuestTipWindow) {
            window->Show(quest);
        }
        return;
    }
    if (!record->HasBeginnersTip()) {
        return;
    }
    // A plain text tip keeps the quests window open: the item's overlay fades and the box appears
    // at the given position. The other types go on to HighLightElement.
    if (record->BegginersTips.Type == TipType::JustText) {
        if (auto* overlay = item->gameObject().GetComponentInChildren<QuestTipOverlayView>(true)) {
            overlay->PlayFade();
        }
        if (QuestTipTextBox* box = _tipTextBox.Get()) {
            box->Show(position, *record);
        }
        return;
    }
    HighLightElement(record->BegginersTips.Type);
}

void QuestTipHighlightPresenter::HighLightElement(TipType type) {
    // Hidden before the type is looked at, so the window goes away even for a type that has no
    // case below.
    if (_questsWindow) {
        _questsWindow->HideWindow();
    }
    const Presenters presenters = Resolve();
    switch (type) {
    case TipType::BuyDailyOffer:
        if (presenters.StoreTip) {
            presenters.StoreTip->ShowDailyOfferTip();
        }
        break;
    case TipType::PlayFFA:
    // Both types lead to the same play tip on the home screen.
    case TipType::Bookseller:
        if (presenters.HomeScreenTip) {
            presenters.HomeScreenTip->ShowPlayTip();
        }
        break;
    case TipType::SpeedupTome:
        if (presenters.HomeScreenTip) {
            presenters.HomeScreenTip->ShowTomeTip();
        }
        break;
    case TipType::ImproveCard:
        if (presenters.CollectionTip) {
            presenters.CollectionTip->HighlightUpgradableCard();
        }
        break;
    case TipType::SelectAvatar:
        if (presenters.ProfileTip) {
            presenters.ProfileTip->ShowAvatarChange();
        }
        break;
    case TipType::AddFriend:
        if (presenters.FriendTip) {
            presenters.FriendTip->ShowSearch();
        }
        break;
    case TipType::PlayTeamBattle:
        if (presenters.HomeScreenTip) {
            presenters.HomeScreenTip->ShowTeamPlayTip();
        }
        break;
    case TipType::PlayWithFriend:
        if (presenters.FriendTip) {
            presenters.FriendTip->ShowPlayWithFriend();
        }
        break;
    case TipType::ShowFriends:
        if (presenters.FriendTip) {
            presenters.FriendTip->ShowFriends();
        }
        break;
    default:
        break;
    }
}

// Leaves the remembered item alone; clearing it is up to OnTipClosed.
void QuestTipHighlightPresenter::HideTipTextBox() {
    if (QuestTipTextBox* box = _tipTextBox.Get()) {
        box->Hide();
    }
}

// Undoes the overlay fade started in OnInfo, then forgets the item, so a further close without a
// new info press changes nothing.
void QuestTipHighlightPresenter::OnTipClosed() {
    if (QuestItem* item = _currentTipQuestItem.Get()) {
        if (auto* overlay = item->gameObject().GetComponentInChildren<QuestTipOverlayView>(true)) {
            overlay->PlayAppear();
        }
    }
    _currentTipQuestItem = nullptr;
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
