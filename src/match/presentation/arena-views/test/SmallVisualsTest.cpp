// The arena's small visual components on their own objects, stepped at 60 frames a second.
#include "match/presentation/arena-views/SmallVisuals.h"
#include "match/presentation/arena-views/BlizzardEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/testing/WorldHarness.h"
#include "engine/time/Time.h"
#include "match/arena/BaseLava.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace VT {
namespace {

using Engine::Vector3;

// The tests share one server peer. Objects are built and read inside Run, while frames pass in
// harness.Step between those calls, so nothing moves while a lambda is setting things up.
struct SmallVisualsTest : ::testing::Test {
    Engine::Testing::WorldHarness harness;
    // Initialised from harness, so harness must stay declared above it.
    Engine::Testing::Peer* world = &harness.StartServer();

    // Runs the call in the peer's world and hands its result back with its own type, so a lambda
    // can return a pointer or a tuple to the test body.
    template <class F> decltype(auto) Run(F&& call) { return world->Run(std::forward<F>(call)); }
};

// Four cases pin the rule down: an absent key and 1 leave the object active, while 0 and 2 hide
// it. The 2 shows that the test is for exactly 1, not for any non-zero value.
TEST_F(SmallVisualsTest, ASettingHidesItsObjectUnlessItIsOneOrNeverSet) {
    constexpr const char* Key = "SmallVisualsTestSetting";
    for (const std::optional<int> value :
         {std::optional<int>{}, std::optional<int>{1}, std::optional<int>{0}, std::optional<int>{2}}) {
        SCOPED_TRACE(value ? std::to_string(*value) : "absent");
        Engine::GameObject* object = Run([&] {
            if (value) {
                Engine::PlayerPrefs::SetInt(Key, *value);
            } else {
                // The absent case has to delete the key, since a value left under it earlier would
                // otherwise decide the result.
                Engine::PlayerPrefs::DeleteKey(Key);
            }
            Engine::GameObject& made = Engine::GameObject::Create("Decoration");
            // The object is inactive while the component is added and given its key, so the
            // component first becomes active with the key already in place.
            made.SetActive(false);
            made.AddComponent<TurnOffOnSetting>()->SettingKey = Key;
            made.SetActive(true);
            return &made;
        });
        harness.Step(2);
        EXPECT_EQ(Run([&] { return object->activeSelf(); }), !value || *value == 1);
    }
}

// Each case puts the mover at a chosen distance and counts how often it ends. Ending needs both a
// distance strictly below the threshold and DestroyOnReach: exactly 0.5 does not end, 0.499 does,
// and 0.2 without the flag does not.
TEST_F(SmallVisualsTest, AFlightEndsOnlyCloserThanItsDistanceAndOnlyWhenItGivesUpItsTarget) {
    struct Case {
        const char* name;
        // The distance at which the case places the mover. The threshold is not set by the test,
        // so it is the component's own default that is measured.
        float stopAt;
        bool destroyOnReach;
        // Covers two results at once: the end event fires and the target is dropped, or neither
        // happens.
        bool ends;
    };
    // The mover stops 0.5 short of the target: it flies at 10 per second for 1 s towards a target 10.5 away,
    // then the target sits on the threshold, a step inside or a step outside.
    for (const Case c :
         {Case{"on the distance", 0.5F, true, false}, Case{"just inside", 0.499F, true, true},
          Case{"just outside", 0.501F, true, false}, Case{"inside without giving up", 0.2F, false, false}}) {
        SCOPED_TRACE(c.name);
        auto* mover = Run([&] {
            Engine::GameObject& target = Engine::GameObject::Create("Target");
            Engine::GameObject& object = Engine::GameObject::Create("Spark");
            object.SetActive(false);
            auto* made = object.AddComponent<MoveToTransform>();
            made->Target = &target.transform();
            made->DestroyOnReach = c.destroyOnReach;
            object.SetActive(true);
            return made;
        });
        int ends = 0;
        Run([&] {
            // Subscribed before the first frame, so an end on that very frame is counted too.
            mover->OnEnd.Subscribe([&ends] { ++ends; });
            // Placed so that the target is exactly stopAt away, facing it.
            mover->transform().setPosition({0, 0, -c.stopAt});
            // With no speed the mover stays where it was put, so the distance is stopAt in each of
            // the three frames. Both objects were created at the origin, so this placing must also
            // come before any frame, or the first check would measure a distance of 0.
            mover->Speed = 0;
        });
        harness.Step(3);
        // Three frames inside the threshold must still give one event, not three.
        EXPECT_EQ(ends, c.ends ? 1 : 0);
        // Dropping the target goes with the end, so a mover that has not ended must still hold it.
        EXPECT_EQ(Run([&] { return mover->Target.Get() == nullptr; }), c.ends);
        // The mover sits at negative z and the target at the origin, so facing it means a forward
        // of +z, before and after an end alike.
        EXPECT_NEAR(Run([&] { return mover->transform().forward().z; }), 1.0F, 1e-4F) << "it faces the target";
    }
}

// Mover and target share the origin, so the vector between them is zero and gives no heading. The
// rotation must then be kept, not reset.
TEST_F(SmallVisualsTest, AMoverOnItsTargetKeepsItsHeading) {
    auto* mover = Run([] {
        Engine::GameObject& target = Engine::GameObject::Create("Target");
        Engine::GameObject& object = Engine::GameObject::Create("Spark");
        // A yaw of 90 turns forward onto +x. That differs from the default +z, so a reset to the
        // default would show up.
        object.transform().setEulerAngles({0, 90, 0});
        auto* made = object.AddComponent<MoveToTransform>();
        made->Target = &target.transform();
        return made;
    });
    harness.Step(2);
    EXPECT_NEAR(Run([&] { return mover->transform().forward().x; }), 1.0F, 1e-4F) << "no direction to face";
}

// Checks the flight halfway and again long after arrival, against a target 3 units away along x.
TEST_F(SmallVisualsTest, AMoverFliesAtItsSpeedWithoutOvershooting) {
    auto* mover = Run([&] {
        Engine::GameObject& target = Engine::GameObject::Create("Target");
        target.transform().setPosition({3, 0, 0});
        Engine::GameObject& object = Engine::GameObject::Create("Spark");
        auto* made = object.AddComponent<MoveToTransform>();
        made->Target = &target.transform();
        made->Speed = 6;
        return made;
    });
    harness.Step(15);
    // 15 frames are 0.25 s, which at 6 per second is 1.5 units. One frame covers 0.1, so the
    // tolerance of 0.11 allows for one frame more or less.
    EXPECT_NEAR(Run([&] { return mover->transform().position().x; }), 1.5F, 0.11F);
    harness.Step(60);
    // After 75 frames the mover could have covered 7.5 units, so resting at 3 shows that its last
    // move is cut to the distance left.
    EXPECT_NEAR(Run([&] { return mover->transform().position().x; }), 3.0F, 1e-5F);
}

// Three independent objects run side by side: a bob along z, the same component with its default
// offset, and a spin about y.
TEST_F(SmallVisualsTest, TheBobAndTheSpinFollowGameTimeAndAZeroOffsetNeverMoves) {
    auto [bob, still, spin] = Run([] {
        Engine::GameObject& a = Engine::GameObject::Create("Bob");
        a.transform().setLocalPosition({1, 2, 3});
        // The offset is the bob's amplitude, so z swings between 2.5 and 3.5 around its starting
        // 3. The second object keeps the default and has to stay put.
        a.AddComponent<MoveOverTime>()->_offset = 0.5F;
        Engine::GameObject& b = Engine::GameObject::Create("Still");
        b.transform().setLocalPosition({1, 2, 3});
        b.AddComponent<MoveOverTime>();
        Engine::GameObject& c = Engine::GameObject::Create("Spin");
        c.AddComponent<RotateOverTime>()->_rotationSpeed = 30;
        return std::tuple{&a, &b, &c};
    });
    // Stepping frame by frame lets each check read the same game time that the bob has just used,
    // instead of a time worked out from the frame count.
    for (int frame = 0; frame < 30; ++frame) {
        harness.Step(1);
        Run([&] {
            // At a time of 0.1, for example, this is 3 + 0.5 * sin(0.5), about 3.24.
            const float expected = 3 + 0.5F * std::sin(Engine::Time::time() * 5);
            EXPECT_NEAR(bob->transform().localPosition().z, expected, 1e-4F);
            EXPECT_FLOAT_EQ(bob->transform().localPosition().x, 1);
            EXPECT_EQ(still->transform().localPosition(), Vector3(1, 2, 3));
        });
    }
    // 30 frames are 0.5 s, so 30 degrees per second gives 15. One frame turns 0.5 degrees, ten
    // times the tolerance, so even a single missed frame fails.
    EXPECT_NEAR(Run([&] { return spin->transform().eulerAngles().y; }), 15.0F, 0.05F);
}

// The two components differ in when they take hold: the height is free until RememberYPosition is
// called, while the rotation is held from the start.
TEST_F(SmallVisualsTest, AHeightIsHeldOnlyOnceRememberedAndARotationAlways) {
    auto [held, locked, parent] = Run([] {
        Engine::GameObject& a = Engine::GameObject::Create("Mark");
        a.transform().setPosition({0, 1, 0});
        auto* keep = a.AddComponent<KeepYPosition>();
        Engine::GameObject& p = Engine::GameObject::Create("Spinner");
        Engine::GameObject& b = Engine::GameObject::Create("Shadow");
        b.transform().SetParent(&p.transform(), false);
        b.AddComponent<LockRotation>();
        return std::tuple{keep, &b, &p};
    });
    harness.Step(2);
    Run([&] {
        held->transform().setPosition({0, 4, 0});
        // Without the lock the child would turn with its parent and face +x. The later check wants
        // its forward still on +z.
        parent->transform().setEulerAngles({0, 90, 0});
    });
    harness.Step(2);
    Run([&] {
        EXPECT_FLOAT_EQ(held->transform().position().y, 4) << "free before it remembers";
        // The height remembered is the one at the moment of the call, 4, not the 1 it was created
        // at.
        held->RememberYPosition();
        held->transform().setPosition({2, 7, 3});
        EXPECT_NEAR(locked->transform().forward().z, 1, 1e-4F) << "its world rotation, not its parent's";
    });
    harness.Step(2);
    // Just the height is put back: y returns from 7 to 4, while the new x of 2 and z of 3 stay.
    Run([&] { EXPECT_EQ(held->transform().position(), Vector3(2, 4, 3)); });
}

// The multiplier is applied once, to the intensity the light has on activation: 2 * 1.5 = 3. A
// second application would give 4.5, and the five frames leave time for one to show.
TEST_F(SmallVisualsTest, ALightIsScaledOnceOnCreation) {
    auto* light = Run([] {
        Engine::GameObject& object = Engine::GameObject::Create("Light");
        object.SetActive(false);
        auto* made = object.AddComponent<Engine::Light>();
        // Set before the object is activated, because the scaling starts from the value found
        // then.
        made->setIntensity(2);
        object.AddComponent<LightIntensityChanger>()->_multiplier = 1.5F;
        object.SetActive(true);
        return made;
    });
    harness.Step(5);
    EXPECT_FLOAT_EQ(Run([&] { return light->intensity(); }), 3.0F);
}

// A zone whose height the test sets, with a follower of each kind on one renderer.
struct ZoneFollowers {
    // Setting its Position is how a test moves the zone that the three followers read.
    JustLava* lava = nullptr;
    MaterialColorAlphaPropertyChanger* alpha = nullptr;
    MaterialColorBrightnessPropertyChanger* brightness = nullptr;
    MaterialFloatPropertyChanger* value = nullptr;
    // Kept so that the test can tell the renderer's own material from the one it was given.
    std::shared_ptr<Engine::Material> shared;
};

// The zone is put at height 0.5, halfway along each linear curve, so the expected values are the
// midpoints: 0.5 for the alpha, 1.5 for the brightness factor and 4 for the float.
TEST_F(SmallVisualsTest, ZoneFollowersWriteTheirCurvesAtTheZonesHeightAndTheBrightnessStaysOpaque) {
    const ZoneFollowers made = Run([] {
        ZoneFollowers f;
        Engine::GameObject& zone = Engine::GameObject::Create("Zone");
        f.lava = zone.AddComponent<JustLava>();
        Engine::GameObject& object = Engine::GameObject::Create("Lava");
        // Activation comes after the zone, property names and curves are set, so no follower
        // starts half configured.
        object.SetActive(false);
        f.shared = std::make_shared<Engine::Material>("Default", "Lava");
        // The alpha follower reads this colour on creation and replaces just its alpha: 0.9
        // becomes 0.5 while red stays 0.2.
        f.shared->SetColor("_Rim", {0.2F, 0.4F, 0.6F, 0.9F});
        object.AddComponent<Engine::MeshRenderer>()->setSharedMaterial(f.shared);
        f.alpha = object.AddComponent<MaterialColorAlphaPropertyChanger>();
        f.alpha->_baseLava = f.lava;
        f.alpha->_propertyName = "_Rim";
        f.alpha->Alpha = Engine::AnimationCurve::Linear(0, 0.2F, 1, 0.8F);
        f.brightness = object.AddComponent<MaterialColorBrightnessPropertyChanger>();
        f.brightness->_baseLava = f.lava;
        f.brightness->_propertyName = "_Emission";
        // The alpha of 0.3 is there to be ignored. The brightness scales red, green and blue, and
        // the result is written opaque.
        f.brightness->_baseColor = {0.5F, 0.25F, 1.0F, 0.3F};
        f.brightness->Brightness = Engine::AnimationCurve::Linear(0, 1, 1, 2);
        f.value = object.AddComponent<MaterialFloatPropertyChanger>();
        f.value->_baseLava = f.lava;
        f.value->_propertyName = "_Glow";
        f.value->FloatValues = Engine::AnimationCurve::Linear(0, 3, 1, 5);
        object.SetActive(true);
        return f;
    });
    Run([&] { made.lava->Position(0.5F); });
    // Several frames pass before the read, so the test does not demand that the followers write in
    // the frame of the move.
    harness.Step(10);
    Run([&] {
        const auto own = made.brightness->MaterialInstance();
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, made.shared) << "the renderer's own instance";
        const Engine::Color rim = own->GetColor("_Rim");
        EXPECT_FLOAT_EQ(rim.a, 0.5F);
        EXPECT_FLOAT_EQ(rim.r, 0.2F) << "the colour read on creation";
        const Engine::Color emission = own->GetColor("_Emission");
        // 0.5 * 1.5. Blue comes to 1.0 * 1.5 = 1.5, which shows that a result above 1 is not
        // clamped.
        EXPECT_FLOAT_EQ(emission.r, 0.75F);
        EXPECT_FLOAT_EQ(emission.b, 1.5F);
        EXPECT_FLOAT_EQ(emission.a, 1.0F) << "opaque whatever the base colour and the curve say";
        EXPECT_FLOAT_EQ(own->GetFloat("_Glow"), 4.0F);
        EXPECT_FALSE(made.shared->HasColor("_Emission")) << "the shared material is left alone";
    });
}

// The follower has a property name but no zone to read a height from, so even after ten frames the
// property must not exist on the material.
TEST_F(SmallVisualsTest, AFollowerWithoutAZoneNeverWrites) {
    auto* material = Run([] {
        Engine::GameObject& object = Engine::GameObject::Create("Lava");
        object.SetActive(false);
        auto* renderer = object.AddComponent<Engine::MeshRenderer>();
        renderer->setSharedMaterial(std::make_shared<Engine::Material>());
        auto* value = object.AddComponent<MaterialFloatPropertyChanger>();
        value->_propertyName = "_Glow";
        object.SetActive(true);
        // This is the renderer's own instance, where a follower would write. The raw pointer is
        // used after the call, so the test relies on the renderer to keep that instance alive.
        return renderer->material().get();
    });
    harness.Step(10);
    EXPECT_FALSE(Run([&] { return material->HasFloat("_Glow"); }));
}

// The animator writes to the very material it is given, so the test can read the result through
// its own pointer. The first frame writes the default, white, and a changed colour has arrived
// after the next frame.
TEST_F(SmallVisualsTest, AnAnimatedEmissionReachesItsMaterialEveryFrame) {
    auto material = std::make_shared<Engine::Material>();
    auto* animator = Run([&] {
        auto* made = Engine::GameObject::Create("Glow").AddComponent<MaterialAnimator>();
        made->material = material;
        return made;
    });
    harness.Step(1);
    EXPECT_EQ(material->GetColor(MaterialAnimator::EmissionColorProperty), Engine::Color::white);
    Run([&] { animator->EmissionColor = {0.1F, 0.2F, 0.3F, 1}; });
    harness.Step(1);
    EXPECT_EQ(material->GetColor(MaterialAnimator::EmissionColorProperty), Engine::Color(0.1F, 0.2F, 0.3F, 1));
}

// Plain pointers into the world, owning nothing: they hold as long as the objects they name have
// not been destroyed.
struct Blizzard {
    JustLava* lava = nullptr;
    BlizzardEffects* effects = nullptr;
    Engine::Renderer* renderer = nullptr;
    Engine::ParticleSystem* volume = nullptr;
    Engine::GameObject* snowfall = nullptr;
    Engine::GameObject* fog = nullptr;
};

// Builds a zone with a blizzard that is ready to start. Call it inside Run. The zone stays
// inactive until every field is filled, because activating it registers the instance, writes the
// elements' start values and decides on the fog.
Blizzard MakeBlizzard(int quality) {
    // Set before the zone is activated, since the fog is decided from the quality at that moment.
    Engine::QualitySettings::SetQualityLevel(quality);
    Blizzard b;
    Engine::GameObject& zone = Engine::GameObject::Create("Zone");
    zone.SetActive(false);
    b.lava = zone.AddComponent<JustLava>();
    Engine::GameObject& ring = Engine::GameObject::Create("Ring");
    b.renderer = ring.AddComponent<Engine::MeshRenderer>();
    b.renderer->setSharedMaterial(std::make_shared<Engine::Material>());
    Engine::GameObject& volume = Engine::GameObject::Create("Volume");
    volume.SetActive(false);
    b.volume = volume.AddComponent<Engine::ParticleSystem>();
    // Cleared while the object is inactive. Otherwise the volume could start playing on
    // activation, and isPlaying would say nothing about the blizzard.
    b.volume->main().playOnAwake = false;
    volume.SetActive(true);
    b.snowfall = &Engine::GameObject::Create("Snowfall");
    // Starts hidden, so that finding it active later proves that the blizzard's start enabled it.
    b.snowfall->SetActive(false);
    b.fog = &Engine::GameObject::Create("Fog");
    b.fog->SetActive(false);
    b.effects = zone.AddComponent<BlizzardEffects>();
    b.effects->_blizzardVolume = b.volume;
    b.effects->_goEnableWithStartMove = {b.snowfall};
    b.effects->_goForEnable = b.fog;
    // The two elements cover both kinds of change: a float with a time of 0, which jumps to its
    // end value, and a colour that takes 1 s to get there.
    BlizzardEffects::BlizzardElement frost{
        .Renderer = b.renderer, .PropertyName = "_Frost", .StartValue = 0.25F, .EndValue = 1, .Time = 0};
    BlizzardEffects::BlizzardElement tint{.Renderer = b.renderer,
                                          .SetColor = true,
                                          .StartColor = Engine::Color::white,
                                          .EndColor = {0.5F, 0.6F, 1, 1},
                                          .PropertyName = "_Tint",
                                          .Time = 1};
    b.effects->_blizzardElements = {frost, tint};
    // The results of activation can be read as soon as this returns, without stepping a frame.
    zone.SetActive(true);
    return b;
}

// Follows one blizzard through its life: start values on creation, nothing at the start height, a
// start on the first move away from it, and no second start after that.
TEST_F(SmallVisualsTest, ABlizzardStartsOnceAtTheZonesFirstMoveOffItsStartHeight) {
    const Blizzard b = Run([] { return MakeBlizzard(1); });
    Run([&] {
        EXPECT_EQ(BlizzardEffects::Instance(), b.effects);
        EXPECT_FLOAT_EQ(b.renderer->material()->GetFloat("_Frost"), 0.25F) << "the start values on creation";
        EXPECT_EQ(b.renderer->material()->GetColor("_Tint"), Engine::Color::white);
        // This is the start height itself, so the move must not count as one.
        b.lava->Position(-0.06F);
    });
    harness.Step(2);
    Run([&] {
        EXPECT_FALSE(b.effects->Started()) << "its start height does not start it";
        EXPECT_FALSE(b.volume->isPlaying());
        // One hundredth above the start height is enough. The checks that follow run in the same
        // call, so the start has to happen within Position and not on a later frame.
        b.lava->Position(-0.05F);
        EXPECT_TRUE(b.effects->Started());
        EXPECT_FLOAT_EQ(b.renderer->material()->GetFloat("_Frost"), 1.0F) << "a zero time sets the end at once";
        EXPECT_TRUE(b.volume->isPlaying());
        EXPECT_TRUE(b.snowfall->activeSelf());
        // Hidden again by hand, so that a second start would give itself away by showing it.
        b.snowfall->SetActive(false);
        b.lava->Position(0.5F);
        EXPECT_FALSE(b.snowfall->activeSelf()) << "later moves start nothing";
    });
    // 70 frames are about 1.17 s, past the 1 s that the tint needs to reach its end colour.
    harness.Step(70);
    Run([&] { EXPECT_EQ(b.renderer->material()->GetColor("_Tint"), Engine::Color(0.5F, 0.6F, 1, 1)); });
}

// The fog stays off at level 0 and comes on at 1 and 2. The rest of the test covers the visual
// switch, which flips the group on each call, and who holds the instance after a blizzard is
// destroyed.
TEST_F(SmallVisualsTest, TheBlizzardsFogNeedsItsQualityAndTheVisualGroupFlips) {
    for (const int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        Run([&] {
            const Blizzard b = MakeBlizzard(quality);
            EXPECT_EQ(b.fog->activeSelf(), quality >= 1);
            Engine::GameObject& group = Engine::GameObject::Create("Group");
            // Assigned after activation, so the switch has to look the group up when it is called.
            b.effects->_visualGroup = &group;
            b.effects->EnableDisableBlizzardVisual();
            EXPECT_FALSE(group.activeSelf());
            b.effects->EnableDisableBlizzardVisual();
            EXPECT_TRUE(group.activeSelf());
            // Each pass removes its blizzard, so the next one starts with no instance. The check
            // waits a frame for the destruction to take effect.
            Engine::Object::Destroy(&b.effects->gameObject());
        });
        harness.Step(1);
        Run([] { EXPECT_EQ(BlizzardEffects::Instance(), nullptr); });
    }
    // An older blizzard going leaves the newer one the instance.
    Blizzard older;
    // Created second, so it has taken over the instance by the time the older one goes. Destroying
    // the older one must clear the instance only if it still holds it.
    Blizzard newer;
    Run([&] {
        older = MakeBlizzard(1);
        newer = MakeBlizzard(1);
        Engine::Object::Destroy(&older.effects->gameObject());
    });
    harness.Step(1);
    Run([&] { EXPECT_EQ(BlizzardEffects::Instance(), newer.effects); });
}

} // namespace
} // namespace VT
