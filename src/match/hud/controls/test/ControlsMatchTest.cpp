// The card and melee controls end to end: a dedicated server and a client, each in its own world on the manual
// clock, over the loopback; the client's HUD is driven only through touches.
#include "match/hud/controls/ControlsHud.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/localization/Localization.h"
#include "data/profile/CardData.h"
#include "data/profile/ProfileData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDriver.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "match/arena/objectives/ObjectiveCrystals.h"
#include "match/combat/BuffElements.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/combat/hand/MeleeBehaviourModel.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/hud/bars/PlayerBars.h"
#include "match/hud/controls/AbilityButton.h"
#include "match/hud/controls/AbilityHint.h"
#include "match/hud/controls/AbilityJoystick.h"
#include "match/hud/controls/AbilityJoystickExtra.h"
#include "match/hud/controls/AbilityJoystickView.h"
#include "match/hud/controls/Announcer.h"
#include "match/hud/controls/ArrowControllerBase.h"
#include "match/hud/controls/CastCancelButton.h"
#include "match/hud/controls/ControlsNotices.h"
#include "match/hud/controls/JoystickGroup.h"
#include "match/hud/controls/JoystickGroupView.h"
#include "match/hud/controls/JoystickModel.h"
#include "match/hud/controls/MeleeTargetMark.h"
#include "match/session/AttackStateModel.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/SessionServices.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

using Hand = Gameplay::Model::AbilitiesBehaviour;
using Engine::Vector2;
using Engine::Vector3;

// Null comes back both for a missing player and for a player whose behaviour is not the hand
// model. SetUp asserts the server's hand once, and the helpers called after it dereference without
// a check.
Hand* HandOf(const Player* player) {
    return player ? dynamic_cast<Hand*>(player->AbilitiesBehaviour.Get()) : nullptr;
}

// The server's avatar of the client's user.
Player* AvatarOf(const std::string& userId) {
    // The search covers the current world, so it must run inside server->World->Run. The server
    // also holds the bot's player, which is why the avatar is picked by user id. No match gives
    // null.
    for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
        if (player->UserId() == userId) {
            return player;
        }
    }
    return nullptr;
}

// The backend's profiles, with a deck.
class DeckBackend final : public IMatchBackend {
public:
    // Both profile requests end in GetProfiles, so a battle and a plain lookup hand out the same
    // deck.
    void GetBattleProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override {
        GetProfiles(std::move(userIds), std::move(callback));
    }
    // Answers before it returns: the callback runs inside the call, with the profiles in the order
    // of the ids asked for. An empty list of ids still gets a successful, empty answer.
    void GetProfiles(std::vector<std::string> userIds, ProfilesCallback callback) override {
        std::vector<std::shared_ptr<ProfileModel>> profiles;
        for (const std::string& userId : userIds) {
            DataContainers::ProfileData data;
            data.UserId = userId;
            data.Nickname = userId;
            data.Level = 1;
            // Direction cards only: each aims with an arrow.
            const std::vector<std::string> deck{"200002", "200003", "200005", "200007", "200014", "200026"};
            // The ids go in as the active cards and, in the loop below, as the owned collection,
            // so no active card is missing from the collection. Change the deck in the one list
            // above.
            data.ActiveCardsIds = deck;
            std::vector<DataContainers::CardData> collection;
            for (const std::string& id : deck) {
                DataContainers::CardData card;
                card.Id = id;
                card.Count = 1;
                card.Level = 1;
                collection.push_back(card);
            }
            data.CardsIds = collection;
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            // The event for each user fires before the batch callback. It must also stay ahead of
            // the push_back below, which moves the pointer away and leaves profile empty.
            OnUserProfileReceived.Invoke(userId, profile);
            profiles.push_back(std::move(profile));
        }
        callback(true, std::move(profiles));
    }
    // Reports success with no statuses, and SetPlayerStatus drops what it is given. The tests here
    // depend on neither.
    void GetPlayerStatuses(std::vector<std::string>, StatusesCallback callback) override { callback(true, {}); }
    void SetPlayerStatus(const std::string&, PlayerStatus) override {}
};

// Server and client share nothing but the loopback, so a lookup such as Player::My() or AvatarOf
// has to be made inside the Run of the world it concerns. Values are copied out of Run and
// compared in the test body, and Step or StepUntil lets a change on one side reach the other.
struct ControlsMatchTest : ::testing::Test, SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;
    // Optional because the driver needs the client's world, which exists only once SetUp has
    // started the client.
    std::optional<Engine::PointerDriver> finger;
    // What the server saw of the client's avatar.
    std::vector<std::string> aimCancels;
    // One entry for each cast event of the server's avatar. An empty list therefore means that no
    // cast went through on the server, whatever the client showed.
    std::vector<Vector3> castTargets;

    // The clock advances 0.05 s a frame, which turns the step counts below into time: Step(20) is
    // one second, Step(5) a quarter of one.
    ControlsMatchTest() : SceneMatch(0.05) {}

    void SetUp() override {
        // The port here has to be the one passed to Client below.
        server = &Server({"local", "-g", "FFA", "-m", "hex_castle_ready", "-p", "9310"});
        client = &Client("u1", 9310);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both peers
        // without checking them again.
        ASSERT_TRUE(server->Started && client->Started);
        // The player's deck: the server deals the hand from it.
        server->World->Run([] { MatchServices::Current().Backend = std::make_shared<DeckBackend>(); });
        // The client's own avatar has to exist before the match is started. The limit of 1200
        // frames is a minute on the manual clock, not of real time.
        ASSERT_TRUE(StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200));
        // The single bot is also the target that the melee mark test looks for.
        ASSERT_TRUE(StartWithBots(*server, 1));
        // The driver passes time through the fixture's Step, so the server runs on while the
        // finger presses, moves or holds. The movement test needs this: its avatar walks on the
        // server during Hold.
        finger.emplace(*client->World, Frame(), [this](int frames) { Step(frames); });
        // The card panel takes touches some seconds after the match left Created, once the hand is bound.
        ASSERT_TRUE(StepUntil(
            [&] {
                return client->World->Run([] {
                    const JoystickGroup* group = JoystickGroup::Instance();
                    const auto* view = group ? group->GetComponent<JoystickGroupView>() : nullptr;
                    // The order matters: the null checks come first because Button(0) goes through
                    // JoystickGroup::Instance(). The last condition waits until the first card has
                    // finished entering its slot.
                    return group && group->Player() && view && view->Touchable() && !Button(0).IsMoving;
                });
            },
            400))
            << client->World->Run([] {
                   // This text is built only when the wait fails. In it a hand of 99 means the
                   // client has no hand model and a state of -1 means it has no session; the
                   // server's hand reads -1 when it is missing.
                   const JoystickGroup* group = JoystickGroup::Instance();
                   const auto* view = group ? group->GetComponent<JoystickGroupView>() : nullptr;
                   const Hand* hand = HandOf(Player::My());
                   return std::string("group ") + std::to_string(group != nullptr) + " bound " +
                          std::to_string(group && group->Player()) + " touchable " +
                          std::to_string(view && view->Touchable()) + " hand " +
                          std::to_string(hand ? hand->Abilities.Count() : 99) + " state " +
                          std::to_string(
                              GameSession::Instance() ? static_cast<int>(GameSession::Instance()->State.Get()) : -1);
               })
            << " server hand " << server->World->Run([] {
                   const Hand* hand = HandOf(AvatarOf("u1"));
                   return hand ? static_cast<int>(hand->Abilities.Count()) : -1;
               });
        server->World->Run([this] {
            Hand* hand = HandOf(AvatarOf("u1"));
            ASSERT_NE(hand, nullptr);
            // Subscribed only after the hand is known to exist, and on the server, so that both
            // lists record what arrived there and not what the client intended.
            hand->OnAbilityAimCancelEvent.Subscribe([this](const std::string& id) { aimCancels.push_back(id); });
            hand->OnAbilityCast.Subscribe(
                [this](Vector3, Vector3 target, bool, std::uint32_t) { castTargets.push_back(target); });
        });
        FillMana();
    }

    void FillMana() {
        // Both sides are set because they are used differently: the server's mana pays for the
        // cast, while the client's own value decides whether its checks let the request go out at
        // all.
        server->World->Run([] {
            auto* mana = dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get());
            mana->CurrentMana(mana->MaxMana);
        });
        // What the client set for itself is not synchronised back.
        client->World->Run([] {
            auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
            mana->CurrentMana(mana->MaxMana);
        });
        // Half a second for the server's new value to reach the client before a test relies on it.
        Step(10);
    }
    // Resolves through the current world's group, so it may be called only inside
    // client->World->Run. Slots 0 to HandJoysticks - 1 are the hand; the extra slot is reached
    // through ExtraAbilityJoystick().
    static AbilityJoystick& Joystick(int slot) { return *JoystickGroup::Instance()->AbilityJoysticks[slot]; }
    static AbilityButton& Button(int slot) { return *Joystick(slot).Button(); }
    // Finds the object by name in the client's world and returns the screen point to touch. A name
    // that is not found gives the point (0, 0) and no failure here, so a wrong name shows up as a
    // touch that hits nothing expected.
    Vector2 PointOf(const std::string& name) {
        return client->World->Run([&] {
            Engine::GameObject* object = Engine::GameObject::Find(name);
            return object ? Engine::PointerDriver::ScreenPointOf(*object) : Vector2{};
        });
    }
    // The slot's object is named by the common prefix and its index, so slot 0 ends in "0".
    Vector2 CardPoint(int slot) { return PointOf(AbilityJoystickName + std::to_string(slot)); }
    // Returns a copy of the net ids in slot order. The tests keep one from before a cast and
    // compare: a changed id at an index means that this slot was dealt a new card, even if the
    // card's data were the same.
    std::vector<std::uint32_t> ServerHand() {
        return server->World->Run([] {
            std::vector<std::uint32_t> ids;
            const Hand* hand = HandOf(AvatarOf("u1"));
            for (std::size_t i = 0; i < hand->Abilities.Count(); ++i) {
                ids.push_back(hand->Abilities[i]);
            }
            return ids;
        });
    }
    int ServerMana() {
        return server->World->Run(
            [] { return dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get())->CurrentMana(); });
    }
};

TEST_F(ControlsMatchTest, ATapCastsTheSlotsCardOnTheServerWhichSpendsTheManaAndSwapsTheHand) {
    const std::vector<std::uint32_t> before = ServerHand();
    const int mana = ServerMana();
    const int cost = client->World->Run([] { return Joystick(0).Ability->Data()->ManaCost(); });
    finger->Tap(CardPoint(0));
    // The swap is the sign that the cast went through, and slot 1 below shows that only the used
    // slot was dealt anew.
    ASSERT_TRUE(StepUntil([&] { return ServerHand()[0] != before[0]; }, 200));
    EXPECT_EQ(ServerHand()[1], before[1]);
    // Mana regenerates between the two readings, so one point of slack is allowed. With 10 mana
    // and a cost of 3, anything up to 8 passes.
    EXPECT_LE(ServerMana(), mana - cost + 1);
    // Exactly one entry: a single tap must not be sent or carried out twice.
    ASSERT_EQ(castTargets.size(), 1U);
    // The new card arrives in the client's slot and the joystick takes it once it has.
    ASSERT_TRUE(StepUntil(
        [&] {
            return client->World->Run([&] {
                // ServerHand() enters the server's world from within the client's Run and returns
                // to it. The null check has to come first, since the slot may hold no ability
                // while the cards change.
                return Joystick(0).Ability && Joystick(0).Ability->netId() == ServerHand()[0] && !Button(0).IsMoving;
            });
        },
        200));
    // The slot is marked used from the tap on; taking the new card has to clear that mark, or the
    // slot would stay unusable.
    EXPECT_FALSE(client->World->Run([] { return Joystick(0).Used(); }));
}

TEST_F(ControlsMatchTest, ADragReleasedOnTheCancelAreaCastsNothingAndTheServerDropsTheAim) {
    const std::vector<std::uint32_t> before = ServerHand();
    const Vector2 card = CardPoint(0);
    finger->Press(card);
    for (int i = 1; i <= 5; ++i) {
        finger->MoveTo(card + Vector2{0, 30.0F * static_cast<float>(i)});
    }
    // Dragging the card is what arms the cancel area. The movement stick must not do so.
    EXPECT_TRUE(client->World->Run([] { return JoystickGroup::Instance()->CastCancelButton->Active(); }));
    const Vector2 cancel = client->World->Run(
        [] { return Engine::PointerDriver::ScreenPointOf(JoystickGroup::Instance()->CastCancelButton->gameObject()); });
    // The stick's base shows its normal picture while aimed at an affordable card, its cancel picture over the area.
    const auto basePicture = [this] {
        // The name is copied out as a string while the client's world is current. A missing sprite
        // gives an empty string, which fails the comparison instead of crashing.
        return client->World->Run([] {
            const auto& sprite = Joystick(0).transform().Find("Base")->GetComponent<Engine::Image>()->sprite();
            return sprite ? sprite->name() : std::string();
        });
    };
    EXPECT_EQ(basePicture(), "AbilityJoystickBase");
    // The area hears the finger once, through the picture it shows.
    auto heard = std::make_shared<std::vector<bool>>();
    // The subscription is not removed, so the lambda shares ownership of the list and the list
    // stays valid for as long as the event can fire.
    client->World->Run([heard] {
        JoystickGroup::Instance()->CastCancelButton->OnPointerOverCancelArea.Subscribe(
            [heard](bool over) { heard->push_back(over); });
    });
    finger->MoveTo(cancel);
    // A second move inside the area: the expected list with one true shows that staying in it
    // neither repeats the event nor reports a leave.
    finger->MoveTo(cancel + Vector2{2, 0});
    EXPECT_TRUE(
        client->World->Run([] { return JoystickGroup::Instance()->CastCancelButton->PointerOverCancelArea(); }));
    EXPECT_EQ(*heard, std::vector<bool>{true});
    EXPECT_EQ(basePicture(), "AbilityJoystickBaseCancel");
    finger->Release();
    // Gives a wrongly sent cast a full second to reach the server before the hand is found
    // unchanged.
    Step(20);
    EXPECT_EQ(ServerHand(), before);
    EXPECT_TRUE(castTargets.empty());
    // Cancelling is not purely local: the client has to tell the server, which raises its own aim
    // cancel event.
    EXPECT_FALSE(aimCancels.empty());
    EXPECT_FALSE(client->World->Run([] { return JoystickGroup::Instance()->CastCancelButton->Active(); }));
    // The card stays usable: a tap casts it.
    finger->Tap(card);
    EXPECT_TRUE(StepUntil([&] { return ServerHand()[0] != before[0]; }, 200));
}

TEST_F(ControlsMatchTest, AnAimedDragCastsAtThePreviewsTargetPosition) {
    // Fireburst has no radius: its arrow still aims by the share of its reach the finger gives.
    const int slot = client->World->Run([] {
        for (int i = 0; i < HandJoysticks; ++i) {
            // The slot is looked up by data id because the hand holds only part of the deck and
            // the deal decides where a card lies. With no match the lambda gives -1.
            if (Joystick(i).Ability->DataId.Get() == "200026") {
                return i;
            }
        }
        return -1;
    });
    // Must stop the test here, because a slot of -1 would be used as an index below.
    ASSERT_GE(slot, 0) << "the deal changed: the hand should hold Fireburst";
    const Vector2 card = CardPoint(slot);
    finger->Press(card);
    for (int i = 1; i <= 6; ++i) {
        // Six moves of 25 pixels end 150 pixels to the left of the card.
        finger->MoveTo(card + Vector2{-25.0F * static_cast<float>(i), 0});
    }
    Step(10);
    // Taken while the finger is still down, since this is the position that the later cast on the
    // server is compared with.
    const Vector3 aimed =
        client->World->Run([] { return JoystickGroup::Instance()->ArrowController()->TargetPosition; });
    EXPECT_TRUE(client->World->Run([] { return JoystickGroup::Instance()->ArrowController()->IsAiming(); }));
    // The aim point lies within the card's reach of the avatar, to its left as the finger went.
    const Vector3 from = client->World->Run([] { return Player::My()->transform().position(); });
    const float reach = client->World->Run([&] { return Joystick(slot).Ability->MaxDistance(); });
    // The target's height is replaced by the avatar's, so only the distance along the ground
    // counts. The 0.01 absorbs float rounding.
    EXPECT_LE(Vector3::Distance({aimed.x, from.y, aimed.z}, from), reach + 0.01F);
    EXPECT_LT(aimed.x, from.x);
    finger->Release();
    ASSERT_TRUE(StepUntil([&] { return !castTargets.empty(); }, 200));
    // The server's target is compared with the client's preview on x and z only; a difference in
    // height would not fail the test.
    EXPECT_NEAR(castTargets.front().x, aimed.x, 1.6F);
    EXPECT_NEAR(castTargets.front().z, aimed.z, 1.6F);
}

TEST_F(ControlsMatchTest, TheMovementStickMovesTheAvatarOnTheServerAndDoesNotArmTheCancelArea) {
    const Vector3 start = server->World->Run([] { return AvatarOf("u1")->transform().position(); });
    const Vector2 stick = PointOf(MovementStickName);
    const Vector2 cancel = client->World->Run(
        [] { return Engine::PointerDriver::ScreenPointOf(JoystickGroup::Instance()->CastCancelButton->gameObject()); });
    // Armed by hand, because the movement stick does not do it. With the area inactive, the final
    // check would pass without proving that the stick's finger is ignored.
    client->World->Run([] { JoystickGroup::Instance()->CastCancelButton->Active(true); });
    finger->Press(stick);
    for (int i = 1; i <= 4; ++i) {
        finger->MoveTo(stick + Vector2{40.0F * static_cast<float>(i), 0});
    }
    // The avatar walks while the stick is held out, and the distance is measured on the server, so
    // moving only on the client would not be enough.
    finger->Hold(1.0);
    const Vector3 moved = server->World->Run([] { return AvatarOf("u1")->transform().position(); });
    EXPECT_GT(Vector3::Distance(start, moved), 0.5F);
    finger->MoveTo(cancel);
    finger->MoveTo(cancel + Vector2{2, 0});
    EXPECT_FALSE(
        client->World->Run([] { return JoystickGroup::Instance()->CastCancelButton->PointerOverCancelArea(); }));
    finger->Release();
}

TEST_F(ControlsMatchTest, TheMeleeButtonShowsTheRangeOnPressAndSwingsOnRelease) {
    const Vector2 button = PointOf(MeleeButtonName);
    finger->Press(button);
    client->World->Run([] {
        const PlayerArrowContoller* preview = JoystickGroup::Instance()->ArrowController();
        const auto* melee = Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>();
        EXPECT_TRUE(preview->AbilityCircleShown());
        // The circle is scaled by its diameter: a melee radius of 3 gives a scale of 6. The
        // preview's own value and the transform of the object are both checked, as either could be
        // right alone.
        EXPECT_FLOAT_EQ(preview->AbilityCircleScale(), 2 * melee->Radius());
        ASSERT_NE(preview->AbilityCircle(), nullptr);
        EXPECT_TRUE(preview->AbilityCircle()->activeSelf());
        EXPECT_FLOAT_EQ(preview->AbilityCircle()->transform().localScale().x, 2 * melee->Radius());
    });
    finger->Release();
    client->World->Run([] {
        // Release has to do two things: take the range circle away and start the swing.
        EXPECT_FALSE(JoystickGroup::Instance()->ArrowController()->AbilityCircleShown());
        EXPECT_FALSE(JoystickGroup::Instance()->ArrowController()->AbilityCircle()->activeSelf());
        // The swing started: the reload runs.
        EXPECT_FALSE(Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->CanAttack());
    });
    // Pressed again during the reload: the notice, no range circle, and the release swings nothing.
    std::vector<std::string> notices;
    // Installed only now, so the first press and release add nothing to the list.
    client->World->Run(
        [&] { ControlsNotices::SetErrorHandler([&](const std::string& text) { notices.push_back(text); }); });
    finger->Press(button);
    EXPECT_FALSE(client->World->Run([] { return JoystickGroup::Instance()->ArrowController()->AbilityCircleShown(); }));
    finger->Release();
    // Comparing the whole list makes it exactly one notice for press and release together. The
    // text is looked up in the client's world, where the notice was made.
    EXPECT_EQ(notices, std::vector<std::string>{
                           client->World->Run([] { return Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"); })});
}

TEST_F(ControlsMatchTest, TheActiveJoystickBlocksTheOthersUntilItIsReleased) {
    const Vector2 card = CardPoint(0);
    finger->Press(card);
    client->World->Run([] {
        // The press alone makes the joystick active; no drag is needed. Its own input stays open,
        // since the same finger has yet to drag and release it.
        EXPECT_EQ(JoystickGroup::Instance()->ActiveJoystick(), &Joystick(0));
        EXPECT_FALSE(Joystick(0).Joystick()->BlockInput);
        EXPECT_TRUE(Joystick(1).Joystick()->BlockInput);
        EXPECT_TRUE(Joystick(2).Joystick()->BlockInput);
    });
    finger->Release();
    client->World->Run([] {
        EXPECT_EQ(JoystickGroup::Instance()->ActiveJoystick(), nullptr);
        for (int i = 0; i < HandJoysticks; ++i) {
            // Releasing must free every slot of the hand, including the one that was active.
            EXPECT_FALSE(Joystick(i).Joystick()->BlockInput) << i;
        }
    });
}

TEST_F(ControlsMatchTest, TheCastChecksRunInTheirOrderAndTellThePlayerWhy) {
    std::vector<std::string> notices;
    std::vector<std::string> sounds;
    client->World->Run([&] {
        ControlsNotices::SetErrorHandler([&](const std::string& text) { notices.push_back(text); });
        ControlsNotices::SetSoundHandler([&](const std::string& id) { sounds.push_back(id); });
    });
    const auto silence = [this](bool on) {
        // The modifier is put on and taken off on the server; the four frames after it let the
        // change reach the client, where the cast check runs.
        server->World->Run([on] {
            auto* modifiers =
                dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(AvatarOf("u1")->ModifiersBehaviour.Get());
            if (on) {
                modifiers->AddModifierOnServer("300033", 1, 0, "300033");
            } else {
                modifiers->RemoveModifierOnServer("300033");
            }
        });
        Step(4);
    };
    // A silence blocks the joysticks too; unblocked, the check reaches the silence itself.
    const auto silencedOnly = [&] {
        // The order matters: the silence has to have arrived, and with it the block, before the
        // block is lifted.
        silence(true);
        client->World->Run([] { Joystick(0).Block(false); });
    };
    struct Case {
        // More than a label: a name containing "mana" makes the loop below drain the client's mana
        // before the check. Renaming a case can change what it tests.
        const char* Name;
        std::function<void()> Arrange;
        // The value that CheckCanCast is expected to return.
        bool Casts;
        // Localization keys, turned into text only when compared. An empty list means that the
        // player is told nothing.
        std::vector<std::string> Notices;
    };
    // Several reasons to refuse hold at once in the first three cases, and the notice shows which
    // check won. A blocked joystick comes before mana and silence, attacks blocked by melee also
    // come before both, and mana comes before silence. No case sets the first two together, so
    // their order is not covered.
    const std::vector<Case> cases = {
        {"blocked, silenced and short of mana",
         [&] {
             silence(true);
             client->World->Run([] { Joystick(0).Block(true); });
         },
         false,
         {"HUD_NOTIFY_TXT_CANTCAST"}},
        {"attacks blocked, silenced and short of mana",
         [&] {
             // Here the joystick is unblocked but the melee flag is set: the cast is refused
             // without a word, although mana and silence would each have given a notice.
             silencedOnly();
             client->World->Run(
                 [] { Player::My()->GetComponent<Gameplay::Model::AttackStateModel>()->IsBlockedByMelee = true; });
         },
         false,
         {}},
        {"short of mana and silenced", [&] { silencedOnly(); }, false, {"HUD_NOTIFY_TXT_NOMANA"}},
        {"silenced", [&] { silencedOnly(); }, false, {"HUD_HPBAR_TXT_STUN"}},
        {"free to cast", [] {}, true, {}},
    };
    for (const Case& c : cases) {
        // Undoes the drained mana of the case before. The notices are cleared only after Arrange,
        // so anything said while the silence arrives is not counted.
        FillMana();
        c.Arrange();
        notices.clear();
        // True for the first three cases; "silenced" and "free to cast" keep full mana.
        const bool shortOfMana = std::string(c.Name).find("mana") != std::string::npos;
        // Draining and checking happen in one Run, so no frame comes between them in which mana
        // could regenerate or the server's value arrive.
        const bool casts = client->World->Run([&] {
            if (shortOfMana) {
                // One below the card's base cost, as this client knows the mana.
                auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
                // With a cost of 4 this leaves 3, the highest whole amount that must still be
                // refused.
                mana->CurrentMana(Joystick(0).Ability->Data()->ManaCost() - 1);
            }
            return JoystickGroup::Instance()->CheckCanCast(Joystick(0));
        });
        EXPECT_EQ(casts, c.Casts) << c.Name;
        std::vector<std::string> expected;
        for (const std::string& key : c.Notices) {
            expected.push_back(client->World->Run([&] { return Localization::GetText(key); }));
        }
        EXPECT_EQ(notices, expected) << c.Name;
        // The block and the melee flag are cleared on the client and the silence on the server, so
        // each case starts from the same state whatever it arranged.
        client->World->Run([] {
            Joystick(0).Block(false);
            Player::My()->GetComponent<Gameplay::Model::AttackStateModel>()->IsBlockedByMelee = false;
        });
        silence(false);
    }
    // A second refusal for mana within 0.2 s tells nothing more; after it, it tells again.
    Step(10);
    // Drops the sounds of the cases above. The ten frames before it are half a second, longer than
    // the pause, so their refusals no longer hold back the next one.
    sounds.clear();
    client->World->Run([] {
        auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
        mana->CurrentMana(0);
        JoystickGroup::Instance()->CheckCanCast(Joystick(0));
        // The second refusal comes from another slot in the same frame. Only one sound follows, so
        // the pause is shared by the joysticks and not kept for each.
        JoystickGroup::Instance()->CheckCanCast(Joystick(1));
    });
    EXPECT_EQ(sounds, std::vector<std::string>{"NoMana"});
    // Five frames are 0.25 s, just past the 0.2 s pause.
    Step(5);
    client->World->Run([] { JoystickGroup::Instance()->CheckCanCast(Joystick(0)); });
    EXPECT_EQ(sounds, (std::vector<std::string>{"NoMana", "NoMana"}));
    // A layout without the extra slot: asking for it reads nothing out of range.
    client->World->Run([] {
        JoystickGroup& group = *JoystickGroup::Instance();
        // Kept so that the full layout can be put back; resizing cuts off the extra slot, which is
        // the last entry.
        const auto all = group.AbilityJoysticks;
        group.AbilityJoysticks.resize(HandJoysticks);
        EXPECT_EQ(group.ExtraAbilityJoystick(), nullptr);
        group.AbilityJoysticks = all;
        EXPECT_EQ(group.ExtraAbilityJoystick(), all.back().Get());
    });
}

TEST_F(ControlsMatchTest, TheAnnouncerTellsOfFullManaWhenASphereIsLeftAndOfASwingThatIsNotReady) {
    // Everything runs in one Run with no frame between, so the announcer gets no update in which
    // it could take messages off the queue while they are counted.
    client->World->Run([] {
        auto* announcer = Engine::Object::FindObjectOfType<Announcer>();
        auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
        // One below the maximum: a sphere left behind for another reason must not be announced as
        // full mana.
        mana->CurrentMana(mana->MaxMana - 1);
        ManasphereModel::OnFailedToPick().Invoke();
        EXPECT_TRUE(announcer->Queue().empty());
        mana->CurrentMana(mana->MaxMana);
        ManasphereModel::OnFailedToPick().Invoke();
        ASSERT_EQ(announcer->Queue().size(), 1U);
        EXPECT_EQ(announcer->Queue().front().Text, Localization::GetText("HUD_NOTIFY_TXT_MAXMANA"));
        EXPECT_FALSE(announcer->Queue().front().IsNegative);
        // The event is raised directly, so no real swing or reload is needed. The message is added
        // behind the first and, unlike it, is marked negative.
        Player::My()->GetComponent<Gameplay::Model::MeleeBehaviourModel>()->OnNotReloadedAttack.Invoke();
        ASSERT_EQ(announcer->Queue().size(), 2U);
        EXPECT_EQ(announcer->Queue().back().Text, Localization::GetText("HUD_NOTIFY_TXT_CANTATTACK"));
        EXPECT_TRUE(announcer->Queue().back().IsNegative);
    });
}

TEST_F(ControlsMatchTest, ACastTheServerRefusesLeavesTheCardUsable) {
    // The slot is expected to keep this very ability, not just a card of the same kind.
    const std::vector<std::uint32_t> before = ServerHand();
    // The server has no mana left; the client believes it has its fill when it asks.
    server->World->Run([] { dynamic_cast<ManaBehaviour*>(AvatarOf("u1")->ManaBehaviour.Get())->CurrentMana(0); });
    // Lets the server's zero reach the client before the client's value is overwritten below. The
    // other way round, the zero would arrive later and the client would refuse the tap itself.
    Step(10);
    client->World->Run([] {
        auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
        mana->CurrentMana(mana->MaxMana);
    });
    finger->Tap(CardPoint(0));
    // The slot counts as used while the request is on its way, before the server has decided.
    EXPECT_TRUE(client->World->Run([] { return Joystick(0).Used(); }));
    Step(20);
    EXPECT_EQ(ServerHand(), before);
    EXPECT_TRUE(castTargets.empty());
    // The refusal has to clear the mark without a new card arriving, since the hand does not
    // change.
    EXPECT_FALSE(client->World->Run([] { return Joystick(0).Used(); }));
    FillMana();
    finger->Tap(CardPoint(0));
    EXPECT_TRUE(StepUntil([&] { return ServerHand()[0] != before[0]; }, 200));
}

TEST_F(ControlsMatchTest, TheCrystalsSuperAbilityShowsInTheExtraSlotCastsAsTheSuperAbilityAndHidesWhenTheOfferEnds) {
    const auto extraShown = [&] {
        return client->World->Run([] {
            const AbilityJoystick* extra = JoystickGroup::Instance()->ExtraAbilityJoystick();
            return extra && extra->gameObject().activeSelf();
        });
    };
    // The group's last joystick must be of the extra type as well as present, because the slot
    // follows the crystals' offer and not the hand.
    ASSERT_TRUE(client->World->Run([] {
        return dynamic_cast<AbilityJoystickExtra*>(JoystickGroup::Instance()->ExtraAbilityJoystick()) != nullptr;
    }));
    EXPECT_FALSE(extraShown());
    const std::vector<std::uint32_t> hand = ServerHand();
    const std::uint32_t offered = server->World->Run([] {
        auto* crystals = AvatarOf("u1")->GetComponent<ObjectiveCrystals>();
        // The offer is made directly on the server, so the test need not play the objective out.
        // The id is returned as 0 when no ability came of it, and the test then stops.
        crystals->OnActivateAbility("200046");
        return crystals->CurrentAbility() ? crystals->CurrentAbility()->netId() : 0U;
    });
    ASSERT_NE(offered, 0U);
    ASSERT_TRUE(StepUntil(
        [&] {
            return client->World->Run([&] {
                const AbilityJoystick* extra = JoystickGroup::Instance()->ExtraAbilityJoystick();
                // The net id ties the slot to this offer's ability. The slot must also have
                // finished its entry and be unused, or the tap below could be ignored.
                return extra->gameObject().activeSelf() && extra->Ability && extra->Ability->netId() == offered &&
                       !extra->Button()->IsMoving && !extra->Used();
            });
        },
        100));
    // The offer's 30 s run down on the slot's fill, against a fixed 30 s.
    Step(20);
    client->World->Run([] {
        // One second of 30 leaves 29/30, about 0.97. The lower bound of 0.9 stands for 27 s left,
        // which leaves room for the frames spent waiting for the slot to appear.
        const float fill = JoystickGroup::Instance()->ExtraAbilityJoystick()->Button()->Fill();
        EXPECT_LT(fill, 1.0F);
        EXPECT_GT(fill, 0.9F);
    });
    FillMana();
    finger->Tap(PointOf(ExtraAbilityJoystickName));
    ASSERT_TRUE(StepUntil([&] { return !castTargets.empty(); }, 200));
    // The hand is untouched: the spell came from the offer, which the cast ends.
    EXPECT_EQ(ServerHand(), hand);
    // The end is awaited in two stages: first the offer on the server, then the slot on the
    // client, which hides only after the news has reached it.
    EXPECT_TRUE(StepUntil(
        [&] { return !server->World->Run([] { return AvatarOf("u1")->GetComponent<ObjectiveCrystals>()->Active(); }); },
        200));
    EXPECT_TRUE(StepUntil([&] { return !extraShown(); }, 100));
    // A new offer shows the slot again, usable.
    server->World->Run([] { AvatarOf("u1")->GetComponent<ObjectiveCrystals>()->OnActivateAbility("200048"); });
    EXPECT_TRUE(StepUntil(
        [&] {
            return client->World->Run([] {
                const AbilityJoystick* extra = JoystickGroup::Instance()->ExtraAbilityJoystick();
                return extra->gameObject().activeSelf() && extra->Ability &&
                       extra->Ability->DataId.Get() == "200048" && !extra->Used();
            });
        },
        100));
}

TEST_F(ControlsMatchTest, AHeldCardShowsItsHintAfterTheHintTimeAndADragHidesIt) {
    const auto shown = [&] { return client->World->Run([] { return Joystick(0).GetComponent<AbilityHint>()->Shown(); }); };
    // A press released before the hint time shows nothing.
    finger->Press(CardPoint(1));
    // Half a second is too short for the hint. The two seconds stepped after the release would
    // bring up a hint whose timer had not been stopped.
    finger->Hold(0.5);
    finger->Release();
    Step(40);
    EXPECT_FALSE(client->World->Run([] { return Joystick(1).GetComponent<AbilityHint>()->Shown(); }));
    const Vector2 card = CardPoint(0);
    finger->Press(card);
    ASSERT_TRUE(client->World->Run([] { return Joystick(0).Pressed(); }));
    // The two holds add up to 1.6 s and bracket the hint time: nothing yet after 1.3 s, shown
    // after the next 0.3 s.
    finger->Hold(1.3);
    EXPECT_FALSE(shown());
    finger->Hold(0.3);
    ASSERT_TRUE(shown());
    client->World->Run([&] {
        const auto& data = *Joystick(0).Ability->Data();
        const auto* hint = Joystick(0).GetComponent<AbilityHint>();
        // Name and description are both compared with the localized texts of the card in this
        // slot, so a hint filled from another card fails.
        EXPECT_EQ(hint->_abilityHintName->text(), Localization::GetText(data.NameId()));
        EXPECT_EQ(hint->_abilityHintDescription->text(), Localization::GetText(data.Description()));
    });
    for (int i = 1; i <= 5; ++i) {
        // The finger stays down, so it is the drag that hides the hint and not the release.
        finger->MoveTo(card + Vector2{0, 30.0F * static_cast<float>(i)});
    }
    EXPECT_FALSE(shown());
    finger->Release();
}

TEST_F(ControlsMatchTest, TheMatchHudShowsTheStickTheCardsAndTheManaBarAgainOnRespawn) {
    client->World->Run([] {
        GameSessionHud* hud = GameSessionHud::Hud();
        ASSERT_NE(hud, nullptr);
        const std::vector<std::pair<Engine::GameObject*, const char*>> parts = {
            {hud->_movement.Get(), MovementStickName},
            {hud->_abilities.Get(), AbilitiesPanelName},
            {hud->_manaBar.Get(), ManaBarName}};
        for (const auto& [object, name] : parts) {
            ASSERT_NE(object, nullptr) << name;
            // Confirms that the HUD's fields point at the named objects before they are hidden, so
            // the later check speaks about the right parts.
            EXPECT_EQ(object->name(), name);
            object->SetActive(false);
        }
        // Called with the net id of the client's own avatar. Each part was switched off by hand
        // above, so the call itself must have switched it on.
        hud->Respawn(Player::My()->AsNetId());
        for (const auto& [object, name] : parts) {
            EXPECT_TRUE(object->activeSelf()) << name;
        }
    });
}

TEST_F(ControlsMatchTest, TheCardPanelShowsTheNextCardLightsTheRageAndFadesOutUntouchable) {
    const auto nextShown = [&] {
        return client->World->Run([] {
            const auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
            const Hand* hand = HandOf(Player::My());
            // Compares what the panel shows with the id that the client's hand holds as next. It
            // is false while the panel has no next card.
            return view->NextAbility() && view->NextAbility()->netId() == hand->ClientNextAbilityId.Get();
        });
    };
    ASSERT_TRUE(StepUntil(nextShown, 100));
    const std::uint32_t before = client->World->Run([] { return HandOf(Player::My())->ClientNextAbilityId.Get(); });
    finger->Tap(CardPoint(0));
    // First the hand's next id has to change, then the panel has to catch up. Checking the panel
    // at once could pass on the old card.
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([] { return HandOf(Player::My())->ClientNextAbilityId.Get(); }) != before; },
        200));
    EXPECT_TRUE(StepUntil(nextShown, 200));
    // The rage status lights the overlays, and its end puts them out.
    client->World->Run([] {
        auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        ASSERT_FALSE(view->_rageCanvasGroups.empty());
        auto* modifiers = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
        namespace Exp = Gameplay::Model::Modifiers::Experimental;
        // Set on the client's status directly. The overlay is read without a frame between, so it
        // has to follow the change at once and not on the next update.
        modifiers->Status.Add<Exp::IRageFFA>();
        EXPECT_FLOAT_EQ(view->_rageCanvasGroups.front()->alpha(), 1);
        modifiers->Status.Remove<Exp::IRageFFA>();
        EXPECT_FLOAT_EQ(view->_rageCanvasGroups.front()->alpha(), 0);
    });
    // A next card of id 0 keeps the shown one.
    client->World->Run([] {
        auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        const auto* shown = view->NextAbility();
        // The call comes with an empty hand as well; the card shown before must remain the same
        // object.
        view->OnAbilitiesChanged({}, 0);
        EXPECT_EQ(view->NextAbility(), shown);
    });
    // The end of the match: no more touches at once, faded out over the tween.
    client->World->Run([] {
        auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        // Touches have to be refused as soon as the tween is made, while the panel is still
        // visible, so a late tap cannot cast during the fade.
        EXPECT_NE(view->HideAsTween(1), nullptr);
        EXPECT_FALSE(view->Touchable());
    });
    // Thirty frames are 1.5 s, enough for the tween of 1 to finish.
    Step(30);
    client->World->Run([] {
        const auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        EXPECT_FALSE(view->Touchable());
        EXPECT_FLOAT_EQ(view->_panel->alpha(), 0);
    });
}

TEST_F(ControlsMatchTest, TheJoystickViewDrawsTheKnobTheArrowTheManaFillAndTheBlock) {
    // Looks the view up anew at each call and must be called inside the client's Run.
    const auto view = [] { return Joystick(0).GetComponent<AbilityJoystickView>(); };
    const Vector2 card = CardPoint(0);
    finger->Press(card);
    for (int i = 1; i <= 5; ++i) {
        finger->MoveTo(card + Vector2{-30.0F * static_cast<float>(i), 0});
    }
    client->World->Run([&] {
        EXPECT_FLOAT_EQ(view()->_joystickCanvasGroup->alpha(), 1);
        // The finger went left: the arrow points along it (90 degrees from its upright rest).
        const float arrow = view()->_rotatableRectTransform->localEulerAngles().z;
        // The angle is brought into 0 to 360 first, because the same direction may be stored as a
        // negative angle: -270 + 360 gives 90. One degree of tolerance is left.
        EXPECT_NEAR(std::fmod(arrow + 360.0F, 360.0F), 90.0F, 1.0F);
        // 0.5 is the middle, so a smaller x puts the inner glow on the side the finger went to.
        EXPECT_LT(view()->InnerGlowAnchor().x, 0.5F);
    });
    finger->Release();
    Step(2);
    EXPECT_FLOAT_EQ(client->World->Run([&] { return view()->_joystickCanvasGroup->alpha(); }), 0);
    // Half the cost on this client: the fill shows half and the card is locked; full mana unlocks it.
    Step(60);
    // Sets the client's mana to a share of the card's cost, cut to a whole number, and returns
    // that cost. A cost of 5 with a share of 0.5 gives 2 mana.
    const auto fillAt = [&](float share) {
        return client->World->Run([&] {
            auto* mana = dynamic_cast<ManaBehaviour*>(Player::My()->ManaBehaviour.Get());
            mana->CurrentMana(0);
            const int cost = Joystick(1).Ability->ManaCost();
            mana->CurrentMana(static_cast<int>(static_cast<float>(cost) * share));
            return cost;
        });
    };
    const int cost = fillAt(0.5F);
    Step(2);
    client->World->Run([&] {
        // The partial mana regenerating meanwhile counts too.
        EXPECT_GE(Button(1).Fill(), static_cast<float>(cost / 2) / static_cast<float>(cost));
        EXPECT_LT(Button(1).Fill(), 1.0F);
        EXPECT_TRUE(Button(1).Locked());
        Joystick(1).Block(true);
        EXPECT_FLOAT_EQ(Joystick(1).GetComponent<AbilityJoystickView>()->_blockedImage->alpha(), 1);
        EXPECT_FLOAT_EQ(Joystick(1).GetComponent<AbilityJoystickView>()->_unavailableCanvasGroup->alpha(), 1);
    });
    Step(2);
    // A block empties the fill even though the mana is still there, so the partial fill seen
    // before must be gone.
    EXPECT_FLOAT_EQ(client->World->Run([] { return Button(1).Fill(); }), 0);
    client->World->Run([] { Joystick(1).Block(false); });
    // Half as much again as the cost, so a cost of 4 gives 6 mana. The joystick is unblocked
    // first, as a block would keep the fill at 0.
    fillAt(1.5F);
    Step(2);
    EXPECT_FALSE(client->World->Run([] { return Button(1).Locked(); }));
}

TEST_F(ControlsMatchTest, ANewBattleIconReachesTheButtonAndAForcedChangeShowsTheSlotsCardAtOnce) {
    // A new icon for the slot's spell shows it anew, as a card entering the slot.
    client->World->Run([] {
        // The button must be at rest before the change, or the check after it would pass on an
        // entry that was already running.
        ASSERT_FALSE(Button(1).IsMoving);
        Joystick(1).Ability->BattleIconId("icon_changed");
        EXPECT_TRUE(Button(1).IsMoving);
    });
    const std::vector<std::uint32_t> before = ServerHand();
    finger->Tap(CardPoint(0));
    ASSERT_TRUE(StepUntil([&] { return ServerHand()[0] != before[0]; }, 200));
    // Waits only for the hand's data on the client, not for the joystick to take the card. That
    // leaves the forced change something to do.
    ASSERT_TRUE(StepUntil(
        [&] { return client->World->Run([] { return HandOf(Player::My())->Abilities[0]; }) != before[0]; }, 200));
    // The tutorial forces the slot: the new card at once, unused, and no more waits.
    client->World->Run([] {
        // Everything is checked in the same Run, without a frame between: joystick and button must
        // agree on the new card as soon as the call returns.
        Joystick(0).ForceAbilityChange();
        const std::uint32_t dealt = HandOf(Player::My())->Abilities[0];
        EXPECT_EQ(Joystick(0).Ability->netId(), dealt);
        EXPECT_EQ(Button(0).Ability(), Joystick(0).Ability.Get());
        EXPECT_FALSE(Joystick(0).Used());
        auto* view = JoystickGroup::Instance()->GetComponent<JoystickGroupView>();
        EXPECT_FLOAT_EQ(view->CooldownTime, 0);
    });
}

TEST_F(ControlsMatchTest, TheMeleeMarkSearchPausesWhileTheLocalAvatarIsDead) {
    // The mark is made on the client alone, on an object of its own. The client's world holds it;
    // the raw pointer is used only inside that world's Run.
    MeleeTargetMark* mark = client->World->Run([] {
        Engine::GameObject& bar = Engine::GameObject::Create("Bar");
        auto* made = bar.AddComponent<MeleeTargetMark>();
        return made;
    });
    // The bot stands next to the player on the server, whose positions the client follows.
    const std::uint32_t bot = server->World->Run([] {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            // Takes the first bot found, which is enough with the one that SetUp added. Without a
            // bot the id is 0 and the test stops.
            if (player->IsBot()) {
                return player->AsNetId();
            }
        }
        return 0U;
    });
    ASSERT_NE(bot, 0U);
    client->World->Run([&] { mark->TargetId = bot; });
    // Run at each poll and not just once, so the bot is put back one unit from the player even if
    // either has moved meanwhile.
    const auto besideThePlayer = [&] {
        server->World->Run([bot] {
            const Vector3 at = AvatarOf("u1")->transform().position() + Vector3{1, 0, 0};
            Player::GetPlayerByNetID(bot)->transform().setPosition(at);
        });
    };
    ASSERT_TRUE(StepUntil(
        [&] {
            besideThePlayer();
            return client->World->Run([&] { return mark->IsMarked(); });
        },
        100));
    server->World->Run([] {
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get());
        // Health and the alive flag are both written, since the state is set directly on the
        // server and no damage is dealt that would change them together.
        agent->RemainHealth = 0;
        agent->Alive = false;
    });
    ASSERT_TRUE(StepUntil([&] { return !client->World->Run([] { return Player::My()->IsAlive(); }); }, 100));
    // The client knows of the death at this point; the extra half second lets the mark react to
    // it.
    Step(10);
    EXPECT_FALSE(client->World->Run([&] { return mark->IsMarked(); }));
    // Alive again, the search takes up again.
    server->World->Run([] {
        auto* agent = dynamic_cast<Gameplay::Model::DamageAgent*>(AvatarOf("u1")->DamageAgent.Get());
        agent->RemainHealth = 100;
        agent->Alive = true;
    });
    // The bot is placed again at each poll, so the mark's return depends only on the avatar being
    // alive again.
    EXPECT_TRUE(StepUntil(
        [&] {
            besideThePlayer();
            return client->World->Run([&] { return mark->IsMarked(); });
        },
        100));
}

} // namespace
} // namespace VT::Hud
