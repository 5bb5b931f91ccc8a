/*
 * Plays a user's ability hand from the deck to the cast, with the server and its clients driven
 * from one test. StartHand sets up the match; a test then acts through OnServer or a peer's Run,
 * and steps the harness where a change has to travel to other peers. CardsOn lists card ids, which
 * tell what lies in a slot, while HandOn lists net ids, which tell the very spell object. What a
 * cast did is read from the peer's SpellLog, the mana left and the events the hand raises.
 */
#include "testing/match/HandFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "match/arena/ManaBehaviour.h"
#include "match/session/GameMode.h"
#include "match/session/PlayerAttackBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace VT::HandTest {
namespace {

using Gameplay::Model::PlayerAttackBehaviour;

struct AbilityHandTest : HandFixture {
    // The card ids of the user's hand and queue on the peer, slot by slot.
    std::vector<std::string> CardsOn(Peer& peer, const std::string& userId) {
        ScriptedHand* hand = HandIn(peer, userId);
        return peer.Run([&] {
            std::vector<std::string> ids;
            for (int slot = 0; slot < static_cast<int>(hand->Abilities.Count()); ++slot) {
                const Ab::AbilityModel* spell = hand->AbilityAt(slot);
                // A slot without a spell still takes a place in the list, so the slots after it
                // keep their index in a comparison.
                ids.push_back(spell ? spell->DataId.Get() : "?");
            }
            return ids;
        });
    }
    PlayerAttackBehaviour* DeckOf(Player* player) {
        return OnServer([&] { return player->GetComponent<PlayerAttackBehaviour>(); });
    }
};

TEST_F(AbilityHandTest, ADeckBecomesParkedSpellsInAHandOfThreeAndAQueueThatEveryClientSees) {
    StartHand();
    const std::vector<std::string> cards = CardsOn(*server, "u1");
    EXPECT_EQ(cards, EightCards()) << "deck order";
    ScriptedHand* hand = HandIn(*server, "u1");
    OnServer([&] {
        for (int slot = 0; slot < 8; ++slot) {
            const Ab::AbilityModel* spell = hand->AbilityAt(slot);
            ASSERT_NE(spell, nullptr);
            EXPECT_EQ(spell->OwnerId.Get(), u1->AsNetId());
            EXPECT_EQ(spell->SourceId.Get(), u1->AsNetId());
            // A spell that isn't being cast waits far outside the play area, under the pool
            // object.
            EXPECT_EQ(spell->transform().position(), (Vector3{300, 0, 0}));
            ASSERT_NE(spell->transform().parent(), nullptr);
            EXPECT_EQ(spell->transform().parent()->gameObject().name(), "AbilitiesPool");
        }
        // Slots 0 to 2 are the hand, so the next card has to come from slot 3 or later.
        EXPECT_GE(hand->NextAbilityIndex(), 3) << "the next card comes from the queue";
    });
    for (Peer* peer : {c1, c2}) {
        // Net ids first, then card ids: the clients hold the same objects in the same order, and
        // each already knows its card.
        EXPECT_EQ(HandOn(*peer, "u1"), HandOn(*server, "u1"));
        EXPECT_EQ(CardsOn(*peer, "u1"), cards);
    }
    ScriptedHand* mine = HandIn(*c1, "u1");
    EXPECT_EQ(c1->Run([&] { return mine->ClientNextAbilityId.Get(); }),
              OnServer([&] { return hand->NextAbilityId(); }));
}

TEST_F(AbilityHandTest, RemovingACardDestroysItsSpellAndClearingTheDeckDestroysThemAll) {
    StartHand();
    PlayerAttackBehaviour* deck = DeckOf(u1);
    // The net id is read before the removal, since the list no longer has it afterwards. Slot 4 is
    // where this deck holds 200006, hence the same offset in the expected list.
    const std::uint32_t removed = HandOn(*server, "u1")[4];
    OnServer([&] { deck->CardsIds.Remove("200006"); });
    harness->Step(3);
    std::vector<std::string> expected = EightCards();
    expected.erase(expected.begin() + 4);
    EXPECT_EQ(CardsOn(*server, "u1"), expected);
    EXPECT_EQ(CardsOn(*c2, "u1"), expected);
    // Looks through the living objects and not the hand's list: a spell dropped from the list but
    // never destroyed would still be found here.
    EXPECT_FALSE(c2->Run([&] {
        const auto spells = Engine::Object::FindObjectsOfType<TestSpell>();
        return std::any_of(spells.begin(), spells.end(), [&](TestSpell* spell) { return spell->netId() == removed; });
    })) << "gone on the other client too";

    // The first slot is a slot like the others.
    const std::string first = CardsOn(*server, "u1").front();
    OnServer([&] { deck->CardsIds.Remove(first); });
    harness->Step(3);
    expected.erase(expected.begin());
    EXPECT_EQ(CardsOn(*server, "u1"), expected);

    OnServer([&] { deck->CardsIds.Clear(); });
    harness->Step(3);
    EXPECT_TRUE(HandOn(*server, "u1").empty());
    EXPECT_TRUE(HandOn(*c1, "u1").empty());
    // Both users' spells exist on this client, 16 at the start; after u1's deck is cleared, the 8
    // left are u2's.
    EXPECT_EQ(c2->Run([] { return Engine::Object::FindObjectsOfType<TestSpell>().size(); }), 8U) << "u2's spells";
}

TEST_F(AbilityHandTest, ASlotOrASwapOutsideTheListFindsNothingAndChangesNothing) {
    StartHand();
    ScriptedHand* hand = HandIn(*server, "u1");
    const std::vector<std::uint32_t> cards = HandOn(*server, "u1");
    ASSERT_EQ(cards.size(), 8U);
    OnServer([&] {
        EXPECT_EQ(hand->AbilityAt(-1), nullptr);
        EXPECT_NE(hand->AbilityAt(0), nullptr);
        EXPECT_NE(hand->AbilityAt(7), nullptr);
        // Eight cards fill slots 0 to 7, so 8 is the first index past the end and 9 lies clearly
        // beyond it.
        EXPECT_EQ(hand->AbilityAt(8), nullptr);
        EXPECT_EQ(hand->AbilityAt(9), nullptr);
    });
    struct Case {
        int one, two;
        bool swaps;
    };
    for (const Case& c : {Case{-1, 0, false}, Case{0, -1, false}, Case{8, 0, false}, Case{0, 8, false},
                          Case{9, 0, false}, Case{0, 9, false}, Case{7, 0, true}, Case{0, 7, true}}) {
        // Read anew for every case, because a swap that works stays in place: {7, 0} trades the
        // ends and {0, 7} trades them back.
        const std::vector<std::uint32_t> before = HandOn(*server, "u1");
        OnServer([&] { hand->SwapTwoAbilities(c.one, c.two); });
        std::vector<std::uint32_t> expected = before;
        if (c.swaps) {
            std::swap(expected[static_cast<std::size_t>(c.one)], expected[static_cast<std::size_t>(c.two)]);
        }
        // The whole list is compared, so a refused swap that disturbed some other slot would show
        // as well.
        EXPECT_EQ(HandOn(*server, "u1"), expected) << c.one << " <-> " << c.two;
    }
}

TEST_F(AbilityHandTest, ACardNamedTwiceMakesOneSpellExceptInTheLocalTutorial) {
    StartHand({"200002", "200002", "200003"});
    EXPECT_EQ(CardsOn(*server, "u1"), (std::vector<std::string>{"200002", "200003"}));
    PlayerAttackBehaviour* deck = DeckOf(u1);
    // The card is already in the hand, so adding it again must leave the two spells alone.
    OnServer([&] { deck->CardsIds.Add("200003"); });
    EXPECT_EQ(CardsOn(*server, "u1"), (std::vector<std::string>{"200002", "200003"}));
    OnServer([&] {
        // From here on the mode lets an added duplicate through. The hand is compared without a
        // step in between, so the change has to be complete when Add returns.
        session->LocalGameModeType = GameModeType::LocalTutorial;
        deck->CardsIds.Add("200003");
    });
    EXPECT_EQ(CardsOn(*server, "u1"), (std::vector<std::string>{"200002", "200003", "200003"}));
    // The tutorial's deck replacement lists each card once all the same.
    ScriptedHand* hand = HandIn(*server, "u1");
    // Still in the tutorial mode: SetDeck replaces the three spells and drops the repeated 200004,
    // where Add would have kept it.
    OnServer([&] { hand->SetDeck({"200004", "200004", "200005"}); });
    EXPECT_EQ(CardsOn(*server, "u1"), (std::vector<std::string>{"200004", "200005"}));
}

TEST_F(AbilityHandTest, ACardWithoutASpellTemplateIsLoggedAndLeftOutOfTheHand) {
    // A known card whose template no peer registered, and an unknown card.
    auto barrier =
        Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/200012_Barrier");
    // Has to be there before StartHand, so that 200012 is a known card and fails only for want of
    // its template.
    otherRecords.push_back(barrier);
    // Opened before StartHand, as the errors are logged while the hand is being built.
    Engine::LogCapture capture;
    StartHand({"200002", "nope", "200012", "200003", "200004"});
    // The failed cards leave no gap: the others move up and keep the order of the deck.
    EXPECT_EQ(CardsOn(*server, "u1"), (std::vector<std::string>{"200002", "200003", "200004"}));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Error. Prefab \"\" (nope) not found."));
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "Error. Prefab \"" + barrier->AbilityBehaviourPrefabPath() +
                                                              "\" (200012) not found."));
    // Makes sure the two messages differ in their path: the unknown card has none to print, the
    // known one names its own.
    EXPECT_FALSE(barrier->AbilityBehaviourPrefabPath().empty());
}

TEST_F(AbilityHandTest, TheNextCardIsTheQueuedOneThatWaitedLongestMostOfTheTimeAndHandCardsStartAtZero) {
    StartHand({"200002", "200003", "200004", "200005", "200006"});
    ScriptedHand* hand = HandIn(*server, "u1");
    std::map<int, int> picks;
    OnServer([&] {
        // The counts are set back before every choice, so all 200 choices have the same odds. Five
        // cards leave slots 3 and 4 as the queue; a choice first raises their counts from 3 and 0
        // to 4 and 1, and weighs them by those.
        for (int i = 0; i < 200; ++i) {
            hand->AbilityAt(3)->InStateFor = 3;
            hand->AbilityAt(4)->InStateFor = 0;
            hand->AbilityAt(0)->InStateFor = 7;
            hand->SelectNextAbility();
            ++picks[hand->NextAbilityIndex()];
            EXPECT_EQ(hand->AbilityAt(0)->InStateFor, 0) << "a hand card restarts its count";
            EXPECT_EQ(hand->AbilityAt(3)->InStateFor, 4);
            EXPECT_EQ(hand->AbilityAt(4)->InStateFor, 1);
        }
    });
    EXPECT_EQ(picks[0] + picks[1] + picks[2], 0) << "never a hand slot";
    // Weights 10^((4 - 2.5) / 4) and 10^((1 - 2.5) / 4): about 85 % and 15 %.
    EXPECT_GT(picks[3], 150);
    // About 170 and 30 picks are expected of 200, so the bounds of 150 and 10 leave room for
    // chance, yet still fail if both slots were equally likely or the shorter wait never won.
    EXPECT_GT(picks[4], 10);
}

TEST_F(AbilityHandTest, WithThreeCardsTheNextSlotIsTheFirstSoACardCastFromTheThirdTradesPlacesWithIt) {
    StartHand({"200002", "200003", "200005"});
    ScriptedHand* hand = HandIn(*server, "u1");
    // Three cards fill the hand and leave no queue, so the next slot falls back to 0. Casting from
    // slot 2 then trades the two ends and leaves the middle card where it was.
    EXPECT_EQ(OnServer([&] { return hand->NextAbilityIndex(); }), 0);
    OnServer([&] { hand->SwapAbilityWithNext(2); });
    harness->Step(2);
    EXPECT_EQ(CardsOn(*c1, "u1"), (std::vector<std::string>{"200005", "200003", "200002"}));
}

// The re-announcement at every controller's start on the server: a late or reconnecting client learns the
// hand and its next card, without a new choice.
TEST_F(AbilityHandTest, AClientArrivingLateHearsTheHandAndItsNextCardAgainWithoutANewChoice) {
    StartHand();
    ScriptedHand* mine = HandIn(*c1, "u1");
    std::vector<std::uint32_t> heard;
    // Subscribed after the hand is set up and before the late client joins, so what is heard comes
    // from that arrival alone.
    c1->Run([&] { mine->EventOnNextAbilityChanged.Subscribe([&](std::uint32_t next) { heard.push_back(next); }); });
    ScriptedHand* hand = HandIn(*server, "u1");
    const std::uint32_t next = OnServer([&] { return hand->NextAbilityId(); });
    // A new choice would raise the counts of queued cards, so an unchanged count shows that none
    // was made, even if it had happened to pick the same card.
    const std::int32_t waited = OnServer([&] { return hand->AbilityAt(hand->NextAbilityIndex())->InStateFor; });
    Peer& late = Client("u3");
    // Exactly one entry: the owner is told once more, and of the same card.
    EXPECT_EQ(heard, std::vector<std::uint32_t>{next});
    EXPECT_EQ(OnServer([&] { return hand->AbilityAt(hand->NextAbilityIndex())->InStateFor; }), waited);
    EXPECT_EQ(HandOn(late, "u1"), HandOn(*server, "u1"));
}

TEST_F(AbilityHandTest, NoCastIsAttemptedBeforeTheMatchIsInProgress) {
    StartHand(EightCards(), false);
    // The premise of the test: without it, the refusal below could come from something else.
    ASSERT_NE(OnServer([&] { return session->State.Get(); }), GameSessionState::InProgress);
    ScriptedHand* mine = HandIn(*c1, "u1");
    EXPECT_FALSE(c1->Run([&] { return mine->Attack({0, 0, 4}, 0, false); }));
    // A refused attack must not leave the hand marked as casting, which would outlast the refusal.
    EXPECT_FALSE(c1->Run([&] { return mine->IsCasting.Get(); }));
}

// On a host the owner's use runs the server's cast itself, and the server's end of the cast ends the use.
TEST_F(AbilityHandTest, TheHostsOwnPlayerCastsThroughTheServerDirectly) {
    StartHand(EightCards(), true, true);
    // Six mana less the card's cost of 3 gives the 3 checked below.
    OnServer([&] { static_cast<ManaBehaviour*>(u1->ManaBehaviour.Get())->CurrentMana(6); });
    ScriptedHand* hand = HandIn(*server, "u1");
    std::vector<std::int32_t> ends;
    // The end is heard on the other client, so it has to travel from the host and not just be
    // raised there.
    c2->Run(
        [&] { HandIn(*c2, "u1")->EventOnAbilityCastEnd.Subscribe([&](std::int32_t slot) { ends.push_back(slot); }); });
    // Noted before the cast, as slot 0 holds another spell afterwards.
    const std::uint32_t cast = HandOn(*server, "u1")[0];
    ASSERT_TRUE(OnServer([&] { return hand->Attack({0, 0, 4}, 0, false); }));
    harness->Step(8);
    // One entry only: owner and server are the same peer here, and the cast must not run once for
    // each. The log prints x and z, so the point {0, 0, 4} reads as 0,4 and the direction along +z
    // as 0,1.
    EXPECT_EQ(SpellLog(*server), std::vector<std::string>{"cast 200002 at 0,4 along 0,1"});
    EXPECT_EQ(ManaOf(u1), 3);
    EXPECT_EQ(ends, std::vector<std::int32_t>{0});
    EXPECT_NE(HandOn(*server, "u1")[0], cast) << "swapped";
    EXPECT_FALSE(OnServer([&] { return hand->IsCasting.Get(); }));
}

// A training dummy's auto-shot goes through the real hand, on the server, with the dummy's mana.
TEST_F(AbilityHandTest, ADummysAutoShotCastsTheFirstSlotOnTheServer) {
    StartHand();
    OnServer([&] {
        u2->AiController->IdlePosition = {0, 0, 5};
        u2->AiController->AutoShoot = true;
        // Starts the dummy's shot timer from zero, so the time measured from here is one full
        // wait.
        u2->AiController->_autoShootTime = 0;
    });
    const float start = OnServer([] { return Engine::Time::time(); });
    ASSERT_TRUE(harness->StepUntil([&] { return !SpellLog(*server).empty(); }, 2000));
    EXPECT_NEAR(OnServer([] { return Engine::Time::time(); }) - start, 3.5F, 0.25F);
    ASSERT_EQ(SpellLog(*server).size(), 1U);
    // rfind with position 0 tests only the beginning of the entry; the aim that follows the card
    // id is left open.
    EXPECT_EQ(SpellLog(*server)[0].rfind("cast 200002 ", 0), 0U) << SpellLog(*server)[0];
    EXPECT_EQ(ManaOf(u2), 9) << "the dummy's 12 less the card's 3";
}

// In a duel a lethal hit knocks the avatar down: its casts break on the server and on its owner's client.
TEST_F(AbilityHandTest, AKnockDownBreaksTheCastsOnTheServerAndTheOwnersClient) {
    // Set before StartHand, so that the match starts in this mode.
    modeType = 7;
    StartHand();
    OnServer([&] { static_cast<ManaBehaviour*>(u1->ManaBehaviour.Get())->CurrentMana(6); });
    harness->Step(2);
    ScriptedHand* mine = HandIn(*c1, "u1");
    std::vector<bool> ends;
    c1->Run([&] { mine->OnEndCast.Subscribe([&](bool broken) { ends.push_back(broken); }); });
    const std::uint32_t cast = HandOn(*server, "u1")[0];
    OnServer([&] {
        for (TestSpell* spell : Engine::Object::FindObjectsOfType<TestSpell>()) {
            // Only the spell about to be cast is held, which keeps its cast under way until the
            // hit lands; otherwise there might be nothing left to break.
            spell->Hold = spell->netId() == cast;
        }
    });
    ASSERT_TRUE(c1->Run([&] { return mine->Attack({0, 0, 4}, 0, false); }));
    harness->Step(5);
    OnServer([&] {
        // Far more damage than the avatar can take; the check of IsDuelResurrecting below confirms
        // that it was knocked down.
        AgentOf(u2)->AttackOther(u1->AsNetId(), 5000, "100001", DamageReason::Weapon, "Card", {}, 0, {}, false, false);
    });
    harness->Step(3);
    ASSERT_TRUE(OnServer([&] { return AgentOf(u1)->IsDuelResurrecting(); }));
    const std::vector<std::string> onServer = SpellLog(*server);
    // Counted, not just looked for: the cast must be interrupted once and not again by a second
    // path.
    EXPECT_EQ(std::count(onServer.begin(), onServer.end(), "interrupt 200002"), 1);
    // The owner's client hears two ends, the broken one first and then an unbroken one.
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
    EXPECT_FALSE(c1->Run([&] { return mine->IsCasting.Get(); }));
}

} // namespace
} // namespace VT::HandTest
