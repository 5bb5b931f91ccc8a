/*
 * Plays the card upgrade ceremony on a hand-driven clock and checks what the window shows before,
 * during and after it. The fixture registers the sound and balance data, stores a profile and only
 * then builds the menu canvas, from which it takes the window and its animation. A test calls Fill
 * for the data; those that play the ceremony then call ShowWindow and advance frames. The outcome
 * is read from the block alphas, the texts, the sound's Skip parameter and two counters fed by
 * events.
 */
#include "menu/cards/info/CardUpgradeAnimation.h"
#include "menu/cards/info/CardUpgradeWindow.h"

#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/info/CardInfoUnit.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "testing/MetaFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::MainMenu {
namespace {

// The menu's ceremony as the client builds it, for a player at level index 1 with 50 experience (level 2 asks
// 200) who has just taken a common card from level 0 to 1 and holds one copy (the next upgrade asks 4).
struct CardUpgradeCeremonyTest : MetaTest::MetaFixture {
    // Declared before runtime, which takes it at construction; members are built in order of
    // declaration.
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    Engine::LogCapture log;
    CardUpgradeWindow* window = nullptr;
    CardUpgradeAnimation* ceremony = nullptr;
    // Counts the ceremony's end event, so that a missing end and a second one both show up.
    int ended = 0;
    int experienceTicks = 0;

    CardUpgradeCeremonyTest() {
        Engine::AudioSystem::Reset();
        // Gives the sound's event its Skip parameter at 0, the value the tests expect while
        // nothing has been skipped.
        Engine::AudioSystem::RegisterEvent({.path = CardUpgradeSoundPath, .parameters = {{"Skip", 0}}});
        Asset("DataContainers/Server/Cards/c1", "VT.DataContainers.WeaponCardServerData",
              R"("Id": "c1", "NameId": "NAME_c1", "Rarity": 0)");
        Asset("DataContainers/Server/UpgradeCardBalance", "VT.DataContainers.CardUpgradeServerData",
              R"("CommonCount": [0, 2, 4, 10], "CommonGold": [0, 100, 200, 400], "CommonExp": [0, 10, 20, 40],)"
              R"( "CommonLimit": 4)");
        Asset("DataContainers/Server/PlayerServerBalance", "VT.DataContainers.PlayerServerData",
              R"("LevelupExperience": [0, 100, 200, 300])");
        DataContainers::ProfileData data;
        data.UserId = "u1";
        data.Nickname = "Back";
        data.Level = 1;
        data.Experience = 50;
        // The card list is optional in the profile data and has to be created before a card can be
        // added.
        data.CardsIds.emplace();
        auto& card = data.CardsIds->emplace_back();
        card.Id = "c1";
        card.Level = 1;
        card.Count = 1;
        auto profile = std::make_shared<ProfileModel>();
        profile->UpdateFrom(data);
        Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);

        Engine::GameObject& canvas = Engine::CreateUIObject("MenuCanvas");
        canvas.AddComponent<Engine::Canvas>();
        AddCardInfoUnit(canvas);
        window = CardUpgradeWindow::Instance();
        ceremony = window ? window->gameObject().GetComponent<CardUpgradeAnimation>() : nullptr;
        // A fatal assertion cannot be used in a constructor, so a ceremony that was not built is
        // passed over here and caught by each test's first assertion.
        if (ceremony) {
            ceremony->_onAnimationsEnded += [this] { ++ended; };
            window->_profileView->_onXPAdded += [this] { ++experienceTicks; };
        }
        runtime.RunFrames(1, 0.02);
    }
    // The body runs before the members are destroyed, so quitting is announced while the runtime
    // still exists.
    ~CardUpgradeCeremonyTest() override {
        Engine::Application::NotifyQuit();
        Engine::AudioSystem::Reset();
    }

    // Stands for an upgrade that gains 10 experience and raises two stats by 2.5 and 1. SetData
    // has to come first, because it makes the items whose labels are then placed.
    void Fill() {
        std::vector<DataContainers::CardStatData> stats(2);
        stats[0].Name = "STAT_DAMAGE";
        stats[0].Value = "40";
        stats[0].AddedValue = 2.5F;
        stats[1].Name = "STAT_RANGE";
        stats[1].Value = "6";
        stats[1].AddedValue = 1;
        window->SetData(RegistryData::GetDataById<DataContainers::CardServerData>("c1"), 0, 10, stats);
        // The added labels' resting place, as the scene sets it.
        for (const auto& item : window->_statsView->Items()) {
            item->_addedTextRectTransform->setAnchoredPosition({30, 0});
            item->_addedItemPos = {30, 0};
        }
    }
    // Runs frames of 0.02 seconds. The small margin keeps rounding in the running sum from adding
    // a frame, so 0.1 gives five frames.
    void Seconds(double seconds) {
        for (double done = 0; done < seconds - 1e-9; done += 0.02) {
            runtime.RunFrames(1, 0.02);
        }
    }
    float Skip() const {
        // Neither 0 nor 1, so a parameter that was not read cannot pass for a real value.
        float value = -1;
        ceremony->_audioEvent.Instance().GetParameter(CardUpgradeAnimation::SkipParameter, value);
        return value;
    }
    std::vector<float> BlockAlphas() const {
        return {ceremony->_cardLevelCanvasGroup->alpha(), ceremony->_statsCanvasGroup->alpha(),
                ceremony->_profileCanvasGroup->alpha()};
    }
    // Every block at its end: level text moved and the copies slider at 1 of 4, each added label shown at its
    // resting place, the bar at the gain in level 2.
    void ExpectEndState() const {
        EXPECT_EQ(BlockAlphas(), (std::vector<float>{1, 1, 1}));
        EXPECT_FLOAT_EQ(window->_levelView->_slider->value(), 0.25F);
        EXPECT_EQ(window->_levelView->_cardLevelText->transform().localPosition().x,
                  window->_levelView->_cardLevelMovePosX);
        ASSERT_EQ(window->_statsView->Items().size(), 2U);
        for (const auto& item : window->_statsView->Items()) {
            EXPECT_TRUE(item->_addedTextRectTransform->gameObject().activeSelf());
            EXPECT_EQ(item->_addedTextRectTransform->anchoredPosition().x, 30);
            EXPECT_EQ(item->_canvasGroup->alpha(), 1);
        }
        // Level index 1 is shown as 2, and 50 held plus 10 gained out of 200 fills 0.3 of the bar.
        EXPECT_EQ(window->_profileView->_levelText->text(), "2");
        EXPECT_EQ(window->_profileView->_experienceText->text(), "60/200");
        EXPECT_FLOAT_EQ(window->_profileView->_experienceFillImage->fillAmount(), 0.3F);
    }
};

TEST_F(CardUpgradeCeremonyTest, TheWindowIsFilledFromTheUpgradeWithOneLinePerGain) {
    ASSERT_NE(ceremony, nullptr) << "the menu builds the ceremony on the upgrade window";
    Fill();
    EXPECT_EQ(window->Priority(), Shell::Priority::CardUpgradeWindow);
    const auto& items = window->_statsView->Items();
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0]->_countText->text(), "40");
    // A stat's gain is written with a leading space, the experience gain below without one.
    EXPECT_EQ(items[0]->_addedCountText->text(), " +2.5");
    EXPECT_EQ(items[1]->_addedCountText->text(), " +1");
    // Before it plays, the bar shows what the player held.
    EXPECT_EQ(window->_profileView->_levelText->text(), "2");
    EXPECT_EQ(window->_profileView->_experienceText->text(), "50/200");
    EXPECT_EQ(window->_profileView->_addedExperienceText->text(), "+10");
}

TEST_F(CardUpgradeCeremonyTest, PlayedThroughEveryBlockEndsAtTheGainOnce) {
    ASSERT_NE(ceremony, nullptr);
    Fill();
    window->ShowWindow();
    // One frame is enough for the ceremony to prepare itself, with its blocks still hidden.
    runtime.RunFrames(1, 0.02);
    EXPECT_TRUE(ceremony->Prepared());
    EXPECT_EQ(BlockAlphas(), (std::vector<float>{0, 0, 0})) << "the blocks wait for the title";
    EXPECT_EQ(window->_levelView->_slider->value(), 1) << "the slider starts full";
    Seconds(10);
    EXPECT_EQ(ended, 1);
    ExpectEndState();
    EXPECT_GT(experienceTicks, 0) << "the bar ticks while it fills";
    EXPECT_EQ(Skip(), 0);
}

// A skip has effect only between preparation and the end, so it is tried three times: before the
// window is shown, midway, and after the end. Only the middle one counts.
TEST_F(CardUpgradeCeremonyTest, ASkipShowsEveryBlockAtItsEndOnlyOnceAndOnlyWhenPrepared) {
    ASSERT_NE(ceremony, nullptr);
    Fill();
    ceremony->SkipAnimation();
    EXPECT_EQ(ended, 0) << "not prepared before it is shown";

    window->ShowWindow();
    // Five frames: the ceremony is prepared but the stat labels are still off, so the skip has
    // something to jump over.
    Seconds(0.1);
    ASSERT_FALSE(window->_statsView->Items()[0]->_addedTextRectTransform->gameObject().activeSelf())
        << "the stats have not played yet";
    ceremony->SkipAnimation();
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Skip(), 1) << "the sound hears the skip";
    ExpectEndState();
    // Nothing still running moves a block afterwards, and a second skip does nothing.
    Seconds(5);
    ExpectEndState();
    ceremony->SkipAnimation();
    EXPECT_EQ(ended, 1);
}

// Closing is not a skip: the blocks go back to hidden instead of to their end, and the end event
// is not raised.
TEST_F(CardUpgradeCeremonyTest, ClosingMidwayStopsTheCeremonyResetsTheSkipAndEndsAfterHalfASecond) {
    ASSERT_NE(ceremony, nullptr);
    Fill();
    window->ShowWindow();
    Seconds(0.5);
    // Set by hand, so that the 0 read after closing proves a reset and is not just the starting
    // value.
    ceremony->_audioEvent.SetParameter(CardUpgradeAnimation::SkipParameter, 1);
    window->HideWindow();
    EXPECT_EQ(Skip(), 0);
    EXPECT_FALSE(ceremony->Prepared());
    EXPECT_EQ(BlockAlphas(), (std::vector<float>{0, 0, 0}));
    EXPECT_FALSE(Engine::Tweens::IsTweening(window->_levelView->_slider.Get()));
    // This wait is 24 frames and the next one two more, which puts the checks at 0.48 and 0.52
    // seconds, on either side of the half second.
    Seconds(0.48);
    EXPECT_TRUE(window->Opened()) << "the background still fades";
    EXPECT_EQ(window->_statsView->Items().size(), 2U);
    Seconds(0.04);
    EXPECT_FALSE(window->Opened());
    EXPECT_TRUE(window->_statsView->Items().empty());
    EXPECT_FALSE(window->_windowObject->activeSelf());
    // Time enough for a step left running to change the texts or alphas checked below.
    Seconds(5);
    EXPECT_EQ(ended, 0) << "the stopped ceremony never ends";
    EXPECT_EQ(window->_profileView->_experienceText->text(), "50/200");
    EXPECT_EQ(BlockAlphas(), (std::vector<float>{0, 0, 0}));
}

} // namespace
} // namespace VT::MainMenu
