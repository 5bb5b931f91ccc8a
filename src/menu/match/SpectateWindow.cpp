/*
 * Fills a menu window with rows for running matches and lets the local player enter one of them as
 * a spectator. RefreshList asks the matchmaking service for the matches and then for each kept
 * match's players; AddMatch turns an answer into a row, and the row's click comes back through
 * OnJoin to JoinHandler. The automatic mode bypasses the rows: ChooseMatch starts a task that
 * takes the first joinable match, or schedules another attempt. Both ways set _locked and the
 * spectator flag before they end in Join, which writes the server's address and switches the
 * application stage. ClearSpectateJoin takes the flag and the skip back when the window awakes and
 * when a search of the player's own begins.
 */
#include "menu/match/SpectateWindow.h"

#include "app/Application.h"
#include "app/ApplicationStageController.h"
#include "app/Matchmaking.h"
#include "app/NetworkManager.h"
#include "app/RemoteBattleTransitions.h"
#include "app/StageTransitions.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/records/GameModeType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "match/session/PlayerController.h"
#include "menu/services/MatchmakingPushService.h"
#include "menu/shell/WindowAnimators.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace VT {

// Open and ChooseMatch are the two methods the window schedules by name through Invoke, so
// renaming either means changing the strings passed to Invoke and CancelInvoke too.
VT_DESCRIBE(SpectateWindow) {
    VT_METHOD(Open);
    VT_METHOD(ChooseMatch);
}

namespace {

// The cast gives null when the registered service is not the transport implementation; RefreshList
// and ChooseMatchTask both test for that before they use it.
Transport::MatchmakingService* SpectateMatchmaking() {
    return dynamic_cast<Transport::MatchmakingService*>(ServiceManager::GetService<VT::MatchmakingService>().Get());
}

// A list answer as the window reads it: whether the call succeeded and what it brought.
template <class Model> struct SpectateAnswer {
    // Starts as false, so an answer whose callback has not run reads as a failed call.
    bool Success = false;
    Transport::MatchmakingService::ModelList<Model> List;
};

} // namespace

// ---- SpectateMatchItem ----

void SpectateMatchItem::OnEnable() {
    // Paired with the removal in OnDisable, so a row that is hidden and shown again does not hold
    // its handler twice.
    if (Engine::Button* button = _joinButton.Get()) {
        button->onClick().AddListener({this, &SpectateMatchItem::JoinButtonClickHandler});
    }
}

void SpectateMatchItem::OnDisable() {
    if (Engine::Button* button = _joinButton.Get()) {
        button->onClick().RemoveListener({this, &SpectateMatchItem::JoinButtonClickHandler});
    }
}

void SpectateMatchItem::JoinButtonClickHandler() {
    // Passes on what Initialize stored; AddMatch has bound the window's JoinHandler to this event.
    OnJoin.Invoke(_mode, _ip, _port);
}

void SpectateMatchItem::Initialize(std::int32_t mode, const std::string& address, std::int32_t port,
                                   const PlayersProgress& players) {
    // The number comes from the row's place among its siblings, so the row must already be under
    // its container. The third child has index 2 and shows 3.
    const int number = transform().GetSiblingIndex() + 1;
    _mode = mode;
    _ip = address;
    _port = port;
    std::vector<std::string> nicknames;
    std::int64_t ratings = 0;
    // Null entries are left out of both the names and the rating sum, so they do not pull the
    // average down.
    for (const auto& player : players) {
        if (player) {
            nicknames.push_back(player->Progress.Nickname);
            ratings += player->Progress.RealRating;
        }
    }
    if (Engine::Text* label = _number.Get()) {
        if (address.empty()) {
            label->setText(std::to_string(number));
        } else {
            // The check for no names avoids a division by zero. The division drops the fraction:
            // ratings 1000 and 1101 give 2101 / 2 = 1050.
            const std::int64_t average = nicknames.empty() ? 0 : ratings / static_cast<std::int64_t>(nicknames.size());
            label->setText(std::to_string(number) + ".\n Avg rating : " + std::to_string(average));
        }
    }
    // Runs over the labels rather than the names, so labels beyond the last player are blanked and
    // names beyond the sixth are not shown. With two players the first two labels start with "1, "
    // and "2, " and the other four are empty.
    for (std::size_t i = 0; i < _nicknames.size(); ++i) {
        if (Engine::Text* label = _nicknames[i].Get()) {
            label->setText(i < nicknames.size() ? std::to_string(i + 1) + ", " + nicknames[i] : std::string());
        }
    }
    Engine::Image* background = _background.Get();
    // Rows alternate their background by the number shown, so the first row is odd. A mode other
    // than these two leaves the sprite as it was.
    const bool odd = number % 2 == 1;
    if (background && mode == GameModeType::Team) {
        background->setSprite(odd ? _TeamOddBackground : _TeamEvenBackground);
    } else if (background && mode == GameModeType::Deathmatch) {
        background->setSprite(odd ? _FFAOddBackground : _FFAEvenBackground);
    }
}

// ---- SpectateWindow ----

void ClearSpectateJoin() {
    PlayerController::Spectator(false);
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    if (MainMenuToRemoteBattle* toBattle = holder ? holder->MainMenuToRemoteBattle() : nullptr) {
        toBattle->Skip = false;
    }
}

void SpectateWindow::Awake() {
    // The first window keeps the slot. A later one destroys its whole object and returns before it
    // touches the slot or the shared join state.
    if (_instance->Get()) {
        KLogger::LogError("Duplicate instance of SpectateWindow singleton!");
        Engine::Object::Destroy(&gameObject());
        return;
    }
    _instance = this;
    _animator = gameObject().GetComponent<Shell::IWindowAnimator>();
    // The menu is loading: whatever a watcher's join left set must not carry into the player's own next match.
    ClearSpectateJoin();
}

void SpectateWindow::Start() {
    // A duplicate turned away in Awake must not subscribe or schedule anything if it still gets as
    // far as Start.
    if (_instance->Get() != this) {
        return;
    }
    ApplicationSingleton* application = ApplicationSingleton::Instance();
    if (Matchmaking* matchmaking = application ? application->Matchmaking() : nullptr) {
        // Kept so that OnDestroy unsubscribes from the same object, without asking the application
        // singleton again.
        _matchmaking = matchmaking;
        matchmaking->StateObservation().Subscribe({this, &SpectateWindow::OnMatchmakingStateChanged});
    }
    _autoMatchSet = Engine::PlayerPrefs::GetInt(SPECTATOR_AUTO, 0) != 0;
    if (Engine::Toggle* toggle = _autoToggle.Get()) {
        // Without a change the toggle raises nothing; the stored state still reaches the bound handler.
        const bool changes = toggle->isOn() != _autoMatchSet;
        // ToggleAutoJoin is reached once either way: a stored 1 against a toggle that is off
        // raises the event here, while a stored 0 against that toggle is passed on by hand below.
        toggle->setIsOn(_autoMatchSet);
        if (!changes) {
            toggle->onValueChanged().Invoke(_autoMatchSet);
        }
    }
    // With the automatic mode on, the window opens after 1 second, while the first join attempt,
    // scheduled by ToggleAutoJoin, comes after 15.
    if (_autoMatchSet) {
        Invoke("Open", AutoOpenDelay);
    }
}

void SpectateWindow::OnDestroy() {
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        matchmaking->StateObservation().Unsubscribe({this, &SpectateWindow::OnMatchmakingStateChanged});
    }
    // Only the registered window empties the slot; the end of a duplicate must not unregister the
    // first one.
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
}

void SpectateWindow::OnMatchmakingStateChanged(Matchmaking*, MatchmakingState oldState, MatchmakingState newState) {
    // The three states count as one search, so the join state is cleared on entering it and not
    // again when, say, SearchRequested becomes Searching.
    const auto searching = [](MatchmakingState state) {
        return state == MatchmakingState::Preparing || state == MatchmakingState::SearchRequested ||
               state == MatchmakingState::Searching;
    };
    // A search of the player's own: it waits for its own placement and is joined as a player.
    if (searching(newState) && !searching(oldState)) {
        ClearSpectateJoin();
    }
}

void SpectateWindow::HideWindow() {
    if (_animator) {
        _animator->HideWindow();
    }
}

void SpectateWindow::Open() {
    if (_animator) {
        _animator->ShowWindow();
    }
    // A lock left by an earlier join is dropped, so that the rows can be clicked again.
    _locked = false;
    UpdateMatchsList();
}

void SpectateWindow::UpdateMatchsList() {
    // The running refresh is stopped first, so two of them cannot add rows to the same container.
    // Rows it had already added go with the ClearMatches at the start of the new one.
    StopCoroutine(_refresh);
    _refresh = StartCoroutine(RefreshList());
}

// Collects the direct children that carry a row component, in sibling order, into a vector of its
// own.
std::vector<SpectateMatchItem*> SpectateWindow::Items() const {
    std::vector<SpectateMatchItem*> items;
    if (Engine::RectTransform* container = _itemsContainer.Get()) {
        for (int i = 0; i < container->childCount(); ++i) {
            if (auto* item = container->GetChild(i)->GetComponent<SpectateMatchItem>()) {
                items.push_back(item);
            }
        }
    }
    return items;
}

// The counterpart of ClearMatches: the container and the placeholder swap visibility. It also ends
// a refresh that brought no matches, which then shows an empty list.
void SpectateWindow::ShowList() {
    if (Engine::RectTransform* container = _itemsContainer.Get()) {
        container->gameObject().SetActive(true);
    }
    if (Engine::RectTransform* placeholder = _updatePlaceholder.Get()) {
        placeholder->gameObject().SetActive(false);
    }
}

void SpectateWindow::ClearMatches() {
    if (Engine::RectTransform* container = _itemsContainer.Get()) {
        container->gameObject().SetActive(false);
        // At once, so that the next rows number themselves from the first place.
        for (SpectateMatchItem* item : Items()) {
            Engine::Object::DestroyImmediate(&item->gameObject());
        }
    }
    if (Engine::RectTransform* placeholder = _updatePlaceholder.Get()) {
        placeholder->gameObject().SetActive(true);
    }
}

void SpectateWindow::AddMatch(std::int32_t mode, const std::string& address, std::int32_t port,
                              const SpectateMatchItem::PlayersProgress& players) {
    Engine::RectTransform* container = _itemsContainer.Get();
    // The row is created directly under the container, which Initialize relies on for its number.
    // The template path is registered in AddSpectateWindow.
    Engine::GameObject* row =
        container ? Engine::Object::Instantiate(SpectateMatchItem::TemplatePath, container) : nullptr;
    SpectateMatchItem* item = row ? row->GetComponent<SpectateMatchItem>() : nullptr;
    if (!item) {
        KLogger::LogError("SpectateWindow: no row template");
        return;
    }
    item->Initialize(mode, address, port, players);
    item->OnJoin += {this, &SpectateWindow::JoinHandler};
    // Called for each row, so the placeholder gives way as soon as the first one is ready while
    // later ones are still being read.
    ShowList();
}

Engine::Task<> SpectateWindow::RefreshList() {
    ClearMatches();
    Transport::MatchmakingService* service = SpectateMatchmaking();
    if (!service) {
        ShowList();
        co_return;
    }
    // Shared between this task and the callback: if UpdateMatchsList stops the task while the
    // request is out, a late callback still writes into memory that it co-owns.
    auto matches = std::make_shared<SpectateAnswer<Models::MatchInfoModel>>();
    auto listed = service->ListMatches([matches](bool success, const auto& list) {
        matches->Success = success;
        matches->List = list;
    });
    co_await *listed;
    if (!matches->Success || !matches->List || matches->List->empty()) {
        ShowList();
        co_return;
    }
    std::vector<MatchData> kept;
    // The cap applies before unusable matches are dropped. Of eight matches the first five are
    // looked at, and if two of those have no players, three are kept and the sixth is not tried.
    const std::size_t count = std::min(matches->List->size(), MaxMatches);
    for (std::size_t i = 0; i < count; ++i) {
        const auto& match = (*matches->List)[i];
        if (!match || match->Players.empty()) {
            continue;
        }
        // The service's type is converted here to the GameModeType value that Initialize compares
        // when it picks a background.
        kept.push_back({GameModeType::FromServices(match->Type), match->GameSessionInfo().IpAddress,
                        match->GameSessionInfo().Port, match->Players});
    }
    for (const MatchData& match : kept) {
        auto players = std::make_shared<SpectateAnswer<Models::MatchPlayersProgressModel>>();
        auto meta = service->PlayersMeta(match.PlayerIds, [players](bool success, const auto& list) {
            players->Success = success;
            players->List = list;
        });
        // One request at a time, which keeps the rows and their numbers in the order of the
        // service's list.
        co_await *meta;
        if (players->Success && players->List) {
            AddMatch(match.Mode, match.Ip, match.Port, *players->List);
        }
    }
}

void SpectateWindow::JoinHandler(std::int32_t, const std::string& address, std::int32_t port) {
    // Once a join is under way, further clicks are ignored until something releases the lock, such
    // as the next Open.
    if (_locked) {
        return;
    }
    // Join narrows the port to 16 bits, where 70000 would turn into 4464. The check comes before
    // the lock, so a refused row leaves the window usable.
    if (port < 0 || port > std::numeric_limits<std::uint16_t>::max()) {
        KLogger::LogError("SpectateWindow: the match's port " + std::to_string(port) + " is no port");
        return;
    }
    _locked = true;
    PlayerController::Spectator(true);
    Join(address, port);
}

// Both callers have checked the port's range, so the cast loses nothing. The address and the skip
// are written before SwitchTo, because the transition it begins depends on them.
void SpectateWindow::Join(const std::string& address, std::int32_t port) {
    Application* application = Application::Instance();
    if (VT::NetworkManager* connections = application ? application->NetworkManager.Get() : nullptr) {
        connections->networkAddress = address;
        connections->networkPort = static_cast<std::uint16_t>(port);
    }
    ApplicationStageControllerSingleton* holder = ApplicationStageControllerSingleton::Instance();
    if (MainMenuToRemoteBattle* toBattle = holder ? holder->MainMenuToRemoteBattle() : nullptr) {
        toBattle->Skip = true;
    }
    if (ApplicationStageController* controller = holder ? holder->ApplicationStageController() : nullptr) {
        controller->SwitchTo(ApplicationStage::RemoteBattle);
    }
}

void SpectateWindow::ToggleAutoJoin(bool on) {
    _autoMatchSet = on;
    // Saved at once, so Start finds the choice the next time the menu loads.
    Engine::PlayerPrefs::SetInt(SPECTATOR_AUTO, on ? 1 : 0);
    Engine::PlayerPrefs::Save();
    if (on) {
        // One attempt scheduled at a time.
        CancelInvoke("ChooseMatch");
        Invoke("ChooseMatch", AUTO_JOIN_DELAY);
    } else {
        // Turning the mode off ends both the scheduled attempt and a running one. A stopped
        // ChooseMatchTask no longer reaches its own unlock, so the lock is released here.
        CancelInvoke("ChooseMatch");
        StopCoroutine(_choose);
        _locked = false;
    }
}

void SpectateWindow::ChooseMatch() {
    if (_locked) {
        return;
    }
    // Locked before the task starts, so a row clicked while the list is being read does not begin
    // a second join. ChooseMatchTask unlocks again if it finds nothing to join.
    _locked = true;
    PlayerController::Spectator(true);
    _choose = StartCoroutine(ChooseMatchTask());
}

// Joins the first usable match in list order without reading its players' data. If the first has
// no session info, the second has port 70000 and the third is in order, the third is joined.
Engine::Task<> SpectateWindow::ChooseMatchTask() {
    auto matches = std::make_shared<SpectateAnswer<Models::MatchInfoModel>>();
    if (Transport::MatchmakingService* service = SpectateMatchmaking()) {
        auto listed = service->ListMatches([matches](bool success, const auto& list) {
            matches->Success = success;
            matches->List = list;
        });
        co_await *listed;
    }
    if (matches->Success && matches->List) {
        const std::size_t count = std::min(matches->List->size(), MaxMatches);
        for (std::size_t i = 0; i < count; ++i) {
            const auto& match = (*matches->List)[i];
            // A null entry gets port 0 merely to avoid reading through it; the test of match on
            // the next line turns it away.
            const std::int32_t port = match ? match->GameSessionInfo().Port : 0;
            if (match && !match->Players.empty() && match->HasGameSessionInfo() && port >= 0 &&
                port <= std::numeric_limits<std::uint16_t>::max()) {
                Join(match->GameSessionInfo().IpAddress, port);
                // Leaves with the lock and the spectator flag still set, since the join is now
                // under way, and without scheduling another attempt.
                co_return;
            }
        }
    }
    // Reached when the call failed or no match would do. The lock must be off by the next attempt
    // 15 seconds later, or ChooseMatch would return at once.
    _locked = false;
    PlayerController::Spectator(false);
    Invoke("ChooseMatch", AUTO_JOIN_DELAY);
    UpdateMatchsList();
}

namespace MainMenu {

namespace {

// Builds the row that AddMatch instantiates. One label is made per slot of the nickname array,
// Nickname0 to Nickname5, so the array's size alone decides how many there are.
void BuildSpectateMatchItem(Engine::GameObject& root) {
    auto* item = root.AddComponent<SpectateMatchItem>();
    item->_background = root.AddComponent<Engine::Image>();
    item->_joinButton = Engine::CreateUIChild(root, "Join").AddComponent<Engine::Button>();
    item->_number = Engine::CreateUIChild(root, "Number").AddComponent<Engine::Text>();
    for (std::size_t i = 0; i < item->_nicknames.size(); ++i) {
        item->_nicknames[i] = Engine::CreateUIChild(root, "Nickname" + std::to_string(i)).AddComponent<Engine::Text>();
    }
    static const Engine::Vector2 size{640.0F, 96.0F};
    item->_FFAOddBackground = Engine::Sprite::Create("spectate_ffa_odd", size);
    item->_FFAEvenBackground = Engine::Sprite::Create("spectate_ffa_even", size);
    item->_TeamOddBackground = Engine::Sprite::Create("spectate_team_odd", size);
    item->_TeamEvenBackground = Engine::Sprite::Create("spectate_team_even", size);
}

} // namespace

SpectateWindow& AddSpectateWindow(Engine::GameObject& menuCanvas) {
    Engine::ObjectTemplates::Register(std::string(SpectateMatchItem::TemplatePath), BuildSpectateMatchItem);
    // Live but unseen while closed, so that its automatic mode runs from the menu's start.
    Engine::GameObject& object = Engine::CreateUIObject("SpectateWindow", &menuCanvas.transform());
    auto* group = object.AddComponent<Engine::CanvasGroup>();
    group->setAlpha(0);
    // The animator comes before the window component because the window's Awake looks for an
    // IWindowAnimator on this same object.
    object.AddComponent<Shell::FullScreenWindowAnimator>()->_window = group;
    Engine::GameObject& toggle = Engine::CreateUIChild(object, "AutoToggle");
    Engine::GameObject& items = Engine::CreateUIChild(object, "Items");
    Engine::GameObject& placeholder = Engine::CreateUIChild(object, "UpdatePlaceholder");
    auto* window = object.AddComponent<SpectateWindow>();
    window->_autoToggle = toggle.AddComponent<Engine::Toggle>();
    // Bound before the window's Start, which counts on this listener to pass the stored setting to
    // ToggleAutoJoin.
    window->_autoToggle->onValueChanged().AddListener({window, &SpectateWindow::ToggleAutoJoin});
    window->_itemsContainer = dynamic_cast<Engine::RectTransform*>(&items.transform());
    window->_updatePlaceholder = dynamic_cast<Engine::RectTransform*>(&placeholder.transform());
    placeholder.SetActive(false);
    return *window;
}

} // namespace MainMenu

} // namespace VT
