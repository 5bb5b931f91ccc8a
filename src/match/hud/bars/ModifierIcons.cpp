/*
 * The panel binds to the local avatar's modifiers once that avatar exists, then refills a display
 * buffer from the active list every frame and hands its entries to the icons in order. An icon
 * turns one modifier into a sprite, a sign and a fill, and the panel hides the icons left over.
 */
#include "match/hud/bars/ModifierIcons.h"

#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Image.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/session/Player.h"

namespace VT::Hud {

using Gameplay::Model::Modifiers::Experimental::Modifier;

void ModifierIcon::UpdateFrom(const Modifier& modifier) {
    // A modifier without a card leaves the icon as it was; the panel filters those out before
    // calling.
    if (!modifier.WeaponCardServerData) {
        return;
    }
    gameObject().SetActive(true);
    if (_iconImage) {
        const auto meta = RecordsRegistryData::GetCardBattleMetaDataById(modifier.WeaponCardServerData->Id);
        _iconImage->setSprite(meta ? meta->ButtonSprite : nullptr);
    }
    const bool positive = modifier.Data().IsPositive;
    if (_negativeFilling) {
        _negativeFilling->gameObject().SetActive(!positive);
    }
    if (_positiveFilling) {
        _positiveFilling->gameObject().SetActive(positive);
    }
    // The filling of the other sign was just hidden, so one image needs an amount. A timer of 3 in
    // a duration of 12 gives 0.25, and a duration of 0 leaves the fill unchanged.
    Engine::Image* filling = positive ? _positiveFilling.Get() : _negativeFilling.Get();
    const float full = modifier.Duration();
    if (filling && full > 0) {
        filling->setFillAmount(modifier.DurationTimer() / full);
    }
}

void ModifiersIconsPanel::Start() {
    StartCoroutine(WaitForPlayer());
}

Engine::Task<> ModifiersIconsPanel::WaitForPlayer() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    _modifiersBehaviour = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(VT::Player::My()->ModifiersBehaviour.Get());
}

void ModifiersIconsPanel::Update() {
    if (!_modifiersBehaviour) {
        return;
    }
    // Only the first slots' worth of active modifiers are looked at; card-less ones among them are skipped.
    _modifiersDisplayBuffer.clear();
    // The buffer's raw pointers are renewed and read within one Update, so none is used after its
    // modifier left the active list. With 4 icons and 6 active modifiers, the second card-less, 3
    // icons show.
    const std::vector<Modifier*>& active = _modifiersBehaviour->ActiveModifiers;
    for (std::size_t i = 0; i < _icons.size() && i < active.size(); ++i) {
        if (active[i] && active[i]->WeaponCardServerData) {
            _modifiersDisplayBuffer.push_back(active[i]);
        }
    }
    // Filling from the buffer closes the gaps of skipped modifiers: shown icons take the lowest
    // indices and the rest are switched off.
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        if (!_icons[i]) {
            continue;
        }
        if (i < _modifiersDisplayBuffer.size()) {
            _icons[i]->UpdateFrom(*_modifiersDisplayBuffer[i]);
        } else {
            _icons[i]->gameObject().SetActive(false);
        }
    }
}

} // namespace VT::Hud
