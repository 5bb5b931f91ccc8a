#include "tutorial/battle/HelperBox.h"
#include "tutorial/battle/FirstBigStep.h"
#include "tutorial/battle/HelperHelper.h"
#include "tutorial/battle/SecondBigStep.h"
#include "tutorial/battle/TutorialBattleScene.h"
#include "tutorial/battle/TutorialTapChecker.h"

#include "core/lifetime/ResetUtility.h"
#include "data/localization/Localization.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Resources.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace VT::Tutorial {
namespace {

constexpr double BoxFrame = 0.02;

// The message box as the battle scene builds it, with the English texts.
struct HelperBoxTest : ::testing::Test {
    std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
    Engine::Runtime runtime{clock};
    HelperBox* box = nullptr;

    void SetUp() override {
        Engine::Resources::SetRoot(std::string(VT_SOURCE_DIR) + "/resources");
        box = runtime.Run([] {
            ResetUtility::Reset();
            Localization::SetLanguage("English");
            BuildTutorialBattle("{}");
            return HelperBox::Instance();
        });
        ASSERT_NE(box, nullptr);
        Frames(1);
    }
    void TearDown() override { Engine::Resources::SetRoot({}); }

    // Whole frames for the seconds given.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / BoxFrame + 0.5)); }
    void Frames(int count) { runtime.RunFrames(count, BoxFrame); }
    std::string Current() {
        return runtime.Run([this] { return box->CurrentMessage() ? box->CurrentMessage()->Text : std::string(); });
    }
    std::string Label() {
        return runtime.Run([this] { return box->_text->text(); });
    }
    float Alpha() {
        return runtime.Run([this] { return box->GetComponent<Engine::CanvasGroup>()->alpha(); });
    }
    void Tap() {
        runtime.Run([this] {
            Engine::PointerEventData data;
            box->OnPointerDown(data);
        });
    }
};

// Two temporary messages back to back: the first shows at once, the second (a key) waits in the queue, and comes in,
// localised, after the first has left (4.4 s) and the box has faded out (0.4 s); it then leaves by itself.
TEST_F(HelperBoxTest, TemporaryMessagesFollowEachOtherThroughTheQueue) {
    runtime.Run([this] {
        box->ShowTemporarily("first");
        box->ShowTemporarilyLocalized("TUTORIAL_NOTIFY_TXT_OVERTIME");
    });
    EXPECT_EQ(Current(), "first");
    EXPECT_EQ(runtime.Run([this] { return box->Queued(); }), 1U);
    Seconds(4.36);
    EXPECT_EQ(Current(), "first") << "4.38 s";
    Seconds(0.06);
    EXPECT_EQ(Current(), "") << "4.44 s: the first has left";
    EXPECT_GT(Alpha(), 0) << "fading out";
    Seconds(0.32);
    EXPECT_EQ(Current(), "") << "4.76 s: still fading out";
    Seconds(0.08);
    EXPECT_EQ(Current(), "Sudden death!") << "4.84 s";
    EXPECT_EQ(runtime.Run([this] { return box->Queued(); }), 0U);
    Seconds(4.4 + 0.4 + 0.1);
    EXPECT_EQ(Current(), "");
    EXPECT_EQ(Alpha(), 0) << "the second left by itself";
}

// A non-fading message outlives its timer on screen; a message sent meanwhile waits, and a tap on the box closes it
// and brings the waiting one in.
TEST_F(HelperBoxTest, ANonFadingMessageStaysUntilTappedAndTheTapBringsTheNext) {
    runtime.Run([this] { box->Show("hold"); });
    Seconds(6);
    EXPECT_EQ(Current(), "") << "its timer ran out";
    EXPECT_EQ(Alpha(), 1) << "still on screen";
    EXPECT_EQ(Label(), "hold");
    runtime.Run([this] { box->ShowTemporarily("next"); });
    Seconds(3);
    EXPECT_EQ(Label(), "hold") << "waits for the tap";
    Tap();
    Seconds(0.5);
    EXPECT_EQ(Current(), "next");
    EXPECT_EQ(Label(), "next");
}

// A message sent while another is fully visible swaps the text in place: the box never fades, the old text slides
// out for half the show time and the new one slides back in.
TEST_F(HelperBoxTest, AMessageOverAVisibleOneSwapsTheTextInPlace) {
    runtime.Run([this] { box->Show("old"); });
    Seconds(1);
    ASSERT_EQ(Alpha(), 1);
    runtime.Run([this] { box->Show("new"); });
    EXPECT_EQ(Current(), "new");
    Seconds(0.1);
    EXPECT_EQ(Label(), "old") << "sliding out";
    EXPECT_GT(runtime.Run([this] { return box->_messageTransform->anchoredPosition().x; }), 0);
    EXPECT_EQ(Alpha(), 1);
    Seconds(0.2);
    EXPECT_EQ(Label(), "new") << "sliding back";
    EXPECT_EQ(Alpha(), 1);
    Seconds(0.2);
    EXPECT_EQ(runtime.Run([this] { return box->_messageTransform->anchoredPosition().x; }), 0);
    EXPECT_EQ(runtime.Run([this] { return box->_textCanvas->sortingOrder(); }), HelperBox::ShownSortingOrder);
}

// The big layout sits in the bottom-right corner, the normal one in the top-right, each with its own size; the text
// is drawn below the HUD's top while it comes in and above it once it is in.
TEST_F(HelperBoxTest, TheLayoutFollowsTheMessageKind) {
    const struct {
        bool Big;
        Engine::Vector2 Corner;
        Engine::Vector2 Size;
    } layouts[] = {{true, {1, 0}, {2300, 850}}, {false, {1, 1}, {2060, 500}}};
    for (const auto& layout : layouts) {
        runtime.Run([&] {
            box->Hide(true);
            layout.Big ? box->ShowBig("text") : box->Show("text");
            const auto& frame = dynamic_cast<const Engine::RectTransform&>(box->transform());
            EXPECT_EQ(frame.anchorMin(), layout.Corner) << layout.Big;
            EXPECT_EQ(frame.anchorMax(), layout.Corner) << layout.Big;
            EXPECT_EQ(frame.pivot(), layout.Corner) << layout.Big;
            EXPECT_EQ(frame.sizeDelta(), layout.Size) << layout.Big;
        });
        Frames(1);
        EXPECT_EQ(runtime.Run([this] { return box->_textCanvas->sortingOrder(); }), HelperBox::IncomingSortingOrder);
        Seconds(0.9);
        EXPECT_EQ(runtime.Run([this] { return box->_textCanvas->sortingOrder(); }), HelperBox::ShownSortingOrder);
    }
}

// Once the win message starts the box refuses every other message; the win text comes in 2.5 s later and leaves by
// itself 5.4 s after that.
TEST_F(HelperBoxTest, TheWinMessageBlocksTheBoxAndLeavesByItself) {
    runtime.Run([this] {
        box->ShowTemporarily("before");
        box->ShowTemporarily("queued");
        box->ShowWinMessage();
        box->Show("show");
        box->ShowBig("big");
        box->ShowTemporarily("temporary");
    });
    EXPECT_EQ(Current(), "");
    EXPECT_EQ(runtime.Run([this] { return box->Queued(); }), 0U);
    Seconds(2.46);
    EXPECT_EQ(Current(), "") << "2.48 s";
    Seconds(0.04);
    const std::string win = "Victory! You are ready for the arena.";
    EXPECT_EQ(Current(), win) << "2.52 s";
    Seconds(5.4 - 0.06);
    EXPECT_EQ(Current(), win) << "5.36 s after";
    Seconds(0.08);
    EXPECT_EQ(Current(), "") << "5.44 s after";
}

// The danger frame comes in over 0.5 s as the normal one leaves over 0.1 s, and back; a quick dip in and out of lava
// ends on the normal frame alone.
TEST_F(HelperBoxTest, TheDangerFrameSwapsWithTheNormalOneAndAQuickDipEndsNormal) {
    const auto frames = [this] {
        return runtime.Run([this] {
            return std::pair{box->_baseCanvasGroup->alpha(), box->_dangerCanvasGroup->alpha()};
        });
    };
    ASSERT_EQ(frames(), (std::pair{1.0F, 0.0F}));
    runtime.Run([this] { box->ShowDangerInfo(); });
    Seconds(0.08);
    EXPECT_GT(frames().first, 0) << "0.08 s: the normal frame still leaving";
    Seconds(0.04);
    EXPECT_EQ(frames().first, 0) << "0.12 s";
    Seconds(0.34);
    EXPECT_LT(frames().second, 1) << "0.46 s: the danger frame still coming";
    Seconds(0.06);
    EXPECT_EQ(frames(), (std::pair{0.0F, 1.0F})) << "0.52 s";

    runtime.Run([this] { box->HideDangerInfo(); });
    Seconds(0.12);
    EXPECT_EQ(frames().second, 0) << "0.12 s";
    EXPECT_LT(frames().first, 1) << "0.12 s: the normal frame still coming";
    Seconds(0.4);
    EXPECT_EQ(frames(), (std::pair{1.0F, 0.0F})) << "0.52 s";

    runtime.Run([this] { box->ShowDangerInfo(); });
    Seconds(0.2);
    runtime.Run([this] { box->HideDangerInfo(); });
    Seconds(1);
    EXPECT_EQ(frames(), (std::pair{1.0F, 0.0F})) << "in and out within 0.2 s";
}

// Say shows the line and arms the tap gate with "Tap" behind its 3 s countdown; ShutUp closes the box.
TEST_F(HelperBoxTest, SayArmsTheTapGateAndShutUpClosesTheBox) {
    runtime.Run([] { Engine::Object::FindObjectOfType<HelperHelper>()->SayLocalized("TUTORIAL_NOTIFY_TXT_OVERTIME"); });
    EXPECT_EQ(Current(), "Sudden death!");
    runtime.Run([] {
        TutorialTapChecker* checker = TutorialTapChecker::Instance();
        ASSERT_NE(checker, nullptr);
        EXPECT_EQ(checker->key, "Tap");
        EXPECT_FLOAT_EQ(checker->Delay(), 3);
        EXPECT_FALSE(checker->IsWaitingTap());
    });
    runtime.Run([] { Engine::Object::FindObjectOfType<HelperHelper>()->ShutUp(); });
    Seconds(0.5);
    EXPECT_EQ(Current(), "");
    EXPECT_EQ(Alpha(), 0);
}

// The health pack lesson: its line, arrows and marker come on; a pick-up takes them away once, and the line is let
// go of; a lesson shown after the pick-up shows no line.
TEST_F(HelperBoxTest, TheHealthPackLessonEndsWithThePickUp) {
    runtime.Run([this] {
        Engine::GameObject& object = Engine::GameObject::Create("Second");
        auto* second = object.AddComponent<SecondBigStep>();
        Engine::GameObject& arrow = Engine::GameObject::Create("Arrow");
        Engine::GameObject& marker = Engine::GameObject::Create("Marker");
        arrow.SetActive(false);
        marker.SetActive(false);
        second->_helperBox = box;
        second->_healPacksArrows.emplace_back(&arrow);
        second->_healthPackIndicator = &marker;

        second->SpawnHealPack();
        EXPECT_TRUE(marker.activeSelf());
        second->ShowHealthPackInfo();
        EXPECT_TRUE(arrow.activeSelf());
        EXPECT_EQ(box->CurrentMessage()->Text, "Pick up the health pack to heal!");
        second->HideHealthPackInfo();
        EXPECT_FALSE(arrow.activeSelf());
        EXPECT_FALSE(marker.activeSelf());
        EXPECT_FALSE(box->CurrentMessage());

        second->_isHealthPackPicked = true;
        box->Hide(true);
        second->ShowHealthPackInfo();
        EXPECT_FALSE(box->CurrentMessage()) << "picked already";
    });
}

// The live box is the one made last; the end of an older one leaves it so. Cyrillic text gets tighter lines.
TEST_F(HelperBoxTest, TheLiveBoxIsTheLastOneMadeAndRussianTextSitsTighter) {
    HelperBox* second = runtime.Run([] {
        Engine::GameObject& object = Engine::GameObject::Create("SecondBox");
        object.SetActive(false);
        auto* other = object.AddComponent<HelperBox>();
        other->_text = object.AddComponent<Engine::Text>();
        object.SetActive(true);
        return other;
    });
    EXPECT_EQ(runtime.Run([] { return HelperBox::Instance(); }), second);
    runtime.Run([this] { Engine::Object::Destroy(&box->gameObject()); });
    Frames(1);
    EXPECT_EQ(runtime.Run([] { return HelperBox::Instance(); }), second);

    const char* saved = std::getenv("LC_ALL");
    const std::string before = saved ? saved : "";
    for (const auto& [locale, spacing] :
         {std::pair{"ru_RU.UTF-8", -6.0F}, std::pair{"en_US.UTF-8", 0.0F}, std::pair{"th_TH.UTF-8", 0.0F}}) {
        setenv("LC_ALL", locale, 1);
        const float made = runtime.Run([] {
            Engine::GameObject& object = Engine::GameObject::Create("LocaleBox");
            object.SetActive(false);
            auto* other = object.AddComponent<HelperBox>();
            other->_text = object.AddComponent<Engine::Text>();
            object.SetActive(true);
            return other->_text->lineSpacing();
        });
        EXPECT_EQ(made, spacing) << locale;
    }
    if (saved) {
        setenv("LC_ALL", before.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

// Each hero has its own lines; the trap line's hero set differs from the others' in one name, and an unknown hero
// gets the common line, or no trap line at all.
TEST(HelperBoxKeysTest, TheHerosLinesFollowItsSkin) {
    const std::tuple<const char*, const char*, std::optional<std::string>> heroes[] = {
        {"skin_06_01_01", "TUTORIAL_DIALOG_SHIELD_ARIZU", "TUTORIAL_DIALOG_TRAP_ARIZU"},
        {"skin_02_01_01", "TUTORIAL_DIALOG_SHIELD_DERRIAR", "TUTORIAL_DIALOG_TRAP_DRAKRIM"},
        {"skin_01_01_01", "TUTORIAL_DIALOG_SHIELD_FALCO", "TUTORIAL_DIALOG_TRAP_FALCO"},
        {"skin_03_01_01", "TUTORIAL_DIALOG_SHIELD_GIRAD", "TUTORIAL_DIALOG_TRAP_GIRAD"},
        {"skin_04_01_01", "TUTORIAL_DIALOG_SHIELD_MYRAEL", "TUTORIAL_DIALOG_TRAP_MYRAEL"},
        {"skin_05_01_01", "TUTORIAL_DIALOG_SHIELD_LIANDRA", "TUTORIAL_DIALOG_TRAP_LIANDRA"},
        {"skin_07_01_01", "TUTORIAL_DIALOG_SHIELD_1", std::nullopt},
    };
    for (const auto& [skin, shield, trap] : heroes) {
        EXPECT_EQ(FirstBigStep::IndividualKey("SHIELD", skin), shield) << skin;
        EXPECT_EQ(SecondBigStep::TrapMessageKey(skin), trap) << skin;
    }
}

} // namespace
} // namespace VT::Tutorial
