#pragma once

// A two-picture switch on an image: the normal picture and the cancel picture, which the card sticks' cancel
// handler shows while the finger is over the cancel area.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <memory>
#include <vector>

namespace Engine {
class Image;
class Sprite;
} // namespace Engine

namespace VT::Hud {

class AbilityJoystick;

class SpriteChanger : public Engine::MonoBehaviour {
public:
    std::shared_ptr<Engine::Sprite> _normalSprite;
    std::shared_ptr<Engine::Sprite> _cancelSprite;

    bool Cancel() const { return _cancel; }
    void Cancel(bool value);
    void SetCancelSprite();
    void SetNormalSprite();

private:
    Engine::Image* Image();

    Engine::Ref<Engine::Image> _image;
    bool _cancel = false;
};

// Follows one joystick's cancel look and switches its parts' pictures with it.
class CancelHandler : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<SpriteChanger>> SpriteChangers;
    Engine::Ref<Hud::AbilityJoystick> AbilityJoystick;

    void OnCancel(bool cancel);
    void Cancel() { OnCancel(true); }
    void Uncancel() { OnCancel(false); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Hud::AbilityJoystick> _subscribed;
};

} // namespace VT::Hud
