// The quick chat's touch inputs in a team match: a dedicated server and a client with bots, each in its own
// world on the manual clock, over the loopback. The chat stick's drag opens the client's wheel and its release
// sends the quote under the stick; the ping button's pointer relays ping on release.
#include "match/hud/overlays/ChatControls.h"

#include "testing/match/scene/SceneMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/flow/chat/ChatPanel.h"
#include "match/flow/chat/ChatWheelController.h"
#include "match/flow/chat/PingArrow.h"
#include "match/flow/chat/PingArrowButton.h"
#include "match/flow/chat/PingArrowIndicator.h"
#include "match/flow/chat/TauntsManager.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/overlays/DragJoysticks.h"
#include "match/hud/overlays/OverlaysHud.h"
#include "match/hud/overlays/SmallWidgets.h"
#include "match/session/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

// Drives the quick chat and the ping button of a team match by raising their events and pointer
// handlers directly, then reads the outcome from the widgets and the chat relay. A test calls Play
// first, which fills the server and client pointers used by everything after it. Singletons such
// as Player::My() are read inside client->World->Run, because the two peers live in separate
// worlds. The steps between the blocks give a message time to reach the server and come back
// before its effect is checked.
struct ChatControlsMatch : ::testing::Test, SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;

    // Waits up to 1200 steps for the client's own player before the five bots join, so a test
    // begins with a local avatar in place. The client has to be given the port the server listens
    // on. A failing ASSERT_TRUE leaves just this method, not the test, which is why the callers
    // check HasFailure() right after it.
    void Play() {
        server = &Server({"local", "-g", "TEAM", "-m", "hex_castle_3x3_ready", "-p", "9650"});
        client = &Client("u1", 9650);
        ASSERT_TRUE(server->Started && client->Started);
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        ASSERT_TRUE(StartWithBots(*server, 5));
        Step(20);
    }
};

TEST_F(ChatControlsMatch, TheChatStickOpensTheWheelAndItsReleaseSendsTheQuoteUnderTheStick) {
    Play();
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> heard;
    // The net id is carried out of the client's world so that the expected entry can be built
    // outside it: quote 0 from net id 7 would be heard as "0@7".
    const std::uint32_t me = client->World->Run([&] {
        TauntsManager::Instance()->OnChatMessage.Subscribe([&heard](std::uint32_t quote, std::uint32_t sender) {
            heard.push_back(std::to_string(quote) + "@" + std::to_string(sender));
        });
        return Player::My()->AsNetId();
    });
    client->World->Run([] {
        Engine::GameObject* overlays = Engine::GameObject::Find(OverlaysCanvasName);
        Joystick* stick = overlays->transform().Find(ChatStickName)->gameObject().GetComponent<Joystick>();
        ASSERT_NE(stick, nullptr);
        ChatPanel* panel = ChatPanel::Instance();
        // The order of the three events matters: the begin opens the panel, the position picks a
        // slot of the open wheel, and the end sends the pick and closes the panel.
        stick->BeginDrag.Invoke();
        EXPECT_TRUE(panel->Active()) << "the wheel opens with the drag";
        // Straight up: the top slot, the mode's first default.
        stick->OnPositionChange.Invoke({0.5F, 0.9F});
        const auto& wheel = *panel->_chatWheelController;
        // The stick's middle is (0.5, 0.5), so (0.5, 0.9) lies straight above it and selects index
        // 0. The slot must also hold a quote, or the release would have nothing to send.
        EXPECT_EQ(wheel.SelectedChatQuote(), 0);
        EXPECT_TRUE(wheel._chatQuotes[0]->QuoteProperties().has_value()) << "the mode's defaults";
        EXPECT_TRUE(wheel.SelectedQuoteProperties().has_value());
        stick->EndDrag.Invoke();
        EXPECT_FALSE(panel->Active());
        EXPECT_EQ(panel->AntiSpamTries(), 1);
    });
    Step(5);
    // The whole list is compared, so a quote that arrives twice or carries another sender's id
    // fails here as well.
    EXPECT_EQ(heard, (std::vector<std::string>{"0@" + std::to_string(me)})) << "Hello, through the server";

    // The chat's cancel area hears the finger through the picture it shows: only a gesture of a stick arms it,
    // only while shown, and leaving disarms it.
    client->World->Run([] {
        Engine::Transform* stick = Engine::GameObject::Find(OverlaysCanvasName)->transform().Find(ChatStickName);
        auto* area = stick->Find(ChatCancelName)->gameObject().GetComponent<ChatCancelButton>();
        ASSERT_NE(area, nullptr);
        auto* transmitter = area->_image ? area->_image->GetComponent<EventTransmitter>() : nullptr;
        ASSERT_NE(transmitter, nullptr);
        // One entry of the finger into the area: whether the area is shown, which object the
        // finger pressed or drags, and whether that has to arm the area.
        struct Case {
            const char* Name;
            bool Shown;
            Engine::GameObject* Pressed;
            Engine::GameObject* Dragged;
            bool Over;
        };
        Engine::GameObject& other = Engine::CreateUIObject("NotAStick");
        const Case cases[] = {{"the stick's press", true, &stick->gameObject(), nullptr, true},
                              {"the stick's drag", true, nullptr, &stick->gameObject(), true},
                              {"another press", true, &other, nullptr, false},
                              {"no gesture", true, nullptr, nullptr, false},
                              {"hidden", false, &stick->gameObject(), nullptr, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            // Visibility is set before the finger enters, because the state at the moment of
            // entering decides the outcome. In the last case the stick is pressed but the area is
            // hidden, and the same enter event leaves it disarmed.
            area->Active(c.Shown);
            Engine::PointerEventData finger;
            finger.pointerPress = c.Pressed;
            finger.pointerDrag = c.Dragged;
            transmitter->OnPointerEnter(finger);
            EXPECT_EQ(area->PointerOverCancelArea(), c.Over);
            transmitter->OnPointerExit(finger);
            EXPECT_FALSE(area->PointerOverCancelArea());
            // Hides the area again, so the next case does not inherit this one's state.
            area->Active(false);
        }
        Engine::Object::Destroy(&other);
    });

    // The ping button's relay: a tap opens the tap layer, whose release pings and closes it.
    client->World->Run([] {
        PingArrowButton* button = PingArrowButton::Instance();
        ASSERT_TRUE(button->Switched()) << "a team match";
        auto* relay = button->gameObject().GetComponent<OnDragEvent>();
        ASSERT_NE(relay, nullptr);
        Engine::PointerEventData tap;
        // Down and up with no begin-drag between them make a tap; the block after this one sends
        // the begin-drag and gets the dragged ping instead.
        relay->OnPointerDown(tap);
        relay->OnPointerUp(tap);
        EXPECT_TRUE(button->InputFieldOpen());
        relay->OnPointerDown(tap);
        relay->OnPointerUp(tap);
        EXPECT_FALSE(button->InputFieldOpen()) << "a second tap closes the layer";
        EXPECT_TRUE(button->Ready()) << "without a ping";
    });

    // A ping dragged over the cast-cancel area parks its dot at the area's ping point, hidden, and pings nothing.
    client->World->Run([] {
        PingArrowButton* button = PingArrowButton::Instance();
        auto* relay = button->gameObject().GetComponent<OnDragEvent>();
        // The argument includes inactive objects in the search, which matters because the area is
        // not shown until the drag begins.
        auto* area = Engine::Object::FindObjectOfType<CastCancelButton>(true);
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area->PingCancelPoint.Get(), nullptr);
        Engine::PointerEventData drag;
        relay->OnPointerDown(drag);
        relay->OnBeginDrag(drag);
        EXPECT_TRUE(area->Active()) << "the area shows for the drag";
        // The finger reaches the area through the picture it shows.
        auto* transmitter = area->_image->GetComponent<EventTransmitter>();
        ASSERT_NE(transmitter, nullptr);
        // The event is made by hand, so nothing fills in the dragged object; it is set here,
        // before the enter, to mark the gesture as the ping button's.
        drag.pointerDrag = &button->gameObject();
        transmitter->OnPointerEnter(drag);
        EXPECT_TRUE(area->PointerOverCancelArea());
        // The dot is placed by the drag callback, not by entering the area, so the drag has to be
        // raised once more after the enter for the dot to move to the cancel point.
        relay->OnDragAction.Invoke(drag);
        const Engine::Vector3 dot = button->_dragDot->transform().position();
        const Engine::Vector3 point = area->PingCancelPoint->position();
        EXPECT_LT(Engine::Vector3::Distance(dot, point), 1e-3F);
        EXPECT_FALSE(button->_dragDot->gameObject().activeSelf());
        relay->OnPointerUp(drag);
        EXPECT_TRUE(button->Ready()) << "a cancelled ping starts no cooldown";
        EXPECT_FALSE(area->Active());
    });
}

TEST_F(ChatControlsMatch, APingLandsOnAnAvatarBesideTheGroundPointOrAUnitAheadAndShowsItsColoursMarkers) {
    Play();
    ASSERT_FALSE(HasFailure());
    client->World->Run([] {
        // An avatar with no other within four units, so each point can be next to it alone.
        const Player* alone = nullptr;
        const auto players = Engine::Object::FindObjectsOfType<Player>();
        for (const Player* candidate : players) {
            // A dead candidate is ruled out from the start. The others count whether alive or not,
            // so the chosen avatar has clear ground around it.
            bool apart = candidate->IsAlive();
            for (const Player* other : players) {
                const Engine::Vector3 d = other->transform().position() - candidate->transform().position();
                // Compares squared distances on the ground plane, 16 being four units squared, and
                // leaves the height out.
                apart = apart && (other == candidate || d.x * d.x + d.z * d.z > 16.0F);
            }
            if (apart) {
                alone = candidate;
                break;
            }
        }
        ASSERT_NE(alone, nullptr);
        const Engine::Vector3 at = alone->transform().position();
        struct Case {
            Engine::Vector3 Offset;
            bool OnAvatar;
        };
        // The reach lies between 0.85 and 1.2 units, measured from the avatar and from a point one
        // unit ahead of it. Thus 1.8 ahead hits, being 0.8 from the forward point, while 1.8
        // behind misses both. The last case is five units up but about 0.85 away on the ground, so
        // it shows that height does not count.
        for (const Case& c : std::vector<Case>{{{0.8F, 0, 0}, true},
                                               {{0, 0, 1.8F}, true},
                                               {{0, 0, -1.8F}, false},
                                               {{1.2F, 0, 0}, false},
                                               {{0.6F, 5, 0.6F}, true}}) {
            EXPECT_EQ(PingArrowButton::TargetNear(at + c.Offset), c.OnAvatar ? alone->AsNetId() : 0U)
                << c.Offset.x << "," << c.Offset.y << "," << c.Offset.z
                << " (a point 1.8 in front is 0.8 from the avatar moved a unit forward)";
        }
        // Uses the offset that found no avatar above, so the ping has to become a ground ping that
        // follows nobody.
        EXPECT_TRUE(PingArrowButton::Instance()->PingAt(at + Engine::Vector3{0, 0, -1.8F}));
    });
    Step(5);
    client->World->Run([] {
        // The cast comes before the limit, so a negative colour index turns into a huge number and
        // also ends at 5, the last marker used.
        const std::size_t color = std::min<std::size_t>(static_cast<std::size_t>(Player::My()->ColorIndex.Get()), 5);
        const TauntsManager* relay = TauntsManager::Instance();
        EXPECT_TRUE(relay->_pingArrows[color]->Showing());
        EXPECT_FALSE(relay->_pingArrows[color]->Following()) << "a ground ping";
        EXPECT_TRUE(relay->_pingArrowsIndicators[color]->Showing()) << "the edge indicator of the same colour";
        EXPECT_FALSE(PingArrowButton::Instance()->Ready());
    });
    // Both markers go about 5 s after the ping; the cooldown's fill is half-way at 2.5 s.
    Step(20);
    // With the 5 steps before the first check, 25 steps have passed since the ping, which at 0.1 s
    // a step is the 2.5 s.
    client->World->Run([] { EXPECT_NEAR(PingArrowButton::Instance()->Fill(), 0.5F, 0.05F); });
    // Brings the total to 55 steps, 5.5 s, which leaves half a second of margin after the markers
    // and the cooldown end.
    Step(30);
    client->World->Run([] {
        const std::size_t color = std::min<std::size_t>(static_cast<std::size_t>(Player::My()->ColorIndex.Get()), 5);
        EXPECT_FALSE(TauntsManager::Instance()->_pingArrows[color]->Showing());
        EXPECT_FALSE(TauntsManager::Instance()->_pingArrowsIndicators[color]->Showing());
        EXPECT_TRUE(PingArrowButton::Instance()->Ready());
    });
}

} // namespace
} // namespace VT::Hud
