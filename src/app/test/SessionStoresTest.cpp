/*
 * Checks what a session keeps: values written to the player preferences, and a model collection
 * and a physics step that a soft reset drops. The preference cases search the saved text for a
 * line of type letter, key and value parted by tabs. A value that was set but not yet saved is
 * missing from that text, which is how the cases tell a save from a mere change.
 */
#include "app/SessionStores.h"
#include "app/test/AppFixture.h"

#include "data/messages/BanData.h"
#include "engine/core/GameObject.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <string>

namespace VT {
namespace {

using Engine::PlayerPrefs;

struct SessionStoresTest : Testing::AppFixture {
    // The added newline ends the match at the value's end, so a search for 1 does not accept a
    // stored 10.
    bool Saved(const std::string& line) const { return SavedPreferences().find(line + "\n") != std::string::npos; }
};

TEST_F(SessionStoresTest, AFreshInstallIsAFirstRunStoredAtOnce) {
    AppSession& session = AppSession::GetInstance();
    EXPECT_TRUE(session.IsFirstRun());
    EXPECT_TRUE(Saved("i\tis_first_run\t1"));
    EXPECT_EQ(&AppSession::GetInstance(), &session);

    session.IsFirstRun(false);
    EXPECT_FALSE(session.IsFirstRun());
    EXPECT_TRUE(Saved("i\tis_first_run\t0"));
}

TEST_F(SessionStoresTest, AStoredValueOtherThanOneIsNoFirstRun) {
    for (int stored : {0, 2, -1}) {
        PlayerPrefs::SetInt(AppSession::IS_FIRST_RUN_KEY, stored);
        // A new session for each value, so that the answer comes from the preferences and not from
        // an earlier object.
        EXPECT_FALSE(AppSession().IsFirstRun()) << stored;
    }
    PlayerPrefs::SetInt(AppSession::IS_FIRST_RUN_KEY, 1);
    EXPECT_TRUE(AppSession().IsFirstRun());
}

TEST_F(SessionStoresTest, WritingTheCurrentValueSavesNothing) {
    PlayerPrefs::SetInt(AppSession::IS_FIRST_RUN_KEY, 0);
    PlayerPrefs::Save();
    AppSession session;
    // A marker set without a save: it reaches the saved text only when something else saves.
    // Writing false over false leaves it out, and changing to true brings it in.
    PlayerPrefs::SetString("unsaved", "x");
    session.IsFirstRun(false);
    EXPECT_FALSE(Saved("s\tunsaved\tx"));
    session.IsFirstRun(true);
    EXPECT_TRUE(Saved("s\tunsaved\tx"));
    EXPECT_TRUE(Saved("i\tis_first_run\t1"));
}

TEST_F(SessionStoresTest, LanguageAndProfileIdAreStoredUnderTheirKeys) {
    EXPECT_EQ(AppSettings::GetLanguage(), 0);
    AppSettings::SetLanguage(2);
    EXPECT_EQ(PlayerPrefs::GetInt("language"), 2);
    EXPECT_EQ(AppSettings::GetLanguage(), 2);
    AppSettings::SetProfileID("p-17");
    EXPECT_EQ(PlayerPrefs::GetString("profile_id"), "p-17");
}

TEST_F(SessionStoresTest, TheModelCollectionIsMadeAgainAfterASoftReset) {
    ModelCollection& first = ModelCollection::Instance();
    EXPECT_EQ(&ModelCollection::Instance(), &first);
    int updates = 0;
    first.GeoLocation.OnChanged.Subscribe([&] { ++updates; });
    DataContainers::GeoLocData data;
    data.Country = "TH";
    first.GeoLocation.UpdateFrom(data);
    EXPECT_EQ(first.GeoLocation.Country, "TH");
    {
        // Disposed twice and then destroyed, the writer still announces one change, so the count
        // ends at 2.
        ModelWriter writer(first.GeoLocation);
        writer.Dispose();
        writer.Dispose();
    }
    EXPECT_EQ(updates, 2) << "one from the update, one from the writer";

    // From here on the collection is fetched again, as the reference taken above belongs to the
    // one before the reset.
    ResetUtility::Reset();
    EXPECT_EQ(ModelCollection::Instance().GeoLocation.Country, "");
}

TEST_F(SessionStoresTest, TheDefaultFixedStepIsZeroUntilAControllerStarts) {
    EXPECT_EQ(FrameRateController::DefaultFixedDeltaTime(), 0.0F);
    Engine::Time::setFixedDeltaTime(0.025F);
    Engine::GameObject::Create("Rate").AddComponent<FrameRateController>();
    // Adding the component records nothing yet; the step is taken over in the frame that follows.
    EXPECT_EQ(FrameRateController::DefaultFixedDeltaTime(), 0.0F);
    Frames(1);
    EXPECT_EQ(FrameRateController::DefaultFixedDeltaTime(), 0.025F);
    ResetUtility::Reset();
    EXPECT_EQ(FrameRateController::DefaultFixedDeltaTime(), 0.0F);
}

} // namespace
} // namespace VT
