#pragma once

// Applies the backend's match reports to the player's profile in the menu: the unprocessed ones fetched once
// by the menu's start-up order, and the one the backend pushes when a match completes. It also keeps the
// rectangle the match's windows sit under in the menu, and shows the rewards of the last report of a batch
// when the player has not seen the match's own game-over windows.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "menu/shell/ServicesOrderController.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace VT::Models {
class MatchCompleteModel;
class MatchPlayerModel;
} // namespace VT::Models

namespace VT::MainMenu {

class MatchReportWindow;

class MatchReportProcessor : public Engine::MonoBehaviour, public Shell::IMatchReportProcessor {
public:
    using Report = std::shared_ptr<const Models::MatchCompleteModel>;
    using ReportList = std::vector<Report>;

    // How long one backend answer or one wait of the rewards window may take before it is given up (logged).
    static constexpr float AnswerTimeout = 30.0F;

    static MatchReportProcessor* Instance() { return _instance->Get(); }

    Engine::Ref<MatchReportWindow> _matchReportWindow;
    Engine::Ref<Engine::GameObject> _windowHolder;

    bool HasChecked() const { return _hasChecked; }
    Engine::GameObject* WindowHolder() const { return _windowHolder.Get(); }
    // The match's game-over conductor, its rewards window or its results window exists.
    static bool IsOneOfGameOverWindowsActive();

    Engine::Task<> Check() override;
    void MatchmakingMatchCompletedHandler(const std::string& matchId, const Models::MatchCompleteModel& match);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Batch {
        ReportList Reports;
        std::shared_ptr<bool> Done;
    };

    // Check and pushes share one queue: batches run one after another, and a report id is taken once.
    std::shared_ptr<bool> Enqueue(ReportList reports);
    Engine::Task<> RunQueue();
    // Stops early when a report is applied or known applied without its mark: a later one would hide it.
    Engine::Task<> ProcessReports(ReportList reports);
    Engine::Task<> ShowRewardWindow(std::shared_ptr<const Models::MatchPlayerModel> player, Report report);
    void LogMatchFinish(const Models::MatchPlayerModel& player, const Models::MatchCompleteModel& report);
    void FireQuestTriggers(const Models::MatchPlayerModel& player, const Models::MatchCompleteModel& report);

    static inline Engine::PerWorld<Engine::Ref<MatchReportProcessor>> _instance;

    bool _hasChecked = false;
    bool _rewardWindowWasShowed = false;
    bool _subscribed = false;
    bool _running = false;
    std::deque<Batch> _batches;
    std::set<std::string> _takenReports;
};

// The processor on the menu canvas, with its report window and, above the menu's own windows, the holder of
// the match's windows; fills the start-up order's slot and the match's access point to the holder.
MatchReportProcessor& AddMatchReportProcessor(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu
