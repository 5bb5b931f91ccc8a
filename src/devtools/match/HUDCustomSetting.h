#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Image;
class InputField;
class PointerEventData;
class RectTransform;
class Slider;
class Text;
class Transform;
} // namespace Engine

namespace VT {

namespace Hud {
class OnDragEvent;
}

// A live editor of the match HUD: five handles lie over the ability buttons, the mana bar, the movement stick,
// the chat button and the cancel button; pressing one selects its element, dragging moves both. The selected
// element can be scaled, shown or hidden, and a frame shows another screen's aspect ratio. Nothing is saved.
class HUDCustomSetting : public Engine::MonoBehaviour {
public:
    static constexpr float StartFieldsAlpha = 0.3F;

    Engine::Color _enableColor = Engine::Color::green;
    Engine::Color _disableColor = Engine::Color::red;
    Engine::Color _defaultMoverColor = Engine::Color::white;
    Engine::Color _selectedMoverColor = Engine::Color::yellow;
    Engine::Ref<Engine::Image> _buttonEnableImage;
    Engine::Ref<Engine::Text> _selectedElementNameText;
    Engine::Ref<Engine::InputField> _scaleInputField;
    Engine::Ref<Engine::Slider> _scaleSlider;
    Engine::Ref<Engine::Slider> _fieldsAlphaSlider;
    Engine::Ref<Engine::RectTransform> _frame;
    Engine::Ref<Engine::InputField> _frameWidthInputField;
    Engine::Ref<Engine::InputField> _frameHeightInputField;
    Engine::Ref<Hud::OnDragEvent> _abilitiesMover;
    Engine::Ref<Hud::OnDragEvent> _manabarMover;
    Engine::Ref<Hud::OnDragEvent> _movementMover;
    Engine::Ref<Hud::OnDragEvent> _chatButtonMover;
    Engine::Ref<Hud::OnDragEvent> _cancelButtonMover;
    Engine::Ref<Engine::GameObject> _abilitiesHolder;
    Engine::Ref<Engine::GameObject> _manabarHolder;
    Engine::Ref<Engine::GameObject> _movementHolder;
    Engine::Ref<Engine::GameObject> _chatButton;
    Engine::Ref<Engine::GameObject> _cancelButton;
    Engine::Ref<Engine::GameObject> _iPadCancelButton;

    void PresetMover(Hud::OnDragEvent& handle, Engine::GameObject& element);
    void OnSelectElement(Hud::OnDragEvent* handle);
    void OnPointerDownButton(Hud::OnDragEvent* handle) { OnSelectElement(handle); }
    void OnDrag(const Engine::PointerEventData& eventData);
    void EnableObject();
    void SetScaleObject(const std::string& text);
    void SetScaleObject(float scale);
    void SetFieldsAlpha(float alpha);
    void SetFrameSize();
    void ChangeCancelButton();

    Engine::GameObject* MovingObject() const { return _movingObject.Get(); }
    Engine::GameObject* CurrentCancelButton() const { return _curentCancelButton.Get(); }
    float FieldsAlpha() const { return _fieldsAlpha; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Hud::OnDragEvent*> Handles() const;
    void Tint(Hud::OnDragEvent& handle, const Engine::Color& colour) const;
    void ShowEnableState();
    void ShowScale(float scale);

    float _fieldsAlpha = StartFieldsAlpha;
    Engine::Ref<Engine::Text> _buttonEnableText;
    Engine::Ref<Engine::GameObject> _curentCancelButton;
    Engine::Ref<Engine::GameObject> _movingObject;
    Engine::Ref<Hud::OnDragEvent> _selectedMover;
    Engine::Vector2 _startMovePosition;
    Engine::Ref<Engine::RectTransform> _ownRect;
    std::vector<Engine::Ref<Hud::OnDragEvent>> _wired;
};

// Reads a whole typed number; none for anything else.
std::optional<float> ParseTypedNumber(const std::string& text);

} // namespace VT
