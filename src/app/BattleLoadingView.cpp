/*
 * Fills the battle loading screen with the game mode, the map's picture and name, and a tip.
 * MatchmakingStateFollower tracks the application's matchmaking object and calls its handler on
 * state changes; the screen and the tip line each run a follower while enabled. OnState takes mode
 * and map from the matchmaking, while SetTip draws a tip that suits the mode and the player. The
 * last drawn tip is kept in the player preferences, so the line has something to show at once next
 * time.
 */
#include "app/BattleLoadingView.h"

#include "app/Application.h"
#include "app/GameplayScene.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/records/GameModeRecords.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/login/AuthMethodProvider.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "sdk/signin/SignIn.h"

namespace VT {

namespace {

// Null when there is no profile holder or it holds no profile; GameModeCaption and Passes both
// accept that. The pointer does not own the model.
const ProfileModel* CurrentProfile() {
    const Profile* holder = Profile::Instance();
    return holder ? holder->CurrentProfile().get() : nullptr;
}

} // namespace

void MatchmakingStateFollower::Start() {
    // Keeps a repeated Start from subscribing twice.
    if (_started) {
        return;
    }
    _started = true;
    ApplicationSingleton::InstanceObservation().Subscribe({this, &MatchmakingStateFollower::OnHolderChanged});
    OnHolderChanged(nullptr, nullptr, ApplicationSingleton::InstanceObservation().Value());
}

void MatchmakingStateFollower::Stop() {
    if (!_started) {
        return;
    }
    _started = false;
    ApplicationSingleton::InstanceObservation().Unsubscribe({this, &MatchmakingStateFollower::OnHolderChanged});
    // Passing null detaches from the current matchmaking and reports None for it, so the handler
    // learns that the following has ended.
    OnHolderChanged(nullptr, nullptr, nullptr);
}

void MatchmakingStateFollower::OnHolderChanged(Singleton<ApplicationSingleton>*, ApplicationSingleton*,
                                               ApplicationSingleton* newValue) {
    if (Matchmaking* old = _matchmaking.Get()) {
        old->StateObservation().Unsubscribe({this, &MatchmakingStateFollower::OnStateChanged});
        _handler(*old, MatchmakingState::None);
    }
    _matchmaking = newValue ? newValue->Matchmaking() : nullptr;
    if (Matchmaking* matchmaking = _matchmaking.Get()) {
        // Flush follows Subscribe so that a state reached before this moment is delivered too.
        matchmaking->StateObservation()
            .Subscribe({this, &MatchmakingStateFollower::OnStateChanged})
            .Flush({this, &MatchmakingStateFollower::OnStateChanged});
    }
}

void MatchmakingStateFollower::OnStateChanged(Matchmaking* sender, MatchmakingState, MatchmakingState newValue) {
    if (sender) {
        _handler(*sender, newValue);
    }
}

// Modes from 0 to 10 get a localized text, with LDSCR_TXT_DMMODE for those without a case of their
// own; others, such as -1 or 11, keep the name from ToServices. An active hard tutorial is checked
// last and so overrides any mode.
std::string BattleLoadingView::GameModeCaption(std::int32_t gameMode, const ProfileModel* profile) {
    std::string caption = GameModeType::ToServices(gameMode);
    if (gameMode >= 0 && gameMode <= 10) {
        switch (gameMode) {
        case GameModeType::Team:
            caption = Localization::GetText("LDSCR_TXT_3X3MODE");
            break;
        case GameModeType::LocalTutorial:
            caption = Localization::GetText("LDSCR_TXT_TUTORIALMODE");
            break;
        case GameModeType::Training:
            caption = Localization::GetText("LDSCR_TXT_TRAININGMODE");
            break;
        default:
            caption = Localization::GetText("LDSCR_TXT_DMMODE");
            break;
        }
    }
    if (profile && profile->HardTutorialIsActive()) {
        caption = Localization::GetText(profile->TutorialBigState().Value() == 1 ? "TUTORIAL_TXT_ STAGE_ADVANCE"
                                                                                 : "UI_BATTLE_BTN_QUICKPLAY");
    }
    return caption;
}

void RegisterBattleLoadingViewTemplate() {
    Engine::ObjectTemplates::Register(BattleLoadingViewTemplate, [](Engine::GameObject& root) {
        const auto child = [](Engine::GameObject& parent, const char* name) -> Engine::GameObject& {
            Engine::GameObject& part = Engine::GameObject::Create(name);
            part.transform().SetParent(&parent.transform(), false);
            return part;
        };
        auto* view = root.AddComponent<BattleLoadingView>();
        view->LoadingViewData =
            Engine::Resources::Load<DataContainers::LoadingViewData>("DataContainers/Application/View/LoadingViewData");
        // The first child: what the screen shows.
        Engine::GameObject& content = child(root, "Content");
        view->Background = child(content, "Background").AddComponent<Engine::Image>();
        view->LocationText = child(content, "Location").AddComponent<Engine::Text>();
        view->GameModeText = child(content, "GameMode").AddComponent<Engine::Text>();
        // Its fields are set before it wakes: it shows the last tip seen when enabled.
        Engine::GameObject& tipLine = child(content, "Tips");
        tipLine.SetActive(false);
        auto* tips = tipLine.AddComponent<TipsView>();
        tips->TipsText = tipLine.AddComponent<Engine::Text>();
        tips->TipsData = Engine::Resources::Load<DataContainers::TipsData>(TipsDataPath);
        tipLine.SetActive(true);
    });
}

void BattleLoadingView::Start() {
    if (Engine::Text* location = LocationText.Get()) {
        location->setText(Localization::GetText("LDSCR_TXT_CASTLE"));
    }
    if (Engine::Text* mode = GameModeText.Get()) {
        mode->setText(Localization::GetText("LDSCR_TXT_TUTORIALMODE"));
    }
}

void BattleLoadingView::OnEnable() {
    _follower.Start();
}

void BattleLoadingView::OnDisable() {
    _follower.Stop();
}

// The state itself is not looked at: each call reads mode and map again, and the caption is
// refreshed even while the map is still empty.
void BattleLoadingView::OnState(Matchmaking& matchmaking) {
    if (Engine::Text* mode = GameModeText.Get()) {
        mode->setText(GameModeCaption(matchmaking.GameMode, CurrentProfile()));
    }
    SetMap(matchmaking.Map);
}

// An empty map changes nothing. Otherwise the map is remembered on each call, but the event fires
// only on a change: A, A, B raises it twice if A is new. _sceneId is set first, so a listener
// calling back with the same map raises no second event. A map without a background entry is still
// announced, while the old picture and name stay.
void BattleLoadingView::SetMap(const std::string& map) {
    if (map.empty()) {
        return;
    }
    LobbyMapRemember::SetMap(map);
    if (map != _sceneId) {
        _sceneId = map;
        OnSceneIdChanged.Invoke(map);
    }
    const DataContainers::ScenesLoadingBG* background =
        LoadingViewData ? LoadingViewData->GetSceneLoadingBG(map) : nullptr;
    if (!background) {
        return;
    }
    if (Engine::Image* image = Background.Get()) {
        image->setSprite(background->Background);
    }
    if (Engine::Text* location = LocationText.Get()) {
        location->setText(Localization::GetText(background->FriendlyLocationName));
    }
}

void TipsView::OnEnable() {
    // The stored value is the localization key, so the tip appears in the current language. It is
    // shown before the follower starts, so that it cannot overwrite a newly drawn one.
    const std::string last = Engine::PlayerPrefs::GetString(LastSeenTipKey);
    if (!last.empty()) {
        Show(FormatTip(last));
    }
    _follower.Start();
}

void TipsView::OnDisable() {
    _follower.Stop();
}

void TipsView::SetTip(std::int32_t gameMode) {
    if (!TipsData) {
        Show(std::string(NoTip));
        return;
    }
    // Priority tips replace the standard ones entirely: if none of them passes, NoTip is shown
    // with no fallback to the standard list. Modes other than Team count as FFA.
    const std::vector<DataContainers::Tip>& tips =
        TipsData->PriorityTips.empty() ? TipsData->StandartTips : TipsData->PriorityTips;
    const DataContainers::TipsMode mode =
        gameMode == GameModeType::Team ? DataContainers::TipsMode::Team : DataContainers::TipsMode::FFA;
    // Drawing until a tip passes is drawing uniformly among those that pass; taking only those bounds the
    // draw when none can.
    std::vector<const DataContainers::Tip*> passing;
    for (const DataContainers::Tip& tip : tips) {
        if ((tip.GameMode == DataContainers::TipsMode::All || tip.GameMode == mode) && Passes(tip)) {
            passing.push_back(&tip);
        }
    }
    if (passing.empty()) {
        Show(std::string(NoTip));
        return;
    }
    const DataContainers::Tip& tip =
        *passing[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(passing.size())))];
    Show(FormatTip(tip.Text));
    // Stores the key, not the formatted line, because OnEnable formats it again. NoTip is not
    // stored.
    Engine::PlayerPrefs::SetString(LastSeenTipKey, tip.Text);
    Engine::PlayerPrefs::Save();
}

bool TipsView::Passes(const DataContainers::Tip& tip) const {
    const ProfileModel* profile = CurrentProfile();
    // The profile's level counts from 0 and the tips' from 1. Level 4 becomes 5, which passes a
    // MinLevel of 5 and a MaxLevel of 5 but fails a MaxLevel of 4. Without a profile the level is
    // 1.
    const std::int32_t level = (profile ? profile->Level().Value() : 0) + 1;
    switch (tip.Condition) {
    case DataContainers::TipsCondition::NotCondition:
        return true;
    case DataContainers::TipsCondition::NotFbLogged: {
        const std::shared_ptr<Sdk::Facebook> facebook = SignInServices::Facebook();
        // With no Facebook service the player counts as not logged in, so the tip passes.
        return !facebook || !facebook->IsLoggedInEnvironment();
    }
    case DataContainers::TipsCondition::MinLevel:
        return level >= tip.Level;
    case DataContainers::TipsCondition::MaxLevel:
        return tip.Level >= level;
    case DataContainers::TipsCondition::NotSoftLaunch:
        return !SoftLaunch;
    }
    KLogger::LogError("[TipsView] tip \"" + tip.Text + "\" has the unknown condition " +
                      std::to_string(static_cast<int>(tip.Condition)));
    return false;
}

std::string TipsView::FormatTip(const std::string& key) const {
    std::smatch match;
    // The regex's first group, cut from the tip's own key, is the key of the header; without a
    // match an empty key is looked up.
    const std::string header = std::regex_search(key, match, headerFinder) ? match[1].str() : std::string();
    return Localization::GetText(header) + ": " + Localization::GetText(key);
}

void TipsView::Show(const std::string& line) {
    if (Engine::Text* text = TipsText.Get()) {
        text->setText(line);
    }
}

} // namespace VT
