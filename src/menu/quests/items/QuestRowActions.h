#pragma once

// What the windows that list quest rows do alike with a row: play back a claimed quest's rewards (cards in the
// new-cards window first, then the row goes while the currencies fly) and re-roll a row through the re-roll
// dialog. The windows keep their own claim rules; these are the steps after them.

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class MonoBehaviour;
}

namespace VT {
class IServerTimeInformer;
class ProfileModel;
namespace DataContainers {
class CurrencyServerData;
}
namespace Models {
class DailyQuestModel;
class DailyQuestRewardModel;
} // namespace Models
} // namespace VT

namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses {

class QuestCompletedAnimator;
class QuestItem;

class QuestTipHighlightPresenter;

// Routes the row's info and go buttons to the tip presenter (none: nowhere).
void FollowRowTips(QuestItem& row, QuestTipHighlightPresenter* tips);
void ReleaseRowTips(QuestItem& row, QuestTipHighlightPresenter* tips);

// Routes the row's glow requests to the pulse.
void FollowRowGlow(QuestItem& row, QuestCompletedAnimator* pulse);
// Undoes that and takes every registration of the row out of the pulse (new and completed may both hold it).
void ReleaseRowGlow(QuestItem& row, QuestCompletedAnimator* pulse);

using QuestRewardList = std::vector<std::shared_ptr<Models::DailyQuestRewardModel>>;

struct SplitQuestRewards {
    QuestRewardList Cards;
    // Currencies and quest points.
    QuestRewardList Currencies;
};

// The quests present, in display order.
std::vector<std::shared_ptr<Models::DailyQuestModel>>
SortedQuests(const std::vector<std::shared_ptr<Models::DailyQuestModel>>& quests);

// The quest's rewards in their order by the type of their records; a reward without a record is dropped.
SplitQuestRewards SplitRewards(const Models::DailyQuestModel& quest);

// Sends the claim of a quest's rewards: `claimed` runs on its success, `failed` on a refusal.
void ClaimQuestRewards(const std::string& questGuid, std::function<void()> failed, std::function<void()> claimed);

// `text` with its first `placeholder` replaced by `value`.
std::string FormatFirst(std::string text, std::string_view placeholder, const std::string& value);

// Reveals the cards in the new-cards window (opened unless it is) and ends once it is closed.
Engine::Task<> PlayQuestCards(QuestRewardList cards);

using CurrencyFlight = MainMenu::BuyCurrencyAnimation::CurrencyAnimationParams;

// A gold or gem flight; its temporary counter is shown at the start value.
CurrencyFlight PrepareCurrencyAnimation(MainMenu::BuyCurrencyAnimation& flights,
                                        const DataContainers::CurrencyServerData& currency, Engine::Vector2 from,
                                        std::int32_t start, std::int32_t amount);

// A quest-point flight, counting up to the profile's points; none without the quest-point currency.
// It flies to `to`, else to the quest-point counter.
std::optional<CurrencyFlight> PrepareTokenAnimation(MainMenu::BuyCurrencyAnimation& flights,
                                                    const ProfileModel& profile, Engine::Vector2 from,
                                                    std::int32_t amount,
                                                    std::optional<Engine::Vector3> to = std::nullopt);

// Where the quest points of a claim go: nowhere, to the quest-point counter, or to a place in the world.
struct QuestPointFlight {
    bool Flies = true;
    std::optional<Engine::Vector3> To;
};

// Flies each currency reward from where `from` puts it, each counter from the balance before the claim.
void PlayCurrencyFlights(const QuestRewardList& currencies,
                         const std::function<Engine::Vector2(const Models::DailyQuestRewardModel&)>& from,
                         QuestPointFlight questPoints);

// Lets the quest-point counter time out.
void ReleaseTokensPanel();

// The playback of a claimed row: the cards, then the row's disappearance while the currencies fly from its reward
// icons, each counter from the balance before the claim. `removed` runs when the row has gone (with it) or was
// lost meanwhile (with none).
Engine::Task<> PlayClaimedRewards(Engine::Ref<QuestItem> row, SplitQuestRewards rewards, bool fliesQuestPoints,
                                  std::function<void(QuestItem*)> removed);

// The re-roll of a row: the dialog, free or paid, and the operations behind it. The host runs its routines; while
// it runs, every row of the host is held non-interactable.
class QuestRowReroll {
public:
    struct Settings {
        // A free re-roll first marks the quest retaken for free.
        bool SendsRetakenFlag = true;
        std::function<void(bool)> SetRowsInteractable;
        // The server clock; none: the running one.
        std::function<IServerTimeInformer*()> Clock;
    };

    QuestRowReroll(Engine::MonoBehaviour& host, Settings settings);

    void Retake(QuestItem* row);

private:
    Engine::Task<> RetakeTask(Engine::Ref<QuestItem> row);
    Engine::Task<> RetakeRequest(Engine::Ref<QuestItem> row, bool free);
    void RetakeEnded(const Engine::Ref<QuestItem>& row);
    void SetRowsInteractable(bool value) const;
    IServerTimeInformer* Clock() const;

    Engine::MonoBehaviour& _host;
    Settings _settings;
};

} // namespace VT::MainMenuClasses::View::DailyQuestsWindowClasses
