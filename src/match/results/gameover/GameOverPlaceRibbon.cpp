/*
 * Shows one player's result on a ribbon and animates it in and out. ShowFFA and ShowTeam gather
 * who is shown and meet in Show, which fills either the full layout or the small one with its kill
 * reason and then calls PlayAnimation. The tween sequence built there starts the footer coroutine,
 * which on the full ribbon goes on to count up the kills. Listeners hear OnAnimationComplete when
 * the entrance ends and OnHided after Hide or ForceHide. A new show stops the coroutines and the
 * sequence of the one before.
 */
#include "match/results/gameover/GameOverPlaceRibbon.h"

#include "data/localization/Localization.h"
#include "data/records/CardServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"
#include "match/results/ResultsMenuHooks.h"
#include "match/results/gameover/GameOverPlaceWindow.h"
#include "match/session/Player.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <array>

namespace VT {

namespace {

// "{0}" and "{1}" of the text replaced by the two arguments.
std::string Format(const std::string& text, const std::string& first, const std::string& second) {
    std::string result = HudText::Format(text, first);
    constexpr std::string_view placeholder = "{1}";
    for (std::size_t at = result.find(placeholder); at != std::string::npos;
         at = result.find(placeholder, at + second.size())) {
        result.replace(at, placeholder.size(), second);
    }
    return result;
}

// This helper and the ones below skip an element that is not there, which lets the show code set
// parts without testing each one.
void SetActive(const Engine::Ref<Engine::Image>& image, bool active) {
    if (Engine::Image* live = image.Get()) {
        live->gameObject().SetActive(active);
    }
}

void SetActive(const Engine::Ref<Engine::Text>& text, bool active) {
    if (Engine::Text* live = text.Get()) {
        live->gameObject().SetActive(active);
    }
}

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* live = text.Get()) {
        live->setText(value);
    }
}

void SetSprite(const Engine::Ref<Engine::Image>& image, std::shared_ptr<Engine::Sprite> sprite) {
    if (Engine::Image* live = image.Get()) {
        live->setSprite(std::move(sprite));
    }
}

// An empty ability name counts as the environment too, so a death reported without an ability
// still gets a reason.
bool IsEnvironment(const std::string& ability) {
    return ability.empty() || ability == "Lava" || ability == "cheats";
}

// Empty when there is no profile or no current model.
std::string LocalUserId() {
    const Profile* profile = Profile::Instance();
    const auto model = profile ? profile->CurrentProfile() : nullptr;
    return model ? model->UserId : std::string();
}

} // namespace

void GameOverPlaceRibbon::Awake() {
    // May be absent: PlayAnimation and the hide methods then go on without the alpha changes.
    _canvasGroup = gameObject().GetComponent<Engine::CanvasGroup>();
    PrepareParams();
}

// A null player still gives a ribbon, with empty names and avatar index 0. The test for an empty
// id keeps such a ribbon from passing as the local user's when LocalUserId is empty as well.
void GameOverPlaceRibbon::ShowFFA(PlaceRibbonType type, std::int32_t place, Player* player,
                                  const std::string& abilityName, std::int32_t killCount) {
    const std::string userId = player ? player->UserId() : std::string();
    Show(type, place,
         {userId, player ? player->Nickname() : std::string(), player ? player->AvatarId.Get() : 0,
          !userId.empty() && userId == LocalUserId()},
         abilityName, killCount, false);
}

void GameOverPlaceRibbon::ShowFFA(PlaceRibbonType type, std::int32_t place, const std::string& userId,
                                  const std::string& nickname, std::int32_t avatarIndex, std::int32_t killCount,
                                  const std::string& abilityName, bool fromEditor) {
    // fromEditor forces the local user's wording whatever the id is.
    Show(type, place, {userId, nickname, avatarIndex, fromEditor || userId == LocalUserId()}, abilityName, killCount,
         false);
}

// Gathers the same data as the free-for-all form; the final true makes Show use the victory and
// defeat wording instead of a place.
void GameOverPlaceRibbon::ShowTeam(PlaceRibbonType type, std::int32_t place, Player* player,
                                   const std::string& abilityName, std::int32_t killCount) {
    const std::string userId = player ? player->UserId() : std::string();
    Show(type, place,
         {userId, player ? player->Nickname() : std::string(), player ? player->AvatarId.Get() : 0,
          !userId.empty() && userId == LocalUserId()},
         abilityName, killCount, true);
}

void GameOverPlaceRibbon::Show(PlaceRibbonType type, std::int32_t place, const Shown& who,
                               const std::string& abilityName, std::int32_t killCount, bool team) {
    _placeRibbonType = type;
    _killCount = killCount;
    _killCounter = 0;
    const auto avatars = RecordsRegistryData::AvatarList();
    const auto avatar = avatars ? avatars->GetAvatar(who.AvatarIndex) : nullptr;
    // The local user's clan, whoever the ribbon shows.
    const auto& clanName = ResultsMenuHooks::Current().CurrentClanName;
    const std::string guild = clanName ? clanName() : std::string();
    // The type alone picks the layout. The place number is read only for the small ribbon.
    const bool full = type == PlaceRibbonType::FirstPlace;
    if (_fullUI) {
        _fullUI->SetActive(full);
    }
    if (_minUI) {
        _minUI->SetActive(!full);
    }
    if (full) {
        SetSprite(_fullRibbonUI, _firstRibbon);
        SetSprite(_fullAvatarUI, avatar);
        SetSprite(_fullBadgeUI, _firstBadge);
        // A team win has one fixed text and the local user another. For someone else the nickname
        // first goes into _championWithNicknameFormat, and that result then goes into the
        // localized sentence.
        SetText(_fullPlaceUI, team ? Localization::GetText("HUD_ENDGAME_TXT_VICTORY")
                              : who.Self ? Localization::GetText("HUD_ENDGAME_TXT_CHAMPION")
                                         : HudText::Format(Localization::GetText("HUD_ENDGAME_TXT_VICTORYSPEC"),
                                                           HudText::Format(_championWithNicknameFormat, who.Nickname)));
        SetText(_fullPlayerNameUI, who.Nickname);
        SetText(_fullGuildNameUI, guild);
        SetText(_fullKillTitleUI, "<sprite=0>" + Localization::GetText("HUD_ENDGAME_TXT_COMBO"));
        // The real count is not written here: AnimateKillCount raises the label from 0 once the
        // ribbon has faded in.
        SetText(_fullKillCountUI, "0");
        PlayAnimation(true);
        return;
    }
    std::shared_ptr<Engine::Sprite> badge;
    // For this type place 2 takes _secondThirdBadge and any other place _otherBadge. Team ribbons
    // and the Other type keep a null badge.
    if (!team && type == PlaceRibbonType::SecondThirdPlace) {
        badge = place == 2 ? _secondThirdBadge : _otherBadge;
    }
    SetActive(_minBadgeUI, !team && place <= 3);
    SetSprite(_minBadgeUI, badge);
    SetSprite(_minRibbonUI, team || type == PlaceRibbonType::Other ? _otherRibbon : _secondThirdRibbon);
    // Each show replaces what the last one hid.
    SetActive(_minAvatarUI, true);
    SetActive(_minProfileFrameUI, true);
    SetActive(_minPlayerNameUI, true);
    SetActive(_minGuildNameUI, true);
    if (_minVoidtideUI) {
        _minVoidtideUI->SetActive(false);
    }
    SetSprite(_minAvatarUI, avatar);
    SetText(_minPlaceUI, team ? Localization::GetText("HUD_ENDGAME_TXT_LOSE")
                              : GameOverPlaceWindow::PlaceLine(place, _placeFormat));
    SetText(_minPlayerNameUI, who.Nickname);
    SetText(_minGuildNameUI, guild);
    // Switched off before ShowKillReason, which turns it on for a melee kill only; otherwise a
    // reused ribbon would keep the icon of its last show.
    SetActive(_minMeleeSpriteUI, false);
    ShowKillReason(who, abilityName, team);
    PlayAnimation(false);
}

// Tries three cases in order: melee, environment, then a card. The first two return early, so
// their names never reach the card lookup.
void GameOverPlaceRibbon::ShowKillReason(const Shown& who, const std::string& abilityName, bool team) {
    const std::string nickname = HudText::Format(_killedWithNicknameFormat, who.Nickname);
    const std::string killed = Localization::GetText("HUD_ENDGAME_TXT_KILLED");
    // Melee may be reported under either of these names; both lead to the same text and icon.
    if (abilityName == "Melee" || abilityName == "200045") {
        SetActive(_minMeleeSpriteUI, true);
        SetText(_minKilledWithUI, Format(killed, nickname, Localization::GetText("CAST_NAME_MELEE")));
        return;
    }
    if (IsEnvironment(abilityName)) {
        if (_minVoidtideUI) {
            _minVoidtideUI->SetActive(true);
        }
        // For the local user the portrait, names and ability icon give way to a single environment
        // sentence. For anyone else they are left alone and the usual sentence names the voidtide
        // as the cause.
        if (who.Self) {
            SetActive(_minAvatarUI, false);
            SetActive(_minProfileFrameUI, false);
            SetActive(_minPlayerNameUI, false);
            SetActive(_minGuildNameUI, false);
            SetActive(_minAbilitySpriteUI, false);
            SetActive(_minAbilityFrameUI, false);
            SetText(_minKilledWithUI, HudText::Format(Localization::GetText("HUD_DIEREASON_ENVIRONMENT"), who.Nickname));
        } else {
            SetText(_minKilledWithUI, Format(killed, nickname, Localization::GetText("HUD_VOIDTIDE_KILLREASON")));
        }
        return;
    }
    // The ability may be a card id or already a name id. A known card id is turned into its name
    // id; anything else is used as it stands, so the text and the search below work for both.
    std::string nameId = abilityName;
    if (const auto card = RegistryData::GetDataById<DataContainers::WeaponCardServerData>(abilityName)) {
        nameId = card->NameId();
    }
    SetText(_minKilledWithUI, Format(killed, nickname, Localization::GetText(nameId)));
    // In team mode the icon is hidden until a card is found below, so an unknown ability shows
    // text without it. The parent is activated because a child cannot be seen under an inactive
    // one.
    if (team) {
        if (Engine::Image* icon = _minAbilitySpriteUI.Get()) {
            if (Engine::Transform* parent = icon->transform().parent()) {
                parent->gameObject().SetActive(true);
            }
        }
        SetActive(_minAbilitySpriteUI, false);
    } else {
        SetActive(_minAbilitySpriteUI, true);
        SetActive(_minAbilityFrameUI, true);
    }
    // The search goes by name id, since the ability may not have been a card id. If several cards
    // share the name, the first in the list supplies the icon and frame.
    for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
        if (!card || card->NameId() != nameId) {
            continue;
        }
        const auto meta = RecordsRegistryData::GetCardMetaDataById(card->Id);
        SetSprite(_minAbilitySpriteUI, meta ? meta->Sprite : nullptr);
        const std::array<const std::shared_ptr<Engine::Sprite>*, 4> frames{&_commonFrame, &_rareFrame, &_epicFrame,
                                                                          &_legendaryFrame};
        // The rarity is an index into the four frames, so 2 picks _epicFrame. A negative value
        // becomes a huge unsigned number, so the one upper bound test rejects it as well and the
        // frame is cleared.
        const auto rarity = static_cast<std::size_t>(card->Rarity());
        SetSprite(_minAbilityFrameUI, rarity < frames.size() ? *frames[rarity] : nullptr);
        if (team) {
            SetActive(_minAbilitySpriteUI, true);
            SetActive(_minAbilityFrameUI, true);
        }
        return;
    }
}

// ---- animation ----

void GameOverPlaceRibbon::PlayAnimation(bool full) {
    // Without this a kill count still running from the last show would go on writing into the
    // label, and the old sequence would animate against the new one.
    StopAllCoroutines();
    Engine::Tweens::Kill(this);
    auto sequence = Engine::Sequence::Create();
    // Held until every step is in place; Play at the end starts it.
    sequence->Pause();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(0);
        sequence->Append(Engine::Tweens::FadeTo(*group, _ribbonShowAlpha, _ribbonShowDuration));
    } else {
        // An interval as long as the fade keeps the later steps at the same times when there is no
        // canvas group.
        sequence->AppendInterval(_ribbonShowDuration);
    }
    Engine::Ref<GameOverPlaceRibbon> self(this);
    Engine::Ref<Engine::CanvasGroup> footer = full ? _fullFooterCanvasGroup : _minFooterCanvasGroup;
    if (Engine::CanvasGroup* live = footer.Get()) {
        // Set now because the footer's own fade starts only after the ribbon has appeared.
        live->setAlpha(GetParam("FadeInFooter").InitValue);
    }
    // Runs once the ribbon's fade is over. If the ribbon is gone or inactive by then, the footer
    // fade and the kill count are both skipped.
    sequence->AppendCallback([self, footer, full] {
        if (GameOverPlaceRibbon* ribbon = self.Get(); ribbon && ribbon->gameObject().activeInHierarchy()) {
            ribbon->StartCoroutine(ribbon->FadeInFooter(footer, full));
        }
    });
    // The title's and the place label's entrance, and the stripes' crossing, which ends the animation.
    const Engine::Ref<Engine::Text>& title = full ? _fullPlaceUI : _minPlaceUI;
    if (Engine::Text* label = title.Get()) {
        const Engine::Vector3 scale = label->transform().localScale();
        label->transform().setLocalScale(scale * (full ? _fullPlaceStartScale : _minPlaceStartScale));
        // Inserted at time 0, so the label shrinks or grows back to its scale beside the fade;
        // appending would make it wait for the steps before it.
        sequence->Insert(0, Engine::Tweens::ScaleTo(label->transform(), scale,
                                                    full ? _fullPlaceEndScaleDuration : _minPlaceEndScaleDuration));
    }
    const float stripes = full ? _fullStripesDuration : _minStripesDuration;
    // The sequence already lasts _ribbonShowDuration here, so only the remainder is added. With
    // stripes of 1.5 seconds and a fade of 0.5, the interval is 1.0 and the end falls at 1.5;
    // shorter stripes add nothing.
    if (stripes > _ribbonShowDuration) {
        sequence->AppendInterval(stripes - _ribbonShowDuration);
    }
    sequence->OnComplete([self] {
        if (GameOverPlaceRibbon* ribbon = self.Get()) {
            ribbon->OnAnimationComplete.Invoke(ribbon);
        }
    });
    // Ties the sequence to this ribbon, which is how the Kill at the top finds it on the next
    // show.
    sequence->SetTarget(this);
    sequence->Play();
}

// The footer is taken by value because the coroutine outlives the callback that starts it.
Engine::Task<> GameOverPlaceRibbon::FadeInFooter(Engine::Ref<Engine::CanvasGroup> footer, bool thenCount) {
    const float delay = GetParam("FooterAppearDelay").Duration;
    if (delay > 0) {
        co_await Engine::WaitForSeconds(delay);
    }
    if (Engine::CanvasGroup* live = footer.Get()) {
        const Parameter fade = GetParam("FadeInFooter");
        // Not awaited, so on the full ribbon the count begins together with this fade.
        Engine::Tweens::FadeTo(*live, fade.TargetValue, fade.Duration);
    }
    if (thenCount) {
        co_await AnimateKillCount();
    }
}

Engine::Task<> GameOverPlaceRibbon::AnimateKillCount() {
    _killCounter = 0;
    SetText(_fullKillCountUI, "0");
    const float interval = GetParam("KillCountInterval").Duration;
    // One kill is added per interval, so a count of 3 takes three intervals and a count of 0
    // leaves the label at 0.
    while (_killCounter < _killCount) {
        co_await Engine::WaitForSeconds(interval);
        ++_killCounter;
        SetText(_fullKillCountUI, std::to_string(_killCounter));
    }
}

// The small ribbon slides sideways while it fades; the full one only fades. OnHided comes when the
// fade is over, not when the slide is.
void GameOverPlaceRibbon::Hide() {
    const bool full = _placeRibbonType == PlaceRibbonType::FirstPlace;
    if (!full && _minUI) {
        const Parameter move = GetParam("MoveXMinRibbon");
        Engine::Vector3 at = _minUI->transform().localPosition();
        at.x = move.TargetValue;
        Engine::Tweens::LocalMoveTo(_minUI->transform(), at, move.Duration);
    }
    const Parameter fade = GetParam(full ? "FadeOutFullRibbon" : "FadeOutMinRibbon");
    Engine::Ref<GameOverPlaceRibbon> self(this);
    // Shared by the immediate and the faded path. It holds a reference because the ribbon may be
    // destroyed during the fade.
    auto done = [self] {
        GameOverPlaceRibbon* ribbon = self.Get();
        if (!ribbon) {
            return;
        }
        ribbon->StopAllCoroutines();
        if (Engine::GameObject* small = ribbon->_minUI.Get()) {
            Engine::Vector3 at = small->transform().localPosition();
            // Undoes the sideways slide, so the next small ribbon appears in its place again.
            at.x = 0;
            small->transform().setLocalPosition(at);
        }
        ribbon->OnHided.Invoke(ribbon);
    };
    Engine::CanvasGroup* group = _canvasGroup.Get();
    // With nothing to fade, or no time to do it in, the ribbon is finished on the spot and
    // listeners hear OnHided before Hide returns.
    if (!group || fade.Duration <= 0) {
        if (group) {
            group->setAlpha(fade.TargetValue);
        }
        done();
        return;
    }
    Engine::Tweens::FadeTo(*group, fade.TargetValue, fade.Duration)->OnComplete(done);
}

// Hides without a tween, so OnHided is raised within the call. The full ribbon's fade target
// serves as the final alpha for both layouts.
void GameOverPlaceRibbon::ForceHide() {
    StopAllCoroutines();
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) {
        group->setAlpha(GetParam("FadeOutFullRibbon").TargetValue);
    }
    OnHided.Invoke(this);
}

} // namespace VT
