#include "match/flow/chat/ChatPanel.h"

#include "data/localization/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/chat/TauntsManager.h"

#include <cmath>
#include <string>

namespace VT {

Engine::PerWorld<Engine::Ref<ChatPanel>> ChatPanel::_instance;

namespace {

// The match's quote data where no panel holds its own: kept for the world, as the records are handed out.
Engine::PerWorld<std::shared_ptr<DataContainers::QuotesData>> LoadedQuotes;

} // namespace

ChatPanel::ChatPanel() {
    *_instance = this;
}

ChatPanel::~ChatPanel() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

const ChatPanel::QuoteProperties* ChatPanel::GetQuoteProperties(std::uint32_t quoteId) {
    const DataContainers::QuotesData* data = nullptr;
    if (const ChatPanel* panel = Instance(); panel && panel->_quotesData) {
        data = panel->_quotesData.get();
    } else {
        if (!*LoadedQuotes) {
            *LoadedQuotes = Engine::Resources::Load<DataContainers::QuotesData>(QuotesPath);
        }
        data = LoadedQuotes->get();
    }
    if (!data) {
        return nullptr;
    }
    for (const QuoteProperties& quote : data->Quotes) {
        if (static_cast<std::uint32_t>(quote.QuoteId) == quoteId) {
            return &quote;
        }
    }
    return nullptr;
}

bool ChatPanel::ShowQuote(std::uint32_t quoteId) {
    if (_antiSpamTries > _antiSpamLegalTries) {
        ShowAntiSpamMessage();
        return false;
    }
    if (TauntsManager* relay = TauntsManager::Instance()) {
        relay->SendText(quoteId);
    }
    if (_antiSpamTries == _antiSpamLegalTries) {
        _antiSpamTimer = _antiSpamTimerDuration;
    }
    ++_antiSpamTries;
    return true;
}

void ChatPanel::ShowAntiSpamMessage() const {
    if (!InfoPanel::Instance()) {
        return;
    }
    std::string text = Localization::GetText(TooManyKey);
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(_antiSpamTimer)));
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, seconds);
    }
    InfoPanel::ShowError(text);
}

void ChatPanel::Update() {
    if (_antiSpamTimer <= 0.0F) {
        return;
    }
    _antiSpamTimer -= Engine::Time::deltaTime();
    if (_antiSpamTimer <= 0.0F) {
        _antiSpamTimer = 0.0F;
        _antiSpamTries = 0;
    }
}

} // namespace VT
