/*
 * Mirrors the main menu's loaded flag into its canvas group's raycast blocking, through a
 * subscription made in Start and dropped in OnDestroy.
 */
#include "menu/shell/CanvasRaycastController.h"

#include "app/CanvasController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace VT::Shell {

void CanvasRaycastController::Awake() {
    _group = gameObject().GetComponent<Engine::CanvasGroup>();
}

void CanvasRaycastController::Start() {
    _canvas = CanvasController::Instance();
    if (CanvasController* canvas = _canvas.Get()) {
        // Flush takes the same handler right after Subscribe, so a menu that finished loading
        // earlier still sets the group, with no further change needed.
        canvas->IsMainMenuLoadedObservation()
            .Subscribe({this, &CanvasRaycastController::OnLoadedChanged})
            .Flush({this, &CanvasRaycastController::OnLoadedChanged});
    }
}

void CanvasRaycastController::OnDestroy() {
    if (CanvasController* canvas = _canvas.Get()) {
        canvas->IsMainMenuLoadedObservation().Unsubscribe({this, &CanvasRaycastController::OnLoadedChanged});
    }
}

void CanvasRaycastController::OnLoadedChanged(CanvasController*, bool, bool newValue) {
    if (Engine::CanvasGroup* group = _group.Get()) {
        group->setBlocksRaycasts(newValue);
    }
}

} // namespace VT::Shell
