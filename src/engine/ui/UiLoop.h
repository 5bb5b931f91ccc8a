#pragma once

// Internal to engine/ui: the interface's per-frame passes and the registries they walk.

#include "engine/core/RefList.h"

#include <vector>

namespace Engine {
class Canvas;
class Graphic;
class LayoutGroup;
class Selectable;
class Behaviour;
} // namespace Engine

namespace Engine::Detail {

// Binds the three passes to the current frame loop: input sampling (start of the Input phase), pointer
// events (after it), and the canvas update (after LateUpdate: canvas placement, selection states, colour
// fades, layout). On a new loop the registries and the input state of the old one are dropped.
void EnsureUiLoop();

// The passes, each defined beside what it serves.
void SampleInput();
void ProcessEventSystems();
void UpdateCanvases();

std::vector<Ref<Canvas>>& CanvasRegistry();
std::vector<Ref<Selectable>>& SelectableRegistry();
std::vector<Ref<Graphic>>& FadingGraphics();
// Layout controllers (groups and fitters) checked for changes every canvas update.
std::vector<Ref<Behaviour>>& LayoutControllers();

} // namespace Engine::Detail
