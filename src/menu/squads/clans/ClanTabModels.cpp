/*
 * Turns the clan tabs' actions into backend requests and reports the outcome through events that
 * the views listen to. Searching and creating run as coroutines that raise a busy event around the
 * request. The own-clan model follows the clan controller and the clan it holds, brings both kinds
 * of change together in ClanChanged, and polls the members' squads while it is enabled. Request
 * callbacks capture this along with a copy of the shared _alive flag and test the flag before
 * touching the component. The value picker only passes on its two buttons' clicks.
 */
#include "menu/squads/clans/ClanTabModels.h"
#include "menu/squads/clans/ClanWindowParts.h"

#include "app/Squad.h"
#include "backend/client/ServiceManager.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/services/ClanOperations.h"
#include "menu/services/ClanService.h"
#include "menu/services/SquadService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <utility>

namespace VT::MainMenu::Clans {

namespace {

bool HasProfile() {
    return Profile::Instance() && Profile::Instance()->CurrentProfile();
}

} // namespace

// A new search stops the task of the one before, so only the latest is left to report its end.
void AllClansTabModel::SearchClans(const std::string& name, std::int32_t rating, const std::string& regionId) {
    StopCoroutine(_searchTask);
    _searchTask = StartCoroutine(Search(name, rating, regionId));
}

// Callbacks hold their own copy of the shared pointer, so the flag outlives the component and a
// late answer can still read it. Without it, such an answer would use a destroyed object.
void AllClansTabModel::OnDestroy() {
    *_alive = false;
}

// Parameters are copies because the task runs on after SearchClans has returned. Without a profile
// it ends before OnSearching is raised, so listeners hear neither a start nor an end.
Engine::Task<> AllClansTabModel::Search(std::string name, std::int32_t rating, std::string regionId) {
    if (!HasProfile()) {
        co_return;
    }
    // The name becomes a filter expression: "wolf" gives "name.like=wolf", while an empty name
    // gives an empty string and so no name filter.
    const std::string sort = name.empty() ? std::string() : "name.like=" + name;
    OnSearching.Invoke(true);
    Transport::ClanService* clans = LiveClans();
    if (!clans) {
        // The start has already been announced, so this early exit must announce the end too, or a
        // busy sign would stay on.
        OnSearching.Invoke(false);
        co_return;
    }
    // The answer of a replaced search still reaches whoever listens when it arrives.
    auto search = clans->FetchClans(
        std::nullopt, std::nullopt, sort, rating, regionId,
        [this, alive = _alive](std::optional<std::int32_t> skip, std::optional<std::int32_t> limit,
                               const std::string& order, const ClanList& list) {
            if (*alive) {
                OnClansListReceived.Invoke(skip, limit, order, list);
            }
        });
    co_await *search;
    OnSearching.Invoke(false);
}

void ClanCreationTabModel::CreateClan(const std::string& clanName, const std::string& clanDescription,
                                      const std::string& clanBannerId) {
    CreateClan(clanName, clanDescription, clanBannerId, Settings{});
}

void ClanCreationTabModel::CreateClan(const std::string& clanName, const std::string& clanDescription,
                                      const std::string& clanBannerId, const Settings& settings) {
    // A hidden tab could not run the creation, which would then stay in progress for good.
    if (_creationInProgress || !gameObject().activeInHierarchy()) {
        return;
    }
    // Set before the task starts, because Create clears it at its end. Set afterwards, it would
    // stay on for good if the task finished within StartCoroutine.
    _creationInProgress = true;
    OnCreating.Invoke(true);
    StartCoroutine(Create(clanName, clanDescription, clanBannerId, settings));
}

void ClanCreationTabModel::OnDestroy() {
    *_alive = false;
}

Engine::Task<> ClanCreationTabModel::Create(std::string name, std::string description, std::string bannerId,
                                            Settings settings) {
    auto create = std::make_shared<Requests::PlayerCreateClan>();
    create->ClanName = std::move(name);
    create->ClanDescription = std::move(description);
    create->ClanBannerId = std::move(bannerId);
    create->Country = std::move(settings.Region);
    create->MinimumRating = settings.MinimumRating;
    create->AccessType = settings.AccessType;
    // The outcome comes through this callback, while the end of the request is seen by the wait
    // below. Listeners therefore get the result and the busy signal as separate events.
    create->ResultAction = [this, alive = _alive](bool success, const std::string& key,
                                                  std::optional<std::int32_t> value) {
        if (*alive) {
            Result(success, key, value);
        }
    };
    auto ran = create->Execute();
    co_await *ran;
    // The flag falls only after the listeners have run, so a CreateClan called from within
    // OnCreating(false) is still ignored.
    OnCreating.Invoke(false);
    _creationInProgress = false;
}

// Only a failure with NoGoldKey goes to OnLowCurrency, with 0 when no amount came along. A failure
// with that key and 150 raises OnLowCurrency(150); a success or another key goes to OnResult.
void ClanCreationTabModel::Result(bool success, const std::string& textKey, std::optional<std::int32_t> value) {
    if (!success && textKey == NoGoldKey) {
        OnLowCurrency.Invoke(value.value_or(0));
        return;
    }
    OnResult.Invoke(textKey);
}

std::shared_ptr<Models::ClanModel> ClanTabModel::CurrentClan() const {
    const Clan* clan = Clan::Instance();
    return clan ? clan->CurrentClan() : nullptr;
}

void ClanTabModel::Start() {
    if (Clan* clan = Clan::Instance()) {
        // Remembered so that OnDestroy unsubscribes from this very controller, whatever
        // Clan::Instance() returns by then.
        _followed = clan;
        clan->OnCurrentClanChanged += {this, &ClanTabModel::ClanReplaced};
        Follow(clan->CurrentClan());
    }
}

void ClanTabModel::OnDestroy() {
    *_alive = false;
    if (Clan* clan = _followed.Get()) {
        clan->OnCurrentClanChanged -= {this, &ClanTabModel::ClanReplaced};
    }
    _followed = nullptr;
    // Following null removes the last subscription on the clan's info and lets go of the clan.
    Follow(nullptr);
}

// The old clan is let go before the new one is taken, so being handed the same clan again still
// leaves a single subscription. The shared pointer keeps the clan alive for as long as the handler
// hangs on its info.
void ClanTabModel::Follow(std::shared_ptr<Models::ClanModel> clan) {
    if (_followedClan) {
        _followedClan->Info.OnChanged -= {this, &ClanTabModel::InfoUpdated};
    }
    _followedClan = std::move(clan);
    if (_followedClan) {
        _followedClan->Info.OnChanged += {this, &ClanTabModel::InfoUpdated};
    }
}

void ClanTabModel::ClanReplaced(std::shared_ptr<Models::ClanModel> /*previous*/,
                                std::shared_ptr<Models::ClanModel> clan) {
    Follow(clan);
    ClanChanged(clan.get());
}

void ClanTabModel::InfoUpdated(const Models::ClanInfoModel& /*info*/) {
    ClanChanged(_followedClan.get());
}

// Polling starts whether or not there is a clan, since Poll checks that itself in every round. The
// visit is recorded only for a valid clan.
void ClanTabModel::OnEnable() {
    _poll = StartCoroutine(Poll());
    const std::shared_ptr<Models::ClanModel> clan = CurrentClan();
    if (clan && clan->ValidClan()) {
        if (Transport::ClanService* clans = LiveClans()) {
            clans->VisitClan(clan->Info.GUID, nullptr);
        }
    }
    OnClanTabOpened.Invoke();
}

void ClanTabModel::OnDisable() {
    StopCoroutine(_poll);
    _poll = {};
    OnClanTabClosed.Invoke();
}

// OnClanChanged is raised on every call, the other events only when the clan's id differs from the
// one last seen or no valid clan is left. With nothing seen yet, PrevClanId "A" and clan "A", only
// OnClanInit follows. A move to "B" raises OnNewClan, stores "B" through the request and raises
// OnClanInit. A direct move from one clan to another raises no OnClanDisposed.
void ClanTabModel::ClanChanged(const Models::ClanModel* clan) {
    const Models::ClanInfoModel* info = clan && clan->ValidClan() ? &clan->Info : nullptr;
    OnClanChanged.Invoke(info);
    if (info) {
        if (info->GUID == _currentClanId) {
            return;
        }
        const std::shared_ptr<ProfileModel> profile = Profile::Current();
        if (profile && profile->PrevClanId != info->GUID) {
            OnNewClan.Invoke();
            auto remember = std::make_shared<Requests::ChangePrevClanId>();
            remember->ClanId = info->GUID;
            remember->Execute();
        }
        OnClanInit.Invoke();
        _currentClanId = info->GUID;
        return;
    }
    // The request goes out with no clan id set. Clearing _currentClanId makes a later return to
    // the same clan count as a fresh start.
    OnClanDisposed.Invoke();
    auto forget = std::make_shared<Requests::ChangePrevClanId>();
    forget->Execute();
    _currentClanId.clear();
}

// The first request goes out at once, the next after _updateInterval seconds, 2 by default. A
// round with no profile, valid clan or service is skipped, and the loop tries again after the same
// wait. It has no end of its own: OnDisable stops it.
Engine::Task<> ClanTabModel::Poll() {
    _memberIds.reserve(20);
    while (true) {
        const std::shared_ptr<Models::ClanModel> clan = CurrentClan();
        Transport::SquadService* squads = Transport::SquadService::Live();
        if (HasProfile() && clan && clan->ValidClan() && squads) {
            // One vector serves all rounds, as clear keeps its capacity. The reserve of 20 is a
            // first size, not a limit.
            _memberIds.clear();
            for (const auto& member : clan->Info.Members) {
                _memberIds.push_back(member.GUID);
            }
            squads->ListSquads(_memberIds, [this, alive = _alive](bool success,
                                                                  const Transport::SquadService::SquadList& list) {
                if (*alive && success && list) {
                    OnSquadListReceived.Invoke(*list);
                }
            });
        }
        Engine::WaitForSeconds interval(_updateInterval);
        co_await interval;
    }
}

std::string LeftRightInput::Text() const {
    const Engine::Text* text = _valueText.Get();
    return text ? text->text() : std::string();
}

void LeftRightInput::Text(const std::string& value) {
    if (Engine::Text* text = _valueText.Get()) {
        text->setText(value);
    }
}

// Paired with OnDisable, so switching the picker off and on doesn't pile up listeners and a click
// is reported once.
void LeftRightInput::OnEnable() {
    if (Engine::Button* left = _left.Get()) {
        left->onClick().AddListener({this, &LeftRightInput::LeftClicked});
    }
    if (Engine::Button* right = _right.Get()) {
        right->onClick().AddListener({this, &LeftRightInput::RightClicked});
    }
}

void LeftRightInput::OnDisable() {
    if (Engine::Button* left = _left.Get()) {
        left->onClick().RemoveListener({this, &LeftRightInput::LeftClicked});
    }
    if (Engine::Button* right = _right.Get()) {
        right->onClick().RemoveListener({this, &LeftRightInput::RightClicked});
    }
}

} // namespace VT::MainMenu::Clans
