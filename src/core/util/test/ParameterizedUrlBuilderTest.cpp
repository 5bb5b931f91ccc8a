#include "core/util/ParameterizedUrlBuilder.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VT {
namespace {

TEST(ParameterizedUrlBuilderTest, FieldsFollowTheBaseInCallOrder) {
    EXPECT_EQ(ParameterizedUrlBuilder("/clan/v1").AddField("skip", "20").AddField("limit", "50").ToString(),
              "/clan/v1?skip=20&limit=50");
    EXPECT_EQ(ParameterizedUrlBuilder("/news/v1").ToString(), "/news/v1");
    EXPECT_EQ(ParameterizedUrlBuilder("/top/v1").AddFields("ids", {"a", "b", "c"}).ToString(), "/top/v1?ids=a,b,c");
    EXPECT_EQ(ParameterizedUrlBuilder("/top/v1").AddFields("ids", std::vector<std::string>{}).ToString(),
              "/top/v1?ids=");
    EXPECT_EQ(ParameterizedUrlBuilder("/x").AddField("name", "").AddField("name", "y").ToString(), "/x?name=&name=y");
    // A base that already carries a query still gets "?" first.
    EXPECT_EQ(ParameterizedUrlBuilder("/x?a=1").AddField("b", "2").ToString(), "/x?a=1?b=2");
    EXPECT_EQ(ParameterizedUrlBuilder("/friends/v1").AddField("country.eq", "DE").AddField("_id.in", "1,2").ToString(),
              "/friends/v1?country.eq=DE&_id.in=1%2C2");
}

TEST(ParameterizedUrlBuilderTest, ValuesCannotChangeTheQueryOrThePath) {
    const std::string url = ParameterizedUrlBuilder("/clan/v1")
                                .AddField("name", "a&admin=true #x")
                                .AddField("nick", "Ünal/../?")
                                .ToString();
    EXPECT_EQ(url, "/clan/v1?name=a%26admin%3Dtrue%20%23x&nick=%C3%9Cnal%2F..%2F%3F");
    EXPECT_EQ(ParameterizedUrlBuilder::FormatPath("/friends/v1/{0}/gift/{1}", {"42/../ban", "a b"}),
              "/friends/v1/42%2F..%2Fban/gift/a%20b");
    Engine::LogCapture capture;
    EXPECT_EQ(ParameterizedUrlBuilder::FormatPath("/friends/v1/{1}", {"42"}), "");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1u);
}

TEST(ParameterizedUrlBuilderTest, ASegmentThatWouldMoveThePathIsRefused) {
    struct Case {
        std::string_view segment;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"..", ""},
        {".", ""},
        {"", ""},
        {"...", "/friends/v1/force/me/..."},
        {".a", "/friends/v1/force/me/.a"},
        {" ..", "/friends/v1/force/me/%20.."},
        {"../x", "/friends/v1/force/me/..%2Fx"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture capture;
        EXPECT_EQ(ParameterizedUrlBuilder::FormatPath("/friends/v1/force/{0}/{1}", {"me", c.segment}), c.expected)
            << '"' << c.segment << '"';
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error), c.expected.empty() ? 1u : 0u) << '"' << c.segment << '"';
    }
    // The first segment is checked as well as the last.
    EXPECT_EQ(ParameterizedUrlBuilder::FormatPath("/friends/v1/{0}/list", {".."}), "");
}

} // namespace
} // namespace VT
