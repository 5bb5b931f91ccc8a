#pragma once

// The icon block of a card button: every image that shows the card, the radial fill towards its cost and the
// overlays shown while the card is not yet affordable.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <memory>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Sprite;
} // namespace Engine

namespace VT::Hud {

class AbilityImage : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Image>> _abilityImages;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _lockedGroups;
    Engine::Ref<Engine::Image> _fill;
    Engine::Ref<Engine::Image> _lockedImage;
    Engine::Ref<Engine::Image> _normalImage;
    Engine::Color _transparentLockedColor{1, 1, 1, 0.12F};
    Engine::Color _normalLockedColor{0.52F, 0.52F, 0.52F, 1};

    void SetImage(const std::shared_ptr<Engine::Sprite>& sprite);
    std::shared_ptr<Engine::Sprite> GetSprite() const;
    float Fill() const { return _fillAmount; }
    void Fill(float value);
    bool Locked() const { return _locked; }
    void Locked(bool value);
    bool Transparent() const { return _transparent; }
    void Transparent(bool value);
    // The alpha of the whole icon.
    Engine::CanvasGroup* CanvasGroup();

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _fillAmount = 0;
    bool _locked = false;
    bool _transparent = false;
};

} // namespace VT::Hud
