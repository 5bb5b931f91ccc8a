/*
 * Keeps the row of deck-set buttons in step with the player's profile. The window's opening and a
 * change of the profile's active index both end in UpdateSet, which redraws the row. A tap takes
 * the other way: SetCardSet sends the request and redraws nothing, and the marks move once the
 * profile reports its new index.
 */
#include "menu/squads/SquadCardsSets.h"

#include "data/backend/AsyncOperation.h"
#include "data/localization/Localization.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "menu/cards/collection/CollectionTexts.h"
#include "menu/squads/SquadEntries.h"
#include "menu/squads/SquadsWindow.h"
#include "profile/model/CardModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"

#include <string>
#include <utility>

namespace VT::MainMenuClasses::SquadsWindow {

namespace {

// An index out of range or a missing set counts as not locked, so a button without a set behind it
// is drawn as open.
bool SetLocked(const ProfileModel& profile, std::int32_t index) {
    const auto& sets = profile.ActiveCardsSet();
    return index >= 0 && static_cast<std::size_t>(index) < sets.size() && sets[static_cast<std::size_t>(index)] &&
           sets[static_cast<std::size_t>(index)]->Locked;
}

} // namespace

void SquadCardsSetController::Awake() {
    _window = GetComponent<SquadsWindowPresenter>();
    if (SquadsWindowPresenter* window = _window.Get()) {
        window->OnOpened += {this, &SquadCardsSetController::Init};
    }
}

void SquadCardsSetController::Start() {
    StartCoroutine(WaitForProfile());
}

Engine::Task<> SquadCardsSetController::WaitForProfile() {
    // The profile may not exist yet when the component starts, so it is looked for once a frame.
    while (!Profile::Current()) {
        co_await Engine::NextFrame();
    }
    // The profile is kept so that OnDestroy unsubscribes from this very one, even if another has
    // become current since.
    _subscribed = Profile::Current();
    _subscribed->ActiveSetIndex().OnChanged() += {this, &SquadCardsSetController::ActiveSetIndexChanged};
}

void SquadCardsSetController::OnDestroy() {
    if (SquadsWindowPresenter* window = _window.Get()) {
        window->OnOpened -= {this, &SquadCardsSetController::Init};
    }
    // Still null when the component is destroyed before a profile appeared.
    if (_subscribed) {
        _subscribed->ActiveSetIndex().OnChanged() -= {this, &SquadCardsSetController::ActiveSetIndexChanged};
    }
}

void SquadCardsSetController::Init() {
    if (const auto profile = Profile::Current()) {
        UpdateSet(profile->ActiveSetIndex().Value());
    }
}

void SquadCardsSetController::UpdateSet(std::int32_t index) {
    const auto profile = Profile::Current();
    if (!profile) {
        return;
    }
    for (std::size_t i = 0; i < _cardSetObjectsArray.size(); ++i) {
        const SetObjects& set = _cardSetObjectsArray[i];
        const bool locked = SetLocked(*profile, static_cast<std::int32_t>(i));
        // A locked set does not get the active mark, even when its index is the active one.
        SetShown(set.OnImage, !locked && static_cast<std::int32_t>(i) == index);
        SetShown(set.TextObject, !locked);
        SetShown(set.LockedImage, locked);
    }
}

void SquadCardsSetController::SetCardSet(std::int32_t index) {
    // _lastSetIndex starts at -1, so a first tap on set 0 goes through, while a repeated tap on
    // the same set sends nothing.
    if (index == _lastSetIndex) {
        return;
    }
    // Checked before the index is stored: a refused tap leaves _lastSetIndex alone, so tapping the
    // locked set again shows the toast again, and the set can be chosen once it is unlocked.
    if (const auto profile = Profile::Current(); profile && SetLocked(*profile, index)) {
        MainMenu::ShowCardSetLockedToast("SquadCardsSetController");
        return;
    }
    _lastSetIndex = index;
    _switch.Send(*this, index);
}

void SquadCardsSetController::ActiveSetIndexChanged(std::int32_t oldIndex, std::int32_t newIndex) {
    if (oldIndex != newIndex) {
        UpdateSet(newIndex);
    }
}

} // namespace VT::MainMenuClasses::SquadsWindow
