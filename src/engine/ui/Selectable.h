#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

#include <memory>

namespace Engine {

class Graphic;
class Image;
class Sprite;

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843F, 0.9607843F, 0.9607843F, 1.0F};
    Color pressedColor{0.7843137F, 0.7843137F, 0.7843137F, 1.0F};
    Color selectedColor{0.9607843F, 0.9607843F, 0.9607843F, 1.0F};
    Color disabledColor{0.7843137F, 0.7843137F, 0.7843137F, 0.5019608F};
    float colorMultiplier = 1.0F;
    float fadeDuration = 0.1F;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

// The base of interactive widgets: an interactable flag (also switched off by a canvas group above that is
// not interactable), a visual state from the pointer (Normal, Highlighted while a finger is over it,
// Pressed while pressed over it, Selected once selected, Disabled) and a transition that shows the state on
// the target graphic: a colour tint (cross-faded) or a sprite swap. Pressing selects it.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool interactable() const { return _interactable; }
    void setInteractable(bool value);
    // The flag and every canvas group above.
    bool IsInteractable() const;

    Transition transition() const { return _transition; }
    void setTransition(Transition transition);
    const ColorBlock& colors() const { return _colors; }
    void setColors(const ColorBlock& colors);
    const SpriteState& spriteState() const { return _spriteState; }
    void setSpriteState(const SpriteState& state);
    Graphic* targetGraphic() const { return _targetGraphic.Get(); }
    void setTargetGraphic(Graphic* graphic);
    // The target graphic as an image (null when it is something else).
    Image* image() const;

    SelectionState currentSelectionState() const { return _state; }
    bool IsPressed() const;
    bool IsHighlighted() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void Select();

    // Re-evaluates the state (the canvas update does it every frame, so canvas group changes show).
    void RefreshState();

protected:
    Selectable() = default;
    void OnEnable() override;
    void OnDisable() override;
    // Shows the state; derived widgets may extend it (call the base for the built-in transition).
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    SelectionState EvaluateState() const;

    bool _interactable = true;
    Transition _transition = Transition::ColorTint;
    ColorBlock _colors;
    SpriteState _spriteState;
    Ref<Graphic> _targetGraphic;
    bool _targetGraphicSet = false;
    SelectionState _state = SelectionState::Normal;
    bool _pointerInside = false;
    bool _pointerDown = false;
    bool _hasSelection = false;
};

// Raises onClick when tapped (press and release on it) while interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<>& onClick() { return _onClick; }
    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code, under the same conditions.
    void Press();

private:
    UIEvent<> _onClick;
};

class Toggle;

// Keeps at most one of its toggles on (exactly one unless switching off is allowed).
class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff() const { return _allowSwitchOff; }
    void setAllowSwitchOff(bool value) { _allowSwitchOff = value; }
    void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

// An on/off switch: a tap flips it; its graphic (the check mark) shows while on.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition : int { None = 0, Fade = 1 };

    bool isOn() const { return _isOn; }
    // Raises onValueChanged when the value changes (and tells the group).
    void setIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    UIEvent<bool>& onValueChanged() { return _onValueChanged; }
    ToggleGroup* group() const { return _group.Get(); }
    void setGroup(ToggleGroup* group);
    Graphic* graphic() const { return _graphic.Get(); }
    void setGraphic(Graphic* graphic);
    ToggleTransition toggleTransition() const { return _toggleTransition; }
    void setToggleTransition(ToggleTransition transition) { _toggleTransition = transition; }

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(bool value, bool notify);
    void ShowGraphic(bool instant);

    bool _isOn = false;
    UIEvent<bool> _onValueChanged;
    Ref<ToggleGroup> _group;
    Ref<Graphic> _graphic;
    ToggleTransition _toggleTransition = ToggleTransition::Fade;
};

class RectTransform;

// A value between a minimum and a maximum, dragged along a direction; its fill rect grows with the value
// and its handle rect sits at it.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float minValue() const { return _min; }
    void setMinValue(float value);
    float maxValue() const { return _max; }
    void setMaxValue(float value);
    bool wholeNumbers() const { return _wholeNumbers; }
    void setWholeNumbers(bool value);
    float value() const { return _value; }
    // Clamped (and rounded for whole numbers); raises onValueChanged when it changes.
    void setValue(float value);
    void SetValueWithoutNotify(float value);
    float normalizedValue() const;
    void setNormalizedValue(float value);
    UIEvent<float>& onValueChanged() { return _onValueChanged; }
    Direction direction() const { return _direction; }
    void setDirection(Direction direction);
    RectTransform* fillRect() const { return _fillRect.Get(); }
    void setFillRect(RectTransform* rect);
    RectTransform* handleRect() const { return _handleRect.Get(); }
    void setHandleRect(RectTransform* rect);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;

private:
    void Set(float value, bool notify);
    float Clamp(float value) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& eventData);

    float _min = 0.0F;
    float _max = 1.0F;
    bool _wholeNumbers = false;
    float _value = 0.0F;
    UIEvent<float> _onValueChanged;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
};

} // namespace Engine
