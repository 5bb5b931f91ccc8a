/*
 * Checks the caption a battle loading view gives each mode, how that view follows the matchmaking
 * state, and how TipsView picks, shows and remembers a tip. The view tests wire components by hand
 * on an inactive object and then activate it, so activation finds its data and text targets in
 * place. From there the fixture's matchmaking object drives them: a test sets the mode and map
 * first, then the state, and reads the texts straight after. The last tip's key travels through
 * PlayerPrefs, which is how it outlives a deactivation.
 */
#include "app/BattleLoadingView.h"
#include "app/GameplayScene.h"
#include "app/test/ApplicationFixture.h"

#include "data/localization/Localization.h"
#include "data/profile/ProfileData.h"
#include "data/records/GameModeRecords.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using DataContainers::Tip;
using DataContainers::TipsCondition;
using DataContainers::TipsMode;
using L = Localization;

// Puts the model on a Profile component of its own object and makes it the current profile, so
// code under test finds it without being handed it. The level is the stored one, which is one
// below the level shown.
std::shared_ptr<ProfileModel> MakeProfile(int bigState, int level = 0) {
    Engine::GameObject& holder = Engine::GameObject::Create("Profile");
    Profile* profile = holder.AddComponent<Profile>();
    DataContainers::ProfileData record;
    record.Tutorial_Big_State = bigState;
    record.Level = level;
    auto model = std::make_shared<ProfileModel>();
    model->UpdateFrom(record);
    profile->CurrentProfile(model);
    return model;
}

// With a null profile the mode alone decides the caption. With a profile, Tutorial_Big_State can
// override it: state 1 turns Team into the advanced stage's caption, while state 3 leaves the 3x3
// caption alone.
TEST(BattleLoadingViewCaptionTest, ModesAndTheHardTutorial) {
    // The three deathmatch and duel modes share one caption, and 11, which has no caption here,
    // falls back to its services name.
    const std::pair<std::int32_t, std::string> cases[] = {
        {GameModeType::Team, L::GetText("LDSCR_TXT_3X3MODE")},
        {GameModeType::Deathmatch, L::GetText("LDSCR_TXT_DMMODE")},
        {GameModeType::Duel, L::GetText("LDSCR_TXT_DMMODE")},
        {GameModeType::DuelMaster, L::GetText("LDSCR_TXT_DMMODE")},
        {GameModeType::LocalTutorial, L::GetText("LDSCR_TXT_TUTORIALMODE")},
        {GameModeType::Training, L::GetText("LDSCR_TXT_TRAININGMODE")},
        {11, GameModeType::ToServices(11)},
    };
    for (const auto& [mode, caption] : cases) {
        EXPECT_EQ(BattleLoadingView::GameModeCaption(mode, nullptr), caption) << mode;
    }
    auto profile = std::make_shared<ProfileModel>();
    DataContainers::ProfileData record;
    record.Tutorial_Big_State = 1;
    profile->UpdateFrom(record);
    EXPECT_EQ(BattleLoadingView::GameModeCaption(GameModeType::Team, profile.get()),
              L::GetText("TUTORIAL_TXT_ STAGE_ADVANCE"));
    // Mode 11 gave its services name without a profile, so the quick play caption can only come
    // from state 0.
    record.Tutorial_Big_State = 0;
    profile->UpdateFrom(record);
    EXPECT_EQ(BattleLoadingView::GameModeCaption(11, profile.get()), L::GetText("UI_BATTLE_BTN_QUICKPLAY"));
    record.Tutorial_Big_State = 3;
    profile->UpdateFrom(record);
    EXPECT_EQ(BattleLoadingView::GameModeCaption(GameModeType::Team, profile.get()), L::GetText("LDSCR_TXT_3X3MODE"));
}

using BattleLoadingViewTest = Testing::ApplicationFixture;

TEST_F(BattleLoadingViewTest, MatchmakingNamesTheModeAndShowsTheArena) {
    auto data = std::make_shared<DataContainers::LoadingViewData>();
    // A single background, whose Id is what the matchmaking map is matched against.
    std::vector<DataContainers::ScenesLoadingBG> backgrounds(1);
    backgrounds[0].Id = "X";
    backgrounds[0].Background = Engine::Sprite::Create("X", {1.0F, 1.0F});
    backgrounds[0].FriendlyLocationName = "LDSCR_TXT_CASTLE";
    DataContainers::Testing::SetMember(*data, "ScenesLoadingBGs", backgrounds);

    Engine::GameObject& object = Engine::GameObject::Create("BattleLoading");
    object.SetActive(false);
    auto* view = object.AddComponent<BattleLoadingView>();
    view->LoadingViewData = data;
    view->Background = Engine::GameObject::Create("Background").AddComponent<Engine::Image>();
    view->LocationText = Engine::GameObject::Create("Location").AddComponent<Engine::Text>();
    view->GameModeText = Engine::GameObject::Create("Mode").AddComponent<Engine::Text>();
    std::vector<std::string> announced;
    view->OnSceneIdChanged.Subscribe([&announced](std::string id) { announced.push_back(std::move(id)); });
    object.SetActive(true);
    Frames(1);
    // No map has been searched for yet, and the only background's location is already shown.
    EXPECT_EQ(view->LocationText->text(), L::GetText("LDSCR_TXT_CASTLE"));

    // Overwritten so that the castle name below proves the search wrote the location again.
    view->LocationText->setText("before");
    matchmaking->GameMode = GameModeType::Team;
    matchmaking->Map = "X";
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_EQ(view->GameModeText->text(), L::GetText("LDSCR_TXT_3X3MODE"));
    EXPECT_EQ(view->Background->sprite(), backgrounds[0].Background);
    EXPECT_EQ(view->LocationText->text(), L::GetText("LDSCR_TXT_CASTLE"));
    EXPECT_EQ(LobbyMapRemember::GetMapOnce(), "X");

    // A marker text: it survives only if the unknown map leaves the location untouched, while the
    // mode caption and the remembered map still change.
    view->LocationText->setText("kept");
    matchmaking->GameMode = GameModeType::Duel;
    matchmaking->Map = "Unknown";
    matchmaking->State(MatchmakingState::Placing);
    EXPECT_EQ(view->GameModeText->text(), L::GetText("LDSCR_TXT_DMMODE"));
    EXPECT_EQ(view->LocationText->text(), "kept") << "a map without a background changes no location";
    EXPECT_EQ(LobbyMapRemember::GetMapOnce(), "Unknown");

    // The arena shown is the scene id: announced when it changes, once.
    matchmaking->State(MatchmakingState::Complete);
    // An empty map adds no announcement. X is listed once although its arena was shown both on
    // activation and on the search.
    matchmaking->Map = "";
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_EQ(announced, (std::vector<std::string>{"X", "Unknown"}));
}

// The defaults give a tip that passes in every mode. The level only matters together with the
// MinLevel and MaxLevel conditions.
Tip MakeTip(std::string key, TipsMode mode = TipsMode::All, TipsCondition condition = TipsCondition::NotCondition,
            int level = 0) {
    Tip tip;
    tip.Text = std::move(key);
    tip.GameMode = mode;
    tip.Condition = condition;
    tip.Level = level;
    return tip;
}

// The view holds the same TipsData as the fixture, so a test can change the lists at any time and
// the next draw sees them. The object is left inactive; each test activates it when its data is
// ready.
struct TipsViewTest : Testing::ApplicationFixture {
    std::shared_ptr<DataContainers::TipsData> data = std::make_shared<DataContainers::TipsData>();
    Engine::GameObject& object = Engine::GameObject::Create("Tips");
    Engine::Text* text = Engine::GameObject::Create("TipText").AddComponent<Engine::Text>();
    TipsView* tips = nullptr;

    TipsViewTest() {
        object.SetActive(false);
        tips = object.AddComponent<TipsView>();
        tips->TipsData = data;
        tips->TipsText = text;
    }
    // How often each tip key was drawn in the mode.
    std::map<std::string, int> Draws(std::int32_t mode, int count = 50) {
        std::map<std::string, int> seen;
        for (int i = 0; i < count; ++i) {
            tips->SetTip(mode);
            // The stored key tells which tip was drawn, and a draw that stores nothing counts
            // under "-". Deleting the key afterwards keeps one draw from being counted again for
            // the next.
            ++seen[Engine::PlayerPrefs::GetString(TipsView::LastSeenTipKey, "-")];
            Engine::PlayerPrefs::DeleteKey(TipsView::LastSeenTipKey);
        }
        return seen;
    }
};

TEST_F(TipsViewTest, OnlyTipsOfTheModeWhoseConditionPassesAreDrawn) {
    object.SetActive(true);
    data->StandartTips = {MakeTip("TIP_ALL_ONE"), MakeTip("TIP_TEAM_ONE", TipsMode::Team)};
    // Comparing the whole map also shows that no draw came up empty: all 50 went to the one tip
    // that passes.
    EXPECT_EQ(Draws(GameModeType::Deathmatch), (std::map<std::string, int>{{"TIP_ALL_ONE", 50}}));
    EXPECT_EQ(Draws(GameModeType::Team).size(), 2U);

    data->PriorityTips = {MakeTip("TIP_FFA_ONE", TipsMode::FFA)};
    EXPECT_EQ(Draws(GameModeType::Duel), (std::map<std::string, int>{{"TIP_FFA_ONE", 50}})) << "priority first";

    MakeProfile(3, 4); // shown level 5
    // At shown level 5 both limits are inclusive: minimum 5 and maximum 5 pass, minimum 6 and
    // maximum 4 fail. The soft launch tip is held back until SoftLaunch is cleared below, and the
    // Facebook tip passes, which leaves three.
    data->PriorityTips = {
        MakeTip("TIP_MIN_FIVE", TipsMode::All, TipsCondition::MinLevel, 5),
        MakeTip("TIP_MIN_SIX", TipsMode::All, TipsCondition::MinLevel, 6),
        MakeTip("TIP_MAX_FIVE", TipsMode::All, TipsCondition::MaxLevel, 5),
        MakeTip("TIP_MAX_FOUR", TipsMode::All, TipsCondition::MaxLevel, 4),
        MakeTip("TIP_SOFT_LAUNCH", TipsMode::All, TipsCondition::NotSoftLaunch),
        MakeTip("TIP_FB_NONE", TipsMode::All, TipsCondition::NotFbLogged),
    };
    const auto seen = Draws(GameModeType::Deathmatch, 60);
    EXPECT_EQ(seen.size(), 3U);
    EXPECT_TRUE(seen.contains("TIP_MIN_FIVE") && seen.contains("TIP_MAX_FIVE") && seen.contains("TIP_FB_NONE"));
    tips->SoftLaunch = false;
    EXPECT_TRUE(Draws(GameModeType::Deathmatch).contains("TIP_SOFT_LAUNCH"));
}

TEST_F(TipsViewTest, WhenNoTipCanPassADashShowsAndNothingIsStored) {
    object.SetActive(true);
    // Neither tip passes in Deathmatch: the first belongs to Team, and the second carries the
    // condition value 9, which does not pass although its mode does.
    data->StandartTips = {MakeTip("TIP_TEAM_ONE", TipsMode::Team),
                          MakeTip("TIP_BAD_ONE", TipsMode::All, static_cast<TipsCondition>(9))};
    text->setText("old");
    tips->SetTip(GameModeType::Deathmatch);
    EXPECT_EQ(text->text(), "-");
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(TipsView::LastSeenTipKey));
    // An empty list ends in the same dash as a list whose tips all fail.
    data->StandartTips.clear();
    tips->SetTip(GameModeType::Team);
    EXPECT_EQ(text->text(), "-");
}

// Activation only shows a remembered tip, and Searching draws none; the draw comes with Placing.
TEST_F(TipsViewTest, PlacingDrawsATipAndARestartShowsTheLastOneFirst) {
    data->StandartTips = {MakeTip("HINT_MOVE_JOY_STICK")};
    object.SetActive(true);
    EXPECT_EQ(text->text(), "") << "nothing seen yet";
    matchmaking->GameMode = GameModeType::Team;
    matchmaking->State(MatchmakingState::Searching);
    EXPECT_EQ(text->text(), "");
    matchmaking->State(MatchmakingState::Placing);
    // HINT_MOVE_JOY_STICK splits at its underscores, so HINT_MOVE_JOY is the header's key and the
    // full key gives the body.
    const std::string line = L::GetText("HINT_MOVE_JOY") + ": " + L::GetText("HINT_MOVE_JOY_STICK");
    EXPECT_EQ(text->text(), line) << "the first three parts name the header";
    EXPECT_NE(SavedPreferences().find("HINT_MOVE_JOY_STICK"), std::string::npos) << "saved";

    object.SetActive(false);
    matchmaking->State(MatchmakingState::None);
    text->setText("");
    // With no tips left to draw, the line can only be rebuilt from the stored key.
    data->StandartTips.clear();
    object.SetActive(true);
    EXPECT_EQ(text->text(), line);
}

} // namespace
} // namespace VT
