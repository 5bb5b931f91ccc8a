/*
 * Binds the session's players to prepared items and keeps each item's markers current. Run waits
 * for the match to be in progress, settles whether the panel applies, fixes the full resurrection
 * time and hands each Player to InitItem, which picks the row and calls Bind. From then on agent,
 * connection and crystal events change an item's look, while the panel's Update drives Progress
 * for the resurrection fill. Progress works off ResurrectionTimer, which Bind sets to full and
 * OnBecameSpirit to zero.
 */
#include "match/hud/overlays/TopHUDPlayersPanel.h"

#include "core/lifetime/SyncListExtensions.h"
#include "core/util/CollectionExtensions.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/hud/bars/PlayerStatusLooks.h"
#include "match/hud/bars/SecondaryMana.h"
#include "match/hud/overlays/OverlayParts.h"
#include "match/hud/overlays/SpiritControls.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"
#include "match/spells/AbilityModel.h"

#include <algorithm>

namespace VT::Hud {

using Gameplay::Model::DamageAgent;

// --- Item

bool TopHUDPlayersPanelItem::Bind(Player& player, float resurrectTime) {
    gameObject().SetActive(true);
    const auto avatars = RecordsRegistryData::AvatarList();
    std::shared_ptr<Engine::Sprite> picture = avatars ? avatars->GetAvatar(player.AvatarId.Get()) : nullptr;
    if (!picture) {
        return false;
    }
    // The avatar picture in its ally or enemy border; the spirit look shows the same picture.
    if (auto* icon = GetComponent<PlayerIcon>()) {
        icon->Set(&player, picture);
    } else if (Avatar) {
        Avatar->setSprite(picture);
    }
    if (AvatarSpirit) {
        AvatarSpirit->setSprite(picture);
    }
    // Runs while _player, _agent and _crystals still name the previous binding; after the
    // assignments below, the old handlers could no longer be removed.
    Unbind();
    _player = &player;
    RecoverSpiritBehaviour = player.GetComponent<Gameplay::Model::RecoverSpiritBehaviour>();
    // A full timer means idle: Progress returns at once until OnBecameSpirit sets it to 0.
    ResurrectionTimer = resurrectTime;
    if (Chance) {
        Chance->gameObject().SetActive(false);
    }
    if (_frame && !player.UserId().empty()) {
        _frame->Init(player.UserId());
    }
    if (!SecondaryManaBar) {
        SecondaryManaBar = GetComponentInChildren<Hud::SecondaryManaBar>(true);
    }
    if (SecondaryManaBar) {
        SecondaryManaBar->SetUp(&player);
    }
    _agent = dynamic_cast<DamageAgent*>(player.DamageAgent.Get());
    if (_agent) {
        // A player who is already a spirit gets the look at once. This must follow the line that
        // sets the timer to full, or the reset to 0 would be lost and the fill would not move.
        if (_agent->IsSpirit.Get()) {
            OnBecameSpirit({});
        } else {
            _agent->OnBecameSpirit.Subscribe({this, &TopHUDPlayersPanelItem::OnBecameSpirit});
        }
        _agent->OnResurrect.Subscribe({this, &TopHUDPlayersPanelItem::OnResurrect});
        if (_agent->IsAlive()) {
            _agent->OnDieEvent.Subscribe({this, &TopHUDPlayersPanelItem::OnDied});
        } else {
            OnDied();
        }
    }
    if (!player.IsConnected()) {
        // Shows the marker for a player who is already disconnected. _agent must be set by now,
        // since the handler does nothing without a living agent.
        PlayerConnectedChangedHandler(&player);
    }
    player.OnPlayerConnectedChanged.Subscribe({this, &TopHUDPlayersPanelItem::PlayerConnectedChangedHandler});
    _crystals = player.GetComponent<ObjectiveCrystals>();
    if (_crystals) {
        _crystals->OnExtraAbilityNext.Subscribe({this, &TopHUDPlayersPanelItem::OnOffered});
        _crystals->OnExtraAbilityHide.Subscribe({this, &TopHUDPlayersPanelItem::HideExtraAbility});
    }
    IsActive = true;
    return true;
}

// Drops the handlers but keeps the refs and IsActive. It also asks to remove handlers that Bind
// may have skipped, such as OnBecameSpirit for a player bound as a spirit.
void TopHUDPlayersPanelItem::Unbind() {
    if (_agent) {
        _agent->OnBecameSpirit.Unsubscribe({this, &TopHUDPlayersPanelItem::OnBecameSpirit});
        _agent->OnResurrect.Unsubscribe({this, &TopHUDPlayersPanelItem::OnResurrect});
        _agent->OnDieEvent.Unsubscribe({this, &TopHUDPlayersPanelItem::OnDied});
    }
    if (_player) {
        _player->OnPlayerConnectedChanged.Unsubscribe({this, &TopHUDPlayersPanelItem::PlayerConnectedChangedHandler});
    }
    if (_crystals) {
        _crystals->OnExtraAbilityNext.Unsubscribe({this, &TopHUDPlayersPanelItem::OnOffered});
        _crystals->OnExtraAbilityHide.Unsubscribe({this, &TopHUDPlayersPanelItem::HideExtraAbility});
    }
}

void TopHUDPlayersPanelItem::OnDestroy() {
    Unbind();
}

void TopHUDPlayersPanelItem::OnBecameSpirit(Gameplay::Model::SpiritData /*data*/) {
    ResurrectionTimer = 0;
    if (Chance) {
        Chance->setColor(White(1));
        Engine::Tweens::FadeTo(*Chance, 0, 0.5F);
        Chance->transform().setLocalScale({1, 1, 1});
        Engine::Tweens::ScaleTo(Chance->transform(), 1.5F, 0.5F);
    }
    if (ResurrectionGroup) {
        ResurrectionGroup->setAlpha(0);
        Engine::Tweens::FadeTo(*ResurrectionGroup, 1, 0.5F);
    }
    if (RessurectEffect) {
        RessurectEffect->transform().setLocalScale({1, 1, 1});
        Engine::Tweens::ScaleTo(RessurectEffect->transform(), Engine::Vector3{2.2F, 0.3F, 1}, 0.3F);
        RessurectEffect->setColor(White(1));
        // The 0.3 s delay equals the stretch time, so the effect first widens to 2.2 by 0.3 and
        // then fades, done 0.5 s after the start.
        Engine::Tweens::FadeTo(*RessurectEffect, 0, 0.2F)->SetDelay(0.3F);
    }
    if (AvatarSpirit) {
        AvatarSpirit->setColor(White(1));
    }
}

void TopHUDPlayersPanelItem::OnResurrect(std::vector<std::uint32_t> /*helpers*/) {
    SetAlpha(ResurrectionGroup.Get(), 0);
    if (AvatarSpirit) {
        AvatarSpirit->setColor(White(0));
    }
}

void TopHUDPlayersPanelItem::OnDied() {
    HideExtraAbility();
    SetAlpha(DeathStatus.Get(), 1);
    SetAlpha(ResurrectionGroup.Get(), 0);
    if (RessurectEffect) {
        // Fade and stretch run on two targets, the image and its transform, so both are killed.
        // This comes before the colour is cleared, or a running fade would write its own alpha
        // over it.
        Engine::Tweens::Kill(RessurectEffect.Get(), true);
        Engine::Tweens::Kill(&RessurectEffect->transform(), true);
        RessurectEffect->setColor(White(0));
    }
    if (Chance) {
        Chance->gameObject().SetActive(false);
    }
}

void TopHUDPlayersPanelItem::PlayerConnectedChangedHandler(Player* player) {
    // A dead player's disconnect marker is left as it stands, whichever way the connection
    // changes.
    if (!player || !_agent || !_agent->IsAlive()) {
        return;
    }
    SetActive(DisconnectStatus.Get(), !player->IsConnected());
}

void TopHUDPlayersPanelItem::OnOffered(std::vector<std::uint32_t> offered, std::uint32_t /*next*/) {
    // An empty offer keeps the current picture; otherwise the first ability in the list is shown.
    if (!offered.empty()) {
        ShowExtraAbility(offered.front());
    }
}

// The picture is reached in steps: net id to ability model, its DataId to a weapon card, the card
// to its battle meta data. If a step finds nothing, the item stays as it was.
void TopHUDPlayersPanelItem::ShowExtraAbility(std::uint32_t abilityId) {
    const auto* spell = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(abilityId);
    if (!spell || !SuperSpell) {
        return;
    }
    const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(spell->DataId.Get());
    const auto meta = card ? RecordsRegistryData::GetCardBattleMetaDataById(card->Id) : nullptr;
    if (!meta) {
        return;
    }
    SuperSpell->setSprite(meta->ButtonSprite);
    SuperSpell->gameObject().SetActive(true);
}

void TopHUDPlayersPanelItem::HideExtraAbility() {
    if (SuperSpell) {
        SuperSpell->gameObject().SetActive(false);
    }
}

void TopHUDPlayersPanelItem::Progress(float deltaTime, float resurrectTime) {
    if (!IsActive || ResurrectionTimer >= resurrectTime || !RecoverSpiritBehaviour) {
        return;
    }
    ResurrectionTimer += deltaTime * RecoverSpiritBehaviour->ResurrectMultiplier();
    // ResurrectTime() is taken as the time left, so subtracting gives the elapsed part. With a
    // full time of 10 and 5 left, the server stands at 5: a local timer of 4 is more than 0.5
    // behind and jumps to 5, one of 4.7 is kept. A timer ahead of the server is not pulled back.
    const float server = resurrectTime - RecoverSpiritBehaviour->ResurrectTime();
    if (server - ResurrectionTimer > CatchUp) {
        ResurrectionTimer = server;
    }
    if (Resurrection && resurrectTime > 0) {
        Resurrection->setFillAmount(ResurrectionTimer / resurrectTime);
    }
}

// --- Panel

void TopHUDPlayersPanel::Start() {
    StartCoroutine(Run());
}

Engine::Task<> TopHUDPlayersPanel::Run() {
    co_await Engine::WaitForSeconds(StartWait);
    while (!GameSession::Instance()) {
        co_await Engine::NextFrame();
    }
    // The loop also ends if the session goes away, which is why it is fetched and tested again
    // below.
    while (GameSession::Instance() && GameSession::Instance()->State.Get() < GameSessionState::InProgress) {
        co_await Engine::NextFrame();
    }
    GameSession* session = GameSession::Instance();
    if (!session || session->LocalGameModeType.Get() != GameModeType::Team || !Player::My()) {
        gameObject().SetActive(false);
        co_return;
    }
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
    if (_canvasGroup) {
        Engine::Tweens::FadeTo(*_canvasGroup, 1, FadeIn);
    }
    // Needed before InitItem, because Bind stores it as the full timer.
    _resurrectTime = SpiritResurrectTime();
    // A copy: binding may not change the list, but the walk must not depend on it.
    const auto players = session->SessionPlayers().AllPlayers();
    for (SessionAvatar* avatar : players) {
        // Session avatars that are not a Player get no item. The walk happens once, so a player
        // added later needs an InitItem call of their own.
        if (auto* player = dynamic_cast<Player*>(avatar)) {
            InitItem(*player);
        }
    }
}

void TopHUDPlayersPanel::InitItem(Player& player) {
    const bool ally = Team::Same(&player, Player::My());
    const auto& items = ally ? _allyItems : _enemyItems;
    const int index = player.ColorIndex.Get();
    if (index < 0) {
        return;
    }
    TopHUDPlayersPanelItem* item = ListExtensions::TryGetElementById(items, index).Get();
    if (item) {
        item->Bind(player, _resurrectTime);
    }
}

void TopHUDPlayersPanel::UpdateItems(const std::vector<Engine::Ref<TopHUDPlayersPanelItem>>& items) {
    for (const auto& item : items) {
        if (item) {
            item->Progress(Engine::Time::deltaTime(), _resurrectTime);
        }
    }
}

// Runs even while Run is still waiting; until Bind succeeds, an item's IsActive is false and
// Progress returns at once.
void TopHUDPlayersPanel::Update() {
    UpdateItems(_allyItems);
    UpdateItems(_enemyItems);
}

} // namespace VT::Hud
