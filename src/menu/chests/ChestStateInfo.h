#pragma once

// The chest area's information bubble: a text with a pointer arrow, placed at a holder such as a chest
// slot, whose body grows to fit its text; and the press hook that turns a press on a screen element into
// a scene-bound event.

#include "data/profile/ChestData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

#include <optional>
#include <string>

namespace Engine {
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT::MainMenu::Lootbox {

class ChestStateInfo : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _descriptionText;
    Engine::Ref<Engine::Transform> _arrowTransform;
    Engine::Vector3 _arrowOffset;
    Engine::Ref<Engine::RectTransform> _contentTransform;

    // Switches the bubble on, then shows the text.
    void Show(const std::string& text);
    // Nothing while the bubble is off. The body never becomes smaller than its height at the first text.
    void UpdateText(const std::string& text);
    // The bubble moves to the holder at once; the arrow once the layout is rebuilt at the end of the frame.
    void SetHolder(Engine::Transform& holder);

private:
    Engine::Task<> PlaceArrow(Engine::Ref<Engine::Transform> holder);

    std::optional<float> _originalHeight;
    Engine::TaskHandle _arrow;
};

// Raises its event when the pointer goes down on its element (on press, not on release).
class PointerEventsHandler : public Engine::MonoBehaviour, public Engine::IPointerDownHandler {
public:
    Engine::UIEvent<> OnPointerUpEvent;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
};

// The localization key of what the bubble says over a slot whose chest is in the state; none for a state it
// has nothing to say about.
const char* ChestStateInfoKey(DataContainers::ChestState state);

// The bubble under the home screen's chest node, off until shown; a press on it closes it.
ChestStateInfo& AddChestStateInfo(Engine::GameObject& chestNode);

} // namespace VT::MainMenu::Lootbox
