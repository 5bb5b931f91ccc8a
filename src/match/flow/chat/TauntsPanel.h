#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

#include <vector>

namespace Engine {
class GameObject;
class Image;
class RectTransform;
} // namespace Engine

namespace VT {

// An emoji picker worked by dragging: a press opens the panel, a knob follows the finger within a radius of
// its centre, the emoji under the knob is highlighted and grows, and the release closes the panel. It only
// animates the choice; it sends nothing.
class TauntsPanel : public Engine::MonoBehaviour,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler,
                    public Engine::IDragHandler {
public:
    static constexpr float KnobRadius = 60.0F;

    // One emoji icon with the image that highlights it.
    struct Emoji {
        Engine::Ref<Engine::RectTransform> Rect;
        Engine::Ref<Engine::Image> Highlight;
    };

    float _speedAnimation = 2.0F;
    float _minScaleIcon = 1.0F;
    float _maxScaleIcon = 1.37F;
    Engine::Ref<Engine::GameObject> _panel;
    std::vector<Emoji> _emojiRT;
    Engine::Ref<Engine::RectTransform> _joystick;
    Engine::Ref<Engine::RectTransform> _handlePosition;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    // Rectangles from each local position (lower-left corner) with its size delta; touching is no overlap.
    static bool RectTransformsOverlaps(const Engine::RectTransform& a, const Engine::RectTransform& b);
    // The emoji under the knob, or -1.
    int Collision() const { return _collision; }

protected:
    void Update() override;

private:
    void PlaceKnob(Engine::Vector2 pointer);
    void UpdateCollision();

    int _collision = -1;
};

} // namespace VT
