/*
 * Points arrows from the own avatar at players, an airdrop or tutorial dummies that the camera
 * does not show. For players, a coroutine waits for the own player, a running session and the HUD,
 * then ties each eligible player to a free indicator and subscribes to later arrivals and chat.
 * From then on, events only change what an indicator is tied to or how it looks, while LateUpdate
 * decides each frame whether it is shown, where it stands and how it turns. The own player's death
 * or a finished session switches the system off. The dummies' variant has no binding and matches
 * views to a shared list by index.
 */
#include "match/hud/overlays/Indicators.h"

#include "core/util/CollectionExtensions.h"
#include "data/records/GameModeType.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/arena/Airdrop.h"
#include "match/arena/Maneken.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/hud/overlays/OverlayParts.h"
#include "match/hud/overlays/SpiritControls.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"

#include <cmath>

namespace VT::Hud {

using Gameplay::Model::DamageAgent;

namespace {
using ::VT::Gameplay::Model::AgentOf;

// A player without a damage agent counts as not alive, so such a player gets no indicator and any
// arrow already bound is hidden.
bool Alive(const Player* player) {
    const DamageAgent* agent = AgentOf(player);
    return agent && agent->IsAlive();
}

// Behind the camera the projection mirrors: negated, it points the right way again.
Engine::Vector3 Project(const Engine::Camera& camera, const Engine::Vector3& position) {
    // For example, (300, 200, -5) becomes (-300, -200, 5), which the callers' bounds tests reject
    // because x and y are below 0.
    Engine::Vector3 point = camera.WorldToScreenPoint(position);
    if (point.z < 0) {
        point = {-point.x, -point.y, -point.z};
    }
    return point;
}

// Where the avatar is seen: its model follows the networked avatar, so the avatar's own place serves (the model
// mover of a headless peer stays parked).
Engine::Vector3 ModelPosition(const Player& player) {
    return player.transform().position();
}
} // namespace

// --- Indicator

void Indicator::Awake() {
    if (Emoji) {
        Emoji->setColor(Transparent);
        if (Engine::Transform* parent = transform().parent()) {
            // As a sibling of the arrow and no longer its child, the emoji does not turn with the
            // arrow. The price is that PlaceEmoji must move it along, and SetActive must switch it
            // separately, because the arrow's canvas group no longer covers it.
            Emoji->transform().SetParent(parent, true);
            Emoji->transform().SetAsFirstSibling();
        }
    }
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

Engine::RectTransform& Indicator::Rect() const {
    // The static_cast checks nothing at run time, so an indicator must sit on a UI object whose
    // transform is a RectTransform.
    return static_cast<Engine::RectTransform&>(const_cast<Indicator*>(this)->transform());
}

float Indicator::ProgressBarFillAmount() const {
    return PogressBarImage ? PogressBarImage->fillAmount() : 0.0F;
}

void Indicator::ProgressBarFillAmount(float value) {
    // The comparison is with the last accepted value, not the last one passed in, so small steps
    // add up. From 0.5, a call with 0.505 is dropped, but a following 0.512 is written because it
    // is more than EPS away from 0.5. The stored value starts at 1, so a first call with 1 leaves
    // the image untouched.
    if (std::fabs(value - _progressBarFillAmount) > EPS) {
        _progressBarFillAmount = value;
        if (PogressBarImage) {
            PogressBarImage->setFillAmount(value);
        }
    }
}

float Indicator::BlackProgressBarFillAmount() const {
    return BlackProgressBarImage ? BlackProgressBarImage->fillAmount() : 0.0F;
}

void Indicator::BlackProgressBarFillAmount(float value) {
    if (std::fabs(value - _blackProgressBarFillAmount) > EPS) {
        _blackProgressBarFillAmount = value;
        if (BlackProgressBarImage) {
            BlackProgressBarImage->setFillAmount(value);
        }
    }
}

void Indicator::PlaceEmoji() {
    if (Emoji) {
        Emoji->transform().setPosition(transform().position());
        Emoji->transform().setRotation(Engine::Quaternion::identity);
    }
}

void Indicator::ShowEmoji(const QuoteProperties& quote) {
    if (!Emoji) {
        return;
    }
    // A second message during the countdown replaces the picture and restarts the full _emojiTime.
    Emoji->setSprite(quote.Sprite);
    Emoji->setColor(White(1));
    _emojiTimer = _emojiTime;
    PlaceEmoji();
}

void Indicator::HideEmoji() {
    // The emoji is hidden by colour alone. Its component stays enabled, so EmojiUpdate keeps
    // placing it.
    SetColor(ArrowImage.Get(), White(1));
    SetColor(Emoji.Get(), Transparent);
}

void Indicator::EmojiUpdate(float step) {
    // The outer test makes HideEmoji run once per message, on the step where the timer reaches or
    // passes zero. After that the timer is no longer positive and the block is skipped.
    if (_emojiTimer > 0) {
        _emojiTimer -= step;
        if (_emojiTimer <= 0) {
            HideEmoji();
        }
    }
    if (Emoji && Emoji->enabled()) {
        PlaceEmoji();
    }
}

void Indicator::SetArrowSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (ArrowImage) {
        ArrowImage->setSprite(std::move(sprite));
    }
}

void Indicator::SetSpirit(bool spirit) {
    // The two looks exclude each other: the plain arrow and the emoji go by their enabled flag,
    // the spirit look by the alpha of its group. A disabled emoji is also no longer moved by
    // EmojiUpdate.
    SetEnabled(ArrowImage.Get(), !spirit);
    SetEnabled(Emoji.Get(), !spirit);
    SetAlpha(ArrowSpiritGroup.Get(), spirit ? 1.0F : 0.0F);
}

void Indicator::SetActive(bool on) {
    // Hiding goes through alpha, so the indicator's own object stays active, and Shown reads the
    // same alpha back.
    SetAlpha(_canvasGroup.Get(), on ? 1.0F : 0.0F);
    if (Emoji) {
        // The quick-chat picture goes with its arrow; a player with no health left shows none.
        const DamageAgent* agent = AgentOf(Player.Get());
        const bool noHealth = agent && agent->RemainHealth.Get() < 1;
        Emoji->gameObject().SetActive(on && !noHealth);
    }
}

bool Indicator::Shown() const {
    return _canvasGroup && _canvasGroup->alpha() > 0;
}

// --- Indicator system

void IndicatorSystem::Awake() {
    *_instance = this;
}

void IndicatorSystem::Start() {
    StartCoroutine(Run());
}

std::shared_ptr<Engine::Sprite> IndicatorSystem::Sprite(int index) const {
    return ListExtensions::TryGetElementById(_indicatorSprites, index);
}

Engine::Task<> IndicatorSystem::Run() {
    while (!Player::My()) {
        co_await Engine::NextFrame();
    }
    while (!GameSession::Instance()) {
        co_await Engine::NextFrame();
    }
    // The loop also ends if the session disappears while waiting, which is why the pointer is
    // fetched and tested again below.
    while (GameSession::Instance() && GameSession::Instance()->State.Get() != GameSessionState::InProgress) {
        co_await Engine::NextFrame();
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        co_return;
    }
    const std::int32_t mode = session->LocalGameModeType.Get();
    if (GameModeType::IsDuel(mode)) {
        // A duel leaves before anything is subscribed, so _isTeamBattle and _subscribed stay false
        // and OnDestroy has no events to detach from.
        gameObject().SetActive(false);
        co_return;
    }
    // This flag also records that the airdrop handlers are attached: OnDestroy relies on it to
    // decide whether to remove them.
    _isTeamBattle = mode == GameModeType::Team;
    if (_isTeamBattle) {
        Airdrop::OnStartSpawn().Subscribe({this, &IndicatorSystem::OnStartSpawnAirdrop});
        Airdrop::OnDestroyEvent().Subscribe({this, &IndicatorSystem::OnDestroyAirdrop});
    }
    _camera = Engine::Camera::main();
    for (const auto& indicator : _playersIndicators) {
        if (indicator) {
            indicator->SetArrowSprite(Sprite(_isTeamBattle ? BLUE : RED));
        }
    }
    for (;;) {
        // The HUD is looked up before the wait and tested after it, so at least HudWait seconds
        // pass even when it already exists at the first look.
        Engine::Ref<GameSessionUI> hud = GameSessionUI::Instance();
        co_await Engine::WaitForSeconds(HudWait);
        if (hud) {
            break;
        }
    }
    // The session may have gone during the waits above, so the earlier pointer must not be used
    // again.
    session = GameSession::Instance();
    if (!session) {
        co_return;
    }
    const auto players = session->SessionPlayers().AllPlayers();
    // Players who are already there are passed to the handler directly, because the event
    // subscribed to below only reports later ones. No co_await lies between the two steps; a wait
    // there could let a new player slip through.
    for (SessionAvatar* avatar : players) {
        OnPlayerCreated(avatar);
    }
    SessionAvatar::OnPlayerCreated().Subscribe({this, &IndicatorSystem::OnPlayerCreated});
    if (TauntsManager* relay = TauntsManager::Instance()) {
        relay->OnChatMessage.Subscribe({this, &IndicatorSystem::OnChatMessage});
    }
    _subscribed = true;
    // Until this is set it is 0, and LateUpdate leaves the spirit fill alone rather than divide by
    // it.
    _resurrectTime = SpiritResurrectTime();
}

void IndicatorSystem::OnDestroy() {
    // The shared instance is cleared only if it still refers to this object, so a system that has
    // since taken its place is kept.
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    if (_isTeamBattle) {
        Airdrop::OnStartSpawn().Unsubscribe({this, &IndicatorSystem::OnStartSpawnAirdrop});
        Airdrop::OnDestroyEvent().Unsubscribe({this, &IndicatorSystem::OnDestroyAirdrop});
    }
    if (_subscribed) {
        SessionAvatar::OnPlayerCreated().Unsubscribe({this, &IndicatorSystem::OnPlayerCreated});
        if (TauntsManager* relay = TauntsManager::Instance()) {
            relay->OnChatMessage.Unsubscribe({this, &IndicatorSystem::OnChatMessage});
        }
    }
    for (const auto& indicator : _playersIndicators) {
        // The agents' events hold delegates made by Bind, and Unbind is what takes them off again.
        if (indicator && indicator->Player) {
            Unbind(*indicator->Player);
        }
    }
}

void IndicatorSystem::OnChatMessage(std::uint32_t quoteId, std::uint32_t playerId) {
    const QuoteProperties* quote = ChatPanel::GetQuoteProperties(quoteId);
    const Player* sender = Player::GetPlayerByNetID(playerId);
    const Player* my = Player::My();
    // The own player is never bound to an indicator, so an own message would have no arrow to
    // appear on. Quotes of another type and senders outside the own team are dropped too.
    if (!quote || !sender || !my || sender == my || quote->QuoteType != DataContainers::QuoteType::Message ||
        !Team::Same(sender, my)) {
        return;
    }
    ShowMessage(sender, *quote);
}

void IndicatorSystem::ShowMessage(const Player* player, const QuoteProperties& quote) {
    for (const auto& indicator : _playersIndicators) {
        // A sender without a bound indicator matches nothing, and the message is not shown here.
        if (indicator && player && indicator->Player.Get() == player) {
            indicator->ShowEmoji(quote);
        }
    }
}

void IndicatorSystem::OnPlayerCreated(SessionAvatar* avatar) {
    auto* player = dynamic_cast<Player*>(avatar);
    const Player* my = Player::My();
    // Avatars that are not a Player fail the cast and are ignored. In a team battle only
    // team-mates pass; otherwise every living player but the own one does.
    if (!player || !my || player == my || !Alive(player) || (_isTeamBattle && !Team::Same(player, my))) {
        return;
    }
    Bind(*player);
}

void IndicatorSystem::Bind(Player& player) {
    Indicator* free = nullptr;
    for (const auto& indicator : _playersIndicators) {
        if (indicator && !indicator->Player) {
            free = indicator.Get();
            break;
        }
    }
    // The number of indicators in the list is the limit: once all are taken, a further player
    // simply gets no arrow.
    if (!free) {
        return;
    }
    free->Player = &player;
    if (free->ArrowSpiritAvatar) {
        const auto avatars = RecordsRegistryData::AvatarList();
        free->ArrowSpiritAvatar->setSprite(avatars ? avatars->GetAvatar(player.AvatarId.Get()) : nullptr);
    }
    DamageAgent* agent = AgentOf(&player);
    if (!agent) {
        return;
    }
    // The delegates hold references and test them when called, since the event may fire after the
    // system, the player or the arrow is gone.
    Engine::Ref<IndicatorSystem> self = this;
    Engine::Ref<Player> bound = &player;
    Engine::Delegate<void()> died = [self, bound] {
        if (self && bound) {
            self->Unbind(*bound);
        }
    };
    // The delegate is stored because Unbind has to hand the same one to Unsubscribe; a newly
    // written lambda would not be the one that was subscribed.
    _diedDelegateDict[&player] = died;
    agent->OnDieEvent.Subscribe(died);
    if (_isTeamBattle) {
        Engine::Ref<Indicator> arrow = free;
        Engine::Delegate<void(const Gameplay::Model::AttackData&)> hit = [self,
                                                                          arrow](const Gameplay::Model::AttackData&) {
            if (self && arrow) {
                self->OnAllyAttacked(*arrow);
            }
        };
        // Hit delegates are keyed by indicator and death delegates by player, so Unbind must look
        // each up with its own key.
        _attackedDelegateDict[free] = hit;
        agent->OnDamageReceived.Subscribe(hit);
    }
}

void IndicatorSystem::Unbind(Player& player) {
    for (const auto& indicator : _playersIndicators) {
        if (!indicator || indicator->Player.Get() != &player) {
            continue;
        }
        indicator->SetActive(false);
        // Clearing the player is what frees the indicator: Bind takes the first one whose Player
        // is empty.
        indicator->Player = nullptr;
        if (DamageAgent* agent = AgentOf(&player)) {
            if (auto it = _diedDelegateDict.find(&player); it != _diedDelegateDict.end()) {
                agent->OnDieEvent.Unsubscribe(it->second);
            }
            if (auto it = _attackedDelegateDict.find(indicator.Get());
                _isTeamBattle && it != _attackedDelegateDict.end()) {
                agent->OnDamageReceived.Unsubscribe(it->second);
            }
        }
        return;
    }
}

void IndicatorSystem::OnAllyAttacked(Indicator& indicator) {
    // Each hit restarts the delay, so steady fire keeps the arrow red. LateUpdate counts the timer
    // down and puts the blue sprite back.
    indicator.Timer = _redIndicatorDelay;
    indicator.SetArrowSprite(_redIndicatorSprite);
}

void IndicatorSystem::OnStartSpawnAirdrop(Airdrop* airdrop) {
    if (airdrop) {
        StartCoroutine(TakeAirdropLater(airdrop));
    }
}

Engine::Task<> IndicatorSystem::TakeAirdropLater(Engine::Ref<Airdrop> airdrop) {
    co_await Engine::WaitForSeconds(AirdropDelay);
    // The airdrop can be destroyed during the delay, so the reference is tested again before it
    // becomes the tracked one.
    if (airdrop) {
        _airdrop = airdrop;
    }
}

void IndicatorSystem::OnDestroyAirdrop(Airdrop* airdrop) {
    // Only the tracked airdrop clears the reference, so the end of an earlier one does not remove
    // the arrow of its successor.
    if (airdrop && airdrop == _airdrop.Get()) {
        _airdrop = nullptr;
    }
}

bool IndicatorSystem::OnScreen(const Engine::Camera& camera, const Engine::Vector3& position) {
    const Engine::Vector3 point = Project(camera, position);
    const ScreenLimitter* limitter = ScreenLimitter::Instance();
    // The bar height is a fraction of the screen height. With 0.1 and a height of 1000, y from 100
    // up to but not including 900 counts as on screen. Without a limitter the whole height counts.
    const float bar = limitter ? limitter->LimitterHeight() : 0.0F;
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    return point.x >= 0 && point.x < width && point.y >= bar * height && point.y < height - bar * height;
}

Engine::Vector2 IndicatorSystem::ArrowPosition(const Engine::Vector2& c, const Engine::Vector3& d, float unitOffset) {
    // The ground plane's x and z become the canvas's x and y. With c = (960, 540) and an offset of
    // 300, d = (0, 0, 1) gives (960, 840) and d = (1, 0, 0) gives (1260, 540).
    return {c.x + d.x * unitOffset, c.y + d.z * unitOffset};
}

float IndicatorSystem::ArrowAngle(const Engine::Vector3& d) {
    // An arrow drawn pointing up needs no turn for d = (0, 0, 1): 90 - 90 = 0. For d = (1, 0, 0)
    // the result is 0 - 90 = -90, a quarter turn to the right.
    return std::atan2(d.z, d.x) * Engine::Mathf::Rad2Deg - 90.0F;
}

void IndicatorSystem::Place(Indicator& indicator, const Engine::Vector3& target) {
    const Player* my = Player::My();
    if (!my || !_camera) {
        return;
    }
    const Engine::Vector3 from = ModelPosition(*my);
    Engine::Vector3 d = target - from;
    // Height is removed before normalising. Done the other way round, a target above or below the
    // avatar would pull the arrow closer than _unitOffset.
    d.y = 0;
    d = d.normalized();
    const Engine::Vector3 viewport = _camera->WorldToViewportPoint(from);
    Engine::Vector2 c{viewport.x, viewport.y};
    if (_canvasTransform) {
        const Engine::Rect rect = _canvasTransform->rect();
        // Viewport coordinates run from 0 to 1, so on a canvas 1920 wide an x of 0.5 becomes 960,
        // the unit _unitOffset is added in.
        c = {c.x * rect.width, c.y * rect.height};
    }
    indicator.Rect().setAnchoredPosition(ArrowPosition(c, d, _unitOffset));
    indicator.transform().setLocalRotation(Engine::Quaternion::Euler(0, 0, ArrowAngle(d)));
}

void IndicatorSystem::Finish() {
    // This also stops a start-up still waiting in Run and an airdrop still in its delay, so
    // neither can bring anything back afterwards. The players stay bound until OnDestroy releases
    // them.
    StopAllCoroutines();
    for (const auto& indicator : _playersIndicators) {
        if (indicator) {
            indicator->SetActive(false);
        }
    }
    if (_airDropIndicator) {
        _airDropIndicator->gameObject().SetActive(false);
    }
    _sessionCompleteForPlayer = true;
    gameObject().SetActive(false);
}

void IndicatorSystem::LateUpdate() {
    const Player* my = Player::My();
    if (_sessionCompleteForPlayer || !my || !ScreenLimitter::Instance()) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    const GameSessionState state = session ? session->State.Get() : GameSessionState::Created;
    // This test must come before the InProgress one, which would return first on a finished
    // session and never reach Finish. A missing session is read as Created and only waits.
    if (!Alive(my) || state == GameSessionState::Finished) {
        Finish();
        return;
    }
    if (state != GameSessionState::InProgress) {
        return;
    }
    // The initial delay runs down only while the match is in progress, as earlier states return
    // above.
    if (_waitTime > 0) {
        _waitTime -= Engine::Time::deltaTime();
        return;
    }
    if (!_camera) {
        _camera = Engine::Camera::main();
        if (!_camera) {
            return;
        }
    }
    if (_isTeamBattle && _airDropIndicator) {
        if (_airdrop && !OnScreen(*_camera, _airdrop->transform().position())) {
            SetAlpha(_airDropIndicator->ArrowSpiritGroup.Get(), 1);
            const float duration = _airdrop->SpawnDuration.Get();
            // The fill shrinks as time passes: 5 of 20 seconds elapsed gives 1 - 0.25 = 0.75. A
            // duration of 0 gives an empty bar instead of a division by zero.
            _airDropIndicator->BlackProgressBarFillAmount(duration > 0 ? 1 - _airdrop->ElapsedTime() / duration : 0);
            if (const DamageAgent* agent = _airdrop->DamageAgent(); agent && agent->FullHealth.Get() > 0) {
                _airDropIndicator->ProgressBarFillAmount(static_cast<float>(agent->RemainHealth.Get()) /
                                                         static_cast<float>(agent->FullHealth.Get()));
            }
            Place(*_airDropIndicator, _airdrop->transform().position());
        } else if (_airDropIndicator->enabled()) {
            SetAlpha(_airDropIndicator->ArrowSpiritGroup.Get(), 0);
        }
    }
    // Fixed-step time: the hit colour and the emoji last the same on every device.
    const float step = Engine::Time::fixedDeltaTime();
    for (const auto& ref : _playersIndicators) {
        Indicator* indicator = ref.Get();
        if (!indicator || !indicator->Player) {
            continue;
        }
        indicator->EmojiUpdate(step);
        if (indicator->Timer > 0) {
            indicator->Timer -= step;
            if (indicator->Timer <= 0) {
                indicator->SetArrowSprite(Sprite(BLUE));
            }
        }
        Player& player = *indicator->Player;
        const auto* modifiers =
            dynamic_cast<const Gameplay::Model::ModifiersBehaviour*>(player.ModifiersBehaviour.Get());
        // A player without modifiers counts as not visible. The arrow is hidden for anyone the own
        // player may not see, so it does not give their position away.
        const bool visible = modifiers && modifiers->VisibleFor(my->netId());
        if (Alive(&player) && visible) {
            if (OnScreen(*_camera, ModelPosition(player))) {
                indicator->SetActive(false);
            } else {
                indicator->SetActive(true);
                const DamageAgent* agent = AgentOf(&player);
                indicator->SetSpirit(agent && agent->IsSpirit.Get());
                const auto* spirit = player.GetComponent<Gameplay::Model::RecoverSpiritBehaviour>();
                // The bar fills as ResurrectTime() falls towards 0: with 2 left of a
                // _resurrectTime of 8 it stands at 1 - 0.25 = 0.75.
                if (spirit && _resurrectTime > 0) {
                    indicator->ProgressBarFillAmount(1 - spirit->ResurrectTime() / _resurrectTime);
                }
                Place(*indicator, ModelPosition(player));
            }
        } else {
            indicator->SetActive(false);
        }
    }
}

// --- Dummies' arrows

void IndicatorView::Awake() {
    // The depth is kept because LateUpdate rewrites the whole position each time and takes only x
    // and y from the avatar.
    ZPosition = transform().position().z;
}

void IndicatorView::SetRadius(float radius) {
    auto& rect = static_cast<Engine::RectTransform&>(transform());
    // LateUpdate puts the view on the avatar and only turns it, so the reach comes from the rect's
    // height: a radius of 300 makes it 600 high, with the width unchanged.
    rect.setSizeDelta({rect.rect().width, 2 * radius});
}

void IndicatorView::SetSprite(std::shared_ptr<Engine::Sprite> sprite) {
    if (ArrowImage) {
        ArrowImage->setSprite(std::move(sprite));
    }
}

void IndicatorView::Show(bool on) {
    SetEnabled(ArrowImage.Get(), on);
}

void ManekenIndicatorSystem::Start() {
    _camera = Engine::Camera::main();
    for (const auto& view : _indicators) {
        if (view) {
            view->SetRadius(RADIUS);
        }
    }
}

void ManekenIndicatorSystem::LateUpdate() {
    // This is a reference to the shared list, not a copy, so the erase below changes it for every
    // user of the list.
    auto& dummies = Maneken::manekenTransforms();
    if (!_camera) {
        _camera = Engine::Camera::main();
    }
    const Player* my = Player::My();
    if (dummies.empty() || !_camera || !my) {
        return;
    }
    const Engine::Vector3 p = _camera->WorldToScreenPoint(ModelPosition(*my));
    const auto width = static_cast<float>(Engine::Screen::width());
    const auto height = static_cast<float>(Engine::Screen::height());
    for (std::size_t i = 0; i < _indicators.size(); ++i) {
        IndicatorView* view = _indicators[i].Get();
        if (!view) {
            continue;
        }
        // View i serves dummy i, so views beyond the end of the list have nothing to point at.
        if (i >= dummies.size()) {
            view->Show(false);
            continue;
        }
        if (!dummies[i]) {
            // Erasing shifts the later dummies down by one, so the pass stops here and the next
            // frame starts again with matching indexes. At most one entry is removed per frame.
            dummies.erase(dummies.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
        const Engine::Vector3 point = Project(*_camera, dummies[i]->position());
        // Unlike OnScreen, this test ignores the letterbox bars and uses the full screen.
        if (point.x >= 0 && point.x < width && point.y >= 0 && point.y < height) {
            view->Show(false);
            continue;
        }
        view->transform().setPosition({p.x, p.y, view->ZPosition});
        // The direction is taken between screen points here, not on the ground plane as in Place.
        // A dummy straight to the left gives (-1, 0) and a turn of 180 - 90 = 90 degrees.
        const Engine::Vector2 to = Engine::Vector2{point.x - p.x, point.y - p.y}.normalized();
        const float angle = std::atan2(to.y, to.x) * Engine::Mathf::Rad2Deg - 90.0F;
        view->transform().setLocalRotation(Engine::Quaternion::Euler(0, 0, angle));
        view->Show(true);
    }
}

} // namespace VT::Hud
