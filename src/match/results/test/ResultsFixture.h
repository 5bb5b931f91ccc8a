/*
 * Sets up what a results test needs before it makes a window: the label texts, a runtime stepped
 * by hand and the player data. Me puts a profile into the Profile holder that
 * GameOverResultWindow::Init reads, so a test calls it before Init. Line builds the player rows
 * that go into a match result, and Seconds then runs the frames in which fades and other timed
 * work advance.
 */
#pragma once

// The end-of-match screens headless: a world on a manual clock over a written game-data tree (the trophy
// road of the profile tests, the battle rewards, the texts the screens ask for) and a current profile.

#include "profile/model/test/ProfileFixture.h"

#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "match/session/MatchResultDataModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT::ResultsTest {

struct ResultsFixture : ProfileTest::ProfileFixture {
    // Declared before runtime because members are built in order and the runtime takes this clock.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    ResultsFixture() {
        Localize("\"HUD_ENDGAME_TXT_VICTORY\": \"Victory\", \"HUD_ENDGAME_TXT_LOSE\": \"Defeat\", "
                 "\"HUD_ENDGAME_TXT_PLACED\": \"You placed {0}\", \"HUD_ENDGAME_TXT_YOUPLACED_PLURAL_2\": \"nd\", "
                 "\"HUD_ENDGAME_BTN_CONTINUE\": \"Continue\", \"HUD_ENDGAME_BTN_QUIT\": \"Quit\", "
                 "\"HUD_RESULT_TXT_2X\": \"x{0}\", \"HUD_RESULT_TXT_GOLD\": \"Gold\", "
                 "\"UI_LEAGUE_LEAGUE_TXT_BRONZE_NAME\": \"Bronze\"");
    }
    // Rounds to whole frames: 0.15 / 0.05 comes out just under 3 in floating point, and lround
    // still gives 3 frames where a cast would give 2.
    void Seconds(double seconds, double frame = 0.05) {
        runtime.RunFrames(static_cast<int>(std::lround(seconds / frame)), frame);
    }
    // The current profile: its rating, league and stage.
    std::shared_ptr<ProfileModel> Me(std::int64_t rating, int league, int stage, const std::string& userId = "me") {
        DataContainers::ProfileData data;
        data.UserId = userId;
        data.RealRating = rating;
        auto& record = data.LeagueData.emplace();
        record.Number = league;
        record.StageId = stage;
        record.MaxLeagueNumber = league;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        // An existing holder is reused, so a second call replaces the current profile instead of
        // adding another holder.
        Profile* holder = Profile::Instance();
        if (!holder) {
            holder = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        }
        holder->CurrentProfile(profile);
        return profile;
    }
    // Order is the zero-based bar index that Init uses, while place is stored separately.
    static PlayerResultDataModel Line(const std::string& userId, int order, int place, bool me = false) {
        PlayerResultDataModel line;
        line.UserId = userId;
        line.Nickname = "nick_" + userId;
        line.Order = order;
        line.Place = place;
        line.Me = me;
        return line;
    }
};

} // namespace VT::ResultsTest
