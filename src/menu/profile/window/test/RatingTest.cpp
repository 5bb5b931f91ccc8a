/*
 * Checks how the rating panel names a league and stage, when it takes over an overridden player,
 * and how it colours the current league's name. A small adapter, installed as the global instance
 * for the length of a test, replaces the real league data. Expected names and colours thus follow
 * from the few leagues defined here, and the panel's own text objects are read back after each
 * change.
 */
#include "menu/profile/window/ProfileViews.h"

#include "data/adapter/RegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/TrophyRoadServerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Gradient.h"
#include "engine/time/Clock.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/model/ShortProfileModel.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::MainMenuClasses::View::ProfileWindowClasses {
namespace {

// League n has n stages (league 0 none at all); every league is named "gold_league", and only league 2 has
// colours of its own, red over blue.
class StagedLeagues final : public RegistryDataAdapter {
public:
    // Leagues 0 to 3 exist; another number, such as the 4 used below, gives null and stands for a
    // league the data lacks.
    std::shared_ptr<DataContainers::TrophyRoad::NewLeagueServerData> GetLeagueServerData(std::int32_t number) override {
        if (number < 0 || number > 3) {
            return nullptr;
        }
        auto league = std::make_shared<DataContainers::TrophyRoad::NewLeagueServerData>();
        league->GUID = "league-" + std::to_string(number);
        // League 0 keeps its stage list unset, which is a different case from a list of length
        // one.
        if (number > 0) {
            league->Stages.emplace(static_cast<std::size_t>(number));
        }
        return league;
    }
    std::shared_ptr<DataContainers::TrophyRoad::LeagueMetaData> GetLeagueMetaDataById(std::string_view id) override {
        // A starts-with test: rfind from position 0 can match only at the very beginning.
        if (id.rfind("league-", 0) != 0) {
            return nullptr;
        }
        auto meta = std::make_shared<DataContainers::TrophyRoad::LeagueMetaData>();
        meta->NameId = "gold_league";
        if (id == "league-2") {
            meta->Color = std::make_shared<Engine::Gradient>();
            // Red sits at the start of the gradient and blue at its end; the corner checks below
            // rely on this order.
            meta->Color->setColorKeys({{Engine::Color::red, 0.0F}, {Engine::Color::blue, 1.0F}});
        }
        return meta;
    }
};

// The adapter is a global instance, so the destructor clears it to keep these leagues out of other
// tests.
struct RatingTest : ::testing::Test {
    RatingTest() { RegistryDataAdapter::SetInstance(std::make_shared<StagedLeagues>()); }
    ~RatingTest() override { RegistryDataAdapter::SetInstance(nullptr); }
};

TEST_F(RatingTest, TheStageIsNamedUnlessTheLeagueHasExactlyOne) {
    // The base name comes from the localization, so the cases test the numeral and not the wording
    // of one language.
    const std::string name = Localization::GetText("UI_LEAGUE_LEAGUE_TXT_GOLD_LEAGUE");
    struct Case {
        std::int32_t League;
        std::int32_t Stage;
        std::string Expected;
    };
    // Stages count from zero: stage 2 of league 3 gives "III" and stage 1 of league 2 gives "II".
    // League 1 has a single stage and gets no numeral. League 0 has no stages, which is not
    // exactly one, so it still gets "I". League 4 has no data and gives an empty name.
    const std::vector<Case> cases = {
        {0, 0, name + " I"}, {1, 0, name}, {2, 1, name + " II"}, {3, 0, name + " I"}, {3, 2, name + " III"}, {4, 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rating::LeagueName(c.League, c.Stage), c.Expected) << "league " << c.League << " stage " << c.Stage;
    }
}

TEST_F(RatingTest, AnOverriddenPlayerIsShownWhileEnabledAndOnEachEnablingAndNoneKeepsTheView) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& object = Engine::CreateUIObject("Rating");
    Rating& rating = AddRating(object);
    const auto shown = [&rating] { return rating._teamRatingText->text(); };
    const auto player = [](std::int64_t realRating) {
        auto profile = std::make_shared<ShortProfileModel>();
        profile->RealRating = realRating;
        return profile;
    };
    rating.OverrideProfile(player(1200));
    EXPECT_EQ(shown(), "1200");
    rating.OverrideProfile(nullptr);
    EXPECT_EQ(shown(), "1200") << "none leaves the view";

    // While the object is inactive the override is only remembered: the text stays "1200" until
    // activation brings "1350".
    object.SetActive(false);
    const auto later = player(1350);
    rating.OverrideProfile(later);
    EXPECT_EQ(shown(), "1200") << "a disabled panel waits";
    object.SetActive(true);
    EXPECT_EQ(shown(), "1350");
    // The rating is changed inside the object already handed over. Passing the same pointer again
    // does not redraw, so a new rating needs a new profile object.
    later->RealRating = 1400;
    rating.OverrideProfile(later);
    EXPECT_EQ(shown(), "1350") << "the same object is no change";
}

TEST_F(RatingTest, TheCurrentLeagueIsNamedInItsOwnColoursAndTheHighestLeagueKeepsTheTexts) {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::GameObject& object = Engine::CreateUIObject("Rating");
    Rating& rating = AddRating(object);
    ShortProfileModel player;
    player.LeagueNumber = 2;
    player.LeagueNumberMax = 2;
    rating.SetProfile(player);
    // A reference to the panel's own text, so the last check of this test sees what a later
    // SetProfile does to it.
    const Engine::Text& current = *rating._currentLeagueText;
    ASSERT_TRUE(current.enableVertexGradient());
    // The gradient runs downwards: both top corners take its first colour, both bottom corners its
    // last.
    EXPECT_EQ(current.colorGradient().topLeft, Engine::Color::red);
    EXPECT_EQ(current.colorGradient().topRight, Engine::Color::red);
    EXPECT_EQ(current.colorGradient().bottomLeft, Engine::Color::blue);
    EXPECT_EQ(current.colorGradient().bottomRight, Engine::Color::blue);
    EXPECT_FALSE(rating._maxLeagueText->enableVertexGradient()) << "the highest league's colour is left as it was";

    Engine::GameObject& plain = Engine::CreateUIObject("Plain");
    Rating& uncoloured = AddRating(plain);
    // Only the current league changes; the highest one stays at 2 from above.
    player.LeagueNumber = 1;
    uncoloured.SetProfile(player);
    EXPECT_FALSE(uncoloured._currentLeagueText->enableVertexGradient()) << "a league without colours";
    player.LeagueNumber = 4;
    uncoloured.SetProfile(player);
    EXPECT_FALSE(uncoloured._currentLeagueText->enableVertexGradient()) << "a league the data lacks";
    EXPECT_EQ(uncoloured._currentLeagueText->text(), "");

    // Back on the first panel, which still carries league 2's gradient. A fresh panel could not
    // show that the gradient is switched off again.
    player.LeagueNumber = 1;
    rating.SetProfile(player);
    EXPECT_FALSE(current.enableVertexGradient()) << "the next player's league without colours drops the earlier ones";
}

} // namespace
} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
