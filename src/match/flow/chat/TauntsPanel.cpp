/*
 * Runs a press-drag-release emoji picker. A press opens the panel and places the knob, each drag
 * moves the knob and then looks for the emoji under it, and the release clears the choice and
 * closes the panel. The pointer handlers and Update share _collision, the index of the chosen
 * emoji or -1, from which Update grows or shrinks the icons frame by frame.
 */
#include "match/flow/chat/TauntsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace VT {

bool TauntsPanel::RectTransformsOverlaps(const Engine::RectTransform& a, const Engine::RectTransform& b) {
    // Local positions compare correctly only between rectangles in the same parent space. Two
    // 10-wide rectangles at x 0 and x 10 do not overlap, since 10 < 10 fails.
    const Engine::Vector3 pa = a.localPosition();
    const Engine::Vector3 pb = b.localPosition();
    const Engine::Vector2 sa = a.sizeDelta();
    const Engine::Vector2 sb = b.sizeDelta();
    return pa.x < pb.x + sb.x && pb.x < pa.x + sa.x && pa.y < pb.y + sb.y && pb.y < pa.y + sa.y;
}

void TauntsPanel::PlaceKnob(Engine::Vector2 pointer) {
    if (!_joystick || !_handlePosition) {
        return;
    }
    // The centre is read from _handlePosition, which stays put while the knob moves. With the
    // centre at (100, 100), a pointer at (220, 100) is 120 away and puts the knob at (160, 100).
    const Engine::Vector3 centre = _handlePosition->position();
    const Engine::Vector2 offset{pointer.x - centre.x, pointer.y - centre.y};
    const Engine::Vector2 reach = offset.normalized() * std::clamp(offset.magnitude(), 0.0F, KnobRadius);
    _joystick->setPosition({centre.x + reach.x, centre.y + reach.y, centre.z});
}

void TauntsPanel::UpdateCollision() {
    if (!_joystick) {
        return;
    }
    // The choice is sticky: while the knob still overlaps the chosen emoji no other is looked for,
    // and among several overlapped ones the lowest index wins. Leaving it only resets the index,
    // so a neighbour is picked up by the next drag event.
    if (_collision < 0) {
        for (std::size_t i = 0; i < _emojiRT.size(); ++i) {
            const Emoji& emoji = _emojiRT[i];
            if (emoji.Rect && RectTransformsOverlaps(*emoji.Rect, *_joystick)) {
                _collision = static_cast<int>(i);
                if (emoji.Highlight) {
                    emoji.Highlight->setEnabled(true);
                }
                return;
            }
        }
        return;
    }
    const Emoji& current = _emojiRT[static_cast<std::size_t>(_collision)];
    if (!current.Rect || !RectTransformsOverlaps(*current.Rect, *_joystick)) {
        if (current.Highlight) {
            current.Highlight->setEnabled(false);
        }
        _collision = -1;
    }
}

void TauntsPanel::OnPointerDown(Engine::PointerEventData& eventData) {
    if (_panel) {
        _panel->SetActive(true);
    }
    PlaceKnob(eventData.position);
}

void TauntsPanel::OnDrag(Engine::PointerEventData& eventData) {
    PlaceKnob(eventData.position);
    UpdateCollision();
}

void TauntsPanel::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
    // Collision() gives -1 from here on, so the choice has to be read before the release is
    // handled. The icon keeps its size and shrinks at the next opening, as Update scales icons
    // only while the panel is active.
    if (_collision >= 0) {
        if (const Emoji& emoji = _emojiRT[static_cast<std::size_t>(_collision)]; emoji.Highlight) {
            emoji.Highlight->setEnabled(false);
        }
        _collision = -1;
    }
    if (_panel) {
        _panel->SetActive(false);
    }
}

void TauntsPanel::Update() {
    // At speed 2 and 60 frames a second a step is about 0.033, so an icon goes from 1.0 past 1.37
    // in 12 steps and rests near 1.4.
    const float delta = Engine::Time::deltaTime() * _speedAnimation;
    const Engine::Vector3 step{delta, delta, 0.0F};
    // Whole steps, unclamped: a scale may pass its limit by one step.
    if (_panel && _panel->activeSelf()) {
        if (transform().localScale().x > _minScaleIcon) {
            transform().setLocalScale(transform().localScale() - step);
        }
        for (std::size_t i = 0; i < _emojiRT.size(); ++i) {
            Engine::RectTransform* emoji = _emojiRT[i].Rect.Get();
            if (!emoji) {
                continue;
            }
            const bool chosen = static_cast<int>(i) == _collision;
            if (emoji->localScale().x < _maxScaleIcon && chosen) {
                emoji->setLocalScale(emoji->localScale() + step);
            }
            if (emoji->localScale().x > _minScaleIcon && !chosen) {
                emoji->setLocalScale(emoji->localScale() - step);
            }
        }
    } else if (transform().localScale().x < _maxScaleIcon) {
        transform().setLocalScale(transform().localScale() + step);
    }
}

} // namespace VT
