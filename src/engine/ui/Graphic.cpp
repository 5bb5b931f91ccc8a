/*
 * Runs the timed fades of a graphic's tint and combines that tint with the graphic's own colour
 * and the canvas groups' alpha. Starting a fade stores it in the graphic and puts the graphic on a
 * shared list. AdvanceColorFades walks that list, moves each active fade on by one frame's time,
 * then drops finished ones. Enabling or disabling a graphic also marks its layout for rebuild.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/perworld/PerWorld.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLoop.h"

namespace Engine {

std::shared_ptr<Material> Graphic::material() const {
    return _material ? _material : defaultMaterial();
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>("UI/Default", "Default UI Material");
    return material;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

Canvas* Graphic::canvas() const {
    return Canvas::Of(gameObject());
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Without useAlpha the target takes the alpha the tint has now, so an alpha fade still running
    // stops at its present value.
    const Color to = useAlpha ? target : Color(target.r, target.g, target.b, _tint.a);
    StartFade(to, duration, ignoreTimeScale);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    StartFade(Color(_tint.r, _tint.g, _tint.b, alpha), duration, ignoreTimeScale);
}

void Graphic::StartFade(const Color& target, float duration, bool ignoreTimeScale) {
    // Divisions by the duration in AdvanceFade rely on this branch keeping zero and negative
    // values out. It also cancels a running fade.
    if (duration <= 0.0F) {
        _tint = target;
        _fade.active = false;
        return;
    }
    // Starting from the current tint lets a new fade take over from a running one without a jump.
    _fade = Fade{_tint, target, duration, 0.0F, ignoreTimeScale, true};
    Detail::EnsureUiLoop();
    AddUnique(Detail::FadingGraphics(), this);
}

void Graphic::AdvanceFade(float scaledDelta, float unscaledDelta) {
    if (!_fade.active) {
        return;
    }
    _fade.elapsed += _fade.ignoreTimeScale ? unscaledDelta : scaledDelta;
    // With a duration of 0.5 and 0.125 elapsed, t is 0.25, a quarter of the way.
    const float t = _fade.elapsed / _fade.duration;
    _tint = Color::Lerp(_fade.from, _fade.to, t);
    if (t >= 1.0F) {
        _fade.active = false;
    }
}

Color Graphic::displayedColor() const {
    Color shown = _color * _tint;
    shown.a *= CanvasGroup::CombinedAlpha(gameObject());
    return shown;
}

bool Graphic::Raycast(const Vector2& /*screenPoint*/, const Camera* /*eventCamera*/) const {
    return CanvasGroup::AllowsRaycasts(gameObject());
}

void Graphic::SetLayoutDirty() {
    if (RectTransform* rect = rectTransform()) {
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
    }
}

void Graphic::OnEnable() {
    Detail::EnsureUiLoop();
    SetLayoutDirty();
}

void Graphic::OnDisable() {
    SetLayoutDirty();
}

void Detail::AdvanceColorFades() {
    auto& fading = FadingGraphics();
    PruneDestroyed(fading);
    static PerWorld<std::vector<Ref<Graphic>>> room;
    ForEachListed(fading, room.Get(), [](const Ref<Graphic>& ref) {
        if (Graphic* graphic = ref.Get()) {
            graphic->AdvanceFade(Time::deltaTime(), Time::unscaledDeltaTime());
        }
    });
    // Removal waits until the walk is over. It also catches fades that an immediate change ended
    // early.
    fading.erase(
        std::remove_if(fading.begin(), fading.end(), [](const Ref<Graphic>& g) { return !g || !g->_fade.active; }),
        fading.end());
}

} // namespace Engine
