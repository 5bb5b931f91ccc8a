// The quest pop-up's queue, completed entries and clearing, and the hit counter's slide-in, on a manual clock.
#include "match/flow/QuestPanel.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT {
namespace {

// Builds the quest pop-up and the hit counter by hand and steps a manual clock through their
// animations. Enqueue starts a show or lines an entry up behind the running one, and the checks
// sample text, bar, position and opacity at moments chosen between two stages. The expected times
// are sums of stage lengths, so a changed duration moves the sampling points too. Clearing and
// late updates are checked against the same timeline.
struct QuestPanelTest : ::testing::Test, Testing::SourceResources, Testing::ManualRuntime {
    static Engine::Text* Label(Engine::GameObject& parent, const char* name) {
        return Engine::CreateUIObject(name, &parent.transform()).AddComponent<Engine::Text>();
    }
    static Engine::Image* Picture(Engine::GameObject& parent, const char* name) {
        return Engine::CreateUIObject(name, &parent.transform()).AddComponent<Engine::Image>();
    }
    // Slide 0.2 s, flash 1 s, pause 0.5 s, fill 1 s, fade 0.2 s.
    QuestPanel& Quests(bool flash = true) {
        // The object doubles as the moving panel and the parent of the labels and pictures.
        // Casting to a reference makes a wrong transform type throw here instead of leaving a null
        // pointer for later.
        Engine::GameObject& object = Engine::CreateUIObject("Quests");
        auto* panel = object.AddComponent<QuestPanel>();
        panel->_panel = &dynamic_cast<Engine::RectTransform&>(object.transform());
        panel->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
        panel->_nameText = Label(object, "Name");
        panel->_countText = Label(object, "Count");
        panel->_progressFill = Picture(object, "Fill");
        // With glow and light left unset the panel skips the flash stage, which shortens each
        // entry by a second.
        if (flash) {
            panel->_glow = Picture(object, "Glow");
            panel->_light = Picture(object, "Light");
        }
        // Only the slide and the two fades are set here. The flash, pause and fill lengths are the
        // panel's own, and the times in the tests rely on them.
        panel->_moveXDuration = panel->_fadeInDuration = panel->_fadeOutDuration = 0.2F;
        return *panel;
    }
};

TEST_F(QuestPanelTest, EntriesShowOneAfterAnotherAndACompletedOneShowsItsTextAndAFullBarWithoutFilling) {
    for (const bool flash : {true, false}) {
        SCOPED_TRACE(flash ? "with the flash" : "without glow and light");
        QuestPanel& panel = Quests(flash);
        // Has to be read before the first Enqueue, which at once moves the panel 100 units to the
        // left.
        const float home = panel._panel->localPosition().x;
        // The flash holds the rest back by a second.
        const double start = now + (flash ? 1.0 : 0.0);
        panel.Enqueue({.Name = "Win", .From = 1, .To = 3, .Total = 5});
        panel.Enqueue({.Name = "Kill", .From = 4, .To = 5, .Total = 5});
        EXPECT_EQ(panel._nameText->text(), "Win");
        EXPECT_EQ(panel._countText->text(), "1/5");
        EXPECT_FLOAT_EQ(panel._progressFill->fillAmount(), 0.2F);
        EXPECT_FLOAT_EQ(panel._panel->localPosition().x, home - 100) << "slides in from behind";
        // Slide and pause end 0.7 s after start, so the fill has barely begun and the number still
        // reads 1.
        Until(start + 0.75);
        EXPECT_EQ(panel._countText->text(), "1/5") << "the count waits for the flash and the pause";
        // About 0.25 s into the fill, an even count from 1 to 3 stands near 1.5 of 5, a bar of
        // about 0.3. The bounds leave room for the frame step.
        Until(start + 0.95);
        EXPECT_EQ(panel._countText->text(), "2/5") << "counting up with the bar";
        EXPECT_GT(panel._progressFill->fillAmount(), 0.25F);
        EXPECT_LT(panel._progressFill->fillAmount(), 0.55F);
        EXPECT_EQ(panel._nameText->text(), "Win") << "the next entry waits";
        EXPECT_FLOAT_EQ(panel._panel->localPosition().x, home);
        // The first entry ends 0.2 + 0.5 + 1 + 0.2 = 1.9 s after start, so at 2.0 the second one
        // has just taken over.
        Until(start + 2.0);
        EXPECT_EQ(panel._nameText->text(), "Kill");
        EXPECT_EQ(panel._countText->text(), "Completed");
        EXPECT_FLOAT_EQ(panel._progressFill->fillAmount(), 1);
        // With the flash the first entry takes 2.9 s and the completed one 1.9 s, as it has no
        // fill: 4.8 s, inside the 5 s waited since Enqueue. A fill stage for the second entry
        // would run to 5.8 s and fail here.
        Until(start + 4.0);
        EXPECT_FALSE(panel.Showing());
        EXPECT_EQ(panel.Queued(), 0U);
        EXPECT_EQ(panel._countText->text(), Localization::GetText(QuestPanel::CompletedKey)) << "nothing counted";
        EXPECT_FLOAT_EQ(panel._canvasGroup->alpha(), 0);
        Engine::Object::Destroy(&panel.gameObject());
    }
}

TEST_F(QuestPanelTest, ClearingDuringAShowLeavesThePopUpHiddenAndIdleAndTheNextEntryStartsAtOnce) {
    QuestPanel& panel = Quests();
    panel.Enqueue({.Name = "Win", .From = 1, .To = 3, .Total = 5});
    panel.Enqueue({.Name = "Kill", .From = 4, .To = 5, .Total = 5});
    // Half a second in, the fade-in of 0.2 s is over and the flash is still running, so Clear
    // interrupts a show in progress.
    Until(0.5);
    ASSERT_GT(panel._canvasGroup->alpha(), 0.5F);
    panel.Clear();
    EXPECT_FLOAT_EQ(panel._canvasGroup->alpha(), 0);
    EXPECT_FALSE(panel.Showing());
    EXPECT_EQ(panel.Queued(), 0U);
    // Left alone, the first entry would have ended at 2.9 s and "Kill" would be on display by now,
    // so the unchanged name proves that the queue is gone.
    Until(4);
    EXPECT_EQ(panel._nameText->text(), "Win") << "the cleared queue shows nothing more";
    EXPECT_FLOAT_EQ(panel._canvasGroup->alpha(), 0);
    // No frame runs between this call and the checks: an idle panel starts the entry inside
    // Enqueue itself.
    panel.Enqueue({.Name = "Heal", .From = 0, .To = 1, .Total = 2});
    EXPECT_TRUE(panel.Showing());
    EXPECT_EQ(panel._nameText->text(), "Heal");
}

TEST_F(QuestPanelTest, AHitCounterUpdateWhileShownOnlyChangesTheNumbersAndOneAfterItFadedSlidesInAgain) {
    Engine::GameObject& object = Engine::CreateUIObject("Hits");
    auto& rect = dynamic_cast<Engine::RectTransform&>(object.transform());
    // The width sets the slide distance: 300 wide means a start at -300.
    rect.setSizeDelta({300, 80});
    auto* panel = object.AddComponent<HitCounterPanel>();
    panel->_panel = &rect;
    panel->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
    // The counter starts out transparent, so the first SetValues meets a hidden panel and slides
    // it in.
    panel->_canvasGroup->setAlpha(0);
    panel->_hitCountText = Label(object, "Hits");
    panel->_damageCountText = Label(object, "Damage");
    panel->_light = Picture(object, "Light");
    panel->_glow = Picture(object, "Glow");
    Until(0.05);

    panel->SetValues(3, 120, 7);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, -300) << "just off its left edge";
    EXPECT_EQ(panel->_hitCountText->text(), "3");
    Until(1);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 1);
    // This second update comes at 1 s and restarts the hold.
    panel->SetValues(4, 150, 7);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 0) << "no second slide-in";
    EXPECT_EQ(panel->_hitCountText->text(), "4");
    EXPECT_EQ(panel->_damageCountText->text(), "150");
    // Counted from the first update at 0.05 s, the hold would have ended shortly after 5 s. Being
    // opaque at 5.5 s therefore shows that it runs from the update at 1 s, to about 6 s.
    Until(5.5);
    EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 1) << "five seconds from the last update";
    Until(6.5);
    EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 0);
    panel->SetValues(1, 10, 7);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, -300) << "hidden, it slides in again";
    EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 0);
}

} // namespace
} // namespace VT
