/*
 * Sizes an image to cover its rect without distortion, and switches a canvas group's visibility
 * with matching events.
 */
#include "core/scene/UIUtils.h"

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Utils::UI {

void UIUtils::FitSprite(Engine::Image& image) {
    const auto& sprite = image.sprite();
    Engine::RectTransform* rect = image.rectTransform();
    if (!sprite || !sprite->texture() || !rect) {
        return;
    }
    const float tw = static_cast<float>(sprite->texture()->width());
    const float th = static_cast<float>(sprite->texture()->height());
    const float w = rect->rect().width;
    const float h = rect->rect().height;
    // These three are divisors below, so an empty texture or a rect without height leaves the size
    // as it is.
    if (tw <= 0.0F || th <= 0.0F || h <= 0.0F) {
        return;
    }
    // Keeps the side that forces the larger scale: a 100 by 50 texture in a 200 by 200 rect keeps
    // height 200 and becomes 400 wide.
    const bool wider = w / h > tw / th;
    const float width = wider ? w : h / th * tw;
    const float height = wider ? w / tw * th : h;
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, height);
}

void ToggleAlpha::Toggle(bool value) {
    // Without a group only the alpha change is skipped; listeners are still told.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(value ? 1.0F : 0.0F);
    }
    (value ? Showed : Hidden).Invoke();
}

} // namespace Utils::UI
