#pragma once

#include "app/ILoadingView.h"
#include "app/Matchmaking.h"
#include "core/lifetime/Singleton.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace VT {

namespace DataContainers {
class LoadingViewData;
class Tip;
class TipsData;
} // namespace DataContainers

class ApplicationSingleton;
class ProfileModel;

// The battle loading view's template. Its instance, "BattleLoadingView(Clone)", lives under the client's loading
// screen, so its first child is active exactly while that screen is up: the duel lobby waits for it to close.
inline constexpr const char* BattleLoadingViewTemplate = "Templates/BattleLoadingView";
void RegisterBattleLoadingViewTemplate();
inline constexpr const char* TipsDataPath = "DataContainers/Application/View/TipsData";

// Follows the matchmaking state of the application holder, applying it at once and moving to each new
// holder; when stopped it calls the handler once more with None.
class MatchmakingStateFollower {
public:
    using Handler = std::function<void(Matchmaking& matchmaking, MatchmakingState state)>;

    explicit MatchmakingStateFollower(Handler handler) : _handler(std::move(handler)) {}
    ~MatchmakingStateFollower() { Stop(); }
    MatchmakingStateFollower(const MatchmakingStateFollower&) = delete;
    MatchmakingStateFollower& operator=(const MatchmakingStateFollower&) = delete;

    void Start();
    void Stop();

private:
    void OnHolderChanged(Singleton<ApplicationSingleton>* sender, ApplicationSingleton* oldValue,
                         ApplicationSingleton* newValue);
    void OnStateChanged(Matchmaking* sender, MatchmakingState oldValue, MatchmakingState newValue);

    Handler _handler;
    bool _started = false;
    Engine::Ref<Matchmaking> _matchmaking;
};

// The battle loading screen: names the game mode (the tutorial stage during the hard tutorial) and shows the
// arena's loading picture and location, refreshed on every matchmaking state. Its scene id is the arena it shows:
// announced whenever another arena is shown.
class BattleLoadingView : public Engine::MonoBehaviour, public ILoadingView {
public:
    std::shared_ptr<const DataContainers::LoadingViewData> LoadingViewData;
    Engine::Ref<Engine::Image> Background;
    Engine::Ref<Engine::Text> LocationText;
    Engine::Ref<Engine::Text> GameModeText;

    // The mode caption: the mode's text for modes 0 to 10, its backend name above; during the hard tutorial
    // the tutorial stage's text whatever the mode.
    static std::string GameModeCaption(std::int32_t gameMode, const ProfileModel* profile);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnState(Matchmaking& matchmaking);
    void SetMap(const std::string& map);

    std::string _sceneId;
    MatchmakingStateFollower _follower{[this](Matchmaking& matchmaking, MatchmakingState) { OnState(matchmaking); }};
};

// The tip line of the loading screens: shows the last tip seen at once, and draws a new one for the mode
// whenever a match is being placed.
class TipsView : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view LastSeenTipKey = "LastSeenTipKey";
    // Shown when no tip can pass.
    static constexpr std::string_view NoTip = "-";

    Engine::Ref<Engine::Text> TipsText;
    std::shared_ptr<const DataContainers::TipsData> TipsData;
    bool SoftLaunch = true;
    // The first three underscore-separated parts of a tip key name its header.
    const std::regex headerFinder{"^([^_]+_[^_]+_[^_]+)"};

    // Draws a tip for the mode among those its conditions let through, shows it and remembers it.
    void SetTip(std::int32_t gameMode);
    // The header's text, ": ", then the tip's text.
    std::string FormatTip(const std::string& key) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Passes(const DataContainers::Tip& tip) const;
    void Show(const std::string& line);

    MatchmakingStateFollower _follower{[this](Matchmaking& matchmaking, MatchmakingState state) {
        if (state == MatchmakingState::Placing) {
            SetTip(matchmaking.GameMode);
        }
    }};
};

} // namespace VT
