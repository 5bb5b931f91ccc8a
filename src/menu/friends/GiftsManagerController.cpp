/*
 * Carries the gift model's two response events to the view that shows them, and starts the model's
 * global and target checks on request. Awake registers the controller, Start joins model and view
 * if both are there, and OnDestroy undoes both steps.
 */
#include "menu/friends/GiftsManagerController.h"

namespace VT::MainMenu::Friend {

void GiftsManagerController::Instance(GiftsManagerController* controller) {
    _instance = controller;
    Shell::MenuServiceInstances::GiftsManagerController.Set(controller);
}

// Must be called before Start, which is where the view is subscribed. A view that is no
// Engine::Component leaves the reference null, so View() gives null and Start subscribes nothing.
void GiftsManagerController::SetView(IGiftsManagerView& view) {
    _giftsManagerView = &view;
    _giftsManagerViewComponent = dynamic_cast<Engine::Component*>(&view);
}

void GiftsManagerController::Awake() {
    Instance(this);
}

void GiftsManagerController::Start() {
    GiftsManagerModel* model = _giftsManagerModel.Get();
    IGiftsManagerView* view = View();
    if (!model || !view) {
        return;
    }
    model->OnResponseGlobalGift += {view, &IGiftsManagerView::ResponseGlobalGift};
    model->OnResponseTargetGift += {view, &IGiftsManagerView::ResponseTargetGift};
    // Kept apart from the public fields, which may be reassigned, so that OnDestroy detaches the
    // pair joined here.
    _subscribedModel = model;
    _subscribedView = view;
}

void GiftsManagerController::OnDestroy() {
    // A newer controller's registration goes too: the menu has none after either is destroyed.
    Instance(nullptr);
    if (GiftsManagerModel* model = _subscribedModel.Get()) {
        model->OnResponseGlobalGift -= {_subscribedView, &IGiftsManagerView::ResponseGlobalGift};
        model->OnResponseTargetGift -= {_subscribedView, &IGiftsManagerView::ResponseTargetGift};
    }
}

void GiftsManagerController::Check() {
    if (GiftsManagerModel* model = _giftsManagerModel.Get()) {
        model->CheckGlobalGifts();
        model->CheckTargetGifts();
    }
}

} // namespace VT::MainMenu::Friend
