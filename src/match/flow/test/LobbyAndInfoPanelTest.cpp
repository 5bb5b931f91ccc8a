// The lobby's mode label and start countdown, and the info panel's notices, on a manual clock.
#include "match/flow/InfoPanel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/LobbyScreen.h"
#include "match/hud/controls/Announcer.h"

#include "data/profile/ProfileData.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include "data/localization/Localization.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

struct LobbyAndInfoPanelTest : ::testing::Test, Testing::SourceResources, Testing::ManualRuntime {
    // Builds a panel with its announcer and text while the object is inactive, so the references
    // are wired before anything wakes. The short run after SetActive(true) lets the components
    // start before a test uses them. The group is added first, and a test reaches it through
    // Group().
    InfoPanel& Panel() {
        Engine::GameObject& object = Engine::CreateUIObject("InfoPanel");
        object.SetActive(false);
        object.AddComponent<Engine::CanvasGroup>();
        auto* announcer = object.AddComponent<Hud::Announcer>();
        announcer->_tMesh = Engine::CreateUIObject("Notice", &object.transform()).AddComponent<Engine::Text>();
        auto* panel = object.AddComponent<InfoPanel>();
        panel->_errorAnnouncer = announcer;
        object.SetActive(true);
        Until(now + 0.05);
        return *panel;
    }
};

TEST_F(LobbyAndInfoPanelTest, TheModeLabelNamesTheFourModesAndShowsAnyOtherTextUnchanged) {
    auto* lobby = Engine::CreateUIObject("Lobby").AddComponent<LobbyScreen>();
    lobby->_gameModeText = Engine::CreateUIObject("Mode").AddComponent<Engine::Text>();
    // The digits 0 to 3 are translated. "7" is a number without a mode, and "1a" must not be read
    // as 1, so both come back letter for letter, as does the empty text.
    for (const auto& [text, shown] :
         std::vector<std::pair<std::string, std::string>>{{"0", Localization::GetText("LDSCR_TXT_DMMODE")},
                                                          {"1", Localization::GetText("LDSCR_TXT_3X3MODE")},
                                                          {"2", Localization::GetText("LDSCR_TXT_TUTORIALMODE")},
                                                          {"3", Localization::GetText("LDSCR_TXT_TRAININGMODE")},
                                                          {"7", "7"},
                                                          {"1a", "1a"},
                                                          {"Arena", "Arena"},
                                                          {"", ""}}) {
        lobby->SetGameModeText(text);
        EXPECT_EQ(lobby->_gameModeText->text(), shown) << text;
    }
}

TEST_F(LobbyAndInfoPanelTest, FourCountdownImagesEndAfterThreeSecondsAndTheCanvasGoesNineTenthsLater) {
    Engine::GameObject& canvas = Engine::CreateUIObject("Canvas");
    Engine::GameObject& content = Engine::CreateUIObject("Content", &canvas.transform());
    auto* countdown = Engine::CreateUIObject("Countdown", &canvas.transform()).AddComponent<MatchStartCountdown>();
    countdown->_canvas = &canvas;
    countdown->_allContentObject = &content;
    // The images start switched off, so an enabled one later on is the countdown's doing.
    for (int i = 0; i < 4; ++i) {
        auto* image = Engine::CreateUIObject("Count", &countdown->transform()).AddComponent<Engine::Image>();
        image->setEnabled(false);
        countdown->_counter.emplace_back(image);
    }
    int ended = 0;
    double endedAt = -1;
    // The time of the end is taken inside the event, from the fixture's clock. Reading it after
    // Until would give the end of the wait and not the moment the event fired.
    countdown->OnCountdownEnd.Subscribe([&] {
        ++ended;
        endedAt = now;
    });
    Engine::AudioSystem::RegisterEvent({.path = MatchStartCountdown::CountdownSound, .length = 1.0F});
    Until(0.05);
    const double start = now;
    countdown->StartCountdown();
    EXPECT_FALSE(countdown->_counter[0]->enabled()) << "the first number waits for the blocks to change";
    // The first image appears after 0.6 s and the second would follow at 1.2 s, so at 0.7 s just
    // the first is on.
    Until(start + 0.7);
    EXPECT_TRUE(countdown->_counter[0]->enabled());
    EXPECT_FALSE(countdown->_counter[1]->enabled());
    // The end is due at 3.0 s. It has not come at 2.95 s and has come once by 3.1 s; the tolerance
    // of 0.06 leaves room for the frame in which it falls.
    Until(start + 2.95);
    EXPECT_EQ(ended, 0);
    Until(start + 3.1);
    EXPECT_EQ(ended, 1);
    EXPECT_NEAR(endedAt - start, 3.0, 0.06) << "0.6 s + 4 x 0.6 s";
    EXPECT_TRUE(canvas.activeSelf());
    // Two steps follow the end: the content is already off after 0.85 s while the canvas stays
    // until 0.9 s, so the checks at 0.85 and 0.95 enclose it.
    Until(endedAt + 0.85);
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_FALSE(content.activeSelf());
    Until(endedAt + 0.95);
    EXPECT_FALSE(canvas.activeSelf());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Engine::AudioSystem::Recorder().Played(MatchStartCountdown::CountdownSound), 1);
}

TEST_F(LobbyAndInfoPanelTest, TheInfoPanelShowsANoticeOnceWhileQueuedAndNothingAfterItIsDetached) {
    InfoPanel& panel = Panel();
    ASSERT_EQ(InfoPanel::Instance(), &panel) << "a peer without a server registers its panel";
    InfoPanel::ShowError("No mana");
    InfoPanel::ShowError("No mana");
    InfoPanel::ShowError("Not ready");
    // Held by reference, so the later checks after Detach see the live queue and not a copy. Three
    // calls left two entries because the second "No mana" met its equal still waiting.
    const auto& queue = panel._errorAnnouncer->Queue();
    ASSERT_EQ(queue.size(), 2U);
    EXPECT_EQ(queue.front().Text, "No mana");
    EXPECT_TRUE(queue.front().IsNegative) << "a negative notice";
    EXPECT_EQ(panel._errorAnnouncer->_tMesh->text(), "No mana");
    panel.Detach();
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(panel._errorAnnouncer->IsShowing());
    // Goes through the static entry although the panel object still exists: after Detach the call
    // must not reach its queue.
    InfoPanel::ShowError("Cannot cast");
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(panel._errorAnnouncer->_tMesh->text(), "No mana") << "the strip keeps its look";

    int places = 0;
    panel.OnGetPlayerPlace.Subscribe([&places](int) { ++places; });
    panel.NotifyPlayerPlace(2);
    EXPECT_EQ(places, 0) << "no local player";
}

TEST_F(LobbyAndInfoPanelTest, ShowDuringTheHidesDelayCompletesItAtOnceThenFadesOverASecond) {
    InfoPanel& panel = Panel();
    Engine::CanvasGroup& group = *panel.Group();
    group.setAlpha(1);
    // The hide first waits 3 s. Show(false) arrives 1 s into that wait and finishes the hide at
    // once, which is why the opacity falls to 0 there instead of staying at 1.
    panel.Hide();
    Until(now + 1);
    EXPECT_FLOAT_EQ(group.alpha(), 1) << "3 s before the hide begins";
    panel.Show(false);
    EXPECT_FLOAT_EQ(group.alpha(), 0) << "the pending hide completed";
    panel.Show(true);
    // Half a second into the one-second fade the opacity lies between the ends. The next 0.6 s
    // bring it to 1.1 s, past the end.
    Until(now + 0.5);
    EXPECT_GT(group.alpha(), 0.2F);
    EXPECT_LT(group.alpha(), 1);
    Until(now + 0.6);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
}

TEST_F(LobbyAndInfoPanelTest, TheCanvasTakesTheTutorialLayerWhileTheForcedTutorialRunsAndKeepsItsOwnWithoutAProfile) {
    // Makes a canvas whose own layer is "Scene", which is neither of the two the initializer can
    // choose, so a result tells whether the initializer has acted. The layers are filled in while
    // the object is inactive, before it wakes.
    const auto canvas = [] {
        Engine::GameObject& object = Engine::CreateUIObject("Hud");
        object.SetActive(false);
        auto* made = object.AddComponent<Engine::Canvas>();
        made->setSortingLayerName("Scene");
        auto* layers = object.AddComponent<CanvasInitializer>();
        layers->_regularLayer = "HUD";
        layers->_tutorialLayer = "Tutorial";
        object.SetActive(true);
        return made;
    };
    Engine::Canvas* alone = canvas();
    // A whole second without a profile changes nothing: the canvas does not even take the regular
    // layer, it goes on waiting.
    Until(1);
    EXPECT_EQ(alone->sortingLayerName(), "Scene");

    auto profile = std::make_shared<ProfileModel>();
    profile->UpdateFrom(DataContainers::ProfileData{});
    ASSERT_TRUE(profile->HardTutorialIsActive()) << "a fresh profile is in the forced tutorial";
    Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
    Until(1.5);
    EXPECT_EQ(alone->sortingLayerName(), "Tutorial") << "the waiting one follows once the profile exists";
    // Made after the profile, so this canvas takes the other path: the profile is there from its
    // beginning.
    Engine::Canvas* later = canvas();
    Until(2);
    EXPECT_EQ(later->sortingLayerName(), "Tutorial");
}

} // namespace
} // namespace VT
