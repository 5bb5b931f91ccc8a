#include "match/scene/MatchScene.h"

#include "app/BattleLoadingView.h"
#include "core/net/NetworkPeers.h"
#include "core/util/KLogger.h"
#include "data/balance/ComponentMetaHolder.h"
#include "data/meta/CustomizationServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/records/GameModeType.h"
#include "data/records/MapRecords.h"
#include "data/records/ModifierServerData.h"
#include "data/records/ViewRecords.h"
#include "data/registry/RegistryData.h"
#include "engine/ai/UtilityAIComponent.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplateSteps.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkManager.h"
#include "engine/perworld/PerWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/arena/ArenaCommands.h"
#include "match/arena/ArenaLayout.h"
#include "match/arena/ArenaLoader.h"
#include "match/arena/ArenaZone.h"
#include "match/arena/DeadBoostBehaviour.h"
#include "match/arena/HealthPackManager.h"
#include "match/arena/LevelConfigurator.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/arena/PlayerForceController.h"
#include "match/arena/PlayerLavaBehaviour.h"
#include "match/arena/SyncTransform.h"
#include "match/arena/SyncTransformTeleportator.h"
#include "match/bots/behaviours/BotContext.h"
#include "match/bots/behaviours/BotMovement.h"
#include "match/bots/behaviours/BotRotation.h"
#include "match/bots/behaviours/BotsDataHolder.h"
#include "match/bots/behaviours/Memory.h"
#include "match/bots/behaviours/WorldReferences.h"
#include "match/bots/decisions/BotMind.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/buffs/BuffCatalogue.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/SpiritHasteBehaviourModel.h"
#include "match/flow/HudSound.h"
#include "match/flow/HudTweens.h"
#include "match/flow/InfoPanel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/MatchFlow.h"
#include "match/flow/PlayerDiedToggle.h"
#include "match/hud/bars/PlayerBars.h"
#include "match/hud/controls/AimPreviewTemplate.h"
#include "match/hud/controls/ControlsHud.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/overlays/AirdropBars.h"
#include "match/hud/overlays/ChatControls.h"
#include "match/hud/overlays/OverlaysHud.h"
#include "match/presentation/announcer/Announcer.h"
#include "match/presentation/audio/FootSteps.h"
#include "match/presentation/audio/GameplayMusic.h"
#include "match/presentation/audio/GameplaySoundPlayer.h"
#include "match/presentation/audio/GameplaySounds.h"
#include "match/presentation/audio/OneShotPlayer.h"
#include "match/presentation/audio/PlayerAudio.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/presentation/avatar/MovementView.h"
#include "match/presentation/avatar/PlayerAnimator.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/RendererManager.h"
#include "match/presentation/avatar/Rig.h"
#include "match/presentation/avatar/StaffEffects.h"
#include "match/presentation/avatar/VTNetworkAnimator.h"
#include "match/presentation/camera/CameraOperator.h"
#include "match/presentation/camera/MatchCamera.h"
#include "match/presentation/effects/PlayerCircles.h"
#include "match/presentation/effects/PlayerViewManager.h"
#include "match/presentation/spell-views/MeleeBehaviourView.h"
#include "match/results/GameOverWindows.h"
#include "match/results/gameover/GameOverWindow.h"
#include "match/scene/ArenaContent.h"
#include "match/scene/ArenaViews.h"
#include "match/scene/AutoJoin.h"
#include "match/scene/BackendMatchResults.h"
#include "match/scene/DeveloperServerMatch.h"
#include "match/scene/MatchZone.h"
#include "match/scene/OfflineMatchBackend.h"
#include "match/scene/SpellViews.h"
#include "match/scene/TrainingArena.h"
#include "match/session/AddGameMode.h"
#include "match/session/ApplicationGameplayRegistrator.h"
#include "match/session/AttackStateModel.h"
#include "match/session/AuthorityOverUserId.h"
#include "match/session/AvatarsController.h"
#include "match/session/BattleRewardSystem.h"
#include "match/session/GameMode.h"
#include "match/session/GameSession.h"
#include "match/session/LastMatchIdKeeper.h"
#include "match/session/LoadingViewGameplayRegistrator.h"
#include "match/session/MatchSceneSettings.h"
#include "match/session/Player.h"
#include "match/session/PlayerAIController.h"
#include "match/session/PlayerAttackBehaviour.h"
#include "match/session/PlayerController.h"
#include "match/session/PlayerPhysicsBehaviour.h"
#include "match/session/PlayerProfilesHandler.h"
#include "match/session/PlayerStats.h"
#include "match/session/ScoresManager.h"
#include "match/session/SessionServices.h"
#include "match/session/Spawner.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"
#include "match/session/damage/DamageAgentStatistics.h"
#include "match/session/damage/DamageCardLookup.h"
#include "match/session/damage/DamageParts.h"
#include "match/session/damage/RecoverSpiritBehaviour.h"
#include "match/session/damage/RegenerationBehaviour.h"
#include "match/session/damage/TeamDeadBuffTimer.h"
#include "match/session/transport/ActivityObserver.h"
#include "match/session/transport/PingMonitor.h"
#include "match/session/transport/TransportComponents.h"
#include "match/spells/OnAstralEndPropsPusher.h"
#include "match/spells/builtin/BuiltInSpellTemplates.h"
#include "match/spells/catalogue/LinkPullable.h"
#include "match/spells/projectiles/IcePathProjectileModel.h"
#include "match/spells/projectiles/ProjectileSpellTemplates.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace VT::MatchScene {

namespace {

constexpr std::string_view SoundsData = "Match/GameplaySounds";
// The avatars' footstep event with its surface parameters.
constexpr std::string_view FootstepEvent = "event:/PLAYER/footsteps";
// The rig's own sounds, which its animation clips call: the owner's aiming hum and the long idle fidget's sound.
constexpr std::string_view AimHumEvent = "event:/PLAYER/avatar/aim_loop";
constexpr std::string_view FidgetEvent = "event:/PLAYER/avatar/super_idle";
// What the match sounds play when the lobby closes and the battle begins.
constexpr const char* BattleBeginEvent = "event:/PLAYER/hud/battle_begin";
// Where the skins' build descriptions (component metas) lie.
constexpr const char* LoadingViewDataPath = "DataContainers/Application/View/LoadingViewData";
constexpr std::string_view SkinComponents = "DataContainers/Server/Customization/Skins/Components";
// The looks the avatar's model takes for its modifiers.
constexpr std::string_view ModifierLooks = "DataContainers/Application/Modifiers/ModifierViewPropertiesCollection";

// The headless avatar's renderer: it keeps what each slot wears.
class HeadlessRenderer final : public ARendererManager {
public:
    void SetSlot(const std::string& slot, const std::string& skinId) override { _slots[slot] = skinId; }

private:
    std::map<std::string, std::string> _slots;
};

// The avatar's resend of its position, through the arena's synchronised transform.
class TransformFlush final : public ASyncTransform {
    VT_NETWORK_CLASS(TransformFlush);

public:
    void RequestFlush() override {
        if (auto* sync = GetComponent<SyncTransform>()) {
            sync->CallCmdFlush();
        }
    }
};
VT_NETWORK_DESCRIBE(TransformFlush, ASyncTransform) {}

// The HUD stand-in of a headless peer: the avatars' start-up waits for one.
class HeadlessHud final : public GameSessionUI {};

// The physics and navigation of a world that has none of its own, for as long as the battle scene lasts.
class BattleWorldSystems final : public Engine::MonoBehaviour {
public:
    void Make() {
        if (!Engine::PhysicsWorld::Current()) {
            _physics = std::make_unique<Engine::PhysicsWorld>(Engine::World::Current()->Loop());
        }
        if (!Engine::NavigationWorld::Current()) {
            _navigation = std::make_unique<Engine::NavigationWorld>(Engine::World::Current()->Loop());
        }
    }

private:
    std::unique_ptr<Engine::PhysicsWorld> _physics;
    std::unique_ptr<Engine::NavigationWorld> _navigation;
};

nlohmann::json ParseSceneData(std::string_view text) {
    nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        KLogger::LogError("[MatchScene] The scene data \"" + std::string(SceneData) + "\" is not a JSON object");
        return nlohmann::json::object();
    }
    return data;
}

nlohmann::json LoadSceneData() {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(SceneData);
    if (!asset) {
        KLogger::LogError("[MatchScene] The scene data \"" + std::string(SceneData) + "\" is missing");
        return nlohmann::json::object();
    }
    return ParseSceneData(asset->text());
}

// The arena a scene stands on: the scene data's entry for the scene's name (the last part of its path) in
// "Arenas", else its "Arena", else the built-in one.
std::string ArenaOf(const nlohmann::json& data, std::string_view scenePath) {
    const std::string name(scenePath.substr(scenePath.rfind('/') + 1));
    if (const auto arenas = data.find("Arenas"); arenas != data.end() && arenas->is_object()) {
        if (const auto arena = arenas->find(name); arena != arenas->end() && arena->is_string()) {
            return arena->get<std::string>();
        }
    }
    return data.value("Arena", std::string(ArenaLoader::BuiltInArena));
}

// Whether the scene's name (the last part of its path) is listed in the scene data's "TutorialScenes": its end
// screens leave the tutorial's way.
bool IsTutorialScene(const nlohmann::json& data, std::string_view scenePath) {
    const std::string name(scenePath.substr(scenePath.rfind('/') + 1));
    const auto scenes = data.find("TutorialScenes");
    return scenes != data.end() && scenes->is_array() &&
           std::any_of(scenes->begin(), scenes->end(),
                       [&name](const nlohmann::json& scene) { return scene.is_string() && scene == name; });
}

// Sound ids and their event paths, from the list `key` of the resource "Match/GameplaySounds"
// ({key: [{"Id", "EventPath"}]}): "Sounds" for the match, "AvatarSounds" for every avatar.
std::vector<GameplaySounds::AudioSetting> SoundTable(const char* key = "Sounds") {
    std::vector<GameplaySounds::AudioSetting> table;
    auto asset = Engine::Resources::Load<Engine::TextAsset>(SoundsData);
    const nlohmann::json data = asset ? nlohmann::json::parse(asset->text(), nullptr, false) : nlohmann::json();
    if (!data.is_object() || !data.contains(key) || !data[key].is_array()) {
        KLogger::LogError("[MatchScene] The sound table \"" + std::string(SoundsData) + "\" (" + key +
                          ") is missing or not valid");
        return table;
    }
    for (const auto& entry : data[key]) {
        if (entry.is_object() && entry.value("Id", nlohmann::json()).is_string() &&
            entry.value("EventPath", nlohmann::json()).is_string()) {
            table.push_back({entry["Id"].get<std::string>(), AudioEvent(entry["EventPath"].get<std::string>())});
        }
    }
    return table;
}

// The match's other events, played by path rather than by sound id, from the same resource
// ({"Events": [{"EventPath", "Length"}]}): the lobby's countdown, the dash's and the roots' impacts, the duel's
// amulets.
void RegisterOtherSoundEvents() {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(SoundsData);
    const nlohmann::json data = asset ? nlohmann::json::parse(asset->text(), nullptr, false) : nlohmann::json();
    if (!data.is_object() || !data.contains("Events")) {
        return;
    }
    if (!data["Events"].is_array()) {
        KLogger::LogError("[MatchScene] The sound table's \"Events\" in \"" + std::string(SoundsData) +
                          "\" is not a list");
        return;
    }
    for (const auto& entry : data["Events"]) {
        const nlohmann::json path = entry.is_object() ? entry.value("EventPath", nlohmann::json()) : nlohmann::json();
        const nlohmann::json length = entry.is_object() ? entry.value("Length", nlohmann::json(0.5)) : nlohmann::json();
        if (!path.is_string() || !length.is_number()) {
            KLogger::LogError("[MatchScene] An entry of the sound table's \"Events\" is not valid: " + entry.dump());
            continue;
        }
        Engine::AudioSystem::RegisterEvent({.path = path.get<std::string>(), .length = length.get<float>()});
    }
}

std::vector<ModeEntry> ModesOf(const nlohmann::json& data) {
    std::vector<ModeEntry> modes;
    if (!data.contains("Modes") || !data["Modes"].is_array()) {
        return modes;
    }
    for (const auto& entry : data["Modes"]) {
        if (!entry.is_object()) {
            continue;
        }
        const ModeEntry defaults;
        modes.push_back({.Type = entry.value("Type", 0),
                         .Created = entry.value("Created", defaults.Created),
                         .PreStart = entry.value("PreStart", defaults.PreStart),
                         .Game = entry.value("Game", defaults.Game),
                         .PreFinish = entry.value("PreFinish", defaults.PreFinish),
                         .Finish = entry.value("Finish", defaults.Finish),
                         .MaximumPlayers = entry.value("MaximumPlayers", defaults.MaximumPlayers)});
    }
    return modes;
}

// Set by the device's scene parts for the session of the scene being built.
Engine::PerWorld<std::function<AvatarsController*(Engine::GameObject&)>> s_nextSessionAvatars;

void BuildSession() {
    Engine::GameObject& root = Engine::GameObject::Create("GameSession");
    root.SetActive(false);
    root.AddComponent<Engine::NetworkIdentity>()->SetSceneId(SessionSceneId);
    std::vector<ModeEntry> modes = SceneModes();
    if (!HasPlayerAtDevice()) {
        DeveloperServerMatch::ApplyMatchSeconds(modes);
    }
    SessionVariant variant;
    variant.Avatars = std::exchange(*s_nextSessionAvatars, nullptr);
    AddSessionParts(root, modes, variant);
    // Activated by the server's spawn on the server, by the spawn message on a client.
}

void BuildSpawner(const ArenaLayout* layout) {
    Engine::GameObject& spawnerObject = Engine::GameObject::Create("Spawner");
    spawnerObject.SetActive(false);
    spawnerObject.AddComponent<Engine::NetworkIdentity>()->SetSceneId(SpawnerSceneId);
    spawnerObject.AddComponent<Spawner>();
    if (!layout) {
        return;
    }
    unsigned sceneId = FirstSpawnSceneId;
    for (const ArenaPlace& point : layout->SpawnPoints) {
        // Each place serves the free-for-all and, as a team point, the team battle.
        for (const bool team : {false, true}) {
            Engine::GameObject& object = Engine::GameObject::Create(team ? "TeamSpawn" : "Spawn");
            object.SetActive(false);
            object.transform().setPosition(point.Position);
            object.transform().setRotation(point.Rotation);
            object.AddComponent<Engine::NetworkIdentity>()->SetSceneId(sceneId++);
            auto* spawn = object.AddComponent<Spawn>();
            spawn->SlotNumber = point.Slot;
            spawn->IsTeamSpawn = team;
            spawn->Spawn3v3 = team;
            spawn->TeamSpawnNumber = point.Team;
            object.AddComponent<SpawnChecker>();
        }
    }
}

// The training's places, filled with idle bots in a training match only.
void BuildTrainingPlaces(const ArenaLayout* layout) {
    if (!layout || layout->TrainingPlaces.empty()) {
        return;
    }
    Engine::GameObject& training = Engine::GameObject::Create("Training");
    for (const ArenaPlace& place : layout->TrainingPlaces) {
        Engine::GameObject& object = Engine::GameObject::Create("IdleBotSpawn");
        object.transform().SetParent(&training.transform(), false);
        object.transform().setPosition(place.Position);
        object.transform().setRotation(place.Rotation);
    }
    training.AddComponent<TrainingArena>();
}

Engine::PerWorld<std::function<void()>> s_clientSceneParts;

// What only a peer with a player at the device shows: the device settings, the lobby's cards, the HUD, the
// match camera and the arena's sounds.
// The loading screen of the match: the arena it shows is the scene id its registrator hands the lobby. The
// registrator comes first and wakes first, so that the view's first announcement (when it wakes) is heard.
void BuildBattleLoadingView() {
    Engine::GameObject& object = Engine::GameObject::Create(BattleLoadingViewName);
    object.SetActive(false);
    object.AddComponent<LoadingViewGameplayRegistrator>();
    auto* view = object.AddComponent<BattleLoadingView>();
    view->LoadingViewData = Engine::Resources::Load<DataContainers::LoadingViewData>(LoadingViewDataPath);
    const auto child = [&object](const char* name) -> Engine::GameObject& {
        Engine::GameObject& part = Engine::GameObject::Create(name);
        part.transform().SetParent(&object.transform(), false);
        return part;
    };
    view->Background = child("Background").AddComponent<Engine::Image>();
    view->LocationText = child("Location").AddComponent<Engine::Text>();
    view->GameModeText = child("GameMode").AddComponent<Engine::Text>();
    object.SetActive(true);
}

// Each rig carries the sound player its animator's clips call (the clips reach the components of the animator's
// object only).
void AddRigSounds() {
    Engine::AudioSystem::RegisterEvent({.path = std::string(AimHumEvent), .length = 1.0F, .sustainPoint = 0.5F});
    Engine::AudioSystem::RegisterEvent({.path = std::string(FidgetEvent), .length = 1.5F});
    Engine::AudioSystem::RegisterEvent(
        {.path = std::string(Customization::AvatarModelTemplates::StaffSwingEvent), .length = 0.4F});
    const auto data = MetaRegistryData::CustomizationServerData();
    if (!data || !data->RigsAsset) {
        return;
    }
    for (const DataContainers::Customization::IdentifiableRig& entry : data->RigsAsset->Rigs) {
        if (!entry.Value || !Engine::ObjectTemplates::Contains(entry.Value->Rig)) {
            continue;
        }
        Engine::ExtendObjectTemplate(entry.Value->Rig, [](Engine::GameObject& root) {
            if (root.GetComponent<Gameplay::Music::GameplaySoundPlayer>()) {
                return;
            }
            root.AddComponent<Engine::AudioEmitter>()->setEventPath(std::string(AimHumEvent));
            root.AddComponent<Gameplay::Music::GameplaySoundPlayer>()->_audioEvent =
                AudioEvent(std::string(FidgetEvent));
        });
    }
}

void BuildClientParts(const LevelConfigurator* level) {
    // The skins' build descriptions, then the avatar model templates they name.
    Engine::GameObject& metas = Engine::GameObject::Create("ComponentMetaHolder");
    auto* holder = metas.AddComponent<DataContainers::ComponentMetaHolder>();
    holder->SetMetas(RegistryData::GetOrLoadArray<DataContainers::Customization::ComponentMeta>(SkinComponents));
    holder->Initialize();
    Customization::AvatarModelTemplates::Register(*holder);
    AddRigSounds();
    // Views play their event sounds through it; it outlives the scene.
    OneShotPlayer::Ensure();
    // The match sounds' events come with their table, as the announcer's voice lines come with it.
    std::vector<GameplaySounds::AudioSetting> sounds = SoundTable();
    const std::vector<GameplaySounds::AudioSetting> avatarSounds = SoundTable("AvatarSounds");
    for (const std::vector<GameplaySounds::AudioSetting>* table : {&std::as_const(sounds), &avatarSounds}) {
        for (const GameplaySounds::AudioSetting& sound : *table) {
            if (!sound.Event.EventPath.empty()) {
                Engine::AudioSystem::RegisterEvent({.path = sound.Event.EventPath, .length = 0.5F});
            }
        }
    }
    auto* gameplaySounds = Engine::GameObject::Create("GameplaySounds").AddComponent<GameplaySounds>();
    gameplaySounds->AddEvents(sounds);
    gameplaySounds->_onBattleBegin.Subscribe(+[] { AOneShotPlayer::PlayOneShot(BattleBeginEvent, {}); });
    HudSound::SetStartHandler([] {
        if (GameplaySounds* match = GameplaySounds::Instance()) {
            match->PlayStart();
        }
    });
    RegisterOtherSoundEvents();
    Engine::AudioSystem::RegisterEvent(
        {.path = std::string(FootstepEvent),
         .length = 0.3F,
         .parameters = {
             {"Grass", 0}, {"Metal", 0}, {"Stone", 0}, {"Wood", 0}, {"Dirt", 0}, {"Water", 0}, {"Snow", 0}}});
    Engine::GameObject& settings = Engine::GameObject::Create("DeviceSettings");
    settings.AddComponent<GameplayMultitouchEnabler>();
    settings.AddComponent<GameplayShadows>();
    settings.AddComponent<QualityPresetSettings>();
    Engine::GameObject& lobby = Engine::GameObject::Create("Lobby");
    lobby.SetActive(false);
    auto* cards = lobby.AddComponent<PlayerProfilesHandler>();
    // Each card: the player's avatar, nickname and level over the connected content, and the spinner over
    // the waiting content.
    const auto fill = [&lobby](PlayerProfilesHandler::Cards& list, int count) {
        const auto part = [](Engine::GameObject& parent, const char* name) -> Engine::GameObject& {
            Engine::GameObject& made = Engine::GameObject::Create(name);
            made.transform().SetParent(&parent.transform(), false);
            return made;
        };
        for (int i = 0; i < count; ++i) {
            Engine::GameObject& card = part(lobby, "Card");
            auto* profile = card.AddComponent<BattlePlayerProfileVar1>();
            Engine::GameObject& connected = part(card, "Connected");
            profile->_connectedContent = &connected;
            profile->_avatarImage = part(connected, "Avatar").AddComponent<Engine::Image>();
            profile->_nicknameLabel = part(connected, "Nickname").AddComponent<Engine::Text>();
            profile->_levelText = part(connected, "Level").AddComponent<Engine::Text>();
            profile->_emblem = part(connected, "Emblem").AddComponent<Engine::Image>();
            Engine::GameObject& waiting = part(card, "NotConnected");
            profile->_notConnectedContent = &waiting;
            Engine::GameObject& spinner = part(waiting, "Loading");
            spinner.AddComponent<Engine::Image>();
            profile->_loadingImage = &spinner;
            list.push_back(profile);
        }
    };
    fill(cards->_ffaProfiles, 6);
    fill(cards->_myTeamProfiles, 3);
    fill(cards->_enemyTeamProfiles, 3);
    fill(cards->_duelProfiles, 2);
    lobby.SetActive(true);
    BuildBattleLoadingView();
    // The player's own rewards: the game-over events of its client wait for it.
    Engine::GameObject::Create("BattleRewards").AddComponent<BattleRewardSystem>();
    Engine::GameObject& controls = Hud::BuildControlsHud();
    // The cards hide while the local avatar lies knocked down in a duel. Their fade is added to the panel while
    // it is inactive and disabled before it wakes: an enabled fade would hide the cards at once.
    if (Engine::Transform* cardsPanel = controls.transform().Find(Hud::AbilitiesPanelName)) {
        Engine::GameObject& panel = cardsPanel->gameObject();
        panel.SetActive(false);
        auto* fade = panel.AddComponent<FadeTweener>();
        fade->setEnabled(false);
        panel.SetActive(true);
        controls.AddComponent<PlayerDiedToggle>()->_fadeTweeners.push_back(fade);
    }
    // The local tutorial battle's host knows its mode before the scene is built.
    Engine::GameObject& bars = Hud::BuildPlayerBars(GameSession::GameModeTypeStatic() == GameModeType::LocalTutorial);
    Hud::BuildAirdropBars();
    // The HUD shows the stick, the cards and the mana bar again when the avatar respawns or the ground resets.
    // Found, not taken from its instance: the HUD is built but may not have woken yet.
    if (auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true)) {
        const auto objectAt = [](Engine::GameObject& root, std::string_view path) -> Engine::GameObject* {
            Engine::Transform* found = root.transform().Find(path);
            return found ? &found->gameObject() : nullptr;
        };
        hud->_movement = objectAt(controls, Hud::MovementStickName);
        hud->_abilities = objectAt(controls, Hud::AbilitiesPanelName);
        hud->_manaBar = objectAt(bars, Hud::ManaBarName);
    }
    BuildMatchCamera();
    // A watcher's screen: the observer panels, and the point its camera follows.
    if (PlayerController::Spectator()) {
        const auto* camera = Engine::Object::FindObjectOfType<CameraOperator>(true);
        auto* hud = Engine::Object::FindObjectOfType<GameSessionHud>(true);
        MatchFlow::BuildObserverMode(hud ? &hud->gameObject() : nullptr, camera ? camera->SpectatorDummy() : nullptr);
    }
    // After the camera: the ambience plays at its listener. The level's ambient event loops on the ambient group.
    if (level && level->SoundData && !level->SoundData->AmbientSound.empty()) {
        Engine::AudioSystem::RegisterEvent(
            {.path = level->SoundData->AmbientSound, .vcas = {std::string(GameplayMusic::AMBIENT_PATH)}});
    }
    Engine::GameObject::Create("GameplayMusic").AddComponent<GameplayMusic>();
    // The ice path's loop, on a child of each wave: the sound moves along the path, the wave does not.
    Engine::AudioSystem::RegisterEvent({.path = std::string(IcePathProjectileSound::LoopPath), .fadeOut = 0.5F});
    Gameplay::Abilities::SetIcePathWaveViewParts([](Engine::GameObject& wave) {
        Engine::GameObject& sound = Engine::GameObject::Create("PathSound");
        sound.SetActive(false);
        sound.transform().SetParent(&wave.transform(), false);
        sound.AddComponent<IcePathProjectileSound>()->_model =
            wave.GetComponent<Gameplay::Abilities::IcePathProjectileModel>();
        sound.SetActive(true);
    });
    // The projectiles' looks, on this world's templates.
    AddSpellViewParts();
    // The closing zone's sound and meshes, on this world's zone template.
    AddArenaViewParts(level);
    BuildRuneIndicator();
    BuildPlayerCircles();
    Gameplay::View::CommentatorSystem::BuildAnnouncer();
    // The chat stick and the ping button's pointer relays feed the match HUD's quick chat.
    Hud::LinkChatControls(Hud::BuildOverlaysHud(&controls));
    // The arena is loaded: its walls cast their shadows while the local player aims.
    Hud::AddWallBlindSpots();
    // What the controls refuse is told on the HUD's info panel.
    // A notice or sound with nowhere to go is logged, not dropped unseen.
    Hud::ControlsNotices::SetErrorHandler([](const std::string& text) {
        if (!InfoPanel::Instance()) {
            KLogger::LogError("[TUTORIAL] InfoPanel.Instance IS NULL");
            return;
        }
        InfoPanel::ShowError(text);
    });
    // Their sounds ("CardReady", the first card's arrival) are match sounds.
    Hud::ControlsNotices::SetSoundHandler([](const std::string& id) {
        if (GameplaySounds* match = GameplaySounds::Instance()) {
            match->PlaySound(id);
        } else {
            KLogger::LogError("[TUTORIAL] GameplaySounds.Instance IS NULL");
        }
    });
    if (const std::function<void()>& addParts = *s_clientSceneParts) {
        addParts();
    }
}

// The melee swing's bolt with its launch, flight and impact bursts, under the avatar until the view frees them.
void AddMeleeView(Engine::GameObject& root) {
    auto* view = root.AddComponent<MeleeBehaviourView>();
    const auto effect = [&root](const char* name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.transform().SetParent(&root.transform(), false);
        return object.AddComponent<Engine::ParticleSystem>();
    };
    view->_projectileStartEffect = effect("MeleeStart");
    view->_projectileEffect = effect("MeleeBolt");
    view->_projectileImpactEffect = effect("MeleeImpact");
    view->_projectileEmpoweredImpactEffect = effect("MeleeEmpoweredImpact");
    view->_projectileOverpowerEffect = effect("MeleeOverpower");
    view->_projectileOverpowerImpactEffect = effect("MeleeOverpowerImpact");
}

// The view root's spirit form (hidden until the avatar becomes a spirit) and its death bursts.
void AddDeathLooks(Engine::GameObject& view, PlayerModelLinks& links) {
    const auto effect = [&view](const char* name) {
        Engine::GameObject& object = Engine::GameObject::Create(name);
        object.transform().SetParent(&view.transform(), false);
        auto* particles = object.AddComponent<Engine::ParticleSystem>();
        particles->main().playOnAwake = false;
        particles->main().loop = false;
        return particles;
    };
    Engine::GameObject& spirit = Engine::GameObject::Create("Spirit");
    spirit.transform().SetParent(&view.transform(), false);
    spirit.AddComponent<Engine::MeshFilter>();
    spirit.AddComponent<Engine::MeshRenderer>();
    spirit.SetActive(false);
    links._spiritGO = &spirit;
    links._spiritDeath = effect("SpiritDeath");
    links._deathParticle = effect("DeathParticle");
    links._deathSparksEffect = effect("DeathSparks");
    links._deathSmokeEffect = effect("DeathSmoke");
}

// The staff's glow and drop, moved onto the staff bone of each rig the skin sets up.
void AddStaffEffects(Engine::GameObject& view, PlayerModelLinks& links, Player& player) {
    Engine::GameObject& staff = Engine::GameObject::Create("StaffEffects");
    staff.transform().SetParent(&view.transform(), false);
    auto* effects = staff.AddComponent<StaffEffects>();
    Engine::GameObject& glow = Engine::GameObject::Create("Glow");
    glow.transform().SetParent(&staff.transform(), false);
    auto* particles = glow.AddComponent<Engine::ParticleSystem>();
    particles->main().playOnAwake = false;
    effects->Glow = particles;
    effects->_playerModelLink = &links;
    effects->_player = &player;
}

} // namespace

bool HasPlayerAtDevice() {
    return !NetworkPeers::IsServerActive() || NetworkPeers::IsClientActive();
}

namespace {

// The developer's switch of a scene opened on its own: the scene data's "AutoJoin" values; off unless set, and
// off when they are not valid.
void AddAutoJoin(const nlohmann::json& data) {
    auto* join = Engine::GameObject::Create("AutoJoin").AddComponent<AutoJoin>();
    if (!data.contains("AutoJoin")) {
        return;
    }
    const nlohmann::json& values = data["AutoJoin"];
    try {
        if (!values.is_object()) {
            throw std::invalid_argument("not an object");
        }
        const bool run = values.value("AutoHostAndJoinFfaMatch", join->_autoHostAndJoinFfaMatch);
        const std::int32_t bots = values.value("Bots", join->_bots);
        const std::int32_t idleBots = values.value("IdleBots", join->_idleBots);
        const bool autoStart = values.value("AutoStart", join->_autoStart);
        const bool rings = values.value("EnableVoidtide", join->_enableVoidtide);
        const bool dontSwap = values.value("DontSwapAbilities", join->_dontSwapAbilities);
        const bool fastMana = values.value("SpeedUpManaRegeneration", join->_speedUpManaRegeneration);
        join->_autoHostAndJoinFfaMatch = run;
        join->_bots = bots;
        join->_idleBots = idleBots;
        join->_autoStart = autoStart;
        join->_enableVoidtide = rings;
        join->_dontSwapAbilities = dontSwap;
        join->_speedUpManaRegeneration = fastMana;
    } catch (const std::exception& error) {
        KLogger::LogError("[MatchScene] The scene data's \"AutoJoin\" is not valid (" + std::string(error.what()) +
                          "); the scene hosts no match of its own");
    }
}

} // namespace

void AddAutoJoin(std::string_view sceneData) {
    AddAutoJoin(ParseSceneData(sceneData));
}

void SetClientSceneParts(std::function<void()> addParts) {
    *s_clientSceneParts = std::move(addParts);
}

void SetNextSessionAvatars(std::function<AvatarsController*(Engine::GameObject&)> make) {
    *s_nextSessionAvatars = std::move(make);
}

std::vector<ModeEntry> SceneModes() {
    return ModesOf(LoadSceneData());
}

std::vector<ModeEntry> SceneModes(std::string_view text) {
    return ModesOf(ParseSceneData(text));
}

GameSession& AddSessionParts(Engine::GameObject& root, const std::vector<ModeEntry>& modes,
                             const SessionVariant& variant) {
    auto* session = root.AddComponent<GameSession>();
    for (const ModeEntry& entry : modes) {
        GameMode* mode = variant.Mode ? variant.Mode(root, entry.Type) : AddGameMode(root, entry.Type);
        mode->_type = entry.Type;
        mode->_fullCreatedDuration = entry.Created;
        mode->_fullPreStartDuration = entry.PreStart;
        mode->_fullGameDuration = entry.Game;
        mode->_fullPreFinishDuration = entry.PreFinish;
        mode->_fullFinishDuration = entry.Finish;
        mode->_maximumPlayerCount = entry.MaximumPlayers;
        session->_gameModeList.push_back(mode);
    }
    if (variant.Keeps("AvatarsController")) {
        AvatarsController* avatars = variant.Avatars ? variant.Avatars(root) : root.AddComponent<AvatarsController>();
        avatars->AvatarTemplate = PlayerTemplate;
        avatars->TeamTemplate = TeamTemplate;
    }
    if (variant.Keeps("ScoresManager")) {
        root.AddComponent<ScoresManager>();
    }
    if (variant.Keeps("ActivityObserver")) {
        root.AddComponent<Transport::ActivityObserver>();
    }
    if (variant.Keeps("MatchZone")) {
        root.AddComponent<MatchZone>();
    }
    return *session;
}

void BuildAvatar(Engine::GameObject& root, const AvatarVariant& variant) {
    const auto keeps = [&variant](std::string_view part) { return variant.Keeps(part); };
    auto* player = root.AddComponent<Player>();
    ADamageAgent* seam =
        variant.DamageAgent ? variant.DamageAgent(root) : root.AddComponent<Gameplay::Model::DamageAgent>();
    player->DamageAgent = seam;
    if (auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(seam)) {
        agent->OwnPlayer = player;
        auto* statistics = root.AddComponent<Gameplay::Model::DamageAgentStatistics>();
        statistics->Agent = agent;
        player->DamageAgentStatistics = statistics;
        if (keeps("DamageAgentHitCounter")) {
            root.AddComponent<Gameplay::Model::DamageAgentHitCounter>()->Agent = agent;
        }
        if (keeps("DamageAbsorptionBehaviour")) {
            root.AddComponent<Gameplay::Model::DamageAbsorptionBehaviour>()->Agent = agent;
        }
        if (keeps("RecoverSpiritBehaviour")) {
            auto* spirit = root.AddComponent<Gameplay::Model::RecoverSpiritBehaviour>();
            spirit->Agent = agent;
            spirit->OwnPlayer = player;
        }
        if (keeps("RegenerationBehaviour")) {
            auto* regeneration = root.AddComponent<Gameplay::Model::RegenerationBehaviour>();
            regeneration->Agent = agent;
            regeneration->OwnPlayer = player;
        }
    }
    if (keeps("SpiritHasteBehaviourModel")) {
        root.AddComponent<Gameplay::Model::SpiritHasteBehaviourModel>();
    }
    if (keeps("DeadBoostBehaviour")) {
        root.AddComponent<DeadBoostBehaviour>();
    }
    if (keeps("PingMonitor")) {
        root.AddComponent<Transport::PingMonitor>();
    }
    // On the device whose avatar it is, how the match felt for the menu's report of it.
    if (keeps("PlayerStats")) {
        root.AddComponent<Gameplay::Model::PlayerStats>();
    }
    // The client's quotes, pings and request for the available health packs go through it.
    if (keeps("Commander")) {
        root.AddComponent<Commander>();
    }
    player->AiController = root.AddComponent<PlayerAIController>();
    player->ModifiersBehaviour =
        variant.Modifiers ? variant.Modifiers(root) : root.AddComponent<Gameplay::Model::ModifiersBehaviour>();
    player->AbilitiesBehaviour =
        variant.Hand ? variant.Hand(root) : root.AddComponent<Gameplay::Model::AbilitiesBehaviour>();
    player->ManaBehaviour = variant.Mana ? variant.Mana(root) : root.AddComponent<ManaBehaviour>();
    player->Collider = root.AddComponent<AvatarCollider>();
    Engine::GameObject& model = Engine::GameObject::Create("Model");
    model.transform().SetParent(&root.transform(), false);
    auto* mover = model.AddComponent<PlayerModelMover>();
    mover->player = player;
    player->PlayerModelMover = mover;
    if (variant.Renderer) {
        player->RendererManager = variant.Renderer(root);
    } else if (HasPlayerAtDevice()) {
        // The model seen on screen: the view root under the mover, the skin under the view root.
        Engine::GameObject& view = Engine::GameObject::Create("View");
        view.transform().SetParent(&model.transform(), false);
        Engine::GameObject& skin = Engine::GameObject::Create("Skin");
        skin.transform().SetParent(&view.transform(), false);
        auto* renderer = skin.AddComponent<RendererManager>();
        skin.AddComponent<CharacterSelectionInGame>();
        auto* links = view.AddComponent<PlayerModelLinks>();
        links->RendererManager = renderer;
        links->_player = player;
        links->_modifierViewPropertiesCollection =
            RegistryData::GetOrLoad<DataContainers::ModifierViewPropertiesCollection>(ModifierLooks);
        AddDeathLooks(view, *links);
        AddStaffEffects(view, *links, *player);
        player->RendererManager = renderer;
        Engine::GameObject& splash = Engine::GameObject::Create("SplashWater");
        splash.transform().SetParent(&view.transform(), false);
        auto* splashParticles = splash.AddComponent<Engine::ParticleSystem>();
        splashParticles->main().playOnAwake = false;
        splashParticles->main().loop = false;
        auto* steps = view.AddComponent<FootSteps>();
        steps->_damageAgent = seam;
        steps->_splashWater = splashParticles;
        steps->_audioEvent = AudioEvent(std::string(FootstepEvent));
        AddMeleeView(root);
    } else {
        player->RendererManager = root.AddComponent<HeadlessRenderer>();
    }
    // Every peer: the animator sets "MoveSpeed" everywhere; the networked animator and the audio relay.
    if (keeps("PlayerAnimator")) {
        root.AddComponent<PlayerAnimator>();
    }
    if (keeps("VTNetworkAnimator")) {
        root.AddComponent<VTNetworkAnimator>();
    }
    if (keeps("MovementView")) {
        root.AddComponent<MovementView>();
    }
    if (keeps("PlayerAudio")) {
        auto* audio = root.AddComponent<PlayerAudio>();
        // Each avatar owns its events (released with it).
        for (GameplaySounds::AudioSetting& sound : SoundTable("AvatarSounds")) {
            audio->AudioEvents.push_back({std::move(sound.Id), std::move(sound.Event)});
        }
    }
    if (HasPlayerAtDevice()) {
        // Beside the model, which its mover parks away from the avatar: the preview aims from the avatar.
        Hud::AddAvatarOverlays(root, Hud::BuildAimPreview(root));
    }
    root.AddComponent<AuthorityOverUserId>();
    root.AddComponent<Gameplay::Model::AttackStateModel>();
    root.AddComponent<Gameplay::Model::PlayerAttackBehaviour>();
    player->PlayerPhysicsBehaviour = root.AddComponent<PlayerPhysicsBehaviour>();
    const bool movement = keeps(AvatarPart::Movement);
    if (movement) {
        auto* body = root.AddComponent<Engine::Rigidbody>();
        body->setUseGravity(false);
        body->setSleepThreshold(0.0F);
        body->setDrag(4.0F);
        body->setConstraints(Engine::RigidbodyConstraints::FreezePositionY |
                             Engine::RigidbodyConstraints::FreezeRotation);
        root.AddComponent<Engine::SphereCollider>()->setRadius(0.5F);
        root.AddComponent<MovementStateModel>();
        root.AddComponent<SyncTransform>();
    }
    player->SyncTransform = variant.SyncTransform ? variant.SyncTransform(root) : root.AddComponent<TransformFlush>();
    if (movement) {
        root.AddComponent<SyncTransformTeleportator>();
        root.AddComponent<Movement>();
        root.AddComponent<PlayerForceController>();
        root.AddComponent<ArenaCommands>();
        root.AddComponent<PlayerLavaBehaviour>();
    }
    // After the body and its synchroniser, which it drags: the tethers pull avatars on the server only.
    if (NetworkPeers::IsServerActive()) {
        root.AddComponent<Gameplay::Abilities::LinkPullable>();
    }
    // Leaving astral form clears the props around the avatar where someone sees them.
    if (HasPlayerAtDevice()) {
        root.AddComponent<Gameplay::Abilities::View::OnAstralEndPropsPusher>();
    }
    if (keeps(AvatarPart::Navigation)) {
        auto* navigation = root.AddComponent<Engine::NavMeshAgent>();
        // The agent only plans and gives the speed: the bot moves the body itself.
        navigation->setUpdatePosition(false);
        navigation->setUpdateRotation(false);
    }
    AddAvatarArenaParts(root, variant);
    if (keeps(AvatarPart::Aiming)) {
        BotMind::AddAvatarParts(root);
        if (HasPlayerAtDevice()) {
            Hud::AddTargetMarker(root);
        }
    }
    if (keeps(AvatarPart::BotMind) && NetworkPeers::IsServerActive()) {
        BotMind::Assemble(root, BotMind::BuiltInGraphs());
    }
    if (HasPlayerAtDevice()) {
        // Last: the views take the avatar's parts when they wake.
        AddAvatarView(root, model);
    }
    if (variant.OnTop) {
        variant.OnTop(root);
    }
}

void BuildTeam(Engine::GameObject& root) {
    root.AddComponent<Team>();
    root.AddComponent<Gameplay::Model::TeamDeadBuffTimer>();
}

void RegisterTemplates(const AvatarVariant& avatar) {
    for (const char* path : {ControllerTemplate, PlayerTemplate, TeamTemplate}) {
        Engine::ObjectTemplates::Unregister(path);
    }
    Engine::RegisterNetworkTemplate(ControllerTemplate,
                                    [](Engine::GameObject& root) { root.AddComponent<PlayerController>(); });
    Engine::RegisterNetworkTemplate(PlayerTemplate, [avatar](Engine::GameObject& root) { BuildAvatar(root, avatar); });
    Engine::RegisterNetworkTemplate(TeamTemplate, BuildTeam);
}

std::vector<std::string> NetworkTemplatePaths() {
    std::vector<std::string> paths{ControllerTemplate, PlayerTemplate, TeamTemplate, ArenaZone::Template};
    for (std::string& path : ArenaTemplatePaths()) {
        paths.push_back(std::move(path));
    }
    return paths;
}

void RegisterContent() {
    Gameplay::Model::Modifiers::Experimental::RegisterCatalogueBuffs();
    // Templates belong to a world: each world (a server's, each client's) registers the spells again.
    Gameplay::Abilities::RegisterBuiltInSpellTemplates();
    // Attacks find their card's on-hit modifier and knock-back in the match's card records.
    Gameplay::Model::DamageServices::Current().FindCard = &Gameplay::Model::DamageCardFromRegistry;
    // The scores and the game-over screens report the runes each avatar's match stats collected.
    ScoresServices::Current().CollectedRunes = [](Player& avatar) -> const std::vector<std::string>* {
        const auto* stats = avatar.GetComponent<Gameplay::Model::PlayerStats>();
        return stats ? &stats->CollectedRunes : nullptr;
    };
    if (!Engine::ObjectTemplates::Contains(ControllerTemplate)) {
        RegisterTemplates();
    }
}

void BuildBattleScene(std::string_view scenePath) {
    RegisterContent();
    if (!Engine::PhysicsWorld::Current() || !Engine::NavigationWorld::Current()) {
        Engine::GameObject::Create("WorldSystems").AddComponent<BattleWorldSystems>()->Make();
    }
    const nlohmann::json data = LoadSceneData();
    const std::string arena = ArenaOf(data, scenePath);
    LevelConfigurator* level = ArenaLoader::Load(arena);
    if (!level) {
        KLogger::LogError("[MatchScene] The arena \"" + arena + "\" of " + std::string(scenePath) + " cannot be built");
    }
    const ArenaLayout* layout = level ? level->GetComponent<ArenaLayout>() : nullptr;
    RegisterArenaTemplates(layout);
    Engine::GameObject& world = Engine::GameObject::Create("World");
    world.AddComponent<WorldReferences>();
    world.AddComponent<BotsDataHolder>();
    // Before the HUD, which hands it the ping markers, and before any avatar.
    MatchFlow::BuildTauntsManager(TauntsSceneId);
    // A dedicated server has no one at the device and keeps a headless HUD; a host and a client do.
    Engine::Ref<Engine::GameObject> hud;
    if (HasPlayerAtDevice()) {
        hud = &MatchFlow::BuildMatchHud();
        hud->AddComponent<DeleteOnServer>();
        BuildClientParts(level);
        // The end-of-match windows wait hidden over the HUD for the game-over sequence, which fades the HUD's
        // pieces, the controls and bars among them.
        GameOverWindows::BuildSequence(*hud)._isTutorial = IsTutorialScene(data, scenePath);
        AddAutoJoin(data);
    } else {
        Engine::GameObject::Create("HUD").AddComponent<HeadlessHud>();
        // A dedicated server's results become the match's report on its backend, when one is configured.
        BackendMatchResults::Install();
        DeveloperServerMatch::Install();
    }
    // Only a server asks it; a host's server starts after its scene is built.
    // A dedicated server with a backend configured plays its players' stored profiles.
    if (!MatchServices::Current().Backend && !HasPlayerAtDevice()) {
        MatchServices::Current().Backend = BackendMatchResults::MakeProfiles();
    }
    if (!MatchServices::Current().Backend) {
        MatchServices::Current().Backend = std::make_shared<OfflineMatchBackend>(HasPlayerAtDevice());
    }
    BuildSpawner(layout);
    BuildTrainingPlaces(layout);
    BuildSession();
    BuildArenaContent(layout);
    if (hud) {
        std::vector<Engine::Transform*> packs;
        if (const auto* manager = Engine::Object::FindObjectOfType<HealthPackManager>(true)) {
            for (const auto& pack : manager->_points) {
                if (pack) {
                    packs.push_back(&pack->transform());
                }
            }
        }
        MatchFlow::PointAtHealthPacks(*hud, packs);
    }
    if (Engine::NetworkClient* client = NetworkPeers::Client()) {
        // The scene's own objects and every spell and spell part this build can be asked to build.
        for (const std::string& path : NetworkTemplatePaths()) {
            client->RegisterTemplate(path);
        }
        for (const std::string& path : Engine::NetworkTemplatePaths()) {
            client->RegisterTemplate(path);
        }
    }
}

void AddApplicationComponents(Engine::GameObject& root) {
    Transport::AddTransportComponents(root);
    if (auto* manager = root.GetComponent<Engine::NetworkManager>()) {
        manager->playerPrefab = ControllerTemplate;
    }
    root.AddComponent<ApplicationGameplayRegistrator>();
    // Beside the application's matchmaking, which it follows for as long as the application lives.
    root.AddComponent<LastMatchIdKeeper>();
}

} // namespace VT::MatchScene
