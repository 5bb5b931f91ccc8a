#pragma once

// The menu's watcher of the player's progression: league promotions and demotions, stage changes inside a
// league, real rating changes and newly reached trophy road rewards, raised from the profile it attached to.
// The values it compares with are the ones it saw when it attached: nothing is persisted.

#include "core/observables/ObservableField.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/HandlerList.h"
#include "menu/cards/views/ChestItemLeagueView.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/WaitingWindowsManager.h"

#include <cstdint>
#include <memory>

namespace Engine {
class Animator;
}

namespace VT {
class ProfileModel;
}

namespace VT::MainMenu {

class LeaguePromotionModel : public Engine::MonoBehaviour,
                             public MainMenuClasses::View::BaseItemClasses::ILeaguePromotionEvents {
public:
    using InstanceField = Nimbra::ObservableField<LeaguePromotionModel, LeaguePromotionModel*>;
    using League = DataContainers::TrophyRoad::League;

    static LeaguePromotionModel* Instance();
    // A write that changes the instance tells the observation's subscribers (old, new).
    static void Instance(LeaguePromotionModel* value);
    static InstanceField& InstanceObservation();

    Engine::Event<void(League newLeague)> OnLeaguePromotion;
    Engine::Event<void(League newLeague)> OnLeagueDemotion;
    // After either of the two: true for a promotion.
    Engine::Event<void(bool promoted)> OnLeaguePromoted;
    Engine::Event<void(std::int32_t oldStageId, std::int32_t newStageId)> OnStageChanged;
    Engine::Event<void(std::int64_t oldRating, std::int64_t newRating)> OnRatingChanged;
    Engine::Event<void()> OnNewTrophyUnlocked;
    Engine::Event<void(League newLeague)>& LeaguePromotion() override { return OnLeaguePromotion; }
    Engine::Event<void(League newLeague)>& LeagueDemotion() override { return OnLeagueDemotion; }

    void RatingChangedHandler(std::int64_t oldValue, std::int64_t newValue);
    void TrophyRatingChangeHandler(std::int32_t oldValue, std::int32_t newValue);
    void OnLeagueChanged();

    bool Attached() const { return _profile != nullptr; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Attach();

    std::shared_ptr<ProfileModel> _profile;
    std::shared_ptr<DataContainers::TrophyRoad::TrophyRoadServerData> _trophyRoadServerData;
    std::int32_t _prevLeagueNumber = 0;
    std::int32_t _prevStageId = 0;
};

// Opens the trophy road window when a new reward is reached, once the match windows are gone; never during
// the tutorial.
class TrophyUnlockListener : public Engine::MonoBehaviour {
public:
    void NewTrophyUnlockedHandler();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> Subscribe();
    Engine::Task<> ShowLeagueWindow();

    bool _subscribed = false;
};

// The queued pop-up that introduces the leagues; its template binds TryShow and the close control.
class LeaguesIntroWindow : public Engine::MonoBehaviour,
                           public Shell::IWaitingWindow,
                           public Shell::IRegisteringWindow {
public:
    Shell::Priority Priority() const override { return Shell::Priority::LeaguesIntroWindow; }
    bool Opened() const override { return _opened; }
    void Opened(bool value) override { _opened = value; }
    bool CanBeHided() const override { return true; }
    void TryShow() override;
    void ShowWindow() override;
    void HideWindow() override;
    // The close control: hides the window and lets the queue go on.
    void Close();

protected:
    void Awake() override;

private:
    bool _opened = false;
    Engine::Animator* _animator = nullptr;
};

} // namespace VT::MainMenu
