#pragma once

// A health bar over every airdrop crate, shown once the crate has landed, so players see how much it still
// takes to break it open.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "match/hud/overlays/ShieldBars.h"

#include <functional>

namespace Engine {
class GameObject;
class Transform;
} // namespace Engine

namespace VT {
class Airdrop;
}

namespace VT::Hud {

inline constexpr const char* AirdropBarsName = "AirdropBars";

class AirdropHPBar : public GenericHPBar {
public:
    static constexpr float FadeInDuration = 1.0F;

    void Init(Airdrop& airdrop);
    Airdrop* Box() const { return _airdrop.Get(); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnLanded();
    Engine::Task<> FadeIn();

    Engine::Ref<Airdrop> _airdrop;
};

// Makes a bar for every airdrop of the match.
class AirdropBarController : public Engine::MonoBehaviour {
public:
    using BarTemplate = std::function<AirdropHPBar&(Engine::Transform& parent)>;
    BarTemplate _barTemplate;
    Engine::Ref<Engine::Transform> _airdropHPBarParent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAirdropCreated(Airdrop* airdrop);
};

// The client's airdrop bars, on their own canvas.
Engine::GameObject& BuildAirdropBars();

} // namespace VT::Hud
