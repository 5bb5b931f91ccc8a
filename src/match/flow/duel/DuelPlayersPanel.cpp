/*
 * Binds the two duellists to the widgets of the top panel, plays their emotes there and marks
 * lives as used up. DuelPlayersPanel::StartUp waits for the mode, the local player and then an
 * opponent, and passes each player through Bind to that side's avatar, health bar, emote display
 * and amulet row. The emote display listens to the chat relay by itself and filters messages by
 * sender. DuelLivesCounter has its own start-up and reacts to knock-downs and sudden death.
 * Subscriptions are made only after the objects they depend on exist.
 */
#include "match/flow/duel/DuelPlayersPanel.h"

#include "data/records/GameModeType.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/Transform.h"
#include "engine/net/Utf8.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/HudTweens.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/flow/duel/DuelAmulets.h"
#include "match/hud/bars/HPBarPlayersPanel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>

namespace VT {

namespace {

using ::VT::Gameplay::Model::AgentOf;

// The first characters of a nickname, as many as the limit, never splitting one.
std::string Shortened(const std::string& nickname, std::size_t limit) {
    // The limit counts UTF-16 units, not bytes, so a seven-letter Cyrillic name fits a limit of 7
    // although it takes 14 bytes in UTF-8.
    const std::optional<std::u16string> units = Engine::Utf8ToUtf16(nickname);
    if (!units) {
        // Text that is not valid UTF-8 cannot be measured in characters, so it is cut by bytes.
        return nickname.substr(0, std::min(limit, nickname.size()));
    }
    // Shortens until the piece converts back. With a limit of 7, six letters followed by an emoji
    // make 8 units; the first 7 end in half a surrogate pair, so the loop drops to 6 and returns
    // the letters alone.
    for (std::size_t length = std::min(limit, units->size());; --length) {
        if (auto text = Engine::Utf16ToUtf8(std::u16string_view(*units).substr(0, length))) {
            return *text;
        }
        // Stops before the unsigned length would wrap below zero.
        if (length == 0) {
            return {};
        }
    }
}

} // namespace

void DuelPlayerPanelAvatar::Init(Player* player) {
    if (!player) {
        return;
    }
    if (_nicknameText) {
        _nicknameText->setText(Shortened(player->Nickname(), NICKNAME_LENGTH_LIMIT));
    }
    if (_avatarImage) {
        if (const auto avatars = RecordsRegistryData::AvatarList()) {
            _avatarImage->setSprite(avatars->GetAvatar(player->AvatarId.Get()));
        }
    }
}

void DuelPlayerPanelEmojis::Init(Player* player) {
    _player = player;
    // Init may be called again for another player: the player is replaced, but the subscription is
    // made once, so a message is not handled twice.
    if (TauntsManager* relay = TauntsManager::Instance(); relay && !_subscribed) {
        relay->OnChatMessage.Subscribe({this, &DuelPlayerPanelEmojis::OnChatMessage});
        _subscribed = true;
    }
}

void DuelPlayerPanelEmojis::OnDestroy() {
    if (TauntsManager* relay = TauntsManager::Instance(); relay && _subscribed) {
        relay->OnChatMessage.Unsubscribe({this, &DuelPlayerPanelEmojis::OnChatMessage});
    }
}

void DuelPlayerPanelEmojis::OnChatMessage(std::uint32_t quoteId, std::uint32_t senderId) {
    const Player* player = _player.Get();
    // The relay reports messages of all senders; each display keeps those of its own duellist.
    if (!player || player->AsNetId() != senderId) {
        return;
    }
    // Up and close, the emote shows over the avatar itself.
    const auto* agent = AgentOf(player);
    // A duellist who is knocked down and waiting to resurrect does not count as standing, so the
    // panel shows the emote at any distance.
    const bool standing = agent && agent->IsAlive() && !agent->IsDuelResurrecting();
    // With the default distance of 25, a standing duellist 24 away is skipped here and one exactly
    // 25 away is shown. For the local player's own display the distance is 0, so its emotes appear
    // here only while it is down.
    if (const Player* mine = Player::My();
        standing && mine &&
        Engine::Vector3::Distance(mine->transform().position(), player->transform().position()) < _distance) {
        return;
    }
    const ChatPanel::QuoteProperties* quote = ChatPanel::GetQuoteProperties(quoteId);
    // Text quotes are not shown here; the panel displays pictures only.
    if (!quote || quote->QuoteType == DataContainers::QuoteType::Message) {
        return;
    }
    if (_image) {
        _image->setSprite(quote->Sprite);
    }
    // A new emote cuts off the one on show. Without the stop, two coroutines would set the image's
    // alpha in turn.
    if (_display.IsRunning()) {
        StopCoroutine(_display);
    }
    _display = StartCoroutine(Display());
}

void DuelPlayerPanelEmojis::SetAlpha(float alpha) {
    if (_image) {
        Engine::Color color = _image->color();
        color.a = alpha;
        _image->setColor(color);
    }
}

// Moves alpha linearly by frame time. Fading from 1 to 0 over 1 s, 0.25 s in gives 0.75. A
// duration of zero or less skips the loop and sets the end value at once.
Engine::Task<> DuelPlayerPanelEmojis::Fade(float from, float to) {
    SetAlpha(from);
    for (float elapsed = 0; elapsed < _fadeDuration;) {
        co_await Engine::NextFrame();
        elapsed += Engine::Time::deltaTime();
        const float progress = std::min(1.0F, _fadeDuration > 0 ? elapsed / _fadeDuration : 1.0F);
        SetAlpha(from + (to - from) * progress);
    }
    SetAlpha(to);
}

// With the default durations an emote takes 1 s to appear, stays 3 s and takes 1 s to vanish, 5 s
// in all.
Engine::Task<> DuelPlayerPanelEmojis::Display() {
    co_await Fade(0, 1);
    co_await Engine::WaitForSeconds(_stillDuration);
    co_await Fade(1, 0);
}

void DuelPlayersPanel::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> DuelPlayersPanel::StartUp() {
    Engine::WaitUntil modeSent(
        [] { return GameSession::Instance() && GameSession::Instance()->IsGameModeTypeSend.Get(); });
    co_await modeSent;
    if (!GameModeType::IsDuel(GameSession::Instance()->LocalGameModeType.Get())) {
        gameObject().SetActive(false);
        co_return;
    }
    Engine::WaitUntil my([] { return Player::My() != nullptr; });
    co_await my;
    if (Player* mine = Player::My()) {
        // The local side is bound before the opponent is awaited, so it is filled even while the
        // duellist is alone.
        Bind(*mine, _myAvatar.Get(), _myHpBar.Get(), _myEmojis.Get(), _myAmulets.Get());
    }
    Engine::WaitUntil opponent([] {
        GameSession* session = GameSession::Instance();
        return !session || !Player::My() || session->SessionPlayers().GetAliveEnemiesCount(Player::My()) > 0;
    });
    co_await opponent;
    GameSession* session = GameSession::Instance();
    // The wait above also ends when the session or local player is lost, in which case there is
    // nobody to bind.
    if (!session || !Player::My()) {
        co_return;
    }
    const ISessionPlayers::Avatars enemies = session->SessionPlayers().GetEnemies(Player::My());
    if (auto* enemy = enemies.empty() ? nullptr : dynamic_cast<Player*>(enemies.front())) {
        Bind(*enemy, _enemyAvatar.Get(), _enemyBar.Get(), _enemyEmojis.Get(), _enemyAmulets.Get());
    }
    Engine::WaitUntil running([] {
        return !GameSession::Instance() || GameSession::Instance()->State.Get() == GameSessionState::InProgress;
    });
    co_await running;
    // The panel's fade is started last, once both sides are bound and the match is in progress.
    if (auto* fade = GetComponent<FadeTweener>()) {
        fade->StartTweening();
    }
}

// Each widget is optional, so a layout may leave some out.
void DuelPlayersPanel::Bind(Player& player, DuelPlayerPanelAvatar* avatar, Hud::HPBarPlayersPanel* bar,
                            DuelPlayerPanelEmojis* emojis, DuelAmuletsIndicator* amulets) {
    if (avatar) {
        avatar->Init(&player);
    }
    if (bar) {
        bar->Init(&player);
    }
    if (emojis) {
        emojis->Init(&player);
    }
    if (amulets) {
        amulets->Init(&player);
    }
}

void DuelPlayersPanel::Hide() {
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        // The fade lasts 0.5 s after the delay, so with the default of 2 s the panel is gone 2.5 s
        // after the call.
        Engine::Tweens::FadeTo(*group, 0, 0.5F)->SetDelay(_fadeDelay);
    }
}

void DuelLivesCounter::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> DuelLivesCounter::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    const std::int32_t mode = GameSession::Instance()->LocalGameModeType.Get();
    // The local tutorial keeps the labels too, although it is not a duel mode.
    if (!GameModeType::IsDuel(mode) && mode != GameModeType::LocalTutorial) {
        gameObject().SetActive(false);
        co_return;
    }
    Engine::WaitUntil enemy([] {
        GameSession* s = GameSession::Instance();
        return !s || (Player::My() && !s->SessionPlayers().MyAliveEnemies().empty());
    });
    co_await enemy;
    GameSession* current = GameSession::Instance();
    if (!current) {
        co_return;
    }
    const ISessionPlayers::Avatars enemies = current->SessionPlayers().MyAliveEnemies();
    // front() relies on the wait above having ended with a living enemy in the list.
    _enemyAgent = AgentOf(dynamic_cast<Player*>(enemies.front()));
    for (Gameplay::Model::DamageAgent* agent : {AgentOf(Player::My()), _enemyAgent.Get()}) {
        if (agent) {
            agent->OnKnockDown.Subscribe({this, &DuelLivesCounter::OnKnockDown});
        }
    }
    // Kept so that OnDestroy unsubscribes from the very session subscribed to here; if StartUp
    // ended early it stays null and there is nothing to undo.
    _session = current;
    current->OnDuelResurrectSuddenDeath.Subscribe({this, &DuelLivesCounter::OnSuddenDeath});
}

void DuelLivesCounter::OnDestroy() {
    if (GameSession* session = _session.Get()) {
        session->OnDuelResurrectSuddenDeath.Unsubscribe({this, &DuelLivesCounter::OnSuddenDeath});
    }
}

void DuelLivesCounter::OnKnockDown(const Gameplay::Model::DeathData& data) {
    const Gameplay::Model::DamageAgent* enemy = _enemyAgent.Get();
    // Any target other than the known enemy falls to the local player's label, which works because
    // a duel has two sides.
    Engine::Text* label = (enemy && data.TargetId == enemy->AsNetId() ? _enemyText : _myText).Get();
    if (label) {
        label->setText(NoLives);
    }
}

void DuelLivesCounter::OnSuddenDeath() {
    for (const auto& label : {_myText, _enemyText}) {
        if (label) {
            label->setText(NoLives);
        }
    }
}

} // namespace VT
