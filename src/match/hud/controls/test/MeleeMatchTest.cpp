// The melee button and the bars' melee marks on the battle scene a client builds.
#include "match/hud/controls/test/AimMatch.h"

#include "match/session/TauntEvents.h"

#include <gtest/gtest.h>

namespace VT::Hud::AimTest {
namespace {

// Follows one reload from swing to swing: fill, pop, then a replay. The reload length comes from
// the local player's own model, so the waits scale with it instead of assuming a duration.
TEST_F(AimMatchTest, AnAcceptedSwingPlaysTheReloadFillThenPopsTheOutlinesAndGreysTheStaffMeanwhile) {
    const Vector2 at = PointOf(MeleeButtonName);
    const auto button = [] { return Engine::Object::FindObjectOfType<MeleeButton>(); };
    const float reload = client->World->Run(
        [] { return Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->FullReloadTime(); });
    // A tap: press and release at the same point, with no drag between them.
    const auto swing = [&] {
        finger->Press(at);
        finger->Release();
    };
    swing();
    client->World->Run([&] {
        const MeleeButton& b = *button();
        EXPECT_TRUE(b.IsFilling());
        EXPECT_TRUE(b._frameFillingImage->enabled());
        EXPECT_FALSE(b.StaffEnabled());
        ExpectColor(b._staffImage->color(), b._disabledColor, "staff while filling");
    });
    // Linear over the reload.
    const double started = client->World->Run([] { return Engine::Time::time(); });
    // Waits on the client's clock rather than on a number of frames. The wait ends on the first
    // step at or past the half, so the fill may be a little over 0.5; the tolerance of 0.08 takes
    // in that overshoot.
    StepUntil([&] { return client->World->Run([] { return Engine::Time::time(); }) >= started + reload / 2; }, 100);
    EXPECT_NEAR(client->World->Run([&] { return button()->_frameFillingImage->fillAmount(); }), 0.5F, 0.08F);
    // The extra 0.1 s lands just after the fill ends but still inside the pop, so the outline is
    // caught between scale 1 and PopScale. A pop shorter than that margin would already be over
    // here.
    StepUntil([&] { return client->World->Run([] { return Engine::Time::time(); }) >= started + reload + 0.1; }, 100);
    client->World->Run([&] {
        const MeleeButton& b = *button();
        EXPECT_FALSE(b.IsFilling());
        EXPECT_FALSE(b._frameFillingImage->enabled());
        EXPECT_TRUE(b.StaffEnabled());
        ExpectColor(b._staffImage->color(), b._enabledColor, "staff after the reload");
        // The pop has begun.
        EXPECT_GT(b._frameOutlineImage->transform().localScale().x, 1.0F);
        EXPECT_LT(b._frameOutlineImage->transform().localScale().x, MeleeButton::PopScale);
        EXPECT_GT(b._staffGlowImage->color().a, 0.0F);
    });
    // The cast drops the fraction of a frame, and the two added frames carry the clock past the
    // end of the pop. A pop of 12.5 frames, for example, is cut to 12 and stepped as 14.
    Step(static_cast<int>(MeleeButton::PopDuration / Frame()) + 2);
    client->World->Run([&] {
        const MeleeButton& b = *button();
        // Both outlines finish enlarged but invisible, so the scale stays at PopScale until
        // something resets it. The replay below depends on that reset.
        for (const Engine::Image* outline : {b._frameOutlineImage.Get(), b._staffOutlineImage.Get()}) {
            EXPECT_NEAR(outline->transform().localScale().x, MeleeButton::PopScale, 1e-3F);
            EXPECT_NEAR(outline->color().a, 0, 1e-3F);
        }
        EXPECT_NEAR(b._staffGlowImage->color().a, 0, 1e-3F);
    });
    // The next swing replays it from the start.
    swing();
    Step(1);
    client->World->Run([&] {
        const MeleeButton& b = *button();
        EXPECT_TRUE(b.IsFilling());
        // One frame into the reload the fill must be near zero; a fill resumed from a later point
        // would read higher.
        EXPECT_LT(b._frameFillingImage->fillAmount(), 0.2F);
        // The earlier pop left this outline at PopScale, so a scale of 1 proves that the new swing
        // put it back.
        EXPECT_NEAR(b._frameOutlineImage->transform().localScale().x, 1, 1e-3F);
    });
}

// The scale must fall by an equal amount per frame, stop at the floor, and return to 1 without
// easing.
TEST_F(AimMatchTest, AHeldMeleeButtonShrinksItsIconToItsFloorAndTheReleaseSnapsItBack) {
    const Vector2 at = PointOf(MeleeButtonName);
    const auto scale = [&] {
        return client->World->Run(
            [] { return Engine::Object::FindObjectOfType<MeleeButton>()->_comingTransform->localScale().x; });
    };
    // 1.5 a second, a frame at a time from the press's frame: two steps above the floor, then on it and no lower.
    const float step = MeleeButton::IconShrinkSpeed * static_cast<float>(Frame());
    finger->Press(at);
    EXPECT_NEAR(scale(), 1 - step, 1e-4F);
    Step(1);
    EXPECT_NEAR(scale(), 1 - 2 * step, 1e-4F);
    Step(1);
    EXPECT_FLOAT_EQ(scale(), MeleeButton::PressedIconScale);
    Step(1);
    EXPECT_FLOAT_EQ(scale(), MeleeButton::PressedIconScale);
    finger->Release();
    // Only one frame is allowed for the return, so a gradual one would fail.
    Step(1);
    EXPECT_FLOAT_EQ(scale(), 1.0F);
}

// A swing is detected by its reload: CanAttack turns false after one. It stays true in the cases
// without health, so it tells whether a swing happened, not whether the player is alive.
TEST_F(AimMatchTest, APressWithNoHealthLeftShowsNoRangeAndSwingsNothing) {
    const Vector2 at = PointOf(MeleeButtonName);
    // What this client knows of its health: none left, and a step either side.
    for (const auto& [health, shows] : {std::pair{-1, false}, std::pair{0, false}, std::pair{1, true}}) {
        // The init-capture copies the value, since a structured binding cannot be captured by name
        // before C++20.
        client->World->Run([health = health] {
            dynamic_cast<Gameplay::Model::DamageAgent*>(Player::My()->DamageAgent.Get())->RemainHealth = health;
        });
        finger->Press(at);
        // The circle is checked between press and release, while the finger still holds the
        // button.
        EXPECT_EQ(client->World->Run([] { return Preview().AbilityCircleShown(); }), shows) << health;
        finger->Release();
        EXPECT_EQ(client->World->Run(
                      [] { return !Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->CanAttack(); }),
                  shows)
            << health << ": the release swings";
        Step(40);
    }
}

// Blocking comes first and unblocking second, so the second pass proves that each effect is
// undone. IsBlock sets the state when given an argument and reads it when given none.
TEST_F(AimMatchTest, ABlockedMeleeButtonShowsItsShadowsAndLetsTouchesThrough) {
    for (const bool blocked : {true, false}) {
        client->World->Run([&] {
            MeleeButton& b = *Engine::Object::FindObjectOfType<MeleeButton>();
            b.IsBlock(blocked);
            EXPECT_EQ(b.IsBlock(), blocked);
            EXPECT_EQ(b._shadow->activeSelf(), blocked);
            EXPECT_EQ(b._ShadowStaff->activeSelf(), blocked);
            // A canvas group that does not block raycasts lets a touch reach whatever lies beneath
            // it.
            EXPECT_EQ(b.GetComponent<Engine::CanvasGroup>()->blocksRaycasts(), !blocked);
        });
    }
}

// Takes one mark through its looks in order: dark, marked, attacked, and marked again.
TEST_F(AimMatchTest, TheBotsBarMarkLightsWhileItIsTheClosestAndShowsTheAttackedLookForItsTimeAfterAHit) {
    // The bot's object in the server world is not the one the client shows, so the net id is what
    // matches it to the client's mark.
    const std::uint32_t bot = server->World->Run([] { return Bot()->AsNetId(); });
    // Searches afresh on each call and gives null until the client has made the mark. The
    // assertion that follows is what allows the later calls to be dereferenced.
    const auto mark = [bot]() -> MeleeTargetMark* {
        for (MeleeTargetMark* each : MeleeTargetMarksController::MeleeTargetMarks()) {
            if (each->TargetId == bot) {
                return each;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return client->World->Run([&] { return mark() != nullptr; }); }, 100));
    client->World->Run([&] {
        EXPECT_FALSE(mark()->Lit());
        ExpectColor(mark()->_targetMarks.front()->color(), mark()->_unmarkedColor, "dark");
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            // Repeated before each check, so the bot's placement is renewed while frames pass.
            BotAhead(1);
            return client->World->Run([&] { return mark()->IsMarked(); });
        },
        100));
    client->World->Run([&] {
        ExpectColor(mark()->_targetMarks.front()->color(), mark()->_markedColor, "marked");
        EXPECT_EQ(mark()->_targetMarks.front()->sprite(), mark()->_aimmed);
    });
    const Vector2 at = PointOf(MeleeButtonName);
    finger->Press(at);
    finger->Release();
    ASSERT_TRUE(StepUntil(
        [&] {
            BotAhead(1);
            return client->World->Run([&] { return mark()->IsAttacked(); });
        },
        100));
    // Taken when the attacked look is first seen, which can be slightly after it began. The
    // margins of 0.1 s below leave room for that delay.
    const double hit = client->World->Run([] { return Engine::Time::time(); });
    // Waits until the given time after the hit, then reads the mark. Calls must go from earlier to
    // later times, because the clock does not run back.
    const auto attackedAt = [&](double after) {
        StepUntil([&] { return client->World->Run([] { return Engine::Time::time(); }) >= hit + after; }, 100);
        return client->World->Run([&] { return mark()->IsAttacked(); });
    };
    client->World->Run([&] { EXPECT_EQ(mark()->_targetMarks.front()->sprite(), mark()->_attacked); });
    EXPECT_TRUE(attackedAt(MeleeTargetMark::AttackedDuration - 0.1));
    EXPECT_FALSE(attackedAt(MeleeTargetMark::AttackedDuration + 0.1));
    client->World->Run([&] { EXPECT_EQ(mark()->_targetMarks.front()->sprite(), mark()->_aimmed); });
}

// The begin event of the local player sets the button unavailable, and the event for the end of
// the opening clears it.
TEST_F(AimMatchTest, ATauntOfTheLocalPlayerMakesMeleeUnavailableUntilItsOpeningHasPlayed) {
    const Vector2 at = PointOf(MeleeButtonName);
    // Steps one frame before reading, so the button has had an update since the event.
    const auto state = [&] {
        Step(1);
        return client->World->Run([] {
            const MeleeButton& b = *Engine::Object::FindObjectOfType<MeleeButton>();
            return std::pair{b.Unavailable, b.StaffEnabled()};
        });
    };
    const auto canSwing = [&] {
        return client->World->Run(
            [] { return Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->CanAttack(); });
    };
    // Another avatar's taunt leaves the button as it is.
    client->World->Run([] {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player != Player::My()) {
                TauntEvents::OnTauntBegin().Invoke(player);
            }
        }
    });
    EXPECT_EQ(state(), (std::pair{false, true}));
    // Held across frames, and a release then only tells why it does not swing.
    client->World->Run([] { TauntEvents::OnTauntBegin().Invoke(Player::My()); });
    EXPECT_EQ(state(), (std::pair{true, false}));
    Step(5);
    EXPECT_EQ(state(), (std::pair{true, false}));
    finger->Press(at);
    finger->Release();
    // Still able to attack means that the tap started no reload, so nothing was swung.
    EXPECT_TRUE(canSwing());
    client->World->Run([] { TauntEvents::OnTauntBeginEnded().Invoke(Player::My()); });
    EXPECT_EQ(state(), (std::pair{false, true}));
    finger->Press(at);
    finger->Release();
    // The same tap now swings, and the running reload makes CanAttack false.
    EXPECT_FALSE(canSwing());
}

} // namespace
} // namespace VT::Hud::AimTest
