#include "match/hud/controls/AbilitiesCanvasFadeIn.h"

#include "app/LoadingView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/ui/Canvas.h"

namespace VT::Hud {

void AbilitiesCanvasFadeIn::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    // Without the loading screens (a scene opened on its own) nothing is loading: the controls show at once.
    const Engine::GameObject* loading = Engine::GameObject::Find(InitialLoadingViewName);
    if (loading && loading->transform().childCount() > 0) {
        StartCoroutine(ShowAfter(&loading->transform().GetChild(0)->gameObject()));
    } else {
        Show();
    }
}

Engine::Task<> AbilitiesCanvasFadeIn::ShowAfter(Engine::Ref<Engine::GameObject> screen) {
    Engine::WaitUntil gone([screen] { return !screen || !screen->activeInHierarchy(); });
    co_await gone;
    Show();
}

void AbilitiesCanvasFadeIn::Show() {
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(1);
    }
}

} // namespace VT::Hud
