/*
 * Lets a tester rearrange HUD elements live through handles laid over them. Start wires the input
 * widgets and places four handles; OnEnable places the fifth over the cancel button in use. A
 * press on a handle runs OnSelectElement, which records the element in _movingObject, and
 * dragging, scaling and toggling act on that record until the next selection replaces it.
 * PresetMover gives a handle its element's parent, anchors and pivot, which is what lets one local
 * position serve both.
 */
#include "devtools/match/HUDCustomSetting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/overlays/SmallWidgets.h"

#include <cmath>
#include <cstdlib>

namespace VT {

std::optional<float> ParseTypedNumber(const std::string& text) {
    // An empty text needs its own check: strtof would consume nothing, the end would still match
    // the end of the string, and the result would be 0 instead of none.
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text has to be consumed: "16" gives 16, "16px" stops at the p. Texts such as "inf"
    // or "1e99" are consumed whole but give no finite value, so that is tested too.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::vector<Hud::OnDragEvent*> HUDCustomSetting::Handles() const {
    std::vector<Hud::OnDragEvent*> handles;
    for (const auto* handle :
         {&_abilitiesMover, &_manabarMover, &_movementMover, &_chatButtonMover, &_cancelButtonMover}) {
        // Handles whose reference is unset are left out, so callers can use each entry without a
        // check.
        if (Hud::OnDragEvent* shown = handle->Get()) {
            handles.push_back(shown);
        }
    }
    return handles;
}

void HUDCustomSetting::Tint(Hud::OnDragEvent& handle, const Engine::Color& colour) const {
    if (auto* picture = handle.GetComponent<Engine::Image>()) {
        Engine::Color tinted = colour;
        // The alpha of the given colour is ignored; every tint takes the alpha last set through
        // SetFieldsAlpha.
        tinted.a = _fieldsAlpha;
        picture->setColor(tinted);
    }
}

void HUDCustomSetting::Start() {
    _ownRect = GetComponent<Engine::RectTransform>();
    if (Engine::Image* button = _buttonEnableImage.Get()) {
        _buttonEnableText = button->GetComponentInChildren<Engine::Text>(true);
    }
    // The listeners hold a Ref and look the editor up when they fire, so an event that arrives
    // after the editor is destroyed does nothing.
    const Engine::Ref<HUDCustomSetting> self(this);
    if (Engine::InputField* field = _scaleInputField.Get()) {
        field->onEndEdit().AddListener([self](const std::string& text) {
            if (HUDCustomSetting* editor = self.Get()) {
                editor->SetScaleObject(text);
            }
        });
    }
    // Both fields share one handler that ignores the typed text, because the ratio needs the two
    // numbers and SetFrameSize reads them itself.
    for (Engine::InputField* field : {_frameWidthInputField.Get(), _frameHeightInputField.Get()}) {
        if (field) {
            field->onEndEdit().AddListener([self](const std::string&) {
                if (HUDCustomSetting* editor = self.Get()) {
                    editor->SetFrameSize();
                }
            });
        }
    }
    if (Engine::Slider* slider = _scaleSlider.Get()) {
        slider->onValueChanged().AddListener([self](float value) {
            if (HUDCustomSetting* editor = self.Get()) {
                editor->SetScaleObject(value);
            }
        });
    }
    if (Engine::Slider* slider = _fieldsAlphaSlider.Get()) {
        slider->onValueChanged().AddListener([self](float value) {
            if (HUDCustomSetting* editor = self.Get()) {
                editor->SetFieldsAlpha(value);
            }
        });
    }
    // The cancel handle is not in this table, because its element changes between two forms;
    // OnEnable and ChangeCancelButton place it.
    const std::pair<const Engine::Ref<Hud::OnDragEvent>*, const Engine::Ref<Engine::GameObject>*> pairs[] = {
        {&_abilitiesMover, &_abilitiesHolder},
        {&_manabarMover, &_manabarHolder},
        {&_movementMover, &_movementHolder},
        {&_chatButtonMover, &_chatButton}};
    for (const auto& [handle, element] : pairs) {
        if (handle->Get() && element->Get()) {
            PresetMover(*handle->Get(), *element->Get());
        }
    }
    // Applies the ratio the fields already hold; otherwise the frame would keep its old size until
    // the first edit.
    SetFrameSize();
}

void HUDCustomSetting::OnEnable() {
    for (Hud::OnDragEvent* handle : Handles()) {
        handle->gameObject().SetActive(true);
    }
    Engine::GameObject* phone = _cancelButton.Get();
    // The phone form counts as current only while it is active; in any other case the tablet form
    // is taken, whether active or not.
    _curentCancelButton = phone && phone->activeSelf() ? phone : _iPadCancelButton.Get();
    if (Hud::OnDragEvent* handle = _cancelButtonMover.Get(); handle && _curentCancelButton.Get()) {
        PresetMover(*handle, *_curentCancelButton);
    }
}

void HUDCustomSetting::OnDisable() {
    for (Hud::OnDragEvent* handle : Handles()) {
        // PresetMover has moved the handles under their elements' parents, so they don't disappear
        // with the editor's object and are switched off one by one.
        handle->gameObject().SetActive(false);
    }
}

void HUDCustomSetting::PresetMover(Hud::OnDragEvent& handle, Engine::GameObject& element) {
    auto* handleRect = handle.GetComponent<Engine::RectTransform>();
    auto* elementRect = element.GetComponent<Engine::RectTransform>();
    if (!handleRect || !elementRect) {
        return;
    }
    // The handle keeps its own scale through the change of parent; the element's scale is
    // deliberately not among the copied values.
    const Engine::Vector3 scale = handleRect->localScale();
    handleRect->SetParent(elementRect->parent(), false);
    handleRect->setLocalScale(scale);
    // Anchors and pivot are copied before position and size, since the size delta is relative to
    // the anchors and the position is that of the pivot.
    handleRect->setAnchorMin(elementRect->anchorMin());
    handleRect->setAnchorMax(elementRect->anchorMax());
    handleRect->setPivot(elementRect->pivot());
    handleRect->setPosition(elementRect->position());
    handleRect->setSizeDelta(elementRect->sizeDelta());
    handleRect->setLocalRotation(Engine::Quaternion::identity);
    Tint(handle, _defaultMoverColor);
    // The cancel handle comes through here on every enable and every change of form. A handle
    // already in _wired is only placed again; a second subscription would run both handlers twice
    // for each event.
    for (const auto& wired : _wired) {
        if (wired.Get() == &handle) {
            return;
        }
    }
    _wired.emplace_back(&handle);
    const Engine::Ref<HUDCustomSetting> self(this);
    const Engine::Ref<Hud::OnDragEvent> pressed(&handle);
    handle.OnPointerDownAction.Subscribe([self, pressed](Engine::PointerEventData&) {
        if (HUDCustomSetting* editor = self.Get()) {
            editor->OnSelectElement(pressed.Get());
        }
    });
    handle.OnDragAction.Subscribe([self](Engine::PointerEventData& eventData) {
        if (HUDCustomSetting* editor = self.Get()) {
            editor->OnDrag(eventData);
        }
    });
}

void HUDCustomSetting::OnSelectElement(Hud::OnDragEvent* handle) {
    // The old handle loses its highlight before the new one gets it, so pressing the selected
    // handle again still ends with the selected colour.
    if (Hud::OnDragEvent* previous = _selectedMover.Get()) {
        Tint(*previous, _defaultMoverColor);
    }
    _selectedMover = handle;
    // Cleared before the lookup, so a null handle or one without an element leaves nothing for the
    // scale and enable controls to act on.
    _movingObject = nullptr;
    if (Engine::Slider* slider = _scaleSlider.Get()) {
        slider->gameObject().SetActive(handle != nullptr);
    }
    if (Engine::Image* button = _buttonEnableImage.Get()) {
        button->gameObject().SetActive(handle != nullptr);
    }
    std::string name;
    Engine::GameObject* element = nullptr;
    if (handle == nullptr) {
    } else if (handle == _abilitiesMover.Get()) {
        name = "Abilities";
        element = _abilitiesHolder.Get();
    } else if (handle == _manabarMover.Get()) {
        name = "Manabar";
        element = _manabarHolder.Get();
    } else if (handle == _movementMover.Get()) {
        name = "Movement";
        element = _movementHolder.Get();
    } else if (handle == _chatButtonMover.Get()) {
        name = "Chat button";
        element = _chatButton.Get();
    } else if (handle == _cancelButtonMover.Get()) {
        name = "Cancel Button";
        element = _curentCancelButton.Get();
        if (element && element->transform().childCount() > 0) {
            element->transform().GetChild(0)->gameObject().SetActive(true);
        }
    }
    if (Engine::Text* label = _selectedElementNameText.Get()) {
        label->setText(name);
    }
    if (!element) {
        return;
    }
    // Must be set before ShowEnableState, which reads the element from here.
    _movingObject = element;
    ShowEnableState();
    const Engine::Vector3 at = handle->transform().localPosition();
    // The origin for the coming drag. Each press selects again and so refreshes it, and OnDrag
    // adds the pointer's whole travel since that press.
    _startMovePosition = {at.x, at.y};
    // The x axis speaks for all three, as both scale setters write the same number to each axis.
    ShowScale(element->transform().localScale().x);
    Tint(*handle, _selectedMoverColor);
}

void HUDCustomSetting::ShowEnableState() {
    Engine::GameObject* element = _movingObject.Get();
    if (!element) {
        return;
    }
    const bool shown = element->activeSelf();
    if (Engine::Image* button = _buttonEnableImage.Get()) {
        // The button names what a press will do, not the present state: a visible element shows
        // "Disable" in _disableColor.
        button->setColor(shown ? _disableColor : _enableColor);
    }
    if (Engine::Text* text = _buttonEnableText.Get()) {
        text->setText(shown ? "Disable" : "Enable");
    }
}

void HUDCustomSetting::ShowScale(float scale) {
    if (Engine::InputField* field = _scaleInputField.Get()) {
        field->setText(Hud::GeneralNumber(scale));
    }
    if (Engine::Slider* slider = _scaleSlider.Get()) {
        // Set silently, because a notification would run the slider's listener, which writes the
        // scale to the element and calls ShowScale again.
        slider->SetValueWithoutNotify(scale);
    }
}

void HUDCustomSetting::OnDrag(const Engine::PointerEventData& eventData) {
    Hud::OnDragEvent* handle = _selectedMover.Get();
    if (!handle) {
        return;
    }
    // Measured from the press and not from the last event: from (40, 0), a press at (100, 100)
    // dragged to (110, 100) gives (50, 0), however many events came between.
    const Engine::Vector2 moved = _startMovePosition + (eventData.position - eventData.pressPosition);
    const Engine::Vector3 at{moved.x, moved.y, handle->transform().localPosition().z};
    handle->transform().setLocalPosition(at);
    if (Engine::GameObject* element = _movingObject.Get()) {
        element->transform().setLocalPosition(at);
    }
}

void HUDCustomSetting::EnableObject() {
    Engine::GameObject* element = _movingObject.Get();
    if (!element) {
        return;
    }
    element->SetActive(!element->activeSelf());
    ShowEnableState();
}

void HUDCustomSetting::SetScaleObject(const std::string& text) {
    Engine::GameObject* element = _movingObject.Get();
    const std::optional<float> scale = ParseTypedNumber(text);
    if (!element || !scale) {
        return;
    }
    element->transform().setLocalScale({*scale, *scale, *scale});
    if (Engine::Slider* slider = _scaleSlider.Get()) {
        // Only the slider has to follow, as the field already shows the typed text. A text that is
        // no number has returned above and changes nothing.
        slider->SetValueWithoutNotify(*scale);
    }
}

void HUDCustomSetting::SetScaleObject(float scale) {
    Engine::GameObject* element = _movingObject.Get();
    if (!element) {
        return;
    }
    element->transform().setLocalScale({scale, scale, scale});
    ShowScale(scale);
}

void HUDCustomSetting::SetFieldsAlpha(float alpha) {
    _fieldsAlpha = alpha;
    for (Hud::OnDragEvent* handle : Handles()) {
        if (auto* picture = handle->GetComponent<Engine::Image>()) {
            // Passing the picture's present colour back changes the alpha alone, so the selected
            // handle stays highlighted.
            Tint(*handle, picture->color());
        }
    }
}

void HUDCustomSetting::SetFrameSize() {
    Engine::RectTransform* frame = _frame.Get();
    Engine::RectTransform* own = _ownRect.Get();
    if (!frame || !own || !_frameWidthInputField.Get() || !_frameHeightInputField.Get()) {
        return;
    }
    const std::optional<float> width = ParseTypedNumber(_frameWidthInputField->text());
    const std::optional<float> height = ParseTypedNumber(_frameHeightInputField->text());
    // Half-typed input leaves the frame at its last size, and a zero height is refused because it
    // is the divisor below.
    if (!width || !height || *height == 0.0F) {
        return;
    }
    const float h = own->rect().height;
    // The frame takes the editor's own height, and the width follows the ratio: 16 by 9 at a
    // height of 900 gives 16 * 900 / 9 = 1600.
    frame->setSizeDelta({*width * h / *height, h});
}

void HUDCustomSetting::ChangeCancelButton() {
    Engine::GameObject* phone = _cancelButton.Get();
    Engine::GameObject* tablet = _iPadCancelButton.Get();
    Engine::GameObject* current = _curentCancelButton.Get();
    if (!phone || !tablet || !current) {
        return;
    }
    const auto show = [](Engine::GameObject& button, bool shown) {
        button.SetActive(shown);
        if (button.transform().childCount() > 0) {
            button.transform().GetChild(0)->gameObject().SetActive(shown);
        }
    };
    Engine::GameObject& other = current == phone ? *tablet : *phone;
    show(*current, false);
    show(other, true);
    // Read after both forms were switched, so it names the one now shown.
    _curentCancelButton = phone->activeSelf() ? phone : tablet;
    // A cast is cancelled, and the area shown while aiming, on the form now in use.
    if (Hud::JoystickGroup* group = Hud::JoystickGroup::Instance()) {
        if (auto* area = _curentCancelButton->GetComponent<Hud::CastCancelButton>()) {
            group->CastCancelButton = area;
        }
    }
    if (Hud::OnDragEvent* handle = _cancelButtonMover.Get()) {
        // The handle moves to the new form before it is selected, because OnSelectElement takes
        // the handle's position as the start of the next drag.
        PresetMover(*handle, *_curentCancelButton);
        OnSelectElement(handle);
    }
}

} // namespace VT
