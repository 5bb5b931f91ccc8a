/*
 * Builds an avatar's model from a rig, a body skin and a weapon held on the rig, and drives the
 * parts' materials for visibility, tint, modifier looks and dissolving. The body comes before the
 * weapon, because setting the body creates the rig whose root holds the weapon. Each part draws
 * with its own copy of a material, so values written for one avatar stay on it. The visibility
 * calls set a target alpha and colour, and Update moves the current values towards them over the
 * following frames. PlayDisapearEffect runs a timed sequence that SetDefaultMaterials can break
 * off and undo.
 */
#include "match/presentation/avatar/RendererManager.h"

#include "core/util/CollectionExtensions.h"
#include "core/util/KLogger.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "match/presentation/avatar/CharacterSkinBuilder.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/Rig.h"
#include "match/session/Player.h"

namespace VT {

namespace DC = DataContainers::Customization;
using Customization::CharacterSkinBuilder;

namespace {

constexpr float DisappearMaskSeconds = 0.7F;
constexpr float DissolveSeconds = 2.5F;
const Engine::Color White{1, 1, 1, 1};
// About (0.62, 1, 0.59), a light green; green equals White's, so a fade from White moves red and
// blue alone.
const Engine::Color AstralColor{158.0F / 255.0F, 1.0F, 150.0F / 255.0F, 1.0F};

// The meta's material of that id; the one the part was built with when the meta has none.
std::shared_ptr<Engine::Material> MetaMaterial(const RendererObject& part, std::string_view id) {
    std::shared_ptr<Engine::Material> material = part.Component() ? part.Component()->GetMaterial(id) : nullptr;
    return material ? material : part.BuiltMaterial();
}

} // namespace

// The link is kept as a reference that can come back empty, which is why its users check Get()
// each time.
RendererObject::RendererObject(std::shared_ptr<DC::SkinServerData> data, Customization::ComponentLink& link)
    : Data(std::move(data)), _link(&link) {
    if (Engine::Renderer* renderer = link.Renderer()) {
        // The shared material is remembered before SetMaterial puts a copy on the renderer;
        // MetaMaterial falls back to it later.
        _built = renderer->sharedMaterial();
        SetMaterial(_built);
    }
    // Reads the member Data, since the parameter was moved from in the initialiser list and is
    // null by now.
    _component = Data ? CharacterSkinBuilder::Meta(Data->Id) : nullptr;
}

// A null material leaves the present one in place. Otherwise the part takes a fresh copy, so
// values set on the previous copy, such as tint or modifier look, are not carried over.
void RendererObject::SetMaterial(const std::shared_ptr<Engine::Material>& material) {
    if (!material) {
        return;
    }
    _material = material->Instantiate();
    if (Customization::ComponentLink* link = _link.Get(); link && link->Renderer()) {
        link->Renderer()->setMaterial(_material);
    }
}

void RendererObject::Clear() {
    if (_material) {
        // Tweens are looked up by the material's address, so they have to be stopped while the
        // part still holds it.
        Engine::Tweens::Kill(_material.get());
    }
    _material.reset();
    if (Customization::ComponentLink* link = _link.Get()) {
        Engine::Object::Destroy(&link->gameObject());
    }
}

void RendererManager::Awake() {
    // Indexing creates both slots with no part in them. SetBody later holds a reference to one
    // slot while it looks up the other, and with both present neither lookup inserts anything.
    _renderers[std::string(BodySlot)];
    _renderers[std::string(StuffSlot)];
    for (const auto& skin : RegistryData::GetDataList<DC::SkinServerData>()) {
        if (skin->Slot == DC::SlotType::Body) {
            _bodies.push_back(skin->Id);
        } else if (skin->Slot == DC::SlotType::Weapon) {
            _stuffs.push_back(skin->Id);
        }
    }
}

// Whoever bound to the model before its first frame learns of the rig it has by then.
void RendererManager::Start() {
    OnSetupRig.Invoke(ARendererManager::Rig());
}

void RendererManager::OnDestroy() {
    // Stops fades still running on the parts' materials, so that none goes on after this component
    // is gone.
    ForEachPart([](RendererObject& part) {
        if (part.Material()) {
            Engine::Tweens::Kill(part.Material().get());
        }
    });
}

// Empty slots are skipped, so actions need no null check for the part itself. The method is const
// yet hands out changeable parts, because the constness of the map doesn't extend to what its
// pointers own.
template <class F> void RendererManager::ForEachPart(F&& action) const {
    for (const auto& [slot, part] : _renderers) {
        if (part) {
            action(*part);
        }
    }
}

const RendererObject* RendererManager::Part(std::string_view slot) const {
    auto found = _renderers.find(slot);
    return found == _renderers.end() ? nullptr : found->second.get();
}

// A slot name other than these two is ignored.
void RendererManager::SetSlot(const std::string& slot, const std::string& skinId) {
    if (slot == BodySlot) {
        SetBody(skinId);
    } else if (slot == StuffSlot) {
        SetStuff(skinId);
    }
}

// Picks a random skin for each slot from the ids collected in Awake; a slot with no candidates
// keeps what it has. The body goes first, as SetStuff needs the rig it brings.
void RendererManager::Set() {
    if (!_bodies.empty()) {
        SetSlot(std::string(BodySlot), ListExtensions::GetRandom(_bodies));
    }
    if (!_stuffs.empty()) {
        SetSlot(std::string(StuffSlot), ListExtensions::GetRandom(_stuffs));
    }
    if (Customization::Rig* rig = _rig.Get()) {
        ARendererManager::SetupRig(rig->transform());
    }
}

void RendererManager::SetupRig(Customization::Rig& rig) {
    _rig = &rig;
    _animator = rig.GetComponent<Engine::Animator>();
    // The rig's link leads its controller's states to the avatar's animator.
    if (auto* link = rig.GetComponent<Gameplay::View::Rig>()) {
        link->Animator = _animator;
        const auto* mover = GetComponentInParent<PlayerModelMover>(true);
        const Player* avatar = mover ? mover->Player() : nullptr;
        // Stays null when the rig has no avatar above it, as with a model shown outside a match.
        link->PlayerAnimator = avatar ? avatar->GetComponent<VT::PlayerAnimator>() : nullptr;
    }
    ARendererManager::SetupRig(rig.transform());
}

void RendererManager::SetBody(const std::string& id) {
    std::shared_ptr<DC::SkinServerData> record = CharacterSkinBuilder::Record(id);
    // An unknown id falls back to the default body. If that has no record either, the method
    // returns before touching anything, so the previous body, rig and weapon stay.
    if (!record) {
        record = CharacterSkinBuilder::Record(FallbackBody);
    }
    if (!record) {
        KLogger::LogError("[RendererManager] Neither the body \"" + id + "\" nor \"" + std::string(FallbackBody) +
                          "\" has a skin record");
        return;
    }
    const auto meta = CharacterSkinBuilder::Meta(record->Id);
    const std::string rigId = meta ? meta->RigId : "universal";
    std::unique_ptr<RendererObject>& body = _renderers[std::string(BodySlot)];
    if (body) {
        const std::string oldRig = body->Component() ? body->Component()->RigId : "universal";
        // A skin without meta counts as "universal", so going from such a body to one whose meta
        // names "universal" keeps the rig, and the weapon doesn't move.
        if (oldRig != rigId) {
            if (Customization::Rig* old = _rig.Get()) {
                // The weapon goes over to the new rig; the old rig's effects go with it.
                std::unique_ptr<RendererObject>& stuff = _renderers[std::string(StuffSlot)];
                Customization::ComponentLink* weapon = stuff ? stuff->Link() : nullptr;
                // The weapon hangs below the old rig and would be destroyed with it, so it is
                // parked under this object first.
                if (weapon) {
                    weapon->transform().SetParent(&transform(), false);
                }
                Engine::Object::DestroyImmediate(&old->gameObject());
                _rig = nullptr;
                if (Customization::Rig* rig = CharacterSkinBuilder::CreateRig(rigId, transform())) {
                    if (Engine::Transform* root = rig->GetRoot(StuffSlot); root && weapon) {
                        Engine::Transform& placed = weapon->transform();
                        placed.SetParent(root, false);
                        // Reparenting with false keeps the old local values; resetting them puts
                        // the weapon exactly on the new root.
                        placed.setLocalScale(Engine::Vector3::one);
                        placed.setLocalPosition(Engine::Vector3::zero);
                        placed.setLocalRotation(Engine::Quaternion::identity);
                    }
                    SetupRig(*rig);
                }
            }
        }
        // The old body is cleared only after the rig comparison above, which reads its meta.
        body->Clear();
        body.reset();
    }
    // Reached with no rig for the first body; after a successful swap the new rig is already set
    // and this is passed over.
    if (!_rig) {
        if (Customization::Rig* rig = CharacterSkinBuilder::CreateRig(rigId, transform())) {
            SetupRig(*rig);
        }
    }
    // Without meta no body is built and the slot stays empty, but the listeners below are still
    // told of the record.
    if (Customization::ComponentLink* link =
            meta ? CharacterSkinBuilder::CreateBody(record->Id, InGameMaterialId, transform(), _rig.Get()) : nullptr) {
        body = std::make_unique<RendererObject>(record, *link);
        AttachLodEffects(*meta);
    }
    // Keeps the id that was asked for, even when the fallback was built; listeners get the record
    // actually used.
    _currentBody = id;
    OnCharacterChange.Invoke(record);
}

void RendererManager::AttachLodEffects(const DC::ComponentMeta& meta) {
    Customization::Rig* rig = _rig.Get();
    // Both the pointer and the list it leads to may be empty, hence the two checks below.
    const DataContainers::NullableList<DC::VFXData>* effects = meta.GetLODVFX(1);
    if (!rig || !effects || !*effects) {
        return;
    }
    for (const DC::VFXData& effect : **effects) {
        // The effects become children of the rig's bones and so live as long as the rig. An entry
        // with an unknown bone or no effect name is skipped.
        if (Engine::Transform* bone = rig->FindRoot(effect.Root); bone && !effect.VFX.empty()) {
            Engine::Object::Instantiate(effect.VFX, bone);
        }
    }
}

void RendererManager::SetStuff(const std::string& id) {
    std::shared_ptr<DC::SkinServerData> record = CharacterSkinBuilder::Record(id);
    if (!record) {
        record = CharacterSkinBuilder::Record(FallbackStuff);
    }
    std::unique_ptr<RendererObject>& stuff = _renderers[std::string(StuffSlot)];
    // Unlike SetBody, the old weapon goes before the new one is checked, so a failure below leaves
    // the slot empty while _currentStuff already names the requested id.
    if (stuff) {
        stuff->Clear();
        stuff.reset();
    }
    _currentStuff = id;
    Engine::Transform* root = StuffRoot();
    if (!record || !root) {
        KLogger::LogError("[RendererManager] The weapon \"" + id + "\" cannot be built" +
                          (root ? " (no skin record)" : " (no rig to hold it)"));
        return;
    }
    if (Customization::ComponentLink* link = CharacterSkinBuilder::CreateStuff(record->Id, InGameMaterialId, *root)) {
        stuff = std::make_unique<RendererObject>(record, *link);
    }
}

Engine::Transform* RendererManager::RigRoot(std::string_view id) const {
    Customization::Rig* rig = _rig.Get();
    return rig ? rig->GetRoot(id) : nullptr;
}

Engine::Transform* RendererManager::RootM() const {
    return RigRoot("Body");
}
Engine::Transform* RendererManager::Head() const {
    return RigRoot("Head");
}
Engine::Transform* RendererManager::AnkleL() const {
    return RigRoot("AnkleL");
}
Engine::Transform* RendererManager::AnkleR() const {
    return RigRoot("AnkleR");
}
Engine::Transform* RendererManager::StuffRoot() const {
    return RigRoot("Stuff");
}

// The body's renderer alone; null before a body is built or once its link is gone.
Engine::Renderer* RendererManager::Renderer() const {
    const RendererObject* body = Part(BodySlot);
    return body && body->Link() ? body->Link()->Renderer() : nullptr;
}

// Like the visibility calls after it, this sets targets only; the look changes gradually in
// Update.
void RendererManager::OnReturnToNormal() {
    _targetVisibilityAlpha = 1.0F;
    _targetColor = White;
}

void RendererManager::OnInvisibility() {
    _targetVisibilityAlpha = 0.5F;
    _targetColor = White;
}

void RendererManager::OnFullInvisibility() {
    _targetVisibilityAlpha = 0.25F;
    _targetColor = White;
}

void RendererManager::OnAstral() {
    _targetVisibilityAlpha = 0.5F;
    _targetColor = AstralColor;
}

void RendererManager::OnDie() {
    _targetVisibilityAlpha = _corpseAlpha;
    _targetColor = White;
}

// Resets the colour target but leaves the alpha target alone; InitialSpawnEffect is what fades the
// model in.
void RendererManager::OnSpawn() {
    _targetColor = White;
    gameObject().SetActive(true);
}

void RendererManager::InitialSpawnEffect() {
    // Sets the current alpha as well as the target, so the model starts from nothing and takes 1 /
    // _alphaSpeed seconds to fade in.
    _visibilityAlpha = 0.0F;
    _targetVisibilityAlpha = 1.0F;
}

void RendererManager::SetActive(bool value) {
    gameObject().SetActive(value);
}

// One drawn part is enough; with no parts the answer is false.
bool RendererManager::IsVisible() const {
    bool visible = false;
    ForEachPart([&visible](RendererObject& part) {
        if (part.Link() && part.Link()->Renderer() && part.Link()->Renderer()->isVisible()) {
            visible = true;
        }
    });
    return visible;
}

void RendererManager::SetTintColor(const Engine::Color& color) {
    ForEachPart([&color](RendererObject& part) {
        if (part.Material()) {
            part.Material()->SetColor(ColorAmount, color);
        }
    });
}

void RendererManager::SetColor(const Engine::Color& color) {
    // Also becomes the starting point of Update's fade, which then moves red, green and blue
    // towards the target colour. The tint written below is a separate material property and isn't
    // faded by it.
    _currentColor = color;
    SetTintColor(color);
}

void RendererManager::OnModifierActivate(float frenel, const Engine::Color& color, float power) {
    ForEachPart([&](RendererObject& part) {
        if (const auto& material = part.Material()) {
            material->SetFloat(Frenel, frenel);
            material->SetColor(StatusColor, color);
            material->SetFloat(StatusPower, power);
        }
    });
}

void RendererManager::OnModifierDeactivate() {
    // Zero strength and power remove the modifier look, through the same path that applied it.
    OnModifierActivate(0.0F, White, 0.0F);
}

void RendererManager::SetDamageMaskIntensity(float value) {
    ForEachPart([value](RendererObject& part) {
        if (part.Material()) {
            part.Material()->SetFloat(DamageMaskIntensity, value);
        }
    });
}

void RendererManager::SetMaterial(const std::shared_ptr<Engine::Material>& material) {
    // Each part makes its own copy, so body and weapon never share an instance even when given the
    // same material.
    ForEachPart([&material](RendererObject& part) { part.SetMaterial(material); });
}

void RendererManager::EnableRenderers() {
    SetPartsActive(true);
}

void RendererManager::DisableRenderers() {
    SetPartsActive(false);
}

// Switches the skins' own objects, not this one, so the manager itself stays active while they are
// hidden, unlike with SetActive.
void RendererManager::SetPartsActive(bool value) {
    ForEachPart([value](RendererObject& part) {
        if (part.Link()) {
            part.Link()->gameObject().SetActive(value);
        }
    });
}

void RendererManager::Update() {
    // The four values share one step and may arrive at different times: from opaque white to
    // astral, alpha has 0.5 to go but red about 0.38 and blue about 0.41, so the colour settles
    // first.
    const float step = _alphaSpeed * Engine::Time::deltaTime();
    bool moved = false;
    const auto approach = [step, &moved](float& current, float target) {
        if (!Engine::Mathf::Approximately(current, target)) {
            current = Engine::Mathf::MoveTowards(current, target, step);
            moved = true;
        }
    };
    approach(_visibilityAlpha, _targetVisibilityAlpha);
    approach(_currentColor.r, _targetColor.r);
    approach(_currentColor.g, _targetColor.g);
    approach(_currentColor.b, _targetColor.b);
    // Materials are written only on frames where a value changed.
    if (!moved) {
        return;
    }
    const Engine::Color look{_currentColor.r, _currentColor.g, _currentColor.b, _visibilityAlpha};
    ForEachPart([&look](RendererObject& part) {
        if (part.Material()) {
            part.Material()->SetColor(Invisibility, look);
        }
    });
}

void RendererManager::PlayDisapearEffect() {
    // Tells SetDefaultMaterials that there is a handle to stop; it is cleared there, not when the
    // sequence ends.
    _disappearing = true;
    _disappear = StartCoroutine(Disappear());
}

Engine::Task<> RendererManager::Disappear() {
    ForEachPart([](RendererObject& part) {
        if (part.Material()) {
            Engine::Tweens::MaterialFloatTo(part.Material(), std::string(DamageMaskIntensity), 0.0F,
                                            DisappearMaskSeconds);
        }
    });
    // Waits for the damage mask to fade out, since the next step replaces the materials it is
    // fading on.
    co_await Engine::WaitForSeconds(DisappearMaskSeconds);
    // The completion callback may run after the object is destroyed, so it holds a checked
    // reference rather than a raw pointer.
    Engine::Ref<Engine::GameObject> root = &gameObject();
    ForEachPart([&root](RendererObject& part) {
        part.SetMaterial(MetaMaterial(part, DeathMaterialId));
        if (const auto& material = part.Material()) {
            // The dissolve runs from 1, whole, down to 0. Each part has its own tween, and the
            // first to finish switches off the whole object.
            material->SetFloat(DisPower, 1.0F);
            Engine::Tweens::MaterialFloatTo(material, std::string(DisPower), 0.0F, DissolveSeconds)->OnComplete([root] {
                if (Engine::GameObject* object = root.Get()) {
                    object->SetActive(false);
                }
            });
        }
    });
}

void RendererManager::SetDefaultMaterials() {
    if (_disappearing) {
        // Stopped first; a sequence still in its wait would otherwise put the death material back
        // on after this reset.
        StopCoroutine(_disappear);
        _disappearing = false;
    }
    ForEachPart([](RendererObject& part) {
        if (part.Material()) {
            // Must precede SetMaterial, which replaces the material the tweens are found by. A
            // dissolve left running would end by switching the object off again.
            Engine::Tweens::Kill(part.Material().get());
        }
        part.SetMaterial(MetaMaterial(part, InGameMaterialId));
        if (const auto& material = part.Material()) {
            // Back to whole, whatever value the new copy came with.
            material->SetFloat(DisPower, 1.0F);
        }
    });
    // A finished dissolve has switched the object off, so it is switched on again here.
    if (!isActiveAndEnabled()) {
        gameObject().SetActive(true);
    }
}

} // namespace VT
