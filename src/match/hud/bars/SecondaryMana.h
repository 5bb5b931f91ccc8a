#pragma once

// Mana shown beside the main bar: the small bar under an ally's health bar (every bar's, for a spectator),
// and the short rising marks over collected mana spheres and regeneration points.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
} // namespace Engine

namespace VT {
class ManaBehaviour;
class ManaRegenPoint;
class ManasphereModel;
class Player;
namespace Gameplay::Model {
class DamageAgent;
}
} // namespace VT

namespace VT::Hud {

class SecondaryManaBar : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _fillingImage;

    void SetUp(VT::Player* player);
    Engine::CanvasGroup* Group() const { return _canvasGroup.Get(); }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<ManaBehaviour> _manaBehaviour;
    Engine::Ref<Gameplay::Model::DamageAgent> _damageAgent;
};

// One pop-up of the pool: free, then busy while it rises and fades.
class UIManasphereBar : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    float _fadeOutDuration = 1.0F;
    float _positionOffset = 250.0F;

    bool IsFree() const { return _isFree; }
    void SpawnAt(const Engine::Vector3& position);

private:
    Engine::Task<> Fade();

    bool _isFree = true;
};

class UIManasphereBarsController : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<UIManasphereBar>> _bars;
    Engine::Vector3 _barsOffset;

    UIManasphereBar* GetFreeManasphereBar() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SpherePicked(std::uint32_t pickerId, ManasphereModel* sphere);
    void PointPicked(ManaRegenPoint* point);
    void SpawnOver(const Engine::Vector3& position);

    bool _subscribed = false;
};

} // namespace VT::Hud
