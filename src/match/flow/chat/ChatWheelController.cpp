/*
 * Turns the chat stick's position into a highlighted slot and a selected quote record. Initialize
 * hands each slot its record. From then on each position event moves the stick and either clears
 * the selection near the rest position or picks a slot by angle and copies that slot's record,
 * which stays readable until the next event.
 */
#include "match/flow/chat/ChatWheelController.h"

#include "data/localization/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace VT {

void ChatQuote::Initialize(const std::optional<QuoteRecord>& quote) {
    _quoteProperties = quote;
    if (_text) {
        _text->setText(quote ? Localization::GetText(quote->TextId) : std::string());
    }
    if (!_icon) {
        return;
    }
    if (quote && quote->Sprite) {
        _icon->setSprite(quote->Sprite);
        _icon->setEnabled(true);
    } else {
        _icon->setEnabled(false);
    }
}

void ChatQuote::Clear() {
    if (_text) {
        _text->setText(std::string());
    }
    if (_icon) {
        _icon->setSprite(_defaultIconSprite);
    }
}

void ChatWheelController::Initialize(const QuoteRecords& quotes) {
    for (std::size_t slot = 0; slot < _chatQuotes.size(); ++slot) {
        ChatQuote* quote = _chatQuotes[slot].Get();
        if (!quote) {
            continue;
        }
        // Clear puts the default sprite back first, so a slot whose new record has no sprite does
        // not keep the previous quote's picture behind its disabled icon.
        quote->Clear();
        // Fewer records than slots: the last one fills the rest.
        quote->Initialize(quotes.empty() ? std::nullopt : quotes[std::min(slot, quotes.size() - 1)]);
    }
}

bool ChatWheelController::CheckSafeAreaPos(Engine::Vector2 position) const {
    return Engine::Vector2::Distance(position, _defaultStickPos) < _safeAreaRadius;
}

bool ChatWheelController::StickOnLeftSide(Engine::Vector2 position) const {
    return position.x < _defaultStickPos.x;
}

// The angle from straight up is unsigned, 0 to 180, so the side of the stick tells left from
// right. Each slot covers 60 degrees, the top one 30 to either side. A stick at (0.7, 0.6) is
// offset by (0.2, 0.1), about 63 degrees to the right, which gives slot 1.
int ChatWheelController::GetSelectedChatQuoteId(Engine::Vector2 position) const {
    const float angle = Engine::Vector2::Angle(position - _defaultStickPos, Engine::Vector2::up);
    const bool left = StickOnLeftSide(position);
    if (angle < 30.0F) {
        return TOP_CHAT_QUOTE_ID;
    }
    if (angle < 90.0F) {
        return left ? TOP_LEFT_CHAT_QUOTE_ID : TOP_RIGHT_CHAT_QUOTE_ID;
    }
    if (angle < 150.0F) {
        return left ? BOT_LEFT_CHAT_QUOTE_ID : BOT_RIGHT_CHAT_QUOTE_ID;
    }
    return BOT_CHAT_QUOTE_ID;
}

void ChatWheelController::SetLighLight(bool show, int slot) {
    if (!show) {
        if (_lighLight) {
            _lighLight->setAlpha(0.0F);
        }
        // Forgetting the slot makes the sound play again when the stick returns to the same slot
        // from the dead zone.
        _selectedChatQuote = -1;
        return;
    }
    // Indexed by slot id. Positive angles turn counterclockwise, so the right-hand slots 1 and 2
    // are negative.
    static constexpr float SlotAngles[] = {0.0F, -60.0F, -120.0F, 180.0F, 120.0F, 60.0F};
    if (_lighLight) {
        _lighLight->setAlpha(1.0F);
        if (slot >= 0 && slot < 6) {
            _lighLight->transform().setLocalEulerAngles({0.0F, 0.0F, SlotAngles[slot]});
        }
    }
    if (slot != _selectedChatQuote) {
        _selectedChatQuote = slot;
        _sound.PlayOneShot();
    }
}

void ChatWheelController::OnPositionChange(Engine::Vector2 position) {
    if (_stick) {
        _stick->setAnchorMin(position);
        _stick->setAnchorMax(position);
    }
    if (CheckSafeAreaPos(position)) {
        SetLighLight(false, -1);
        _selectedQuoteProperties.reset();
        return;
    }
    const int slot = GetSelectedChatQuoteId(position);
    SetLighLight(true, slot);
    // A wheel with fewer slot objects than directions selects nothing in the directions it lacks.
    const ChatQuote* quote = slot < static_cast<int>(_chatQuotes.size()) ? _chatQuotes[slot].Get() : nullptr;
    _selectedQuoteProperties = quote ? quote->QuoteProperties() : std::nullopt;
}

} // namespace VT
