/*
 * Connects the match's result screens to the menu by filling a table of callbacks, so that those
 * screens need not know the menu's classes. Most callbacks look up their menu object when called
 * and fall back to doing nothing, null or an empty string if it is absent. Others record the
 * match's windows for the shell or build and drive the buff explanation panel.
 */
#include "menu/match/MatchResultsHooks.h"

#include "backend/client/ServiceManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "match/results/ResultsMenuHooks.h"
#include "menu/cards/collection/CollectionUnit.h"
#include "menu/cards/info/CardBuffs.h"
#include "menu/league/play/StartMatchModel.h"
#include "menu/match/MatchReportProcessor.h"
#include "menu/services/ClanService.h"
#include "menu/services/TopService.h"
#include "menu/shell/GameplayWindowsManager.h"
#include "menu/shell/WarningWindow.h"

namespace VT::MainMenu {

// The lambdas capture nothing and resolve their targets at call time, so this can run before the
// menu objects exist, and an object replaced later is still found. A second call on the same hooks
// simply overwrites the entries.
void InstallMatchResultsHooks() {
    ResultsMenuHooks& hooks = ResultsMenuHooks::Current();
    hooks.ShowToast = [](const std::string& text, ResultsMenuHooks::ToastType type, const std::string& source) {
        if (Shell::WarningWindow* warnings = Shell::WarningWindow::Instance()) {
            // Only the Message type maps to MESSAGE; every other toast type is shown as NONE.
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
    // Both slots are written on each call, so a null rewardsWindow replaces whatever an earlier
    // match left there.
    hooks.GameOverOpened = [](Engine::GameObject& gameOverWindow, Engine::GameObject* rewardsWindow) {
        *Shell::EndOfMatchWindows::GameOverWindow = &gameOverWindow;
        *Shell::EndOfMatchWindows::GameOverNewRewardsWindow = rewardsWindow;
    };
    hooks.ResultWindowOpened = [](Engine::GameObject& resultWindow) {
        *Shell::EndOfMatchWindows::GameOverResultWindow = &resultWindow;
    };
    // The copy button of a result bar opens the copy-deck window on that player's deck.
    hooks.CopyDeck = &OpenCopyDeck;
    // The result screens' buff tips open the cards' buff explanation; a tap on it closes it.
    hooks.AddBuffInfoPanel = [](Engine::GameObject& parent) -> Engine::GameObject* {
        Engine::GameObject& object = Engine::CreateUIChild(parent, "BuffInfoPanel");
        auto* group = object.AddComponent<Engine::CanvasGroup>();
        // The panel starts transparent and lets input through. Without the raycast setting, an
        // invisible panel would still catch taps meant for what lies beneath it.
        group->setAlpha(0);
        group->setBlocksRaycasts(false);
        group->setInteractable(false);
        auto* panel = object.AddComponent<BuffInfoPanelView>();
        // The view's fields are wired by hand because the object is built in code. The view gets
        // the same group that hides the panel, and a text on a child object of its own.
        panel->_canvasGroup = group;
        panel->_panelRectTransform = &Engine::RectOf(object);
        panel->_infoText = Engine::CreateUIChild(object, "Text").AddComponent<Engine::Text>();
        // The button sits on the panel object itself, so its click handler is bound to the same
        // view that ShowBuffInfo looks up.
        object.AddComponent<Engine::Button>()->onClick().AddListener({panel, &BuffInfoPanelView::Hide});
        return &object;
    };
    hooks.ShowBuffInfo = [](Engine::GameObject& panel, const Engine::Vector3& position, const std::string& buffInfoId) {
        // The caller holds the panel only as a plain object, so the view is found again by
        // component; an object without one is ignored.
        if (auto* view = panel.GetComponent<BuffInfoPanelView>()) {
            view->ShowInfo(position, buffInfoId);
        }
    };
    hooks.HasReportProcessor = [] { return MatchReportProcessor::Instance() != nullptr; };
    // Null means there is either no processor or no holder, so a caller that must tell these apart
    // asks HasReportProcessor.
    hooks.WindowHolder = []() -> Engine::GameObject* {
        const MatchReportProcessor* processor = MatchReportProcessor::Instance();
        return processor ? processor->WindowHolder() : nullptr;
    };
    // An empty name stands for both no clan service and a player without a current clan.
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
        // The manager is checked before the service is requested, and the cast gives null when the
        // registered service is of another type. In either case the hook returns without invoking
        // the callback, so a caller cannot count on an answer.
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
