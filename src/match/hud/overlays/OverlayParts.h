#pragma once

// Small shared steps of the HUD overlays: null-tolerant setters of the engine's UI pieces.

#include "engine/math/Color.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class Graphic;
} // namespace Engine

namespace VT::Hud {

void SetAlpha(Engine::CanvasGroup* group, float alpha);
void SetEnabled(Engine::Graphic* graphic, bool enabled);
void SetColor(Engine::Graphic* graphic, const Engine::Color& color);
void SetActive(Engine::GameObject* object, bool active);
// White at the alpha.
Engine::Color White(float alpha);
inline const Engine::Color Transparent{0, 0, 0, 0};

} // namespace VT::Hud
