/*
 * Start launches one coroutine that waits for authorisation, fetches the profile's command list
 * and ends there unless the list holds the deletion command. Otherwise it waits for the main menu
 * and shows a notice whose button leads to DeleteAndReset. The check runs once per start of the
 * component and is not repeated.
 */
#include "app/ForcedDeletionWindowSystem.h"

#include "app/AnalyticsHub.h"
#include "app/Application.h"
#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/service/ProfileService.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace VT {

namespace {

// May return null, so the wait below tests for it and looks the service up afresh on each poll.
ProfileService* CurrentProfileService() {
    return ServiceManager::GetService<ProfileService>().Get();
}

} // namespace

void ForcedDeletionWindowSystem::Start() {
    StartCoroutine(Check());
}

Engine::Task<> ForcedDeletionWindowSystem::Check() {
    Engine::WaitUntil authorized([] {
        const ProfileService* service = CurrentProfileService();
        return service && service->IsAuthorized();
    });
    co_await authorized;
    // Shared with the callback, which fills it in while the coroutine waits. It stays empty when
    // no list arrives, and that counts as no deletion command.
    auto commands = std::make_shared<std::optional<Requests::ProfileCommandList>>();
    auto described = CurrentProfileService()->DescribeCommands(
        [commands](bool, std::optional<Requests::ProfileCommandList> list) { *commands = std::move(list); });
    co_await *described;
    const bool forceDelete =
        *commands && std::any_of((*commands)->begin(), (*commands)->end(),
                                 [](const auto& command) { return command.first == ForceDeleteCommand; });
    if (!forceDelete) {
        co_return;
    }
    Engine::WaitUntil menuLoaded([] {
        const CanvasController* canvas = CanvasController::Instance();
        return canvas && canvas->IsMainMenuLoaded();
    });
    co_await menuLoaded;
    ShowWindow();
}

void ForcedDeletionWindowSystem::ShowWindow() {
    DialogWindowSystem* dialogs = DialogWindowSystem::Instance();
    if (!dialogs) {
        KLogger::LogError("[ForcedDeletionWindowSystem] There is no dialog layer to show the policy notice");
        return;
    }
    // The notice is built without a close control, and its button carries the deletion.
    dialogs->Builder()
        .SetCaption(Localization::GetText("ID_TECHWIN_TXT_ATTENTION"))
        .SetContent(ScrollingText{Localization::GetText("ID_TECHWIN_POLICYVIOLATION")})
        .SetHasClose(false)
        .SetHasBlur(true)
        .SetHasBlocking(false)
        .SetReuse(false)
        .SetButton(Localization::GetText("ID_TECHWIN_JAILBREAK_BTN_OK"), DialogWindowButtonType::Yellow,
                   &ForcedDeletionWindowSystem::DeleteAndReset, false)
        .Show();
}

void ForcedDeletionWindowSystem::DeleteAndReset(DialogWindow&) {
    // Captures nothing, so it can run after the window is gone. The preferences are wiped before
    // ResetAll so that the restarted application does not read the old ones. The success flag is
    // ignored.
    auto reset = [](bool) {
        if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
            hub->CleanUp(IAnalyticsHub::KSTATS);
        }
        Engine::PlayerPrefs::DeleteAll();
        if (Application* application = Application::Instance()) {
            application->ResetAll();
        }
    };
    ProfileService* service = CurrentProfileService();
    if (!service) {
        KLogger::LogError("[ForcedDeletionWindowSystem] There is no profile service to delete the profile");
        // With no service to ask, the local wipe and restart still take place, so the button has
        // an effect in this case too.
        reset(false);
        return;
    }
    service->DeleteProfile(reset);
}

} // namespace VT
