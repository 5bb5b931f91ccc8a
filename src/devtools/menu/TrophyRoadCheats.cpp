/*
 * Gives testers two actions on the trophy road. The rating action reads four typed fields in a
 * coroutine and hands them to the rescale simulation only when all four parse. The claiming action
 * scans the helper's items for the furthest open reward and executes an operation that writes that
 * position into the current season's record. When that operation completes, the helper is asked to
 * update its items.
 */
#include "devtools/menu/TrophyRoadCheats.h"

#include "data/profile/ProfileData.h"
#include "devtools/menu/IntegerInput.h"
#include "devtools/menu/TestHarnesses.h"
#include "engine/ui/InputField.h"
#include "menu/league/trophyroad/TrophyRoadHelper.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

namespace VT::Requests {

// Finishes synchronously: `onComplete` is called before returning and the empty optional means
// there is no task to await. If no season in the history has the current id, the profile stays as
// it was and completion is still reported.
std::optional<Engine::Task<>> ClaimAllRewardsCheat::UpdateProfile(DataContainers::ProfileData& rod,
                                                                  UpdateComplete onComplete) {
    for (DataContainers::SeasonData& season : rod.SeasonsHistory) {
        if (season.Id == rod.CurrentSeasonId) {
            season.LastAcquiredRewardRating = SeasonRewardRating;
            break;
        }
    }
    onComplete();
    return std::nullopt;
}

// `OnComplete` runs after the base class has handled the result, and on failure as well as
// success.
void ClaimAllRewardsCheat::OnOperationComplete(bool success) {
    AUpdateProfileOperation::OnOperationComplete(success);
    if (OnComplete) {
        OnComplete();
    }
}

} // namespace VT::Requests

namespace VT::DevTools {

namespace {

// An unassigned field is parsed as empty text instead of being dereferenced.
std::optional<std::int32_t> Field(const Engine::Ref<Engine::InputField>& field) {
    return ParseIntegerInput(field.Get() ? field->text() : std::string(), "TrophyRoadCheats");
}

} // namespace

void TrophyRoadCheats::ShowSeasonResult() {
    StartCoroutine(ChangeRating());
}

void TrophyRoadCheats::Push() {
    StartCoroutine(ChangeRating());
}

Engine::Task<> TrophyRoadCheats::ChangeRating() {
    // Each field is read only if the one before it parsed, so a set `eventId` proves that all four
    // are set and may be dereferenced below.
    const std::optional<std::int32_t> oldRating = Field(_ratingField);
    const std::optional<std::int32_t> newRating = oldRating ? Field(_rescaledRatingField) : std::nullopt;
    const std::optional<std::int32_t> rank = newRating ? Field(_rankField) : std::nullopt;
    const std::optional<std::int32_t> eventId = rank ? Field(_eventIdField) : std::nullopt;
    if (!eventId) {
        co_return;
    }
    // The event id goes before the rank here, the reverse of the reading order; both are the same
    // integer type, so a swap would compile unnoticed.
    co_await SimulateRescale(*oldRating, *newRating, *eventId, *rank, Inbox, _clientDataAdapter);
}

// A found helper is kept; while none is found, every call searches the scene again.
MainMenu::ITrophyRoadHelper* TrophyRoadCheats::Helper() {
    if (!_trophyRoadHelper) {
        _trophyRoadHelper = Engine::Object::FindObjectOfType<MainMenu::TrophyRoadHelper>();
    }
    return _trophyRoadHelper;
}

void TrophyRoadCheats::ClaimAllRewards() {
    MainMenu::ITrophyRoadHelper* helper = Helper();
    if (!helper) {
        return;
    }
    std::optional<std::int32_t> highest;
    for (const MainMenu::TrophyItem& item : helper->Data()) {
        const auto state = item ? item->GetRewardState() : MainMenu::TrophyRoadRewardState{};
        if (item && (state == MainMenu::TrophyRoadRewardState::Unlocked ||
                     state == MainMenu::TrophyRoadRewardState::ReadyToAcquire)) {
            // Seeding with the item's own position lets the first open item count whatever its
            // value: open positions 3, 7 and 5 give 7.
            highest = std::max(highest.value_or(item->GetItemPosition()), item->GetItemPosition());
        }
    }
    if (!highest) {
        return;
    }
    auto claim = std::make_shared<Requests::ClaimAllRewardsCheat>();
    claim->SeasonRewardRating = *highest;
    claim->OnComplete = [helper = Engine::Ref<TrophyRoadCheats>(this), model = helper] {
        // The model belongs to the menu scene; skip the refresh once these controls are gone with it.
        if (helper.Get()) {
            model->UpdateItemsData();
        }
    };
    claim->Execute();
}

} // namespace VT::DevTools
