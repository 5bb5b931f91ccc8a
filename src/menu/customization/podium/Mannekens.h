#pragma once

// The figures on a hero podium: a hero assembled from its body and weapon skins on a pooled rig, and a
// weapon shown alone. Nothing here reaches the network or the profile; the skin data says what to build.

#include "data/profile/RecordView.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIEvent.h"
#include "menu/customization/podium/PodiumContent.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Transform;
} // namespace Engine

namespace VT::Customization {
class Rig;
}

namespace VT::DataContainers::Customization {
class ComponentMeta;
class SkinServerData;
class VFXData;
} // namespace VT::DataContainers::Customization

namespace VT::MainMenu::Podium::View {

// The skins' component metas and the model templates they name, loaded by the first figure to wake in a world
// that has none: the menu builds no figure before a stage renders.
void EnsureSkinMetas();
// Whether the figures show their particle effects: the misc-effects setting on and the device not weak.
bool EffectsOn();

class CharacterManneken : public Engine::MonoBehaviour, public IPodiumViewContent, public IRotable, public IAnimable {
public:
    static constexpr std::string_view MATERIAL_ID = "Customization";

    // Editor-set holders; each defaults to the mannequin's own node.
    Engine::Ref<Engine::Transform> _contentRoot;
    Engine::Ref<Engine::Transform> _characterHolder;
    Engine::Ref<Engine::Transform> _rigHolder;
    // Raised with true on show and false on hide.
    Engine::UIEvent<bool> _onShowContent;

    // A body skin dresses the hero, a weapon skin arms it; other slots change nothing.
    void SetContent(std::string_view contentId) override;
    void ShowContent() override;
    // Also clears the body's effects; only the next body brings them back.
    void HideContent() override;
    void Rotate(const Engine::Vector3& angle) override;
    void SetAngle(const Engine::Vector3& angle) override;
    void ResetRotation() override;
    void PlayAnimation(std::string_view animation) override;

    void SetRig(std::string_view rigId);
    void SetBody(std::string_view skinId);
    void SetStuff(std::string_view skinId);

    const std::string& CurrentRigId() const { return _currentRigId; }
    Engine::GameObject* Body() const;
    Engine::GameObject* Stuff() const;
    Engine::Animator* CurrentAnimator() const { return _animator.Get(); }
    std::size_t EffectCount() const { return _vfxList.size(); }

protected:
    void Awake() override;

private:
    // The active rig; none (logged) when its id is not pooled.
    // None when the pool lacks the rig, which is logged unless the caller has already told of it.
    Customization::Rig* ActiveRig(bool report = true) const;
    void PoolRigs();
    void SetVFX(const DataContainers::NullableList<DataContainers::Customization::VFXData>* entries);
    void ClearVFX();

    Engine::Ref<Engine::Animator> _animator;
    std::map<std::string, Engine::Ref<Customization::Rig>, std::less<>> _rigMap;
    std::vector<Engine::Ref<Engine::GameObject>> _vfxList;
    std::string _currentRigId;
    Engine::Ref<Engine::Transform> _stuffRoot;
    Engine::Ref<Engine::GameObject> _body;
    Engine::Ref<Engine::GameObject> _stuff;
    bool _awake = false;
    // The body and weapon last asked for before the mannequin woke.
    std::string _pendingBody;
    std::string _pendingStuff;
};

class WeaponManneken : public Engine::MonoBehaviour, public IPodiumViewContent, public IRotable {
public:
    static constexpr std::string_view MATERIAL_ID = "Customization";

    Engine::Ref<Engine::Transform> _contentRoot;
    Engine::Ref<Engine::Transform> _weaponRoot;

    WeaponManneken();

    // A weapon skin replaces the shown weapon; any other skin leaves it.
    void SetContent(std::string_view contentId) override;
    void ShowContent() override {}
    void HideContent() override {}
    void Rotate(const Engine::Vector3& angle) override;
    void SetAngle(const Engine::Vector3& angle) override;
    void ResetRotation() override;

    Engine::GameObject* Weapon() const;

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::GameObject> _weapon;
    std::map<std::string, Engine::Vector3, std::less<>> _offset;
    std::map<std::string, Engine::Vector3, std::less<>> _rotation;
};

} // namespace VT::MainMenu::Podium::View
