/*
 * Passes profile operations to a registered handler, or holds them until LateUpdate or destruction
 * sends them as one combined operation. The handlers live in function-local statics returned by
 * reference, so callers install or clear them by assignment.
 */
#include "menu/shell/TutorialSystemAccess.h"

#include "profile/operations/PlayerSendCombinedRequests.h"

#include <utility>

namespace VT::MainMenu {

TutorialSystemAccess::RequestHandler& TutorialSystemAccess::AddTutorialRequest() {
    static RequestHandler handler;
    return handler;
}

std::function<void()>& TutorialSystemAccess::ClearTutorialRequests() {
    static std::function<void()> handler;
    return handler;
}

IChangeNameTutorial*& TutorialSystemAccess::ChangeNameTutorial() {
    static IChangeNameTutorial* tutorial = nullptr;
    return tutorial;
}

void TutorialSystemAccess::ClearRequests() {
    _held.clear();
    if (const auto& handler = ClearTutorialRequests()) {
        handler();
    }
}

void TutorialSystemAccess::AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) {
    if (!request) {
        return;
    }
    // A set handler takes the operation straight away; operations held earlier stay in the list
    // and still go out with SendHeld.
    if (const RequestHandler& handler = AddTutorialRequest()) {
        handler(std::move(request));
        return;
    }
    _held.push_back(std::move(request));
}

void TutorialSystemAccess::LateUpdate() {
    SendHeld();
}

void TutorialSystemAccess::OnDestroy() {
    // The menu goes with operations still held: they are sent rather than lost.
    SendHeld();
}

void TutorialSystemAccess::SendHeld() {
    // Without this check an empty combined operation would be executed every frame.
    if (_held.empty()) {
        return;
    }
    auto combined = std::make_shared<Requests::PlayerSendCombinedRequests>();
    for (auto& request : _held) {
        combined->Requests.push_back({std::move(request), nullptr, nullptr});
    }
    // Emptied before Execute, so an operation handed in while it runs is kept for the next send
    // instead of being wiped.
    _held.clear();
    combined->Execute();
}

} // namespace VT::MainMenu
