/*
 * A tap passes the panel, this spot's position and the tip id to the menu's hook, and does nothing
 * while either the panel or the hook is absent.
 */
#include "match/results/views/GameOverTipView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "match/results/ResultsMenuHooks.h"

namespace VT {

void GameOverTipView::OnTap() {
    Engine::GameObject* panel = _tipPanel.Get();
    const auto& show = ResultsMenuHooks::Current().ShowBuffInfo;
    if (!panel || !show) {
        return;
    }
    show(*panel, transform().position(), _tip);
}

} // namespace VT
