/*
 * Drives the buff labels and their explanation panel through real frames, with a manual clock
 * deciding how much time passes. The fixture registers the card data and a label template, builds
 * the panel and controller, and runs one frame to start them. The tests then fill the labels,
 * press one, feed touches in and check the panel's state, fade and text. Touches are queued and
 * take effect only as frames run, so the number of frames matters as much as their length.
 */
#include "menu/cards/info/CardBuffs.h"

#include "data/localization/Localization.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace VT::MainMenu {
namespace {

// A card with ten buffs, two more than the pool keeps.
struct CardBuffsTest : MetaTest::MetaFixture {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    // Built from the clock, so it must be declared after it: members are initialized in the order
    // of their declaration.
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    CardBuffsViewController* buffs = nullptr;
    BuffInfoPanelView* panel = nullptr;

    CardBuffsTest() {
        Asset("DataContainers/Server/Cards/fire", "VT.DataContainers.WeaponCardServerData", R"("Id": "fire")");
        std::string list;
        for (int i = 0; i < 10; ++i) {
            // Entry 3, for example, becomes {"Id": "BUFF_3", "InfoId": "INFO_3", "Color": 1}.
            // Colors alternate, so even entries have 0 and odd ones 1.
            list += std::string(i ? ", " : "") + R"({"Id": "BUFF_)" + std::to_string(i) + R"(", "InfoId": "INFO_)" +
                    std::to_string(i) + R"(", "Color": )" + std::to_string(i % 2) + "}";
        }
        Asset("DataContainers/Server/Cards/Meta/fire", "VT.DataContainers.CardMetaData",
              R"("Id": "fire", "ShowBuffs": [)" + list + "]");
        // Has to be registered before the frame at the end of this constructor, because the
        // controller fills its pool with these labels when it starts.
        Engine::ObjectTemplates::Register(CardBuffsViewController::LabelTemplate, [](Engine::GameObject& root) {
            auto* label = root.AddComponent<CardInfoBuff>();
            label->_backgroundImage = root.AddComponent<Engine::Image>();
            label->_red = Engine::Color(1, 0, 0, 1);
            label->_green = Engine::Color(0, 1, 0, 1);
            Engine::GameObject& dim = Engine::GameObject::Create("Dim");
            dim.transform().SetParent(&root.transform());
            label->_unselectBack = &dim;
        });
        Engine::GameObject& object = Engine::GameObject::Create("Buffs");
        // Inactive while the parts are put together, so that the controller doesn't start before
        // it has its panel.
        object.SetActive(false);
        panel = object.AddComponent<BuffInfoPanelView>();
        panel->_canvasGroup = object.AddComponent<Engine::CanvasGroup>();
        // The panel begins invisible, which the fade test relies on when it looks for an alpha
        // between 0 and 1.
        panel->_canvasGroup->setAlpha(0);
        Engine::GameObject& info = Engine::GameObject::Create("Info");
        info.transform().SetParent(&object.transform());
        panel->_infoText = info.AddComponent<Engine::Text>();
        buffs = object.AddComponent<CardBuffsViewController>();
        buffs->_infoPanel = panel;
        object.SetActive(true);
        runtime.RunFrames(1, 0.02);
    }
    // The template registry is static and outlives the fixture, so the entry is taken out again
    // for the tests that follow.
    ~CardBuffsTest() override { Engine::ObjectTemplates::Unregister(CardBuffsViewController::LabelTemplate); }

    void Init() { buffs->Init(RegistryData::GetDataById<DataContainers::WeaponCardServerData>("fire")); }
};

// Ten labels against a pool of eight: Init empties the pool and makes two more, and Clear puts
// eight back and drops the other two. The pool's size therefore never grows with the longest list.
TEST_F(CardBuffsTest, LabelsBeyondThePoolAreMadeAndDestroyedWhenReturned) {
    EXPECT_EQ(buffs->PooledCount(), CardBuffsViewController::PoolSize) << "made when the controller starts";
    Init();
    ASSERT_EQ(buffs->Buffs().size(), 10U);
    EXPECT_EQ(buffs->PooledCount(), 0U);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(buffs->Buffs()[i]->_backgroundImage->color(),
                  i % 2 ? Engine::Color(1, 0, 0, 1) : Engine::Color(0, 1, 0, 1))
            << "green, then red";
    }
    // Ten labels come back here, yet the count checked below stays at PoolSize.
    buffs->Clear();
    EXPECT_TRUE(buffs->Buffs().empty());
    EXPECT_EQ(buffs->PooledCount(), CardBuffsViewController::PoolSize);
    Init();
    EXPECT_EQ(buffs->Buffs().size(), 10U) << "a refill takes the pooled labels again";
}

TEST_F(CardBuffsTest, ALiftMoreThanATenthOfASecondAfterThePressClosesTheTipAndUndimsTheLabels) {
    struct Case {
        double lift;
        bool closes;
    };
    // A lift at exactly 0.1 s still leaves the tip open; the limit itself is not enough.
    for (const Case test : {Case{0.09, false}, Case{0.1, false}, Case{0.11, true}}) {
        Init();
        CardInfoBuff* pressed = buffs->Buffs()[2];
        pressed->OnBuffPressed();
        EXPECT_TRUE(panel->_canvasGroup->blocksRaycasts()) << "opening";
        EXPECT_EQ(panel->CurrentBuffId(), "INFO_2");
        EXPECT_FALSE(pressed->Dimmed());
        EXPECT_TRUE(buffs->Buffs()[0]->Dimmed());

        // Both halves of the touch are queued before any frame runs. The first frame sees it begin
        // and the second sees it end, so the two half steps place the lift exactly test.lift after
        // the press.
        Engine::Input::BeginTouch(0, {5, 5});
        Engine::Input::EndTouch(0);
        runtime.RunFrames(1, test.lift / 2);
        runtime.RunFrames(1, test.lift / 2);
        // The close follows one frame after the lift. A frame of no length gives it that chance
        // without adding to the measured time.
        runtime.RunFrames(1, 0.0);
        EXPECT_EQ(panel->_canvasGroup->blocksRaycasts(), !test.closes) << test.lift;
        // Longer than the fade of 0.2 s, so PanelOpened() has settled by the time it is checked.
        runtime.RunFrames(1, 0.25);
        EXPECT_EQ(panel->PanelOpened(), !test.closes) << test.lift;
        EXPECT_EQ(buffs->Buffs()[0]->Dimmed(), !test.closes) << test.lift;
        // Closes the tip in the cases that left it open, so that each round begins from the same
        // state.
        buffs->SelectAll();
        buffs->Clear();
    }
}

TEST_F(CardBuffsTest, OnlyALiftMoreThanExactlyATenthOfASecondAfterThePressClosesTheTip) {
    // Real times a float holds exactly, whose difference is exactly the delay and one float step to each side.
    const double press = 0.0625 + std::ldexp(1.0, -27);
    // Floats between 0.125 and 0.25 lie 2^-26 apart, and those between 0.0625 and 0.125 lie 2^-27
    // apart. A delay of 0.1F is an odd multiple of 2^-27. The extra 2^-27 in press makes their sum
    // an even multiple, so the sum is itself a float and nothing is rounded.
    const double step = std::ldexp(1.0, -26);
    const double delay = static_cast<double>(CardBuffsViewController::TipCloseDelay);
    for (const double offset : {-step, 0.0, step}) {
        SCOPED_TRACE(offset);
        Init();
        // Set directly instead of through frames, since adding up frame times would bring in
        // rounding. Each round goes back to the same press time.
        clock->Set(press);
        ASSERT_EQ(static_cast<double>(Engine::Time::realtimeSinceStartup()), press);
        buffs->Buffs()[2]->OnBuffPressed();
        clock->Set(press + delay + offset);
        // Guards the test's own arithmetic: if the difference were rounded, the case of offset 0
        // would no longer hit the limit exactly.
        ASSERT_EQ(Engine::Time::realtimeSinceStartup() - static_cast<float>(press), static_cast<float>(delay + offset));
        Engine::Input::BeginTouch(0, {5, 5});
        Engine::Input::EndTouch(0);
        // The touch begins, ends, and is gone.
        runtime.RunFrames(3, 0.0);
        EXPECT_EQ(panel->_canvasGroup->blocksRaycasts(), offset <= 0) << "open unless more than the delay passed";
        buffs->SelectAll();
        buffs->Clear();
        runtime.RunFrames(1, 0.0);
    }
}

TEST_F(CardBuffsTest, ALiftClosesTheTipInTheNextFrameEvenWhenAnotherFingerComesDown) {
    Init();
    buffs->Buffs()[1]->OnBuffPressed();
    // Goes well past the delay of 0.1 s, so that only the order of the touches decides the
    // outcome.
    runtime.RunFrames(1, 0.2);
    Engine::Input::BeginTouch(0, {5, 5});
    Engine::Input::EndTouch(0);
    // One frame for the touch to begin and one for it to end; the close is still to come.
    runtime.RunFrames(2, 0.02);
    EXPECT_TRUE(panel->_canvasGroup->blocksRaycasts()) << "the frame of the lift only notes it";
    // The new finger arrives in the very frame that should close the tip, and must not hold it
    // open.
    Engine::Input::BeginTouch(1, {7, 7});
    runtime.RunFrames(1, 0.02);
    EXPECT_FALSE(panel->_canvasGroup->blocksRaycasts()) << "the lift's frame is followed by the close";
    EXPECT_FALSE(buffs->Buffs()[0]->Dimmed());
    Engine::Input::EndTouch(1);
    runtime.RunFrames(2, 0.02);
}

TEST_F(CardBuffsTest, AFingerStillDownLeavesTheTipOpen) {
    Init();
    buffs->Buffs()[1]->OnBuffPressed();
    Engine::Input::BeginTouch(0, {5, 5});
    runtime.RunFrames(1, 0.2);
    Engine::Input::MoveTouch(0, {6, 6});
    // By now 0.6 s have passed since the press, six times the delay, and the finger has moved as
    // well; neither closes the tip.
    runtime.RunFrames(2, 0.2);
    EXPECT_TRUE(panel->PanelOpened()) << "only a lift closes it";
    Engine::Input::CancelTouch(0);
    // As with a lift, the first frame notes the end of the touch and the second begins the close.
    // The 0.25 s after that cover the fade.
    runtime.RunFrames(2, 0.02);
    runtime.RunFrames(1, 0.25);
    EXPECT_FALSE(panel->PanelOpened()) << "a cancelled touch counts as a lift";
}

TEST_F(CardBuffsTest, ThePanelFadesOverAFifthOfASecondAndASwitchCrossFadesTheText) {
    Init();
    Engine::Text* text = panel->_infoText.Get();
    text->setText("before");
    // No buff has been pressed, so there is no key to look up and the handler must leave the text
    // alone.
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(text->text(), "before") << "no explanation shown yet, nothing to write again";
    // Made transparent first, so that the alpha of 1 checked after the press can only come from
    // the opening.
    text->setColor({1, 1, 1, 0});
    buffs->Buffs()[2]->OnBuffPressed();
    EXPECT_FLOAT_EQ(text->color().a, 1) << "a first opening shows the text at once";
    EXPECT_EQ(text->text(), "INFO_2");
    const auto between = [](float value) { return value > 0 && value < 1; };
    // Half of the fade of 0.2 s, where the alpha must lie strictly between its ends.
    runtime.RunFrames(1, 0.1);
    EXPECT_TRUE(between(panel->_canvasGroup->alpha())) << "the panel on its way in";
    runtime.RunFrames(1, 0.1);
    EXPECT_FLOAT_EQ(panel->_canvasGroup->alpha(), 1) << "in after a fifth of a second";

    // Another buff: the old text fades out in a tenth of a second, the new one in.
    buffs->Buffs()[3]->OnBuffPressed();
    EXPECT_TRUE(panel->TextDisappearing());
    // Half of the text's fade-out of 0.1 s. The key has already moved on to the new buff, but the
    // text changes only once the old one is invisible.
    runtime.RunFrames(1, 0.05);
    EXPECT_TRUE(between(text->color().a));
    EXPECT_EQ(text->text(), "INFO_2") << "still the old text while it fades";
    // A third buff while the text fades out goes on with the same fade, without a jump.
    const float fading = text->color().a;
    // INFO_3 is pressed again while INFO_2 is still on screen. The alpha must stay as it was,
    // since a fade begun anew would jump back to 1.
    buffs->Buffs()[3]->OnBuffPressed();
    EXPECT_FLOAT_EQ(text->color().a, fading);
    runtime.RunFrames(1, 0.05);
    // The fade-out is over after the frame before; this one, with no length, lets the text change
    // while it can't be seen.
    runtime.RunFrames(1, 0.0);
    EXPECT_EQ(text->text(), "INFO_3");
    runtime.RunFrames(1, 0.1);
    EXPECT_FLOAT_EQ(text->color().a, 1);

    // The same buff again keeps its text without a fade.
    buffs->Buffs()[3]->OnBuffPressed();
    EXPECT_FALSE(panel->TextDisappearing());
    runtime.RunFrames(1, 0.05);
    EXPECT_FLOAT_EQ(text->color().a, 1);

    // Closing fades the panel out and keeps the key; a language change writes the key's text again.
    buffs->SelectAll();
    EXPECT_FALSE(panel->_canvasGroup->blocksRaycasts());
    runtime.RunFrames(1, 0.1);
    EXPECT_TRUE(between(panel->_canvasGroup->alpha()));
    runtime.RunFrames(1, 0.1);
    EXPECT_FALSE(panel->PanelOpened());
    EXPECT_EQ(panel->CurrentBuffId(), "INFO_3");
    // Any text other than the key's would do: it shows that the language change writes the text
    // anew even while the panel is closed.
    text->setText("stale");
    Localization::OnLanguageChange().Invoke();
    EXPECT_EQ(text->text(), "INFO_3");
}

} // namespace
} // namespace VT::MainMenu
