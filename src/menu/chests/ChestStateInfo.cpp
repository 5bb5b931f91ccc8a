/*
 * Shows a text bubble with an arrow over a chest slot. AddChestStateInfo builds it switched off; a
 * caller then picks a text with ChestStateInfoKey, calls Show and then SetHolder. The bubble moves
 * at once, while its arrow waits for a coroutine at the end of the frame. A press on the body
 * switches the whole bubble off.
 */
#include "menu/chests/ChestStateInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"

#include <algorithm>

namespace VT::MainMenu::Lootbox {

namespace {

// With centred pivots, a body 100 high at 185 ends at 135, and the arrow, 24 high at 125, reaches
// 137, so the two just meet.
constexpr float BodyHeightAboveHolder = 185.0F;
constexpr float ArrowHeightAboveHolder = 125.0F;

} // namespace

void ChestStateInfo::Show(const std::string& text) {
    // Must come before the text, because UpdateText ignores a bubble that is off.
    gameObject().SetActive(true);
    UpdateText(text);
}

void ChestStateInfo::UpdateText(const std::string& text) {
    if (!gameObject().activeSelf()) {
        return;
    }
    Engine::Text* label = _descriptionText.Get();
    if (!label) {
        return;
    }
    label->setText(text);
    Engine::RectTransform* body = _contentTransform.Get();
    if (!body) {
        return;
    }
    // Read after setText, since the height depends on the new text.
    const float preferred = label->preferredHeight();
    // Remembered once, before the first resize, so a grown body does not become the new minimum.
    // From 100, a text needing 140 gives 140, and a later one needing 60 goes back to 100.
    if (!_originalHeight) {
        _originalHeight = body->rect().height;
    }
    body->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, std::max(*_originalHeight, preferred));
}

void ChestStateInfo::SetHolder(Engine::Transform& holder) {
    if (_arrowTransform.Get()) {
        // Drops a placement still waiting, so an earlier holder cannot claim the arrow after this
        // one.
        StopCoroutine(_arrow);
        _arrow = StartCoroutine(PlaceArrow(Engine::Ref<Engine::Transform>(&holder)));
    }
    transform().setPosition(holder.position());
}

Engine::Task<> ChestStateInfo::PlaceArrow(Engine::Ref<Engine::Transform> holder) {
    co_await Engine::WaitForEndOfFrame();
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&transform())) {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    }
    Engine::Transform* arrow = _arrowTransform.Get();
    // The holder may have gone during the wait, so it is looked up again only now.
    Engine::Transform* target = holder.Get();
    if (arrow && target) {
        arrow->setPosition(target->position() + _arrowOffset);
    }
}

void PointerEventsHandler::OnPointerDown(Engine::PointerEventData&) {
    OnPointerUpEvent.Invoke();
}

const char* ChestStateInfoKey(DataContainers::ChestState state) {
    using DataContainers::ChestState;
    switch (state) {
    case ChestState::NotAssembled:
        return "UI_CHEST_STATE_TXT_COLLECT_KEYS";
    case ChestState::NotAcquired:
        return "UI_CHEST_STATE_TXT_START_UNLOCK";
    case ChestState::Acquired:
        return "UI_CHEST_STATE_TXT_UNLOCKING";
    case ChestState::Unlocked:
        return "UI_CHEST_STATE_TXT_READY";
    // Leaves the switch for the null below, which callers must test before using the key.
    case ChestState::Harvested:
        break;
    }
    return nullptr;
}

ChestStateInfo& AddChestStateInfo(Engine::GameObject& chestNode) {
    Engine::GameObject& bubble = Engine::CreateUIChild(chestNode, "ChestStateInfo");
    Engine::GameObject& body = Engine::CreateUIChild(bubble, "Body");
    static const Engine::Vector2 bodySize{320.0F, 100.0F};
    static const Engine::Vector2 arrowSize{40.0F, 24.0F};
    Engine::RectOf(body).setSizeDelta(bodySize);
    // Above the slot it is placed at, clear of the slot's own button; the arrow points down between.
    Engine::RectOf(body).setAnchoredPosition({0.0F, BodyHeightAboveHolder});
    body.AddComponent<Engine::Image>()->setSprite(Engine::Sprite::Create("chest_state_bubble", bodySize));
    auto* info = bubble.AddComponent<ChestStateInfo>();
    info->_contentTransform = &Engine::RectOf(body);
    info->_descriptionText = Engine::CreateUIChild(body, "Description").AddComponent<Engine::Text>();
    Engine::GameObject& arrow = Engine::CreateUIChild(bubble, "Arrow");
    Engine::RectOf(arrow).setSizeDelta(arrowSize);
    auto* arrowImage = arrow.AddComponent<Engine::Image>();
    arrowImage->setSprite(Engine::Sprite::Create("chest_state_arrow", arrowSize));
    arrowImage->setRaycastTarget(false);
    info->_arrowTransform = &arrow.transform();
    info->_arrowOffset = {0.0F, ArrowHeightAboveHolder, 0.0F};
    // Sits on the body, whose image still catches the pointer; the arrow's does not, so a press
    // there does not close the bubble.
    auto* press = body.AddComponent<PointerEventsHandler>();
    press->OnPointerUpEvent.AddListener([target = Engine::Ref<Engine::GameObject>(&bubble)] {
        if (Engine::GameObject* live = target.Get()) {
            live->SetActive(false);
        }
    });
    bubble.SetActive(false);
    return *info;
}

} // namespace VT::MainMenu::Lootbox
