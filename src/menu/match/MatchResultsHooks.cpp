#include "menu/match/MatchResultsHooks.h"

#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "match/results/ResultsMenuHooks.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/league/play/StartMatchModel.h"
#include "menu/match/MatchReportProcessor.h"
#include "menu/services/ClanService.h"
#include "menu/services/TopService.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/WarningWindow.h"

namespace VT::MainMenu {

void InstallMatchResultsHooks() {
    ResultsMenuHooks& hooks = ResultsMenuHooks::Current();
    hooks.ShowToast = [](const std::string& text, ResultsMenuHooks::ToastType type, const std::string& source) {
        if (Shell::WarningWindow* warnings = Shell::WarningWindow::Instance()) {
            warnings->ShowWarning({0, 0, 0}, text,
                                  type == ResultsMenuHooks::ToastType::Message
                                      ? Shell::WarningWindow::WarningType::MESSAGE
                                      : Shell::WarningWindow::WarningType::NONE,
                                  source, nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                                  Shell::WarningWindow::WatningFont::Novarese);
        }
    };
    hooks.DisposeToast = [] {
        if (Shell::WarningWindow* warnings = Shell::WarningWindow::Instance()) {
            if (auto* toast = warnings->Notification()) {
                toast->Dispose();
            }
        }
    };
    hooks.GameOverOpened = [](Engine::GameObject& gameOverWindow, Engine::GameObject* rewardsWindow) {
        *Shell::EndOfMatchWindows::GameOverWindow = &gameOverWindow;
        *Shell::EndOfMatchWindows::GameOverNewRewardsWindow = rewardsWindow;
    };
    hooks.ResultWindowOpened = [](Engine::GameObject& resultWindow) {
        *Shell::EndOfMatchWindows::GameOverResultWindow = &resultWindow;
    };
    // The copy button of a result bar opens the copy-deck window on that player's deck.
    hooks.CopyDeck = &OpenCopyDeck;
    hooks.HasReportProcessor = [] { return MatchReportProcessor::Instance() != nullptr; };
    hooks.WindowHolder = []() -> Engine::GameObject* {
        const MatchReportProcessor* processor = MatchReportProcessor::Instance();
        return processor ? processor->WindowHolder() : nullptr;
    };
    hooks.CurrentClanName = [] {
        const Clan* clan = Clan::Instance();
        const auto& current = clan ? clan->CurrentClan() : nullptr;
        return current ? current->Info.Name : std::string();
    };
    hooks.TryFFAPlay = [] {
        if (StartMatchModel* model = StartMatchModel::Instance()) {
            model->TryFFAPlay();
        }
    };
    hooks.GetPlayerRankInTop = [](std::function<void(bool, std::int32_t)> callback) {
        auto* top = ServiceManager::Instance()
                        ? dynamic_cast<Transport::TopService*>(ServiceManager::GetService<TopService>().Get())
                        : nullptr;
        if (!top) {
            return;
        }
        top->GetPlayerRankInTop(std::move(callback));
    };
}

} // namespace VT::MainMenu
