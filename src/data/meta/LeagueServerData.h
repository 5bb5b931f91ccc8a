#pragma once

// The older league table, kept in the data with its own look-ups on 64-bit ratings, and the league
// presentation record.

#include "data/meta/TrophyRoadServerData.h"
#include "data/profile/RecordView.h"
#include "engine/json/DataAsset.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Gradient;
class Sprite;
} // namespace Engine

namespace VT::DataContainers {

class LeagueStage {
    VT_REFLECTABLE(LeagueStage);

public:
    std::string GUID;
    // Rating bounds, both included.
    std::uint64_t x1 = 0;
    std::uint64_t x2 = 0;
};

class LeagueBalance {
    VT_REFLECTABLE(LeagueBalance);

public:
    std::string GUID;
    std::string NameId;
    // Text colour gradient; not in JSON, not merged.
    std::shared_ptr<Engine::Gradient> Color;
    NullableList<LeagueStage> StageList;

    // The first stage's x1 and the last stage's x2, each cut to 32 bits; (0, 0) without stages.
    std::pair<std::int32_t, std::int32_t> GetRatingRange() const;
    // The text of "UI_LEAGUE_LEAGUE_TXT_" + NameId upper-cased.
    std::string GetLocalizedName() const;
};

class LeagueServerData : public Engine::DataAsset {
    VT_REFLECTABLE(LeagueServerData);

public:
    std::string GUID;
    // Demotion margin.
    std::uint64_t fallDelta = 0;
    NullableList<LeagueBalance> LeagueList;

    // As the trophy road's look-ups, except that a rating on no stage gives league 0 (stage 0).
    TrophyRoad::League GetLeague(std::uint64_t rating) const;
    std::int32_t GetLeagueIndex(std::uint64_t rating) const;
    std::int32_t GetLeagueID(std::uint64_t rating) const;
    std::int32_t GetStageID(std::uint64_t rating) const;
    static TrophyRoad::League GetLeague(const std::vector<LeagueBalance>& leagues, std::uint64_t rating);
    static std::int32_t GetLeagueIndex(const std::vector<LeagueBalance>& leagues, std::uint64_t rating);
    static std::int32_t GetLeagueID(const std::vector<LeagueBalance>& leagues, std::uint64_t rating);
    static std::int32_t GetStageID(const std::vector<LeagueBalance>& leagues, std::uint64_t rating);
    // Nothing when the league or the stage is not in the table.
    std::optional<TrophyRoad::League> GetLeague(std::int32_t number, std::int32_t stageId) const;
    // The entry at the id clamped into the table; a new empty balance for an empty table.
    LeagueBalance GetLeagueBalance(std::int32_t id) const;
    // The league holding the global stage number (named by its own NameId); {"", 0} past the table.
    TrophyRoad::LeagueAndStage GetLeagueAndStage(std::int32_t stageId) const;
    // Null for an empty table.
    const LeagueBalance* GetLastLeague() const;
    std::int32_t GetLastLeagueID() const;
    // Compared with the trophy road's last league: leagueId * 3 for it, leagueId * 3 + 2 otherwise.
    std::int32_t GetLastStageID(std::int32_t leagueId) const;
};

// How each league and stage is dressed in the menu.
class UILeagueData : public Engine::DataAsset {
    VT_REFLECTABLE(UILeagueData);

public:
    class StageMedia {
        VT_REFLECTABLE(StageMedia);

    public:
        std::string GUID;
        float OrbSize = 0;
        std::shared_ptr<Engine::Sprite> ShardSprite;
        std::shared_ptr<Engine::Sprite> MiniSprite;
    };

    class LeagueMedia {
        VT_REFLECTABLE(LeagueMedia);

    public:
        std::string GUID;
        bool Legendary = false;
        bool Master = false;
        Engine::Color GemColor;
        Engine::Color BackColor;
        Engine::Color FrameColor;
        std::shared_ptr<Engine::Gradient> BlastGradient;
        std::shared_ptr<Engine::Gradient> PromotionGradient;
        // The league NameId this entry dresses.
        std::string ServerNameID;
        std::shared_ptr<Engine::Sprite> Star;
        std::shared_ptr<Engine::Sprite> FrameFront;
        std::shared_ptr<Engine::Sprite> FrameBack;
        std::shared_ptr<Engine::Sprite> Orb;
        NullableList<StageMedia> Stages;
        std::shared_ptr<Engine::Sprite> Glow;
        std::shared_ptr<Engine::Sprite> Spikes;
        std::shared_ptr<Engine::Sprite> LongSpikes;
        std::shared_ptr<Engine::Sprite> SideStripes;
        std::shared_ptr<Engine::Sprite> Stripe;
        std::shared_ptr<Engine::Sprite> SuperStripe;
    };

    std::string GUID;
    NullableList<LeagueMedia> LeagueList;

    // The first entry for the league name; when none, logged, the first entry (null for an empty list).
    const LeagueMedia* GetLeagueMedia(std::string_view leagueNameId) const;
    // Entry id; null outside the list.
    const LeagueMedia* GetLeagueMedia(std::int32_t id) const;
};

} // namespace VT::DataContainers
