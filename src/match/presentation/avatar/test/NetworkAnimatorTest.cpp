// The avatar's networked animator and taunt lock on a dedicated server with two clients: triggers set once on
// every peer that shows them, parameters sent at most once per 0.1 s and applied by the others, refused
// commands counted, and the owner's taunting avatar held still for a second.
#include "match/presentation/avatar/AvatarAnimatorStates.h"
#include "match/presentation/avatar/AvatarModelTemplates.h"
#include "match/presentation/avatar/MovementView.h"
#include "match/presentation/avatar/PlayerModelLinks.h"
#include "match/presentation/avatar/VTNetworkAnimator.h"
#include "testing/match/ArenaMatch.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkWriter.h"
#include "match/arena/Movement.h"
#include "match/arena/MovementStateModel.h"
#include "match/session/AttackStateModel.h"
#include "match/session/Player.h"
#include "match/session/PlayerParts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace VT {
namespace {

using Engine::Testing::Peer;

// The avatar's parameters with one idle state: a trigger stays set until a test clears it.
std::shared_ptr<const Engine::AnimatorController> ParametersOnly() {
    // The parameters are copied in the in-game controller's order, and no transition is added, so
    // no state change can consume a trigger.
    auto controller = std::make_shared<Engine::AnimatorController>("ParametersOnly");
    for (const auto& parameter : Customization::AvatarModelTemplates::InGameController()->parameters()) {
        controller->AddParameter(parameter);
    }
    controller->AddLayer("Base").AddState("Idle", 1.0F, true);
    return controller;
}

// The skin model's animator, under the avatar's model mover, on every peer.
class AnimatedModel final : public ARendererManager {
public:
    Engine::Animator* Animator() const override { return _animator.Get(); }
    void SetSlot(const std::string&, const std::string&) override {}
    // Builds the animator on a child object rather than on the avatar root that carries this
    // component. It has to run before Animator() is used, because the reference is empty until
    // then.
    void Make(Engine::Transform& under, std::shared_ptr<const Engine::AnimatorController> controller) {
        Engine::GameObject& rig = Engine::GameObject::Create("Rig");
        rig.transform().SetParent(&under, false);
        _animator = rig.AddComponent<Engine::Animator>();
        _animator->setRuntimeAnimatorController(std::move(controller));
    }

private:
    Engine::Ref<Engine::Animator> _animator;
};

// Helpers look at one avatar, that of u1, in the copy held by the peer passed in. The first client
// owns that avatar, the second only watches it, and the server relays between them.
struct NetworkAnimatorTest : ArenaTest::ArenaMatch {
    Peer* first = nullptr;
    Peer* second = nullptr;
    // Has to be set before Start, because the hook installed there reads it while avatars are
    // being built.
    bool fullController = false;

    void Start() {
        // The hook is installed before the match starts so that the avatars created by it already
        // carry a model. Without one, RendererManager would have no animator for the helpers to
        // read.
        avatarParts = [this](Engine::GameObject& root) {
            auto* player = root.GetComponent<Player>();
            auto* model = root.AddComponent<AnimatedModel>();
            model->Make(player->PlayerModelMover->transform(),
                        fullController ? Customization::AvatarModelTemplates::InGameController() : ParametersOnly());
            // This link is the path AnimatorOf takes from the player to the animator.
            player->RendererManager = model;
            // The view root with the model shown: its spirit form, which needs no skin.
            Engine::GameObject& view = Engine::GameObject::Create("View");
            view.transform().SetParent(&player->PlayerModelMover->transform(), false);
            Engine::GameObject& shown = Engine::GameObject::Create("Shown");
            shown.transform().SetParent(&view.transform(), false);
            auto* links = view.AddComponent<PlayerModelLinks>();
            links->_player = player;
            links->_spiritGO = &shown;
        };
        const std::vector<Peer*> clients = StartWithMovingUsers({"u1", "u2"});
        first = clients[0];
        second = clients[1];
        // A few frames pass before any test acts on the avatars.
        harness->Step(5);
    }
    VTNetworkAnimator* Sync(Peer& peer) { return PartOn<VTNetworkAnimator>(peer, "u1"); }
    Engine::Animator* AnimatorOf(Peer& peer) {
        Player* player = AvatarOn(peer, "u1");
        return peer.Run([&] { return player->RendererManager->Animator(); });
    }
    bool IsSet(Peer& peer, const char* trigger) {
        Engine::Animator* animator = AnimatorOf(peer);
        return peer.Run([&] { return animator->IsTriggerSet(trigger); });
    }
    void Clear(Peer& peer, const char* trigger) {
        Engine::Animator* animator = AnimatorOf(peer);
        peer.Run([&] { animator->ResetTrigger(trigger); });
    }
    // Which of server, first and second have the trigger set; each is cleared after the look.
    std::vector<bool> SetOn(const char* trigger) {
        // The order is server, first, second, so {false, true, true} means both clients and not
        // the server. Clearing after the look lets a test call this repeatedly without seeing an
        // earlier trigger again.
        std::vector<bool> seen;
        for (Peer* peer : {server, first, second}) {
            seen.push_back(IsSet(*peer, trigger));
            Clear(*peer, trigger);
        }
        return seen;
    }
    // Reads the text stored in the networked list, which can differ from the value in the same
    // peer's animator. An empty text means the entry was not written yet. The name must be a known
    // parameter, since the optional index is used unchecked.
    std::string Entry(Peer& peer, const char* name) {
        VTNetworkAnimator* sync = Sync(peer);
        return peer.Run([&] { return sync->_parameters[static_cast<std::size_t>(*sync->IndexOf(name))]; });
    }
    // A running total on the connection of the avatar's owner, so tests compare it with a count
    // taken beforehand.
    std::uint32_t Refused() {
        return server->Run([&] {
            return Sync(*server)->netIdentity()->clientAuthorityOwner()->Faults(Engine::NetworkFault::Refused);
        });
    }
};

TEST(NetworkAnimatorTextTest, FloatsReadBackExactlyWhateverTheCultureAndBadTextsAreRefused) {
    // The values include a fraction with no exact binary form, a small number, one with eight
    // significant digits and one close to the largest float. The comparison is exact, so a text
    // that drops digits fails.
    for (float value : {0.1F, -2.5F, 1e-7F, 123456.79F, 0.0F, 3.4e38F}) {
        const std::string text = VTNetworkAnimator::ToText(value);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        ASSERT_TRUE(VTNetworkAnimator::ParseFloat(text).has_value()) << text;
        EXPECT_EQ(*VTNetworkAnimator::ParseFloat(text), value) << text;
    }
    // The whole text must be one finite number: 1e400 exceeds the range, 1.5x has something left
    // over, and a leading space is refused as well.
    for (const char* bad : {"0,5", "", "nan", "inf", "1e400", "1.5x", " 2"}) {
        EXPECT_FALSE(VTNetworkAnimator::ParseFloat(bad).has_value()) << bad;
    }
    // Letter case does not matter, but the word must be complete, and 1 does not count as true.
    EXPECT_EQ(VTNetworkAnimator::ParseBool("tRuE"), true);
    EXPECT_EQ(VTNetworkAnimator::ParseBool("False"), false);
    for (const char* bad : {"1", "tru", "fals", "truex", ""}) {
        EXPECT_FALSE(VTNetworkAnimator::ParseBool(bad).has_value()) << bad;
    }
    EXPECT_EQ(VTNetworkAnimator::ParseInt("-12"), -12);
    // An integer text with a fraction is refused rather than cut down to 12.
    EXPECT_FALSE(VTNetworkAnimator::ParseInt("12.0").has_value());
    EXPECT_EQ(VTNetworkAnimator::ToText(true), "True");
    EXPECT_EQ(VTNetworkAnimator::ToText(-7), "-7");
}

TEST_F(NetworkAnimatorTest, TriggersAreSetOncePerPeerThatShowsThem) {
    Start();
    // The owner's trigger: set at once there, relayed to the other client, and skipped by the owner.
    first->Run([&] { Sync(*first)->SetTrigger("Blink"); });
    EXPECT_TRUE(IsSet(*first, "Blink"));
    // Clearing the local trigger here lets the later look reveal a second set: if the owner also
    // obeyed the relayed call, its entry would be true again.
    Clear(*first, "Blink");
    harness->Step(10);
    EXPECT_EQ(SetOn("Blink"), (std::vector<bool>{false, false, true}));
    // The server's trigger on a client's avatar: every client, the owner too, and not the server's own model.
    server->Run([&] { Sync(*server)->SetTrigger("Blink"); });
    harness->Step(10);
    EXPECT_EQ(SetOn("Blink"), (std::vector<bool>{false, true, true}));
    // A client without ownership changes nothing anywhere.
    second->Run([&] { Sync(*second)->SetTrigger("Blink"); });
    harness->Step(10);
    EXPECT_EQ(SetOn("Blink"), (std::vector<bool>{false, false, false}));
}

TEST_F(NetworkAnimatorTest, TheOwnerSendsOneChangePerTenthOfASecondAndTheOthersApplyTheList) {
    Start();
    // Both writes fall into one interval. The first is sent, while the second changes only the
    // owner's animator; it is not queued, so the server still holds 2 after the interval has
    // passed.
    first->Run([&] {
        Sync(*first)->SetParameter(std::string_view("TauntIndex"), 2);
        Sync(*first)->SetParameter(std::string_view("TauntIndex"), 3);
    });
    harness->Step(12);
    EXPECT_EQ(Entry(*server, "TauntIndex"), "2");
    EXPECT_EQ(second->Run([&] { return AnimatorOf(*second)->GetInteger("TauntIndex"); }), 2);
    EXPECT_EQ(first->Run([&] { return AnimatorOf(*first)->GetInteger("TauntIndex"); }), 3) << "applied locally";
    // The text already applied is not sent again; a new one is, once the interval has passed.
    first->Run([&] { Sync(*first)->SetParameter(std::string_view("TauntIndex"), 3); });
    harness->Step(12);
    EXPECT_EQ(Entry(*server, "TauntIndex"), "2");
    first->Run([&] { Sync(*first)->SetParameter(std::string_view("TauntIndex"), 4); });
    harness->Step(12);
    EXPECT_EQ(Entry(*server, "TauntIndex"), "4");
    EXPECT_EQ(second->Run([&] { return AnimatorOf(*second)->GetInteger("TauntIndex"); }), 4);
    // Trigger entries of the list never fire on the clients.
    EXPECT_FALSE(IsSet(*second, "Taunt"));
}

TEST_F(NetworkAnimatorTest, TheServerRefusesCommandsOutsideTheListOrItsKinds) {
    Start();
    const std::uint32_t netId = first->Run([&] { return Sync(*first)->netId(); });
    const int taunt = *first->Run([&] { return Sync(*first)->IndexOf("TauntIndex"); });
    const int blink = *first->Run([&] { return Sync(*first)->IndexOf("Blink"); });
    // Writes the command frame by hand and sends it through the client, so the arguments reach the
    // server without passing the component's own methods. The order is fixed: operation id, net
    // id, then arguments.
    const auto send = [&](auto method, const std::function<void(Engine::NetworkWriter&)>& arguments) {
        const Engine::NetworkOperation* operation =
            VTNetworkAnimator::StaticNetworkClass().FindOperation(Engine::MemberKey::Of(method));
        // A failed assertion leaves only this lambda, not the whole test; the refused count would
        // then fall short as well.
        ASSERT_NE(operation, nullptr);
        Engine::NetworkWriter writer;
        writer.StartMessage(Engine::MessageTypes::Command);
        writer.WriteOperationId(operation->Id);
        writer.WritePackedUInt32(netId);
        arguments(writer);
        writer.FinishMessage();
        first->Run([&] { first->Client()->SendWriter(writer, 0); });
    };
    const auto parameter = [&](int index, std::string value) {
        send(&VTNetworkAnimator::CmdSetParameter, [=](Engine::NetworkWriter& writer) {
            // The index travels as a signed number, which lets the test send -1.
            writer.WritePackedInt32(index);
            writer.WriteString(value);
        });
    };
    const std::uint32_t before = Refused();
    const int count = static_cast<int>(first->Run([&] { return Sync(*first)->ParametersInfo().size(); }));
    parameter(999, "1");
    // The count itself is the first index past the end, the closest invalid one.
    parameter(count, "1");
    parameter(-1, "1");
    // Blink is in the list, but as a trigger, so it cannot be written as a parameter.
    parameter(blink, "");
    // TauntIndex is an integer, and its text does not parse as one.
    parameter(taunt, "two");
    // Two indexes come with a single value. The batch is refused as a whole: the entry is still
    // empty afterwards, so the pair that does match was not applied either.
    send(&VTNetworkAnimator::CmdSetParameters, [=](Engine::NetworkWriter& writer) {
        const std::vector<std::int32_t> indexes{taunt, taunt};
        const std::vector<std::string> values{"5"};
        writer.WritePackedInt32Array(indexes);
        writer.WriteStringArray(values);
    });
    // The first name exists but is no trigger, the second does not exist; each is refused.
    for (const char* name : {"TauntIndex", "NoSuchTrigger"}) {
        send(&VTNetworkAnimator::CmdSetTrigger, [=](Engine::NetworkWriter& writer) { writer.WriteString(name); });
    }
    harness->Step(10);
    // Five single writes, one batch and two trigger names make eight, so each bad command counts
    // exactly once.
    EXPECT_EQ(Refused(), before + 8);
    EXPECT_EQ(Entry(*server, "TauntIndex"), "") << "still unwritten";
    // Well-formed ones still go through, the first index among them.
    parameter(taunt, "5");
    // Index 0 is the lowest valid one and guards against a check that treats zero as not found.
    // Both commands are sent with no frame between them, and both must arrive.
    parameter(0, "0.5");
    harness->Step(10);
    EXPECT_EQ(Refused(), before + 8);
    EXPECT_EQ(Entry(*server, "TauntIndex"), "5");
    EXPECT_EQ(Entry(*server, "MoveSpeed"), "0.5");
    // The server's own writes outside the list change nothing.
    server->Run([&] {
        // These calls skip the command path, so the range and length checks must hold inside the
        // server's own methods too. The batch fails twice over: an index past the end, and two
        // indexes for one value.
        Sync(*server)->SetParameterOnServer(count, "1");
        Sync(*server)->SetParametersOnServer({count, taunt}, {"1"});
    });
    EXPECT_EQ(Entry(*server, "TauntIndex"), "5");
    server->Run([&] { Sync(*server)->SetParametersOnServer({0}, {"0.25"}); });
    // No step is needed, because the server reads the list it has just written.
    EXPECT_EQ(Entry(*server, "MoveSpeed"), "0.25") << "the first index of a batch";
}

// Peers speak fixed ids, not the derived ones: frames built with them run, and the table sends them.
TEST_F(NetworkAnimatorTest, FramesCarryTheIdsPeersSpeak) {
    const Engine::NetworkClass& table = VTNetworkAnimator::StaticNetworkClass();
    // Each operation must be found by its number and carry the expected name. Changing a number
    // here or in the table breaks the exchange with peers that use the other one.
    const struct {
        std::uint32_t Id;
        const char* Name;
    } operations[] = {{0xE2076960u, "CmdSetTrigger"},
                      {0x18FC7D51u, "CmdSetParameter"},
                      {0x06932D42u, "CmdSetParameters"},
                      {0x62B339B6u, "RpcSetTrigger"}};
    for (const auto& row : operations) {
        const Engine::NetworkOperation* operation = table.FindOperation(row.Id);
        ASSERT_NE(operation, nullptr) << row.Name;
        EXPECT_EQ(operation->Name, row.Name);
    }
    // The list has an id of its own, apart from the commands and the relayed call, because its
    // changes travel separately.
    ASSERT_NE(table.FindList(0x9530C8BDu), nullptr);
    EXPECT_EQ(table.FindList(0x9530C8BDu)->Name, "_parameters");

    Start();
    const std::uint32_t netId = first->Run([&] { return Sync(*first)->netId(); });
    const int taunt = *first->Run([&] { return Sync(*first)->IndexOf("TauntIndex"); });
    // The id is written as a literal and not looked up in the table, so the server has to
    // recognise the number itself.
    const auto command = [&](std::uint32_t id, const std::function<void(Engine::NetworkWriter&)>& arguments) {
        Engine::NetworkWriter writer;
        writer.StartMessage(Engine::MessageTypes::Command);
        writer.WriteOperationId(id);
        writer.WritePackedUInt32(netId);
        arguments(writer);
        writer.FinishMessage();
        first->Run([&] { first->Client()->SendWriter(writer, 0); });
    };
    command(0x18FC7D51u, [&](Engine::NetworkWriter& writer) {
        writer.WritePackedInt32(taunt);
        writer.WriteString("6");
    });
    // This frame bypasses SetTrigger, so the owner's animator is never set locally. The first
    // client's false below therefore shows that the owner ignores the relayed call.
    command(0xE2076960u, [](Engine::NetworkWriter& writer) { writer.WriteString("Blink"); });
    harness->Step(12);
    EXPECT_EQ(Entry(*server, "TauntIndex"), "6");
    // The list's change and the relayed call reached the other client under the fixed ids.
    EXPECT_EQ(second->Run([&] { return AnimatorOf(*second)->GetInteger("TauntIndex"); }), 6);
    EXPECT_EQ(SetOn("Blink"), (std::vector<bool>{false, false, true}));
}

TEST_F(NetworkAnimatorTest, TheOwnersTauntingAvatarNeitherMovesNorCastsForASecond) {
    // The taunt needs the in-game controller, since the parameters-only one has no transition that
    // could react to the trigger.
    fullController = true;
    Start();
    first->Run([&] { Sync(*first)->SetTrigger("Taunt"); });
    harness->Step(3);
    // True only while movement control, attack control and the animator flag all show the lock; it
    // turns false as soon as one of them lets go.
    const auto locked = [&] {
        Player* own = AvatarOn(*first, "u1");
        return first->Run([&] {
            return !own->GetComponent<MovementStateModel>()->IsMovementControlled() &&
                   !own->GetComponent<Gameplay::Model::AttackStateModel>()->IsAttackingControlled() &&
                   own->RendererManager->Animator()->GetBool("LockedByTaunt");
        });
    };
    EXPECT_TRUE(locked());
    // Taken before the axis is pressed, so both later distances are measured from the place where
    // the taunt began.
    const Engine::Vector3 at = PositionOn(*first, "u1");
    // The axis stays pressed until the end, so the avatar sets off once the lock is gone without
    // any new input.
    SetAxis(*first, "Vertical", 1);
    // The lock is still on 43 frames after the trigger and off after 73; another 30 frames leave
    // room to cover the half unit.
    harness->Step(40);
    EXPECT_TRUE(locked());
    EXPECT_LT((PositionOn(*first, "u1") - at).magnitude(), 0.01F) << "held still while the taunt locks it";
    harness->Step(30);
    EXPECT_FALSE(locked());
    harness->Step(30);
    EXPECT_GT((PositionOn(*first, "u1") - at).magnitude(), 0.5F) << "moves again once the lock ends";
    SetAxis(*first, "Vertical", 0);
}

TEST_F(NetworkAnimatorTest, TheRunFlagTravelsToEveryPeerAndRunAndAimingEndAfterTheirDelays) {
    Start();
    // Reads the networked flag on server, first and second, in that order. The animator's Run bool
    // is checked separately, because it follows the flag through the view.
    const auto flags = [&] {
        std::vector<bool> out;
        for (Peer* peer : {server, first, second}) {
            MovementView* view = PartOn<MovementView>(*peer, "u1");
            out.push_back(peer->Run([&] { return view->IsRunAnimation.Get(); }));
        }
        return out;
    };
    const auto boolOn = [&](Peer& peer, const char* name) {
        Engine::Animator* animator = AnimatorOf(peer);
        return peer.Run([&] { return animator->GetBool(name); });
    };
    SetAxis(*first, "Vertical", 1);
    harness->Step(30);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true}));
    Movement* seen = PartOn<Movement>(*second, "u1");
    EXPECT_TRUE(second->Run([&] { return seen->IsRunAnimation; })) << "the other client's movement reads it back";
    for (Peer* peer : {first, second}) {
        EXPECT_TRUE(boolOn(*peer, "Run"));
        Engine::Animator* animator = AnimatorOf(*peer);
        EXPECT_GT(peer->Run([&] { return animator->GetFloat("Vertical"); }), 0.1F) << "runs forward";
        // The tolerance is wide because only the main direction matters: forward must clearly
        // show, sideways must stay near zero.
        EXPECT_NEAR(peer->Run([&] { return animator->GetFloat("Horizontal"); }), 0.0F, 0.2F);
    }
    SetAxis(*first, "Vertical", 0);
    // Three frames are less than the delay, so the run must survive them; the 30 that follow are
    // more than enough to end it on every peer.
    harness->Step(3);
    EXPECT_TRUE(boolOn(*first, "Run")) << "a stop shorter than 0.1 s keeps the run";
    harness->Step(30);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(boolOn(*first, "Run"));
    EXPECT_FALSE(boolOn(*second, "Run"));

    Movement* own = PartOn<Movement>(*first, "u1");
    // Aiming is set and read on the owner's peer alone, so this part says nothing about the other
    // peers.
    first->Run([&] { own->SetIsAiming(true); });
    harness->Step(3);
    EXPECT_TRUE(boolOn(*first, "IsAiming"));
    first->Run([&] { own->SetIsAiming(false); });
    // The hold lies between the two looks: still aiming 15 frames after the end, no longer after
    // 45.
    harness->Step(15);
    EXPECT_TRUE(boolOn(*first, "IsAiming")) << "held for 0.5 s after aiming ends";
    harness->Step(30);
    EXPECT_FALSE(boolOn(*first, "IsAiming"));
}

} // namespace
} // namespace VT
