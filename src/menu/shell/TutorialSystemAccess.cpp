#include "menu/shell/TutorialSystemAccess.h"

#include <utility>

namespace VT::MainMenu {

TutorialSystemAccess::RequestHandler& TutorialSystemAccess::AddTutorialRequest() {
    static RequestHandler handler;
    return handler;
}

void TutorialSystemAccess::AddRequest(std::shared_ptr<Requests::AUpdateProfileOperation> request) {
    if (const RequestHandler& handler = AddTutorialRequest()) {
        handler(std::move(request));
    }
}

} // namespace VT::MainMenu
