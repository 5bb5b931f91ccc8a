#pragma once

// The duel players panel's health bar: health fill, shield fill, marks every 500 health and the health number,
// recomputed every frame. A duel-resurrecting player shows no health.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class Player;
namespace Gameplay::Model {
class DamageAgent;
class DamageAbsorptionBehaviour;
} // namespace Gameplay::Model
} // namespace VT

namespace VT::Hud {

// Rebuilds the marks of a bar of total health H under parent: one copy of the template every 500 health up to
// 0.95 of the bar, none at its end; container holds the previous marks' container, which goes.
void RebuildBarMarks(Engine::Ref<Engine::RectTransform>& container, const Engine::RectTransform* markTemplate,
                     Engine::Transform* parent, std::int32_t totalHealth);
// The marks' positions along the container, in order.
std::vector<float> BarMarkPositions(const Engine::RectTransform* container);

class HPBarPlayersPanel : public Engine::MonoBehaviour {
public:
    static constexpr std::int32_t HP_PER_MARK = 500;
    static constexpr float MARK_LIMIT_PERCENTAGE = 0.95F;

    Engine::Ref<Engine::Text> _healthText;
    Engine::Ref<Engine::Image> _healthFilling;
    Engine::Ref<Engine::Image> _shieldFillImage;
    Engine::Ref<Engine::RectTransform> _barMarkTransform;
    Engine::Ref<Engine::Transform> _barMarkParent;

    void Init(VT::Player* player);
    VT::Player* Player() const { return _player.Get(); }
    void SetUpBarMarks(std::int32_t totalHealth);
    void SetBarsMarks(std::int32_t absorbAmount);
    void UpdateBar();
    std::vector<float> MarkPositions() const { return BarMarkPositions(_marksContainer.Get()); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Gameplay::Model::DamageAbsorptionBehaviour* Absorption() const;
    void Unsubscribe();

    Engine::Ref<Engine::RectTransform> _marksContainer;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::DamageAgent> _agent;
};

} // namespace VT::Hud
