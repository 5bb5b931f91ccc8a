#include "core/scene/HyperlinksOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

TEST(HyperlinksOpenerTest, OnlyWebAndMailSchemesAreOpenedButEveryLinkIsReported) {
    Engine::Runtime runtime(std::make_shared<Engine::ManualClock>());
    auto* opener = Engine::GameObject::Create("News").AddComponent<HyperlinksOpener>();
    ASSERT_NE(opener, nullptr);
    std::vector<std::string> opened;
    std::vector<std::string> reported;
    opener->SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    opener->LinkClicked += [&](std::string id) { reported.push_back(id); };

    for (const char* link : {"https://example.org/news", "http://example.org", "mailto:help@example.org", "12345",
                             "httpfoo://x", "HTTPS://x", "javascript:alert(1)", "file:///etc/passwd"}) {
        opener->OnLinkClicked(link);
    }
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.org/news", "http://example.org", "mailto:help@example.org"}));
    EXPECT_EQ(reported.size(), 8u);
    EXPECT_EQ(reported[3], "12345");
}

} // namespace
} // namespace VT
