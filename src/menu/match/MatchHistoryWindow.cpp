/*
 * Shows one stored match in a window that is built once and then reused for each entry. The
 * presenter's SetData opens the view in its loading state and starts LoadData, which waits for the
 * short profiles and then the sent invitations, builds the match model and hands it to Fill. Fill
 * gives the data to the child views and bars and ends the loading state last, so the content
 * appears only when complete. Close stops a running load, which keeps a late answer from filling a
 * closed window.
 */
#include "menu/match/MatchHistoryWindow.h"

#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/messages/MatchHistoryData.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/results/GameOverWindows.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/results/views/ResultDataViews.h"
#include "menu/services/FriendService.h"
#include "menu/shell/BaseTweenAnimations.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/WindowAnimators.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

#include <tuple>

namespace VT {

namespace {

constexpr const char* LoadingViewDataPath = "DataContainers/Application/View/LoadingViewData";
// The bars of a layout: as many as a match of its mode has players.
constexpr int BarsPerLayout = 6;

// Gives null when there is no Profile or it holds no current model. The pointer is not owned, so
// callers fetch it where they need it and do not store it.
const ProfileModel* CurrentProfile() {
    const Profile* profile = Profile::Instance();
    return profile ? profile->CurrentProfile().get() : nullptr;
}

} // namespace

void MatchHistoryWindowView::Awake() {
    // A missing animator leaves _animator null, and Open and Close then work without the
    // animation.
    _animator = dynamic_cast<Shell::IWindowAnimator*>(GetComponent<Shell::FullScreenWindowAnimator>());
}

void MatchHistoryWindowView::SetLoading(bool loading) {
    _loading = loading;
    // Alpha hides the content while its objects stay active, so the views can be filled behind the
    // spinner.
    if (_content) {
        _content->setAlpha(loading ? 0.0F : 1.0F);
    }
    if (_loadingAnimation) {
        _loadingAnimation->Play(loading);
    }
}

void MatchHistoryWindowView::SetBackground(std::shared_ptr<Engine::Sprite> sprite) {
    if (_background) {
        _background->setSprite(std::move(sprite));
    }
}

void MatchHistoryWindowView::Open() {
    gameObject().SetActive(true);
    if (_animator) {
        _animator->ShowWindow();
    }
    SetLoading(true);
}

// Ends the loading state and activates exactly one layout: the team bars for a team mode, the
// free-for-all bars for any other.
void MatchHistoryWindowView::SetData(int mode) {
    SetLoading(false);
    const bool team = GameModeType::IsTeamBattle(mode);
    if (_teamBattleContent) {
        _teamBattleContent->SetActive(team);
    }
    if (_freeForAllContent) {
        _freeForAllContent->SetActive(!team);
    }
}

void MatchHistoryWindowView::Close() {
    if (_animator) {
        _animator->HideWindow();
    }
    // Both layouts go off whichever was shown, so the next Open starts without the bars of the
    // previous match.
    for (const auto& layout : {_teamBattleContent, _freeForAllContent}) {
        if (Engine::GameObject* object = layout.Get()) {
            object->SetActive(false);
        }
    }
    // Stops the spinner too, for a window closed during loading or after a failed fill.
    SetLoading(false);
}

void MatchHistoryWindowPresenter::Awake() {
    // The first live instance keeps the slot. A second one is logged and still finds its own view,
    // but Instance() does not return it.
    if (_instance->Get() && _instance->Get() != this) {
        KLogger::LogError("Duplicate instance of MatchHistoryWindowPresenter singleton!");
    } else {
        *_instance = this;
    }
    _view = dynamic_cast<IMatchHistoryWindowView*>(GetComponent<MatchHistoryWindowView>());
}

void MatchHistoryWindowPresenter::OnDestroy() {
    StopDataTask();
    // A duplicate that is destroyed must not clear the slot of the registered instance.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void MatchHistoryWindowPresenter::StopDataTask() {
    if (_dataTask.IsRunning()) {
        StopCoroutine(_dataTask);
    }
    // The handle is reset even when the task has already ended, so it does not keep pointing at a
    // finished load.
    _dataTask = {};
}

void MatchHistoryWindowPresenter::SetData(std::shared_ptr<const DataContainers::IMatchHistoryData> entry) {
    // A null entry changes nothing: a window already open keeps its match.
    if (!entry) {
        return;
    }
    // Choosing another match while one is open closes the first, which drops its load and its
    // layout. Close also clears _opened, so the flag is set after it.
    if (_opened) {
        Close();
    }
    _opened = true;
    if (_view) {
        _view->Open();
    }
    StopDataTask();
    // The entry moves into the coroutine's own parameter, which keeps it alive across the waits.
    // LoadData relies on that when it holds a reference to the entry's player list.
    _dataTask = StartCoroutine(LoadData(std::move(entry)));
}

void MatchHistoryWindowPresenter::Close() {
    StopDataTask();
    _opened = false;
    if (_view) {
        _view->Close();
    }
}

Engine::Task<> MatchHistoryWindowPresenter::LoadData(std::shared_ptr<const DataContainers::IMatchHistoryData> entry) {
    // A failed profile request leaves the list empty: the match still shows, its players without profiles.
    auto profiles = std::make_shared<std::vector<std::shared_ptr<ShortProfileModel>>>();
    // No value means the invitations are unknown; an empty list means that none were sent. Both
    // results are shared with the callbacks, so an answer that comes after the task was stopped
    // still writes to live memory.
    auto invites = std::make_shared<std::optional<std::vector<std::string>>>();
    const auto& players = entry->GetPlayers();
    // Without players or a service manager both requests are skipped and the match is built from
    // the entry alone.
    if (players && !players->empty() && ServiceManager::Instance()) {
        if (ProfileService* service = ServiceManager::GetService<ProfileService>().Get()) {
            auto described = service->GetShortProfiles(
                *players, [profiles](bool, const IProfileService::ShortProfileList& received) {
                    if (received) {
                        *profiles = *received;
                    }
                });
            // The service may give no request at all; there is then nothing to wait for.
            if (described) {
                co_await *described;
            }
        }
        if (auto* friends =
                dynamic_cast<Transport::FriendService*>(ServiceManager::GetService<FriendService>().Get())) {
            auto listed = friends->GetInvites(
                [invites](bool success, const Transport::FriendService::InviteCollection& received) {
                    if (success && received) {
                        *invites = received->UserSentInvites();
                    }
                });
            if (listed) {
                co_await *listed;
            }
        }
    }
    // Read after the waits, since the current profile can change while they last. Without a
    // profile the user id passed on is an empty string.
    const ProfileModel* me = CurrentProfile();
    auto match = std::make_shared<MatchResultDataModel>(
        MatchResultDataModel::FromMatchHistoryModel(*entry, me ? me->UserId : std::string(), *profiles));
    try {
        Fill(match, *profiles, *invites);
    } catch (const IncorrectPlayerResultExeption& error) {
        // The window stays loading until it is closed.
        KLogger::LogError(std::string("[MatchHistoryWindowPresenter] ") + error.what());
    }
}

// Spreads the match over the views and bars. The local player's line must be among the results;
// without it this throws after the match view is set but before any bar is touched, and LoadData
// catches the exception.
void MatchHistoryWindowPresenter::Fill(const std::shared_ptr<MatchResultDataModel>& match,
                                       const std::vector<std::shared_ptr<ShortProfileModel>>& profiles,
                                       const std::optional<std::vector<std::string>>& sentInvites) {
    if (_matchResultDataView) {
        _matchResultDataView->SetMatchResultData(match);
    }
    // Points into the match's own list, so PlayerResults must not grow or shrink while Fill runs.
    PlayerResultDataModel* mine = nullptr;
    for (PlayerResultDataModel& line : match->PlayerResults) {
        if (line.Me) {
            mine = &line;
            break;
        }
    }
    if (!mine) {
        throw IncorrectPlayerResultExeption("Cannot find a local player in the match result");
    }
    // Index 0 stands for the winners and 1 for the rest. If the local player lost, MyTeamIndex is
    // 1 on every line, while TeamIndex is 0 for the winners and 1 for the losers, the player
    // included.
    const std::int32_t myTeam = mine->Won() ? 0 : 1;
    for (PlayerResultDataModel& line : match->PlayerResults) {
        line.MyTeamIndex = myTeam;
        line.TeamIndex = line.Won() ? 0 : 1;
    }
    if (_playerResultDataView) {
        // This shared pointer refers to the line but owns the whole match, so the line lives as
        // long as the view holds it.
        _playerResultDataView->SetPlayerResultData(std::shared_ptr<PlayerResultDataModel>(match, mine));
    }
    if (_superSpellsView) {
        _superSpellsView->SetData(match);
    }
    const auto& bars = GameModeType::IsTeamBattle(match->Mode) ? _teamBattlePlayerBars : _freeForAllPlayerBars;
    // The bars are reused between matches. Without the reset, a match with four players would
    // leave two bars with the previous match's players.
    for (const auto& bar : bars) {
        if (GameOverPlayerBar* live = bar.Get()) {
            live->SetDefaultState();
        }
    }
    for (PlayerResultDataModel& line : match->PlayerResults) {
        // Order is the zero-based index of the bar. With six bars, 0 to 5 are accepted; a line
        // with Order 6 is logged and left out, and the others still show.
        if (line.Order < 0 || line.Order >= static_cast<std::int32_t>(bars.size())) {
            const IncorrectPlayerResultExeption error("playerResult.Order is out of playerBars range");
            KLogger::LogError(std::string("[MatchHistoryWindowPresenter] ") + error.what());
            continue;
        }
        if (GameOverPlayerBar* bar = bars[static_cast<std::size_t>(line.Order)].Get()) {
            // The full profile goes only to the local player's own bar; the other bars get null.
            bar->SetData(std::shared_ptr<PlayerResultDataModel>(match, &line),
                         &line == mine ? CurrentProfile() : nullptr);
        }
    }
    for (const auto& bar : bars) {
        // HasData picks the bars that got a line above, so this must follow the SetData loop.
        if (GameOverPlayerBar* live = bar.Get(); live && live->HasData()) {
            live->SetProfiles(profiles);
            live->SetInvites(sentInvites);
        }
    }
    const auto loading = Engine::Resources::Load<DataContainers::LoadingViewData>(LoadingViewDataPath);
    // If the data or the map's entry is missing, the background keeps the sprite it has.
    if (const DataContainers::ScenesLoadingBG* background =
            loading ? loading->GetGameOverBG(match->MapName) : nullptr) {
        if (_view) {
            _view->SetBackground(background->Background);
        }
    }
    // Kept last because it reveals the content. An exception thrown earlier skips it, and the
    // spinner goes on.
    if (_view) {
        _view->SetData(match->Mode);
    }
}

namespace MainMenu {

MatchHistoryWindowPresenter& AddMatchHistoryWindow(Engine::GameObject& menuCanvas) {
    GameOverWindows::RegisterTemplates();
    // Live but unseen while closed, so that the profile screen finds it as Instance.
    Engine::GameObject& object = Engine::CreateUIObject("MatchHistoryWindow", &menuCanvas.transform());
    auto* window = object.AddComponent<Engine::CanvasGroup>();
    window->setAlpha(0);
    // The order of the components matters: the view's Awake looks for the animator on the same
    // object, and the presenter's Awake looks for the view.
    auto* animator = object.AddComponent<Shell::FullScreenWindowAnimator>();
    animator->_window = window;
    auto* view = object.AddComponent<MatchHistoryWindowView>();
    view->_background = Engine::CreateUIObject("Background", &object.transform()).AddComponent<Engine::Image>();
    Engine::GameObject& content = Engine::CreateUIObject("Content", &object.transform());
    view->_content = content.AddComponent<Engine::CanvasGroup>();
    Engine::GameObject& spinner = Engine::CreateUIObject("Loading", &object.transform());
    auto* loading = spinner.AddComponent<Shell::LoadingAnimation>();
    loading->_loadingImage = dynamic_cast<Engine::RectTransform*>(&spinner.transform());
    view->_loadingAnimation = loading;
    // The holders before the views that read them.
    Engine::GameObject& match = Engine::CreateUIObject("Match", &content.transform());
    auto* matchView = match.AddComponent<MatchResultDataView>();
    match.AddComponent<MatchModeView>()->_modeText =
        Engine::CreateUIObject("Mode", &match.transform()).AddComponent<Engine::Text>();
    match.AddComponent<MatchMapNameView>()->_nameText =
        Engine::CreateUIObject("Map", &match.transform()).AddComponent<Engine::Text>();
    match.AddComponent<MatchDateView>()->_dateText =
        Engine::CreateUIObject("Date", &match.transform()).AddComponent<Engine::Text>();
    // The local player's own line uses the free-for-all bar template in both kinds of match.
    Engine::GameObject* mine = Engine::Object::Instantiate(GameOverWindows::PlayerBarTemplate, &content.transform());
    Engine::GameObject& spells = Engine::CreateUIObject("SuperSpells", &content.transform());
    auto* superSpells = spells.AddComponent<SuperSpellsView>();
    superSpells->_panelTemplate = std::string(GameOverWindows::SuperSpellsPanelTemplate);
    superSpells->_container = &spells;
    superSpells->_holder = &Engine::CreateUIObject("Panels", &spells.transform()).transform();
    auto* presenter = object.AddComponent<MatchHistoryWindowPresenter>();
    presenter->_matchResultDataView = matchView;
    presenter->_playerResultDataView = mine ? mine->GetComponent<PlayerResultDataView>() : nullptr;
    presenter->_superSpellsView = superSpells;
    Engine::GameObject& ffa = Engine::CreateUIObject("FreeForAll", &content.transform());
    Engine::GameObject& team = Engine::CreateUIObject("TeamBattle", &content.transform());
    // Both layouts start inactive; the view's SetData turns on the one that fits the mode.
    ffa.SetActive(false);
    team.SetActive(false);
    view->_freeForAllContent = &ffa;
    view->_teamBattleContent = &team;
    // Each pass adds one bar to each layout, so six passes make twelve bars, and the bar at index
    // i serves the line with Order i.
    for (int i = 0; i < BarsPerLayout; ++i) {
        for (auto [layout, bars, path] :
             {std::tuple{&ffa, &presenter->_freeForAllPlayerBars, GameOverWindows::PlayerBarTemplate},
              std::tuple{&team, &presenter->_teamBattlePlayerBars, GameOverWindows::TeamPlayerBarTemplate}}) {
            Engine::GameObject* bar = Engine::Object::Instantiate(path, &layout->transform());
            // A template that gives no object still adds an empty reference, which keeps the later
            // bars at their right index.
            bars->emplace_back(bar ? bar->GetComponent<GameOverPlayerBar>() : nullptr);
        }
    }
    return *presenter;
}

} // namespace MainMenu

} // namespace VT
