/*
 * Runs the interface's canvas pass and keeps the per-world lists it walks. EnsureUiLoop hooks the
 * three passes to the frame loop and empties the lists when the loop is new, and UpdateCanvases
 * then works through them. The lists hold Refs, so an entry whose object is gone is pruned or
 * skipped.
 */
#include "engine/ui/UiLoop.h"

#include "engine/time/LoopHook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

#include "engine/log/Log.h"
#include "engine/perworld/PerWorld.h"

namespace Engine::Detail {

std::vector<Ref<Canvas>>& CanvasRegistry() {
    static PerWorld<std::vector<Ref<Canvas>>> list;
    return list.Get();
}
std::vector<Ref<Selectable>>& SelectableRegistry() {
    static PerWorld<std::vector<Ref<Selectable>>> list;
    return list.Get();
}
std::vector<Ref<Graphic>>& FadingGraphics() {
    static PerWorld<std::vector<Ref<Graphic>>> list;
    return list.Get();
}
std::vector<Ref<Behaviour>>& LayoutControllers() {
    static PerWorld<std::vector<Ref<Behaviour>>> list;
    return list.Get();
}

void EnsureUiLoop() {
    static PerWorld<LoopHook> input;
    static PerWorld<LoopHook> events;
    static PerWorld<LoopHook> canvases;
    // Only this first hook's result decides the reset; the other two are just ensured afterwards.
    if (input->Ensure(PlayerLoopPhase::Input, -1000, &SampleInput)) {
        Input::Reset();
        VirtualAxes::Clear();
        CanvasRegistry().clear();
        SelectableRegistry().clear();
        FadingGraphics().clear();
        LayoutControllers().clear();
    }
    events->Ensure(PlayerLoopPhase::Input, 0, &ProcessEventSystems);
    canvases->Ensure(PlayerLoopPhase::LateUpdate, 5000, &UpdateCanvases);
}

void UpdateCanvases() {
    auto& selectables = SelectableRegistry();
    PruneDestroyed(selectables);
    // The scratch list outlives the call, so a frame need not build a new one.
    static PerWorld<std::vector<Ref<Selectable>>> room;
    ForEachListed(selectables, room.Get(), [](const Ref<Selectable>& selectable) {
        if (Selectable* s = selectable.Get()) {
            s->RefreshState();
        }
    });
    // Controllers are checked before the canvases update, so a change found here can be laid out
    // in the same frame.
    AdvanceColorFades();
    CheckLayoutControllers();
    Canvas::ForceUpdateCanvases();
}

// Rethrows to learn the exception's type, so failure must not be null: std::rethrow_exception is
// undefined for a null pointer.
void LogListenerFailure(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Log::Error(std::string("UI event listener failed: ") + e.what());
    } catch (...) {
        Log::Error("UI event listener failed: unknown exception");
    }
}

} // namespace Engine::Detail
