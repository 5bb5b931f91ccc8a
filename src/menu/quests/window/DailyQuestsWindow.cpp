#include "menu/quests/window/DailyQuestsWindow.h"

#include "backend/push/ServerTimeInformer.h"
#include "core/util/KLogger.h"
#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "core/scene/ExtendedButton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/DailyQuestManager.h"
#include "menu/quests/QuestChestModel.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/items/QuestTimer.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/StateEventDispatcher.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/daily/DailyQuestGeneration.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu {

namespace {

using DataContainers::ChestState;
using DataContainers::DailyQuestRewardType;
using DataContainers::DailyQuestType;
using DataContainers::PriceType;
using QuestChestModel = MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestModel;
using Shell::WarningWindow;
using MainMenuClasses::View::ChestInfoWindowClasses::QuestRerollWindow;
using MainMenuClasses::View::DailyQuestsWindowClasses::IGlowable;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestCompletedAnimator;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItemAnimator;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestItemRewards;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestPlaceholder;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestReward;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimer;
using MainMenuClasses::View::DailyQuestsWindowClasses::QuestTimerItem;

std::string ReplaceFirst(std::string text, std::string_view placeholder, const std::string& value) {
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

void Toast(const std::string& text, WarningWindow::WarningType type, const std::string& source) {
    if (WarningWindow* warnings = WarningWindow::Instance()) {
        warnings->ShowWarning({0.0F, 0.0F, 0.0F}, text, type, source, nullptr, nullptr,
                              WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
    }
}

Engine::Vector2 Flat(const Engine::Vector3& position) {
    return {position.x, position.y};
}

} // namespace

std::shared_ptr<ProfileModel> DailyQuestsWindow::Profile() {
    VT::Profile* holder = VT::Profile::Instance();
    return holder ? holder->CurrentProfile() : nullptr;
}

IServerTimeInformer* DailyQuestsWindow::Clock() const {
    return _serverClock ? _serverClock() : ServerTimeInformer::Instance();
}

void DailyQuestsWindow::Awake() {
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of DailyQuestsWindow singleton!");
        return;
    }
    _instance = this;
    Shell::IDailyQuestWindowView::Current(this);
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    if (auto* states = gameObject().GetComponent<Shell::StateEventDispatcher>()) {
        states->AddOnStateExitEvent(std::string(Shell::ShowWindowState), [this] { OnOpen(); });
        states->AddOnStateExitEvent(std::string(Shell::HideWindowState), [this] { OnClose(); });
    }
}

void DailyQuestsWindow::Start() {
    StartCoroutine(FollowTimerOnceThere());
}

Engine::Task<> DailyQuestsWindow::FollowTimerOnceThere() {
    Engine::WaitUntil timer([] { return QuestTimer::Instance() != nullptr; });
    co_await timer;
    QuestTimer::Instance()->OnTimeOver.Subscribe({this, &DailyQuestsWindow::CheckTimers});
    _timerFollowed = true;
    if (QuestChestModel* chest = _questChestModel.Get()) {
        chest->ChestChanged.Subscribe({this, &DailyQuestsWindow::OnChest});
        chest->ChestStateChanged.Subscribe({this, &DailyQuestsWindow::OnChest});
        _chestFollowed = true;
    }
}

void DailyQuestsWindow::OnDestroy() {
    Follow(false);
    if (QuestTimer* timer = QuestTimer::Instance(); timer && _timerFollowed) {
        timer->OnTimeOver.Unsubscribe({this, &DailyQuestsWindow::CheckTimers});
    }
    if (QuestChestModel* chest = _questChestModel.Get(); chest && _chestFollowed) {
        chest->ChestChanged.Unsubscribe({this, &DailyQuestsWindow::OnChest});
        chest->ChestStateChanged.Unsubscribe({this, &DailyQuestsWindow::OnChest});
    }
    if (_instance->Get() == this) {
        _instance = nullptr;
        Shell::IDailyQuestWindowView::Current(nullptr);
    }
}

bool DailyQuestsWindow::CanClaimRewards() const {
    const QuestChestModel* model = _questChestModel.Get();
    const Models::ChestModel* chest = model ? model->Chest() : nullptr;
    return chest && chest->State().Value() != ChestState::Unlocked;
}

void DailyQuestsWindow::Open() {
    if (_animator) {
        _animator->ShowWindow();
    }
    std::shared_ptr<ProfileModel> profile = Profile();
    if (profile) {
        CreateQuestItems(profile->CurrentDailyQuestList().Value());
    }
    if (QuestChestModel* chest = _questChestModel.Get()) {
        UpdateCanClaimRewards(chest->Chest());
    }
    CheckQuestTimer();
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance()) {
        registry->WindowOpened(this, false);
    }
    _opened.Value(true);
    _onOpened.Invoke();
}

void DailyQuestsWindow::OnOpen() {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (QuestItem* row = _items[i].Get()) {
            row->PlaySpawnAnimation(SpawnPeriod * static_cast<float>(i), nullptr);
        }
    }
    CheckQuestTimer();
    CheckPlaceholders(SpawnPeriod * static_cast<float>(_items.size()));
    std::shared_ptr<ProfileModel> profile = Profile();
    auto seen = std::make_shared<Requests::DailyQuestChangeStatusRequest>();
    seen->IsNew = false;
    if (profile) {
        for (const auto& quest : profile->CurrentDailyQuestList().Value()) {
            if (quest && quest->IsNew) {
                seen->QuestIds.push_back(quest->GUID);
            }
        }
    }
    // Sent also with no id: the operation is how the profile learns that the window was looked at.
    seen->Execute();
    Follow(true);
}

void DailyQuestsWindow::Follow(bool follow) {
    if (_followed) {
        _followed->CurrentDailyQuestList().OnElementAdded().Unsubscribe({this, &DailyQuestsWindow::OnQuestAdded});
        _followed.reset();
    }
    if (DailyQuestManager* manager = DailyQuestManager::Instance(); manager && _outdatedFollowed) {
        manager->OnQuestOutdated.Unsubscribe({this, &DailyQuestsWindow::QuestOutdatedHandler});
    }
    _outdatedFollowed = false;
    if (!follow) {
        return;
    }
    if ((_followed = Profile())) {
        _followed->CurrentDailyQuestList().OnElementAdded().Subscribe({this, &DailyQuestsWindow::OnQuestAdded});
    }
    if (DailyQuestManager* manager = DailyQuestManager::Instance()) {
        manager->OnQuestOutdated.Subscribe({this, &DailyQuestsWindow::QuestOutdatedHandler});
        _outdatedFollowed = true;
    }
}

void DailyQuestsWindow::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
    Follow(false);
    if (Shell::RegisteringPanelController* registry = Shell::RegisteringPanelController::Instance();
        registry && Opened()) {
        registry->WindowClosed(this, false);
    }
    _opened.Value(false);
}

void DailyQuestsWindow::OnClose() {
    if (QuestTimerItem* timer = _timerItem.Get()) {
        timer->Stop();
    }
    Clear();
    // A claim whose playback the closing cut short must not hold back the rows of the next opening.
    _isRewardClaiming = false;
    OnClosed.Invoke();
}

void DailyQuestsWindow::Clear() {
    std::vector<Engine::Ref<QuestItem>> rows = std::move(_items);
    _items.clear();
    for (const auto& row : rows) {
        if (QuestItem* live = row.Get()) {
            RemoveItem(*live);
        }
    }
    for (Engine::MonoBehaviour* section : SectionRows()) {
        section->transform().SetParent(_poolHolder.Get(), false);
    }
}

void DailyQuestsWindow::CreateQuestItems(const std::vector<std::shared_ptr<Models::DailyQuestModel>>& quests) {
    std::vector<std::shared_ptr<Models::DailyQuestModel>> sorted;
    std::copy_if(quests.begin(), quests.end(), std::back_inserter(sorted), [](const auto& quest) { return quest; });
    const Models::DailyQuestModelComparer comparer;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&comparer](const auto& a, const auto& b) { return comparer(*a, *b); });
    for (const auto& quest : sorted) {
        if (QuestItem* row = CreateItem(quest)) {
            row->PrepareToSpawnAnimation();
            _items.emplace_back(row);
        }
    }
    for (Engine::MonoBehaviour* section : SectionRows()) {
        section->transform().SetAsLastSibling();
    }
}

std::vector<Engine::MonoBehaviour*> DailyQuestsWindow::SectionRows() const {
    std::vector<Engine::MonoBehaviour*> rows;
    if (QuestTimerItem* timer = _timerItem.Get()) {
        rows.push_back(timer);
    }
    for (QuestPlaceholder* placeholder : {_placeholder2.Get(), _placeholder3.Get()}) {
        if (placeholder) {
            rows.push_back(placeholder);
        }
    }
    return rows;
}

DailyQuestsWindow::QuestItem* DailyQuestsWindow::CreateItem(const std::shared_ptr<Models::DailyQuestModel>& quest) {
    Engine::Transform* holder = _itemHolder.Get();
    if (!holder || !_itemTemplate) {
        return nullptr;
    }
    QuestItem* row = _itemTemplate(*holder);
    if (!row) {
        return nullptr;
    }
    row->transform().SetAsLastSibling();
    row->SetData(quest);
    row->OnTakeReward.Subscribe({this, &DailyQuestsWindow::TakeReward});
    row->OnRetake.Subscribe({this, &DailyQuestsWindow::Retake});
    if (QuestItemAnimator* animator = row->_questItemAnimator.Get()) {
        animator->OnPlayGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnPlayGlowAnimation});
        animator->OnStopGlowAnimation().Subscribe({this, &DailyQuestsWindow::OnStopGlowAnimation});
    }
    return row;
}

void DailyQuestsWindow::RemoveItem(QuestItem& row) {
    row.OnTakeReward.Unsubscribe({this, &DailyQuestsWindow::TakeReward});
    row.OnRetake.Unsubscribe({this, &DailyQuestsWindow::Retake});
    if (QuestItemAnimator* animator = row._questItemAnimator.Get()) {
        animator->OnPlayGlowAnimation().Unsubscribe({this, &DailyQuestsWindow::OnPlayGlowAnimation});
        animator->OnStopGlowAnimation().Unsubscribe({this, &DailyQuestsWindow::OnStopGlowAnimation});
        // The pulse may hold it more than once (new and completed): none of them may outlive the row.
        if (QuestCompletedAnimator* pulse = _questCompletedAnimator.Get()) {
            while (std::find(pulse->Glowables().begin(), pulse->Glowables().end(), animator) !=
                   pulse->Glowables().end()) {
                pulse->RemoveGlowable(animator);
            }
        }
    }
    row.Clear();
    Engine::Object::Destroy(&row.gameObject());
}

void DailyQuestsWindow::Forget(QuestItem& row) {
    std::erase_if(_items, [&row](const Engine::Ref<QuestItem>& item) { return item.Get() == &row; });
}

void DailyQuestsWindow::OnPlayGlowAnimation(IGlowable* glowable) {
    if (QuestCompletedAnimator* pulse = _questCompletedAnimator.Get()) {
        pulse->AddGlowable(glowable);
    }
}

void DailyQuestsWindow::OnStopGlowAnimation(IGlowable* glowable) {
    if (QuestCompletedAnimator* pulse = _questCompletedAnimator.Get()) {
        pulse->RemoveGlowable(glowable);
    }
}

void DailyQuestsWindow::CheckQuestTimer() {
    QuestTimerItem* timer = _timerItem.Get();
    std::shared_ptr<ProfileModel> profile = Profile();
    if (!timer || !profile) {
        return;
    }
    const auto& quests = profile->CurrentDailyQuestList().Value();
    const auto standard = std::count_if(quests.begin(), quests.end(), [](const auto& quest) {
        return quest && quest->GetQuestType() == DailyQuestType::Standart;
    });
    if (standard < 3 && !timer->Activate) {
        timer->transform().SetParent(_itemHolder.Get(), false);
        timer->SetAsLastSibling();
        timer->Init();
        timer->PlaySpawnAnimation(0.0F, nullptr);
    } else if (standard >= 3 && timer->Activate) {
        timer->PlayDestroyAnimation([this, row = Engine::Ref<QuestTimerItem>(timer)] {
            if (QuestTimerItem* live = row.Get()) {
                live->transform().SetParent(_poolHolder.Get(), false);
            }
        });
        timer->Stop();
    }
}

void DailyQuestsWindow::CheckPlaceholders(float delay) {
    const auto standard = std::count_if(_items.begin(), _items.end(), [](const Engine::Ref<QuestItem>& row) {
        return row.Get() && row->QuestItemData() &&
               row->QuestItemData()->GetQuestType() == DailyQuestType::Standart;
    });
    const auto show = [this](QuestPlaceholder* placeholder, float after) {
        if (placeholder) {
            placeholder->transform().SetParent(_itemHolder.Get(), false);
            placeholder->SetAsLastSibling();
            placeholder->PlaySpawnAnimation(after, nullptr);
        }
    };
    const auto hide = [this](QuestPlaceholder* placeholder) {
        if (placeholder) {
            placeholder->PlayDestroyAnimation([this, row = Engine::Ref<QuestPlaceholder>(placeholder)] {
                if (QuestPlaceholder* live = row.Get()) {
                    live->transform().SetParent(_poolHolder.Get(), false);
                }
            });
        }
    };
    if (standard == 1) {
        show(_placeholder2.Get(), delay);
        hide(_placeholder3.Get());
    } else if (standard == 0) {
        show(_placeholder2.Get(), delay);
        show(_placeholder3.Get(), delay + SpawnPeriod);
    } else {
        hide(_placeholder2.Get());
        hide(_placeholder3.Get());
    }
}

void DailyQuestsWindow::SetItemsInteractable(bool value) {
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get()) {
            live->Interactable(value);
        }
    }
}

void DailyQuestsWindow::OnQuestAdded(std::shared_ptr<Models::DailyQuestModel> quest) {
    // A re-roll's quest takes the place of the row it replaces.
    if (!quest || quest->Retaken) {
        return;
    }
    StartCoroutine(AddWhenFree(std::move(quest)));
}

Engine::Task<> DailyQuestsWindow::AddWhenFree(std::shared_ptr<Models::DailyQuestModel> quest) {
    Engine::WaitUntil free([this] { return !_isRewardClaiming; });
    co_await free;
    if (!Opened()) {
        co_return;
    }
    QuestItem* row = CreateItem(quest);
    if (!row) {
        co_return;
    }
    row->SetCanClaim(CanClaimRewards());
    _items.emplace_back(row);
    SortChildren();
    row->PrepareToSpawnAnimation();
    row->PlaySpawnAnimation(0.0F, nullptr);
    CheckQuestTimer();
    CheckPlaceholders(SpawnPeriod * static_cast<float>(_items.size()));
}

void DailyQuestsWindow::SortChildren() {
    std::vector<QuestItem*> rows;
    for (const auto& row : _items) {
        if (row.Get() && row->QuestItemData()) {
            rows.push_back(row.Get());
        }
    }
    const Models::DailyQuestModelComparer comparer;
    std::stable_sort(rows.begin(), rows.end(), [&comparer](QuestItem* a, QuestItem* b) {
        return comparer(*a->QuestItemData(), *b->QuestItemData());
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i]->transform().SetSiblingIndex(static_cast<int>(i));
    }
}

void DailyQuestsWindow::QuestOutdatedHandler(const DataContainers::DailyQuestData& quest) {
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get(); live && live->QuestItemData() && live->QuestItemData()->GUID == quest.GUID) {
            RemoveItem(*live);
            Forget(*live);
            return;
        }
    }
}

void DailyQuestsWindow::UpdateCanClaimRewards(Models::ChestModel* chest) {
    if (!chest) {
        return;
    }
    const QuestChestModel* model = _questChestModel.Get();
    _chestLockedText =
        ReplaceFirst(Localization::GetText(ChestLockedKey), "{0}", model ? model->GetLocalizedName() : std::string());
    const bool canClaim = CanClaimRewards();
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get()) {
            live->SetCanClaim(canClaim);
        }
    }
}

void DailyQuestsWindow::ShowCannotTakeRewardsWarning() {
    Toast(_chestLockedText, WarningWindow::WarningType::MESSAGE, "DailyQuestsWindow");
}

void DailyQuestsWindow::ClaimReward(const std::string& questGuid) {
    for (const auto& row : _items) {
        if (QuestItem* live = row.Get();
            live && live->QuestItemData() && live->QuestItemData()->GUID == questGuid) {
            TakeReward(live);
            return;
        }
    }
}

void DailyQuestsWindow::TakeReward(QuestItem* row) {
    if (!CanClaimRewards()) {
        ShowCannotTakeRewardsWarning();
        return;
    }
    std::shared_ptr<Models::DailyQuestModel> quest = row ? row->QuestItemData() : nullptr;
    if (!quest) {
        return;
    }
    _isRewardClaiming = true;
    auto claim = std::make_shared<Requests::DailyQuestClaimRewardsRequest>();
    claim->QuestGUID = quest->GUID;
    // A refused claim plays nothing, so nothing would ever clear the flag.
    claim->OnFail = [window = Engine::Ref<DailyQuestsWindow>(this)] {
        if (DailyQuestsWindow* live = window.Get()) {
            live->_isRewardClaiming = false;
        }
    };
    claim->OnSuccess = [window = Engine::Ref<DailyQuestsWindow>(this), row = Engine::Ref<QuestItem>(row), quest] {
        DailyQuestsWindow* live = window.Get();
        if (!live || !live->Opened() || !row.Get()) {
            return;
        }
        row->Interactable(false);
        RewardList cards;
        RewardList currencies;
        for (const auto& reward : quest->Rewards()) {
            auto record =
                reward ? RegistryData::GetDataById<DataContainers::DailyQuestRewardServerData>(reward->Id) : nullptr;
            if (!record) {
                continue;
            }
            (record->Type == DailyQuestRewardType::Card ? cards : currencies).push_back(reward);
        }
        live->StartCoroutine(live->ProcessRewardClaim(row, std::move(cards), std::move(currencies)));
    };
    claim->Execute();
}

Engine::Task<> DailyQuestsWindow::ProcessRewardClaim(Engine::Ref<QuestItem> row, RewardList cards,
                                                     RewardList currencies) {
    co_await PlayCards(cards);
    QuestItem* live = row.Get();
    if (!live) {
        _isRewardClaiming = false;
        co_return;
    }
    live->PlayDestroyAnimation([this, row] { ClaimEnded(row); });
    PlayCurrencies(*live, currencies);
}

void DailyQuestsWindow::ClaimEnded(const Engine::Ref<QuestItem>& row) {
    if (QuestItem* live = row.Get()) {
        RemoveItem(*live);
        Forget(*live);
    }
    CheckQuestTimer();
    CheckPlaceholders(0.0F);
    _isRewardClaiming = false;
}

Engine::Task<> DailyQuestsWindow::PlayCards(const RewardList& cards) {
    NewCardsWindow* window = NewCardsWindow::Instance();
    if (cards.empty() || !window) {
        co_return;
    }
    std::vector<NewCardsWindow::CardItemData> entries;
    for (const auto& reward : cards) {
        if (auto card = RegistryData::GetDataById<DataContainers::CardServerData>(reward->ItemId)) {
            entries.push_back({card, reward->Amount});
        }
    }
    window->SetData(entries);
    if (!window->IsOpen) {
        window->ShowWindow();
    }
    Engine::WaitUntil closed(
        [window = Engine::Ref<NewCardsWindow>(window)] { return !window.Get() || !window->IsOpen; });
    co_await closed;
}

void DailyQuestsWindow::PlayCurrencies(QuestItem& row, const RewardList& currencies) {
    if (TokensPanelView* tokens = TokensPanelView::Instance(); tokens && tokens->IsShowing()) {
        tokens->ForceWaitOff();
    }
    BuyCurrencyAnimation* flights = BuyCurrencyAnimation::Instance();
    std::shared_ptr<ProfileModel> profile = Profile();
    if (!flights || !profile) {
        return;
    }
    for (const auto& reward : currencies) {
        auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(reward->ItemId);
        if (!currency) {
            continue;
        }
        const Engine::Vector2 from = Flat(row.GetRewardPosition(*reward));
        const std::int32_t amount = reward->Amount;
        switch (currency->PriceType) {
        case PriceType::QuestPoint: {
            std::int32_t start = profile->QuestPoints().Value() - amount;
            // The chest this claim unlocked has already taken its points: count from the points before it.
            const auto& chest = profile->QuestChest().Value();
            if (chest && chest->State().Value() == ChestState::Unlocked) {
                if (auto record = RegistryData::GetDataById<DataContainers::ChestServerData>(chest->Id)) {
                    start += record->QuestPointNeedCount;
                }
            }
            flights->Animate(flights->CreateAnimation(from, *currency, start, amount), false);
            break;
        }
        case PriceType::Gold: {
            const std::int32_t start = profile->Monet().Value() - amount;
            auto params = flights->CreateAnimation(from, *currency, start, amount);
            if (FakeCoinsPanelView* counter = FakeCoinsPanelView::Instance()) {
                counter->Show(start);
            }
            flights->Animate(std::move(params), false);
            break;
        }
        case PriceType::Gem: {
            const std::int32_t start = profile->Gems().Value() - amount;
            auto params = flights->CreateAnimation(from, *currency, start, amount);
            if (FakeGemsPanelView* counter = FakeGemsPanelView::Instance()) {
                counter->Show(start);
            }
            flights->Animate(std::move(params), false);
            break;
        }
        default:
            break;
        }
    }
}

void DailyQuestsWindow::Retake(QuestItem* row) {
    if (!row) {
        return;
    }
    SetItemsInteractable(false);
    row->Loading(true);
    StartCoroutine(RetakeTask(Engine::Ref<QuestItem>(row)));
}

Engine::Task<> DailyQuestsWindow::RetakeTask(Engine::Ref<QuestItem> row) {
    Engine::WaitUntil time([this] {
        IServerTimeInformer* clock = Clock();
        return clock && clock->IsInitialized();
    });
    co_await time;
    std::shared_ptr<ProfileModel> profile = Profile();
    QuestRerollWindow* dialog = QuestRerollWindow::Instance();
    if (!row.Get() || !row->QuestItemData() || !profile || !dialog) {
        RetakeEnded(row);
        co_return;
    }
    const bool free = profile->CanRetakeQuestForFree(Clock()->Now());
    const auto giveBack = [this, row] { RetakeEnded(row); };
    dialog->SetData(
        *row->QuestItemData(), free,
        [this, row, free] {
            SetItemsInteractable(false);
            StartCoroutine(RetakeRequest(row, free));
        },
        giveBack, giveBack);
    dialog->TryShow();
}

void DailyQuestsWindow::RetakeEnded(const Engine::Ref<QuestItem>& row) {
    if (QuestItem* live = row.Get()) {
        live->Loading(false);
    }
    SetItemsInteractable(true);
}

Engine::Task<> DailyQuestsWindow::RetakeRequest(Engine::Ref<QuestItem> row, bool free) {
    QuestItem* live = row.Get();
    if (!live || !live->QuestItemData()) {
        RetakeEnded(row);
        co_return;
    }
    const std::string guid = live->QuestItemData()->GUID;
    if (free) {
        auto retaken = std::make_shared<Requests::DailyQuestChangeRetakenRequest>();
        retaken->QuestGUID = guid;
        retaken->Retaken = true;
        retaken->RetakenForFree = true;
        retaken->Execute();
    }
    auto answered = std::make_shared<bool>(false);
    auto retake = std::make_shared<Requests::DailyQuestRetakeRequest>();
    retake->QuestGUID = guid;
    retake->ForFree = free;
    retake->OnSuccess = [this, row, answered](std::shared_ptr<Models::DailyQuestModel> quest) {
        *answered = true;
        if (QuestItem* shown = row.Get()) {
            shown->PlayRetakeAnimationDown([this, row, quest] {
                QuestItem* down = row.Get();
                if (!down) {
                    return;
                }
                SetItemsInteractable(true);
                down->Loading(false);
                down->SetData(quest);
                down->PlayRetakeAnimationUp(nullptr);
            });
        }
    };
    retake->OnFail = [this, row, answered](std::int32_t missingGems) {
        *answered = true;
        Toast(ReplaceFirst(Localization::GetText(NoGemsKey), "{0}", std::to_string(missingGems)),
              WarningWindow::WarningType::NOT_ENOUGH_GEM, "DailyQuestWindow");
        RetakeEnded(row);
    };
    std::shared_ptr<AsyncOperation<bool>> done = retake->Execute();
    Engine::WaitUntil finished([done] { return !done || done->IsComplete(); });
    co_await finished;
    // The operation ends without an answer when the quest is no longer an open standard one: give the rows back.
    if (!*answered) {
        RetakeEnded(row);
    }
}

void DailyQuestsWindow::CheckTimers() {
    CheckQuestTimer();
}

namespace {

constexpr const char* RewardTemplate = "Menu/Quests/QuestReward";

template <typename T>
T* UiPart(Engine::GameObject& parent, const std::string& name) {
    return Engine::CreateUIChild(parent, name).AddComponent<T>();
}

// The pieces a row, the timer row and a placeholder share: content that slides and fades, and a glow.
QuestItemAnimator* RowAnimator(Engine::GameObject& object, Engine::GameObject*& content) {
    auto* animator = object.AddComponent<QuestItemAnimator>();
    content = &Engine::CreateUIChild(object, "Content");
    animator->_content = &Engine::RectOf(*content);
    animator->_contentCanvas = content->AddComponent<Engine::CanvasGroup>();
    animator->_contentCanvas->setAlpha(0.0F);
    animator->_glowables = UiPart<Engine::CanvasGroup>(*content, "Glow");
    animator->_buttonGlow = UiPart<Engine::CanvasGroup>(*content, "ButtonGlow");
    return animator;
}

void RegisterRewardTemplate() {
    if (Engine::ObjectTemplates::Contains(RewardTemplate)) {
        return;
    }
    Engine::ObjectTemplates::Register(RewardTemplate, [](Engine::GameObject& root) {
        root.AddComponent<Engine::RectTransform>();
        auto* reward = root.AddComponent<QuestReward>();
        reward->_iconImage = UiPart<Engine::Image>(root, "Icon");
        reward->_rewardCount = UiPart<Engine::Text>(root, "Count");
        reward->_rewardType = UiPart<Engine::Text>(root, "Type");
        reward->_btn = UiPart<Engine::Button>(root, "Button");
    });
}

DailyQuestsWindow::QuestItem* QuestRow(Engine::Transform& holder) {
    using QuestItem = DailyQuestsWindow::QuestItem;
    Engine::GameObject& object = Engine::CreateUIObject("QuestItem", &holder);
    object.SetActive(false);
    Engine::GameObject* content = nullptr;
    QuestItemAnimator* animator = RowAnimator(object, content);
    auto* row = object.AddComponent<QuestItem>();
    row->_questItemAnimator = animator;
    row->_icon = UiPart<Engine::Image>(*content, "Icon");
    row->_nameText = UiPart<Engine::Text>(*content, "Name");
    row->_descText = UiPart<Engine::Text>(*content, "Description");
    row->_timeText = UiPart<Engine::Text>(*content, "Time");
    Engine::GameObject& running = Engine::CreateUIChild(*content, "Running");
    row->_itemContent = &running;
    row->_progressText = UiPart<Engine::Text>(running, "Progress");
    row->_progressSlider = UiPart<Engine::Slider>(running, "ProgressSlider");
    Engine::GameObject& completed = Engine::CreateUIChild(*content, "Completed");
    row->_completeContent = &completed;
    row->_takeRewardBtn = UiPart<Engine::Button>(completed, "TakeRewardButton");
    row->_disabledTakeRewardImage = UiPart<Engine::Image>(completed, "TakeRewardDisabled");
    row->_disabledTakeRewardImage->gameObject().SetActive(false);
    Engine::GameObject& fresh = Engine::CreateUIChild(*content, "New");
    row->_newContent = &fresh;
    animator->_isNewContent = fresh.AddComponent<Engine::CanvasGroup>();
    row->_newText = UiPart<Engine::Text>(fresh, "NewText");
    animator->_isNewText = row->_newText;
    row->_retakeQuestBtn = UiPart<Engine::Button>(*content, "RetakeButton");
    row->_infoBtn = UiPart<Engine::Button>(*content, "InfoButton");
    row->_goBtn = UiPart<Engine::Button>(*content, "GoButton");
    row->_loadingContent = UiPart<Engine::CanvasGroup>(*content, "Loading");
    row->_loadingContent->setAlpha(0.0F);
    auto* rewards = UiPart<QuestItemRewards>(*content, "Rewards");
    rewards->_rewardTemplate = RewardTemplate;
    row->_rewards = rewards;
    object.SetActive(true);
    return row;
}

QuestTimerItem* TimerRow(Engine::GameObject& parent) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, "QuestTimer");
    Engine::GameObject* content = nullptr;
    auto* row = object.AddComponent<QuestTimerItem>();
    row->_questItemAnimator = RowAnimator(object, content);
    row->_timeText = UiPart<Engine::Text>(*content, "Time");
    return row;
}

QuestPlaceholder* Placeholder(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    Engine::GameObject* content = nullptr;
    auto* placeholder = object.AddComponent<QuestPlaceholder>();
    placeholder->_questItemAnimator = RowAnimator(object, content);
    return placeholder;
}

Shell::TextButton* DialogButton(Engine::GameObject& parent, const std::string& name) {
    Engine::GameObject& object = Engine::CreateUIChild(parent, name);
    object.AddComponent<ExtendedButton>();
    auto* button = object.AddComponent<Shell::TextButton>();
    button->_caption = UiPart<Engine::Text>(object, "Caption");
    return button;
}

void AddRerollWindow(Engine::GameObject& menuCanvas) {
    Engine::GameObject& object = Engine::CreateUIChild(menuCanvas, "QuestRerollWindow");
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    group->setBlocksRaycasts(false);
    auto* animator = object.AddComponent<Shell::PopupWindowAnimator>();
    animator->_window = &object.transform();
    animator->_canvasGroup = group;
    auto* dialog = object.AddComponent<QuestRerollWindow>();
    dialog->_canvasGroup = group;
    dialog->_descriptionText = UiPart<Engine::Text>(object, "Description");
    dialog->_iconImage = UiPart<Engine::Image>(object, "Icon");
    dialog->_nameText = UiPart<Engine::Text>(object, "Name");
    dialog->_targetText = UiPart<Engine::Text>(object, "Target");
    dialog->_yellowButton = DialogButton(object, "YellowButton");
    dialog->_greenButton = DialogButton(object, "GreenButton");
    dialog->_redButton = DialogButton(object, "RedButton");
    object.SetActive(true);
}

} // namespace

DailyQuestsWindow& AddDailyQuestsWindow(Engine::GameObject& menuCanvas) {
    RegisterRewardTemplate();
    // The day countdown the timer row and repeating quests follow; it runs while the window is closed too.
    Engine::CreateUIChild(menuCanvas, "QuestTimer").AddComponent<QuestTimer>();

    Engine::GameObject& object = Engine::CreateUIObject("DailyQuestsWindow", &menuCanvas.transform());
    object.SetActive(false);
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0.0F);
    object.AddComponent<Shell::StateEventDispatcher>();
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    auto* chest = object.AddComponent<QuestChestModel>();
    object.AddComponent<MainMenuClasses::Model::DailyQuestsWindowClasses::QuestChestProcessor>()->_questChestModel =
        chest;
    auto* pulse = object.AddComponent<QuestCompletedAnimator>();

    Engine::GameObject& items = Engine::CreateUIChild(object, "Items");
    Engine::GameObject& pool = Engine::CreateUIChild(object, "Pool");
    pool.SetActive(false);
    auto* window = object.AddComponent<DailyQuestsWindow>();
    window->_questCompletedAnimator = pulse;
    window->_itemHolder = &items.transform();
    window->_poolHolder = &pool.transform();
    window->_itemTemplate = QuestRow;
    window->_questChestModel = chest;
    window->_timerItem = TimerRow(pool);
    window->_placeholder2 = Placeholder(pool, "Placeholder2");
    window->_placeholder3 = Placeholder(pool, "Placeholder3");
    AddRerollWindow(menuCanvas);
    object.SetActive(true);
    return *window;
}

} // namespace VT::MainMenu
