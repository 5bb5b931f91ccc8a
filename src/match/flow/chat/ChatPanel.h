#pragma once

#include "app/audio/AudioEvent.h"
#include "data/records/ViewRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tween.h"
#include "match/flow/chat/ChatWheelController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
}

namespace VT::DataContainers::Customization {
class SkinMeta;
}

namespace VT::Hud {
class PlayerArrowContoller;
}

namespace VT {

// The match HUD's quick-chat control and the owner of the match's quote table. While the chat stick is
// dragged it shows the quote wheel; the release sends the quote under the stick. Its anti-spam rule: the
// first quotes go out at once, the one at the legal count starts a block, and every quote during the block
// is refused with a notice of the seconds left; the count starts again when the block ends.
class ChatPanel : public Engine::MonoBehaviour {
public:
    static constexpr const char* QuotesPath = "DataContainers/Application/View/QuotesData";
    static constexpr const char* TooManyKey = "HUD_NOTIFY_TXT_CHATTOOMANY";
    static constexpr const char* EmptyEmote = "-1";

    std::shared_ptr<DataContainers::QuotesData> _quotesData;
    QuoteRecords _communicationQuotes;
    Engine::Ref<ChatWheelController> _chatWheelController;
    std::vector<Engine::Ref<Engine::CanvasGroup>> _canvasGroups;
    float _antiSpamTimerDuration = 10.0F;
    int _antiSpamLegalTries = 2;
    AudioEvent _chatwheelOpenSound{"event:/PLAYER/hud/interface_chatwheel_open"};
    AudioEvent _chatwheelSelectionSound{"event:/PLAYER/hud/interface_chatwheel_selection"};

    static ChatPanel* Instance() { return _instance->Get(); }
    using QuoteProperties = DataContainers::QuotesData::QuoteProperties;
    // The quote's record in the panel's table, or the match's data where no panel runs (the server); null
    // when it has none.
    static const QuoteProperties* GetQuoteProperties(std::uint32_t quoteId);
    // The wheel of a player without a preset, in slot order.
    static std::array<DataContainers::QuoteId, 6> DefaultQuotes(bool teamMatch);
    // The quote an emote says, from the emote map of the match's quote data; none for an unmapped id.
    static std::optional<DataContainers::QuoteId> QuoteOfEmote(const std::string& emoteId);

    ChatPanel();
    ~ChatPanel() override;

    bool Active() const { return _active; }
    bool Blocked() const { return _blocked; }
    // The chat stick's begin-drag and end-drag.
    void OnBeginDrag();
    void OnEndDrag();
    // Sends the quote through the relay unless the anti-spam rule refuses it; true when it was let through.
    bool ShowQuote(std::uint32_t quoteId);
    void ShowAntiSpamMessage() const;
    void SetCustomPreset(const std::vector<std::string>& emoteIds);
    QuoteRecord ConvertData(const DataContainers::Customization::SkinMeta& skinMeta) const;
    // Takes the panel away for the rest of the match.
    void Hide();
    void Fade(float targetAlpha, float duration);
    // Runs the fade tweener on the panel's object towards targetAlpha; nothing without one.
    void Fade(float targetAlpha);
    Engine::TweenPtr FadeAsTween(float targetAlpha, float duration);
    float AntiSpamTimer() const { return _antiSpamTimer; }
    int AntiSpamTries() const { return _antiSpamTries; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Engine::Task<> StartUp();
    void SetWheelOpacity(float alpha);
    std::optional<QuoteRecord> Record(DataContainers::QuoteId quote) const;

    bool _active = false;
    float _antiSpamTimer = 0.0F;
    int _antiSpamTries = 0;
    Engine::Ref<Hud::PlayerArrowContoller> _playerArrowController;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    bool _blocked = false;

    static Engine::PerWorld<Engine::Ref<ChatPanel>> _instance;
};

} // namespace VT
