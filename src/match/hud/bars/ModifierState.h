/*
 * Declares the component that turns a player's modifiers into one displayed status. Each tracked
 * modifier is wrapped in a Data record, which is owned by a map and ranked through a separate list
 * of plain pointers, so the two containers have to change together. The drawing side reads a
 * record through the IData interface. Binding to the player is a task and can therefore spread
 * over several frames, with flags holding how far it has got.
 */
#pragma once

// The status banner of an overhead bar: the bar player's strongest status effect (by priority, the latest
// among equals) with its name in a two-colour gradient, its icon draining with the time left and its
// background; the spirit bar that fills towards resurrection; in team matches the offered super spell and the
// spell a team-mate aims.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class Player;
namespace DataContainers {
class ModifierTextData;
class ModifierViewProperties;
class ModifierViewPropertiesCollection;
enum class ModifierPriority : std::int32_t;
} // namespace DataContainers
namespace Gameplay::Model {
class ModifiersBehaviour;
}
namespace Gameplay::Model::Modifiers::Experimental {
class Modifier;
}
} // namespace VT

namespace VT::Hud {

class HPBar;

class ModifierState : public Engine::MonoBehaviour {
public:
    using Modifier = Gameplay::Model::Modifiers::Experimental::Modifier;

    // Ids are kept as text, like the std::string that Data::ModifierId returns, so comparing the
    // two compares characters and not addresses.
    static constexpr const char* QuakeId = "300053";
    static constexpr const char* WrathId = "300066";
    static constexpr const char* BlessingId = "300054";
    static constexpr float TeamExtrasDelay = 2.0F;

    // What WriteText needs to know of an effect. It takes this interface and not Data, so a source
    // other than a live modifier can be written the same way.
    class IData {
    public:
        virtual ~IData() = default;
        virtual std::string StatusText() const = 0;
        virtual const DataContainers::ModifierTextData& TextProperties() const = 0;
        virtual float CurrentDuration() const = 0;
        virtual float FullDuration() const = 0;
        virtual bool IsModifier(const Modifier* modifier) const = 0;
        virtual DataContainers::ModifierPriority Priority() const = 0;
    };

    // Binds a live modifier to its view properties. It stores the addresses of both constructor
    // arguments and owns neither, so a record must not be read after either of them is gone.
    class Data : public IData {
    public:
        Data(Modifier& modifier, const DataContainers::ModifierViewProperties& properties);
        std::string StatusText() const override;
        const DataContainers::ModifierTextData& TextProperties() const override;
        float CurrentDuration() const override;
        float FullDuration() const override;
        // Identity is by address: two modifiers with the same id remain two different effects.
        // Null does not match, since _modifier is taken from a reference.
        bool IsModifier(const Modifier* modifier) const override { return modifier == _modifier; }
        DataContainers::ModifierPriority Priority() const override;
        const std::string& ModifierId() const;

    private:
        Modifier* _modifier;
        const DataContainers::ModifierViewProperties* _properties;
    };

    // The builder of the bar fills in these references and sprites while the bar's root is still
    // inactive, so they are in place before the component wakes.
    Engine::Ref<Engine::Image> _effectBackgroundImage;
    Engine::Ref<Engine::GameObject> _statusBackgroundQuake;
    Engine::Ref<Engine::GameObject> _statusBackgroundWrath;
    Engine::Ref<Engine::GameObject> _statusBackgroundBlessing;
    Engine::Ref<Engine::Image> _effectImage;
    Engine::Ref<Engine::Text> _effectText;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::Text> _durationText;
    std::shared_ptr<DataContainers::ModifierViewPropertiesCollection> _modifierViewPropertiesCollection;
    Engine::Ref<Engine::Image> _superSpell;
    Engine::Ref<Engine::Image> _ghostBarBackground;
    Engine::Ref<Engine::Image> _ghostBar;
    Engine::Ref<Engine::Image> _ghostFrame;
    Engine::Ref<Engine::Image> _aimingAbility;
    std::shared_ptr<Engine::Sprite> _playerGhostBarBackgroundSprite, _playerGhostBarSprite, _playerGhostFrameSprite;
    std::shared_ptr<Engine::Sprite> _allyGhostBarBackgroundSprite, _allyGhostBarSprite, _allyGhostFrameSprite;
    std::shared_ptr<Engine::Sprite> _enemyGhostBarBackgroundSprite, _enemyGhostBarSprite, _enemyGhostFrameSprite;

    void AnimateStatusAdd();
    void AnimateStatusRemove();
    // Stores the number only; nothing is redrawn from here.
    void SetFullDuration(float value) { _fullDuration = value; }
    float FullDurationShown() const { return _fullDuration; }
    void AddModifier(Modifier* modifier, bool isAlly);
    void RemoveModifier(Modifier* modifier);
    void ShowExtraAbility(std::uint32_t abilityId);
    void HideExtraAbility();
    void ShowAimingAbility(std::string cardId, bool show);
    // The shown effect's modifier id; empty with none.
    std::string ShownModifierId() const;
    std::size_t StackSize() const { return _activeModifiers.size(); }
    bool Attached() const { return _attached; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> Bind();
    void Push(Data& record, bool isAlly);
    void DisplayModifier(bool isAlly);
    void WriteText(const IData& record);
    void OnExtraAbilityNext(std::vector<std::uint32_t> offered, std::uint32_t next);
    void Unsubscribe();
    // The records point into the player's modifiers: they go when those do.
    void Forget();

    // Pointers into the records that _dataLookup owns. A record has to leave this list before its
    // map entry is erased, or the list would keep a dangling pointer.
    std::vector<Data*> _activeModifiers;
    // One record per modifier, keyed by the modifier's address. Each record is allocated on its
    // own, so adding or erasing other entries does not move it and the pointers in
    // _activeModifiers hold.
    std::map<Modifier*, std::unique_ptr<Data>> _dataLookup;
    float _fullDuration = 0;
    Engine::Ref<VT::Player> _player;
    Engine::Ref<Gameplay::Model::ModifiersBehaviour> _modifiers;
    Engine::Ref<HPBar> _hpBar;
    bool _attached = false;
    bool _binding = false;
    bool _gameOver = false;
    bool _aimingBound = false;
    bool _crystalsBound = false;
    int _statusHash = 0;
    int _gameOverHash = 0;
    float _resurrectTime = 0;
};

} // namespace VT::Hud
