/*
 * Draws the team side of the match HUD by polling the session and reacting to player events. A
 * watch compares the session's player list with the one it remembers and reports arrivals and
 * departures; the panel manager uses these to attach listeners to teammates and redraw its cards,
 * which are indexed by the player's colour index. Smaller panels show a team's summed health, the
 * rune counters and the team points. They all hold back until the session can tell the mode, and
 * outside a team match they hide themselves or their cards.
 */
#include "match/flow/TeamPanels.h"

#include "core/util/KLogger.h"
#include "data/records/GameModeType.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/RuneSystem.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/HudSound.h"
#include "match/flow/HudText.h"
#include "match/hud/bars/HUDBars.h"
#include "match/session/GameModeTeam.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <algorithm>
#include <cmath>

namespace VT {

// InvokeRepeating and CancelInvoke name this method by string, so a rename has to change those
// strings too.
VT_DESCRIBE(PlayersPanelManager) {
    VT_METHOD(UpdateAvatars);
}

VT_DESCRIBE(TeamRuneInfo) {
    VT_METHOD(CheckForChanges);
}

VT_DESCRIBE(RespawnInfo) {
    VT_METHOD(CheckMode);
}

namespace {

namespace Exp = Gameplay::Model::Modifiers::Experimental;
using Gameplay::Model::DamageAgent;

using ::VT::Gameplay::Model::AgentOf;

// Null for a null player or a behaviour of another type; the caller checks for it.
Gameplay::Model::ModifiersBehaviour* ModifiersOf(const Player* player) {
    return player ? dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get()) : nullptr;
}

void SetAlpha(const Engine::Ref<Engine::CanvasGroup>& group, float alpha) {
    if (Engine::CanvasGroup* live = group.Get()) {
        live->setAlpha(alpha);
    }
}

// Avatars that are not a Player are left out. The rest keep the session's order, which helps
// decide who gets a contested card in UpdateAvatars.
std::vector<Player*> AllPlayers(GameSession& session) {
    std::vector<Player*> players;
    for (SessionAvatar* avatar : session.SessionPlayers().AllPlayers()) {
        if (auto* player = dynamic_cast<Player*>(avatar)) {
            players.push_back(player);
        }
    }
    return players;
}

// Null for an index outside the list or an emptied reference, so a panel can ask before its team
// exists.
Team* TeamAt(int index) {
    const auto& teams = Team::Teams();
    return index >= 0 && static_cast<std::size_t>(index) < teams.size() ? teams[static_cast<std::size_t>(index)].Get()
                                                                        : nullptr;
}

bool Friendly(const Player& a, const Player& b) {
    return DamageAgent::IsFriendly(a.AsNetId(), b.AsNetId());
}

} // namespace

// Reports the difference between the remembered players and the current list. With A and B
// remembered and B and C present, it calls Removed for A, then Added for C. The first poll calls
// Cleared before either of them. A callback must not poll the same watch again: the loops hold
// iterators into the remembered list, which a nested call could invalidate.
void SessionPlayersWatch::Poll(GameSession& session) {
    const std::vector<Player*> now = AllPlayers(session);
    if (!_started) {
        _started = true;
        if (Cleared) {
            Cleared();
        }
    }
    // Gone first (destroyed ones too), then the newcomers in list order.
    for (auto it = _known.begin(); it != _known.end();) {
        Player* known = it->Get();
        if (!known || std::find(now.begin(), now.end(), known) == now.end()) {
            // Erased before the callback runs, so the handler sees a watch that has already
            // forgotten the player. A destroyed player has no pointer left to pass and is dropped
            // without a Removed call.
            it = _known.erase(it);
            if (Removed && known) {
                Removed(known);
            }
        } else {
            ++it;
        }
    }
    for (Player* player : now) {
        const bool seen =
            std::any_of(_known.begin(), _known.end(), [player](const auto& k) { return k.Get() == player; });
        if (!seen) {
            _known.emplace_back(player);
            if (Added) {
                Added(player);
            }
        }
    }
}

// This and the five methods after it are the listener targets that PlayerAddedHandler attaches to
// a player's modifier status. They take no arguments because the card already stands for one slot.
void PlayersPanelItem::VitalityOn() {
    SetAlpha(VitalityCanvasGroup, 1);
}

void PlayersPanelItem::VitalityOff() {
    SetAlpha(VitalityCanvasGroup, 0);
}

void PlayersPanelItem::StartImmunity() {
    if (hudBars) {
        hudBars->StartImmunityHandler();
    }
}

void PlayersPanelItem::EndImmunity() {
    if (hudBars) {
        hudBars->EndImmunityHandler();
    }
}

void PlayersPanelItem::ShieldOn() {
    if (hudBars) {
        hudBars->OnShieldActivated();
    }
}

void PlayersPanelItem::ShieldOff() {
    if (hudBars) {
        hudBars->OnShieldDeactivated();
    }
}

// The callbacks are set before StartUp runs, because its enable step makes the first poll that has
// to reach them.
void PlayersPanelManager::Start() {
    _watch.Added = [this](Player* player) { PlayerAddedHandler(player); };
    _watch.Removed = [this](Player* player) { PlayerRemovedHandler(player); };
    _watch.Cleared = [this] { PlayerClearedHandler(); };
    StartCoroutine(StartUp());
}

bool PlayersPanelManager::IsTeamMode() const {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::Team;
}

// Waits for the mode and the level, then either restarts the panel for a team match or hides the
// cards for good.
Engine::Task<> PlayersPanelManager::StartUp() {
    // The mode number as well: a level configured before it arrives would read the default mode.
    Engine::WaitUntil configured([] {
        const auto* level = Engine::Object::FindObjectOfType<LevelConfigurator>();
        const GameSession* session = GameSession::Instance();
        return session && session->IsGameModeTypeSend.Get() && level && level->IsConfigurated();
    });
    co_await configured;
    if (IsTeamMode()) {
        // Again now that the session is there, so that the enable step runs.
        setEnabled(false);
        setEnabled(true);
        co_return;
    }
    // In other modes OnEnable returns before it sets _watching, so Update stays idle and nothing
    // brings the cards back.
    for (const auto& card : _playersPanelList) {
        if (card) {
            card->gameObject().SetActive(false);
        }
    }
}

// Begins watching once per enable. The poll comes first so that the listeners for players already
// present are attached, then a full redraw follows, repeated every three seconds to catch changes
// that raise no event here, such as a new level or nickname.
void PlayersPanelManager::OnEnable() {
    if (!IsTeamMode() || _watching) {
        return;
    }
    _isAlly.assign(_playersPanelList.size(), false);
    initialized.assign(_playersPanelList.size(), false);
    _watch.Reset();
    _watching = true;
    if (GameSession* session = GameSession::Instance()) {
        _watch.Poll(*session);
    }
    UpdateAvatars();
    // OnDisable does not stop the repeat, so without this a second enable would stack another one
    // on top.
    CancelInvoke("UpdateAvatars");
    InvokeRepeating("UpdateAvatars", 3, 3);
}

void PlayersPanelManager::OnDisable() {
    _watching = false;
}

void PlayersPanelManager::Update() {
    if (GameSession* session = GameSession::Instance(); session && _watching) {
        _watch.Poll(*session);
    }
}

// Looks up a card by colour index, with a warning and null for a negative index, one past the list
// or an empty entry. The from text names the calling step in the log.
PlayersPanelItem* PlayersPanelManager::Card(int colorIndex, const char* from) const {
    if (colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= _playersPanelList.size() ||
        !_playersPanelList[static_cast<std::size_t>(colorIndex)]) {
        KLogger::LogWarning(std::string("[PlayersPanel] ") + from + ": no card for the slot " +
                            std::to_string(colorIndex));
        return nullptr;
    }
    return _playersPanelList[static_cast<std::size_t>(colorIndex)].Get();
}

// Attaches the panel to a teammate: health first, then modifiers, then the connection state.
// Players of other teams are ignored, as is a newcomer once TrackedLimit entries exist;
// UpdateAvatars can still draw their cards, since it reads the session's list directly.
void PlayersPanelManager::PlayerAddedHandler(Player* player) {
    const Player* mine = Player::My();
    if (!player || _onRemoveLookup.size() >= TrackedLimit || !Team::Same(player, mine)) {
        return;
    }
    DamageAgent* agent = AgentOf(player);
    auto* modifiers = ModifiersOf(player);
    if (agent) {
        agent->HealthChangedOnClient.Subscribe({this, &PlayersPanelManager::OnHealthChanged});
    }
    if (modifiers && agent) {
        Engine::Ref<DamageAgent> tracked(agent);
        const int slot = player->ColorIndex.Get();
        // Pins the agent to the slot read when the player was added, overwriting whatever
        // OnHealthChanged has cached for it. The reference is checked because the agent may be
        // gone by the time a modifier arrives.
        modifiers->OnAddingModifier.Subscribe([this, tracked, slot](std::string) {
            if (tracked) {
                damageAgentsLookup[tracked.Get()] = slot;
            }
        });
    }
    if (agent) {
        // Fills the bar with the current health at once instead of leaving it blank until the
        // first change.
        OnHealthChanged(agent, agent->RemainHealth.Get());
    }
    // An entry means the listeners are already attached, so a player added twice does not get them
    // twice.
    if (!_onRemoveLookup.contains(player)) {
        PlayersPanelItem* card = Card(player->ColorIndex.Get(), "added");
        if (modifiers && card) {
            auto& status = modifiers->Status;
            status.OnActivate.AddListener<Exp::IDamageBlocker>({card, &PlayersPanelItem::StartImmunity});
            status.OnDeactivate.AddListener<Exp::IDamageBlocker>({card, &PlayersPanelItem::EndImmunity});
            status.OnActivate.AddListener<Exp::IDamageAbsorber>({card, &PlayersPanelItem::ShieldOn});
            status.OnDeactivate.AddListener<Exp::IDamageAbsorber>({card, &PlayersPanelItem::ShieldOff});
            status.OnActivate.AddListener<Exp::IVitalityFFA>({card, &PlayersPanelItem::VitalityOn});
            status.OnDeactivate.AddListener<Exp::IVitalityFFA>({card, &PlayersPanelItem::VitalityOff});
        }
        Engine::Ref<Gameplay::Model::ModifiersBehaviour> source(modifiers);
        Engine::Ref<PlayersPanelItem> item(card);
        const Player* key = player;
        // Undoes the six AddListener calls above, pair by pair; a listener added there needs its
        // removal here. The references let it skip a card or behaviour destroyed in the meantime.
        // The key is used for the lookup alone and is not dereferenced. The entry is stored even
        // without a card or modifiers, so it still counts towards TrackedLimit.
        _onRemoveLookup[key] = [this, source, item, key] {
            if (source && item) {
                auto& status = source->Status;
                status.OnActivate.RemoveListener<Exp::IDamageBlocker>({item.Get(), &PlayersPanelItem::StartImmunity});
                status.OnDeactivate.RemoveListener<Exp::IDamageBlocker>({item.Get(), &PlayersPanelItem::EndImmunity});
                status.OnActivate.RemoveListener<Exp::IDamageAbsorber>({item.Get(), &PlayersPanelItem::ShieldOn});
                status.OnDeactivate.RemoveListener<Exp::IDamageAbsorber>({item.Get(), &PlayersPanelItem::ShieldOff});
                status.OnActivate.RemoveListener<Exp::IVitalityFFA>({item.Get(), &PlayersPanelItem::VitalityOn});
                status.OnDeactivate.RemoveListener<Exp::IVitalityFFA>({item.Get(), &PlayersPanelItem::VitalityOff});
            }
            _onRemoveLookup.erase(key);
        };
    }
    player->OnPlayerConnectedChanged.Subscribe({this, &PlayersPanelManager::PlayerConnectedChangedHandler});
    PlayerConnectedChangedHandler(player);
    UpdateAvatars();
}

// Redraws first: the watch reports a player that has already left the session's list, so its card
// is hidden or passes to another holder of the slot.
void PlayersPanelManager::PlayerRemovedHandler(Player* player) {
    UpdateAvatars();
    if (!player) {
        return;
    }
    player->OnPlayerConnectedChanged.Unsubscribe({this, &PlayersPanelManager::PlayerConnectedChangedHandler});
    if (const auto found = _onRemoveLookup.find(player); found != _onRemoveLookup.end()) {
        // The action erases its own entry: run a copy.
        const std::function<void()> remove = found->second;
        remove();
    }
}

// Runs on the watch's first poll, before any Added call, so cards left active by the scene do not
// show stale content. A spectating panel keeps them and leaves the matter to UpdateAvatars.
void PlayersPanelManager::PlayerClearedHandler() {
    if (_isSpectating) {
        return;
    }
    for (const auto& card : _playersPanelList) {
        if (card) {
            card->gameObject().SetActive(false);
        }
    }
}

// Draws one health value on the card of the agent's owner. The slot is looked up once and
// remembered per agent. An agent without an owner is stored as -1, for which Card returns null, so
// nothing is drawn.
void PlayersPanelManager::OnHealthChanged(DamageAgent* agent, std::int32_t health) {
    if (!agent) {
        return;
    }
    auto found = damageAgentsLookup.find(agent);
    if (found == damageAgentsLookup.end()) {
        const Player* owner = agent->OwnPlayer.Get();
        found = damageAgentsLookup.emplace(agent, owner ? owner->ColorIndex.Get() : -1).first;
    }
    PlayersPanelItem* card = Card(found->second, "health");
    if (!card) {
        return;
    }
    const std::int32_t full = agent->FullHealth.Get();
    // Fill is a plain ratio: 300 of 1200 gives 0.25. A full health of zero gives an empty bar
    // instead of a division by zero.
    if (card->Health) {
        card->Health->setFillAmount(full > 0 ? static_cast<float>(health) / static_cast<float>(full) : 0.0F);
    }
    if (card->HealthText) {
        card->HealthText->setText(std::to_string(health));
    }
    if (health < 1) {
        SetAlpha(card->DeathCanvasGroup, 1);
        if (card->HealthText) {
            card->HealthText->setText("");
        }
    }
    // Hides the death overlay after a respawn. The alpha is compared with a small tolerance
    // because it is a float, and an overlay that is not fully shown is left alone.
    if (card->DeathCanvasGroup && std::fabs(card->DeathCanvasGroup->alpha() - 1) < 0.001F && health > 0) {
        card->DeathCanvasGroup->setAlpha(0);
    }
}

// The icon changes while the player is alive; for a dead player or one without an agent it stays
// as it was.
void PlayersPanelManager::PlayerConnectedChangedHandler(Player* player) {
    const DamageAgent* agent = AgentOf(player);
    if (agent && agent->IsAlive()) {
        SetConnectedIcon(player->ColorIndex.Get(), player->IsConnected());
    }
}

void PlayersPanelManager::SetConnectedIcon(int colorIndex, bool isConnected) {
    PlayersPanelItem* card = Card(colorIndex, "connection");
    if (card && card->DisconnectIcon) {
        card->DisconnectIcon->gameObject().SetActive(!isConnected);
    }
}

void PlayersPanelManager::SetAvatar(int avatarId, int number) {
    PlayersPanelItem* card = Card(number, "avatar");
    const auto avatars = RecordsRegistryData::AvatarList();
    if (!card || !card->Avatar || !avatars) {
        return;
    }
    // The sprite is set only when it differs, since this runs on every refresh, and an unknown
    // avatar keeps the previous picture.
    if (auto icon = avatars->GetAvatar(avatarId); icon && icon != card->Avatar->sprite()) {
        card->Avatar->setSprite(icon);
    }
}

// Redraws all cards from the session's list. It rebuilds _isAlly and initialized from scratch,
// lets players claim cards by slot, hides the unclaimed ones and finally places the local player's
// card. Handlers and the timer both call it, so it has to give the same result when repeated.
void PlayersPanelManager::UpdateAvatars() {
    GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    const Team* followed = TeamAt(TeamIndex);
    _isAlly.assign(_playersPanelList.size(), false);
    initialized.assign(_playersPanelList.size(), false);
    const Player* mine = Player::My();
    const bool freeForAll = session->LocalGameModeType.Get() == GameModeType::Deathmatch;
    // A team battle numbers its slots within each team, so a card's slot is held by one player of each side.
    // The side the panel is about takes the card: the local team on a player's panel, the followed team on a
    // watcher's; the list order is kept within each side.
    const auto preferred = [&](const Player& player) {
        // A watcher with no followed team prefers everyone, so of several players in one slot the
        // last in the list keeps the card.
        if (_isSpectating) {
            return !followed || followed->Contains(player.AsNetId());
        }
        return mine && Friendly(player, *mine);
    };
    std::vector<Player*> players = AllPlayers(*session);
    std::stable_partition(players.begin(), players.end(), [&](const Player* player) { return preferred(*player); });
    for (Player* player : players) {
        const int slot = player->ColorIndex.Get();
        PlayersPanelItem* card = Card(slot, "refresh");
        if (!card) {
            continue;
        }
        const auto index = static_cast<std::size_t>(slot);
        // If ally A and enemy B both hold slot 0, A comes first after the partition and B is
        // skipped here. B would get the card if no preferred player held that slot.
        if (initialized[index] && !preferred(*player)) {
            continue;
        }
        if (!_isSpectating && mine && Friendly(*player, *mine)) {
            _isAlly[index] = true;
        }
        initialized[index] = true;
        if (card->hudBars) {
            card->hudBars->Player(player);
        }
        if (card->LevelText) {
            // Levels count from 0 and are shown from 1.
            card->LevelText->setText(std::to_string(player->Level() + 1));
        }
        SetAvatar(player->AvatarId.Get(), slot);
        Engine::GameObject& object = card->gameObject();
        if (_isSpectating && followed) {
            // With _showOnlyOne set, a watcher sees just the card at ShowIndex; otherwise each
            // claimed card is shown, in slot order.
            object.SetActive(!_showOnlyOne || slot == ShowIndex);
            object.transform().SetSiblingIndex(slot);
        } else if (const bool shown = _showEnemy || _isAlly[index]; object.activeSelf() != shown) {
            object.SetActive(shown);
        }
        if (card->NicknameText) {
            card->NicknameText->setText(player->Nickname());
        }
        // Outside deathmatch, anyone but the local player first gets the ally look. For a watcher,
        // or for an enemy shown through _showEnemy, the health sprite is replaced further down, so
        // this block has to come first.
        if (!freeForAll) {
            const bool own = player == mine;
            if (card->NicknameText) {
                card->NicknameText->setColor(own ? _playerTeamNicknameColor : _allyTeamNicknameColor);
            }
            if (card->Health) {
                card->Health->setSprite(own ? _playerHealth : _allyHealth);
            }
            if (!own && card->HealthText) {
                card->HealthText->setColor(_allyTeamHpColor);
            }
        }
        if (_isSpectating) {
            if (card->Health) {
                card->Health->setSprite(_spectatingHealth);
                card->Health->setColor(_spectatingColor);
            }
        } else if (_isAlly[index]) {
            // Each ally moves to the front, which reverses the order: allies handled as 0, 1, 2
            // end up as 2, 1, 0. The local player's card is moved ahead of them after the loop.
            object.transform().SetAsFirstSibling();
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(&object.transform())) {
                rect->setSizeDelta(_smallSize);
            }
        } else if (_showEnemy) {
            if (card->Health) {
                card->Health->setSprite(_enemyHealth);
            }
            object.transform().SetAsLastSibling();
        }
    }
    // Cards no player claimed in this pass belong to empty slots and are hidden.
    for (std::size_t i = 0; i < _playersPanelList.size(); ++i) {
        if (PlayersPanelItem* card = _playersPanelList[i].Get();
            card && !initialized[i] && card->gameObject().activeSelf()) {
            card->gameObject().SetActive(false);
        }
    }
    // Done after the loop, because the loop gave this card the small size and may have put other
    // allies in front of it.
    if (!_isSpectating && mine) {
        if (PlayersPanelItem* own = Card(mine->ColorIndex.Get(), "own card")) {
            own->transform().SetAsFirstSibling();
            if (auto* rect = dynamic_cast<Engine::RectTransform*>(&own->transform())) {
                rect->setSizeDelta(_bigSize);
            }
        }
    }
}

void SummaryTeamHealth::Start() {
    StartCoroutine(StartUp());
}

Engine::Task<> SummaryTeamHealth::StartUp() {
    Engine::WaitUntil session([] { return GameSession::Instance() != nullptr; });
    co_await session;
    // Also ends when the session disappears, so the pointer is fetched and checked again below
    // rather than assumed.
    Engine::WaitUntil mode([] {
        const GameSession* s = GameSession::Instance();
        return !s || s->GetGameMode();
    });
    co_await mode;
    const GameSession* current = GameSession::Instance();
    if (!current || !dynamic_cast<const GameModeTeam*>(current->GetGameMode())) {
        gameObject().SetActive(false);
        co_return;
    }
    // Update does nothing until this is set, so no health is summed before the mode is known to be
    // a team one.
    _running = true;
    Recalculate();
}

void SummaryTeamHealth::Update() {
    // The health of every listed member, read each frame: a change anywhere shows on the next frame.
    if (_running) {
        Recalculate();
    }
}

// Sums the team's health into one bar. Members without an agent count on neither side of the
// ratio, and without a team the last drawn value stays.
void SummaryTeamHealth::Recalculate() {
    Team* team = TeamAt(TeamIndex);
    if (!team) {
        return;
    }
    // 64-bit sums, so that adding several 32-bit health values cannot overflow.
    std::int64_t full = 0;
    std::int64_t remain = 0;
    for (std::size_t i = 0; i < team->PlayersIds.Count(); ++i) {
        if (const DamageAgent* agent = DamageAgent::Find(team->PlayersIds[i])) {
            full += agent->FullHealth.Get();
            remain += agent->RemainHealth.Get();
        }
    }
    const float fraction = full > 0 ? static_cast<float>(remain) / static_cast<float>(full) : 0.0F;
    if (_healthBar) {
        _healthBar->setFillAmount(fraction);
    }
    if (_percentage) {
        // Members at 500 and 250 of 1000 each give 750 / 2000, or 37.5, shown as 38%. Under the
        // default rounding mode halves go to the even number, so 12.5 shows as 12%. The clamp
        // covers the text, not the bar.
        const int percent = std::clamp(static_cast<int>(std::nearbyint(fraction * 100)), 0, 100);
        _percentage->setText(HudText::Format("{0}%", std::to_string(percent)));
    }
}

void TeamRuneInfo::Start() {
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    StartCoroutine(StartUp());
}

// Hides the panel outside team matches. Otherwise it waits four seconds after play begins, and the
// first counter check comes one second after that.
Engine::Task<> TeamRuneInfo::StartUp() {
    Engine::WaitUntil running([] {
        const GameSession* s = GameSession::Instance();
        return s && s->State.Get() == GameSessionState::InProgress;
    });
    co_await running;
    if (GameSession::Instance()->LocalGameModeType.Get() != GameModeType::Team) {
        gameObject().SetActive(false);
        co_return;
    }
    co_await Engine::WaitForSeconds(4);
    InvokeRepeating("CheckForChanges", 1, 1);
    if (const Player* mine = Player::My()) {
        const std::uint32_t teamId = Team::ByPlayer(mine->AsNetId());
        for (const auto& team : Team::Teams()) {
            if (team && team->AsNetId() == teamId) {
                // Team numbers start at 1 while the counters are grouped from 0, so team 1 becomes
                // index 0 for the comparison in CheckForChanges.
                _myTeamId = team->TeamNumber() - 1;
            }
        }
    }
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 1, 1);
    }
}

// Compares the rune counters with the values last drawn and animates those that differ. The
// counters lie in one flat list, three kinds per team, so team 1 and kind 2 read index 5. Indexes
// the list does not hold yet are skipped until a later check.
void TeamRuneInfo::CheckForChanges() {
    const RuneSystem* runes = RuneSystem::Instance();
    if (!runes) {
        return;
    }
    for (int team = 0; team < 2; ++team) {
        for (int kind = 0; kind < 3; ++kind) {
            const auto at = static_cast<std::size_t>(team * 3 + kind);
            if (at >= runes->TeamRunesCounter.Count()) {
                continue;
            }
            const int count = runes->TeamRunesCounter[at];
            // A reference to the drawn value: it must keep the old count until the test for zero
            // below, and is updated after the animation is set up.
            int& shown = _teamRunesCounter[static_cast<std::size_t>(team)][static_cast<std::size_t>(kind)];
            if (count == shown) {
                continue;
            }
            // The local player's team always takes row 0, whichever number it has.
            TeamElements& row = _teamElements[team == _myTeamId ? 0 : 1];
            const auto k = static_cast<std::size_t>(kind);
            Engine::Image* effect = row.RunesEffects[k].Get();
            auto sequence = Engine::Tweens::NewSequence();
            if (effect) {
                effect->transform().setLocalScale({0, 0, 0});
                effect->setColor({1, 1, 1, 0});
            }
            // A kind leaving zero needs room: the background widens and the rune icon is placed
            // last in the row.
            if (shown == 0) {
                ++row.RunesShowed;
                if (Engine::RectTransform* background = row.Background.Get()) {
                    // Ends any resize still running on this background before the next begins,
                    // since two kinds can appear in the same pass.
                    Engine::Tweens::Kill(background, true);
                    const auto width = static_cast<std::size_t>(row.RunesShowed);
                    const float size =
                        width < _backgroundSizes.size() ? _backgroundSizes[width] : _backgroundSizes.back();
                    Engine::Tweens::SizeDeltaTo(*background, {size, 100}, 0.3F);
                }
                if (Engine::GameObject* rune = row.Runes[k].Get()) {
                    rune->transform().SetAsLastSibling();
                    rune->SetActive(true);
                }
                // As long as the background's resize, so the burst starts when the row has reached
                // its new width.
                sequence->AppendInterval(0.3F);
            }
            if (effect) {
                // Made opaque now, outside the sequence, but nothing is visible while the scale is
                // zero. The sequence grows it, flattens it into a wide streak and fades it, 0.2
                // seconds in all.
                effect->setColor(Engine::Color::white);
            }
            HudSound::PlaySound(RuneSound);
            if (effect) {
                sequence->Append(Engine::Tweens::ScaleTo(effect->transform(), 2, 0.1F));
                sequence->Append(Engine::Tweens::ScaleTo(effect->transform(), Engine::Vector3{4, 0.15F, 1}, 0.05F));
                sequence->Append(Engine::Tweens::FadeTo(*effect, 0, 0.05F));
            }
            shown = count;
            if (row.RunesTexts[k]) {
                row.RunesTexts[k]->setText(std::to_string(count));
            }
        }
    }
}

// The repeat is set up before the object hides itself, and it has to keep running while the object
// is inactive, because CheckMode is what shows it again.
void RespawnInfo::Start() {
    InvokeRepeating("CheckMode", 0.2F, 5);
    gameObject().SetActive(false);
}

void RespawnInfo::CheckMode() {
    const GameSession* session = GameSession::Instance();
    if (!session) {
        return;
    }
    // A mode that does not exist yet gives null as well and keeps the panel hidden until a later
    // check.
    gameObject().SetActive(dynamic_cast<const GameModeTeam*>(session->GetGameMode()) != nullptr);
}

void RespawnInfo::OnEnable() {
    // Not before Start has hidden it once: the first showing comes from the mode check.
    if (GameSession::Instance()) {
        StartCoroutine(Refresh());
    }
}

// Waits for the players, then for a friendly one to be listed, and after that rewrites the points
// text once a second. If the friendly side has no lives left at that moment, the text is not
// touched.
Engine::Task<> RespawnInfo::Refresh() {
    _refreshing = true;
    Engine::WaitUntil ready(
        [] { return Player::My() && GameSession::Instance() && GameSession::Instance()->SessionPlayers().IsReady(); });
    co_await ready;
    // Counts the remaining lives on both sides, clearing the outputs first so that calls do not
    // add up. A player without an agent counts as zero lives but still as a friend. Without a
    // session or local player all three results stay at zero or false.
    const auto sides = [](std::int32_t& friends, std::int32_t& others, bool& anyFriend) {
        friends = 0;
        others = 0;
        anyFriend = false;
        GameSession* session = GameSession::Instance();
        const Player* mine = Player::My();
        if (!session || !mine) {
            return;
        }
        for (Player* player : AllPlayers(*session)) {
            const DamageAgent* agent = AgentOf(player);
            const std::int32_t lives = agent ? agent->LifesLeft() : 0;
            if (Friendly(*player, *mine)) {
                anyFriend = true;
                friends += lives;
            } else {
                others += lives;
            }
        }
    };
    std::int32_t friends = 0;
    std::int32_t others = 0;
    bool anyFriend = false;
    for (sides(friends, others, anyFriend); !anyFriend; sides(friends, others, anyFriend)) {
        co_await Engine::WaitForSeconds(1);
    }
    if (friends >= 1) {
        for (;;) {
            sides(friends, others, anyFriend);
            const GameSession* session = GameSession::Instance();
            const auto* mode = session ? dynamic_cast<const GameModeTeam*>(session->GetGameMode()) : nullptr;
            if (_text) {
                // Without a team mode the text is reduced to the line break, which clears old
                // points.
                _text->setText("\n" + (mode ? mode->TeamPoints : std::string()));
            }
            co_await Engine::WaitForSeconds(1);
            // Uses the lives counted before the wait, so the text has been written at least once
            // more by then. One side running out is not enough: with 0 friendly and 2 other lives
            // the loop goes on.
            if (friends < 1 && others < 1) {
                break;
            }
        }
    }
    _refreshing = false;
}

} // namespace VT
