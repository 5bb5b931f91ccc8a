/*
 * Waits for the local avatar, then binds to its mana component: the count is written on the
 * component's event, while the slider is recomputed in LateUpdate. A mana component of another
 * type leaves the bar unbound and idle.
 */
#include "match/hud/bars/ManaBar.h"

#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/Player.h"

namespace VT::Hud {

// The index is the number itself, 0 to 12, so the usual counts need no conversion on a change.
const std::array<std::string, 13> ManaBar::HardOptimizedToString = {"0", "1", "2", "3",  "4",  "5", "6",
                                                                    "7", "8", "9", "10", "11", "12"};

void ManaBar::Start() {
    StartCoroutine(Bind());
}

Engine::Task<> ManaBar::Bind() {
    while (!VT::Player::My()) {
        co_await Engine::NextFrame();
    }
    auto* mana = dynamic_cast<ManaBehaviour*>(VT::Player::My()->ManaBehaviour.Get());
    if (!mana) {
        co_return;
    }
    _manaBehaviour = mana;
    mana->SetManaBarValue.Subscribe({this, &ManaBar::SetValue});
    // Shows the current count at once, since the event reports later changes.
    SetValue(mana->CurrentMana(), mana->CurrentPartialMana());
}

void ManaBar::SetValue(std::int32_t mana, float) {
    // The stored count starts at -1, so a first value of 0 is still written.
    if (mana == oldValueMana) {
        return;
    }
    if (_manaText) {
        // A maximum raised past the prepared texts still shows its number.
        const bool prepared = mana >= 0 && mana < static_cast<std::int32_t>(HardOptimizedToString.size());
        _manaText->setText(prepared ? HardOptimizedToString[static_cast<std::size_t>(mana)] : std::to_string(mana));
    }
    oldValueMana = mana;
}

void ManaBar::LateUpdate() {
    const ManaBehaviour* mana = _manaBehaviour.Get();
    if (!mana || !_fill || mana->MaxMana <= 0) {
        return;
    }
    // Whole and partial mana share one scale: 4 whole and 0.5 partial of 10 fill 0.45.
    _fill->setValue((mana->CurrentPartialMana() + static_cast<float>(mana->CurrentMana())) /
                    static_cast<float>(mana->MaxMana));
}

void ManaBar::OnDestroy() {
    if (_manaBehaviour) {
        _manaBehaviour->SetManaBarValue.Unsubscribe({this, &ManaBar::SetValue});
    }
}

} // namespace VT::Hud
