#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FPSMeter;

namespace Engine {
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
class ParticleSystem;
class Text;
} // namespace Engine

namespace VT {

namespace Hud {
class JoystickGroupView;
}
namespace Hud {
class PlayerBarController;
}
enum class CameraBehavior : std::int32_t;
class GameSession;
class SessionAvatar;

// The tester's in-match panel, one per scene: each button calls one operation. Most act on the local avatar or
// through the avatar's cheat commands, which the match server obeys only where developer commands are allowed.
class Cheats : public Engine::MonoBehaviour {
    VT_REFLECTABLE(Cheats);

public:
    static constexpr float NoCooldownTime = 0.1F;
    static constexpr std::int32_t BotKillDamage = 99999;
    static constexpr const char* RageRune = "300028";
    static constexpr const char* VitalityRune = "300017";
    static constexpr const char* HasteRune = "300014";
    static constexpr const char* MysteryRune = "300021";
    static constexpr const char* Curse = "300006";

    // The live panel; a soft reset clears it.
    static Cheats* Instance() { return _instance->Get(); }
    // Read by the 3v3 battle test loop.
    static bool& Test3v3Battles() { return *_test3v3Battles; }
    // Raised after the bot-targets switch flips.
    static Engine::Event<void()>& DisplayBotsTargetsChanged() { return *_displayBotsTargetsChanged; }

    // What the scene sets.
    Engine::Ref<Hud::JoystickGroupView> JoystickGroup;
    Engine::Ref<Engine::Text> HexSystemLabel;
    Engine::Ref<Engine::Text> GodlikeLabel;
    Engine::Ref<Engine::Text> NextNoCDLabel;
    Engine::Ref<Engine::Text> AutoPilotLabel;
    Engine::Ref<FPSMeter> FpsMeter;
    Engine::Ref<Engine::GameObject> PingDisplay;
    Engine::Ref<Engine::GameObject> DistanceDisplay;
    Engine::Ref<Engine::GameObject> AutoPilotPanel;
    Engine::Ref<Hud::PlayerBarController> PlayerBars;
    // The match session the player and bot operations act on; a client's arrives after the scene is built, so
    // an unset one is found on first use and kept.
    Engine::Ref<GameSession> MatchSession;
    std::vector<Engine::Ref<Engine::Canvas>> HudCanvases;
    std::vector<Engine::Ref<Engine::CanvasGroup>> HudCanvasGroups;

    std::int32_t HighLevel = 2;
    std::int32_t MediumLevel = 1;
    std::int32_t LowLevel = 0;

    // Camera pitch in degrees, and the distance and height the pitch actions place the camera at.
    float angle = DefaultAngle;
    float dist = 15.91F;
    float yOffset = 1.17F;

    bool DebugSyncTransform = false;

    static constexpr float DefaultAngle = 56.0F;
    static constexpr float DefaultFieldOfView = 30.0F;
    static constexpr float StillOffsetStep = 0.5F;
    static constexpr const char* WindObjectName = "WindMesh";
    static constexpr const char* ArenaFloorName = "arena_floor";
    static constexpr const char* TestersInfoName = "TestersInfo";
    static constexpr const char* PlayerEffectsName = "Effects";
    static constexpr const char* BodySlot = "Body";
    static constexpr const char* AbilityCheckName = "ForCheck";

    // Camera.
    void CamAngleAdd();
    void CamAngleRemove();
    void CamDefault();
    void CamUp();
    void CamDown();
    void CamLeft();
    void CamRight();
    void CamForward();
    void CamBackward();
    void FOVUp();
    void FOVDown();
    void FOVDefault();
    void ToggleCameraBehaviour();
    void ToggleMainCamera();
    void ToggleCameras();

    // The main camera's height fog, between 0.001 and 10.
    static constexpr float FogStep = 0.5F;
    static constexpr float MinFog = 0.001F;
    static constexpr float MaxFog = 10.0F;
    void IncreaseGlobalFog();
    void DecreaseGlobalFog();
    void FogDefault();

    // Scenery: a toggle with a state flips it, then applies it, so its first press hides.
    void ToggleParticleSystems();
    void ToggleWind();
    void ToggleArenaSurface();
    void ToggleArenaObject();
    void ToggleAnimators();
    void TogglePlayerObjects();
    void ToggleMovement();
    void ToggleSyncTransform();
    void ToggleAbilitiesBehaviour();
    void ToggleAmbient();
    void ToggleRunes();
    void ToggleManaspheres();
    void TurnOffAbilities();
    void EnableDisableBlizzardVisual();
    void TogglePlayerMeshes();
    void TogglePlayerEffects();

    // HUD.
    void ToggleHUD();
    void ResetDistance();
    // The next body skin of the registry on the local avatar, from the first again after the last.
    void ChangePlayerModel(int index);

    // Quality and video.
    void ParametersHigh();
    void ParametersMedium();
    void ParametersLow();
    void RecordVideo();
    void CompressVideo();

    // HUD and meters.
    void ShowFPS();
    void ResetFPS();
    void ShowPing();
    void ShowDistance();
    // The status time left on every health bar.
    void ShowDuration();
    void NextNoCD();
    // Each ability joystick's check marker, where it has one.
    void TestForAbilityButtons();
    void ToggleBotTargets();
    void ToggleDebugSyncTransform();
    void AutoPilotEnableDisable();

    // Match, avatar and bots.
    void StartGame();
    void EndGame();
    void TakeDamage(int damage);
    void CommitSuicide();
    void BotKill();
    void Kill1Bot();
    void EnableDisableGodlike();
    void DisableMovementWhilePushed();
    void DontSwapAbilities();
    void AccelerateManaRegeneration(float factor);
    void GetModifierRageRune();
    void GetModifierVitalityRune();
    void GetModifierHasteRune();
    void GetModifierMysteryRune();
    void GetModifierCurse();
    void AddBot(bool isIdle);
    void SpawnRune();
    void ResetLastChance();
    void FullHPForAll();
    void ToggleAI();
    void MaxRatingForBots();
    void DisableHexSystem();

    // Buttons without an effect.
    void CheatsActive() {}
    void ToggleDevCheats() {}
    void BotRating() {}
    void ToggleHPBar() {}

    // The server's answer to the AI toggle: every bot's AI object follows the next state, which then flips.
    void ToggleAICheat();

    bool AutoPilotEnabled() const { return _autoPilotEnabled; }
    bool NextNoCDEnabled() const { return _nextNoCDEnabled; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    GameSession* Session();
    std::vector<SessionAvatar*> SessionBots();
    void PlaceCameraAtAngle();
    void SetFog(float density, bool toward);
    void AddModifierToSelf(const char* modifierId);
    void OnHexSystemToggled(bool on);

    static Engine::PerWorld<Engine::Ref<Cheats>> _instance;
    static Engine::PerWorld<bool> _test3v3Battles;
    static Engine::PerWorld<Engine::Event<void()>> _displayBotsTargetsChanged;

    float _defaultFogValue = 2.0F;
    bool _enableBots = false;
    bool _nextNoCDEnabled = false;
    bool _autoPilotEnabled = false;
    bool _hexSubscribed = false;
    std::optional<float> _nextAbilityDefaultTime;
    bool _cameraState = true;
    bool _particleSystemState = true;
    bool _windState = true;
    bool _arenaFloorRenderState = true;
    bool _arenaFloorActive = true;
    bool _runeState = true;
    bool _abilityStatus = true;
    bool _ambientEnabled = true;
    int _index = -1;
    std::optional<std::vector<std::string>> _skins;
    // The behaviour the panel last set, not the camera's current one.
    CameraBehavior _cameraBehavior{};
    // Found on first use and kept.
    Engine::Ref<Engine::Camera> _mainCamera;
    std::optional<std::vector<Engine::Ref<Engine::ParticleSystem>>> _particleSystems;
    std::optional<std::vector<Engine::Ref<Engine::Camera>>> _cameras;
    Engine::Ref<Engine::GameObject> _wind;
    Engine::Ref<Engine::GameObject> _arenaFloor;
    std::optional<std::vector<Engine::Ref<Engine::GameObject>>> _runes;
    std::optional<std::vector<Engine::Ref<Engine::GameObject>>> _manaspheres;
    std::optional<std::vector<Engine::Ref<Engine::GameObject>>> _abilities;
};

} // namespace VT
