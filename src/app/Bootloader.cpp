#include "app/Bootloader.h"

#include "app/ApplicationStageController.h"
#include "app/SessionStores.h"
#include "app/StartupGates.h"
#include "core/lifetime/DontDestroyOnLoadRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tasks/WaitUntil.h"

#include <clocale>
#include <locale>

namespace VT {

void Bootloader::Start() {
    StartCoroutine(Boot());
}

Engine::Task<> Bootloader::Boot() {
    // Numbers and dates are written and read the en-US way whatever the device says.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    DontDestroyOnLoadRegistry::DontDestroyOnLoad(gameObject());
    // The response cache, the display mode and the background loading priority have no counterpart in
    // this headless build: its requests are never cached and it has no display.

    Engine::WaitUntil gateExists([] { return PPToSPopUpInvoker::Instance() != nullptr; });
    co_await gateExists;
    PPToSPopUpInvoker::Instance()->Wait = false;

    Engine::WaitUntil askerExists([] { return PermissionAsker::Instance() != nullptr; });
    co_await askerExists;
    co_await PermissionAsker::Instance()->CheckStorageAccess();

    AppSession::GetInstance().IsFirstRun(false);
    if (ApplicationStageController* stages = ApplicationStageController::Current()) {
        stages->SwitchTo(ApplicationStage::Ready);
    }
    Engine::Object::Destroy(this);
}

} // namespace VT
