/*
 * Drives the squads part of the clan tab inside a real guild window and checks what the player
 * would see and which backend requests go out. Squad lists are handed straight to the view, then
 * frames run until rows, titles and layout can be read. Clicks are made by invoking the buttons'
 * events, and their effect is measured as a difference in request counts, as a toast, or as the
 * state of the panel.
 */
#include "menu/squads/clans/ClanTabView.h"

#include "app/Squad.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/shell/MenuShellInstaller.h"
#include "menu/shell/WarningWindow.h"
#include "menu/squads/clans/GuildWindow.h"
#include "menu/squads/test/SquadsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using MainMenuClasses::View::SocialWindowClasses::ClanTabView;
using MainMenuClasses::View::SocialWindowClasses::SquadItem;

// Without a leader the squad carries an empty one, and its row is then expected to take the first
// player's nickname. No player is marked ready.
std::shared_ptr<const SquadModel> Team(const std::string& id, std::vector<std::string> players,
                                       std::string leader = "") {
    auto squad = Testing::MakeSquad(std::move(players), {}, std::move(leader));
    squad->Id = id;
    return squad;
}

// The own-clan page of the guild window as the menu assembles it, shown, for "me" at level 2, with the
// players the backend knows by nickname.
struct ClanTabSquadsTest : Testing::SquadsFixture {
    Testing::LanguageTexts texts{R"(, "UI_BATTLE_TEAM_NOTIFY_LOW_LEVEL_TO_CREATE_TEAM": "Reach level 2")"};
    Engine::GameObject* canvas = nullptr;
    Shell::WarningWindow* warnings = nullptr;
    ClanTabView* tab = nullptr;

    // The base fixture comes first, since the player, the backend's players and the runtime used
    // below are its own. The page is found by its path in the window, so renaming a node on that
    // path stops the setup at the assertion. The page is switched on by hand before the frames
    // run.
    void SetUp() override {
        SquadsFixture::SetUp();
        for (const char* id : {"me", "p1", "p2", "p3", "p4", "p5", "p6", "p7"}) {
            AddPlayer(id, std::string("Nick-") + id);
        }
        Testing::Set(me->Level(), 2);
        Shell::RegisterWarningTemplates();
        warnings = Engine::CreateUIObject("Warnings").AddComponent<Shell::WarningWindow>();
        canvas = &Engine::GameObject::Create("MenuCanvas");
        MainMenu::Clans::GuildWindowView& window = MainMenu::Clans::AddGuildWindow(*canvas);
        window.ShowWindow();
        Engine::Transform* page = window.transform().Find("Content/Pages/ClanTab");
        ASSERT_NE(page, nullptr);
        page->gameObject().SetActive(true);
        tab = page->gameObject().GetComponent<ClanTabView>();
        ASSERT_NE(tab, nullptr);
        runtime.RunFrames(2, Testing::Dt);
    }
    // The canvas goes before the base fixture is torn down, so the views are destroyed while what
    // they were built on still stands.
    void TearDown() override {
        Engine::Object::DestroyImmediate(canvas);
        SquadsFixture::TearDown();
    }
    // The assertion needs a function returning void, and on failure it leaves only this helper.
    // Two frames follow the backend's work so that the rows show its results.
    void Receive(const std::vector<std::shared_ptr<const SquadModel>>& squads) {
        tab->OnSquadListReceived(squads);
        ASSERT_TRUE(Idle());
        runtime.RunFrames(2, Testing::Dt);
    }
    // Each row as "id title join?" in screen order.
    std::vector<std::string> Rows() const {
        // A row without a squad id is written as "?". The join mark reads the button object's own
        // active flag, so it does not depend on whether the parents are shown.
        std::vector<std::string> rows;
        for (const auto& each : tab->SquadItems()) {
            const SquadItem& row = *each.Get();
            rows.push_back(row.SquadId().value_or("?") + " " + row._squadTitleText.Get()->text() +
                           (row._joinButton.Get()->gameObject().activeSelf() ? " join" : ""));
        }
        return rows;
    }
    std::string Toast() { return TakeToast(*warnings); }
};

TEST_F(ClanTabSquadsTest, RowsFollowTheSquadsByIdAndOfferAJoinOnlyWhereThereIsRoomForAStranger) {
    // "A" has two players and room for one more; "B" is full with three; "C" has room but holds
    // "me". The leader of "A" is its second player, which tells a title by leader from a title by
    // first player.
    Receive({Team("A", {"p1", "p2"}, "p2"), Team("B", {"p3", "p4", "p5"}), Team("C", {"me", "p6"})});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"A Nick-p2 join", "B Nick-p3", "C Nick-me"}))
        << "the leader names the squad wherever its profile comes; full and own squads offer no join";
    EXPECT_EQ(tab->_activeTeamsText.Get()->text(), "3");

    // The row of "C" is taken at index 2 and looked for at index 0 after "A" and "B" are gone. The
    // same pointer shows that the row was moved, not rebuilt, though the new list spells the id
    // "c" and the row now reports it so.
    const SquadItem* kept = tab->SquadItems()[2].Get();
    Receive({Team("c", {"me", "p6"}), Team("D", {"p7"})});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"c Nick-me", "D Nick-p7 join"}));
    EXPECT_EQ(tab->SquadItems()[0].Get(), kept) << "a squad keeps its row, its id matched without letter case";

    Receive({});
    EXPECT_TRUE(tab->SquadItems().empty());
    EXPECT_EQ(tab->_activeTeamsText.Get()->text(), "0");
}

TEST_F(ClanTabSquadsTest, AReadyMemberWearsTheReadyFrameAndAStrangerTouchesNoSlot) {
    auto team = Testing::MakeSquad({"p1", "p2"}, {"p2"});
    team->Id = "R";
    Receive({team});
    SquadItem& row = *tab->SquadItems()[0].Get();
    // Returns copies of the sprite pointers, so a result kept from an earlier call is a snapshot
    // that later changes to the row leave alone.
    const auto frames = [&row] {
        std::vector<std::shared_ptr<Engine::Sprite>> shown;
        for (const SquadItem::TeamMember& slot : row._teamMemberArray) {
            shown.push_back(slot.AvatarFrameImage.Get()->sprite());
        }
        return shown;
    };
    // Were the two sprites the same, the comparison below could not tell a ready member from
    // another.
    ASSERT_NE(row._readyFrameSprite, row._commonFrameSprite);
    // Only "p2" is ready, so the second slot differs from the first. The third expected entry is
    // read from the row itself: it fixes the number of slots at three without demanding a certain
    // frame for the empty one.
    EXPECT_EQ(frames(), (std::vector<std::shared_ptr<Engine::Sprite>>{row._commonFrameSprite, row._readyFrameSprite,
                                                                      frames()[2]}));
    const std::vector<std::shared_ptr<Engine::Sprite>> before = frames();
    const std::shared_ptr<Engine::Sprite> avatar = row._teamMemberArray[0].AvatarImage.Get()->sprite();
    // "p7" is not in this squad, so an avatar arriving for that id must leave frames and avatars
    // as they were.
    row.SetMemberAvatar("p7", 3);
    EXPECT_EQ(frames(), before);
    EXPECT_EQ(row._teamMemberArray[0].AvatarImage.Get()->sprite(), avatar);
    EXPECT_EQ(row._teamMemberArray[2].AvatarImage.Get()->sprite(), row._emptyMemberSprite)
        << "the slot past the players";
}

TEST_F(ClanTabSquadsTest, ARowKnowsWhetherItIsScrolledIntoView) {
    // The viewport gets a fixed size before the rows arrive, so the result does not hang on the
    // canvas's layout. With the content at offset zero, all four rows must count as in view within
    // it.
    tab->_squadsScrollRect.Get()->viewport()->setSizeDelta({400.0F, 600.0F});
    Receive({Team("A", {"p1"}), Team("B", {"p2"}), Team("C", {"p3"}), Team("D", {"p4"})});
    runtime.RunFrames(2, Testing::Dt);
    const auto seen = [this] {
        std::string shown;
        for (const auto& row : tab->SquadItems()) {
            shown += row.Get()->Visible ? "+" : "-";
        }
        return shown;
    };
    Engine::RectTransform& rows = *tab->_squadItemsHolder.Get();
    // Moving the content stands in for scrolling; the flags are read only after further frames
    // have run.
    rows.setAnchoredPosition({0.0F, 100000.0F});
    runtime.RunFrames(2, Testing::Dt);
    EXPECT_EQ(seen(), "----") << "scrolled far past every row";
    rows.setAnchoredPosition({0.0F, 0.0F});
    runtime.RunFrames(2, Testing::Dt);
    EXPECT_EQ(seen(), "++++") << "back in view";
}

TEST_F(ClanTabSquadsTest, AJoinBlocksTheRowsForASecondAndIsRefusedToAPlayerInASquad) {
    Receive({Team("sq-a", {"p1"})});
    SquadItem& row = *tab->SquadItems()[0].Get();
    // Requests are counted from here, so those sent earlier do not matter. The squad's id is part
    // of the path, which also proves that the join went to the right squad.
    const std::size_t before = RequestsTo("/squad/v1/sq-a/player");
    row._joinButton.Get()->onClick().Invoke();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(RequestsTo("/squad/v1/sq-a/player") - before, 1U);
    // The block lies on the holder of all the rows, while the spinner belongs to the clicked row
    // alone.
    EXPECT_FALSE(tab->_squadItemsHolderCanvasGroup.Get()->interactable());
    EXPECT_FALSE(row._joinBtnText.Get()->gameObject().activeSelf()) << "the row shows its spinner";
    // Nine frames of 0.1 make 0.9 seconds and the block still holds; three more make 1.2 and it is
    // gone. The margin on both sides keeps the test from depending on the exact frame.
    runtime.RunFrames(9, 0.1);
    EXPECT_FALSE(tab->_squadItemsHolderCanvasGroup.Get()->interactable()) << "still within the second";
    runtime.RunFrames(3, 0.1);
    EXPECT_TRUE(tab->_squadItemsHolderCanvasGroup.Get()->interactable());
    EXPECT_TRUE(row._joinBtnText.Get()->gameObject().activeSelf());

    // The player now has a squad, so the same button must answer with a toast and the count must
    // stay at the one request from before.
    squad->SetCurrentSquad(Testing::MakeSquad({"me", "p2"}), "me");
    runtime.RunFrames(1, Testing::Dt);
    ASSERT_NE(squad->CurrentSquad(), nullptr);
    row._joinButton.Get()->onClick().Invoke();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(Toast(), "You already in squad!");
    EXPECT_EQ(RequestsTo("/squad/v1/sq-a/player") - before, 1U);
}

TEST_F(ClanTabSquadsTest, CreatingASquadNeedsLevelTwoAndNoSquadYet) {
    struct Case {
        int level;
        bool inSquad;
        const char* toast;
        std::size_t sent;
    };
    // The cases run on one fixture, and the squad set in the last one is never taken away, so that
    // case has to stay last. Level 1 gives a toast and no request, level 2 one request, and a
    // player already in a squad gets neither.
    for (const Case& c : {Case{1, false, "Reach level 2", 0}, Case{2, false, "", 1}, Case{3, true, "", 0}}) {
        Testing::Set(me->Level(), c.level);
        if (c.inSquad) {
            squad->SetCurrentSquad(Testing::MakeSquad({"me"}), "me");
            runtime.RunFrames(1, Testing::Dt);
        }
        // Read anew for each case, so that the request of the level 2 case is not counted again in
        // the next.
        const std::size_t before = RequestsTo("/squad/v1/readiness");
        tab->_createTeamButton.Get()->onClick().Invoke();
        ASSERT_TRUE(Idle());
        EXPECT_EQ(Toast(), c.toast) << c.level;
        EXPECT_EQ(RequestsTo("/squad/v1/readiness") - before, c.sent) << c.level;
    }
}

TEST_F(ClanTabSquadsTest, TheCreateButtonServesOnlyTheOpenTabAndOnceHoweverOftenItOpened) {
    Engine::GameObject& page = tab->gameObject();
    // The tab was opened once in the setup and is opened twice more here. If each opening added a
    // click handler and closing removed none, the one click below would send three requests
    // instead of one.
    for (int round = 0; round < 2; ++round) {
        page.SetActive(false);
        runtime.RunFrames(1, Testing::Dt);
        page.SetActive(true);
        runtime.RunFrames(1, Testing::Dt);
    }
    Engine::Button& create = *tab->_createTeamButton.Get();
    const std::size_t before = RequestsTo("/squad/v1/readiness");
    create.onClick().Invoke();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(RequestsTo("/squad/v1/readiness") - before, 1U);

    // The event is invoked directly although the page is inactive, so the count stays at one only
    // if the tab stopped listening when it closed.
    page.SetActive(false);
    runtime.RunFrames(1, Testing::Dt);
    create.onClick().Invoke();
    ASSERT_TRUE(Idle());
    EXPECT_EQ(RequestsTo("/squad/v1/readiness") - before, 1U) << "a closed tab's button does nothing";
}

TEST_F(ClanTabSquadsTest, TheSquadsPanelUnfoldsOverTheHeaderAndFoldsBackUnderIt) {
    Engine::Transform* found = tab->transform().Find("Teams/ShowHideTeams");
    ASSERT_NE(found, nullptr);
    Engine::Button* toggle = found->gameObject().GetComponent<Engine::Button>();
    Engine::CanvasGroup& header = *tab->_clanInfoPanelCanvasGroup.Get();
    Engine::RectTransform& panel = *tab->_teamsPanelRectTransform.Get();
    Engine::ScrollRect& scroll = *tab->_squadsScrollRect.Get();
    // A non-zero x makes it visible which edge values the toggle writes. The first unfolding keeps
    // 12; folding sets both to zero, so the second unfolding has 0 to keep.
    panel.setOffsetMax({12.0F, 0.0F});
    // Two rounds show that folding restores a state from which the panel can unfold again, with
    // the scroll view enabled only while unfolded.
    for (int round = 0; round < 2; ++round) {
        toggle->onClick().Invoke();
        EXPECT_FLOAT_EQ(header.alpha(), 0.0F);
        EXPECT_FALSE(header.interactable());
        EXPECT_FLOAT_EQ(panel.offsetMax().x, round == 0 ? 12.0F : 0.0F) << "unfolding keeps the panel's x";
        EXPECT_FLOAT_EQ(panel.offsetMax().y, tab->_teamsPanelShowedTop);
        EXPECT_TRUE(scroll.enabled());
        EXPECT_EQ(tab->_buttonImage.Get()->sprite(), tab->_minusImage);

        toggle->onClick().Invoke();
        EXPECT_FLOAT_EQ(header.alpha(), 1.0F);
        EXPECT_TRUE(header.interactable());
        EXPECT_EQ(panel.offsetMax(), (Engine::Vector2{0.0F, 0.0F}));
        EXPECT_FALSE(scroll.enabled());
        EXPECT_EQ(tab->_buttonImage.Get()->sprite(), tab->_plusImage);
    }

    // The header's look decides, whatever came before: half shown counts as hidden.
    for (const float alpha : {0.5F, 0.51F}) {
        header.setAlpha(alpha);
        toggle->onClick().Invoke();
        EXPECT_FLOAT_EQ(header.alpha(), alpha > 0.5F ? 0.0F : 1.0F) << alpha;
    }
}

} // namespace
} // namespace VT
