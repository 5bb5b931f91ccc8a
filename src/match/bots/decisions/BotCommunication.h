#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VT::DataContainers {
enum class QuoteId : std::int32_t;
}
namespace VT::DataContainers::AI {
class BotCommunicationProfile;
class BotCommunicationSettings;
} // namespace VT::DataContainers::AI

namespace VT {

class BotContext;
class Player;
enum class DamageReason : std::int32_t;

// What the bots' chat needs of the match's taunt service and of the chat panel's quote data; the match
// installs one per world (the service shows a quote to everybody as a message from the avatar).
class IBotTauntService {
public:
    virtual ~IBotTauntService() = default;
    virtual void CallSendTextMessage(DataContainers::QuoteId quote, std::uint32_t avatarNetId, bool automatic) = 0;
    // The quote's animation id, a view of the quote data (which outlives the match); none when the quote data
    // does not know the quote.
    virtual std::optional<std::string_view> QuoteAnimation(DataContainers::QuoteId quote) const = 0;

    static IBotTauntService* Instance() { return *_instance; }
    static void Install(IBotTauntService* service) { *_instance = service; }

private:
    static Engine::PerWorld<IBotTauntService*> _instance;
};

// Lets a bot send the players' quick-chat quotes: a greeting after the start and reactions to big hits,
// narrow escapes, final kills and rune captures, each after a human-looking delay, through the taunt
// service. Its chat profile says which quotes it may send; a sent quote blocks the next ones for the spam
// filter's time, and each quote has a repeat limit. A quote with an animation holds the bot still while it
// plays. Server only.
class BotCommunication : public Engine::MonoBehaviour {
public:
    using QuoteId = DataContainers::QuoteId;
    static constexpr float SayHelloDelay = 2.5F;

    std::shared_ptr<DataContainers::AI::BotCommunicationSettings> Settings;

    BotCommunication();
    ~BotCommunication() override;

    void SayHello();
    void SayWellPlayed();
    void SayCalculated();
    // Sends Impressive: bots never send Thanks.
    void SayThanks();
    void SayLucky();
    void SayWhoops();
    void SayImpressive();
    void SayText(QuoteId quote, bool force);
    bool CheckQuoteOvershoot(QuoteId quote);
    void SendText(QuoteId quote);
    void TurnOffIsSpamming() { _isSpamming = false; }
    bool IsSpamming() const { return _isSpamming; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    const DataContainers::AI::BotCommunicationSettings& Data() const;
    bool IsAlive() const;
    Player* Self() const;
    void OnHealthChanged(std::uint32_t receiver, std::uint32_t dealer, std::int32_t damage);
    void OnPlayerDied(Player* target, Player* attacker, DamageReason reason);
    void OnRuneTaken(std::uint32_t capturer, std::string modifierId, std::string guid, Engine::Vector3 position);
    Engine::Task<> SayHelloLater();
    Engine::Task<> HoldForTaunt(float seconds);
    Engine::Task<> SendLater(QuoteId quote, float delay);
    Engine::Task<> TurnOffIsSpammingLater(float seconds);

    Engine::Ref<BotContext> _botContext;
    std::shared_ptr<DataContainers::AI::BotCommunicationProfile> _communicationProfile;
    // How often each quote said so far was repeated, sorted by quote.
    std::vector<std::pair<std::int32_t, int>> _quoteRepeatTimes;
    bool _isSpamming = false;
    bool _subscribed = false;
};

} // namespace VT
