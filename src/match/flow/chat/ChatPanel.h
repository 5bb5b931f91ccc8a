#pragma once

#include "data/records/ViewRecords.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"

#include <cstdint>
#include <memory>

namespace VT {

// The match HUD's quick-chat control and the owner of the match's quote table. Its anti-spam rule: the
// first quotes go out at once, the one at the legal count starts a block, and every quote during the block
// is refused with a notice of the seconds left; the count starts again when the block ends.
class ChatPanel : public Engine::MonoBehaviour {
public:
    static constexpr const char* QuotesPath = "DataContainers/Application/View/QuotesData";
    static constexpr const char* TooManyKey = "HUD_NOTIFY_TXT_CHATTOOMANY";

    std::shared_ptr<DataContainers::QuotesData> _quotesData;
    float _antiSpamTimerDuration = 10.0F;
    int _antiSpamLegalTries = 2;

    static ChatPanel* Instance() { return _instance->Get(); }
    using QuoteProperties = DataContainers::QuotesData::QuoteProperties;
    // The quote's record in the panel's table, or the match's data where no panel runs (the server); null
    // when it has none.
    static const QuoteProperties* GetQuoteProperties(std::uint32_t quoteId);

    ChatPanel();
    ~ChatPanel() override;

    // Sends the quote through the relay unless the anti-spam rule refuses it; true when it was let through.
    bool ShowQuote(std::uint32_t quoteId);
    void ShowAntiSpamMessage() const;
    float AntiSpamTimer() const { return _antiSpamTimer; }
    int AntiSpamTries() const { return _antiSpamTries; }

protected:
    void Update() override;

private:
    float _antiSpamTimer = 0.0F;
    int _antiSpamTries = 0;

    static Engine::PerWorld<Engine::Ref<ChatPanel>> _instance;
};

} // namespace VT
