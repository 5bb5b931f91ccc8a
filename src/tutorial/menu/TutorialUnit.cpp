#include "tutorial/menu/TutorialUnit.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/TutorialAnalyticObserver.h"
#include "menu/shell/WarningWindow.h"
#include "menu/shell/home/HomeScreenAnimation.h"

namespace VT::MainMenu::Tutorial {

std::string_view TutorialSystemView::CaptionKey(std::int32_t bigState) {
    if (bigState >= 1 && bigState <= 4) {
        return "TUTORIAL_TXT_ STAGE_ADVANCE";
    }
    if (bigState == 5 || bigState == 6) {
        return "TUTORIAL_TXT_ STAGE_SHOWDOWN";
    }
    return "UI_BATTLE_BTN_QUICKPLAY";
}

void TutorialSystemView::MainMenuLoadingComplete() {
    for (const auto& callback : _mainMenuLoaded) {
        if (callback) {
            callback();
        }
    }
}

void TutorialSystemView::OnTutorialBigStateChanged(std::int32_t stepId) {
    if (Engine::Text* text = _tutorialStepText.Get()) {
        text->setText(Localization::GetText(CaptionKey(stepId)));
    }
}

void TutorialSystemView::ShowWarningText(const std::string& text) {
    if (Shell::WarningWindow* warning = Shell::WarningWindow::Instance()) {
        warning->ShowWarning(Engine::Vector3{}, text, Shell::WarningWindow::WarningType::MESSAGE,
                             std::string(WarningSource), nullptr, nullptr, Shell::WarningWindow::WarningIcon::NONE,
                             Shell::WarningWindow::WatningFont::Novarese);
    }
}

TutorialSystemPresenter& AddMenuTutorial(Engine::GameObject& menuCanvas) {
    Engine::GameObject& unit = Engine::CreateUIChild(menuCanvas, "TutorialSystem");
    auto* model = unit.AddComponent<TutorialSystemModel>();
    auto* view = unit.AddComponent<TutorialSystemView>();
    Shell::IHomeScreenAnimationPresenter* homeAnimation =
        menuCanvas.GetComponentInChildren<Shell::HomeScreenAnimationPresenter>(true);
    auto* presenter = unit.AddComponent<TutorialSystemPresenter>();
    presenter->Construct(*model, *view, homeAnimation);
    // The steps' analytics go out through the shell's observer, which counts the touches between them.
    presenter->OnSendAnalyticsEvent() += [](const DataContainers::TutorialStepAnalyticsData& data) {
        if (Shell::TutorialAnalyticObserver* observer = Shell::TutorialAnalyticObserver::Instance()) {
            observer->UITutorialSendAnalytics(data);
        }
    };
    return *presenter;
}

} // namespace VT::MainMenu::Tutorial
