/*
 * Ties a health bar to one player: Init moves the panel's event subscriptions from the former
 * player to the new one, and OnDestroy drops them. Changes of full health or of the absorb amount
 * rebuild the marks, while the fills and the number are polled from the damage agent in Update, so
 * they need no event. The mark functions at the top keep no state of their own; HUDBars calls them
 * too, with its own container.
 */
#include "match/hud/bars/HPBarPlayersPanel.h"

#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/session/Player.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"

#include <algorithm>
#include <string>

namespace VT::Hud {

using Gameplay::Model::DamageAbsorptionBehaviour;
using Gameplay::Model::DamageAgent;

void RebuildBarMarks(Engine::Ref<Engine::RectTransform>& container, const Engine::RectTransform* markTemplate,
                     Engine::Transform* parent, std::int32_t totalHealth) {
    // The old marks go before the arguments are checked, so a call without a template or parent
    // still clears the bar and leaves container null.
    if (container) {
        Engine::Object::Destroy(&container->gameObject());
        container = nullptr;
    }
    if (!markTemplate || !parent) {
        return;
    }
    Engine::GameObject& object = Engine::CreateUIObject("MarksContainer", parent);
    auto& rect = static_cast<Engine::RectTransform&>(object.transform());
    rect.setAnchorMin({0, 0});
    rect.setAnchorMax({1, 1});
    rect.setOffsetMin({0, 0});
    rect.setOffsetMax({0, 0});
    container = &rect;
    if (totalHealth <= 0) {
        return;
    }
    // Integer division counts the whole steps, and an exact multiple drops its last one: 2000
    // health gives 4 - 1 = 3 marks at 0.25, 0.5 and 0.75, 2300 gives 4, and 499 gives none.
    constexpr std::int32_t perMark = HPBarPlayersPanel::HP_PER_MARK;
    // No mark at the bar's very end.
    const std::int32_t count = totalHealth / perMark - (totalHealth % perMark == 0 ? 1 : 0);
    const std::string name = markTemplate->gameObject().name();
    for (std::int32_t i = 1; i <= count; ++i) {
        const float x = static_cast<float>(perMark) / static_cast<float>(totalHealth) * static_cast<float>(i);
        // Positions grow with i, so the first one past the limit ends the loop. With 2100 health
        // the fourth mark would sit at 2000 / 2100 = 0.952 and is left out.
        if (x > HPBarPlayersPanel::MARK_LIMIT_PERCENTAGE) {
            break;
        }
        // A copy of the template's placement.
        Engine::GameObject& mark = Engine::CreateUIObject(name + std::to_string(i), &rect);
        auto& markRect = static_cast<Engine::RectTransform&>(mark.transform());
        // Equal left and right anchors pin the mark to one point of the bar, so its width comes
        // from sizeDelta alone and it moves along when the bar is resized.
        markRect.setAnchorMin({x, markTemplate->anchorMin().y});
        markRect.setAnchorMax({x, markTemplate->anchorMax().y});
        markRect.setSizeDelta(markTemplate->sizeDelta());
        mark.AddComponent<Engine::Image>();
        mark.SetActive(true);
    }
}

std::vector<float> BarMarkPositions(const Engine::RectTransform* container) {
    std::vector<float> positions;
    if (!container) {
        return positions;
    }
    // Children come in creation order, which RebuildBarMarks makes ascending in x. The cast relies
    // on the container holding nothing but UI objects.
    for (int i = 0; i < container->childCount(); ++i) {
        positions.push_back(static_cast<const Engine::RectTransform&>(*container->GetChild(i)).anchorMin().x);
    }
    return positions;
}

// Looked up from the current _player on each call, so the result follows whatever Init stored
// last.
DamageAbsorptionBehaviour* HPBarPlayersPanel::Absorption() const {
    return _player ? _player->GetComponent<DamageAbsorptionBehaviour>() : nullptr;
}

void HPBarPlayersPanel::Unsubscribe() {
    if (_agent) {
        _agent->FullHealthChanged.Unsubscribe({this, &HPBarPlayersPanel::SetUpBarMarks});
    }
    if (DamageAbsorptionBehaviour* absorption = Absorption()) {
        absorption->DamageAbsorbAmountChangedOnClient.Unsubscribe({this, &HPBarPlayersPanel::SetBarsMarks});
    }
}

void HPBarPlayersPanel::Init(VT::Player* player) {
    // Must run before _player is replaced: Unsubscribe finds the old absorption component through
    // _player, and would otherwise leave this panel subscribed to the former player.
    Unsubscribe();
    _player = player;
    _agent = player ? dynamic_cast<DamageAgent*>(player->DamageAgent.Get()) : nullptr;
    if (!_agent) {
        return;
    }
    // The event reports later changes, so the marks for the present full health are built by hand
    // first.
    SetUpBarMarks(_agent->FullHealth);
    _agent->FullHealthChanged.Subscribe({this, &HPBarPlayersPanel::SetUpBarMarks});
    if (DamageAbsorptionBehaviour* absorption = Absorption()) {
        absorption->DamageAbsorbAmountChangedOnClient.Subscribe({this, &HPBarPlayersPanel::SetBarsMarks});
    }
    if (_healthText) {
        GlobalSettings* settings = GlobalSettings::Instance();
        _healthText->setEnabled(!settings || settings->ControlSettings().IsHealthNumbersEnabled());
    }
}

void HPBarPlayersPanel::OnDestroy() {
    Unsubscribe();
}

void HPBarPlayersPanel::SetUpBarMarks(std::int32_t totalHealth) {
    Engine::Transform* parent = _barMarkParent ? _barMarkParent.Get() : nullptr;
    RebuildBarMarks(_marksContainer, _barMarkTransform.Get(), parent, totalHealth);
}

// Absorption lengthens the bar, so marks are spaced over both: 1000 health with 500 absorb gives
// marks at 1/3 and 2/3.
void HPBarPlayersPanel::SetBarsMarks(std::int32_t absorbAmount) {
    if (_agent) {
        SetUpBarMarks(absorbAmount + _agent->FullHealth);
    }
}

void HPBarPlayersPanel::Update() {
    UpdateBar();
}

void HPBarPlayersPanel::UpdateBar() {
    if (!_player || !_agent) {
        return;
    }
    const DamageAbsorptionBehaviour* absorption = Absorption();
    const std::int32_t r = _agent->RemainHealth;
    const std::int32_t a = absorption ? absorption->DamageAbsorbAmount.Get() : 0;
    const std::int32_t m = absorption ? absorption->MaxDamageAbsorbAmount.Get() : 0;
    const std::int32_t f = _agent->FullHealth;
    // The bar spans full health plus the largest shield, or the current sum if that is greater.
    // With f 1000, m 500, r 800 and a 300 the total is 1500, the health fill 0.53 and the shield
    // fill 1100 / 1500 = 0.73; the shield fill includes the health and so reaches past it.
    const std::int32_t total = std::max(f + m, r + a);
    // The shield keeps the real health while the shown health is 0.
    const float shield = m < 1 || total <= 0 ? 0.0F : static_cast<float>(a + r) / static_cast<float>(total);
    const std::int32_t shown = _agent->IsDuelResurrecting() ? 0 : std::max(r, 0);
    if (_healthText) {
        _healthText->setText(std::to_string(shown + a));
    }
    if (_healthFilling) {
        _healthFilling->setFillAmount(total > 0 ? static_cast<float>(shown) / static_cast<float>(total) : 0.0F);
    }
    if (_shieldFillImage) {
        _shieldFillImage->setFillAmount(std::clamp(shield, 0.0F, 1.0F));
    }
}

} // namespace VT::Hud
