/*
 * Mirrors the session's changing players, health and team counters in HUD widgets.
 * SessionPlayersWatch compares the player list with the one from its previous poll and reports
 * differences through three callbacks, whose signatures match the add, remove and clear handlers
 * of PlayersPanelManager. The manager keeps the per-player lookups, while its cards hold little
 * more than widget references. The health summary, rune counters and points line hold no reference
 * to the manager, and each has a task of its own.
 */
#pragma once

// The team battle's panels: one card per player slot (own card first and large, team-mates, then enemies
// when configured), a team's health summary, the rune counters of both teams and the team points line.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/Reflect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class RectTransform;
class Sprite;
class Text;
} // namespace Engine

namespace VT {

class GameSession;
class Player;
class SessionAvatar;
namespace Hud {
class HUDBars;
}
namespace Gameplay::Model {
class DamageAgent;
}

// Follows the session's player list by comparing it with the last frame's: added, removed, cleared.
class SessionPlayersWatch {
public:
    std::function<void(Player*)> Added;
    std::function<void(Player*)> Removed;
    std::function<void()> Cleared;

    // The first call reports a clear, then every player already listed.
    void Poll(GameSession& session);
    // Makes the next Poll count as the first one again, so it reports a clear and then every
    // listed player.
    void Reset() {
        _known.clear();
        _started = false;
    }

private:
    std::vector<Engine::Ref<Player>> _known;
    // Kept apart from _known because an empty list cannot tell "never polled" from "polled a
    // session without players".
    bool _started = false;
};

// The card has no field for a player, slot or health value, so what it shows has to be pushed in
// by its owner.
class PlayersPanelItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> DeathCanvasGroup;
    Engine::Ref<Engine::CanvasGroup> VitalityCanvasGroup;
    Engine::Ref<Engine::Image> Avatar;
    Engine::Ref<Hud::HUDBars> hudBars;
    Engine::Ref<Engine::Image> Health;
    Engine::Ref<Engine::Image> DisconnectIcon;
    Engine::Ref<Engine::Text> NicknameText;
    Engine::Ref<Engine::Text> HealthText;
    Engine::Ref<Engine::Text> LevelText;

    void VitalityOn();
    void VitalityOff();
    void StartImmunity();
    void EndImmunity();
    void ShieldOn();
    void ShieldOff();
};

class PlayersPanelManager : public Engine::MonoBehaviour {
    VT_REFLECTABLE(PlayersPanelManager);

public:
    // Has the same type as the result of Tracked(), so the two compare without a signed
    // conversion.
    static constexpr std::size_t TrackedLimit = 3;

    std::vector<Engine::Ref<PlayersPanelItem>> _playersPanelList;
    std::shared_ptr<Engine::Sprite> _playerHealth;
    std::shared_ptr<Engine::Sprite> _allyHealth;
    std::shared_ptr<Engine::Sprite> _enemyHealth;
    std::shared_ptr<Engine::Sprite> _spectatingHealth;
    int TeamIndex = 0;
    Engine::Color _spectatingColor{1, 1, 1, 1};
    Engine::Color _playerTeamNicknameColor{1, 1, 1, 1};
    Engine::Color _allyTeamNicknameColor{1, 1, 1, 1};
    Engine::Color _allyTeamHpColor{1, 1, 1, 1};
    bool _showEnemy = false;
    bool _isSpectating = false;
    bool _showOnlyOne = false;
    int ShowIndex = 0;
    Engine::Vector2 _bigSize{120, 120};
    Engine::Vector2 _smallSize{96, 96};

    void UpdateAvatars();
    void PlayerAddedHandler(Player* player);
    void PlayerRemovedHandler(Player* player);
    void PlayerClearedHandler();
    void OnHealthChanged(Gameplay::Model::DamageAgent* agent, std::int32_t health);
    void PlayerConnectedChangedHandler(Player* player);
    void SetConnectedIcon(int colorIndex, bool isConnected);
    void SetAvatar(int avatarId, int number);
    std::size_t Tracked() const { return _onRemoveLookup.size(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // A task rather than a plain call, so it can wait across frames while Update already runs.
    Engine::Task<> StartUp();
    // The card of the slot, logged and none when the list has no card for it.
    PlayersPanelItem* Card(int colorIndex, const char* from) const;
    bool IsTeamMode() const;

    // This list and the next start empty and need a size before a slot is indexed.
    std::vector<bool> _isAlly;
    std::vector<bool> initialized;
    std::map<const Gameplay::Model::DamageAgent*, int> damageAgentsLookup;
    // The raw pointer serves as identity only and does not keep the player alive. The stored
    // action takes no arguments, so it must capture whatever it needs when it is added.
    std::map<const Player*, std::function<void()>> _onRemoveLookup;
    SessionPlayersWatch _watch;
    bool _watching = false;
};

class SummaryTeamHealth : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _healthBar;
    Engine::Ref<Engine::Text> _percentage;
    int TeamIndex = 0;

    void Recalculate();

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Task<> StartUp();
    bool _running = false;
};

class TeamRuneInfo : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TeamRuneInfo);

public:
    static constexpr const char* RuneSound = "interface_rune_icon_app";

    struct TeamElements {
        std::array<Engine::Ref<Engine::GameObject>, 3> Runes;
        std::array<Engine::Ref<Engine::Text>, 3> RunesTexts;
        std::array<Engine::Ref<Engine::Image>, 3> RunesEffects;
        Engine::Ref<Engine::RectTransform> Background;
        int RunesShowed = 0;
    };

    std::array<TeamElements, 2> _teamElements;
    // Has one entry more than a team has rune slots, so a count from 0 to 3 is a valid index: 0
    // gives 0 and 2 gives 110.
    std::vector<float> _backgroundSizes{0, 60, 110, 160};

    void CheckForChanges();
    // Indexes directly, so team must be 0 or 1 and kind 0 to 2.
    int Shown(int team, int kind) const { return _teamRunesCounter[team][kind]; }
    int MyTeamId() const { return _myTeamId; }

protected:
    void Start() override;

private:
    Engine::Task<> StartUp();

    // The braces zero all six counters; without them the values would be indeterminate.
    std::array<std::array<int, 3>, 2> _teamRunesCounter{};
    int _myTeamId = 0;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
};

// The team points status the match server sends, under the team's line, while a side has lives left.
class RespawnInfo : public Engine::MonoBehaviour {
    VT_REFLECTABLE(RespawnInfo);

public:
    Engine::Ref<Engine::Text> _text;

    void CheckMode();
    bool Refreshing() const { return _refreshing; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    Engine::Task<> Refresh();
    // Starts false, so a new object reports through Refreshing() that no refresh is under way.
    bool _refreshing = false;
};

} // namespace VT
