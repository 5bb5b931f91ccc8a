#pragma once

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <memory>

namespace VT {

// The main menu's canvas: whether the menu has finished loading. The transitions into the menu set the flag
// once their initialization completes; it never goes back (a new menu brings a new canvas). Changes are
// observable, so the menu's input blocking and pop-up queues follow it.
class CanvasController : public Engine::MonoBehaviour {
public:
    using Observation = Nimbra::ObservableField<CanvasController, bool>;

    static CanvasController* Instance() { return _instance->Get(); }

    bool IsMainMenuLoaded() const { return _internalIsMainMenuLoaded; }
    void IsMainMenuLoaded(bool value) { IsMainMenuLoadedObservation().Value(value); }
    Observation& IsMainMenuLoadedObservation();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnMenuInitialized() { IsMainMenuLoaded(true); }
    void SetFlag(bool value) { _internalIsMainMenuLoaded = value; }
    bool GetFlag() const { return _internalIsMainMenuLoaded; }

    bool _internalIsMainMenuLoaded = false;
    std::unique_ptr<Observation> _internalObservableIsMainMenuLoaded;
    static inline Engine::PerWorld<Engine::Ref<CanvasController>> _instance;
};

} // namespace VT
