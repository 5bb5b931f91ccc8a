#pragma once

// The league emblem: a league and one of its stages drawn in one of three forms, the orb for standard
// leagues, the master picture for master leagues, or the mini bubble where a template has one.

#include "data/meta/LeagueServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Gradient;
class Image;
class Text;
} // namespace Engine

namespace VT::MainMenu {

using LeagueMedia = DataContainers::UILeagueData::LeagueMedia;
using StageMedia = DataContainers::UILeagueData::StageMedia;

class OrbLeagueIcon : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::Image> _spikes;
    Engine::Ref<Engine::Image> _frameFront;
    Engine::Ref<Engine::Image> _frameBack;
    Engine::Ref<Engine::Image> _orb;
    Engine::Ref<Engine::Image> _glow;
    Engine::Ref<Engine::Image> _orbBack;
    // In stage order.
    std::vector<Engine::Ref<Engine::Image>> _shards;

    void Show(const LeagueMedia& media, const StageMedia& stage, std::int32_t stageNumber);
    void Hide();
    void SetLeague(const LeagueMedia& media);
    void SetStage(const StageMedia& stage, std::int32_t stageNumber);
    // Shards with pictures are shown one per reached stage; shards without pictures never count.
    void ShowShards(std::int32_t number);
};

class MasterLeagueIcon : public Engine::MonoBehaviour {
public:
    static constexpr float SheetSize = 512.0F;

    Engine::Ref<Engine::GameObject> _content;
    Engine::Ref<Engine::Image> _imageIcon;
    Engine::Ref<Engine::Image> _glowPrimary;
    Engine::Ref<Engine::Image> _glowSecondary;

    void Show(const LeagueMedia& media, const StageMedia& stage);
    void Hide();
    void SetGlows(const LeagueMedia& media);
    void SetStage(const StageMedia& stage);
};

class MiniLeagueIcon : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _miniSprite;
    Engine::Ref<Engine::Image> _bubble;

    void Show(const LeagueMedia& media, const StageMedia& stage);
};

class UILeagueIcon : public Engine::MonoBehaviour {
public:
    Engine::Ref<OrbLeagueIcon> _orbIcon;
    Engine::Ref<MasterLeagueIcon> _masterIcon;
    Engine::Ref<MiniLeagueIcon> _miniIcon;
    Engine::Ref<Engine::Image> _backGlow;
    Engine::Ref<Engine::Text> _rankDisplay;

    // By the league's number among the standard and master leagues.
    void Init(std::int32_t leagueIndex, std::int32_t stageLevel);
    void Init(const std::string& leagueGUID, std::int32_t stageLevel);
    // The 0-based place in the top list (-1: none), shown only in the legendary league.
    void SetRank(std::int32_t rank);

    std::int32_t StageCount() const { return static_cast<std::int32_t>(_leagueStages.size()); }
    std::int32_t StageID = 0;
    Engine::Color GemColor;
    bool IsMasterLeague() const { return _isMasterLeague; }

private:
    void SetLeagueData(const LeagueMedia* media);

    std::vector<StageMedia> _leagueStages;
    bool _isMasterLeague = false;
    bool _isArchmageLeague = false;
};

// A league's name in the league's own colours, top to bottom; without colours the text shows in its own colour.
void ShowLeagueTextColors(Engine::Text& text, const Engine::Gradient* colors);

} // namespace VT::MainMenu
