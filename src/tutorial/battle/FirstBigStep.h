#pragma once

// The first tutorial battle's own script operations, called by the steps of runner 0: the local avatar's
// entrance, the scripted bot, the hand's order, mana control, the cast listener and the win. It starts nothing
// by itself except the hero skin's choice when created.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
} // namespace Engine

namespace VT::Hud {
class AbilityJoystick;
class JoystickGroupView;
class MeleeButton;
} // namespace VT::Hud

namespace VT {
class Maneken;
class Player;
class SessionAvatar;
} // namespace VT

namespace VT::Tutorial {

class HelperBox;

class FirstBigStep : public Engine::MonoBehaviour {
    VT_REFLECTABLE(FirstBigStep);

public:
    // The order ChangeOrder puts the hand in; the fourth is the next card.
    static const std::vector<std::string>& HandOrder();
    // The order table of a hand's card ids (entry k: the position of the order's k-th card, HandOrder's unless
    // given); none when a listed card is missing from the hand.
    static std::optional<std::vector<int>> OrderTable(const std::vector<std::string>& hand);
    static std::optional<std::vector<int>> OrderTable(const std::vector<std::string>& hand,
                                                      const std::vector<std::string>& order);
    // Puts the hand of cards in the order, then refreshes the first three ability buttons; a hand lacking a
    // listed card is left as it was (logged). False when there is no hand.
    static bool ReorderHand(Player* avatar, const std::vector<std::string>& order);
    // The enemy's localised name for the player's hero, "Enemy" for a hero the tutorial does not know.
    static std::string EnemyName(const std::string& skinId);
    // The hero's own line: "TUTORIAL_DIALOG_" + text + the hero's suffix ("_1" for a hero the tutorial does not
    // know).
    static std::string IndividualKey(const std::string& text, const std::string& skinId);

    // Where the bot is spawned, from the arena's level offset.
    Engine::Vector3 _botSpawner{0, 1.73F, 5};
    std::string _skinId = "skin_01_01_01";
    std::vector<std::string> _skinOptions{"skin_01_01_01", "skin_04_01_01", "skin_03_01_01",
                                          "skin_05_01_01", "skin_06_01_01", "skin_02_01_01"};
    Engine::Ref<Player> _bot;
    // The dummies whose breaking counts toward the explosion, and the breaks left before it.
    std::vector<Engine::Ref<Maneken>> _explosionActivatingManekens;
    std::int32_t _explosionPoints = 3;
    // The bot's aggression from its entrance.
    static constexpr float EntranceAggression = 0.99F;
    static constexpr std::int32_t ExplosionDamage = 120;
    static constexpr float ExplosionImpulse = 25000;
    // The explosion's effect, moved to the dummy that sets it off; may be unset. Its sound, when it has one, is
    // the emitter on it.
    Engine::Ref<Engine::GameObject> _explosion;
    static constexpr std::string_view ExplosionParameter = "Explosion";
    // The explosion's full-screen flash: in, held, out.
    Engine::Ref<Engine::CanvasGroup> _boomVignette;
    float _showBoomVignetteTime = 0.1F;
    float _durationBoomVignetteTime = 2;
    float _fadeBoomVignetteTime = 2;

    // The HUD the lessons act on; any of them may be unset, and the operation then skips that piece.
    Engine::Ref<Hud::JoystickGroupView> _joystickGroup;
    std::vector<Engine::Ref<Hud::AbilityJoystick>> _abilityButtons;
    Engine::Ref<Hud::MeleeButton> _meleeButton;
    Engine::Ref<HelperBox> _helper;
    // The arrow and the two places it points at.
    Engine::Ref<Engine::Transform> _arrowHint;
    Engine::Ref<Engine::Transform> _manaBarPosition;
    Engine::Ref<Engine::Transform> _meleeButtonTransform;
    // The cover over the next-card display while cast cards stay in their slots, and the display's icon and
    // caption.
    Engine::Ref<Engine::Text> _nextHideText;
    Engine::Ref<Engine::Image> _nextHideImage;
    Engine::Ref<Engine::CanvasGroup> _nextIcon;
    Engine::Ref<Engine::CanvasGroup> _nextText;

    static inline const Engine::Vector3 TutorialCameraOffset{0, 6, -2.4F};
    // The next-card display's wait per card change while the lessons run.
    static constexpr float NextCardCooldown = 1.5F;
    static constexpr float NextCoverAlpha = 0.5F;
    static constexpr float NextIconFade = 0.5F;
    static constexpr float ManaBarHintHeight = 70;
    static constexpr float MeleeHintHeight = 60;

    void Appear();
    void ChangeCameraOffset();
    // The hero's own line in the message box: as is, in the big layout, or as a temporary message.
    void HelperBoxSayIndividual(std::string text);
    void HelperBoxBigSayIndividual(std::string text);
    void HelperBoxSayIndividualTemporarily(std::string text);
    void SpawnBot();
    void ChangeOrder();
    void DontSwapAbilities();
    // The buttons heal until the next cast starts, which then fires "OnPlayerCast" (held until a step waits).
    void SetHealMode();
    // The first three buttons cast by drag for bit 1 and by tap for bit 0; the melee button takes button 0's mode.
    void SetActiveAbilityButtonMode(std::int32_t activeMask);
    // The next cast that starts closes the message box.
    void WaitCast();
    void SetMana(std::int32_t count);
    void ManaReduceTo(std::int32_t count);
    void SetManaRegeneration(float value);
    void FreezeManaRegeneration(bool value);
    void ActivateCastListener();
    void OnWin();
    void ShowNextIcon(bool value);
    void ShowManabarHint();
    void ShowMeleeAttackButtonHint();
    void BlockKillVoice(bool value);
    // While the heal lesson is on, arms the dummies: the break that uses up the points explodes where it was.
    void ActivateExplosionActivatingManekens();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The local avatar's hero, this battle's drawn one before the avatar wears a skin.
    std::string PlayerSkin() const;
    void OnBotCreated(SessionAvatar* avatar);
    void OnKillBot();
    void OnManekenBroken(Engine::Vector3 position);
    void Explode(Engine::Vector3 position);
    void OnPlayerCasted(std::uint32_t casterId, std::string abilityId, bool isAutoAimed);
    Engine::Task<> BotEntrance(Engine::Ref<Player> bot);
    Engine::Task<> SetCameraOffsetOnceItExists();
    void SetButtonsHealMode(bool heal);
    void OnHealCast(float preparation);
    void OnCast(float preparation);
    void PointArrowAt(const Engine::Transform* target, float height);

    bool _waitingForBot = false;
    bool _listeningCast = false;
    bool _listeningHealCast = false;
    bool _listeningCastStart = false;
    bool _listeningKills = false;
    bool _explosionArmed = false;
};

} // namespace VT::Tutorial
