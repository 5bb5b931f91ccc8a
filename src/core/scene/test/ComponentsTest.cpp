#include "core/scene/HyperlinksOpener.h"
#include "core/scene/StandaloneInputModuleEx.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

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

// A surface that forwards its presses (a news item).
class PressSource final : public Engine::MonoBehaviour, public IPointerDownHandlerSource {
public:
    Engine::Event<void(Engine::PointerEventData&)> Presses;
    Engine::Event<void(Engine::PointerEventData&)>& OnPointerDownAction() override { return Presses; }
};

// A label of 400 x 100 in the middle of an overlay canvas: characters advance 10 pixels from its left edge
// (x 760 on screen), the first line spans y 590 down to 566.
struct LinkLabelTest : ::testing::Test {
    Engine::Runtime runtime{std::make_shared<Engine::ManualClock>()};
    Engine::PointerDriver driver{runtime};
    HyperlinksOpener* opener = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> reported;

    LinkLabelTest() {
        Engine::Screen::SetResolution(1920, 1080);
        Engine::GameObject::Create("EventSystem").AddComponent<Engine::EventSystem>();
        Engine::GameObject& root = Engine::CreateUIObject("Canvas");
        root.AddComponent<Engine::Canvas>();
        root.AddComponent<Engine::GraphicRaycaster>();
        Engine::GameObject& label = Engine::CreateUIObject("Label", &root.transform());
        static_cast<Engine::RectTransform&>(label.transform()).setSizeDelta({400, 100});
        auto* text = label.AddComponent<Engine::Text>();
        text->setFontSize(20);
        text->setText("Read <link=https://news.test/a>here</link> or <link=42>me</link>");
        opener = label.AddComponent<HyperlinksOpener>();
        opener->SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
        opener->LinkClicked += [this](std::string id) { reported.push_back(id); };
        driver.Frames();
    }
};

TEST_F(LinkLabelTest, AClickOnTheLabelOpensTheLinkUnderThePointer) {
    driver.Tap({815, 580}); // the second character of "here"
    driver.Tap({895, 580}); // "me"
    driver.Tap({765, 580}); // "R": no link
    driver.Tap({965, 500}); // below the text
    EXPECT_EQ(opened, std::vector<std::string>{"https://news.test/a"});
    EXPECT_EQ(reported, (std::vector<std::string>{"https://news.test/a", "42"}));
}

TEST_F(LinkLabelTest, PressesOnASubscribedSourceOpenLinksUntilTheOpenerIsDestroyed) {
    auto* source = Engine::GameObject::Create("NewsItem").AddComponent<PressSource>();
    opener->SubscribeTo(*source);
    Engine::PointerEventData press;
    press.position = {895, 580};
    source->Presses.Invoke(press);
    EXPECT_EQ(reported, std::vector<std::string>{"42"});
    Engine::Object::DestroyImmediate(opener);
    EXPECT_TRUE(source->Presses.Empty());

    // A source destroyed first is not touched when the opener goes.
    auto* other = Engine::GameObject::Create("Other").AddComponent<HyperlinksOpener>();
    auto* shortLived = Engine::GameObject::Create("ShortLived").AddComponent<PressSource>();
    other->SubscribeTo(*shortLived);
    Engine::Object::DestroyImmediate(&shortLived->gameObject());
    Engine::Object::DestroyImmediate(other);
    SUCCEED();
}

TEST_F(LinkLabelTest, TheInputModuleNamesWhatAPressedPointerIsOver) {
    auto* module = Engine::EventSystem::current()->gameObject().AddComponent<Utils::UI::StandaloneInputModuleEx>();
    EXPECT_EQ(module->GetPressedSceneObject(0), nullptr) << "no event yet";
    driver.Press({815, 580}, 0);
    Engine::GameObject* pressed = module->GetPressedSceneObject(0);
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->name(), "Label");
    EXPECT_EQ(module->GetPressedSceneObject(), nullptr) << "the mouse pointer never pressed";
    driver.MoveTo({100, 100}, 0); // off the label
    EXPECT_EQ(module->GetPressedSceneObject(0), nullptr);
    driver.Release(0);
    EXPECT_EQ(module->GetPressedSceneObject(0), nullptr) << "a lifted finger has no event";
}

} // namespace
} // namespace VT
