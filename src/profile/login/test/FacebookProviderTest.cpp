// The Facebook provider's friend list over the SDK, and what each provider answers for the contract operations
// its network does not offer.

#include "profile/login/SocialNetworks.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "profile/login/AuthMethodProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace VT::Social {
namespace {

// Installs a scripted Facebook SDK for each test and steps frames by hand, so a test can look at
// the provider between a request and its answer.
class FacebookProviderTest : public ::testing::Test {
protected:
    void TearDown() override { ResetUtility::Reset(); }
    // The SDK lives for the whole run, as the device's does: those replaced are kept.
    void Use(Sdk::Facebook::Script script) {
        _sdks.push_back(std::make_shared<Sdk::Facebook>(std::move(script)));
        // Swaps the Facebook SDK alone; the Play Games service already installed is passed back
        // in.
        SignInServices::Install(_sdks.back(), SignInServices::PlayGames());
    }
    void Frame() { _runtime.RunFrames(1, 1.0 / 60); }

    // Declared before the runtime, so the SDK objects are still there while the runtime is
    // destroyed.
    std::vector<std::shared_ptr<Sdk::Facebook>> _sdks;
    Engine::Runtime _runtime{std::make_shared<Engine::ManualClock>()};
};

// An empty success means the callback has not run, which a plain false could not show.
struct Answer {
    std::optional<bool> success;
    std::vector<UserData> friends;
};

TEST_F(FacebookProviderTest, TheFriendListReplacesTheKeptFriendsAndAFailureAnswersEmptyAndIsLogged) {
    Sdk::Facebook::Script script;
    script.Outcome = Sdk::SignInOutcome::SignedIn;
    script.SessionAtStart = true;
    script.Friends = {{"fb-1", "Fay"}, {"fb-2", "Gus"}};
    Use(script);
    Facebook& provider = Facebook::Instance();
    provider.Initialize(nullptr);
    Frame();

    Answer first;
    provider.GetFriendList([&](bool success, const std::vector<UserData>& friends) {
        first = {success, friends};
    });
    Frame();
    EXPECT_EQ(first.success, true);
    EXPECT_EQ(first.friends, script.Friends);
    EXPECT_EQ(provider.Friends(), script.Friends);

    // The friends stay in the script, so the empty answer below comes from the failure and not
    // from an empty network.
    script.FriendListFails = true;
    // The provider is not made again: its next request has to reach the newly installed SDK, and
    // it still holds the two friends from the first answer.
    Use(script);
    Engine::LogCapture log;
    Answer failed;
    provider.GetFriendList([&](bool success, const std::vector<UserData>& friends) {
        failed = {success, friends};
    });
    EXPECT_TRUE(provider.Friends().empty()) << "the kept list is cleared as the request leaves";
    Frame();
    EXPECT_EQ(failed.success, false);
    EXPECT_TRUE(failed.friends.empty());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "[Facebook] :: GetFriendList : The friend list could not be read."));
}

// The request is still waiting when the reset drops the provider. The answer is due after 1 second
// and the loop runs 120 frames of 1/60, or 2 seconds, so it falls due within the test and must be
// discarded.
TEST_F(FacebookProviderTest, AnAnswerAfterASoftResetReachesNoOne) {
    Sdk::Facebook::Script script;
    script.Outcome = Sdk::SignInOutcome::SignedIn;
    script.SessionAtStart = true;
    script.DelaySeconds = 1.0;
    script.Friends = {{"fb-1", "Fay"}};
    Use(script);
    bool answered = false;
    Facebook::Instance().GetFriendList([&](bool, const std::vector<UserData>&) { answered = true; });
    ResetUtility::Reset();
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
    }
    EXPECT_FALSE(answered);
    // Existing is asked because Instance would make a new provider and hide whether the reset
    // dropped the old one.
    EXPECT_EQ(Facebook::Existing(), nullptr);
}

// Unoffered operations come in two kinds: some answer a plain false, others throw
// std::logic_error. Callers that work with any network must be ready for both.
TEST_F(FacebookProviderTest, WhatEachNetworkAnswersForTheOperationsItDoesNotOffer) {
    Use({});
    Facebook& facebook = Facebook::Instance();
    EXPECT_FALSE(facebook.IsLinked());
    EXPECT_FALSE(facebook.IsAuthentificated());
    try {
        // The null callback does no harm, as the call throws instead of answering.
        facebook.GetUserPhoto(nullptr);
        ADD_FAILURE() << "the photo is not offered";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Facebook :: Getting User Photo Is Not Implemented");
    }
    AppleSignIn& apple = AppleSignIn::Instance();
    // This provider has not been initialized, and the query still answers false instead of
    // throwing.
    EXPECT_FALSE(apple.IsAuthentificated());
    try {
        (void)apple.IsLinked();
        ADD_FAILURE() << "linking is not offered";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "IsLinked isn't implemented");
    }
    EXPECT_THROW(apple.GetFriendList(nullptr), std::logic_error);
    EXPECT_THROW(apple.GetUserPhoto(nullptr), std::logic_error);
}

} // namespace
} // namespace VT::Social
