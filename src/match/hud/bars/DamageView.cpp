/*
 * Turns hits, heals and status words into floating numbers. DamageView filters each event, picks a
 * look and takes the next DamageInfo from a ring that Awake fills; until then the Show methods
 * return without doing anything. DamageInfo sets the text, spacing and material, then has its
 * DamagePunchAnimation run the fade, rise and scale as three parallel coroutines. A number is
 * never handed back: it is simply reused when the ring comes round to it.
 */
#include "match/hud/bars/DamageView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"
#include "match/session/Team.h"

namespace VT::Hud {

namespace {
// Status is not critical here although FontOf gives it the critical material, so status words get
// no sprites around them.
bool IsCritical(DamageInfo::Type type) {
    return type == DamageInfo::Type::PlayerDamageCrit || type == DamageInfo::Type::EnemyDamageCrit ||
           type == DamageInfo::Type::HealCrit;
}

// A hit from anything but an avatar (the zone, a prop, a crate) carries no rage.
bool RageActive(std::uint32_t attackerId) {
    const VT::Player* attacker = VT::Player::GetPlayerByNetID(attackerId);
    const auto* modifiers =
        attacker ? dynamic_cast<const Gameplay::Model::ModifiersBehaviour*>(attacker->ModifiersBehaviour.Get())
                 : nullptr;
    // A missing attacker, modifiers component or modifier each ends in null, and so in false.
    const Gameplay::Model::Modifiers::Experimental::Modifier* rage =
        modifiers ? modifiers->GetById(DamageView::RageModifierId) : nullptr;
    return rage && rage->IsActive;
}
} // namespace

void DamageInfo::Show(std::int32_t amount, Type type, const std::string& reason) {
    _amount = amount;
    // The text must be set before SetType, which wraps whatever text is there at that moment.
    if (text) {
        text->setText(std::to_string(amount));
    }
    _reason = reason;
    SetType(type);
    PlayAnimation();
    // Runs on this component, so the StopAllCoroutines of the punch animation does not cancel it.
    if (type == Type::HealCrit) {
        StartCoroutine(AnimateEffect());
    }
}

void DamageInfo::Show(const std::string& shown, float, Type type, const std::string& reason) {
    // Words have no amount. Resetting it keeps Amount from reporting the number this pooled object
    // showed before.
    _amount = 0;
    if (text) {
        text->setText(shown);
    }
    _reason = reason;
    SetType(type);
    PlayAnimation();
}

const DamageTypeFontData& DamageInfo::FontOf(Type type) const {
    switch (type) {
    case Type::PlayerDamageCrit:
    case Type::Status:
        return _playerDamageCrit;
    case Type::EnemyDamage:
        return _enemyDamage;
    case Type::EnemyDamageCrit:
        return _enemyDamageCrit;
    case Type::EnvironmentDamage:
        return _environmentDamage;
    case Type::Heal:
        return _heal;
    case Type::HealCrit:
        return _healCrit;
    // Also the fallback for a value outside the enum.
    case Type::PlayerDamage:
    default:
        return _playerDamage;
    }
}

void DamageInfo::PlayAnimation() {
    ++_plays;
    if (DamagePunchAnimation* punch = _punchAnimation.Get()) {
        punch->PlayAnimation();
    }
}

// Call this once for each new text: a critical type puts sprite 0 before and sprite 1 after the
// current text, and a second call would add another pair.
void DamageInfo::SetType(Type type) {
    _type = type;
    _isCriticalDamage = IsCritical(type);
    _characterSpacing = type == Type::Status ? _lettersSpacing : _digitsSpacing;
    if (text) {
        text->setCharacterSpacing(_characterSpacing);
        if (_isCriticalDamage) {
            text->setText("<sprite=0>" + text->text() + "<sprite=1>");
        }
        // A look without a material leaves the text's current one in place.
        if (const auto& material = FontOf(type).FontMaterial) {
            text->setFontSharedMaterial(material);
        }
    }
}

// --- Pop

void DamagePunchAnimation::PlayAnimation() {
    // A number can be taken over in the middle of its pop. Without the stop, the old coroutines
    // would go on writing the same alpha, height and scale as the new ones.
    StopAllCoroutines();
    StartCoroutine(Alpha());
    StartCoroutine(Position());
    StartCoroutine(Scale());
}

// Holds full opacity for 0.3 seconds by default, then fades over 0.4: 0.1 seconds into the fade
// the alpha is 0.75. Elapsed is advanced before it is used, here and in the two loops below, so
// the last pass has a ratio of at least 1 and does not stop short of the end.
Engine::Task<> DamagePunchAnimation::Alpha() {
    if (_canvasGroup) {
        _canvasGroup->setAlpha(1);
    }
    co_await Engine::WaitForSeconds(_alphaAnimationStartDuration);
    float elapsed = 0;
    while (elapsed < _alphaAnimationFinishDuration) {
        elapsed += Engine::Time::deltaTime();
        if (_canvasGroup) {
            _canvasGroup->setAlpha(Engine::Mathf::Lerp(1, 0, elapsed / _alphaAnimationFinishDuration));
        }
        co_await Engine::NextFrame();
    }
}

Engine::Task<> DamagePunchAnimation::Position() {
    float elapsed = 0;
    while (elapsed < _positionAnimationDuration) {
        elapsed += Engine::Time::deltaTime();
        if (_rectTransform) {
            // With the defaults the number is at height 30 after 0.3 seconds and goes on rising
            // while it fades. The x is read back and kept.
            const float y = Engine::Mathf::Lerp(_startPositionY, _finalPositionY, elapsed / _positionAnimationDuration);
            _rectTransform->setAnchoredPosition({_rectTransform->anchoredPosition().x, y});
        }
        co_await Engine::NextFrame();
    }
}

Engine::Task<> DamagePunchAnimation::Scale() {
    // A reused number still has the scale its last pop ended with. The start scale matches the
    // curve's first value, 1.5 by default; change them together or the size jumps on the next
    // step.
    transform().setLocalScale(Engine::Vector3::one * _startScale);
    float elapsed = 0;
    // Uses the hold time of the fade as its length, so the scale settles just as the fade begins.
    while (elapsed < _alphaAnimationStartDuration) {
        elapsed += Engine::Time::deltaTime();
        transform().setLocalScale(Engine::Vector3::one *
                                  _scaleOverTime.Evaluate(elapsed / _alphaAnimationStartDuration));
        co_await Engine::NextFrame();
    }
}

Engine::Task<> DamageInfo::AnimateEffect() {
    co_await Engine::WaitForSeconds(CriticalEffectDelay);
    // Counted after the delay, so EffectPlays rises slightly later than Plays.
    ++_effectPlays;
}

void DamageView::Awake() {
    // The seven looks, shared by the view's numbers.
    const auto font = [](const char* name) {
        return DamageTypeFontData{std::make_shared<Engine::Material>("TextMeshPro/Distance Field", name)};
    };
    // The order here must match the indices assigned below. Copies of an entry share one material,
    // so changing it alters every number of this view.
    const DamageTypeFontData fonts[] = {font("PlayerDamage"),    font("PlayerDamageCrit"),  font("EnemyDamage"),
                                        font("EnemyDamageCrit"), font("EnvironmentDamage"), font("Heal"),
                                        font("HealCrit")};
    // The pool size is read only here; changing it later has no effect. Zero or less leaves the
    // pool empty, which the Show methods check for.
    for (int i = 0; i < _poolSize; ++i) {
        Engine::GameObject& number = Engine::CreateUIObject("DamageInfo" + std::to_string(i), &transform());
        auto* info = number.AddComponent<DamageInfo>();
        info->text = number.AddComponent<Engine::Text>();
        info->Init(i);
        info->_playerDamage = fonts[0];
        info->_playerDamageCrit = fonts[1];
        info->_enemyDamage = fonts[2];
        info->_enemyDamageCrit = fonts[3];
        info->_environmentDamage = fonts[4];
        info->_heal = fonts[5];
        info->_healCrit = fonts[6];
        auto* punch = number.AddComponent<DamagePunchAnimation>();
        // The group and rectangle are what the pop animates. Alpha and Position skip their writes
        // when these are unset.
        punch->_canvasGroup = number.AddComponent<Engine::CanvasGroup>();
        punch->_rectTransform = static_cast<Engine::RectTransform*>(&number.transform());
        info->_punchAnimation = punch;
        _pooledDamageInfos.emplace_back(info);
    }
}

// Hands out the numbers in turn: with five, the sixth call returns the first again, even if it is
// still animating. The pool must not be empty, because the index and the modulo both rely on its
// size.
DamageInfo& DamageView::GetDamageInfo() {
    DamageInfo& info = *_pooledDamageInfos[static_cast<std::size_t>(_poolCounter)];
    _poolCounter = (_poolCounter + 1) % static_cast<int>(_pooledDamageInfos.size());
    return info;
}

void DamageView::ShowDamage(const Gameplay::Model::AttackData& data) {
    // Hiding the view only blocks new numbers; those already popping finish.
    if (!_infoIsEnabled || _pooledDamageInfos.empty()) {
        return;
    }
    const bool rage = RageActive(data.AttackerId);
    DamageInfo::Type type = DamageInfo::Type::PlayerDamage;
    // Without a local avatar nothing is filtered, and the hit is shown as plain player damage.
    if (const VT::Player* my = VT::Player::My()) {
        const std::uint32_t me = my->netId();
        if (data.Reason == DamageReason::DamageZone) {
            // Zone damage is shown for the local avatar alone, and it never gets the critical
            // look.
            if (data.TargetId != me) {
                return;
            }
            type = DamageInfo::Type::EnvironmentDamage;
        } else {
            // The casts below rely on the enum order: 0 and 1 are player damage, plain and
            // critical, and 2 and 3 the same for enemies. A raging teammate's hit gives 1 + 2 = 3,
            // EnemyDamageCrit.
            const int base = rage || data.IsCritical ? 1 : 0;
            // Tested before the attacker, so a hit the local avatar deals to itself counts as
            // player damage.
            if (data.TargetId == me) {
                type = static_cast<DamageInfo::Type>(base);
            } else if (data.AttackerId == me || Team::Same(VT::Player::GetPlayerByNetID(data.AttackerId), my)) {
                type = static_cast<DamageInfo::Type>(base + 2);
            } else {
                // Hits between others leave before GetDamageInfo, so they do not use up a place in
                // the ring.
                return;
            }
        }
    }
    GetDamageInfo().Show(data.DamageDealt, type, data.AbilityName);
}

void DamageView::ShowHeal(std::int32_t amount, bool critical, const std::string& reason) {
    // Regeneration is left out by its reason text; shown, its heals would take over numbers from
    // the ring.
    if (!_infoIsEnabled || reason == RegenerationReason || _pooledDamageInfos.empty()) {
        return;
    }
    GetDamageInfo().Show(amount, critical ? DamageInfo::Type::HealCrit : DamageInfo::Type::Heal, reason);
}

void DamageView::ShowStatuses(std::uint32_t, const std::string& text, DamageInfo::Type type) {
    if (!_infoIsEnabled || _pooledDamageInfos.empty()) {
        return;
    }
    // The word goes through the text overload, so its amount is 0 and its reason empty. The caller
    // picks the look, and a critical type would put the sprites around the word.
    GetDamageInfo().Show(text, 0, type, "");
}

} // namespace VT::Hud
