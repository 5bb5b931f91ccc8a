// The quick chat's parts on their own, as the match HUD builds them: the quote wheel and the panel's emote
// preset, the ping indicator's placement, and the automatic quotes' buffers and blocks.
#include "match/flow/HudTweens.h"
#include "match/flow/chat/AutomaticMessagesController.h"
#include "match/flow/chat/ChatHud.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/ChatWheelController.h"
#include "match/flow/chat/PingArrowIndicator.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT {
namespace {

using DataContainers::QuoteId;

// Exercises the quick chat below the level of a match: the wheel and panel come from the real HUD
// builder, the ping placement is a pure calculation, and the automatic quotes are stepped by hand.
// On the wheel, a stick position becomes a slot, the slot holds a quote record, and the panel acts
// on that record when the drag ends. The automatic controller buffers offers per player and turns
// the winner into a block entry, which is how the tests notice that something was said. Resources
// must be rooted before the HUD is built.
struct QuickChatPartsTest : ::testing::Test {
    // The resource root is global to the process, so it is cleared again for whatever test runs
    // next.
    ~QuickChatPartsTest() override { Engine::Resources::SetRoot({}); }
    // The flag exists for its initialiser: declared above the runtime, it sets the resource root
    // before the runtime is constructed.
    const bool root = [] {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        return true;
    }();
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};

    // Builds the whole chat under a canvas and runs one frame before the panel is fetched through
    // its static instance. Each test calls this once.
    ChatPanel& Panel() {
        Engine::GameObject& hud = Engine::CreateUIObject("HUD");
        hud.AddComponent<Engine::Canvas>();
        Chat::BuildChat(hud);
        runtime.RunFrames(1, 0.05);
        return *ChatPanel::Instance();
    }
    // The text id is made from the enum's number, so records of different quotes differ in text as
    // well. Without an icon the sprite is simply left unset.
    static QuoteRecord Record(QuoteId id, bool icon = true) {
        QuoteRecord quote;
        quote.QuoteId = id;
        quote.TextId = "TEXT_" + std::to_string(static_cast<int>(id));
        if (icon) {
            quote.Sprite = Engine::Sprite::Create("icon", {64, 64});
        }
        return quote;
    }
    // Reads the slots back in wheel order, with an empty slot as nullopt, so a test can compare
    // the whole wheel at once.
    static std::vector<std::optional<QuoteId>> SlotIds(const ChatWheelController& wheel) {
        std::vector<std::optional<QuoteId>> slots;
        for (const auto& slot : wheel._chatQuotes) {
            const auto& quote = slot->QuoteProperties();
            slots.push_back(quote ? std::optional<QuoteId>(quote->QuoteId) : std::nullopt);
        }
        return slots;
    }
};

TEST_F(QuickChatPartsTest, TheWheelPicksTheSlotByTheSticksAngleWithADeadZoneAndASoundPerSlotChange) {
    ChatWheelController& wheel = *Panel()._chatWheelController;
    // Four records for six slots, the third without an icon, so the fallback for short lists and
    // the missing picture are both covered.
    wheel.Initialize({Record(QuoteId::Hello), Record(QuoteId::Whoops), Record(QuoteId::AttackNow, false),
                      Record(QuoteId::NeedHelp)});
    using Slots = std::vector<std::optional<QuoteId>>;
    EXPECT_EQ(SlotIds(wheel), (Slots{QuoteId::Hello, QuoteId::Whoops, QuoteId::AttackNow, QuoteId::NeedHelp,
                                     QuoteId::NeedHelp, QuoteId::NeedHelp}))
        << "the fourth record fills the rest";
    EXPECT_FALSE(wheel._chatQuotes[2]->_icon->enabled()) << "a record without an icon";
    EXPECT_TRUE(wheel._chatQuotes[1]->_icon->enabled());

    // Turns an angle measured clockwise from up into a stick position around the centre (0.5,
    // 0.5). Sine therefore goes to x and cosine to y: 90 degrees at 0.4 gives (0.9, 0.5).
    const auto at = [](float degrees, float length) {
        const float radians = degrees * 3.14159265F / 180.0F;
        return Engine::Vector2{0.5F + length * std::sin(radians), 0.5F + length * std::cos(radians)};
    };
    struct Case {
        float Degrees;
        float Length;
        int Slot;
    };
    // Six slots of 60 degrees are centred on 0, 60, 120 and so on. 29 / 60 rounds to slot 0 and 31
    // / 60 to slot 1, while -29 is 331 degrees, which rounds to 6 and wraps to 0. Both 90 and -90
    // lie exactly on a border and go to the lower neighbour, slots 2 and 4. Lengths up to 0.099
    // are still in the dead zone.
    for (const Case& c : std::vector<Case>{{0, 0.05F, -1},
                                           {0, 0.099F, -1},
                                           {0, 0.4F, 0},
                                           {29, 0.4F, 0},
                                           {31, 0.4F, 1},
                                           {90, 0.4F, 2},
                                           {149, 0.4F, 2},
                                           {151, 0.4F, 3},
                                           {180, 0.4F, 3},
                                           {-90, 0.4F, 4},
                                           {-45, 0.4F, 5},
                                           {-29, 0.4F, 0}}) {
        wheel.OnPositionChange(at(c.Degrees, c.Length));
        EXPECT_EQ(wheel.SelectedChatQuote(), c.Slot) << c.Degrees << " degrees, " << c.Length;
        EXPECT_EQ(wheel._lighLight->alpha(), c.Slot < 0 ? 0.0F : 1.0F);
        if (c.Slot < 0) {
            EXPECT_FALSE(wheel.SelectedQuoteProperties()) << "the dead zone selects nothing";
        } else {
            EXPECT_EQ(wheel.SelectedQuoteProperties()->QuoteId, SlotIds(wheel)[static_cast<std::size_t>(c.Slot)]);
        }
    }
    // Back to the centre, so that the next move is a change from no slot whatever the last case
    // left selected.
    wheel.OnPositionChange({0.5F, 0.5F});
    auto& recorder = Engine::AudioSystem::Recorder();
    // The cases above have already played sounds, so the checks compare against this count and not
    // against zero.
    const int before = recorder.Played(ChatWheelController::SlotSound);
    wheel.OnPositionChange(at(10, 0.3F));
    // 10 and -10 degrees both belong to slot 0, so the angle and length change but the slot does
    // not.
    wheel.OnPositionChange(at(-10, 0.4F));
    EXPECT_EQ(recorder.Played(ChatWheelController::SlotSound), before + 1) << "moving within one slot";
    // Entering the dead zone is silent but forgets the slot. Returning to the same slot 0
    // therefore sounds again, and the two moves add just one sound.
    wheel.OnPositionChange(at(0, 0.05F));
    wheel.OnPositionChange(at(0, 0.3F));
    EXPECT_EQ(recorder.Played(ChatWheelController::SlotSound), before + 2) << "out of the dead zone again";

    wheel.Initialize({std::nullopt});
    EXPECT_EQ(wheel._chatQuotes[0]->_text->text(), "");
    EXPECT_FALSE(wheel._chatQuotes[0]->_icon->enabled()) << "an empty entry";
}

TEST_F(QuickChatPartsTest, ThePanelSendsOnReleaseOutsideTheDeadZoneTakesItsPresetAndStaysShutAfterHide) {
    ChatPanel& panel = Panel();
    ChatWheelController& wheel = *panel._chatWheelController;
    auto data = std::make_shared<DataContainers::QuotesData>();
    // An emote id leads to a quote id here and from there to a record in _communicationQuotes.
    // Both must be filled before SetCustomPreset looks them up. GoodGame has no record, so emote_c
    // breaks off at the second step.
    data->QuoteMap = {{"emote_a", QuoteId::Thanks}, {"emote_b", QuoteId::Sorry}, {"emote_c", QuoteId::GoodGame}};
    panel._quotesData = data;
    panel._communicationQuotes = {Record(QuoteId::Thanks), Record(QuoteId::Sorry)};
    panel.SetCustomPreset({"emote_a", "emote_b", "emote_a", "-1", "", "emote_c"});
    using Slots = std::vector<std::optional<QuoteId>>;
    EXPECT_EQ(SlotIds(wheel),
              (Slots{QuoteId::Thanks, QuoteId::Sorry, QuoteId::Thanks, std::nullopt, std::nullopt, std::nullopt}))
        << "\"-1\", an empty id and an emote without its quote leave their slots empty";

    const auto& wheelGroup = panel._canvasGroups.front();
    panel.OnBeginDrag();
    EXPECT_TRUE(panel.Active());
    EXPECT_EQ(wheelGroup->alpha(), 1.0F);
    // Only 0.05 from the centre, so no slot is selected when the drag ends.
    wheel.OnPositionChange({0.5F, 0.55F});
    panel.OnEndDrag();
    EXPECT_FALSE(panel.Active());
    EXPECT_EQ(wheelGroup->alpha(), 0.0F);
    EXPECT_EQ(panel.AntiSpamTries(), 0) << "a release in the dead zone sends and counts nothing";
    panel.OnBeginDrag();
    // Straight right selects slot 2, which the preset filled with Thanks. Slots 3 to 5 are empty,
    // so the choice of direction matters here.
    wheel.OnPositionChange({0.9F, 0.5F});
    panel.OnEndDrag();
    EXPECT_EQ(panel.AntiSpamTries(), 1) << "the quote under the stick, counted without a relay";

    panel.Hide();
    EXPECT_TRUE(panel.Blocked());
    panel.OnBeginDrag();
    EXPECT_FALSE(panel.Active());
    // The stick is over the same filled slot as before, so the unchanged count below comes from
    // the block and not from an empty selection.
    wheel.OnPositionChange({0.9F, 0.5F});
    panel.OnEndDrag();
    EXPECT_EQ(panel.AntiSpamTries(), 1) << "after Hide the stick sends nothing";
}

TEST_F(QuickChatPartsTest, ThePanelsFadeToATargetRunsTheFadeTweenerOnItsObject) {
    ChatPanel& panel = Panel();
    auto* group = panel.GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    panel.Fade(0.4F);
    // Five seconds, longer than the 4.3 s that are enough for the fade further down, so a fade
    // without a tweener would have shown by now.
    runtime.RunFrames(100, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 1) << "without a tweener nothing fades";

    Engine::GameObject& object = panel.gameObject();
    // The tweener is added while the object is off, so it is in place when the object comes on
    // again.
    object.SetActive(false);
    auto* tweener = object.AddComponent<FadeTweener>();
    object.SetActive(true);
    panel.Fade(0.4F);
    EXPECT_FLOAT_EQ(tweener->GetTargetAlpha(), 0.4F);
    EXPECT_FLOAT_EQ(group->alpha(), 0) << "prepared";
    runtime.RunFrames(86, 0.05);
    EXPECT_FLOAT_EQ(group->alpha(), 0.4F) << "the tweener's own wait and duration";
}

TEST_F(QuickChatPartsTest, TheEdgeIndicatorRunsAlongTheVisibleAreasBorderTowardsThePoint) {
    // A canvas of 1920 by 1080, bands of a tenth and the offset of 100: an area of 1720 by 664, its corner
    // at about 68.9 degrees from up.
    struct Case {
        Engine::Vector2 Direction;
        Engine::Vector2 Offset;
        float Rotation;
    };
    const float diagonal = std::sqrt(0.5F);
    // The offset is where the ray in the given direction meets the border. At 45 degrees, below
    // the corner's 68.9, it hits the top: y is 332 and x the same. The last direction is about
    // 71.8 degrees from up and hits the side: x is 860 and y is 860 * 0.31225 / 0.95 = 282.67. The
    // rotation is 180 minus the angle from up, so 180 - 71.8 gives about 108.2.
    for (const Case& c : std::vector<Case>{{{diagonal, diagonal}, {332, 332}, 135},
                                           {{1, 0}, {860, 0}, 90},
                                           {{0, 1}, {0, 332}, 180},
                                           {{0, -1}, {0, -332}, 0},
                                           {{-1, 0}, {-860, 0}, 270},
                                           {{0.95F, 0.31225F}, {860, 282.67F}, 108.19F}}) {
        const auto placement = PingArrowIndicator::Place({1920, 1080}, 0.1F, 100, c.Direction);
        EXPECT_NEAR(placement.Offset.x, c.Offset.x, 0.5F) << c.Direction.x << "," << c.Direction.y;
        EXPECT_NEAR(placement.Offset.y, c.Offset.y, 0.5F) << c.Direction.x << "," << c.Direction.y;
        // Rotations are compared within one turn, so -90 and 270 count as the same.
        EXPECT_NEAR(std::fmod(placement.Rotation + 360.0F, 360.0F), c.Rotation, 0.05F);
    }
}

// What the server says for each player: the quotes blocked after being said, in order.
struct Said {
    AutomaticMessagesController& Controller;
    // A player without a buffer and one with nothing blocked both give an empty list. The result
    // is a copy, so it stays as it was when the timers move on.
    std::vector<QuoteId> Of(std::uint32_t player) const {
        for (const auto& buffer : Controller.Buffers()) {
            if (buffer.PlayerId == player) {
                std::vector<QuoteId> quotes;
                for (const auto& quote : buffer.BlockQuotes) {
                    quotes.push_back(quote.QuoteId);
                }
                return quotes;
            }
        }
        return {};
    }
};

TEST_F(QuickChatPartsTest, AutomaticQuotesWaitASecondSayTheMostImportantAndBlockThePlayerAndTheQuote) {
    struct Step {
        float At;
        QuoteId Quote;
    };
    struct Case {
        const char* Name;
        std::vector<Step> Offers;
        float Until;
        std::vector<QuoteId> Said;
    };
    using Q = QuoteId;
    // Offers wait from the first one: a second offer at 0.5 s is still decided at 1 s, before the
    // 1.1 s limit. After HitSpirit at 1 s the player is silent until about 16 s, so the offer at
    // 10 s is lost. A repeat at 20 s is past that silence but inside the quote's own block, which
    // ends near 31 s. The offer at 32 s is free again and is said at 33 s, just before the end at
    // 33.1.
    for (const Case& c : std::vector<Case>{
             {"alone, a second later", {{0, Q::CaptureRune}}, 1.1F, {Q::CaptureRune}},
             {"not before the second", {{0, Q::CaptureRune}}, 0.9F, {}},
             {"the higher priority within the second; the other is not blocked",
              {{0, Q::CaptureRune}, {0.5F, Q::NeedHealing}},
              1.1F,
              {Q::NeedHealing}},
             {"equal priorities: the first buffered",
              {{0, Q::HitTheHoofstomp}, {0.2F, Q::HitTheMegaburst}},
              1.1F,
              {Q::HitTheHoofstomp}},
             {"silent for 15 s after a quote", {{0, Q::HitSpirit}, {10, Q::NeedHealing}}, 12, {Q::HitSpirit}},
             {"the same quote blocked for 30 s", {{0, Q::CaptureRune}, {20, Q::CaptureRune}}, 22, {Q::CaptureRune}},
             {"and said again after the block",
              {{0, Q::CaptureRune}, {32, Q::CaptureRune}},
              33.1F,
              {Q::CaptureRune, Q::CaptureRune}},
             {"a quote outside the table has priority 0",
              {{0, Q::Hello}, {0.1F, Q::CaptureRune}},
              1.1F,
              {Q::CaptureRune}},
         }) {
        // Each case gets its own controller, so blocks and silences do not leak into the next one.
        auto& controller = *Engine::GameObject::Create("AutomaticMessages").AddComponent<AutomaticMessagesController>();
        // From here to the end of the loop body Step means this time step and hides the struct of
        // the same name.
        constexpr float Step = 0.02F;
        float now = 0;
        std::size_t next = 0;
        std::vector<QuoteId> heard;
        while (now < c.Until) {
            // Offers go in before the timers move. The half step absorbs the rounding error of the
            // summed float time, which could otherwise push an offer one step late.
            while (next < c.Offers.size() && c.Offers[next].At <= now + Step / 2) {
                controller.ToBuffer(7, c.Offers[next++].Quote);
            }
            // UpdateTimers can both drop expired blocks and add a new one, so the list is copied
            // before and after. If one entry leaves as another arrives the size stays equal, and
            // the comparison of the last entries still notices the new quote.
            const auto before = Said{controller}.Of(7);
            controller.UpdateTimers(Step);
            now += Step;
            const auto after = Said{controller}.Of(7);
            // A new block entry is a quote said in this step.
            if (after.size() > before.size() || (!after.empty() && (before.empty() || after.back() != before.back()))) {
                heard.push_back(after.back());
            }
        }
        EXPECT_EQ(heard, c.Said) << c.Name;
        Engine::Object::Destroy(&controller.gameObject());
    }
}

} // namespace
} // namespace VT
