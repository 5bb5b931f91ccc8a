/*
 * Checks that what a player does in the community window becomes news events with a fixed set of
 * texts. A test calls the window's methods, the window raises its events, and the observer turns
 * them into records on the hub, which are compared here as flat lines. The observer starts before
 * a window exists, so it has to pick up windows as they appear and let go of them again.
 */
#include "analytics/observers/NewsAnalyticObserver.h"
#include "analytics/observers/test/ObserverFixture.h"

#include "engine/core/GameObject.h"
#include "menu/profile/CommunityWindow.h"
#include "testing/ManualRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT::AnalyticsClasses {
namespace {

using MainMenu::CommunityWindowPresenter;
using NewsTexts = std::vector<std::string>;

// The observer over a bare news window, with the build's social networks' record.
struct NewsAnalyticObserverTest : Testing::ObserverFixture {
    VT::Testing::SourceResources resources;
    NewsAnalyticObserver* observer = nullptr;

    // The base builds the runtime and the hub, so it has to run before any object is created. The
    // frames let the observer start while there is no window yet.
    void SetUp() override {
        ObserverFixture::SetUp();
        observer = Engine::GameObject::Create("AnalyticObservers").AddComponent<NewsAnalyticObserver>();
        Frames(2);
    }
    static CommunityWindowPresenter& NewWindow() {
        return *Engine::GameObject::Create("CommunityWindow").AddComponent<CommunityWindowPresenter>();
    }
    // Flattens each event to its id followed by key=value pairs. Nothing is filtered out, so an
    // unexpected event fails the comparison too.
    std::vector<std::string> Sent() const {
        std::vector<std::string> lines;
        for (const Sdk::RecordedEvent& event : hub->Events()) {
            std::string line = event.EventId;
            for (const auto& [key, value] : event.Properties) {
                line += " " + key + "=" + value;
            }
            lines.push_back(line);
        }
        return lines;
    }
};

// Four calls give three events, as following an empty link sends nothing. A read or a watch has no
// link and carries the value -1, and an empty end date stays as an empty text.
TEST_F(NewsAnalyticObserverTest, EachReadWatchAndFollowIsOneNewsEventWithItsFiveTextsInOrder) {
    CommunityWindowPresenter& window = NewWindow();
    Frames(2);
    window.ReadNewsPost("n1", "1700000000000", "1700360000000");
    window.SendWatchedNews("n2", "1700003600000", "");
    window.OpenUrlFromNews("https://example.com/post", "n3", "1", "2");
    window.OpenUrlFromNews("", "n4", "1", "2");
    EXPECT_EQ(Sent(), (NewsTexts{"news action=read news_id=n1 publication_date=1700000000000 "
                                 "end_date=1700360000000 value=-1",
                                 "news action=watch news_id=n2 publication_date=1700003600000 end_date= value=-1",
                                 "news action=follow news_id=n3 publication_date=1 end_date=2 "
                                 "value=https://example.com/post"}));
    // One entry per event handed over, so this also shows that the empty link reached no service.
    EXPECT_EQ(hub->Services, (std::vector<int>(3, IAnalyticsHub::KSTATS)));
}

// A community link is named by the network whose link it equals in the record; the dates stay empty.
TEST_F(NewsAnalyticObserverTest, ACommunityLinkIsNamedByItsNetworkAndAnyOtherLinkIsOther) {
    // The networks are matched by the full link: the same chat link with a slash at its end is
    // already "other". The value keeps the link as given in either case.
    CommunityWindowPresenter& window = NewWindow();
    Frames(2);
    const struct {
        const char* link;
        const char* name;
    } cases[] = {
        {"https://microblog.example/voidtide", "twitter"},
        {"https://video.example/voidtide", "youtube"},
        {"https://chat.example/voidtide", "discord"},
        {"https://social.example/voidtide", "facebook"},
        {"https://photos.example/voidtide", "instagram"},
        {"https://forum.example/voidtide", "reddit"},
        {"https://social-ru.example/voidtide", "vk"},
        {"https://chat.example/voidtide/", "other"},
        {"https://example.com/post", "other"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.link);
        // Each link is compared with a list of exactly one event, so the events of the link before
        // have to go.
        hub->Recorded.Clear();
        window.OpenUrl(each.link);
        EXPECT_EQ(Sent(), NewsTexts{std::string("news action=follow news_id=") + each.name +
                                    " publication_date= end_date= value=" + each.link});
    }
}

// The menu's rebuilds replace the window: the new one is heard, the old one's handlers are gone, and a
// destroyed observer leaves the window's events unheard.
TEST_F(NewsAnalyticObserverTest, TheObserverFollowsARebuiltWindowAndLeavesItWhenDestroyed) {
    hub->Recorded.Clear();
    CommunityWindowPresenter& first = NewWindow();
    Frames(2);
    // The old window goes before the new one is made, so Instance can only settle on the second.
    Engine::Object::DestroyImmediate(&first.gameObject());
    CommunityWindowPresenter& second = NewWindow();
    ASSERT_EQ(CommunityWindowPresenter::Instance(), &second);
    // No frames run between making the window and this call, so the observer has to attach as soon
    // as the window appears; waiting for a later frame would lose this event.
    second.ReadNewsPost("n1", "1", "2");
    EXPECT_EQ(Sent().size(), 1U);
    Engine::Object::DestroyImmediate(&observer->gameObject());
    // The count has to stay at 1, as no observer is left to hear this read.
    second.ReadNewsPost("n2", "1", "2");
    EXPECT_EQ(Sent().size(), 1U);
    // Empty events show that the observer removed its handlers itself. One left behind would be
    // called on a destroyed object.
    EXPECT_TRUE(second.OnReadNewsPost.Empty());
    EXPECT_TRUE(second.OnOpenExternalLink.Empty());
}

} // namespace
} // namespace VT::AnalyticsClasses
