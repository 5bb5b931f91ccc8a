/*
 * Shows the modifiers on an observed player as a strip of icons with a duration ring, and the
 * extra ability as one separate icon. Activation events look up a picture by modifier id, then
 * raise the count on a shown rune, reuse a hidden icon or create another. Deactivation events hide
 * the icon again, so the strip works as a pool. A ring running out does not hide its icon; only
 * the matching event does. The build function wires both controllers into a player's row, and
 * their Init methods connect them to the match.
 */
#include "match/flow/spectator/ObserverEffects.h"

#include "core/util/IdHelper.h"
#include "data/records/CardServerData.h"
#include "data/records/GameModeType.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/Transform.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/session/GameSession.h"
#include "match/session/SessionAvatar.h"
#include "match/session/Team.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace VT {

namespace {

// Which card's picture shows each modifier; the runes take pictures of their own.
enum class RunePicture { None, Rage, Vitality, Mistery };

// CardId is read only when Rune is None; the rows for runes leave it empty.
struct EffectPicture {
    std::string_view ModifierId;
    std::string_view CardId;
    RunePicture Rune = RunePicture::None;
};

// The size must change together with the rows: too many rows do not compile, and too few leave
// blank entries that would enter the picture map under an empty id. A modifier without a row gets
// no icon at all. Several modifiers may share one card's picture.
constexpr std::array<EffectPicture, 39> EffectPictures = {{
    {"300031", "200033"},
    {"300032", "200038"},
    {"300034", "200037"},
    {"300033", "200008"},
    {"300030", "200022"},
    {"300060", "200022"},
    {"300029", "200027"},
    {"300026", "200018"},
    {"300027", "200018"},
    {"300025", "200018"},
    {"300007", "200029"},
    {"300008", "200003"},
    {"300022", "200031"},
    {"300035", "200024"},
    {"300019", "200028"},
    {"300061", "200028"},
    {"300057", "200051"},
    {"300011", "200005"},
    {"300018", "200005"},
    {"300053", "200047"},
    {"300015", "200017"},
    {"300013", "200011"},
    {"300062", "200011"},
    {"300009", "200035"},
    {"300010", "200035"},
    {"300039", "200035"},
    {"300006", "200025"},
    {"300004", "200023"},
    {"300002", "200012"},
    {"300059", "200012"},
    {"300001", "200021"},
    {"300058", "200021"},
    {"300075", "200014"},
    {"300028", {}, RunePicture::Rage},
    {"300052", {}, RunePicture::Rage},
    {"300017", {}, RunePicture::Vitality},
    {"300050", {}, RunePicture::Vitality},
    {"300021", {}, RunePicture::Mistery},
    {"300051", {}, RunePicture::Mistery},
}};

// Shown only once however often it is applied while shown.
constexpr std::string_view SingleIconModifier = "300022";

// A card without a record gives a null picture. Its modifier still gets an entry in the map, and
// so an icon.
std::shared_ptr<Engine::Sprite> CardPicture(std::string_view cardId) {
    const auto meta = RecordsRegistryData::GetCardMetaDataById(cardId);
    return meta ? meta->Sprite : nullptr;
}

// Without a session the answer is false, so rune icons are then hidden like the others.
bool ObservedTeamMatch() {
    const GameSession* session = GameSession::Instance();
    return session && session->LocalGameModeType.Get() == GameModeType::Team;
}

} // namespace

void SpectatorEffect::ActivateEffect(std::shared_ptr<Engine::Sprite> picture, float duration, bool isFriendly,
                                     const std::string& id) {
    // Icons are reused, and the old task would go on writing to the ring of the new effect.
    if (_durationTask.IsRunning()) {
        StopCoroutine(_durationTask);
    }
    EffectID = id;
    if (_effectImage) {
        _effectImage->setSprite(std::move(picture));
    }
    if (_durationImage) {
        _durationImage->setFillAmount(1);
        // The extra ability's ring keeps its own colour, whatever isFriendly says.
        if (!_isExtraAbility) {
            _durationImage->setColor(isFriendly ? _allyColor : _enemyColor);
        }
    }
    _fullDuration = duration;
    // Long and endless modifiers keep a full ring.
    if (duration > 0 && duration < 100 && gameObject().activeInHierarchy()) {
        // With the bounds above, 99.5 seconds runs a ring while 0 and 100 leave it full. The
        // object has to be active by now, which is why callers switch an icon on before activating
        // it.
        _durationTask = StartCoroutine(StartDurationTimer());
    }
    // On a rune's first showing the count is still 0 here; Show raises it right after this call.
    if (_runeCountText) {
        _runeCountText->setEnabled(_runeCount > 0);
    }
}

Engine::Task<> SpectatorEffect::StartDurationTimer() {
    float timer = _fullDuration;
    while (timer >= 0) {
        timer -= Engine::Time::deltaTime();
        if (_durationImage) {
            // After 2 of 8 seconds the fill is 6/8, or 0.75. The divisor cannot be 0, as the task
            // starts only for a duration above 0.
            _durationImage->setFillAmount(timer / _fullDuration);
        }
        co_await Engine::WaitForNextFrame();
    }
    // The last step of the loop usually ends a little below zero, so the ring is set to exactly
    // empty.
    if (_durationImage) {
        _durationImage->setFillAmount(0);
    }
}

void SpectatorEffect::CalculateRuneCount() {
    ++_runeCount;
    if (_runeCountText) {
        _runeCountText->setEnabled(true);
        _runeCountText->setText(std::to_string(_runeCount));
    }
}

void SpectatorEffectController::Awake() {
    _canvas = GetComponent<Engine::CanvasGroup>();
}

void SpectatorEffectController::OnDestroy() {
    UnSubscribe();
}

// Names the runes whose repeats are counted on one icon. This is a separate test from
// Rune::IsRune, which decides the colour and what a team match keeps.
bool SpectatorEffectController::IsTeamRune(const std::string& id) {
    return id == IdHelper::Rune::ETERNAL_HEALTH_REGENERATION || id == IdHelper::Rune::ETERNAL_MANA_REGENERATION ||
           id == IdHelper::Rune::ETERNAL_RAGE;
}

// The rune pictures must be assigned before this call, because SetModifireSpells copies them into
// the map. A behaviour from an earlier Init is not released here; UnSubscribe has to come first.
void SpectatorEffectController::Init(Gameplay::Model::ModifiersBehaviour* behaviour) {
    _modBeh = behaviour;
    if (behaviour) {
        behaviour->OnModifierActivate.Subscribe({this, &SpectatorEffectController::OnModifierActivate});
        behaviour->OnModifierDeactivate.Subscribe({this, &SpectatorEffectController::OnModifierDeactivate});
    }
    for (const auto& icon : _effectList) {
        if (icon) {
            icon->gameObject().SetActive(false);
        }
    }
    SetModifireSpells();
}

void SpectatorEffectController::UnSubscribe() {
    if (Gameplay::Model::ModifiersBehaviour* behaviour = _modBeh.Get()) {
        behaviour->OnModifierActivate.Unsubscribe({this, &SpectatorEffectController::OnModifierActivate});
        behaviour->OnModifierDeactivate.Unsubscribe({this, &SpectatorEffectController::OnModifierDeactivate});
    }
}

// Only the alpha changes, so the icons stay active and their rings run on while the strip is
// hidden.
void SpectatorEffectController::HideCanvas() {
    if (Engine::CanvasGroup* canvas = _canvas.Get()) {
        canvas->setAlpha(0);
    }
}

void SpectatorEffectController::ShowCanvas() {
    if (Engine::CanvasGroup* canvas = _canvas.Get()) {
        canvas->setAlpha(1);
    }
}

void SpectatorEffectController::SetModifireSpells() {
    // emplace does not replace an existing key, so old pictures would survive a second call
    // without this.
    _getModifierSprite.clear();
    for (const EffectPicture& entry : EffectPictures) {
        std::shared_ptr<Engine::Sprite> picture;
        switch (entry.Rune) {
        case RunePicture::Rage:
            picture = _rage;
            break;
        case RunePicture::Vitality:
            picture = _vitality;
            break;
        case RunePicture::Mistery:
            picture = _mistery;
            break;
        case RunePicture::None:
            picture = CardPicture(entry.CardId);
            break;
        }
        _getModifierSprite.emplace(std::string(entry.ModifierId), std::move(picture));
    }
}

// The caller must have checked that the map contains the id: the lookup by index would otherwise
// add an empty entry, and the id would pass as known from then on.
void SpectatorEffectController::Show(SpectatorEffect& icon, const std::string& id, bool friendly, float duration) {
    _activeModifiers.push_back(id);
    // Runes always take the ally colour, whoever applied them.
    icon.ActivateEffect(_getModifierSprite[id], duration, friendly || IdHelper::Rune::IsRune(id), id);
    // Has to follow ActivateEffect, which sets the label by the old count; a rune shown for the
    // first time then reads 1.
    if (IsTeamRune(id)) {
        icon.CalculateRuneCount();
    }
}

// Returns false for a rune not yet shown, which sends it on to get an icon. The next activation
// finds that icon and only raises its number, without restarting the ring.
bool SpectatorEffectController::TryCalculateRuneCount(const std::string& id) {
    if (!IsTeamRune(id)) {
        return false;
    }
    for (const auto& icon : _effectList) {
        if (icon && icon->gameObject().activeSelf() && icon->EffectID == id) {
            icon->CalculateRuneCount();
            return true;
        }
    }
    return false;
}

// False means either an unknown id or no hidden icon left; OnModifierActivate tells the two apart
// before it creates another.
bool SpectatorEffectController::TryActivateEffect(const std::string& id, bool friendly, float duration) {
    if (!_getModifierSprite.contains(id)) {
        return false;
    }
    for (const auto& icon : _effectList) {
        if (icon && !icon->gameObject().activeSelf()) {
            // Must come before Show, since the ring's task starts only on an active object.
            icon->gameObject().SetActive(true);
            Show(*icon, id, friendly, duration);
            return true;
        }
    }
    return false;
}

void SpectatorEffectController::OnModifierActivate(
    Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args) {
    const std::string& id = args.Id;
    float duration = args.Duration;
    // The duration held by the receiver's own modifier takes precedence; the one in the event
    // serves when the avatar, its behaviour or the modifier is not found.
    if (SessionAvatar* receiver = SessionAvatar::FindByNetId(args.RecieverId)) {
        const auto* behaviour = receiver->GetComponent<Gameplay::Model::ModifiersBehaviour>();
        if (const auto* modifier = behaviour ? behaviour->GetById(id) : nullptr) {
            duration = modifier->Duration();
        }
    }
    const bool friendly = Team::Same(args.SenderId, args.RecieverId);
    // The order matters: a repeated rune is counted first, then a repeated single-icon modifier is
    // dropped, and only what remains may take an icon.
    if (TryCalculateRuneCount(id)) {
        return;
    }
    if (id == SingleIconModifier && std::ranges::find(_activeModifiers, id) != _activeModifiers.end()) {
        return;
    }
    // Reached past this point only by a known id for which every icon is in use.
    if (TryActivateEffect(id, friendly, duration) || !_getModifierSprite.contains(id) || !EffectTemplate) {
        return;
    }
    SpectatorEffect& icon = EffectTemplate(transform());
    // The new icon joins the pool and is reused once hidden, so the list grows only when more
    // effects are shown at once than before. It is not switched on here; the template has to
    // return it active.
    _effectList.emplace_back(&icon);
    Show(icon, id, friendly, duration);
}

void SpectatorEffectController::OnModifierDeactivate(std::uint32_t /*sender*/, std::uint32_t /*reciever*/,
                                                     std::string id, std::string /*sourceId*/, bool /*isInterrupted*/,
                                                     const std::map<std::string, float>& /*statistics*/) {
    // Removes a single entry, because the same id can be listed more than once when several icons
    // show it.
    const auto forget = [this, &id] {
        if (const auto at = std::ranges::find(_activeModifiers, id); at != _activeModifiers.end()) {
            _activeModifiers.erase(at);
        }
    };
    // A team match keeps its rune icons, with their counts, for the rest of the match.
    if (ObservedTeamMatch() && IdHelper::Rune::IsRune(id)) {
        // The id is forgotten although the icon stays, so the next activation of a counted rune
        // still finds that icon and raises its number.
        forget();
        return;
    }
    for (const auto& icon : _effectList) {
        if (icon && icon->gameObject().activeSelf() && _getModifierSprite.contains(icon->EffectID) &&
            icon->EffectID == id) {
            icon->gameObject().SetActive(false);
            forget();
            // One event hides one icon; a second icon with the same id waits for its own event.
            return;
        }
    }
}

void SpectatorExtraAbilityController::OnDestroy() {
    UnSubscribe();
}

void SpectatorExtraAbilityController::Init(ObjectiveCrystals* crystals) {
    _objectiveCrystals = crystals;
    if (crystals) {
        crystals->OnGotExtraAbility.Subscribe({this, &SpectatorExtraAbilityController::ShowExtraAbility});
        crystals->OnExtraAbilityHide.Subscribe({this, &SpectatorExtraAbilityController::HideExtraAbility});
    }
}

void SpectatorExtraAbilityController::UnSubscribe() {
    if (ObjectiveCrystals* crystals = _objectiveCrystals.Get()) {
        crystals->OnGotExtraAbility.Unsubscribe({this, &SpectatorExtraAbilityController::ShowExtraAbility});
        crystals->OnExtraAbilityHide.Unsubscribe({this, &SpectatorExtraAbilityController::HideExtraAbility});
    }
}

// The spell id serves directly as a card id, without the modifier table. A further call while the
// icon is shown replaces the picture and restarts the ring.
void SpectatorExtraAbilityController::ShowExtraAbility(std::uint32_t /*playerId*/, std::string spellId) {
    if (SpectatorEffect* icon = _extraAbility.Get()) {
        icon->gameObject().SetActive(true);
        icon->ActivateEffect(CardPicture(spellId), ExtraAbilitySeconds, true, spellId);
    }
}

// Hiding depends on the crystals' event alone; an empty ring leaves the icon in place.
void SpectatorExtraAbilityController::HideExtraAbility() {
    if (SpectatorEffect* icon = _extraAbility.Get()) {
        icon->gameObject().SetActive(false);
    }
}

} // namespace VT

namespace VT {

void BuildSpectatorEffectIcons(SpectatorPlayerStatus& status) {
    Engine::GameObject& row = status.gameObject();
    Engine::GameObject& strip = Engine::CreateUIObject("Effects", &row.transform());
    // Added before the controller, whose Awake looks for the group on this same object.
    strip.AddComponent<Engine::CanvasGroup>();
    auto* effects = strip.AddComponent<SpectatorEffectController>();
    const auto icon = [](Engine::Transform& parent, const char* name) -> SpectatorEffect& {
        Engine::GameObject& object = Engine::CreateUIObject(name, &parent);
        auto* effect = object.AddComponent<SpectatorEffect>();
        effect->_effectImage = Engine::CreateUIObject("Picture", &object.transform()).AddComponent<Engine::Image>();
        effect->_durationImage = Engine::CreateUIObject("Duration", &object.transform()).AddComponent<Engine::Image>();
        effect->_runeCountText = Engine::CreateUIObject("RuneCount", &object.transform()).AddComponent<Engine::Text>();
        effect->_runeCountText->setEnabled(false);
        return *effect;
    };
    // Captures the helper by copy, because the template is called long after this function has
    // returned.
    effects->EffectTemplate = [icon](Engine::Transform& parent) -> SpectatorEffect& { return icon(parent, "Effect"); };
    status._effectController = effects;

    Engine::GameObject& extraObject = Engine::CreateUIObject("ExtraAbility", &row.transform());
    auto* extra = extraObject.AddComponent<SpectatorExtraAbilityController>();
    SpectatorEffect& extraIcon = icon(extraObject.transform(), "Icon");
    // Set before the icon is first activated, so its ring is never given the ally or enemy colour.
    extraIcon._isExtraAbility = true;
    extraIcon.gameObject().SetActive(false);
    extra->_extraAbility = &extraIcon;
    status._extraAbilityController = extra;
}

} // namespace VT
