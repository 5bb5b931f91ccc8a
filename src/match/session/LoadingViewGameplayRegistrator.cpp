/*
 * Relays scene ids from a loading view on the same object to the lobby, subscribing in Awake and
 * unsubscribing in OnDestroy.
 */
#include "match/session/LoadingViewGameplayRegistrator.h"

#include "engine/core/GameObject.h"

namespace VT {

ILoadingView* LoadingViewGameplayRegistrator::LoadingView() const {
    // Casts the stored component back to the interface. An empty reference gives null, so both
    // callers test the result and an object without a view does nothing.
    return dynamic_cast<ILoadingView*>(_loadingView.Get());
}

void LoadingViewGameplayRegistrator::Awake() {
    _loadingView = dynamic_cast<Engine::Component*>(gameObject().GetComponent<ILoadingView>());
    if (ILoadingView* view = LoadingView()) {
        view->OnSceneIdChanged.Subscribe({this, &LoadingViewGameplayRegistrator::OnSceneIdChange});
    }
}

void LoadingViewGameplayRegistrator::OnDestroy() {
    if (ILoadingView* view = LoadingView()) {
        view->OnSceneIdChanged.Unsubscribe({this, &LoadingViewGameplayRegistrator::OnSceneIdChange});
    }
    _loadingView = nullptr;
}

void LoadingViewGameplayRegistrator::OnSceneIdChange(std::string sceneId) {
    Lobby::LoadingSceneId(std::move(sceneId));
}

} // namespace VT
