/*
 * Raises and clears menu notifications and checks what badges make of them: visibility, count,
 * colour, glow and the limit on sounds. The fixture loads the menu in its constructor because
 * System() dereferences the shared instance without a null check. A test builds a listener with
 * Badge(), which gives it its keys and runs a frame, then adds or removes elements through the
 * system and reads the badge's image and text back. Elements added before a badge exists reach it
 * too, so the two can come in either order.
 */
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/test/MenuFixture.h"

#include "app/settings/GlobalSettings.h"
#include "data/profile/ProfileData.h"
#include "data/records/PlayerServerData.h"
#include "data/records/RecordsRegistryData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <memory>
#include <string>

namespace VT::Shell {
namespace {

using Key = MenuNotificationKey;
using Type = MenuNotificationType;

struct MenuNotificationsTest : Testing::MenuFixture {
    MenuNotificationsTest() { LoadMenu(); }

    static IMenuNotificationSystem& System() { return *MenuNotificationSystem::Instance(); }
    // Builds the badge by hand instead of from a prefab. The fields are filled before the frame
    // runs, so the components start with keys, image and text in place. That frame also brings the
    // badge the elements added earlier, so a caller can read Count() as soon as this returns.
    MenuNotificationListener& Badge(std::vector<Key> keys, bool ignoreTutorial = false) {
        Engine::GameObject& object = Engine::GameObject::Create("Badge");
        auto* image = object.AddComponent<Engine::Image>();
        auto* listener = object.AddComponent<MenuNotificationListener>();
        listener->_listenKeys = std::move(keys);
        listener->_notifyImage = image;
        listener->_countText = Engine::GameObject::Create("Count").AddComponent<Engine::Text>();
        listener->_ignoreTutorial = ignoreTutorial;
        // The glow targets the same image that the listener shows and colours, which lets a test
        // follow the animation through the tweens on that one image.
        auto* glow = object.AddComponent<SyncGlowingAnimation>();
        glow->_targets = {Engine::Ref<Engine::Image>(image)};
        glow->_duration = 0.5F;
        object.AddComponent<MenuNotificationGlow>();
        Frames(1);
        return *listener;
    }
    static bool Shown(const MenuNotificationListener& badge) { return badge._notifyImage.Get()->enabled(); }
    static std::string Counter(const MenuNotificationListener& badge) { return badge._countText.Get()->text(); }
    static Engine::Color Colour(const MenuNotificationListener& badge) { return badge._notifyImage.Get()->color(); }
    // Publishes a profile with a big tutorial state of 1. The model takes the record before the
    // profile gets it, so whoever reacts to the new profile already finds the state set.
    void HardTutorial() {
        Profile* profile = Engine::GameObject::Create("Profile").AddComponent<Profile>();
        DataContainers::ProfileData record;
        record.Tutorial_Big_State = 1;
        auto model = std::make_shared<ProfileModel>();
        model->UpdateFrom(record);
        profile->CurrentProfile(model);
    }
};

TEST_F(MenuNotificationsTest, ABadgeIsRedWithTheExpressCountThenGreenWithTheRegularCountThenHidden) {
    MenuNotificationListener& shop = Badge({Key::SHOP});
    auto* glow = shop.gameObject().GetComponent<MenuNotificationGlow>();
    EXPECT_FALSE(Shown(shop));
    // SHOP gets three express and two regular elements, QUESTS one express. The expected 3
    // therefore rules out a sum over both types (5) and a count of express elements under both
    // keys (4).
    for (int i = 0; i < 3; ++i) {
        System().Add(Key::SHOP, Type::Express);
    }
    System().Add(Key::SHOP, Type::Regular);
    System().Add(Key::SHOP, Type::Regular);
    System().Add(Key::QUESTS, Type::Express);
    const auto colours = RecordsRegistryData::PlayerApplicationData();
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(Shown(shop));
    EXPECT_EQ(Counter(shop), "3");
    EXPECT_EQ(Colour(shop), colours->MenuNotification_Red);
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(Engine::Tweens::IsTweening(shop._notifyImage.Get()));

    // Without the express elements the two regular ones take over: the count goes from 3 to 2 and
    // the colour from red to green, while the glow keeps running.
    System().RemoveAll(Key::SHOP, Type::Express);
    EXPECT_EQ(Counter(shop), "2");
    EXPECT_EQ(Colour(shop), colours->MenuNotification_Green);
    EXPECT_TRUE(glow->IsPlaying());
    // Without a type both kinds go. The QUESTS element is still in the system here, so the badge
    // hides because its own key is empty.
    System().RemoveAll(Key::SHOP);
    EXPECT_FALSE(Shown(shop));
    EXPECT_FALSE(glow->IsPlaying());
    EXPECT_FALSE(Engine::Tweens::IsTweening(shop._notifyImage.Get()));
}

TEST_F(MenuNotificationsTest, RemoveTakesTheOldestFirstAndALateBadgeCountsEachElementOnce) {
    int removed = 0;
    System().OnElementRemoved() += [&](std::shared_ptr<const MenuNotification>) { ++removed; };
    System().Add(Key::QUESTS, Type::Express);
    System().Add(Key::QUESTS, Type::Express);
    System().Add(Key::NEWS, Type::Regular);
    MenuNotificationListener& quests = Badge({Key::QUESTS});
    // LISTEN_ALL takes elements of every key, so this badge counts the two QUESTS and the one
    // NEWS.
    MenuNotificationListener& all = Badge({Key::LISTEN_ALL});
    EXPECT_EQ(quests.Count(), 2U) << "the elements added before it, by the flush at its start";
    EXPECT_EQ(all.Count(), 3U);
    // Nothing new is waiting, so a flush that handed old elements out again would push the counts
    // past 2 and 3.
    System().Flush();
    System().Flush();
    EXPECT_EQ(quests.Count(), 2U);
    EXPECT_EQ(all.Count(), 3U);
    // Asks for five where two exist. The removal ends when the matching elements run out: two
    // events are raised, and the badge for all keys drops from 3 to 1, the NEWS element.
    System().Remove(Key::QUESTS, Type::Express, 5);
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(quests.Count(), 0U);
    EXPECT_EQ(all.Count(), 1U);
}

TEST_F(MenuNotificationsTest, DuringTheHardTutorialABadgeStaysHiddenUnlessItIgnoresTheTutorial) {
    HardTutorial();
    MenuNotificationListener& plain = Badge({Key::SHOP});
    // Differs from the first badge only in the flag, and a single Add reaches both, so a different
    // result can only come from the flag.
    MenuNotificationListener& ignoring = Badge({Key::SHOP}, true);
    bool raised = false;
    plain.OnShowNotification += [&](bool) { raised = true; };
    System().Add(Key::SHOP, Type::Regular);
    EXPECT_FALSE(Shown(plain));
    EXPECT_FALSE(raised);
    EXPECT_TRUE(Shown(ignoring));
}

TEST_F(MenuNotificationsTest, SoundRequestsAreRecordedOnlyWithTheSoundOnAndTheMenuLoadedAtMostEveryTenthOfASecond) {
    for (const char* vca : {"vca:/music", "vca:/sound", "vca:/ambient"}) {
        Engine::AudioSystem::RegisterVca(vca);
    }
    Engine::GameObject& settingsObject = Engine::GameObject::Create("GlobalSettings");
    GlobalSettings* settings = settingsObject.AddComponent<GlobalSettings>();
    // LastPlayedSound is read through the concrete class. It is below zero until a first sound is
    // recorded, then holds the time of the latest one.
    auto* system = dynamic_cast<MenuNotificationSystem*>(&System());
    settings->AudioSettings().NotificationsSound(true);
    System().Add(Key::SHOP, Type::Regular, {}, true);
    EXPECT_LT(system->LastPlayedSound(), 0.0F) << "the menu has not loaded";
    MenuLoaded();
    Frames(1);
    System().Add(Key::SHOP, Type::Regular, {}, true);
    const float first = system->LastPlayedSound();
    EXPECT_GE(first, 0.0F);
    // At 0.02 s a frame, two frames leave 0.04 s since the first sound, so the request is dropped.
    // The five frames further down bring it to 0.14 s, past the limit.
    Frames(2);
    System().Add(Key::SHOP, Type::Regular, {}, true);
    EXPECT_EQ(system->LastPlayedSound(), first) << "within 0.1 s";
    Frames(5);
    System().Add(Key::SHOP, Type::Regular, {}, true);
    const float second = system->LastPlayedSound();
    EXPECT_GT(second, first);
    settings->AudioSettings().NotificationsSound(false);
    // Ten frames, 0.2 s, put the time limit out of the way, so only the switched-off setting can
    // hold this request back.
    Frames(10);
    System().Add(Key::SHOP, Type::Regular, {}, true);
    EXPECT_EQ(system->LastPlayedSound(), second);
}

} // namespace
} // namespace VT::Shell
