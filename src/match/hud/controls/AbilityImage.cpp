/*
 * Applies a card's picture, fill and lock state to the parts of its icon, skipping references that
 * are not set. Fill and lock are also kept in fields, so the getters return the last value even
 * when there is no image to show it.
 */
#include "match/hud/controls/AbilityImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace VT::Hud {

// Finds the group on first use and adds one if the object has none, then keeps it for later calls.
Engine::CanvasGroup* AbilityImage::CanvasGroup() {
    if (!_canvasGroup) {
        _canvasGroup = GetComponent<Engine::CanvasGroup>();
        if (!_canvasGroup) {
            _canvasGroup = gameObject().AddComponent<Engine::CanvasGroup>();
        }
    }
    return _canvasGroup.Get();
}

void AbilityImage::SetImage(const std::shared_ptr<Engine::Sprite>& sprite) {
    for (const auto& image : _abilityImages) {
        if (image) {
            image->setSprite(sprite);
        }
    }
}

std::shared_ptr<Engine::Sprite> AbilityImage::GetSprite() const {
    for (const auto& image : _abilityImages) {
        if (image) {
            return image->sprite();
        }
    }
    return nullptr;
}

void AbilityImage::Fill(float value) {
    _fillAmount = value;
    if (_fill) {
        _fill->setFillAmount(value);
    }
}

void AbilityImage::Locked(bool value) {
    // The button passes the lock state with each fill update, so an unchanged value returns before
    // touching any image.
    if (value == _locked) {
        return;
    }
    _locked = value;
    for (const auto& group : _lockedGroups) {
        if (group) {
            group->setAlpha(value ? 1.0F : 0.0F);
        }
    }
    if (_transparent && _normalImage) {
        _normalImage->setColor(value ? _transparentLockedColor : Engine::Color::white);
    }
}

void AbilityImage::Transparent(bool value) {
    _transparent = value;
    if (_lockedImage) {
        _lockedImage->setColor(value ? _transparentLockedColor : _normalLockedColor);
    }
}

} // namespace VT::Hud
