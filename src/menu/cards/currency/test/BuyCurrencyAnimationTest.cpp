/*
 * Tests how BuyCurrencyAnimation splits an amount over its landings, and its timing, sounds,
 * shine, chest wait, skipping and registration per kind. The fixture supplies the flight under
 * test and moves time on with Frames and Seconds, so each check reads the state at a chosen
 * moment. Counts announced by the landing events collect in landed, while tests that pass their
 * own callbacks to Animate count landings themselves.
 */
#include "menu/cards/currency/test/CurrencyTesting.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

namespace VT::MainMenu::Testing {
namespace {

using DataContainers::PriceType;

// Gold and gem events feed one list, so the same expectations serve both currencies. A test that
// runs several flights has to clear it between them.
struct BuyCurrencyAnimationTest : CurrencyFixture {
    std::vector<int> landed;
    BuyCurrencyAnimationTest() {
        Flight().CoinFlyEnded += [this](int count, int) { landed.push_back(count); };
        Flight().GemFlyEnded += [this](int count, int) { landed.push_back(count); };
    }
};

// Landing k of n carries the initial count plus k * count / n, cut to a whole number, where n is
// the smaller of the count and the shard count. For 25 over 10 elements a step is 2.5, so the
// third landing reports 100 + 7. For 11 over 10 the ninth reports 109 and the last jumps to 111,
// so nothing is lost to truncation.
TEST_F(BuyCurrencyAnimationTest, EachLandingCarriesTheNextTruncatedStepAndTheLastTheFullAmount) {
    struct Case {
        int count;
        int shardCount;
        std::vector<int> landings; // above the initial 100
    };
    const Case cases[] = {
        {25, 10, {2, 5, 7, 10, 12, 15, 17, 20, 22, 25}},
        {9, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {10, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {11, 10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}},
        {0, 10, {}},
        {5, 0, {}},
    };
    for (PriceType type : {PriceType::Gold, PriceType::Gem}) {
        for (const Case& test : cases) {
            landed.clear();
            auto flight = Flight().CreateAnimation({0, 0}, Currency(type, test.shardCount), 100, test.count);
            EXPECT_EQ(flight.count, static_cast<int>(test.landings.size())) << test.count << "/" << test.shardCount;
            Flight().Animate(std::move(flight), false);
            // Counted before any time passes, so elements that are not visible yet are included.
            EXPECT_EQ(Elements(), static_cast<int>(test.landings.size())) << "all elements are made at once";
            // Longer than a whole flight: the elements appear within one second and each flies for
            // two thirds of one.
            Seconds(3);
            std::vector<int> expected;
            for (int step : test.landings) {
                expected.push_back(100 + step);
            }
            EXPECT_EQ(landed, expected) << test.count << "/" << test.shardCount;
            EXPECT_EQ(Elements(), 0) << "landed elements are destroyed";
        }
    }
}

// The end callback must still come for a count of zero, or a caller waiting for it would hang. The
// start sound belongs to the flight and plays once; the landing sound belongs to an element and
// does not play.
TEST_F(BuyCurrencyAnimationTest, AFlightOfNothingStartsAndEndsAtOnceAndLandsNothing) {
    std::vector<std::string> calls;
    Flight().Animate(
        PriceType::Gold, Flight().goldElementTemplate, {0, 0}, {100, 100}, 0, 0.0F,
        [&calls] { calls.push_back("start"); }, [&calls] { calls.push_back("landing"); },
        [&calls] { calls.push_back("end"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(Played("get_gold"), 1);
    EXPECT_EQ(Played("count_gold"), 0);
    EXPECT_TRUE(landed.empty());
}

TEST_F(BuyCurrencyAnimationTest, WithoutTheInterfaceSoundTableAFlightStillLandsSilently) {
    Engine::Object::Destroy(&UISound::Instance()->gameObject());
    // Gives the destruction a frame to take effect before the flight starts.
    Frames(1);
    ASSERT_EQ(UISound::Instance(), nullptr);
    Flight().Animate(Flight().CreateAnimation({0, 0}, Currency(PriceType::Gold, 3), 100, 3), false);
    Seconds(3);
    EXPECT_EQ(landed, (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(Played("get_gold") + Played("count_gold"), 0);
}

TEST_F(BuyCurrencyAnimationTest, ElementsAppearOverASecondFlyForTwoThirdsOfOneAndEachLandingSoundsAndShines) {
    int landings = 0;
    bool ended = false;
    Engine::Vector2 target{300, 200};
    auto flight = Flight().CreateAnimation({0, 0}, Currency(PriceType::Gold, 4), 1000, 4);
    // The end point is read every frame: the elements follow it.
    flight.to = [&target] { return target; };
    // The handler made by CreateAnimation is copied into the capture before the field is
    // overwritten, and is still called on each landing. Calling it through the field instead would
    // make the new handler call itself.
    flight.onEndFly = [&landings, onEndFly = flight.onEndFly] {
        ++landings;
        onEndFly();
    };
    flight.onEnd = [&ended] { ended = true; };
    Flight().Animate(std::move(flight), false);
    EXPECT_EQ(Played("get_gold"), 1);
    // Moved after the start, so the landing position below proves that the end point is not fixed
    // at launch.
    target = {-300, 50};

    // 0.02 s frames: the first element shows at once and lands 1 / 1.5 s later; the last shows at 0.75 s.
    Seconds(0.66);
    // 1 / 1.5 s is about 0.667 s, so the first landing falls between the checks at 0.66 s and 0.70
    // s.
    EXPECT_EQ(landings, 0);
    Seconds(0.04);
    EXPECT_EQ(landings, 1);
    EXPECT_EQ(Played("count_gold"), 1);
    Engine::Image* shine = Flight().goldShine.Get();
    // Half alpha fading out in half a second loses 0.02 per 0.02 s frame, so the tolerance allows
    // one frame of fading.
    EXPECT_NEAR(shine->color().a, 0.5F, 0.021F) << "the shine flashes to half";
    // The landed element is still a child here; it is not destroyed in the moment of landing.
    const Engine::Vector3 landedAt = Flight().transform().GetChild(0)->position();
    EXPECT_NEAR(landedAt.x, -300, 0.01F);
    EXPECT_NEAR(landedAt.y, 50, 0.01F);
    Seconds(0.7);
    EXPECT_EQ(landings, 4);
    EXPECT_TRUE(ended);
    EXPECT_EQ(Played("count_gold"), 4);
    EXPECT_EQ(landed.back(), 1004);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(shine->color().a, 0.0F) << "and fades out in half a second";
}

// The glow is raised to 0.5 only when its alpha is below 0.375. The three cases sit just under,
// exactly on and just over that limit, and the last two keep the alpha they had.
TEST_F(BuyCurrencyAnimationTest, AnElementLandsThePassAfterItsFlightReachesTheEndAndShinesOnlyADimGlow) {
    // Twice the speed in quarter-second frames: the flight reaches exactly 1 on the second frame.
    Flight().animationSpeed = 2.0F;
    Engine::Image* shine = Flight().goldShine.Get();
    struct Case {
        float alpha;
        float after;
    };
    for (const Case& test : {Case{0.37F, 0.5F}, Case{0.375F, 0.375F}, Case{0.38F, 0.38F}}) {
        int landings = 0;
        Flight().Animate(
            PriceType::Gold, Flight().goldElementTemplate, {0, 0}, {10, 10}, 1, 0.0F, nullptr,
            [&landings] { ++landings; }, nullptr);
        // Each frame advances the flight by 2 * 0.25 = 0.5, so two frames give exactly 1 with no
        // rounding error.
        Frames(2, 0.25);
        EXPECT_EQ(landings, 0) << "at the end, not yet landed";
        // A still frame: the shine does not fade, so the landing sees the alpha as set.
        shine->setColor(Engine::Color(1, 1, 1, test.alpha));
        // No time passes, yet the pass still runs and lands the element.
        Frames(1, 0.0);
        EXPECT_EQ(landings, 1);
        EXPECT_FLOAT_EQ(shine->color().a, test.after) << test.alpha;
        // A full second lets the element and the glow go before the next case sets its own alpha.
        Frames(4, 0.25);
    }
}

// Ten over five elements gives steps of 102, 104, 106, 108 and 110. The listener joins after one
// second, when at least the first element has landed. Gold has moved past 102 by then, whereas
// gems report 102 as the first step heard.
TEST_F(BuyCurrencyAnimationTest, GoldCountsEveryLandingWhileGemsCountOnlyTheHeardOnes) {
    // An instance of its own, whose landing events nobody follows until the flight is half-way.
    auto* own = Engine::GameObject::Create("Own").AddComponent<BuyCurrencyAnimation>();
    for (PriceType type : {PriceType::Gold, PriceType::Gem}) {
        std::vector<int> heard;
        own->Animate(own->CreateAnimation({0, 0}, Currency(type, 5), 100, 10), false);
        Seconds(1.0);
        // Nothing is subscribed yet; this only confirms that the list starts empty.
        ASSERT_TRUE(heard.empty());
        auto& event = type == PriceType::Gold ? own->CoinFlyEnded : own->GemFlyEnded;
        event += [&heard](int count, int) { heard.push_back(count); };
        Seconds(1.5);
        ASSERT_FALSE(heard.empty());
        if (type == PriceType::Gold) {
            EXPECT_GT(heard.front(), 102) << "gold's steps went on unheard";
            EXPECT_EQ(heard.back(), 110);
        } else {
            EXPECT_EQ(heard.front(), 102) << "gems' steps waited for a listener";
        }
        // The listener refers to heard, which ends with this pass of the loop, so it must not stay
        // subscribed.
        event.Clear();
    }
}

TEST_F(BuyCurrencyAnimationTest, EachCurrencyScalesByItsOwnCurveAndSounds) {
    // Each curve is flat, with equal start and end values, so the scale can be read at any moment
    // of the flight. The distinct values 2, 3 and 4 show which curve was used.
    Flight().goldScaleCurveRelative = Engine::AnimationCurve::Linear(0, 2, 1, 2);
    Flight().gemScaleCurveRelative = Engine::AnimationCurve::Linear(0, 3, 1, 3);
    Flight().questPointScaleCurveRelative = Engine::AnimationCurve::Linear(0, 4, 1, 4);
    struct Case {
        PriceType type;
        float scale;
        const char* start;
        const char* landing;
    };
    for (const Case& test :
         {Case{PriceType::Gold, 2, "get_gold", "count_gold"}, Case{PriceType::Gem, 3, "get_gems", "count_gems"},
          Case{PriceType::FREE, 4, "get_token", "count_token"}}) {
        // The gold template serves all three cases, so only the type can account for the differing
        // scale and sounds.
        Flight().Animate(test.type, Flight().goldElementTemplate, {0, 0}, {10, 10}, 1, 0.0F, nullptr, nullptr, nullptr);
        Frames(5);
        EXPECT_FLOAT_EQ(Flight().transform().GetChild(0)->localScale().x, test.scale) << test.start;
        EXPECT_EQ(Played(test.start), 1) << test.start;
        Seconds(1);
        EXPECT_EQ(Played(test.landing), 1) << test.landing;
    }
}

TEST_F(BuyCurrencyAnimationTest, AFlightWaitingOnTheChestStartsHalfASecondAfterItsReleaseShowingTheCounter) {
    bool released = false;
    // Stands in for the chest, so the test decides when it counts as released.
    Flight()._chestReleased = [&released] { return released; };
    int started = 0;
    auto flight = Flight().CreateAnimation({0, 0}, Currency(PriceType::Gold, 3), 3);
    flight.onStart = [&started] { ++started; };
    Flight().Animate(std::move(flight), true);
    // Longer than an ordinary flight takes, so a flight that ignored the chest would have started
    // and finished by now.
    Seconds(2);
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(Coins().IsShowing());
    released = true;
    // The checks at 0.4 s and 0.6 s after the release enclose the half-second delay.
    Seconds(0.4);
    EXPECT_EQ(started, 0);
    Seconds(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Coins().IsShowing());
    // This CreateAnimation call was given no initial count, so the counter has to take the balance
    // from elsewhere.
    EXPECT_EQ(Coins().Text()->text(), "1000") << "at the current balance";
}

TEST_F(BuyCurrencyAnimationTest, SkipCutsTheFlightShortLandingEveryElementLeftAtOnce) {
    int landings = 0;
    bool ended = false;
    Flight().Animate(
        PriceType::Gem, Flight().gemElementTemplate, {0, 0}, {10, 10}, 6, 0.0F, nullptr, [&landings] { ++landings; },
        [&ended] { ended = true; });
    // Six elements appear a sixth of a second apart, so at 0.1 s only the first is showing and
    // none has landed.
    Seconds(0.1);
    Flight().Skip = true;
    Frames(1);
    EXPECT_EQ(landings, 6);
    EXPECT_TRUE(ended);
    // The flag resets itself; left set, it would cut the next flight short as well.
    EXPECT_FALSE(Flight().Skip);
    // Landed elements remain for a moment, so their removal is checked a little later.
    Seconds(0.3);
    EXPECT_EQ(Elements(), 0);
}

TEST_F(BuyCurrencyAnimationTest, EachKindRegistersOnceAndTheBuyingHelperNeedsItsInstance) {
    // Created active with the default kind, so it meets the menu instance already registered: it
    // logs the error and leaves that one in place.
    auto& second = Engine::GameObject::Create("Second").AddComponent<BuyCurrencyAnimation>()->gameObject();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Duplicate instance of BuyCurrencyAnimation singleton!"));
    BuyCurrencyAnimation* menu = BuyCurrencyAnimation::Instance();
    EXPECT_NE(menu, second.GetComponent<BuyCurrencyAnimation>());
    EXPECT_EQ(BuyCurrencyAnimation::BattleInstance(), nullptr);
    Engine::GameObject& battle = AddBattleCurrencyFlight();
    EXPECT_EQ(BuyCurrencyAnimation::BattleInstance(), battle.GetComponent<BuyCurrencyAnimation>());
    EXPECT_EQ(BuyCurrencyAnimation::Instance(), menu) << "the battle's is an instance of its own kind";

    // Quest points and anything but gems and gold fly nothing through the helper.
    int started = 0;
    for (PriceType type : {PriceType::USD, PriceType::FREE}) {
        menu->AnimateCurrencyBuying(
            {0, 0}, type, 3, [&started] { ++started; }, nullptr, nullptr);
    }
    EXPECT_EQ(started, 0);
    menu->AnimateCurrencyBuying(
        {0, 0}, PriceType::Gem, 3, [&started] { ++started; }, nullptr, nullptr);
    EXPECT_EQ(started, 1);

    // Deactivating the registered instance empties its slot, and the duplicate does not move up
    // into it.
    menu->gameObject().SetActive(false);
    EXPECT_EQ(BuyCurrencyAnimation::Instance(), nullptr);
    // The call is made on a living component, yet it flies nothing because the helper asks for the
    // registered instance.
    second.GetComponent<BuyCurrencyAnimation>()->AnimateCurrencyBuying(
        {0, 0}, PriceType::Gem, 3, [&started] { ++started; }, nullptr, nullptr);
    EXPECT_EQ(started, 1) << "without a registered instance nothing flies";
}

TEST_F(BuyCurrencyAnimationTest, AnInstanceGoingAwayClearsOnlyItsOwnRegistration) {
    auto duplicate = [](BuyCurrencyInstanceType type) {
        Engine::GameObject& object = Engine::GameObject::Create("Duplicate");
        // Inactive while the kind is set, as in AddBattleCurrencyFlight; otherwise it would
        // register under the default kind.
        object.SetActive(false);
        auto* animation = object.AddComponent<BuyCurrencyAnimation>();
        animation->_instanceType = type;
        object.SetActive(true);
        return &object;
    };
    auto destroy = [this](Engine::GameObject* object) {
        Engine::Object::Destroy(object);
        // The registration is read only after a frame, when the destruction has taken effect.
        Frames(1);
    };
    BuyCurrencyAnimation* menu = BuyCurrencyAnimation::Instance();
    Engine::GameObject& battleObject = AddBattleCurrencyFlight();
    BuyCurrencyAnimation* battle = battleObject.GetComponent<BuyCurrencyAnimation>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(battle, nullptr);

    // A duplicate never registered leaves the registered instance of its kind.
    destroy(duplicate(BuyCurrencyInstanceType::MainMenu));
    EXPECT_EQ(BuyCurrencyAnimation::Instance(), menu);
    destroy(duplicate(BuyCurrencyInstanceType::Battle));
    EXPECT_EQ(BuyCurrencyAnimation::BattleInstance(), battle);

    // Each registered one clears its own slot and leaves the other kind's.
    battleObject.SetActive(false);
    EXPECT_EQ(BuyCurrencyAnimation::BattleInstance(), nullptr);
    EXPECT_EQ(BuyCurrencyAnimation::Instance(), menu);
    // Activating again registers again, so the battle slot is filled before the menu's is emptied.
    battleObject.SetActive(true);
    menu->gameObject().SetActive(false);
    EXPECT_EQ(BuyCurrencyAnimation::Instance(), nullptr);
    EXPECT_EQ(BuyCurrencyAnimation::BattleInstance(), battle);
}

} // namespace
} // namespace VT::MainMenu::Testing
