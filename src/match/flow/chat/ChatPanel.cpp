/*
 * Feeds the chat wheel with quotes and passes the chosen one to the relay under a spam limit. On
 * start it builds a record for each mapped emote skin, waits for the local player and the session,
 * then fills the wheel with default quotes and replaces them if the profile holds a preset for the
 * mode. A drag shows the wheel, and its end reads the wheel's current selection and hands it to
 * ShowQuote, which counts the sends while Update runs the block down. The static lookups also work
 * without a panel, because they fall back to quote data cached per world.
 */
#include "match/flow/chat/ChatPanel.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/GameModeType.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/flow/HudTweens.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <cmath>
#include <string>

namespace VT {

Engine::PerWorld<Engine::Ref<ChatPanel>> ChatPanel::_instance;

namespace {

// The match's quote data where no panel holds its own: kept for the world, as the records are handed out.
Engine::PerWorld<std::shared_ptr<DataContainers::QuotesData>> LoadedQuotes;

// A panel that holds its own table takes precedence over the cached load. A load that yields
// nothing is not remembered, so the next call tries again, and callers must handle null. The
// returned pointer is borrowed: the panel or the cache stays the owner.
const DataContainers::QuotesData* MatchQuotes() {
    if (const ChatPanel* panel = ChatPanel::Instance(); panel && panel->_quotesData) {
        return panel->_quotesData.get();
    }
    if (!*LoadedQuotes) {
        *LoadedQuotes = Engine::Resources::Load<DataContainers::QuotesData>(ChatPanel::QuotesPath);
    }
    return LoadedQuotes->get();
}

bool TeamMatch() {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::Team;
}

} // namespace

ChatPanel::ChatPanel() {
    *_instance = this;
}

ChatPanel::~ChatPanel() {
    // A later panel may have registered itself already, so only the panel still on record clears
    // the entry.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

void ChatPanel::Awake() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void ChatPanel::Start() {
    StartCoroutine(StartUp());
}

const ChatPanel::QuoteProperties* ChatPanel::GetQuoteProperties(std::uint32_t quoteId) {
    const DataContainers::QuotesData* data = MatchQuotes();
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

// The order is the wheel's slot order, clockwise from the top. In a team match AttackNow has index
// 3 and so sits at the bottom, where WellPlayed sits otherwise. The first three quotes are the
// same in both sets.
std::array<DataContainers::QuoteId, 6> ChatPanel::DefaultQuotes(bool teamMatch) {
    using DataContainers::QuoteId;
    if (teamMatch) {
        return {QuoteId::Hello,    QuoteId::EverythingWasCalculated,
                QuoteId::Whoops,   QuoteId::AttackNow,
                QuoteId::NeedHelp, QuoteId::Attention};
    }
    return {QuoteId::Hello,     QuoteId::EverythingWasCalculated, QuoteId::Whoops, QuoteId::WellPlayed, QuoteId::Lucky,
            QuoteId::Impressive};
}

std::optional<DataContainers::QuoteId> ChatPanel::QuoteOfEmote(const std::string& emoteId) {
    const DataContainers::QuotesData* data = MatchQuotes();
    if (!data) {
        return std::nullopt;
    }
    const auto found = data->QuoteMap.find(emoteId);
    return found == data->QuoteMap.end() ? std::nullopt : std::optional(found->second);
}

// Copies the record out of the table. A quote the table lacks gives an empty entry, which still
// takes up its slot on the wheel.
std::optional<QuoteRecord> ChatPanel::Record(DataContainers::QuoteId quote) const {
    const QuoteProperties* found = GetQuoteProperties(static_cast<std::uint32_t>(quote));
    return found ? std::optional<QuoteRecord>(*found) : std::nullopt;
}

// Text and icon come from the skin, not from the quote table, which supplies just the quote id. An
// unmapped skin would keep the default id, which is why StartUp checks the map before it converts.
QuoteRecord ChatPanel::ConvertData(const DataContainers::Customization::SkinMeta& skinMeta) const {
    QuoteRecord quote;
    if (const DataContainers::QuotesData* data = MatchQuotes()) {
        if (const auto found = data->QuoteMap.find(skinMeta.Id); found != data->QuoteMap.end()) {
            quote.QuoteId = found->second;
        }
    }
    quote.QuoteType = DataContainers::QuoteType::Emotion;
    quote.TextId = skinMeta.ChatTextId;
    quote.Sprite = skinMeta.Icon;
    quote.AnimationId.clear();
    return quote;
}

Engine::Task<> ChatPanel::StartUp() {
    // These records must exist before SetCustomPreset runs below, as it takes its entries from
    // this list.
    if (const DataContainers::QuotesData* data = MatchQuotes()) {
        for (const auto& skin : MetaRegistryData::SkinCardMetaData()) {
            if (skin && data->QuoteMap.contains(skin->Id)) {
                _communicationQuotes.emplace_back(ConvertData(*skin));
            }
        }
    }
    Engine::WaitUntil mine([] { return Player::My() != nullptr; });
    co_await mine;
    // The mode read next decides both the default set and which preset of the profile applies, so
    // it is not read while the session is still in its Created state.
    Engine::WaitUntil created(
        [] { return GameSession::Instance() && GameSession::Instance()->State.Get() != GameSessionState::Created; });
    co_await created;
    const bool team = TeamMatch();
    QuoteRecords defaults;
    for (const DataContainers::QuoteId quote : DefaultQuotes(team)) {
        defaults.push_back(Record(quote));
    }
    // The defaults go in first, so the wheel is already filled on the paths that end without a
    // profile or a preset.
    if (_chatWheelController) {
        _chatWheelController->Initialize(defaults);
    }
    const Profile* profile = Profile::Instance();
    const std::shared_ptr<ProfileModel> model = profile ? profile->CurrentProfile() : nullptr;
    if (!model) {
        co_return;
    }
    const std::shared_ptr<Models::ProfileCustomizationModel> customization = model->Customization().Value();
    // A profile that names no preset for the mode keeps the defaults.
    const DataContainers::NullableList<std::string> none;
    const auto& preset = customization ? (team ? customization->EmotesTeam : customization->EmotesFFA) : none;
    if (preset) {
        SetCustomPreset(*preset);
    }
}

// Adds one entry per id, found or not, so that each emote keeps its slot. With the ids A, "-1", B,
// slot 1 stays empty and B lands in slot 2 instead of moving up. An empty list empties the whole
// wheel, defaults included.
void ChatPanel::SetCustomPreset(const std::vector<std::string>& emoteIds) {
    const DataContainers::QuotesData* data = MatchQuotes();
    QuoteRecords quotes;
    for (const std::string& id : emoteIds) {
        std::optional<QuoteRecord> entry;
        if (data && !id.empty() && id != EmptyEmote) {
            if (const auto mapped = data->QuoteMap.find(id); mapped != data->QuoteMap.end()) {
                // Records are matched by quote id, not by emote id, so where several skins map to
                // one quote the first in the list is taken.
                for (const std::optional<QuoteRecord>& quote : _communicationQuotes) {
                    if (quote && quote->QuoteId == mapped->second) {
                        entry = quote;
                        break;
                    }
                }
            }
        }
        quotes.push_back(std::move(entry));
    }
    if (_chatWheelController) {
        _chatWheelController->Initialize(quotes);
    }
}

void ChatPanel::SetWheelOpacity(float alpha) {
    for (const Engine::Ref<Engine::CanvasGroup>& group : _canvasGroups) {
        if (group) {
            group->setAlpha(alpha);
        }
    }
}

void ChatPanel::OnBeginDrag() {
    if (_blocked) {
        return;
    }
    // Looked up on the first drag that finds the local player ready, then kept. The lookup repeats
    // on later drags as long as it has found nothing.
    if (!_playerArrowController && Player::IsPlayerMyOk()) {
        const Player* my = Player::My();
        if (my->PlayerModelMover) {
            _playerArrowController = my->PlayerModelMover->GetComponentInChildren<Hud::PlayerArrowContoller>(true);
        }
    }
    // The wheel does not open while a card is aimed; its release still sends.
    if (_playerArrowController && _playerArrowController->IsAiming()) {
        return;
    }
    _active = true;
    _chatwheelOpenSound.PlayOneShot();
    SetWheelOpacity(1.0F);
}

void ChatPanel::OnEndDrag() {
    if (_blocked) {
        return;
    }
    SetWheelOpacity(0.0F);
    if (_chatWheelController) {
        if (const std::optional<QuoteRecord>& selected = _chatWheelController->SelectedQuoteProperties()) {
            ShowQuote(static_cast<std::uint32_t>(selected->QuoteId));
        }
    }
    _active = false;
}

// With 2 legal tries, the first and second quotes raise the count to 1 and 2. The third finds the
// count equal to the limit, is still sent, starts the 10 second timer and leaves the count at 3,
// so the fourth is refused. The result is true even when there is no relay to send through.
bool ChatPanel::ShowQuote(std::uint32_t quoteId) {
    if (_antiSpamTries > _antiSpamLegalTries) {
        ShowAntiSpamMessage();
        return false;
    }
    _chatwheelSelectionSound.PlayOneShot();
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
    // Rounded up, so 9.2 seconds left reads as 10 and the notice does not show 0 while time
    // remains.
    const std::string seconds = std::to_string(static_cast<int>(std::ceil(_antiSpamTimer)));
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, seconds);
    }
    InfoPanel::ShowError(text);
}

void ChatPanel::Hide() {
    if (_canvasGroup) {
        _canvasGroup->setInteractable(false);
    }
    _blocked = true;
    Fade(0.0F, 0.5F);
}

// Returns null without a canvas group, so callers that chain on the tween must check it.
Engine::TweenPtr ChatPanel::FadeAsTween(float targetAlpha, float duration) {
    if (!_canvasGroup) {
        KLogger::LogError("There is no canvas group in chat panel");
        return nullptr;
    }
    return Engine::Tweens::FadeTo(*_canvasGroup, targetAlpha, duration);
}

void ChatPanel::Fade(float targetAlpha, float duration) {
    FadeAsTween(targetAlpha, duration);
}

void ChatPanel::Fade(float targetAlpha) {
    if (FadeTweener* tweener = GetComponent<FadeTweener>()) {
        tweener->SetTargetAlpha(targetAlpha);
        tweener->Try();
    }
}

// The count is cleared only when a running block ends. Quotes sent before a block add up however
// far apart they are: two sent minutes apart still make the next one start the timer.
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
