#pragma once

#include "app/audio/AudioEvent.h"
#include "data/records/ViewRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT {

using QuoteRecord = DataContainers::QuotesData::QuoteProperties;
// A wheel's list of records; an empty entry leaves its slot empty.
using QuoteRecords = std::vector<std::optional<QuoteRecord>>;

// One slot of the quote wheel: the quote's text and icon.
class ChatQuote : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _text;
    Engine::Ref<Engine::Image> _icon;
    std::shared_ptr<Engine::Sprite> _defaultIconSprite;

    const std::optional<QuoteRecord>& QuoteProperties() const { return _quoteProperties; }
    void Initialize(const std::optional<QuoteRecord>& quote);
    void Clear();

private:
    std::optional<QuoteRecord> _quoteProperties;
};

// The quick-chat panel's six-slot wheel. It follows the chat stick: the slot in the stick's direction is
// highlighted (with a sound when the slot changes) and its record becomes the selection; a dead zone round
// the rest position selects nothing, so a release there sends nothing.
class ChatWheelController : public Engine::MonoBehaviour {
public:
    static constexpr int TOP_CHAT_QUOTE_ID = 0;
    static constexpr int TOP_RIGHT_CHAT_QUOTE_ID = 1;
    static constexpr int BOT_RIGHT_CHAT_QUOTE_ID = 2;
    static constexpr int BOT_CHAT_QUOTE_ID = 3;
    static constexpr int BOT_LEFT_CHAT_QUOTE_ID = 4;
    static constexpr int TOP_LEFT_CHAT_QUOTE_ID = 5;
    static constexpr const char* SlotSound = "event:/PLAYER/hud/interface_chatwheel_change";

    Engine::Ref<Engine::RectTransform> _stick;
    std::vector<Engine::Ref<ChatQuote>> _chatQuotes;
    Engine::Ref<Engine::CanvasGroup> _lighLight;
    float _safeAreaRadius = 0.1F;
    AudioEvent _sound{SlotSound};
    Engine::Vector2 _defaultStickPos{0.5F, 0.5F};

    void Initialize(const QuoteRecords& quotes);
    const std::optional<QuoteRecord>& SelectedQuoteProperties() const { return _selectedQuoteProperties; }
    int SelectedChatQuote() const { return _selectedChatQuote; }
    // The chat stick's position event (anchors, 0..1 on each axis).
    void OnPositionChange(Engine::Vector2 position);
    bool CheckSafeAreaPos(Engine::Vector2 position) const;
    int GetSelectedChatQuoteId(Engine::Vector2 position) const;
    bool StickOnLeftSide(Engine::Vector2 position) const;
    void SetLighLight(bool show, int slot);

private:
    std::optional<QuoteRecord> _selectedQuoteProperties;
    int _selectedChatQuote = -1;
};

} // namespace VT
