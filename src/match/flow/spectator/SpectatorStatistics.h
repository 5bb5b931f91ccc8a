#pragma once

// The statistics window a watcher gets at the end of a match in place of the players' game-over screens: the
// mode and map, the winner (a side's colour in a team match, place and rating in a free-for-all), one bar per
// player with avatar, nickname, kills, damage, healing, deck and runes, and the super spells of those who got
// any. It outlives the return to the menu and closes by itself after a while unless told to stay.

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/tasks/Task.h"
#include "match/session/MatchResultDataModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class Image;
class Material;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT {

class SpectatorAvatarStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Image> _avatarFrameImage;
    Engine::Ref<Engine::Image> _crownImage;
    Engine::Ref<Engine::Image> _levelImage;
    std::shared_ptr<Engine::Sprite> _winnerFrameSprite;
    std::shared_ptr<Engine::Sprite> _winnerLevelSprite;
    std::shared_ptr<Engine::Sprite> _othersFrameSprite;
    std::shared_ptr<Engine::Sprite> _otherLevelSprite;

    void Init(const PlayerResultDataModel& result);
};

class SpectatorNicknameStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _nicknameText;

    void Init(const PlayerResultDataModel& result);
    void SetNickname(const std::string& text);
};

// Kills, damage and healing; a figure below 1 is drawn in the empty colour, a best figure in the best-value
// material.
class SpectatorOtherStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _killsText;
    Engine::Ref<Engine::Text> _damageText;
    Engine::Ref<Engine::Text> _healText;
    bool _markMaxKills = true;
    bool _markMaxDamage = true;
    bool _markMaxHeal = true;
    std::shared_ptr<Engine::Material> _maxMetarial;
    Engine::Color _emptyColor{0, 0, 0, 0};

    void Init(const PlayerResultDataModel& result);

private:
    void Show(Engine::Text* label, std::int32_t value, bool isMax, bool markSwitch);

    std::shared_ptr<Engine::Material> _defaultmaterial;
    bool _defaultRead = false;
};

// The winner line: a side's colour in a team match, else place and rating.
class SpectatorPlaceStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _placeText;
    Engine::Ref<Engine::Text> _ratingText;
    std::shared_ptr<Engine::Material> _firstPlaceMaterial;
    std::shared_ptr<Engine::Material> _secondPlaceMaterial;
    std::shared_ptr<Engine::Material> _thirdPlaceMaterial;
    std::shared_ptr<Engine::Material> _otherPlaceMaterial;
    std::shared_ptr<Engine::Material> _victoryMaterial;
    std::shared_ptr<Engine::Material> _loseMaterial;
    bool _useShortText = true;

    void Init(const PlayerResultDataModel* result);
    // "HUD_ENDGAME_TXT_VICTORY" for first place and better, else "HUD_ENDGAME_TXT_PLACED" with the place
    // counted from 1 and the language's ordinal suffix when it has one; upper-cased.
    static std::string LongPlaceText(std::int32_t place);
};

class SpectatorCardStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _spellImage;
    Engine::Ref<Engine::Image> _frameImage;
    Engine::Ref<Engine::Text> _levelText;

    void Init(std::int32_t level, std::shared_ptr<Engine::Sprite> spellSprite,
              std::shared_ptr<Engine::Sprite> frameSprite);
};

class SpectatorDeckStatistic : public Engine::MonoBehaviour {
public:
    // The card slots in deck order.
    std::vector<Engine::Ref<SpectatorCardStatistic>> _cards;

    void Init(const std::vector<std::pair<std::string, std::int32_t>>& usedCards);
};

class SpectatorRuneStatistic : public Engine::MonoBehaviour {
public:
    struct RuneIcon {
        std::string Id;
        std::shared_ptr<Engine::Sprite> Sprite;
    };
    Engine::Ref<Engine::Image> _iconImage;
    std::vector<RuneIcon> _icons;

    void Init(const std::string& runeId);
};

// The collected runes, one icon each, placed under this view.
class SpectatorAllRuneStatistic : public Engine::MonoBehaviour {
public:
    // A registered object template carrying a SpectatorRuneStatistic.
    std::string _runeTemplate;

    void Init(const PlayerResultDataModel& result);
};

class SpectatorSuperSpellStatistic : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<Engine::Image>> _spellImages;
    Engine::Ref<SpectatorAvatarStatistic> _avatarStatistic;

    void Init(const PlayerResultDataModel& result);
};

class SpectatorHeaderStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _modeText;
    std::shared_ptr<Engine::Material> _teamMaterial;
    std::shared_ptr<Engine::Material> _ffaMaterial;
    Engine::Ref<Engine::Text> _nameText;

    void Init(const MatchResultDataModel& match);
};

// Blue is the side of the match's first player.
class SpectatorBackgroundStatistic : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _winnersBackground;
    Engine::Ref<Engine::Image> _loserBackground;
    std::shared_ptr<Engine::Sprite> _bluesImage;
    std::shared_ptr<Engine::Sprite> _redsImage;

    void Init(const PlayerResultDataModel* winner);
};

class SpectatorStatisticBar : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<SpectatorAvatarStatistic> _avatarStatistic;
    Engine::Ref<SpectatorNicknameStatistic> _nicknameStatistic;
    Engine::Ref<SpectatorPlaceStatistic> _placeStatistic;
    Engine::Ref<SpectatorOtherStatistic> _otherStatistic;
    Engine::Ref<SpectatorDeckStatistic> _deckStatistic;
    Engine::Ref<SpectatorAllRuneStatistic> _allRunesHolder;

    void Init(const PlayerResultDataModel& result);
};

class SpectatorStatisticWindow : public Engine::MonoBehaviour {
public:
    static constexpr float ShowSeconds = 1.5F;

    Engine::Ref<Engine::CanvasGroup> _contentCanvasGroup;
    Engine::Ref<Engine::GameObject> _freeForAllContent;
    Engine::Ref<Engine::GameObject> _teamBattleContent;
    Engine::Ref<Engine::GameObject> _superSpellContent;
    Engine::Ref<Engine::Transform> _ffaPlayerBarsHolder;
    Engine::Ref<Engine::Transform> _teamPlayerBarsHolder;
    Engine::Ref<Engine::Transform> _superSpellsHolder;
    // Registered object templates carrying a SpectatorStatisticBar, and a SpectatorSuperSpellStatistic.
    std::string _ffaPlayerBar;
    std::string _teamPlayerBar;
    std::string _superSpellTemplate;
    Engine::Ref<SpectatorHeaderStatistic> _headerStatistic;
    Engine::Ref<SpectatorPlaceStatistic> _placeStatistic;
    Engine::Ref<SpectatorBackgroundStatistic> _backgroundStatistic;
    bool _autoHide = true;
    float _timeToHide = 15.0F;

    void Init(const MatchResultDataModel& match);
    void Show();
    void Hide();
    // Bound to a control of the window: it stays until hidden.
    void DontClose();

    const std::vector<Engine::Ref<SpectatorStatisticBar>>& Bars() const { return _playerBars; }
    bool AutoHideRunning() const { return _autoHideTask.has_value(); }
    // The mode the window was filled with.
    std::int32_t Mode() const { return _mode; }

private:
    Engine::Task<> HideAfter(float seconds);

    std::optional<Engine::TaskHandle> _autoHideTask;
    std::vector<Engine::Ref<SpectatorStatisticBar>> _playerBars;
    std::int32_t _mode = 0;
};

} // namespace VT
