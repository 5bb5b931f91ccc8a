/*
 * Fills the versus screen shown before a duel and times its steps. StartUp is one long coroutine:
 * it waits for the session and game mode, shows the arena, waits for the loading screen and black
 * overlay to clear, then plays the animations and hands each duellist to a panel. Each panel runs
 * its own wait for the player's skin before it fills in names, icons and gems. Update works apart
 * from that sequence and only keeps the session state and the countdown text current. Sessions and
 * players can disappear during any wait, so they are looked up again afterwards.
 */
#include "match/flow/duel/DuelLobby.h"

#include "app/GameplayScene.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/ViewRecords.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/session/Player.h"

#include <cmath>
#include <string>

namespace VT {

namespace {

namespace Skins = DataContainers::Customization;

// Also accepts a null sprite, which hides the gem object, so callers can pass the result of a
// failed lookup straight in.
void ShowGem(Engine::Image* gem, std::shared_ptr<Engine::Sprite> sprite) {
    if (!gem) {
        return;
    }
    gem->setSprite(sprite);
    // A rarity without a gem shows none.
    gem->gameObject().SetActive(sprite != nullptr);
}

} // namespace

void DuelLobbyPlayerPanel::Initialize(Player* player) {
    StartCoroutine(WaitForReady(Engine::Ref<Player>(player)));
}

// Takes a Ref rather than a raw pointer because the player may be gone by the time the wait ends.
Engine::Task<> DuelLobbyPlayerPanel::WaitForReady(Engine::Ref<Player> player) {
    // A lost player also ends the wait, otherwise the coroutine would never finish; the check
    // after it tells the two outcomes apart.
    Engine::WaitUntil skin([player] { return !player || !player->SkinId.Get().empty(); });
    co_await skin;
    if (!player) {
        co_return;
    }
    if (_nicknameText) {
        _nicknameText->setText(player->Nickname());
    }
    const std::string skinId = player->SkinId.Get();
    if (const auto meta = MetaRegistryData::GetSkinCardMetaById(skinId)) {
        if (_skinImage) {
            _skinImage->setSprite(meta->Icon);
        }
        if (_skinNameText) {
            _skinNameText->setText(Localization::GetText(meta->NameId));
        }
    }
    // These records are needed for the rarities and for the weapon's card id. Each asset may be
    // absent, and a null record simply leads to no gem.
    const auto customization = MetaRegistryData::CustomizationServerData();
    std::shared_ptr<Skins::SkinServerData> weapon;
    std::shared_ptr<Skins::SkinServerData> body;
    if (customization) {
        weapon = customization->StuffAsset ? customization->StuffAsset->Get(player->WeaponId.Get()) : nullptr;
        body = customization->BodiesAsset ? customization->BodiesAsset->Get(skinId) : nullptr;
        // A recolour shows the gem of the skin it recolours.
        if (body && !body->BaseSkinId.empty()) {
            // Only the gem follows the base skin; the icon and name above stay those of the
            // recolour. If the base is not found, body becomes null and the gem is hidden.
            body = customization->BodiesAsset->Get(body->BaseSkinId);
        }
    }
    std::string weaponNameId;
    if (const auto weaponMeta = weapon ? MetaRegistryData::GetSkinCardMetaById(weapon->Id) : nullptr) {
        if (_weaponImage) {
            _weaponImage->setSprite(weaponMeta->Icon);
        }
        weaponNameId = weaponMeta->NameId;
    }
    const auto* gems = _skinCardViewResources.get();
    ShowGem(_skinGemImage.Get(), gems && body ? gems->GetGemSpriteForRarity(body->Rarity) : nullptr);
    ShowGem(_weaponGemImage.Get(), gems && weapon ? gems->GetGemSpriteForRarity(weapon->Rarity) : nullptr);
    KLogger::Log("WEAPON ID = " + weaponNameId);
    if (_weaponNameText) {
        _weaponNameText->setText(Localization::GetText(weaponNameId));
    }
    // Set even when some records or widgets were absent: it means the fill has run, not that each
    // part was found.
    _filled = true;
}

bool DuelLobby::Covered() {
    const std::function<float()>& alpha = *_blackOverlayAlpha;
    // Exactly 0.05 still counts as covered and 0.04 does not. The negated comparison also treats a
    // NaN opacity as covered.
    return alpha && !(alpha() < ClearOverlayAlpha);
}

void DuelLobby::Start() {
    StartCoroutine(StartUp());
}

void DuelLobby::Trigger(const Engine::Ref<Engine::Animator>& animator, const char* name) {
    if (Engine::Animator* live = animator.Get()) {
        live->SetTrigger(name);
    }
}

void DuelLobby::Test() {
    Trigger(_lobbyAnimator, "Appear");
    Trigger(_playersAppearAnimator, "PlayersAppear");
    Trigger(_lobbyAnimator, "Ready");
}

// The order matters: the object is switched off before anything is shown if this is not a duel or
// the match is already running, and LobbyLoaded fires only past both checks.
Engine::Task<> DuelLobby::StartUp() {
    Engine::WaitUntil ready([] { return Player::My() && GameSession::Instance(); });
    co_await ready;
    if (GameSession::Instance()->State.Get() >= GameSessionState::InProgress) {
        // Entered a running duel: no lobby.
        gameObject().SetActive(false);
        co_return;
    }
    // The game mode arrives separately from the session, so IsDuel must not be asked before the
    // flag is set. Losing the session ends the wait too, hence the null check below.
    Engine::WaitUntil modeSent(
        [] { return !GameSession::Instance() || GameSession::Instance()->IsGameModeTypeSend.Get(); });
    co_await modeSent;
    GameSession* session = GameSession::Instance();
    if (!session || !GameModeType::IsDuel(session->LocalGameModeType.Get())) {
        gameObject().SetActive(false);
        co_return;
    }
    // The arena is decoration: with no remembered map or no matching record, the background and
    // name keep what they had and the sequence goes on.
    if (const std::optional<std::string> map = LobbyMapRemember::GetMapOnce(); map && _loadingViewData) {
        if (const DataContainers::ScenesLoadingBG* bg = _loadingViewData->GetSceneLoadingBG(*map)) {
            if (_levelBackground) {
                _levelBackground->setSprite(bg->Background);
            }
            if (_levelName) {
                _levelName->setText(Localization::GetText(bg->FriendlyLocationName));
            }
        }
    }
    LobbyLoaded.Invoke();
    Trigger(_lobbyAnimator, "Appear");
    // The loading screen closes first.
    if (const Engine::GameObject* view = Engine::GameObject::Find(LoadingViewName);
        view && view->transform().childCount() > 0) {
        // The first child stands for the loading screen's content. Holding it by Ref lets the wait
        // end when the content is destroyed as well as when it is deactivated.
        Engine::Ref<Engine::GameObject> content(view->transform().GetChild(0)->gameObject());
        Engine::WaitUntil closed([content] { return !content || !content->activeInHierarchy(); });
        co_await closed;
    }
    Engine::WaitUntil uncovered([] { return !Covered(); });
    co_await uncovered;
    co_await Engine::WaitForSeconds(0.2);
    // The versus animation is held until the session leaves Created, the state in which Update
    // shows the seconds left.
    Engine::WaitUntil started([] {
        const GameSession* s = GameSession::Instance();
        return !s || s->State.Get() != GameSessionState::Created;
    });
    co_await started;
    KLogger::Log("Playing VS animation");
    for (const auto& object : _objectsToActivate) {
        if (object) {
            object->SetActive(true);
        }
    }
    Trigger(_playersAppearAnimator, "PlayersAppear");
    Trigger(_lobbyAnimator, "Ready");
    co_await Engine::WaitForSeconds(0.1);
    if (_selfPanel) {
        _selfPanel->Initialize(Player::My());
    }
    // The opponent may join later than the local player, so the own panel is filled first and this
    // wait has no time limit.
    Engine::WaitUntil opponent([] {
        GameSession* s = GameSession::Instance();
        return !s || !Player::My() || s->SessionPlayers().GetAliveEnemiesCount(Player::My()) > 0;
    });
    co_await opponent;
    session = GameSession::Instance();
    if (!session || !Player::My()) {
        co_return;
    }
    const ISessionPlayers::Avatars enemies = session->SessionPlayers().MyAliveEnemies();
    if (_enemyPanel && !enemies.empty()) {
        // An avatar that is not a Player casts to null, and WaitForReady then returns without
        // filling the panel.
        _enemyPanel->Initialize(dynamic_cast<Player*>(enemies.front()));
    }
    // The delay counts from the moment the opponent is handed to its panel, 6 s by default. Only
    // the canvas is disabled, so the object and its coroutines stay active.
    co_await Engine::WaitForSeconds(_turnOffDelay);
    if (auto* canvas = GetComponent<Engine::Canvas>()) {
        canvas->setEnabled(false);
    }
}

void DuelLobby::Update() {
    const GameSession* session = GameSession::Instance();
    // Update can run before StartUp has learned the mode, so it makes its own check.
    if (!session || !GameModeType::IsDuel(session->LocalGameModeType.Get())) {
        return;
    }
    _state = session->State.Get();
    if (_state == GameSessionState::Created && _timerText) {
        // The fraction is dropped, so 4.9 s left shows as 4.
        _timerText->setText(std::to_string(static_cast<int>(std::trunc(session->RemainCreatedDuration.Get()))));
    }
}

} // namespace VT
