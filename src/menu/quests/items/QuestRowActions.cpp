/*
 * Does the work around a quest row that reaches beyond the row itself: it links rows to the tip
 * and glow presenters, pays out claimed rewards and re-rolls quests. A payout shows the cards
 * first, waits for their window to close, and then removes the row while the currencies fly to
 * their counters. A re-roll locks the rows, waits for the server clock, asks through the dialog
 * and sends the request, and the rows are unlocked when it is declined, fails or has brought the
 * new quest. A row can vanish during a wait, so the tasks hold it as a Ref and look it up again
 * afterwards.
 */
#include "menu/quests/items/QuestRowActions.h"

#include "backend/push/ServerTimeInformer.h"
#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/DailyQuestServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/currency/NewCardsWindow.h"
#include "menu/quests/items/QuestItem.h"
#include "menu/quests/items/QuestRerollWindow.h"
#include "menu/quests/window/QuestTipHighlightPresenter.h"
#include "menu/shell/WarningWindow.h"
#include "profile/daily/DailyQuestGeneration.h"
#include "profile/daily/DailyQuestOperations.h"
#include "profile/model/ChestModel.h"
#include "profile/model/DailyQuestModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

namespace {

using DataContainers::ChestState;
using DataContainers::DailyQuestRewardType;
using DataContainers::PriceType;
using MainMenu::BuyCurrencyAnimation;
using Shell::WarningWindow;

constexpr const char* QuestPointCurrency = "quest_point_currency";
constexpr const char* NoGemsKey = "UI_SHOP_NOTIFY_TXT_NOGEMS_COUNT";

// Null when there is no profile holder, so the callers check the result before using it.
std::shared_ptr<ProfileModel> RowActionsProfile() {
    VT::Profile* holder = VT::Profile::Instance();
    return holder ? holder->CurrentProfile() : nullptr;
}

} // namespace

void FollowRowTips(QuestItem& row, QuestTipHighlightPresenter* tips) {
    if (tips) {
        row.OnInfo.Subscribe({tips, &QuestTipHighlightPresenter::OnInfo});
    }
}

// A subscription is found again by its target and method together, so this needs the same
// presenter that FollowRowTips was given.
void ReleaseRowTips(QuestItem& row, QuestTipHighlightPresenter* tips) {
    if (tips) {
        row.OnInfo.Unsubscribe({tips, &QuestTipHighlightPresenter::OnInfo});
    }
}

void FollowRowGlow(QuestItem& row, QuestCompletedAnimator* pulse) {
    QuestItemAnimator* animator = row._questItemAnimator.Get();
    if (!animator || !pulse) {
        return;
    }
    animator->OnPlayGlowAnimation().Subscribe({pulse, &QuestCompletedAnimator::AddGlowable});
    animator->OnStopGlowAnimation().Subscribe({pulse, &QuestCompletedAnimator::RemoveGlowable});
}

void ReleaseRowGlow(QuestItem& row, QuestCompletedAnimator* pulse) {
    QuestItemAnimator* animator = row._questItemAnimator.Get();
    if (!animator || !pulse) {
        return;
    }
    // Unsubscribing comes first, so that a glow event cannot add the animator again while it is
    // being removed below.
    animator->OnPlayGlowAnimation().Unsubscribe({pulse, &QuestCompletedAnimator::AddGlowable});
    animator->OnStopGlowAnimation().Unsubscribe({pulse, &QuestCompletedAnimator::RemoveGlowable});
    // The animator may be in the list more than once, for example after two play events without a
    // stop, so it is removed until no entry is left. The loop relies on RemoveGlowable dropping at
    // least one entry per call.
    while (std::find(pulse->Glowables().begin(), pulse->Glowables().end(), animator) != pulse->Glowables().end()) {
        pulse->RemoveGlowable(animator);
    }
}

// Returns a new list that shares the models with the input; the input keeps its order.
std::vector<std::shared_ptr<Models::DailyQuestModel>>
SortedQuests(const std::vector<std::shared_ptr<Models::DailyQuestModel>>& quests) {
    std::vector<std::shared_ptr<Models::DailyQuestModel>> sorted;
    // Null entries are dropped before the sort, because the comparison dereferences both sides.
    std::copy_if(quests.begin(), quests.end(), std::back_inserter(sorted), [](const auto& quest) { return quest; });
    const Models::DailyQuestModelComparer comparer;
    // A stable sort keeps quests that compare equal in their incoming order, so they do not swap
    // places between refreshes.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&comparer](const auto& a, const auto& b) { return comparer(*a, *b); });
    return sorted;
}

// Null rewards, rewards without a record and rewards of other types are left out, so the users of
// both lists can dereference each entry. Quest points go with the currencies: a card, some gold
// and some quest points give one card and two currencies.
SplitQuestRewards SplitRewards(const Models::DailyQuestModel& quest) {
    SplitQuestRewards split;
    for (const auto& reward : quest.Rewards()) {
        auto record =
            reward ? RegistryData::GetDataById<DataContainers::DailyQuestRewardServerData>(reward->Id) : nullptr;
        if (!record) {
            continue;
        }
        if (record->Type == DailyQuestRewardType::Card) {
            split.Cards.push_back(reward);
        } else if (record->Type == DailyQuestRewardType::Currency || record->Type == DailyQuestRewardType::QuestPoint) {
            split.Currencies.push_back(reward);
        }
    }
    return split;
}

void ClaimQuestRewards(const std::string& questGuid, std::function<void()> failed, std::function<void()> claimed) {
    auto claim = std::make_shared<Requests::DailyQuestClaimRewardsRequest>();
    claim->QuestGUID = questGuid;
    // Both handlers are in place before Execute, so no answer can arrive without one.
    claim->OnFail = std::move(failed);
    claim->OnSuccess = std::move(claimed);
    claim->Execute();
}

// Replaces the first placeholder only and returns the text unchanged if there is none: "Need {0}
// gems" with the value 25 becomes "Need 25 gems".
std::string FormatFirst(std::string text, std::string_view placeholder, const std::string& value) {
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// Completes once the player has closed the card window, or at once if there are no cards or no
// window. The list is taken by value because it has to live in the coroutine across the wait.
Engine::Task<> PlayQuestCards(QuestRewardList cards) {
    MainMenu::NewCardsWindow* window = MainMenu::NewCardsWindow::Instance();
    if (cards.empty() || !window) {
        co_return;
    }
    std::vector<MainMenu::NewCardsWindow::CardItemData> entries;
    for (const auto& reward : cards) {
        if (auto card = RegistryData::GetDataById<DataContainers::CardServerData>(reward->ItemId)) {
            entries.push_back({card, reward->Amount});
        }
    }
    window->SetData(entries);
    // A window that is already open only takes the new cards and is not shown a second time.
    if (!window->IsOpen) {
        window->ShowWindow();
    }
    // The Ref lets the wait end when the window is destroyed as well; a plain pointer would dangle
    // here.
    Engine::WaitUntil closed(
        [window = Engine::Ref<MainMenu::NewCardsWindow>(window)] { return !window.Get() || !window->IsOpen; });
    co_await closed;
}

// Start is the balance before the reward. The counter is set back to it so that it can count up
// with the flight; a currency without a counter gets only the flight. The caller still has to
// start the returned animation.
CurrencyFlight PrepareCurrencyAnimation(BuyCurrencyAnimation& flights,
                                        const DataContainers::CurrencyServerData& currency, Engine::Vector2 from,
                                        std::int32_t start, std::int32_t amount) {
    CurrencyFlight params = flights.CreateAnimation(from, currency, start, amount);
    if (MainMenu::FakeCurrencyPanelView* counter = MainMenu::FakeCurrencyPanelView::For(currency.PriceType)) {
        counter->ShowFrom(start);
    }
    return params;
}

// Gives nothing when the quest point currency has no record or the record is of another price
// type.
std::optional<CurrencyFlight> PrepareTokenAnimation(BuyCurrencyAnimation& flights, const ProfileModel& profile,
                                                    Engine::Vector2 from, std::int32_t amount,
                                                    std::optional<Engine::Vector3> to) {
    auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(QuestPointCurrency);
    if (!currency || currency->PriceType != PriceType::QuestPoint) {
        return std::nullopt;
    }
    // The profile already includes the reward, so the earlier amount is worked out backwards: 30
    // points now and a reward of 20 give a start of 10.
    std::int32_t start = profile.QuestPoints().Value() - amount;
    // A chest this claim unlocked has already taken its points: count from the points before it.
    const auto& chest = profile.QuestChest().Value();
    // With a chest that needs 100 points, 90 points and a reward of 20, the profile is left with
    // 10. Then 10 - 20 gives -10, and adding the 100 back gives the 90 the player had before.
    if (chest && chest->State().Value() == ChestState::Unlocked) {
        if (auto record = RegistryData::GetDataById<DataContainers::ChestServerData>(chest->Id)) {
            start += record->QuestPointNeedCount;
        }
    }
    return flights.CreateAnimation(from, *currency, start, amount, to);
}

void ReleaseTokensPanel() {
    if (MainMenu::TokensPanelView* tokens = MainMenu::TokensPanelView::Instance(); tokens && tokens->IsShowing()) {
        tokens->ForceWaitOff();
    }
}

// Call this after the claim has reached the profile, since the starting amounts are the current
// balances minus the reward: 1250 gold with a reward of 50 counts up from 1200. Without the
// animation object or a profile nothing is played.
void PlayCurrencyFlights(const QuestRewardList& currencies,
                         const std::function<Engine::Vector2(const Models::DailyQuestRewardModel&)>& from,
                         QuestPointFlight questPoints) {
    BuyCurrencyAnimation* flights = BuyCurrencyAnimation::Instance();
    std::shared_ptr<ProfileModel> profile = RowActionsProfile();
    if (!flights || !profile) {
        return;
    }
    for (const auto& reward : currencies) {
        auto currency = RegistryData::GetDataById<DataContainers::CurrencyServerData>(reward->ItemId);
        if (!currency) {
            continue;
        }
        const Engine::Vector2 at = from(*reward);
        const std::int32_t amount = reward->Amount;
        // Stays empty for quest points that are not meant to fly and for price types without a
        // case, and then no flight is started.
        std::optional<CurrencyFlight> params;
        switch (currency->PriceType) {
        case PriceType::QuestPoint:
            if (questPoints.Flies) {
                params = PrepareTokenAnimation(*flights, *profile, at, amount, questPoints.To);
            }
            break;
        case PriceType::Gold:
            params = PrepareCurrencyAnimation(*flights, *currency, at, profile->Monet().Value() - amount, amount);
            break;
        case PriceType::Gem:
            params = PrepareCurrencyAnimation(*flights, *currency, at, profile->Gems().Value() - amount, amount);
            break;
        default:
            break;
        }
        if (params) {
            flights->Animate(std::move(*params), false);
        }
    }
}

// The parameters are taken by value because they have to outlive the wait for the cards. The
// removed callback gets the row, or null if the row no longer exists.
Engine::Task<> PlayClaimedRewards(Engine::Ref<QuestItem> row, SplitQuestRewards rewards, bool fliesQuestPoints,
                                  std::function<void(QuestItem*)> removed) {
    co_await PlayQuestCards(std::move(rewards.Cards));
    // The row may have gone while the card window was open. There is then no place for the
    // currencies to fly from, so only the callback runs.
    QuestItem* live = row.Get();
    if (!live) {
        removed(nullptr);
        co_return;
    }
    // The row is looked up again when the animation ends, since it may be destroyed before that.
    live->PlayDestroyAnimation([row, removed] { removed(row.Get()); });
    if (fliesQuestPoints) {
        ReleaseTokensPanel();
    }
    // The positions are read before this call returns, so the lambda can refer to the local
    // pointer.
    PlayCurrencyFlights(
        rewards.Currencies,
        [&live](const Models::DailyQuestRewardModel& reward) {
            const Engine::Vector3 at = live->GetRewardPosition(reward);
            return Engine::Vector2{at.x, at.y};
        },
        {fliesQuestPoints, std::nullopt});
}

// The tasks and handlers below capture this object, so it has to outlive every re-roll it has
// started.
QuestRowReroll::QuestRowReroll(Engine::MonoBehaviour& host, Settings settings)
    : _host(host), _settings(std::move(settings)) {}

// Prefers the clock from the settings and falls back to the global one. It is asked anew each
// time, so a clock that appears later is still found; the result can be null.
IServerTimeInformer* QuestRowReroll::Clock() const {
    IServerTimeInformer* clock = _settings.Clock ? _settings.Clock() : nullptr;
    return clock ? clock : ServerTimeInformer::Instance();
}

void QuestRowReroll::SetRowsInteractable(bool value) const {
    if (_settings.SetRowsInteractable) {
        _settings.SetRowsInteractable(value);
    }
}

// The rows are locked and the loading mark is shown before the task starts, so a second tap cannot
// begin another re-roll while this one waits for the clock.
void QuestRowReroll::Retake(QuestItem* row) {
    if (!row) {
        return;
    }
    SetRowsInteractable(false);
    row->Loading(true);
    _host.StartCoroutine(RetakeTask(Engine::Ref<QuestItem>(row)));
}

Engine::Task<> QuestRowReroll::RetakeTask(Engine::Ref<QuestItem> row) {
    // Whether a re-roll is free depends on server time, so the dialog has to wait for an
    // initialized clock. The wait has no time limit.
    Engine::WaitUntil time([this] {
        IServerTimeInformer* clock = Clock();
        return clock && clock->IsInitialized();
    });
    co_await time;
    std::shared_ptr<ProfileModel> profile = RowActionsProfile();
    ChestInfoWindowClasses::QuestRerollWindow* dialog = ChestInfoWindowClasses::QuestRerollWindow::Instance();
    // All of this may have changed during the wait. If anything is missing, the rows are given
    // back without a question.
    if (!row.Get() || !row->QuestItemData() || !profile || !dialog) {
        RetakeEnded(row);
        co_return;
    }
    // Decided once, so the request goes out on the same terms the dialog showed.
    const bool free = profile->CanRetakeQuestForFree(Clock()->Now());
    const auto giveBack = [this, row] { RetakeEnded(row); };
    // The dialog runs its close action before the chosen one. After a yes, giveBack has therefore
    // just unlocked the rows, and the yes action must lock them again. After a no, giveBack runs
    // twice, which only repeats the same settings.
    dialog->SetData(
        *row->QuestItemData(), free,
        [this, row, free] {
            SetRowsInteractable(false);
            _host.StartCoroutine(RetakeRequest(row, free));
        },
        giveBack, giveBack);
    dialog->TryShow();
}

// Unlocks the rows even if the row that asked is gone, since the lock covers the others too.
void QuestRowReroll::RetakeEnded(const Engine::Ref<QuestItem>& row) {
    if (QuestItem* live = row.Get()) {
        live->Loading(false);
    }
    SetRowsInteractable(true);
}

Engine::Task<> QuestRowReroll::RetakeRequest(Engine::Ref<QuestItem> row, bool free) {
    QuestItem* live = row.Get();
    // The row or its quest may have gone while the dialog was open.
    if (!live || !live->QuestItemData()) {
        RetakeEnded(row);
        co_return;
    }
    const std::string guid = live->QuestItemData()->GUID;
    // Sent for free re-rolls only, and only if the settings ask for it. It goes out ahead of the
    // re-roll itself, and its result is not waited for.
    if (free && _settings.SendsRetakenFlag) {
        auto retaken = std::make_shared<Requests::DailyQuestChangeRetakenRequest>();
        retaken->QuestGUID = guid;
        retaken->Retaken = true;
        retaken->RetakenForFree = true;
        retaken->Execute();
    }
    // Shared by both handlers and this task, so that each of them sees whether an answer came,
    // whichever of them lives longest.
    auto answered = std::make_shared<bool>(false);
    auto retake = std::make_shared<Requests::DailyQuestRetakeRequest>();
    retake->QuestGUID = guid;
    retake->ForFree = free;
    retake->OnSuccess = [this, row, answered](std::shared_ptr<Models::DailyQuestModel> quest) {
        *answered = true;
        if (QuestItem* shown = row.Get()) {
            // The new quest is put in between the two animations, so the change happens while the
            // row is down. The rows are unlocked at that point, before the row comes up again.
            shown->PlayRetakeAnimationDown([this, row, quest] {
                QuestItem* down = row.Get();
                if (!down) {
                    return;
                }
                SetRowsInteractable(true);
                down->Loading(false);
                down->SetData(quest);
                down->PlayRetakeAnimationUp(nullptr);
            });
        }
    };
    // The handler receives the number of missing gems and puts it into the warning: 15 replaces
    // the {0} of the translated text.
    retake->OnFail = [this, row, answered](std::int32_t missingGems) {
        *answered = true;
        if (WarningWindow* warnings = WarningWindow::Instance()) {
            warnings->ShowWarning({0.0F, 0.0F, 0.0F},
                                  FormatFirst(Localization::GetText(NoGemsKey), "{0}", std::to_string(missingGems)),
                                  WarningWindow::WarningType::NOT_ENOUGH_GEM, "DailyQuestWindow", nullptr, nullptr,
                                  WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
        }
        RetakeEnded(row);
    };
    std::shared_ptr<AsyncOperation<bool>> done = retake->Execute();
    // A missing operation counts as finished, so the task cannot wait for something that does not
    // exist.
    Engine::WaitUntil finished([done] { return !done || done->IsComplete(); });
    co_await finished;
    // The operation ends without an answer when the quest is no longer an open standard one: give the rows back.
    if (!*answered) {
        RetakeEnded(row);
    }
}

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
