/*
 * Checks the name, level and experience bar that the player's own panel draws from the profile and
 * the level table. Start writes the balance and the record before loading the scene, so the panel
 * finds both as it starts, and Change later pushes new values through the profile. The results are
 * read from the panel's child objects by path. Start can fail inside an assertion, which leaves
 * only that helper, so the tests check HasFatalFailure before touching the panel.
 */
#include "menu/friends/ProfileInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMarkup.h"
#include "menu/friends/test/FriendsTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace VT::MainMenu::Friend {
namespace {

using namespace Testing;

// The player's own panel on the friends window the menu builds.
struct ProfileInfoPanelTest : FriendsFixture {
    Engine::GameObject* panel = nullptr;

    void Start(std::int32_t level, std::int32_t experience, const std::string& table = "[0, 20, 100, 150, 200]") {
        // An empty table text leaves the list out of the record.
        Asset("DataContainers/Server/PlayerServerBalance", "PlayerServerData",
              table.empty() ? R"("Health": [1])" : R"("LevelupExperience": )" + table);
        record.Nickname = "Ann";
        record.Level = level;
        record.Experience = experience;
        profile->UpdateFrom(record);
        Load();
        auto* view = Part<ProfileInfoPanelView>();
        ASSERT_TRUE(view);
        panel = &view->gameObject();
        // The panel's parent is switched on as well, and the frame after it lets the panel draw.
        panel->transform().parent()->gameObject().SetActive(true);
        Frames(1);
    }
    // A missing child or text component gives "-", so a wrong path fails the comparison instead of
    // crashing.
    std::string Text(const std::string& path) const {
        Engine::Transform* child = panel->transform().Find(path);
        Engine::Text* text = child ? child->GetComponent<Engine::Text>() : nullptr;
        return text ? text->text() : "-";
    }
    float Fill() const { return panel->transform().Find("Experience")->GetComponent<Engine::Image>()->fillAmount(); }
    void Change(std::int32_t level, std::int32_t experience) {
        record.Level = level;
        record.Experience = experience;
        profile->UpdateFrom(record);
        Frames(1);
    }
};

// The shown level is the stored one plus one, so 1 reads "2". The maximum is entry 2 of the table,
// 100, and 25 of 100 fills a quarter of the bar.
TEST_F(ProfileInfoPanelTest, ShowsThePlayerAsItStartsWithTheNextLevelsExperienceAsTheBarsMaximum) {
    Start(1, 25);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Text("Nickname"), "Ann");
    EXPECT_EQ(Text("Level"), "2");
    EXPECT_EQ(Text("Experience/Figures"), "25/100");
    EXPECT_FLOAT_EQ(Fill(), 0.25F);

    record.Nickname = "<b>Bea</b>";
    profile->UpdateFrom(record);
    Frames(1);
    EXPECT_EQ(Text("Nickname"), Engine::TextMarkup::Escape("<b>Bea</b>")) << "a typed name is never read as markup";
}

TEST_F(ProfileInfoPanelTest, TheMaximumIsTheEntryAfterTheLevelAndTheLastPastTheTable) {
    Start(0, 0);
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        std::int32_t Level;
        std::int32_t Maximum;
    };
    // Level 0 takes entry 1, which is 20, and level 3 takes entry 4, the last. Levels 4 and 9
    // would look past the end and stay at 200.
    const Case cases[] = {{0, 20}, {2, 150}, {3, 200}, {4, 200}, {9, 200}};
    auto* model = panel->GetComponent<ProfileInfoPanelModel>();
    for (const Case& c : cases) {
        // A new experience each time: the bar takes its maximum only then.
        Change(c.Level, c.Level + 1);
        EXPECT_EQ(model->GetMaxExperience(), c.Maximum) << "level " << c.Level;
        EXPECT_EQ(Text("Experience/Figures"), std::to_string(c.Level + 1) + "/" + std::to_string(c.Maximum))
            << "level " << c.Level;
    }
}

// With a maximum of zero the fill must come out as 0 and not as the result of dividing 30 by zero.
TEST_F(ProfileInfoPanelTest, AnEmptyTableGivesAnEmptyBarOfMaximumZero) {
    Start(1, 30, "[]");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Text("Experience/Figures"), "30/0");
    EXPECT_FLOAT_EQ(Fill(), 0.0F);
}

TEST_F(ProfileInfoPanelTest, ABalanceWithoutTheTableGivesMaximumZero) {
    Start(1, 30, "");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Text("Experience/Figures"), "30/0");
}

TEST_F(ProfileInfoPanelTest, ALevelRiseRedrawsTheLevelAndTheBarKeepsItsMaximumUntilTheExperienceChanges) {
    Start(1, 90);
    ASSERT_FALSE(HasFatalFailure());
    // Only the level changes, so the bar keeps 100 although level 2 calls for 150. The next change
    // brings a new experience, and 75 of 150 fills half.
    Change(2, 90);
    EXPECT_EQ(Text("Level"), "3");
    EXPECT_EQ(Text("Experience/Figures"), "90/100");
    Change(2, 75);
    EXPECT_EQ(Text("Experience/Figures"), "75/150");
    EXPECT_FLOAT_EQ(Fill(), 0.5F);
}

} // namespace
} // namespace VT::MainMenu::Friend
