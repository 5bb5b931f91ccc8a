/*
 * Fills and runs the end screen of a duel. Init picks the header, finds the opponent, fills both
 * panels, writes the score comment and asks the profile service about a human opponent, whose
 * answer comes back later through a callback. Show hands the comment key that Init stored to the
 * info panel and starts the coroutine that reveals the window, so Init has to run first. Hide
 * tells the listeners and then destroys the object.
 */
#include "match/results/gameover/DuelGameOverPlaceWindow.h"

#include "app/audio/UISound.h"
#include "backend/client/ServiceManager.h"
#include "core/util/StringExtensions.h"
#include "data/localization/Localization.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/InfoPanel.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/views/GameOverResultWindow.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "profile/model/Profile.h"
#include "profile/model/ShortProfileModel.h"
#include "profile/service/ProfileService.h"

namespace VT {

namespace {

// Null stands for no player, no agent and an agent of another type alike, so callers test a single
// pointer.
Gameplay::Model::DamageAgent* DuellistAgent(const Player* player) {
    return player ? dynamic_cast<Gameplay::Model::DamageAgent*>(player->DamageAgent.Get()) : nullptr;
}

// The gem of a skin's rarity, read from its base skin when it has one.
std::shared_ptr<Engine::Sprite> RarityGem(const std::string& skinId,
                                          const DataContainers::SkinCardViewResources* resources) {
    using DataContainers::Customization::SkinServerData;
    auto skin = RegistryData::GetDataById<SkinServerData>(skinId);
    // Only one step is taken: a base skin's own base is not followed. If the base id has no
    // record, skin turns null and there is no gem, rather than a fall back to the first skin's
    // rarity.
    if (skin && !skin->GetBaseSkinId().empty()) {
        skin = RegistryData::GetDataById<SkinServerData>(skin->GetBaseSkinId());
    }
    return skin && resources ? resources->GetGemSpriteForRarity(skin->GetRarity()) : nullptr;
}

} // namespace

// ---- DuelResultPlayerContainer ----

void DuelResultPlayerContainer::Init(Player* player) {
    // The window passes null when it found no opponent. The panel then keeps its look and its user
    // id stays empty.
    if (!player) {
        return;
    }
    _player = player;
    // Kept as a string so that a late profile reply can be matched to this panel without reaching
    // for the player object.
    _userId = player->UserId();
    ShowSkin(player->SkinId.Get(), _skin.Get(), _recolorName.Get(), _recolorRarityIcon.Get());
    // Stays empty when the renderer is missing, is of another type or reports nothing in hand; the
    // default weapon is shown then.
    std::string weapon;
    if (const auto* renderer = dynamic_cast<const RendererManager*>(player->RendererManager.Get())) {
        weapon = renderer->CurrentStuff();
    }
    ShowSkin(weapon.empty() ? std::string(DefaultWeapon) : weapon, _staff.Get(), _staffName.Get(),
             _staffRarityIcon.Get());
    if (Engine::Text* nickname = _nickName.Get()) {
        nickname->setText(player->Nickname());
    }
    ResultAddFriendButton* addFriend = _playerAddFriendHandler.Get();
    if (!addFriend) {
        return;
    }
    // The window asks for no profile when the opponent is a bot, so the button gets its final look
    // here. The match id comes from the stored preferences, with "error" as the fallback.
    if (player->IsBot()) {
        addFriend->SetFakeProfile(player->Nickname(), Engine::PlayerPrefs::GetString(FoundMatchIdKey, "error"));
    } else {
        // A real duellist's button waits for the profile the window asks for.
        addFriend->SetEmptyProfile();
    }
}

// The button gets its own shared copy, so it does not depend on how long the reply list lives.
void DuelResultPlayerContainer::SetProfile(const ShortProfileModel& profile) {
    if (ResultAddFriendButton* addFriend = _playerAddFriendHandler.Get()) {
        addFriend->SetProfile(std::make_shared<ShortProfileModel>(profile));
    }
}

void DuelResultPlayerContainer::ShowSkin(const std::string& skinId, Engine::Image* icon, Engine::Text* name,
                                         Engine::Image* gem) {
    // A skin without metadata leaves the icon and name as they were. The gem is worked out
    // separately and is switched off when no sprite is found.
    if (const auto meta = MetaRegistryData::GetSkinCardMetaById(skinId)) {
        if (icon) {
            icon->setSprite(meta->Icon);
        }
        if (name) {
            name->setText(Localization::GetText(meta->NameId));
        }
    }
    if (gem) {
        std::shared_ptr<Engine::Sprite> sprite = RarityGem(skinId, _skinCardViewResources.get());
        // The test has to come before the move on the next line, which empties sprite.
        gem->setEnabled(sprite != nullptr);
        gem->setSprite(std::move(sprite));
    }
}

// Polls the agent and rewrites the text only when the amulet change differs from the last one
// seen, so the label follows a value that arrives after Init.
void DuelResultPlayerContainer::Update() {
    const Gameplay::Model::DamageAgent* agent = DuellistAgent(_player.Get());
    if (!agent || agent->AmuletsChange.Get() == _currentAmuletsCount) {
        return;
    }
    _currentAmuletsCount = agent->AmuletsChange.Get();
    if (Engine::Text* amulets = _amuletsCount.Get()) {
        amulets->setText(std::to_string(_currentAmuletsCount));
    }
}

// ---- DuelGameOverPlaceWindow ----

std::optional<DuelGameOverPlaceWindow::Comment>
DuelGameOverPlaceWindow::CommentOf(std::int32_t mine, std::optional<std::int32_t> enemy, bool suddenDeath) {
    // No opponent score means no comment at all. That differs from a comment with an empty key,
    // which still names a side but shows blank text: 1:0 gives an empty key on the victory side,
    // while 1:1 or 0:0 gives nothing.
    if (!enemy) {
        return std::nullopt;
    }
    const std::int32_t theirs = *enemy;
    if (mine == 2 && theirs == 0) {
        return Comment{"HUD_ENDGAME_TXT_WIN1", true};
    }
    // At 2:1 sudden death selects WIN3 and a normal end WIN4; the mirrored 1:2 below selects COMF3
    // or COMF4 in the same way.
    if (mine == 2 && theirs == 1) {
        return Comment{suddenDeath ? "HUD_ENDGAME_TXT_WIN3" : "HUD_ENDGAME_TXT_WIN4", true};
    }
    if (mine == 1 && theirs == 0) {
        return Comment{"", true};
    }
    if (mine == 1 && theirs == 2) {
        return Comment{suddenDeath ? "HUD_ENDGAME_TXT_COMF3" : "HUD_ENDGAME_TXT_COMF4", false};
    }
    if (mine == 0 && (theirs == 1 || theirs == 2)) {
        return Comment{"", false};
    }
    return std::nullopt;
}

void DuelGameOverPlaceWindow::Init() {
    if (Profile::HardTutorialIsActive()) {
        if (Engine::Image* addFriend = _addFriendButton.Get()) {
            addFriend->setEnabled(false);
        }
    }
    Player* my = Player::My();
    // Survival alone decides the header, not the score. Without a local player the defeat header
    // is shown.
    const bool alive = my && my->IsAlive();
    if (Engine::GameObject* victory = _topUIVictory.Get()) {
        victory->SetActive(alive);
    }
    if (Engine::GameObject* defeat = _topUIDefeat.Get()) {
        defeat->SetActive(!alive);
    }
    if (DuelResultPlayerContainer* mine = _playerInfoContainer.Get()) {
        mine->Init(my);
    }
    Player* enemy = nullptr;
    if (GameSession* session = GameSession::Instance()) {
        // The first listed player who is not the local one counts as the opponent; other kinds of
        // session avatar are skipped by the cast.
        for (SessionAvatar* avatar : session->SessionPlayers().AllPlayers()) {
            auto* player = dynamic_cast<Player*>(avatar);
            if (player && player != my) {
                enemy = player;
                break;
            }
        }
    }
    if (DuelResultPlayerContainer* theirs = _enemyInfoContainer.Get()) {
        theirs->Init(enemy);
    }
    SetWinText(my, enemy);
    // Everything the window needs is filled by now. What follows only improves the add-friend
    // button, so a bot, a missing opponent or absent services can end Init here.
    if (!enemy || enemy->IsBot() || enemy->UserId().empty() || !ServiceManager::Instance()) {
        return;
    }
    if (ProfileService* service = ServiceManager::GetService<ProfileService>().Get()) {
        // The reply may come after Hide has destroyed the window, so the callback holds a
        // reference it can test instead of a bare this.
        Engine::Ref<DuelGameOverPlaceWindow> self(this);
        service->GetShortProfiles({enemy->UserId()},
                                  [self](bool success, const IProfileService::ShortProfileList& profiles) {
                                      if (DuelGameOverPlaceWindow* window = self.Get()) {
                                          window->ProfilesReceivedHandler(success, profiles);
                                      }
                                  });
    }
}

void DuelGameOverPlaceWindow::ProfilesReceivedHandler(bool success, const IProfileService::ShortProfileList& profiles) {
    DuelResultPlayerContainer* enemy = _enemyInfoContainer.Get();
    // On a failed or missing reply the button keeps the empty profile it got in Init.
    if (!success || !profiles || !enemy) {
        return;
    }
    for (const auto& profile : *profiles) {
        if (profile && StringExtensions::strcmpic(profile->UserId, enemy->UserId())) {
            enemy->SetProfile(*profile);
        }
    }
}

void DuelGameOverPlaceWindow::SetWinText(Player* player, Player* enemy) {
    // Kills and knock-downs weigh the same: one of each makes a score of 2.
    const auto score = [](const Gameplay::Model::DamageAgent& agent) {
        return agent.KillCount.Get() + agent.Knockdowns.Get();
    };
    // Both labels are blanked first because at most one is filled below, and none when the score
    // has no comment.
    for (Engine::Text* label : {_topUIWinText.Get(), _topUIDefeatText.Get()}) {
        if (label) {
            label->setText("");
        }
    }
    const Gameplay::Model::DamageAgent* mine = DuellistAgent(player);
    const Gameplay::Model::DamageAgent* theirs = DuellistAgent(enemy);
    const GameSession* session = GameSession::Instance();
    const std::optional<Comment> comment =
        CommentOf(mine ? score(*mine) : 0, theirs ? std::optional(score(*theirs)) : std::nullopt,
                  session && session->HadSuddenDeath);
    if (!comment) {
        return;
    }
    // Kept for Show, which reports it to the info panel. An empty key is not looked up and gives
    // blank text.
    _endGameStatus = comment->Status;
    if (Engine::Text* label = comment->Victory ? _topUIWinText.Get() : _topUIDefeatText.Get()) {
        label->setText(_endGameStatus.empty() ? std::string() : Localization::GetText(_endGameStatus));
    }
}

void DuelGameOverPlaceWindow::Show() {
    if (InfoPanel* info = InfoPanel::Instance()) {
        info->NotifyPlayerEndGameDuel(_endGameStatus);
    }
    // The object becomes active at once, but its inner window waits for the delay: 6 seconds in
    // the hard tutorial, 1.5 otherwise.
    gameObject().SetActive(true);
    StartCoroutine(ShowWithDelay(Profile::HardTutorialIsActive() ? 6.0F : 1.5F));
}

Engine::Task<> DuelGameOverPlaceWindow::ShowWithDelay(float delay) {
    using State = ResultsMenuHooks::BattleEndJingleState;
    const Player* my = Player::My();
    // Runs as a coroutine of its own and is not awaited, so it does not push back the window.
    // Place 0 gets the win jingle; another place, or no local player, gets the lose one.
    StartCoroutine(RunJingle(static_cast<std::int32_t>(my && my->Place.Get() == 0 ? State::Win : State::Lose), 1.08F));
    co_await Engine::WaitForSeconds(delay);
    if (Engine::CanvasGroup* background = _background.Get()) {
        Engine::Tweens::FadeTo(*background, BackgroundAlpha, 1);
    }
    if (Engine::GameObject* window = _window.Get()) {
        window->SetActive(true);
    }
    // Listeners are told before the second wait, so they do not depend on the sound, which follows
    // 2.5 seconds later: about 4 seconds after Show with the usual delay.
    OnShowed.Invoke();
    co_await Engine::WaitForSeconds(2.5F);
    if (UISound* sound = UISound::Instance()) {
        sound->PlayOneShot("ui_button_app");
    }
}

void DuelGameOverPlaceWindow::Hide() {
    for (const Engine::Ref<Engine::Image>& image : _proceedButton) {
        if (Engine::Image* live = image.Get()) {
            live->setColor(_pressedColor);
        }
    }
    // Listeners run while the window is still active and attached.
    OnHided.Invoke();
    gameObject().SetActive(false);
    // Detached first, so the parent has lost this child whenever the destruction takes effect.
    gameObject().transform().SetParent(nullptr, false);
    Engine::Object::Destroy(&gameObject());
}

} // namespace VT
