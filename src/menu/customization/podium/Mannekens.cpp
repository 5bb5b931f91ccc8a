/*
 * Builds the figures of a podium from skin ids. A hero's SetContent picks SetBody or SetStuff by
 * the record's slot; both look the skin up first, then have CopyModel take the rendering object
 * out of a template copy. SetBody also switches to the rig the skin names, and SetRig carries the
 * weapon over to it, so body and weapon can be set in either order. Before the hero wakes,
 * requests are held back, since the rigs are pooled in Awake. The weapon figure takes the same
 * lookup and copy path without a rig.
 */
#include "menu/customization/podium/Mannekens.h"

#include "app/settings/GlobalGraphicsSettings.h"
#include "app/settings/GlobalSettings.h"
#include "core/util/KLogger.h"
#include "data/balance/ComponentMetaHolder.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/presentation/avatar/CharacterSkinBuilder.h"
#include "match/presentation/avatar/Rig.h"

#include <string>
#include <utility>

namespace VT::MainMenu::Podium::View {

namespace DC = DataContainers::Customization;
using Customization::CharacterSkinBuilder;
using Engine::Vector3;

namespace {

constexpr std::string_view SkinComponents = "DataContainers/Server/Customization/Skins/Components";

// Despite the name, this shift goes to the rig's node, not to the body object; the bones move and
// the skinned body follows them. For example, "skin_04_01" stands 0.05 along x and 0.25 along z,
// while an id not listed stays at zero.
Vector3 BodyOffset(std::string_view characterId) {
    if (characterId == "skin_01_01") {
        return {-0.08F, 0.0F, -0.1F};
    }
    if (characterId == "skin_01_02" || characterId == "skin_02_01") {
        return {0.08F, 0.0F, -0.05F};
    }
    if (characterId == "skin_04_01") {
        return {0.05F, 0.0F, 0.25F};
    }
    if (characterId == "skin_05_01") {
        return {0.0F, 0.0F, -0.15F};
    }
    return Vector3::zero;
}

// Moves the weapon holder beneath the rig's "Stuff" root, on top of whatever BodyOffset did to the
// rig.
Vector3 StuffOffset(std::string_view characterId) {
    return characterId == "skin_06_01" || characterId == "skin_06_02" ? Vector3{-0.1F, 0.0F, 0.0F} : Vector3::zero;
}

Vector3 BodyScale(std::string_view /*rigId*/) {
    return Vector3::one;
}

// A weapon on the "Female" rig is drawn at nine tenths of its size. An empty rig id, as before the
// first body, gives full size.
Vector3 StuffScale(std::string_view rigId) {
    return rigId == "Female" ? Vector3{0.9F, 0.9F, 0.9F} : Vector3::one;
}

Engine::GameObject& CreateEmpty(std::string name, Engine::Transform* parent) {
    Engine::GameObject& object = Engine::GameObject::Create(std::move(name));
    object.transform().SetParent(parent, false);
    return object;
}

// A skin id's record and meta, with the model template the meta names; both none (logged) when any is missing,
// so that the caller can leave the figure as it is.
struct SkinParts {
    std::shared_ptr<DC::SkinServerData> Record;
    std::shared_ptr<DC::ComponentMeta> Meta;
};

// Gives both parts or neither, so callers test Record alone and may then use Meta freely. The
// template is checked here too, which lets them destroy the old model after a successful lookup.
SkinParts Lookup(std::string_view owner, std::string_view skinId) {
    auto record = CharacterSkinBuilder::Record(skinId);
    auto meta = record ? CharacterSkinBuilder::Meta(record->Id) : nullptr;
    if (!record || !meta || !Engine::ObjectTemplates::Contains(meta->CustomizationLOD)) {
        KLogger::LogError(std::string(owner) + ". Cannot build skin: " + std::string(skinId));
        return {};
    }
    return {std::move(record), std::move(meta)};
}

// The object that carries the model's renderer, copied out of the meta's menu model under parent; none when the
// model has no component link or renderer.
Engine::GameObject* CopyModel(const DC::ComponentMeta& meta, Engine::Transform* parent,
                              const std::vector<Engine::Transform*>* rigBones, Engine::Transform* rootBone) {
    // The whole template is copied first, because the renderer may sit on a child of it; the steps
    // below keep that one object and drop the rest.
    Engine::GameObject* model = Engine::Object::Instantiate(meta.CustomizationLOD, parent);
    if (!model) {
        return nullptr;
    }
    auto* link = model->GetComponent<Customization::ComponentLink>();
    Engine::Renderer* renderer = link ? link->Renderer() : nullptr;
    if (!renderer) {
        KLogger::LogError("Podium: the model \"" + meta.CustomizationLOD + "\" has no component link renderer");
        Engine::Object::DestroyImmediate(model);
        return nullptr;
    }
    Engine::GameObject& carrier = renderer->gameObject();
    // When the renderer sits on the copy's top object there is nothing to lift out, and destroying
    // the copy would destroy the result. Otherwise the carrier has to leave the copy before the
    // copy is destroyed.
    if (&carrier != model) {
        carrier.transform().SetParent(parent, false);
    }
    // The model's own bones are still alive here, so their names can be read before the rest goes.
    if (auto* skinned = dynamic_cast<Engine::SkinnedMeshRenderer*>(renderer); skinned && rigBones) {
        CharacterSkinBuilder::SetRig(*skinned, rootBone, *rigBones);
    }
    CharacterSkinBuilder::SetMaterial(renderer, meta.GetMaterial(CharacterManneken::MATERIAL_ID));
    if (&carrier != model) {
        Engine::Object::DestroyImmediate(model);
    }
    return &carrier;
}

// Switches off the objects holding particle systems, once, when a model is built. A later change
// of the setting shows up with the next model.
void SuppressParticles(Engine::GameObject& model) {
    if (EffectsOn()) {
        return;
    }
    for (Engine::ParticleSystem* particles : model.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        particles->gameObject().SetActive(false);
    }
}

void RotateRoot(Engine::Transform* root, const Vector3& angle) {
    if (root) {
        root->Rotate(angle, Engine::Space::Self);
    }
}

void SetRootAngle(Engine::Transform* root, const Vector3& angle) {
    if (root) {
        root->setLocalEulerAngles(angle);
    }
}

// Sets the world rotation, whereas SetRootAngle sets the local one, so the root ends up unturned
// whatever its parents' rotation.
void ResetRootRotation(Engine::Transform* root) {
    if (root) {
        root->setRotation(Engine::Quaternion::identity);
    }
}

} // namespace

void EnsureSkinMetas() {
    // One holder serves every figure: the first to wake creates it and later calls end here.
    if (DataContainers::ComponentMetaHolder::Instance()) {
        return;
    }
    Engine::GameObject& object = Engine::GameObject::Create("ComponentMetaHolder");
    auto* holder = object.AddComponent<DataContainers::ComponentMetaHolder>();
    // The holder gets its metas before it is initialized, and the templates are registered from it
    // last.
    holder->SetMetas(RegistryData::GetOrLoadArray<DC::ComponentMeta>(SkinComponents));
    holder->Initialize();
    Customization::AvatarModelTemplates::Register(*holder);
}

bool EffectsOn() {
    GlobalSettings* settings = GlobalSettings::Instance();
    // Without a settings object the misc effects count as on; a weak device still turns them off.
    const bool misc = settings ? settings->GraphicsSettings().MiscEffects() : true;
    return misc && !GlobalGraphicsSettings::IsBadIpadDevice() && !GlobalGraphicsSettings::IsWeakDevice();
}

void CharacterManneken::Awake() {
    if (!_characterHolder.Get()) {
        _characterHolder = &transform();
    }
    if (!_rigHolder.Get()) {
        _rigHolder = &transform();
    }
    _animator = GetComponent<Engine::Animator>();
    EnsureSkinMetas();
    // Must be set before the held requests are replayed, or SetContent would just store them
    // again. The rigs must be pooled by then too, since SetBody needs one.
    _awake = true;
    PoolRigs();
    // What was asked while the stage was still hidden, now that the rigs are there.
    for (std::string* pending : {&_pendingBody, &_pendingStuff}) {
        if (!pending->empty()) {
            // The exchange empties the stored id before the call, and the temporary it returns
            // lives until SetContent is done.
            SetContent(std::exchange(*pending, {}));
        }
    }
}

// Makes one hidden copy of each usable rig, so changing bodies later switches rigs instead of
// building them. Without rig data the pool stays empty and ActiveRig finds nothing.
void CharacterManneken::PoolRigs() {
    const auto data = MetaRegistryData::CustomizationServerData();
    if (!data || !data->RigsAsset) {
        return;
    }
    for (const DC::IdentifiableRig& entry : data->RigsAsset->Rigs) {
        // The "Universal" entry is passed over, so a skin naming that rig would find none in the
        // pool.
        if (entry.Id == "Universal" || !entry.Value || !Engine::ObjectTemplates::Contains(entry.Value->Rig)) {
            continue;
        }
        Engine::GameObject* copy = Engine::Object::Instantiate(entry.Value->Rig, _rigHolder.Get());
        auto* rig = copy ? copy->GetComponent<Customization::Rig>() : nullptr;
        if (!rig) {
            KLogger::LogError("CharacterManneken. Rig template has no rig: " + entry.Id);
            if (copy) {
                Engine::Object::DestroyImmediate(copy);
            }
            continue;
        }
        copy->setName(entry.Id);
        auto* animator = copy->AddComponent<Engine::Animator>();
        animator->setRuntimeAnimatorController(entry.Value->CustomizationAnimatorController);
        animator->setAvatar(entry.Value->Avatar);
        // Pooled rigs wait inactive until SetRig turns one on.
        copy->SetActive(false);
        _rigMap.emplace(entry.Id, rig);
    }
}

Customization::Rig* CharacterManneken::ActiveRig(bool report) const {
    const auto found = _rigMap.find(_currentRigId);
    // The id may be unknown, or the rig behind it already destroyed; both count as not found.
    if (found == _rigMap.end() || !found->second.Get()) {
        if (report) {
            KLogger::LogError("CharacterManneken. Rig not found: " + _currentRigId);
        }
        return nullptr;
    }
    return found->second.Get();
}

void CharacterManneken::SetContent(std::string_view contentId) {
    const auto record = CharacterSkinBuilder::Record(contentId);
    if (!record) {
        KLogger::LogError("CharacterManneken. No skin record: " + std::string(contentId));
        return;
    }
    // A stage builds nothing before it first shows: the hero is dressed once it wakes.
    if (!_awake) {
        if (record->Slot == DC::SlotType::Weapon) {
            _pendingStuff = std::string(contentId);
        } else if (record->Slot == DC::SlotType::Body) {
            _pendingBody = std::string(contentId);
        }
        return;
    }
    if (record->Slot == DC::SlotType::Weapon) {
        SetStuff(contentId);
    } else if (record->Slot == DC::SlotType::Body) {
        SetBody(contentId);
    }
}

void CharacterManneken::ShowContent() {
    _onShowContent.Invoke(true);
}

// Body and weapon objects stay in place, so ShowContent needs no rebuilding apart from the
// effects.
void CharacterManneken::HideContent() {
    _onShowContent.Invoke(false);
    ClearVFX();
}

// A figure without a content root ignores this call, as it does SetAngle and ResetRotation.
void CharacterManneken::Rotate(const Vector3& angle) {
    RotateRoot(_contentRoot.Get(), angle);
}

void CharacterManneken::SetAngle(const Vector3& angle) {
    SetRootAngle(_contentRoot.Get(), angle);
}

void CharacterManneken::ResetRotation() {
    ResetRootRotation(_contentRoot.Get());
}

// After a body is set this reaches the animator of the active rig, as SetRig replaces the one
// found in Awake.
void CharacterManneken::PlayAnimation(std::string_view animation) {
    if (Engine::Animator* animator = _animator.Get()) {
        animator->SetTrigger(animation);
    }
}

// Puts the previous rig back in the pool, turns on the named one and moves the weapon root to it.
// Naming the current rig again also works: it is switched off, then on, with its local placement
// reset.
void CharacterManneken::SetRig(std::string_view rigId) {
    if (!_currentRigId.empty()) {
        if (const auto found = _rigMap.find(_currentRigId); found != _rigMap.end() && found->second.Get()) {
            Engine::GameObject& previous = found->second->gameObject();
            previous.transform().SetParent(_rigHolder.Get(), false);
            previous.SetActive(false);
        }
    }
    // Stored before the lookup because ActiveRig searches by this id; a missing rig leaves the id
    // set, and later lookups fail as well.
    _currentRigId = std::string(rigId);
    Customization::Rig* rig = ActiveRig();
    if (!rig) {
        return;
    }
    Engine::Transform& rigNode = rig->transform();
    rigNode.SetParent(_rigHolder.Get(), false);
    rig->gameObject().SetActive(true);
    // The last body may have shifted this rig, so its placement is cleared; SetBody adds the new
    // offset afterwards.
    CharacterSkinBuilder::ResetLocal(rigNode);
    rigNode.setLocalScale(BodyScale(rigId));
    // Created once and then moved from rig to rig, so the weapon under it outlasts a change of
    // body.
    if (!_stuffRoot.Get()) {
        _stuffRoot = &CreateEmpty("Stuff", nullptr).transform();
    }
    _stuffRoot->SetParent(rig->GetRoot("Stuff"), false);
    CharacterSkinBuilder::ResetLocal(*_stuffRoot);
    _animator = rig->GetComponent<Engine::Animator>();
    // A weapon set before any rig existed has no parent yet, and its scale was chosen for an empty
    // rig id; both are put right here.
    if (Engine::GameObject* stuff = _stuff.Get()) {
        Engine::Transform& node = stuff->transform();
        node.SetParent(_stuffRoot.Get(), false);
        node.setLocalPosition(Vector3::zero);
        node.setLocalRotation(Engine::Quaternion::identity);
        node.setLocalScale(StuffScale(rigId));
    }
}

void CharacterManneken::SetBody(std::string_view skinId) {
    // Looked up before anything is torn down: a skin that cannot be built leaves the hero as it was.
    const SkinParts parts = Lookup("CharacterManneken", skinId);
    if (!parts.Record) {
        return;
    }
    if (Engine::GameObject* body = _body.Get()) {
        ClearVFX();
        Engine::Object::Destroy(body);
        // Cleared at once, so Body() gives none if the rig turns out to be missing below.
        _body = nullptr;
    }
    SetRig(parts.Meta->RigId);
    // SetRig has told of a missing rig.
    Customization::Rig* rig = ActiveRig(false);
    if (!rig) {
        return;
    }
    if (const auto data = MetaRegistryData::CustomizationServerData(); data && data->Animators) {
        // A controller listed for the character replaces the one the rig got in PoolRigs; the
        // first matching entry is used. This has to follow SetRig, which points _animator at the
        // new rig.
        for (const DC::IdentifableAnimatorController& entry : *data->Animators) {
            if (entry.Id == parts.Record->CharacterId) {
                if (Engine::Animator* animator = _animator.Get()) {
                    animator->setRuntimeAnimatorController(entry.Value);
                }
                break;
            }
        }
    }
    std::vector<Engine::Transform*> rigBones;
    rigBones.reserve(rig->Bones.size());
    for (const auto& bone : rig->Bones) {
        rigBones.push_back(bone.Get());
    }
    // The body hangs under the character holder, not under the rig; its link to the rig is the
    // bones handed over here.
    _body = CopyModel(*parts.Meta, _characterHolder.Get(), &rigBones,
                      rig->GetRoot(CharacterSkinBuilder::SlotName(parts.Record->Slot)));
    // Both offsets come after SetRig, which has just reset the rig and the weapon holder to zero
    // and would wipe them out.
    rig->transform().setLocalPosition(BodyOffset(parts.Record->CharacterId));
    if (Engine::GameObject* stuff = _stuff.Get()) {
        stuff->transform().setLocalPosition(StuffOffset(parts.Record->CharacterId));
    }
    SetVFX(parts.Meta->GetLODVFX(0));
}

void CharacterManneken::SetStuff(std::string_view skinId) {
    const SkinParts parts = Lookup("CharacterManneken", skinId);
    if (!parts.Record) {
        return;
    }
    // The holder object is reused and its old model removed, so its position, set by SetRig and
    // SetBody, is kept from one weapon to the next.
    if (Engine::GameObject* stuff = _stuff.Get()) {
        Engine::Transform& node = stuff->transform();
        // Counts down because each removal shortens the child list: with three children it removes
        // 2, 1, then 0, while counting up would skip some.
        for (int i = node.childCount() - 1; i >= 0; --i) {
            Engine::Object::DestroyImmediate(&node.GetChild(i)->gameObject());
        }
    } else {
        Engine::GameObject& created = CreateEmpty("Stuff", _stuffRoot.Get());
        created.transform().setLocalPosition(Vector3::zero);
        _stuff = &created;
    }
    Engine::Transform& node = _stuff->transform();
    // Before the first SetRig there is no weapon root, so the holder stays without a parent until
    // a body brings one.
    node.SetParent(_stuffRoot.Get(), false);
    node.setLocalRotation(Engine::Quaternion::identity);
    node.setLocalScale(StuffScale(_currentRigId));
    if (Engine::GameObject* model = CopyModel(*parts.Meta, &node, nullptr, nullptr)) {
        SuppressParticles(*model);
    }
}

void CharacterManneken::SetVFX(const DataContainers::NullableList<DC::VFXData>* entries) {
    // Covers a null pointer, a list without a value and an empty list, then the setting, so
    // nothing is created while effects are off.
    if (!entries || !*entries || (*entries)->empty() || !EffectsOn()) {
        return;
    }
    Customization::Rig* rig = ActiveRig();
    if (!rig) {
        return;
    }
    for (const DC::VFXData& entry : **entries) {
        // An entry whose root or template is not found is skipped, and the others still play.
        if (Engine::Transform* root = rig->FindRoot(entry.Root); root && Engine::ObjectTemplates::Contains(entry.VFX)) {
            _vfxList.emplace_back(Engine::Object::Instantiate(entry.VFX, root));
        }
        // The text "null" as a root means an effect that belongs to no bone: it is created at
        // "Main" to take its place from there, then detached, so it no longer follows the rig.
        if (entry.Root == "null") {
            Engine::Transform* main = rig->FindRoot("Main");
            if (main && Engine::ObjectTemplates::Contains(entry.VFX)) {
                Engine::GameObject* effect = Engine::Object::Instantiate(entry.VFX, main);
                effect->transform().SetParent(nullptr, true);
                // A detached effect has no parent to be destroyed with, so this list is what lets
                // ClearVFX reach it.
                _vfxList.emplace_back(effect);
            }
        }
    }
}

void CharacterManneken::ClearVFX() {
    for (const auto& effect : _vfxList) {
        // An effect may have been destroyed already, in which case its reference is empty and is
        // passed over.
        if (Engine::GameObject* object = effect.Get()) {
            Engine::Object::Destroy(object);
        }
    }
    _vfxList.clear();
}

Engine::GameObject* CharacterManneken::Body() const {
    return _body.Get();
}

Engine::GameObject* CharacterManneken::Stuff() const {
    return _stuff.Get();
}

// Corrections by content id, added in SetContent. "weapon_008" moves 0.29 along x and turns -90
// degrees about z, "weapon_004" moves -0.05 without a turn, and an id in neither table stays
// centred.
WeaponManneken::WeaponManneken()
    : _offset{{"weapon_002", {0.05F, 0.0F, 0.0F}},  {"weapon_004", {-0.05F, 0.0F, 0.0F}},
              {"weapon_005", {0.1F, 0.0F, 0.0F}},   {"weapon_008", {0.29F, 0.0F, 0.0F}},
              {"weapon_010", {-0.1F, 0.0F, 0.0F}},  {"weapon_015", {-0.05F, 0.0F, 0.0F}},
              {"weapon_017", {-0.05F, 0.0F, 0.0F}}, {"weapon_022", {-0.05F, 0.0F, 0.0F}},
              {"weapon_024", {-0.13F, 0.0F, 0.0F}}, {"weapon_025", {0.18F, 0.0F, 0.0F}},
              {"weapon_031", {0.153F, 0.0F, 0.0F}}},
      _rotation{{"weapon_002", {0.0F, 0.0F, -90.0F}}, {"weapon_008", {0.0F, 0.0F, -90.0F}}} {}

void WeaponManneken::Awake() {
    EnsureSkinMetas();
}

void WeaponManneken::SetContent(std::string_view contentId) {
    const auto record = CharacterSkinBuilder::Record(contentId);
    // Unlike the hero, this figure passes over an unknown id or another slot without logging.
    if (!record || record->Slot != DC::SlotType::Weapon) {
        return;
    }
    // Done before the old weapon is destroyed, so a failed lookup leaves it on show.
    const SkinParts parts = Lookup("WeaponManneken", contentId);
    if (!parts.Record) {
        return;
    }
    if (Engine::GameObject* weapon = _weapon.Get()) {
        Engine::Object::Destroy(weapon);
        _weapon = nullptr;
    }
    Engine::GameObject* copy =
        CopyModel(*parts.Meta, _weaponRoot.Get() ? _weaponRoot.Get() : &transform(), nullptr, nullptr);
    if (!copy) {
        return;
    }
    _weapon = copy;
    Engine::Transform& node = copy->transform();
    const auto offset = _offset.find(contentId);
    node.setLocalPosition(offset == _offset.end() ? Vector3::zero : offset->second);
    if (const auto turn = _rotation.find(contentId); turn != _rotation.end()) {
        // The turn is added to the rotation the copy came with; it cannot build up, because each
        // new weapon is a fresh copy.
        node.Rotate(turn->second, Engine::Space::Self);
    }
    SuppressParticles(*copy);
}

void WeaponManneken::Rotate(const Vector3& angle) {
    RotateRoot(_contentRoot.Get(), angle);
}

void WeaponManneken::SetAngle(const Vector3& angle) {
    SetRootAngle(_contentRoot.Get(), angle);
}

void WeaponManneken::ResetRotation() {
    ResetRootRotation(_contentRoot.Get());
}

Engine::GameObject* WeaponManneken::Weapon() const {
    return _weapon.Get();
}

} // namespace VT::MainMenu::Podium::View
