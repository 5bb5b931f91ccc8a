// The event feed's display as the HUD's data builds it: three slots, the waiting queue, the curse hint's
// place in it, the hit counter's merge and the views' texts, on a manual clock.
#include "match/flow/MessagesContainer.h"

#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/flow/HudText.h"
#include "match/flow/HudTweens.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/flow/MatchFlow.h"
#include "match/flow/MessagesController.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Type = MessagesContainer::MessageType;

// Each test drives the left container directly and moves the clock in 0.01 s steps, so the times
// it checks sit a step or more to either side of the moment of change.
struct MessagesContainerTest : ::testing::Test, Testing::SourceResources, Testing::ManualRuntime {
    MessagesContainerTest() : ManualRuntime(0.01) {}
    MessagesContainer* left = nullptr;

    void SetUp() override {
        // The holders' heights are given here, so the 0, -125 and -250 checked later come from
        // this data and not from the shipped layout.
        MatchFlow::BuildMatchHud(R"({"Feed": {"Holders": [0, -125, -250]}})");
        runtime.RunFrames(1, 0.01);
        left = MessagesController::Instance()->_leftMessagesContainer.Get();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the
        // container without checking it again.
        ASSERT_NE(left, nullptr);
    }
    // The index is a place in the container's current list, not a fixed holder. A holder that
    // starts hiding moves to the end, so the same index can give another holder later; keep a
    // pointer to follow one holder.
    MessageHolder& Holder(std::size_t i) const { return *left->_messagesHolders.at(i); }
    static float Y(const MessageHolder& holder) { return holder.Rect()->anchoredPosition().y; }
    // The kinds the slots show from the top, "-" for a free slot.
    std::vector<std::string> Slots() const {
        std::vector<std::string> kinds;
        for (const auto& holder : left->_messagesHolders) {
            // The number is the enum's underlying value, so renumbering the message kinds changes
            // the expected strings. A holder that is sliding out is still active and shows its
            // number, not "-".
            kinds.push_back(holder->IsActive ? std::to_string(static_cast<int>(holder->MessageType)) : "-");
        }
        return kinds;
    }
};

// The shipped HUD's feed rides its slide-in: 120 above its place as the fight begins, down to it over 0.5 s.
struct ShippedFeedTest : ::testing::Test, Testing::SourceResources, Testing::ManualRuntime {
    ShippedFeedTest() : ManualRuntime(0.01) {}
};

// The slide belongs to the feed's parent, so the feed's own position is not what is measured here.
TEST_F(ShippedFeedTest, TheFeedSlidesDownIntoPlaceOverHalfASecondAsTheFightBegins) {
    MatchFlow::BuildMatchHud();
    Until(0.01);
    MessagesController* feed = MessagesController::Instance();
    ASSERT_NE(feed, nullptr);
    Engine::Transform* holder = feed->transform().parent();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->gameObject().GetComponent<AnchoredPositionMove>(), nullptr) << "the feed sits in its slide";
    const auto& slide = static_cast<const Engine::RectTransform&>(*holder);
    EXPECT_EQ(slide.anchorMin(), Engine::Vector2(0, 0)) << "as large as its group";
    EXPECT_EQ(slide.anchorMax(), Engine::Vector2(1, 1));
    EXPECT_EQ(slide.anchoredPosition(), Engine::Vector2(0, 0)) << "in place until the fight";
    Engine::GameObject* waiter = Engine::GameObject::Find("InProgressWaiter");
    ASSERT_NE(waiter, nullptr);
    // Raising the waiter's event by hand starts the slide without a running fight. No frame passes
    // before the next check, so the jump to 120 has to happen inside the call itself.
    waiter->GetComponent<GameSessionStateWaiter>()->OnStateArrive.Invoke();
    EXPECT_EQ(slide.anchoredPosition(), Engine::Vector2(0, 120));
    const double start = now;
    Until(start + 0.25);
    // Half of 0.5 s leaves half of 120, which is 60. One 0.01 s step covers 2.4 units, so the
    // tolerance of 1.5 allows for a little over half a step.
    EXPECT_NEAR(slide.anchoredPosition().y, 60, 1.5) << "halfway at a steady pace";
    // One step before the end about 2.4 units are left, which shows that the slide doesn't finish
    // early.
    Until(start + 0.49);
    EXPECT_GT(slide.anchoredPosition().y, 0.0F);
    Until(start + 0.51);
    EXPECT_EQ(slide.anchoredPosition(), Engine::Vector2(0, 0));
}

TEST_F(MessagesContainerTest, FourMessagesFillTheThreeSlotsAndTheFourthTakesTheBottomOneWhenTheFirstLeaves) {
    // The pointers are taken before anything hides, because the list is reordered later and the
    // indexes then mean other holders.
    MessageHolder* first = &Holder(0);
    MessageHolder* second = &Holder(1);
    MessageHolder* third = &Holder(2);
    left->OnRuneAppear();
    EXPECT_FLOAT_EQ(first->Body()->anchoredPosition().x, -670) << "bodies start off the edge";
    Until(0.26);
    EXPECT_FLOAT_EQ(first->Body()->anchoredPosition().x, 0) << "in over 0.25 s";
    EXPECT_NEAR(first->ShowTimer(), 3, 0.03);
    Until(1.0);
    left->OnStartSpawnAirdrop();
    Until(1.5);
    // This takes the last free slot, so the pickup on the next line has to wait in the queue.
    left->OnGroundFall(0);
    left->OnPickupManasphere("Rook");
    EXPECT_EQ(Slots(), (std::vector<std::string>{"5", "7", "6"}));
    ASSERT_EQ(left->Queue().size(), 1U);
    // The slide-in of 0.25 s and the 3 s of showing end at 3.25, so 3.2 falls just before the
    // hiding starts and 3.3 just after.
    Until(3.2);
    EXPECT_FALSE(first->IsHiding);
    Until(3.3);
    EXPECT_TRUE(first->IsHiding) << "3 s on the physics step after the slide-in";
    EXPECT_EQ(&Holder(0), second) << "the hiding holder went to the end of the list";
    EXPECT_EQ(&Holder(2), first);
    EXPECT_TRUE(first->IsActive) << "still sliding out";
    // By now the slide-out is over and the other two have each moved up one place. They were shown
    // at 1.0 and 1.5, so neither is due to hide before 4.25.
    Until(3.7);
    EXPECT_FLOAT_EQ(Y(*second), 0);
    EXPECT_FLOAT_EQ(Y(*third), -125);
    EXPECT_FLOAT_EQ(Y(*first), -250);
    EXPECT_TRUE(first->IsActive);
    EXPECT_EQ(first->MessageType, Type::ManasphereInfo) << "the waiting message took the bottom slot";
    EXPECT_TRUE(left->Queue().empty());
}

// No time passes in this test, so the first three messages keep their slots and everything after
// them is queued.
TEST_F(MessagesContainerTest, ACurseHintWaitsAtTheHeadOfTheQueueAndTheHitCounterMergesWhereverItIs) {
    left->OnRuneAppear();
    left->OnStartSpawnAirdrop();
    left->OnEndSpawnAirdrop();
    left->OnGroundFall(1);
    left->OnUpdateHitCounter(1, 10);
    // The newer numbers replace the waiting ones and are not added to them: 10 and then 25 gives
    // 25, not 35.
    left->OnUpdateHitCounter(2, 25);
    // Sent last but expected first: the queue goes from ground fall, hits to curse, ground fall,
    // hits.
    left->OnGotCurseModifier();
    ASSERT_EQ(left->Queue().size(), 3U) << "one hit counter waits, merged";
    EXPECT_EQ(left->Queue()[0]->Type, Type::CurseHint);
    EXPECT_EQ(left->Queue()[1]->Type, Type::VoidtideInfo);
    // The cast is unchecked. It rests on the size and the two kinds checked above, which leave
    // only the hit counter for this place.
    const auto& hits = static_cast<const MessagesContainer::HitCounterMessage&>(*left->Queue()[2]);
    EXPECT_EQ(hits.HitCount, 2);
    EXPECT_EQ(hits.DamageCount, 25);
}

TEST_F(MessagesContainerTest, AShownHitCounterTakesNewNumbersAndStaysUntilThreeSecondsAfterTheLast) {
    left->OnUpdateHitCounter(1, 10);
    Until(2.0);
    // The update restarts the 3 s, so hiding is due at about 5.0. Counted from the first message
    // it would have come at about 3.25, and the check at 4.9 would fail.
    left->OnUpdateHitCounter(3, 40);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"2", "-", "-"})) << "no second message";
    EXPECT_EQ(Holder(0)._hitCounter->_hitCountText->text(), "3");
    EXPECT_EQ(Holder(0)._hitCounter->_damageCountText->text(), "40 " + Localization::GetText("HUD_HITCOUNTER_DAMAGE"));
    Until(4.9);
    EXPECT_FALSE(Holder(0).IsHiding);
    Until(5.05);
    ASSERT_TRUE(Holder(2).IsHiding) << "the hiding holder is last in the list";
    left->OnUpdateHitCounter(4, 50);
    // The old counter still fills the last place while it slides out, and the new one takes the
    // first free slot, so kind 2 appears twice.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"2", "-", "2"})) << "a hiding one takes no update: a new message";
}

TEST_F(MessagesContainerTest, TheViewsShowTheRuneTableTheIncomingSecondsAndTheCaptor) {
    RuneInfoMessageController& rune = *Holder(0)._runeInfo;
    // The four sprites share a name and size, so only their identity tells them apart in the
    // comparisons below.
    rune._redRune = Engine::Sprite::Create("rune", {8, 8});
    rune._greenRune = Engine::Sprite::Create("rune", {8, 8});
    rune._blueRune = Engine::Sprite::Create("rune", {8, 8});
    rune._purpleRune = Engine::Sprite::Create("rune", {8, 8});
    struct Case {
        std::string Id;
        std::string Name;
        std::shared_ptr<Engine::Sprite> Sprite;
    };
    // The order of the rows matters: one view shows them all in turn, and the last row expects
    // what the row before it left behind.
    for (const Case& entry : std::vector<Case>{{"300028", "HUD_RUNE_RAGE", rune._redRune},
                                               {"300052", "HUD_RUNE_RAGE", rune._redRune},
                                               {"300017", "HUD_RUNE_VITALITY", rune._greenRune},
                                               {"300050", "HUD_RUNE_VITALITY", rune._greenRune},
                                               {"300014", "HUD_RUNE_SWIFTNESS", rune._greenRune},
                                               {"300021", "HUD_RUNE_MYSTERY", rune._blueRune},
                                               {"300051", "HUD_RUNE_MYSTERY", rune._blueRune},
                                               // Outside the table: the last picture and name stay.
                                               {"999999", "HUD_RUNE_MYSTERY", rune._blueRune}}) {
        // Show is called on the view itself, past the container, so the slot stays free and the
        // airdrop message further down still lands in the first holder.
        rune.Show(MessagesContainer::RuneInfoMessage(true, entry.Id, "Rook"));
        EXPECT_EQ(rune._runeName->text(), Localization::GetText(entry.Name)) << entry.Id;
        EXPECT_EQ(rune._runeIcon->sprite(), entry.Sprite) << entry.Id;
        EXPECT_EQ(rune._captorName->text(), HudText::Format(Localization::GetText("HUD_KILLFEED_CLAIMED"), "Rook"));
        EXPECT_TRUE(rune._runeClaimedContent->activeSelf());
    }
    // An unclaimed rune gets the purple picture whatever was shown before, and the claimed part
    // left on by the loop has to be switched off.
    rune.Show(MessagesContainer::RuneInfoMessage(false, "", ""));
    EXPECT_EQ(rune._runeIcon->sprite(), rune._purpleRune);
    EXPECT_FALSE(rune._runeClaimedContent->activeSelf());

    const auto incoming = [](int seconds) {
        return HudText::Format(Localization::GetText("HUD_KILLFEED_INC"), std::to_string(seconds));
    };
    left->OnStartSpawnAirdrop();
    left->OnAppearinHealthPack();
    // The seconds are read before any time passes, so these are the starting values, 16 for the
    // airdrop and 8 for the health pack.
    EXPECT_EQ(Holder(0)._airdropInfo->_appearinTimeText->text(), incoming(16));
    EXPECT_TRUE(Holder(0)._airdropInfo->_appearinContent->activeSelf());
    EXPECT_EQ(Holder(1)._healthPackInfo->_appearinTimeText->text(), incoming(8));
    // The pickup doesn't change the health pack message already shown in the second slot; it comes
    // as a new message in the third.
    left->OnPickHealthPack("Rook");
    EXPECT_TRUE(Holder(2)._healthPackInfo->_claimedContent->activeSelf());
    EXPECT_FALSE(Holder(2)._healthPackInfo->_appearinContent->activeSelf());
    EXPECT_EQ(Holder(2)._healthPackInfo->_captorName->text(),
              HudText::Format(Localization::GetText("HUD_KILLFEED_CLAIMED"), "Rook"));

    MultiKillMessageController& multi = *Holder(0)._multiKill;
    // The same view is reused, so each call must also switch off the picture of the count before.
    // Six kills, the last round, leaves all four off.
    for (int kills = 2; kills <= 6; ++kills) {
        multi.Show(MessagesContainer::MultiKillMessage(kills));
        EXPECT_EQ(multi._doubleKill->activeSelf(), kills == 2);
        EXPECT_EQ(multi._tripleKill->activeSelf(), kills == 3);
        EXPECT_EQ(multi._quadKill->activeSelf(), kills == 4);
        EXPECT_EQ(multi._pentaKill->activeSelf(), kills == 5) << kills;
    }
}

} // namespace
} // namespace VT
