/*
 * Fills the observer's player panels from the session's player list and keeps them current through
 * change events instead of polling. A list index goes to a slot, which hands it to its views; the
 * health row resolves it to a DamageAgent and subscribes to that agent. From then on health events
 * drive the row's bars, while the side gauges listen to the same agents on their own. The slots
 * must have their players before SpectatorTopPanel::Init runs, because the gauges collect their
 * agents from the slots at that moment.
 */
#include "match/flow/spectator/ObserverPanels.h"

#include "core/util/CommonExtensions.h"
#include "data/records/GameModeType.h"
#include "engine/math/Mathf.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/spectator/ObserverDropTimer.h"
#include "match/flow/spectator/ObserverEconomy.h"
#include "match/flow/spectator/ObserverEffects.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"

#include <string>

namespace VT {

// Gives null without a session, for an index outside the list, and for an entry that is not a
// Player, so callers must test the result.
Player* ObservedPlayerAt(int index) {
    GameSession* session = GameSession::Instance();
    if (!session || index < 0) {
        return nullptr;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    return static_cast<std::size_t>(index) < all.size() ? dynamic_cast<Player*>(all[static_cast<std::size_t>(index)])
                                                        : nullptr;
}

namespace {

// From the last slot down: a slot that got no player is hidden and dropped for good.
void DropUnusedSlots(SpectatorSlots& slots) {
    // Walking backwards keeps the indices still to be visited valid after an erase. Empty
    // references are erased as well, so what remains is non-null and has been given a player
    // index.
    for (std::size_t i = slots.size(); i-- > 0;) {
        SpectatorContentInfo* slot = slots[i].Get();
        if (slot && slot->InitCompleate()) {
            continue;
        }
        if (slot) {
            slot->gameObject().SetActive(false);
        }
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

} // namespace

// Remembers the bar's own colour, because OnBecameSpirit paints it white and OnResurrect needs the
// colour to put back.
void SpectatorPlayerStatus::Start() {
    if (_barFillImage) {
        _standardColor = _barFillImage->color();
    }
}

void SpectatorPlayerStatus::OnDestroy() {
    DeactivatePlayer();
}

// Looked up on every call, not cached. Null means the player has no such component, and the
// callers then count the shield as 0.
Gameplay::Model::DamageAbsorptionBehaviour* SpectatorPlayerStatus::Statistics() const {
    const Player* player = _player.Get();
    return player ? player->GetComponent<Gameplay::Model::DamageAbsorptionBehaviour>() : nullptr;
}

// The old agent's handlers must go before _player and _damageAgent are overwritten, or this row
// would keep reacting to the previous player. An index without a player or agent leaves the row
// unsubscribed with its last drawn values.
void SpectatorPlayerStatus::ActivateNewPlayer(int playerIndex) {
    if (_player) {
        DeactivatePlayer();
    }
    _player = ObservedPlayerAt(playerIndex);
    Gameplay::Model::DamageAgent* agent = _player ? Gameplay::Model::AgentOf(_player.Get()) : nullptr;
    _damageAgent = agent;
    if (!agent) {
        return;
    }
    const GameSession* session = GameSession::Instance();
    if (session && session->LocalGameModeType.Get() == GameModeType::Team && _ghostBar) {
        _ghostBar->setEnabled(!agent->HasUsedLastChance());
    }
    // These four subscriptions are mirrored one for one in DeactivatePlayer; a handler added here
    // needs its counterpart there.
    agent->HealthChangedOnClient.Subscribe({this, &SpectatorPlayerStatus::PlayerChangeHealth});
    agent->FullHealthChanged.Subscribe({this, &SpectatorPlayerStatus::OnFullHealthChanged});
    agent->OnBecameSpirit.Subscribe({this, &SpectatorPlayerStatus::OnBecameSpirit});
    agent->OnResurrect.Subscribe({this, &SpectatorPlayerStatus::OnResurrect});
    const Gameplay::Model::DamageAbsorptionBehaviour* statistics = Statistics();
    const std::int32_t absorb = statistics ? statistics->DamageAbsorbAmount.Get() : 0;
    if (_healthText) {
        _healthText->setText(std::to_string(agent->RemainHealth.Get() + absorb));
    }
    // Set outright, because UpdateBars moves the fill by at most 0.1 per call and would otherwise
    // start from the previous player's value. A full health of 0 gives an empty bar instead of a
    // division by zero.
    if (_barFillImage) {
        const std::int32_t full = agent->FullHealth.Get();
        _barFillImage->setFillAmount(full == 0 ? 0.0F
                                               : static_cast<float>(agent->RemainHealth.Get()) / static_cast<float>(full));
    }
    if (SpectatorEffectController* effects = _effectController.Get()) {
        effects->Init(dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(_player->ModifiersBehaviour.Get()));
    }
    if (SpectatorExtraAbilityController* extra = _extraAbilityController.Get()) {
        extra->Init(_player->GetComponent<ObjectiveCrystals>());
    }
    UpdateBars();
}

// Works from the remembered agent, not from _player, which stays set until the next activation.
// Clearing _damageAgent makes a repeated call skip the unsubscribing and makes UpdateBars return
// at once.
void SpectatorPlayerStatus::DeactivatePlayer() {
    if (Gameplay::Model::DamageAgent* agent = _damageAgent.Get()) {
        agent->HealthChangedOnClient.Unsubscribe({this, &SpectatorPlayerStatus::PlayerChangeHealth});
        agent->FullHealthChanged.Unsubscribe({this, &SpectatorPlayerStatus::OnFullHealthChanged});
        agent->OnBecameSpirit.Unsubscribe({this, &SpectatorPlayerStatus::OnBecameSpirit});
        agent->OnResurrect.Unsubscribe({this, &SpectatorPlayerStatus::OnResurrect});
    }
    if (SpectatorExtraAbilityController* extra = _extraAbilityController.Get()) {
        extra->UnSubscribe();
    }
    if (SpectatorEffectController* effects = _effectController.Get()) {
        effects->UnSubscribe();
    }
    _damageAgent = nullptr;
}

void SpectatorPlayerStatus::PlayerChangeHealth(Gameplay::Model::DamageAgent* /*agent*/, std::int32_t /*value*/) {
    UpdateBars();
}

void SpectatorPlayerStatus::OnFullHealthChanged(std::int32_t /*value*/) {
    UpdateBars();
}

// Rereads all amounts from the agent, so the event arguments are not needed. Example: full health
// 1000, largest shield 200, health 900 and shield 100 give a length b of 1200, a health target of
// 0.75 and a combined fraction of about 0.83.
void SpectatorPlayerStatus::UpdateBars() {
    const Gameplay::Model::DamageAgent* agent = _damageAgent.Get();
    if (!agent) {
        return;
    }
    const Gameplay::Model::DamageAbsorptionBehaviour* statistics = Statistics();
    const std::int32_t absorb = statistics ? statistics->DamageAbsorbAmount.Get() : 0;
    const std::int32_t maxAbsorb = statistics ? statistics->MaxDamageAbsorbAmount.Get() : 0;
    const std::int32_t r = agent->RemainHealth.Get();
    // Records a loss until consumeDamage uses it up; healing only moves the reference value.
    if (r < _previousHealth) {
        _gotDamage = true;
    }
    _previousHealth = r;
    // The bar's full length in health points, with room for the largest shield.
    const float b = static_cast<float>(std::max(agent->FullHealth.Get() + maxAbsorb, r + absorb));
    const float health = b > 0 ? Engine::Mathf::Clamp01(static_cast<float>(r) / b) : 0.0F;
    const float shown = _barFillImage ? _barFillImage->fillAmount() : 0.0F;
    // One step towards the target: a bar at 1.0 with a target of 0.75 is drawn at 0.9 by this
    // call, and by later calls at 0.8 and then 0.75.
    const float c = Engine::Mathf::MoveTowards(shown, health, 0.1F);
    const float toHealth = b > 0 ? static_cast<float>(r) / b : 0.0F;
    float shield = 0;
    // Used when there is no shield to draw. It starts the trailing fill once per recorded loss and
    // clears _castShield, so that the next shield places the damage fill anew.
    const auto consumeDamage = [&] {
        if (_gotDamage) {
            _gotDamage = false;
            AnimateDamageBar(toHealth);
        }
        _castShield = false;
    };
    if (maxAbsorb < 1) {
        consumeDamage();
    } else {
        // This fraction covers health plus shield, so a loss of health alone lowers it too and
        // counts as shield damage below.
        shield = b > 0 ? static_cast<float>(r + absorb) / b : 0.0F;
        _shieldGotDamage = shield < _previousShield;
        _previousShield = shield;
        if (shield <= 0) {
            consumeDamage();
        } else {
            // On the first update with a shield the damage fill jumps to the combined fraction,
            // giving a later loss a starting point to trail from. _castShield stops further
            // updates from moving it.
            if (!_castShield && _damageBarFillImage) {
                _damageBarFillImage->setFillAmount(Engine::Mathf::Clamp01(shield));
                _castShield = true;
            }
            if (_shieldGotDamage) {
                // With shield left or a health loss recorded, the damage fill trails down to the
                // combined fraction. If the shield ran out with no health loss recorded, it goes
                // straight to the health fill.
                if (_gotDamage || absorb != 0) {
                    AnimateDamageBar(shield);
                } else if (_damageBarFillImage) {
                    _damageBarFillImage->setFillAmount(c);
                }
                _shieldGotDamage = false;
            }
        }
    }
    // Death empties the health and damage fills at once, without the 0.1 step.
    if (r < 1) {
        if (_deathCanvasGroup) {
            _deathCanvasGroup->setAlpha(1);
        }
        if (_healthText) {
            _healthText->setText("0");
        }
        if (_damageBarFillImage) {
            _damageBarFillImage->setFillAmount(0);
        }
        if (_barFillImage) {
            _barFillImage->setFillAmount(0);
        }
    } else {
        if (_healthText) {
            _healthText->setText(std::to_string(r + absorb));
        }
        if (_barFillImage) {
            _barFillImage->setFillAmount(c);
        }
        if (_shieldFillImage) {
            _shieldFillImage->setFillAmount(Engine::Mathf::Clamp01(shield));
        }
        // Must follow the health fill's update above, as it copies the value just drawn.
        if (_immunityFillImage && _barFillImage) {
            _immunityFillImage->setFillAmount(_barFillImage->fillAmount());
        }
    }
    if (r > 0 && _deathCanvasGroup && CommonExtensions::Approximately(_deathCanvasGroup->alpha(), 1.0F)) {
        _deathCanvasGroup->setAlpha(0);
    }
}

// Only one delayed run exists at a time, so a new hit restarts the wait: hits at 0 s and 0.1 s
// start the shrinking at 0.3 s.
void SpectatorPlayerStatus::AnimateDamageBar(float target) {
    if (_damageBarTask.IsRunning()) {
        StopCoroutine(_damageBarTask);
    }
    _damageBarTask = StartCoroutine(WaitAndResetDamageBar(target));
}

Engine::Task<> SpectatorPlayerStatus::WaitAndResetDamageBar(float fill) {
    // Pausing holds the damage fill where it is during the delay. The old tween is killed before
    // the new one is stored, since its OnKill callback clears _damageAnimation and could otherwise
    // drop the new tween.
    if (_damageAnimation && _damageAnimation->IsActive()) {
        _damageAnimation->Pause();
    }
    co_await Engine::WaitForSeconds(DAMAGE_ANIMATION_START_DELAY);
    if (_damageAnimation && _damageAnimation->IsActive()) {
        _damageAnimation->Kill();
    }
    if (Engine::Image* image = _damageBarFillImage.Get()) {
        _damageAnimation = Engine::Tweens::FillTo(*image, fill, DAMAGE_ANIMATION_DURATION);
        _damageAnimation->OnKill([this] { _damageAnimation = nullptr; });
    }
}

// Shows a full white bar whatever the health. The ghost bar goes off here and is evaluated again
// only in ActivateNewPlayer.
void SpectatorPlayerStatus::OnBecameSpirit(Gameplay::Model::SpiritData /*data*/) {
    if (_ghostBar) {
        _ghostBar->setEnabled(false);
    }
    if (_barFillImage) {
        _barFillImage->setColor(Engine::Color::white);
        _barFillImage->setFillAmount(1);
    }
}

void SpectatorPlayerStatus::OnResurrect(std::vector<std::uint32_t> /*helpers*/) {
    if (_barFillImage) {
        _barFillImage->setColor(_standardColor);
        _barFillImage->setFillAmount(1);
    }
}

void SpectatorAvatarStatus::OnDestroy() {
    DeactivatePlayer();
}

void SpectatorAvatarStatus::ActivateNewPlayer(int playerIndex) {
    if (_player) {
        DeactivatePlayer();
    }
    _player = ObservedPlayerAt(playerIndex);
    Player* player = _player.Get();
    if (!player) {
        return;
    }
    // The event reports changes only, so the handler is also called once by hand to set the icon's
    // first state.
    player->OnPlayerConnectedChanged.Subscribe({this, &SpectatorAvatarStatus::PlayerConnectedChangedHandler});
    PlayerConnectedChangedHandler(player);
    if (_nickNameText) {
        _nickNameText->setText(player->Nickname());
    }
    if (_levelText) {
        // Levels count from 0 in the player and from 1 on screen: level 0 is shown as "1".
        _levelText->setText(std::to_string(player->Level() + 1));
    }
}

void SpectatorAvatarStatus::DeactivatePlayer() {
    if (Player* player = _player.Get()) {
        player->OnPlayerConnectedChanged.Unsubscribe({this, &SpectatorAvatarStatus::PlayerConnectedChangedHandler});
    }
    _player = nullptr;
}

void SpectatorAvatarStatus::PlayerConnectedChangedHandler(Player* player) {
    // A dead player's icon keeps the state it had when it died.
    if (player && player->IsAlive()) {
        SetConnectedIcon(player->IsConnected());
    }
}

void SpectatorAvatarStatus::SetConnectedIcon(bool connected) {
    if (_disconnectIcon) {
        _disconnectIcon->setEnabled(!connected);
    }
}

// Until this has run, HideCanvas and ShowCanvas have no canvas group of the panel to change.
void SpectatorContentInfo::Awake() {
    _canvas = gameObject().GetComponent<Engine::CanvasGroup>();
}

void SpectatorContentInfo::SetObservePlayer(int index) {
    if (SpectatorMiniManaBar* mana = _miniManaBar.Get()) {
        mana->PlayerChange(index);
    }
    if (SpectatorPlayerStatus* status = _playerStatus.Get()) {
        status->PlayerChange(index);
    }
    if (SpectatorAvatarStatus* avatar = _avatarsStatus.Get()) {
        avatar->PlayerChange(index);
    }
    // Means that the slot was given an index, not that a player was found there; DropUnusedSlots
    // keeps or drops the slot by this flag.
    _initialized = true;
}

// Changes only the alpha, so the views stay subscribed and are up to date when shown again. The
// effect strip is hidden through its own controller.
void SpectatorContentInfo::HideCanvas() {
    if (Engine::CanvasGroup* canvas = _canvas.Get()) {
        canvas->setAlpha(0);
    }
    if (SpectatorEffectController* effects = _playerStatus ? _playerStatus->EffectHolder() : nullptr) {
        effects->HideCanvas();
    }
}

void SpectatorContentInfo::ShowCanvas() {
    if (Engine::CanvasGroup* canvas = _canvas.Get()) {
        canvas->setAlpha(1);
    }
    if (SpectatorEffectController* effects = _playerStatus ? _playerStatus->EffectHolder() : nullptr) {
        effects->ShowCanvas();
    }
}

// The layout is switched even when there is no session; the slots are then left untouched.
void SpectatorAllPlayersInfo::Init(bool isDeathmatch) {
    for (const auto& object : _teamPanel) {
        if (object) {
            object->SetActive(!isDeathmatch);
        }
    }
    if (_leftFFaPanel) {
        _leftFFaPanel->SetActive(isDeathmatch);
    }
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const auto& all = session->SessionPlayers().AllPlayers();
    if (isDeathmatch) {
        for (std::size_t i = 0; i < all.size() && i < _ffaPlayersContent.size(); ++i) {
            if (_ffaPlayersContent[i]) {
                _ffaPlayersContent[i]->SetObservePlayer(static_cast<int>(i));
            }
        }
        // Dropping comes after the assignment, because the flag it tests is set there and erasing
        // earlier would shift the slots.
        DropUnusedSlots(_ffaPlayersContent);
        return;
    }
    std::size_t blue = 0;
    std::size_t red = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Sides are told apart by comparing with player 0. With sides A, B, A, B the blue slots
        // follow players 0 and 2 and the red slots 1 and 3; what a slot receives is the index in
        // the session's list, not its place in the team.
        const bool blueSide = Team::Same(all[i], all.front());
        SpectatorSlots& slots = blueSide ? _blueTeamContent : _redTeamContent;
        std::size_t& next = blueSide ? blue : red;
        if (next < slots.size() && slots[next]) {
            slots[next]->SetObservePlayer(static_cast<int>(i));
        }
        // Counts the player even if no slot took him, so players beyond the slots simply get no
        // panel.
        ++next;
    }
    DropUnusedSlots(_blueTeamContent);
    DropUnusedSlots(_redTeamContent);
}

// Meant to run once per gauge: a second call would add the same agents and their full health
// again. The maximum stays fixed afterwards, and nothing is drawn until Redraw runs.
void SpectatorTeamHP::Init(const SpectatorSlots& slots) {
    for (const auto& slot : slots) {
        SpectatorPlayerStatus* status = slot ? slot->GetPlayerStatus() : nullptr;
        Gameplay::Model::DamageAgent* agent = status ? status->GetDamageAgent() : nullptr;
        if (!agent) {
            continue;
        }
        _teamDamageAgents.emplace_back(agent);
        _maxTeamHP += agent->FullHealth.Get();
        _aliveMaxHP += agent->FullHealth.Get();
        agent->HealthChangedOnClient.Subscribe({this, &SpectatorTeamHP::OnHealthChanged});
    }
}

void SpectatorTeamHP::OnDestroy() {
    for (const auto& agent : _teamDamageAgents) {
        if (agent) {
            agent->HealthChangedOnClient.Unsubscribe({this, &SpectatorTeamHP::OnHealthChanged});
        }
    }
}

void SpectatorTeamHP::OnHealthChanged(Gameplay::Model::DamageAgent* /*agent*/, std::int32_t /*value*/) {
    Redraw();
}

// Sums everything afresh, so a missed or repeated event leaves no drift. Example: four agents of
// 1000 full health, with 1000, 1000, 500 and a dead one at 0, give 2500 of 4000: a current fill of
// 0.625, an alive fill of 0.75 and the text "62%", as the fraction is cut off.
void SpectatorTeamHP::Redraw() {
    _currentTeamHP = 0;
    _aliveMaxHP = 0;
    for (const auto& agent : _teamDamageAgents) {
        if (!agent) {
            continue;
        }
        _currentTeamHP += agent->RemainHealth.Get();
        if (agent->IsAlive()) {
            _aliveMaxHP += agent->FullHealth.Get();
        }
    }
    // A side whose full health was 0 at the start has nothing to measure against: empty, "0%".
    const float max = static_cast<float>(_maxTeamHP);
    const float current = _maxTeamHP > 0 ? static_cast<float>(_currentTeamHP) / max : 0.0F;
    const float alive = _maxTeamHP > 0 ? static_cast<float>(_aliveMaxHP) / max : 0.0F;
    if (_currentTeamHPImage) {
        _currentTeamHPImage->setFillAmount(current);
    }
    if (_aliveTeamHPImage) {
        _aliveTeamHPImage->setFillAmount(alive);
    }
    if (_healthPercentText) {
        _healthPercentText->setText(std::to_string(static_cast<int>(current * 100.0F)) + "%");
    }
}

// Needs SpectatorAllPlayersInfo::Init to have run, or the gauges find no agents. The panel counts
// as initialized even if some of its parts are not set.
void SpectatorTopPanel::Init() {
    if (SpectatorAllPlayersInfo* players = _allPlayersInfo.Get()) {
        if (_blueTeamHP) {
            _blueTeamHP->Init(players->GetBlueTeamContent());
        }
        if (_redTeamHP) {
            _redTeamHP->Init(players->GetRedTeamContent());
        }
    }
    if (SpectatorDropTimer* drop = _dropTimerInit.Get()) {
        drop->Init();
    }
    _initialized = true;
}

} // namespace VT
