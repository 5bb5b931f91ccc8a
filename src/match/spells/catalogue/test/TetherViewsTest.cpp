/*
 * Drives a caster u1 and a target u2 through link and grapple throws and checks what the views on
 * client c2 record. A test steps the harness until a view has started or ended, then compares its
 * Shown list with the expected sequence of events. View state is read inside c2->Run. Two tests
 * skip the throw and drive a view or its chains directly, to isolate a timeout and a delay.
 */
#include "HomingFixture.h"

#include "engine/core/Object.h"
#include "match/spells/catalogue/GrappleProjectileModel.h"
#include "match/spells/catalogue/LinkModel.h"
#include "match/spells/catalogue/TetherViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::HomingTest {
namespace {

using namespace Gameplay::Abilities;

// u1 throws from the origin at u2, 6 ahead; what c2's views show.
struct TetherViewsTest : HomingFixture {
    void StartThrow(const std::string& card) {
        StartWith(card);
        Teleport("u1", {0, 0, 0});
        Teleport("u2", {0, 0, 6});
        CastFromU1(card, {0, 0, 6});
    }
    // c2's view that has started.
    template <class View> View* StartedOnC2() {
        // A view counts as started once its Shown list has an entry. If none has one within 30
        // steps the result stays null, so callers assert on it before use.
        View* started = nullptr;
        harness->StepUntil(
            [&] {
                started = c2->Run([&]() -> View* {
                    for (View* view : Engine::Object::FindObjectsOfType<View>(true)) {
                        if (!view->Shown.empty()) {
                            return view;
                        }
                    }
                    return nullptr;
                });
                return started != nullptr;
            },
            30);
        return started;
    }
    // Returns a copy, so the comparison works on a snapshot that later steps do not alter.
    template <class View> std::vector<std::string> ShownOn(View* view) {
        return c2->Run([&] { return view->Shown; });
    }
};

TEST_F(TetherViewsTest, ALinkViewShowsTheFlightTheCatchAndTheEndAndItsChainsAppearOnlyAfterTheirDelay) {
    StartThrow(LinkCard);
    LinkView* view = StartedOnC2<LinkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(c2->Run([&] { return view->ChainsShown(); })) << "not yet: 0.05 s after switching on";
    harness->Step(1);
    EXPECT_TRUE(c2->Run([&] { return view->ChainsShown() && view->IsActive(); }));
    // The wait gives up after 40 steps without failing by itself; a view that never ended is
    // caught below by the missing "end".
    harness->StepUntil([&] { return !c2->Run([&] { return view->IsActive(); }); }, 40);
    // The caster's animator hears the catch.
    const std::vector<std::string> shown = {"start", "impact", "trigger LinkStartGet", "end"};
    EXPECT_EQ(ShownOn(view), shown);
    EXPECT_FALSE(c2->Run([&] { return view->ChainsShown(); }));
}

TEST_F(TetherViewsTest, AGrappleViewShowsTheThrowTheAnchorAndTheEnd) {
    StartThrow(GrappleCard);
    GrappleView* view = StartedOnC2<GrappleView>();
    ASSERT_NE(view, nullptr);
    harness->StepUntil([&] { return !c2->Run([&] { return view->IsActive(); }); }, 40);
    // The caster's animator hears the catch and the pull.
    const std::vector<std::string> shown = {"start", "impact", "trigger LinkStartGet", "trigger Blink", "end"};
    EXPECT_EQ(ShownOn(view), shown);
}

TEST_F(TetherViewsTest, AViewWhoseModelNeverFinishesEndsItself7SecondsAfterTheStart) {
    StartWith(LinkCard);
    LinkView* view = c2->Run([&] { return Engine::Object::FindObjectsOfType<LinkView>(true).front(); });
    // A start that reached this client only.
    c2->Run([&] { view->_link->OnProjectileShoot.Invoke(CastData{{0, 0, 0}, {0, 0, 10}, {}}); });
    // Brackets the timeout: after 69 steps the view must still be active, after 71 it must not,
    // which fits 7 seconds at 0.1 s a step.
    harness->Step(69);
    EXPECT_TRUE(c2->Run([&] { return view->IsActive(); }));
    harness->Step(2);
    EXPECT_FALSE(c2->Run([&] { return view->IsActive(); }));
    const std::vector<std::string> shown = {"start", "end"};
    EXPECT_EQ(ShownOn(view), shown);
}

TEST_F(TetherViewsTest, SwitchingTheChainsOffWithinTheirDelayKeepsThemHidden) {
    StartWith(LinkCard);
    LinkView* view = c2->Run([&] { return Engine::Object::FindObjectsOfType<LinkView>(true).front(); });
    LinkChain chain(nullptr, nullptr, view->_chains);
    // All three switches happen in one Run with no step between them, so the last "off" has to
    // cancel the pending "on".
    c2->Run([&] {
        chain.SetEnabled(false);
        chain.SetEnabled(true);
        chain.SetEnabled(false);
    });
    // One step is enough for chains to appear in the first link test, so after two a leftover
    // switch-on would show.
    harness->Step(2);
    EXPECT_FALSE(c2->Run([&] { return view->ChainsShown(); }));
    // Shows that the same chain can still appear, so the hidden result above came from switching
    // it off.
    c2->Run([&] { chain.SetEnabled(true); });
    harness->Step(2);
    EXPECT_TRUE(c2->Run([&] { return view->ChainsShown(); }));
}

} // namespace
} // namespace VT::HomingTest
