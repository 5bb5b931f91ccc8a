// The HUD as its data builds it: the group each animated piece sits in, its kind, its timing and the keys of its
// curves (for the shipped data and for entries the builder must pass over), the start countdown's numbers, the
// letterbox bars' places, the duel amulet rows' last slot, the duel countdown's colours, the fades' wiring and the
// parts per team and per player.
#include "match/flow/MatchFlow.h"

#include "app/settings/GlobalSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/HudTweens.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/LobbyScreen.h"
#include "match/flow/ScreenParts.h"
#include "match/flow/TeamPanels.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/duel/DuelAmulets.h"
#include "match/flow/duel/TopNotifier.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/flow/spectator/SpectratorUI.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using Keys = std::vector<std::pair<float, float>>;

// Reduces a curve to its (time, value) pairs, in the curve's own order, so that one EXPECT_EQ can
// compare it whole. The comparison is exact: an expected 0.4F must be the same float the builder
// read, and the same points in another order count as a difference. Whatever else a key carries is
// left out.
Keys KeysOf(const Engine::AnimationCurve& curve) {
    Keys keys;
    for (const Engine::Keyframe& key : curve.keys()) {
        keys.emplace_back(key.time, key.value);
    }
    return keys;
}

// The two bases besides the test's own supply the resources the HUD is built from and the manual
// clock behind Until and now. Until takes a point in time, not a length, hence the sums such as
// now + 0.55 further down. Pieces are found by name, so a name in the data has to be unique for a
// lookup to be certain of its piece.
struct HudDataTest : ::testing::Test, Testing::SourceResources, Testing::ManualRuntime {
    static Engine::GameObject* Piece(const char* name) { return Engine::GameObject::Find(name); }
    // A piece without a parent gives "-", so a misplaced piece fails the name comparison with
    // readable text instead of a null dereference.
    static std::string ParentOf(const Engine::GameObject& piece) {
        const Engine::Transform* parent = piece.transform().parent();
        return parent ? parent->gameObject().name() : "-";
    }
};

TEST_F(HudDataTest, TheShippedHudsPulsesAndPopSitInTheirGroupsWithTheirKindsTimingsAndKeys) {
    MatchFlow::BuildMatchHud();
    Until(0.05);
    // Each piece: its group, the one tween of its kind and its curves' keys (x and y; a fade's opacity as x).
    struct Case {
        const char* name;
        const char* group;
        const char* kind;
        float duration;
        Keys x;
        Keys y;
    };
    // The pop is a plain scale without checked curves, so its key lists stay empty. In the cyclic
    // rows the first and last keys hold the same value, which lets the cycle join without a jump:
    // the glow goes from 1 down to 0.4 at 0.75 s and is back at 1 at 1.5 s.
    const Case cases[] = {
        {"KillCounterPop", "Counters", "Scale", 0.25F, {}, {}},
        {"CastHintGlow", "Controls", "CyclicFade", 1.5F, {{0, 1}, {0.75F, 0.4F}, {1.5F, 1}}, {}},
        {"CastHintBob", "Controls", "CyclicMove", 1.5F, {{0, 0}, {1.5F, 0}}, {{0, 0}, {0.75F, 8}, {1.5F, 0}}},
        {"CastHintBeat", "Controls", "CyclicScale", 1.5F, {{0, 1}, {0.75F, 1.1F}, {1.5F, 1}},
         {{0, 1}, {0.75F, 1.1F}, {1.5F, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* piece = Piece(c.name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(ParentOf(*piece), c.group);
        // Made a string because == between two char pointers would compare addresses, not letters.
        const std::string kind = c.kind;
        auto* pop = piece->GetComponent<ScaleTweener>();
        auto* glow = piece->GetComponent<CyclicFadeTweener>();
        auto* bob = piece->GetComponent<CyclicRelativeMoveTweener>();
        auto* beat = piece->GetComponent<CyclicScaleTweener>();
        // Each line checks both ways: the named kind has to be there and the other three have to
        // be absent. A piece that got two tweens fails just as one that got none.
        EXPECT_EQ(pop != nullptr, kind == "Scale");
        EXPECT_EQ(glow != nullptr, kind == "CyclicFade");
        EXPECT_EQ(bob != nullptr, kind == "CyclicMove");
        EXPECT_EQ(beat != nullptr, kind == "CyclicScale");
        // The blocks are guarded because a failed EXPECT does not end the test, so a pointer can
        // still be null here. The wait of 4 s stands here and not in the table because the pop is
        // the one piece of the four whose wait is checked.
        if (pop) {
            EXPECT_FLOAT_EQ(pop->waitTime, 4);
            EXPECT_FLOAT_EQ(pop->duration, c.duration);
        }
        if (glow) {
            EXPECT_NE(piece->GetComponent<Engine::CanvasGroup>(), nullptr) << "the glow fades its own group";
            EXPECT_FLOAT_EQ(glow->Duration, c.duration);
            EXPECT_EQ(KeysOf(glow->FadeCurve), c.x);
        }
        if (bob) {
            EXPECT_FLOAT_EQ(bob->Duration, c.duration);
            EXPECT_EQ(KeysOf(bob->XCurve), c.x);
            EXPECT_EQ(KeysOf(bob->YCurve), c.y);
        }
        if (beat) {
            EXPECT_FLOAT_EQ(beat->Duration, c.duration);
            EXPECT_EQ(KeysOf(beat->XCurve), c.x);
            EXPECT_EQ(KeysOf(beat->YCurve), c.y);
        }
    }
}

TEST_F(HudDataTest, APieceOfNoKnownGroupSitsInTheHudAndNamelessEntriesUnknownKindsAndOddKeysBuildNothing) {
    Engine::LogCapture log;
    // Opened before the HUD is built, since the builder reports the unknown kind while it builds
    // and the capture has to be listening by then.
    Engine::GameObject& hud = MatchFlow::BuildMatchHud(R"({
        "Fades": [{"Name": "Group"}],
        "Tweens": [
            {"Name": "Grouped", "Group": "Group", "Kind": "CyclicFade", "Curve": [[0, 1], [1, 0.5]]},
            {"Name": "Lost", "Group": "Nowhere", "Kind": "CyclicFade", "Curve": [[0.25], [0.5, 2, 3], [0.75, "x"], [1, 0.5]]},
            {"Name": "Ungrouped", "Kind": "Scale"},
            {"Group": "Group", "Kind": "Scale"},
            5,
            {"Name": "Odd", "Group": "Group", "Kind": "Bounce"},
            {"Name": "Stray", "Group": "Group", "Kind": "Slide", "Waiter": "Nobody", "From": [0, 50], "To": [0, 0]}
        ],
        "Waiters": [{"Name": "Waiter"}]})");
    Until(0.05);
    struct Case {
        const char* name;
        const char* parent;
        Keys keys;
    };
    const Case cases[] = {
        {"Grouped", "Group", {{0, 1}, {1, 0.5F}}},
        // Only a pair of numbers is a key: one number, three and a pair with a text are dropped.
        {"Lost", "HUD", {{1, 0.5F}}},
        {"Ungrouped", "HUD", {}},
    };
    // The table covers the entries that end up as pieces with a tween. "Lost" names a group that
    // does not exist and so hangs from the HUD itself, as does "Ungrouped", which names none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::GameObject* piece = Piece(c.name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(ParentOf(*piece), c.parent);
        // No failure is raised here when the fade is missing, as "Ungrouped" rightly has none. A
        // fade lost from one of the other two shows in the count of 2 below.
        if (auto* glow = piece->GetComponent<CyclicFadeTweener>()) {
            EXPECT_EQ(KeysOf(glow->FadeCurve), c.keys);
        }
    }
    // Ties the literal "HUD" of the table to the object the builder returned, so the fallback is
    // this very root's name.
    EXPECT_EQ(ParentOf(*Piece("Lost")), hud.name());
    // Two entries ask for a scale, but one has no name, which leaves the scale of "Ungrouped". The
    // argument true lets the search see inactive objects too, so a tween built on a hidden piece
    // would still be counted.
    EXPECT_EQ(Engine::Object::FindObjectsOfType<ScaleTweener>(true).size(), 1U) << "the nameless entry builds none";
    EXPECT_EQ(Engine::Object::FindObjectsOfType<CyclicFadeTweener>(true).size(), 2U);
    // An unknown kind costs the entry its tween, not its piece: the object exists, carries no
    // behaviour and the log names it.
    Engine::GameObject* odd = Piece("Odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetComponents<Engine::MonoBehaviour>().size(), 0U) << "no tween for a kind it does not know";
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[MatchFlow] The HUD tween \"Odd\" is of no known kind"));
    // A slide whose waiter is not in the HUD never starts.
    Piece("Waiter")->GetComponent<GameSessionStateWaiter>()->OnStateArrive.Invoke();
    Until(1);
    EXPECT_EQ(dynamic_cast<Engine::RectTransform&>(Piece("Stray")->transform()).anchoredPosition(),
              Engine::Vector2(0, 0));
}

TEST_F(HudDataTest, TheStartCountdownShowsOneImagePerNumberFromTheHighestDown) {
    // A null data pointer stands for the shipped HUD, the others replace the data whole. The
    // images are named after their number, so a count of 3 gives Count3, Count2, Count1, and a
    // count of 0 gives an empty list, not a missing countdown.
    const struct {
        const char* data;
        std::vector<std::string> images;
    } cases[] = {
        {nullptr, {"Count3", "Count2", "Count1"}},
        {R"({"Lobby": {"CountdownImages": 1}})", {"Count1"}},
        {R"({"Lobby": {"CountdownImages": 0}})", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data ? c.data : "shipped");
        Engine::GameObject& hud = c.data ? MatchFlow::BuildMatchHud(c.data) : MatchFlow::BuildMatchHud();
        auto* countdown = hud.GetComponentInChildren<MatchStartCountdown>(true);
        ASSERT_NE(countdown, nullptr);
        std::vector<std::string> images;
        // The order of the list is the order of the count, so it is compared as it stands. A null
        // entry is written as "-" and makes the comparison fail in a readable way.
        for (const auto& image : countdown->_counter) {
            images.push_back(image ? image->gameObject().name() : "-");
        }
        EXPECT_EQ(images, c.images);
        // No frame runs between the cases, so the HUD has to go at once; otherwise the next one
        // would be built beside it.
        Engine::Object::DestroyImmediate(&hud);
    }
}

// A tablet's screen in the wide view: bars of an eighth of its height each.
TEST_F(HudDataTest, TheLetterboxBarsWaitJustOutsideTheScreenAndSlideInOverItsTopAndBottomBands) {
    // The resolution is set through static calls and is not part of this test's HUD, so the old
    // size is kept here and put back at the end.
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    Engine::Screen::SetResolution(2048, 1536);
    Engine::GameObject::Create("Settings")
        .AddComponent<GlobalSettings>()
        ->CameraSetting()
        .CameraViewType(ScreenLimitter::CameraType::Wide);
    MatchFlow::BuildMatchHud();
    Until(0.05);
    auto* limiter = Engine::Object::FindObjectOfType<ScreenLimitter>();
    ASSERT_NE(limiter, nullptr);
    limiter->Initialize();
    // At 2048 by 1536 a share of 0.125 is 192 points for each bar. The two together take 384 and
    // leave a picture of 2048 by 1152, which is 16 to 9.
    ASSERT_NEAR(limiter->LimitterHeight(), 0.125F, 1e-4);
    // A bar's lower and upper edges in shares of the screen's height from its bottom.
    const auto band = [limiter](const Engine::Image* bar) {
        const auto screen = dynamic_cast<Engine::RectTransform&>(limiter->transform()).GetWorldCorners();
        const auto corners = dynamic_cast<const Engine::RectTransform&>(bar->transform()).GetWorldCorners();
        const float bottom = screen[0].y;
        const float tall = screen[1].y - screen[0].y;
        return std::pair{(corners[0].y - bottom) / tall, (corners[1].y - bottom) / tall};
    };
    const auto expectBands = [&](std::pair<float, float> top, std::pair<float, float> bottom) {
        EXPECT_NEAR(band(limiter->_topLimitter.Get()).first, top.first, 1e-3);
        EXPECT_NEAR(band(limiter->_topLimitter.Get()).second, top.second, 1e-3);
        EXPECT_NEAR(band(limiter->_botLimitter.Get()).first, bottom.first, 1e-3);
        EXPECT_NEAR(band(limiter->_botLimitter.Get()).second, bottom.second, 1e-3);
    };
    {
        SCOPED_TRACE("set up: touching the screen's edges from outside");
        expectBands({1, 1.125F}, {-0.125F, 0});
    }
    limiter->ShowLimitters();
    // The bands are read after the movement has had time to end: 0.55 s after showing and 2.05 s
    // after hiding. A longer animation would need longer waits here, or the bars would be caught
    // on their way.
    Until(now + 0.55);
    {
        SCOPED_TRACE("shown: over the screen's top and bottom eighths");
        expectBands({0.875F, 1}, {0, 0.125F});
    }
    limiter->HideLimitters();
    Until(now + 2.05);
    {
        SCOPED_TRACE("hidden: back outside");
        expectBands({1, 1.125F}, {-0.125F, 0});
    }
    Engine::Screen::SetResolution(width, height);
}

TEST_F(HudDataTest, SuddenDeathTakesEachDuelAmuletRowsThirdAmuletAndItsSlotAndLeavesTheOthers) {
    MatchFlow::BuildMatchHud();
    Until(0.05);
    const auto rows = Engine::Object::FindObjectsOfType<DuelAmuletsIndicator>(true);
    ASSERT_FALSE(rows.empty());
    for (DuelAmuletsIndicator* row : rows) {
        ASSERT_EQ(row->_amulets.size(), 3U);
        // The amulets are switched on by hand first, so that a dark third one can come only from
        // the sudden death and not from how the row was built.
        for (const auto& amulet : row->_amulets) {
            amulet->gameObject().SetActive(true);
        }
        row->OnSuddenDeath();
        std::vector<bool> slots;
        std::vector<bool> amulets;
        for (const auto& amulet : row->_amulets) {
            amulets.push_back(amulet->gameObject().activeSelf());
            // The slot is the amulet's parent object. activeSelf is asked on both levels because
            // switching off the slot alone would hide the amulet on screen yet leave its own flag
            // at true; the test wants both flags off.
            slots.push_back(amulet->transform().parent()->gameObject().activeSelf());
        }
        EXPECT_EQ(amulets, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(slots, (std::vector<bool>{true, true, false}));
    }
}

TEST_F(HudDataTest, TheDuelCountdownShowsTheLastThreeSecondsInRedAndTheSecondsBeforeInWhite) {
    MatchFlow::BuildMatchHud();
    Until(0.05);
    auto* countdown = Engine::Object::FindObjectOfType<Countdown>(true);
    ASSERT_NE(countdown, nullptr);
    const Engine::Color red{1, 0.3F, 0.3F, 1};
    const Engine::Color white{1, 1, 1, 1};
    // The cases lie on both sides of the border: 3 is still red and 4 is already white.
    const struct {
        int seconds;
        Engine::Color color;
    } cases[] = {{2, red}, {3, red}, {4, white}, {10, white}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        countdown->SetTime(c.seconds);
        EXPECT_EQ(countdown->_text->text(), std::to_string(c.seconds));
        EXPECT_EQ(countdown->_text->color(), c.color);
    }
}

TEST_F(HudDataTest, TheMatchsFadesStartWithItsWaiterCompleteOnAReconnectionAndFadeTheGroupsOutAtItsEnd) {
    MatchFlow::BuildMatchHud();
    Until(0.05);
    auto* panel = Engine::Object::FindObjectOfType<ChatPanel>(true);
    ASSERT_NE(panel, nullptr);
    auto* chat = panel->gameObject().GetComponent<FadeTweener>();
    ASSERT_NE(chat, nullptr);
    EXPECT_FLOAT_EQ(chat->waitTime, 4);
    EXPECT_FLOAT_EQ(chat->duration, 0.25F);
    auto* waiter = Piece("InProgressWaiter")->GetComponent<GameSessionStateWaiter>();
    auto* toggler = Engine::Object::FindObjectOfType<ReconnectUIToggler>();
    auto* end = Engine::Object::FindObjectOfType<EndGameFadeOut>();
    ASSERT_TRUE(waiter && toggler && end);
    // Counts how often a list holds a tween, by address. The caller has to pass the pointer
    // converted to the list's element type, because a base part can lie at another address than
    // the whole object; that is why the waiter's check casts to TweenAnimation first. A result of
    // 1 also rules out a double entry, which a plain search would miss.
    const auto holds = [](const auto& list, const void* tween) {
        return std::count_if(list.begin(), list.end(), [tween](const auto& entry) {
            return static_cast<const void*>(entry.Get()) == tween;
        });
    };
    // The chat's fade belongs to the ones that start and complete with the others, but its group
    // is not added to the groups list: at the match's end just the three named groups fade out.
    std::vector<FadeTweener*> fades{chat};
    std::vector<const Engine::CanvasGroup*> groups;
    for (const char* name : {"Controls", "Counters", "Feed"}) {
        fades.push_back(Piece(name)->GetComponent<FadeTweener>());
        groups.push_back(Piece(name)->GetComponent<Engine::CanvasGroup>());
    }
    for (FadeTweener* fade : fades) {
        SCOPED_TRACE(fade->gameObject().name());
        EXPECT_EQ(holds(waiter->tweenAnimations, static_cast<TweenAnimation*>(fade)), 1);
        EXPECT_EQ(holds(toggler->_tweenAnimations, fade), 1);
    }
    ASSERT_EQ(toggler->_stateWaitersToTurnOff.size(), 1U);
    EXPECT_EQ(toggler->_stateWaitersToTurnOff.front().Get(), waiter);
    std::vector<const Engine::CanvasGroup*> fadingOut;
    for (const auto& group : end->_groupsToFadeOut) {
        fadingOut.push_back(group.Get());
    }
    // Compared in order, so the end's list has to name Controls, Counters and Feed in that
    // sequence.
    EXPECT_EQ(fadingOut, groups);
    EXPECT_FLOAT_EQ(end->_fadeDuration, 1);
}

// Three against three: two teams of three, six players.
TEST_F(HudDataTest, TheTeamPartsComeOncePerTeamAndTheWatchersRowsAndSlotsOncePerPlayer) {
    Engine::GameObject& hud = MatchFlow::BuildMatchHud();
    Engine::GameObject& observer = MatchFlow::BuildObserverMode(&hud, &Engine::GameObject::Create("Dummy").transform());
    // Before a frame: the observer mode leaves a client that plays.
    auto* players = observer.GetComponent<SpectatorAllPlayersInfo>();
    ASSERT_NE(players, nullptr);
    // The free-for-all content has a row for each of the six players, while the team contents
    // split the same six into three and three.
    EXPECT_EQ(players->_ffaPlayersContent.size(), 6U);
    EXPECT_EQ(players->GetBlueTeamContent().size(), 3U);
    EXPECT_EQ(players->GetRedTeamContent().size(), 3U);
    Until(0.05);
    std::vector<int> teams;
    for (const SummaryTeamHealth* summary : Engine::Object::FindObjectsOfType<SummaryTeamHealth>(true)) {
        teams.push_back(summary->TeamIndex);
    }
    // Sorted because the search promises no order; the test asks for one summary of team 0 and one
    // of team 1.
    std::sort(teams.begin(), teams.end());
    EXPECT_EQ(teams, (std::vector<int>{0, 1}));
    auto* keys = hud.GetComponentInChildren<SpectratorPlayerInfo>(true);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->_blueTeamHealths->transform().childCount(), 6) << "a health row per player index";
}

} // namespace
} // namespace VT
