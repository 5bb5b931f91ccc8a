/*
 * Builds the avatar's rigs, bodies and weapons in code and registers the builders as object
 * templates under the paths the data names. One bone table feeds the rig, the skeleton inside each
 * body and BoneNames, which lets a body's bones be matched to a rig's by name. Register walks the
 * rig entries and then the skins, and the stored builders run when a template is instantiated. The
 * animation controller is separate: it is built on first request and then shared within the world.
 */
#include "match/presentation/avatar/AvatarModelTemplates.h"

#include "data/balance/ComponentMetaHolder.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/meta/SkinServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "match/arena/SceneSwitches.h"
#include "match/presentation/avatar/AvatarAnimatorStates.h"
#include "match/presentation/avatar/Rig.h"

#include <map>
#include <string>

namespace VT::Customization::AvatarModelTemplates {

namespace DC = DataContainers::Customization;

namespace {

// Each bone with its parent's index (-1: under the rig's root), the rig root it stands for, if any, and the
// radius of its ragdoll body (0: none).
struct Bone {
    std::string_view Name;
    int Parent;
    std::string_view Root;
    float Ragdoll;
};

// A parent must stand before its children, since BuildBones looks it up among the bones already
// made. HandR has parent 1, so it hangs under Spine, which in turn hangs under Hips at index 0.
// Inserting a row shifts the indices after it, so the Parent values need adjusting too.
constexpr Bone Skeleton[] = {
    {"Hips", -1, "Body", 0.25F},    {"Spine", 0, "", 0.25F},       {"Head", 1, "Head", 0.15F},
    {"HandR", 1, "Stuff", 0.0F},    {"AnkleL", 0, "AnkleL", 0.0F}, {"AnkleR", 0, "AnkleR", 0.0F},
    {"HandL", 1, "HandLeft", 0.0F},
};

// The bones under parent, named as the skeleton, in its order.
std::vector<Engine::Transform*> BuildBones(Engine::Transform& parent) {
    std::vector<Engine::Transform*> bones;
    for (const Bone& bone : Skeleton) {
        Engine::GameObject& object = Engine::GameObject::Create(std::string(bone.Name));
        // The index is used only when it is not negative, so Hips goes straight under the given
        // parent and the cast never sees -1.
        object.transform().SetParent(bone.Parent < 0 ? &parent : bones[static_cast<std::size_t>(bone.Parent)], false);
        bones.push_back(&object.transform());
    }
    return bones;
}

// Fills two components from one bone table. The customization Rig takes the bones, named roots and
// ragdoll parts; the gameplay link then picks its transforms from those roots and copies the
// colliders, so it has to be filled after the loop.
void BuildRig(Engine::GameObject& root) {
    auto* rig = root.AddComponent<Rig>();
    Engine::GameObject& top = Engine::GameObject::Create("Root");
    top.transform().SetParent(&root.transform(), false);
    rig->Root = &top.transform();
    const std::vector<Engine::Transform*> bones = BuildBones(top.transform());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        rig->Bones.emplace_back(bones[i]);
        // Spine has no root name, so the seven bones give six roots.
        if (!Skeleton[i].Root.empty()) {
            rig->Roots.push_back({std::string(Skeleton[i].Root), bones[i]});
        }
        // Hips, Spine and Head have a radius above zero, which gives three ragdoll bodies.
        // Collider and rigidbody are added to their lists together, so the same index in both
        // lists means the same bone.
        if (Skeleton[i].Ragdoll > 0.0F) {
            // Kinematic until a death throws it; the link stills it (collider off, no gravity) when it wakes.
            auto* collider = bones[i]->gameObject().AddComponent<Engine::SphereCollider>();
            collider->setRadius(Skeleton[i].Ragdoll);
            auto* body = bones[i]->gameObject().AddComponent<Engine::Rigidbody>();
            body->setIsKinematic(true);
            rig->RagdollColliders.emplace_back(collider);
            rig->RagdollRigidbodies.emplace_back(body);
        }
    }
    // The controller and the avatar's animator join when the model sets the rig up.
    const auto boneOf = [rig](std::string_view rootId) -> Engine::Transform* {
        // Searches by root id, not by bone name: "Stuff" leads to HandR and "Body" to Hips. An id
        // that no root carries gives null.
        for (const BoneRoot& named : rig->Roots) {
            if (named.Id == rootId) {
                return named.Value.Get();
            }
        }
        return nullptr;
    };
    auto* link = root.AddComponent<Gameplay::View::Rig>();
    link->StaffTransform = boneOf("Stuff");
    link->AnkleL = boneOf("AnkleL");
    link->AnkleR = boneOf("AnkleR");
    link->RootM = boneOf("Body");
    link->Head = boneOf("Head");
    link->RagdollColliders.assign(rig->RagdollColliders.begin(), rig->RagdollColliders.end());
}

// Makes a new material on every call, so two built models do not share one through this function.
// CharacterSkinBuilder replaces it when the skin's meta supplies a material.
std::shared_ptr<Engine::Material> PartMaterial(std::string_view skinId) {
    return std::make_shared<Engine::Material>("Voidtide/Avatar", std::string(skinId));
}

// A body: the mesh first, its own skeleton second (the builder drops it once the mesh is bound to the rig).
void BuildBody(Engine::GameObject& root, const std::string& skinId) {
    Engine::GameObject& mesh = Engine::GameObject::Create("Mesh");
    mesh.transform().SetParent(&root.transform(), false);
    Engine::GameObject& skeleton = Engine::GameObject::Create("Skeleton");
    skeleton.transform().SetParent(&root.transform(), false);
    auto* renderer = mesh.AddComponent<Engine::SkinnedMeshRenderer>();
    // These bones have the same names as the rig's but are separate objects. The builder reads
    // their names to find the rig's bones, so they must exist until that is done.
    renderer->setBones(BuildBones(skeleton.transform()));
    renderer->setSharedMaterial(PartMaterial(skinId));
    root.AddComponent<ComponentLink>()->Set(renderer, true);
}

// A weapon has no skeleton and therefore a single child, so nothing has to be rebound or removed
// after it is instantiated.
void BuildWeapon(Engine::GameObject& root, const std::string& skinId) {
    Engine::GameObject& mesh = Engine::GameObject::Create("Mesh");
    mesh.transform().SetParent(&root.transform(), false);
    mesh.AddComponent<Engine::MeshFilter>();
    auto* renderer = mesh.AddComponent<Engine::MeshRenderer>();
    renderer->setSharedMaterial(PartMaterial(skinId));
    root.AddComponent<ComponentLink>()->Set(renderer, false);
}

// Empty until InGameController first runs in a world. The controller is const once stored, so rigs
// can share it while their animators keep their own state.
Engine::PerWorld<std::shared_ptr<const Engine::AnimatorController>> Controller;

// The state plays the clip over its own length (the clip holds only events at its start).
Engine::AnimatorState& WithSound(Engine::AnimatorState& state,
                                 std::shared_ptr<const Engine::AnimationClip> clip) {
    state.motion = std::move(clip);
    return state;
}

// A clip that, as its state begins, calls the rig's sound player by name (the battle scene puts the player on
// each rig, beside the animator).
std::shared_ptr<const Engine::AnimationClip> SoundCue(std::string name, std::string call, std::string path = {}) {
    auto clip = std::make_shared<Engine::AnimationClip>(std::move(name));
    clip->AddEvent({.time = 0.0F, .functionName = std::move(call), .stringParameter = std::move(path)});
    return clip;
}

// Builds four layers, Base, Aim, Cast and Taunt, whose transitions name the parameters declared
// first. A misspelt name in a condition would still compile, so the two lists have to be kept in
// step by hand.
std::shared_ptr<const Engine::AnimatorController> MakeController() {
    using Type = Engine::AnimatorControllerParameterType;
    auto controller = std::make_shared<Engine::AnimatorController>("AvatarInGame");
    // Not every parameter drives a transition here. MoveSpeed, for one, appears in no condition
    // below, and LockedByTaunt is set by TauntAnimationState, not read by a transition.
    const std::pair<const char*, Type> parameters[] = {
        {"MoveSpeed", Type::Float},
        {"IdleDisconnect", Type::Bool},
        {"DamageLavaTaken", Type::Bool},
        {"IdleInactivityDisable", Type::Bool},
        {"IdleInactivity1", Type::Trigger},
        {"IdleInactivity2", Type::Trigger},
        {"IdleInactivity3", Type::Trigger},
        {"IdleInactivity", Type::Bool},
        {"TauntIndex", Type::Int},
        {"Taunt", Type::Trigger},
        {"LockedByTaunt", Type::Bool},
        {"IsStun", Type::Bool},
        {"IsFear", Type::Bool},
        {"IsDash", Type::Bool},
        {"MeleeAttack", Type::Int},
        {"Sword", Type::Trigger},
        {"DamageTaken", Type::Trigger},
        {"BigDamage", Type::Trigger},
        {"PushDamage", Type::Trigger},
        {"DamageFront", Type::Trigger},
        {"DamageBack", Type::Trigger},
        {"DamageLeft", Type::Trigger},
        {"DamageRight", Type::Trigger},
        {"Death", Type::Trigger},
        {"DeathCenter", Type::Trigger},
        {"SpawnTrack", Type::Int},
        {"Spawn", Type::Trigger},
        {"Win", Type::Int},
        {"PushFront", Type::Trigger},
        {"LinkStartGet", Type::Trigger},
        {"LinkEndGet", Type::Trigger},
        {"LinkEndFly", Type::Trigger},
        {"LinkEndObstacle", Type::Trigger},
        {"Blink", Type::Trigger},
        {"ChannelingEnd", Type::Trigger},
        {"Run", Type::Bool},
        {"IsAiming", Type::Bool},
        {"Vertical", Type::Float},
        {"Horizontal", Type::Float},
        {"Cast", Type::Trigger},
        {"Cast_Around", Type::Trigger},
        {"Cast_Channel", Type::Trigger},
        {"Cast_Cone", Type::Trigger},
        {"Cast_Dash", Type::Trigger},
        {"Cast_Ground", Type::Trigger},
        {"Cast_Projectile", Type::Trigger},
        {"Cast_Projectile_Heavy", Type::Trigger},
        {"Cast_Self", Type::Trigger},
        {"Cast_Unit", Type::Trigger},
        {"Melee", Type::Trigger},
    };
    for (const auto& [name, type] : parameters) {
        controller->AddParameter(name, type);
    }
    auto& base = controller->AddLayer("Base");
    base.AddState("Idle", 1.0F, true);
    base.AddState("Death", 1.0F);
    // Death has no transition of its own back to Idle. It is left through the layer's any-state
    // transitions, such as Spawn.
    base.AddAnyStateTransition("Death").AddCondition(Engine::AnimatorConditionMode::If, 0, "Death");
    // An exit time of 1 means one full run of the state, so Damage returns to Idle after 0.4
    // seconds without needing a trigger.
    base.AddState("Damage", 0.4F).AddBehaviour<DamageTriggersReset>().AddTransition("Idle").ExitTime(1.0F);
    base.AddAnyStateTransition("Damage").AddCondition(Engine::AnimatorConditionMode::If, 0, "DamageTaken");
    base.AddState("Spawn", 2.5F).AddTransition("Idle").ExitTime(1.0F);
    base.AddAnyStateTransition("Spawn").AddCondition(Engine::AnimatorConditionMode::If, 0, "Spawn");
    // Adds the looping states Win1, Win2 and Win3. No transition leads to them or out of them, so
    // they have to be played by name.
    for (int pose = 1; pose <= 3; ++pose) {
        base.AddState("Win" + std::to_string(pose), 1.0F, true);
    }
    // The third idle fidget, the long one the super-idle particles accompany.
    WithSound(base.AddState("SuperIdle", 3.0F), SoundCue("SuperIdle", "PlayAudioEvent"))
        .AddBehaviour<SuperIdleAnimationState>()
        .AddTransition("Idle")
        .ExitTime(1.0F);
    base.AddAnyStateTransition("SuperIdle").AddCondition(Engine::AnimatorConditionMode::If, 0, "IdleInactivity3");
    auto& aim = controller->AddLayer("Aim");
    // The owner's aiming hum: started as aiming begins, let go past its cue as it ends. Neither state loops (a
    // looping one would call again every cycle), so each call comes once per aim.
    WithSound(aim.AddState("Empty", 0.0F), SoundCue("AimEnd", "StopForPlayer"))
        .AddTransition("Aim")
        .AddCondition(Engine::AnimatorConditionMode::If, 0, "IsAiming");
    WithSound(aim.AddState("Aim", 1.0F), SoundCue("Aim", "PlayForPlayer"))
        .AddBehaviour<AimAnimationState>()
        .AddTransition("Empty")
        .AddCondition(Engine::AnimatorConditionMode::IfNot, 0, "IsAiming");
    auto& cast = controller->AddLayer("Cast");
    cast.AddState("Empty", 0.0F, true);
    // Each name serves as both the state and the trigger that enters it, so a new cast needs an
    // entry here and a Trigger of the same name among the parameters above.
    for (const char* trigger : {"Cast", "Cast_Around", "Cast_Channel", "Cast_Cone", "Cast_Dash", "Cast_Ground",
                                "Cast_Projectile", "Cast_Projectile_Heavy", "Cast_Self", "Cast_Unit", "Melee"}) {
        Engine::AnimatorState& state = cast.AddState(trigger, 0.5F);
        // Only the melee swing gets a clip here, and its event carries the sound's path as the
        // string parameter.
        if (std::string_view(trigger) == "Melee") {
            WithSound(state, SoundCue("Melee", "PlayOneShot", std::string(StaffSwingEvent)));
        }
        // With a length of 0.5 and an exit time of 1, an uninterrupted cast leaves its state after
        // half a second, and that exit makes CastAnimationState raise OnCast.
        state.AddBehaviour<CastAnimationState>().AddTransition("Empty").ExitTime(1.0F);
        cast.AddAnyStateTransition(trigger).AddCondition(Engine::AnimatorConditionMode::If, 0, trigger);
    }
    // The layer starts at weight 0, so it does not affect the pose. TauntAnimationState raises the
    // weight to 1 on entry and drops it to 0 on exit.
    auto& taunt = controller->AddLayer("Taunt", 0.0F);
    taunt.AddState("Empty", 0.0F, true);
    // The state lasts two seconds but the taunt lock lasts one, so the avatar can move again
    // halfway through the animation.
    taunt.AddState("Taunt", 2.0F).AddBehaviour<TauntAnimationState>().AddTransition("Empty").ExitTime(1.0F);
    taunt.AddAnyStateTransition("Taunt").AddCondition(Engine::AnimatorConditionMode::If, 0, "Taunt");
    return controller;
}

} // namespace

const std::vector<std::string_view>& BoneNames() {
    // Built once, on the first call. The views point at string literals in the bone table, so they
    // stay valid for the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const Bone& bone : Skeleton) {
            list.push_back(bone.Name);
        }
        return list;
    }();
    return names;
}

std::shared_ptr<const Engine::AnimatorController> InGameController() {
    if (!*Controller) {
        *Controller = MakeController();
    }
    return *Controller;
}

// Can be run again in the same world: each path is checked with Contains first, so existing
// templates are kept and just the new ones are added.
void Register(DataContainers::ComponentMetaHolder& metas) {
    const auto data = MetaRegistryData::CustomizationServerData();
    // Without customization data the rig pass is skipped, while the skins below are still
    // registered.
    if (data && data->RigsAsset) {
        for (const DC::IdentifiableRig& entry : data->RigsAsset->Rigs) {
            // Several entries may name the same rig path; the first registers it and the later
            // ones find it present. Entries with no value or an empty path are passed over.
            if (entry.Value && !entry.Value->Rig.empty() && !Engine::ObjectTemplates::Contains(entry.Value->Rig)) {
                Engine::ObjectTemplates::Register(entry.Value->Rig, BuildRig);
            }
        }
    }
    for (const auto& skin : RegistryData::GetDataList<DC::SkinServerData>()) {
        // Emotes get no model template, so past this point a skin is either a body or takes the
        // weapon branch.
        if (skin->Slot == DC::SlotType::Emote) {
            continue;
        }
        const auto meta = metas.Get(skin->Id);
        // A skin without a meta is skipped silently here; CharacterSkinBuilder logs the error if
        // that skin is later requested.
        if (!meta) {
            continue;
        }
        // Copied because the builders below outlive this loop and capture the id by value.
        const std::string id = skin->Id;
        // The match's and the menu's models are built alike.
        for (const std::string* path : {&meta->InGameLOD, &meta->CustomizationLOD}) {
            // If a skin uses one path for both models, the first round registers it and the second
            // stops here.
            if (path->empty() || Engine::ObjectTemplates::Contains(*path)) {
                continue;
            }
            if (skin->Slot == DC::SlotType::Body) {
                Engine::ObjectTemplates::Register(*path, [id](Engine::GameObject& root) { BuildBody(root, id); });
            } else {
                Engine::ObjectTemplates::Register(*path, [id](Engine::GameObject& root) { BuildWeapon(root, id); });
            }
        }
    }
}

} // namespace VT::Customization::AvatarModelTemplates
