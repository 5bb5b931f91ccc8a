// A watcher's observer views against a dedicated server: the chosen player's mana bar and deck, each panel's
// small mana bar and effect strip bound to the real avatars, the air-drop timer's fall and box health, and in
// a team match the timer's countdown of a schedule and the rune icons that outlast their modifiers.
#include "match/scene/MatchScene.h"
#include "testing/match/scene/SceneMatch.h"

#include "core/lifetime/SyncListExtensions.h"
#include "data/records/CardServerData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match/arena/Airdrop.h"
#include "match/arena/ManaBehaviour.h"
#include "match/combat/Modifier.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/hand/AbilitiesBehaviour.h"
#include "match/flow/spectator/ObserverControl.h"
#include "match/flow/spectator/ObserverDropTimer.h"
#include "match/flow/spectator/ObserverEconomy.h"
#include "match/flow/spectator/ObserverEffects.h"
#include "match/flow/spectator/ObserverPanels.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "match/session/damage/DamageAgent.h"
#include "match/spells/AbilityModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// Puts a server, a playing client u1 and a watching client s1 into one match, then compares the
// watcher's observer UI with the players it stands for. Code that looks up objects runs inside the
// World->Run of the peer that owns them, because calls such as FindObjectOfType and Instance()
// take no peer argument. Some tests raise a model's event directly on the watcher's copy and read
// the view at once; others change the server and step frames until the watcher shows it. Watch has
// to run first, as it sets both peer pointers and waits for the spectator UI.
struct ObserverViewsSceneTest : ::testing::Test, SceneMatchTest::SceneMatch {
    ScenePeer* server = nullptr;
    ScenePeer* watcher = nullptr;

    // Brings the match up in the order the tests rely on: the peers, the spectator request, the
    // player's avatar, the bots, and last the watcher's finished UI. An ASSERT in here returns
    // from this helper alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Watch(const std::string& mode, const std::string& map, int port, int bots) {
        server = &Server({"local", "-g", mode, "-m", map, "-p", std::to_string(port)});
        ScenePeer& player = Client("u1", port);
        watcher = &Client("s1", port);
        watcher->World->Run([] { PlayerController::Spectator(true); });
        ASSERT_TRUE(StepUntil([&] { return player.World->Run([] { return Player::My() != nullptr; }); }, 600));
        ASSERT_TRUE(StartWithBots(*server, bots));
        ASSERT_TRUE(StepUntil(
            [&] {
                // The UI object may not exist on the first tries, so the null check comes before
                // Built(), and an object that is found but not yet built keeps the wait going.
                return watcher->World->Run([] {
                    const auto* ui = Engine::Object::FindObjectOfType<SpectatorUI>();
                    return ui && ui->Built();
                });
            },
            300));
    }
};

// Takes the player by its place in the session's list, the same index the free-for-all panels are
// checked by. An index past the end, or an entry that is not a Player, gives null. It reads the
// session of whichever world is running.
Player* WatchedPlayer(std::size_t index) {
    const auto& all = GameSession::Instance()->SessionPlayers().AllPlayers();
    return index < all.size() ? dynamic_cast<Player*>(all[index]) : nullptr;
}

// The index must name a present player whose mana component has this type, because both pointers
// are dereferenced without a check.
ManaBehaviour& WatchedMana(std::size_t index) {
    return *dynamic_cast<ManaBehaviour*>(WatchedPlayer(index)->ManaBehaviour.Get());
}

// Activates the modifier with the player as its own sender and receiver. Called in the watcher's
// world, it works on that peer's components, so the views can be read without waiting for the
// server.
void ApplyWatched(std::size_t index, const std::string& id) {
    Player* player = WatchedPlayer(index);
    Gameplay::Model::Modifiers::Experimental::ModifierActivateArgs args;
    args.Id = id;
    args.SenderId = player->netId();
    args.RecieverId = player->netId();
    dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get())->ActivateModifier(args);
}

// Has to repeat the sender, receiver and id that ApplyWatched used: the player's own net id twice,
// and the same modifier id.
void EndWatched(std::size_t index, const std::string& id) {
    Player* player = WatchedPlayer(index);
    dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get())
        ->DeactivateModifier(player->netId(), player->netId(), id, "", false, {});
}

// Skips icons whose object is inactive, since the list can hold hidden ones. The size of the
// result is the number of visible icons for that id, so stacking on one icon reads as 1. The
// pointers stay owned by the block's list.
std::vector<SpectatorEffect*> ShownEffects(const SpectatorContentInfo& block, const std::string& id) {
    std::vector<SpectatorEffect*> shown;
    for (const auto& icon : block.GetPlayerStatus()->EffectHolder()->_effectList) {
        if (icon->gameObject().activeSelf() && icon->EffectID == id) {
            shown.push_back(icon.Get());
        }
    }
    return shown;
}

TEST_F(ObserverViewsSceneTest, TheChosenPlayersManaBarDeckAndEffectsFollowItsAvatarAndTheDigitKeys) {
    ASSERT_NO_FATAL_FAILURE(Watch("FFA", "hex_castle_ready", 9260, 3));
    watcher->World->Run([] {
        const auto* info = Engine::Object::FindObjectOfType<SpectatorPlayerInfo>();
        SpectatorCompactManaBar& bar = *info->_compactManaBar;
        // No key has been pressed yet, so this also fixes the default: the bar starts on the first
        // player of the session.
        ASSERT_EQ(bar.Shown(), WatchedPlayer(0));
        ManaBehaviour& mana = WatchedMana(0);
        EXPECT_EQ(bar._manaText->text(), std::to_string(mana.CurrentMana()));
        // One divider per inner cell border, made for the first player's maximum.
        std::vector<float> dividers;
        // Dividers are picked out by name among the frame's children and kept in child order. The
        // check below relies on that order running from the lowest border to the highest.
        for (int i = 0; i < bar._frame->childCount(); ++i) {
            if (Engine::Transform* child = bar._frame->GetChild(i); child->name() == "Divider") {
                dividers.push_back(child->localPosition().x);
            }
        }
        ASSERT_EQ(dividers.size(), static_cast<std::size_t>(mana.MaxMana - 1));
        for (std::size_t i = 0; i < dividers.size(); ++i) {
            // Positions are measured from the bar's middle. With a maximum of 10, the first
            // divider lies at 1/10 - 0.5 = -0.4 of the bar's end value and the fifth at 0. The
            // cast keeps the division from being done in integers.
            EXPECT_FLOAT_EQ(dividers[i], bar._sliderEndPosition * (static_cast<float>(i + 1) / mana.MaxMana - 0.5F));
        }
        // The regeneration of the next cell fills the gap between two frontiers; a value past the table reads
        // its last entry.
        const std::vector<float>& frontiers = bar._manaBarFrontiers;
        mana.SetManaBarValue.Invoke(4, 0.5F);
        EXPECT_FLOAT_EQ(bar.TargetMana(), frontiers[4] + 0.5F * (frontiers[5] - frontiers[4]));
        // The half-filled next cell moves the bar but not the number, which stays at the whole
        // count.
        EXPECT_EQ(bar._manaText->text(), "4");
        mana.SetManaBarValue.Invoke(40, 0.5F);
        EXPECT_FLOAT_EQ(bar.TargetMana(), frontiers.back());
        // The falling pair (4, 3) is tried before the rising pair (3, 4), because a trigger set by
        // the rise would still be set and spoil the first check.
        mana.OnManaChange.Invoke(4, 3, false);
        EXPECT_FALSE(bar._manaTextAnimator->IsTriggerSet(SpectatorCompactManaBar::AnimateTrigger));
        mana.OnManaChange.Invoke(3, 4, false);
        EXPECT_TRUE(bar._manaTextAnimator->IsTriggerSet(SpectatorCompactManaBar::AnimateTrigger));

        // Every panel's small bar shows its own player's whole mana.
        const SpectatorContentInfo& slot = *info->_playersContentInfo[2];
        // Raises the event on player 0 first, to prove that slot 2 ignores it, and then on player
        // 2. The first check needs player 2's real mana to differ from 7.
        mana.SetManaBarValue.Invoke(7, 0.3F);
        EXPECT_NE(slot._miniManaBar->_manaText->text(), "7") << "slot 2 shows player 2";
        WatchedMana(2).SetManaBarValue.Invoke(7, 0.3F);
        EXPECT_EQ(slot._miniManaBar->_manaText->text(), "7");
        // The slider takes the whole 7.0, not 7.3: the small bar drops the regeneration fraction
        // that the large one displays.
        EXPECT_EQ(slot._miniManaBar->_manaSlider->value(), 7.0F);

        EXPECT_EQ(info->_deckController->deckAvgText->text(), "") << "a player without cards has no average";

        // The effect strip of a panel hears its own avatar's modifiers: a team rune stacks on one icon, and
        // outside the team mode it goes with its modifier.
        const SpectatorContentInfo& shown = *info->_playersContentInfo[0];
        for (int i = 0; i < 3; ++i) {
            ApplyWatched(0, "300050");
        }
        const std::vector<SpectatorEffect*> runes = ShownEffects(shown, "300050");
        ASSERT_EQ(runes.size(), 1U);
        EXPECT_EQ(runes[0]->_runeCountText->text(), "3");
        EXPECT_EQ(runes[0]->_durationImage->color(), runes[0]->_allyColor);
        EXPECT_TRUE(ShownEffects(*info->_playersContentInfo[1], "300050").empty()) << "not on another's strip";
        // One deactivation takes the icon away although the rune was activated three times.
        EndWatched(0, "300050");
        EXPECT_TRUE(ShownEffects(shown, "300050").empty());
        // Stricter than ShownEffects being empty: the neighbour's strip must not hold even a
        // hidden icon.
        EXPECT_EQ(info->_playersContentInfo[1]->GetPlayerStatus()->EffectHolder()->_effectList.size(), 0U);
    });

    // Another digit points the chosen player's bar and deck at that player, and unbinds the first one.
    watcher->World->Run([] { Engine::Input::PressKey(Engine::KeyCode::Alpha2); });
    // The key press takes effect in a frame, so one has to run before the bar and deck are read.
    Step(1);
    watcher->World->Run([] {
        const auto* info = Engine::Object::FindObjectOfType<SpectatorPlayerInfo>();
        SpectatorCompactManaBar& bar = *info->_compactManaBar;
        EXPECT_EQ(bar.Shown(), WatchedPlayer(1));
        EXPECT_EQ(info->_deckController->Shown(), WatchedPlayer(1));
        WatchedMana(1).SetManaBarValue.Invoke(2, 0);
        EXPECT_EQ(bar._manaText->text(), "2");
        WatchedMana(0).SetManaBarValue.Invoke(9, 0);
        EXPECT_EQ(bar._manaText->text(), "2") << "no longer bound to player 0";

        // The deck of a bot: every card in order, the first three as the hand, and the average cost.
        const SpectatorDeckController& deck = *info->_deckController;
        const auto& abilities =
            dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(WatchedPlayer(1)->AbilitiesBehaviour.Get())->Abilities;
        // Three cards are needed to fill the hand, and the upper bound keeps the loop's index
        // inside the deck's slots.
        ASSERT_GE(abilities.Count(), 3U);
        ASSERT_LE(abilities.Count(), deck._fullDeck.size());
        int sum = 0;
        for (std::size_t i = 0; i < abilities.Count(); ++i) {
            // The list holds net ids, not cards, so each one is resolved to its model in the
            // watcher's world before its cost and data id can be compared.
            const auto* model = SyncListExtensions::FromNetId<Gameplay::Abilities::AbilityModel>(abilities[i]);
            ASSERT_NE(model, nullptr);
            sum += model->Data()->ManaCost();
            EXPECT_EQ(deck._fullDeck[i]->AbilityID, model->DataId.Get()) << i;
            EXPECT_EQ(deck._fullDeck[i]->_manaText->text(), std::to_string(model->Data()->ManaCost()));
            if (i < 3) {
                EXPECT_EQ(deck._handCards[i]->AbilityID, model->DataId.Get()) << i;
            }
        }
        // The division is done in floats: costs 3, 4 and 4 average 11/3, about 3.67, where
        // integers would give 3. The text comes from the view's own formatter, so this checks the
        // number and not the format.
        EXPECT_EQ(deck.deckAvgText->text(), SpectatorDeckController::FormatAverage(
                                                static_cast<float>(sum) / static_cast<float>(abilities.Count())));
        // The ids are blanked by hand so that a refill can be seen. The event below names a single
        // card, yet all three hand slots have to be filled again.
        for (const auto& hand : deck._handCards) {
            hand->AbilityID.clear();
        }
        dynamic_cast<Gameplay::Model::AbilitiesBehaviour*>(WatchedPlayer(1)->AbilitiesBehaviour.Get())
            ->EventOnNextAbilityChanged.Invoke(abilities[0]);
        for (const auto& hand : deck._handCards) {
            EXPECT_FALSE(hand->AbilityID.empty()) << "a hand change refills all three";
        }
    });

    // A box's fall in orange, then its health once it has landed; the timer is the top panel's, which only a
    // team match starts, and the free-for-all is where boxes fall.
    watcher->World->Run([] { Engine::Object::FindObjectOfType<SpectatorTopPanel>()->_dropTimerInit->Init(); });
    server->World->Run([] { AirdropSpawner::Instance()->SpawnAirdropCheat(""); });
    // Finds the timer anew on each call and has to be called inside the watcher's world.
    const auto drop = [] { return Engine::Object::FindObjectOfType<SpectatorTopPanel>()->_dropTimerInit.Get(); };
    ASSERT_TRUE(StepUntil([&] { return watcher->World->Run([&] { return drop()->Shown() != nullptr; }); }, 60));
    // While the box falls the bar is already full but its object is hidden. The fall's length is
    // returned so that the test can require at least one whole second to count.
    const float fall = watcher->World->Run([&] {
        EXPECT_EQ(drop()->_dropTimerValue->color(), drop()->_beforeDropTimerColor);
        EXPECT_EQ(drop()->_healthBar->fillAmount(), 1.0F);
        EXPECT_FALSE(drop()->_healthBarObj->activeSelf());
        return drop()->Shown()->SpawnDuration.Get();
    });
    ASSERT_GE(fall, 1.0F);
    // Every whole second of the fall down to "0", then the label hides.
    std::vector<std::string> seen;
    // Samples the label frame by frame and keeps a text only when it changes, since one number
    // stays up for many frames. The loop ends when the label is disabled, or after 150 frames.
    for (int frame = 0; frame < 150; ++frame) {
        const auto [shown, text] = watcher->World->Run(
            [&] { return std::make_pair(drop()->_dropTimerValue->enabled(), drop()->_dropTimerValue->text()); });
        if (!shown) {
            break;
        }
        if (seen.empty() || seen.back() != text) {
            seen.push_back(text);
        }
        Step(1);
    }
    ASSERT_FALSE(seen.empty());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Each entry must equal the number of entries after it, so four of them have to read "3",
        // "2", "1", "0". A skipped second, a repeat or an end other than "0" fails.
        EXPECT_EQ(seen[i], std::to_string(static_cast<int>(seen.size() - 1 - i)));
    }
    watcher->World->Run([&] {
        EXPECT_TRUE(drop()->_healthBarObj->activeSelf()) << "landed";
        EXPECT_EQ(drop()->_dropTimerValue->color(), Engine::Color::white);
        EXPECT_EQ(drop()->_healthBar->fillAmount(), 1.0F);
    });
    server->World->Run([] {
        // Halves the health of living boxes on the server; a box without a damage agent or with a
        // dead one is left alone. The watcher has to learn of it over the network, hence the wait
        // that follows.
        for (Airdrop* box : Engine::Object::FindObjectsOfType<Airdrop>()) {
            if (Gameplay::Model::DamageAgent* agent = box->DamageAgent(); agent && agent->IsAlive()) {
                agent->RemainHealth = agent->FullHealth.Get() / 2;
            }
        }
    });
    ASSERT_TRUE(
        StepUntil([&] { return watcher->World->Run([&] { return drop()->_healthBar->fillAmount() < 0.99F; }); }, 30));
    watcher->World->Run([&] {
        // The wait ends at the first fill below 0.99, and the fill must already be at one half
        // then: the bar jumps to the new health instead of sliding there.
        EXPECT_NEAR(drop()->_healthBar->fillAmount(), 0.5F, 0.01F);
        // A new schedule hides the bar and counts again in white.
        AirdropSpawner::Instance()->OnDelayTimerActivate.Invoke(12.7F);
        EXPECT_FALSE(drop()->_healthBarObj->activeSelf());
        // The fraction is cut off and not rounded: 12.7 seconds read "12".
        EXPECT_EQ(drop()->_dropTimerValue->text(), "12");
        EXPECT_TRUE(drop()->_dropTimerValue->enabled());
    });
}

// Covers what the team mode does differently: the top panel starts the drop timer itself, so Init
// is not called here, and a rune's icon stays after its modifier has ended.
TEST_F(ObserverViewsSceneTest, InATeamMatchTheDropTimerCountsTheWaitInWholeSecondsAndRuneIconsOutlastTheirModifiers) {
    ASSERT_NO_FATAL_FAILURE(Watch("TEAM", "hex_castle_3x3_ready", 9261, 5));
    // In a team match a rune's icon outlasts its modifier.
    watcher->World->Run([] {
        const auto* players = Engine::Object::FindObjectOfType<SpectatorAllPlayersInfo>();
        const SpectatorContentInfo& slot = *players->GetBlueTeamContent()[0];
        ApplyWatched(0, "300052");
        EndWatched(0, "300052");
        EXPECT_EQ(ShownEffects(slot, "300052").size(), 1U);
        const auto& ids = slot.GetPlayerStatus()->EffectHolder()->ActiveModifiers();
        // The id is gone from the active modifiers while its icon is still shown, so the icon
        // above stays by the view's rule and not because the modifier is still running.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), "300052"), 0);
    });

    // A schedule: the white number counts down in whole seconds to "0", then hides.
    const auto timer = [&] {
        // Reads the label's visibility and text in one visit to the watcher's world, so both
        // belong to the same frame.
        return watcher->World->Run([] {
            SpectatorDropTimer* drop = Engine::Object::FindObjectOfType<SpectatorTopPanel>()->_dropTimerInit.Get();
            return std::make_pair(drop->_dropTimerValue->enabled(), drop->_dropTimerValue->text());
        });
    };
    watcher->World->Run([] {
        SpectatorDropTimer* drop = Engine::Object::FindObjectOfType<SpectatorTopPanel>()->_dropTimerInit.Get();
        ASSERT_NE(AirdropSpawner::Instance(), nullptr);
        EXPECT_TRUE(drop->_airdropImage->enabled());
        AirdropSpawner::Instance()->OnDelayTimerActivate.Invoke(2.7F);
        EXPECT_EQ(drop->_dropTimerValue->text(), "2");
        EXPECT_FALSE(drop->_healthBarObj->activeSelf());
    });
    std::vector<std::string> seen;
    // The label is read before the frame is stepped, so the starting "2" is recorded too. Forty
    // frames bound the loop in case the label never hides.
    for (int frame = 0; frame < 40 && timer().first; ++frame) {
        if (seen.empty() || seen.back() != timer().second) {
            seen.push_back(timer().second);
        }
        Step(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "0"}));
    // Tells a countdown that finished from a loop that merely ran out of its forty frames.
    EXPECT_FALSE(timer().first);
    EXPECT_FALSE(watcher->World->Run([] {
        return Engine::Object::FindObjectOfType<SpectatorTopPanel>()->_dropTimerInit->_healthBarObj->activeSelf();
    })) << "the end of a white wait shows no health";

    watcher->World->Run([] {
        SpectatorDropTimer* drop = Engine::Object::FindObjectOfType<SpectatorTopPanel>()->_dropTimerInit.Get();
        // Starts a new schedule on a timer that has already run out and hidden its label. The text
        // must be right without a frame in between.
        AirdropSpawner::Instance()->OnDelayTimerActivate.Invoke(12.7F);
        EXPECT_EQ(drop->_dropTimerValue->text(), "12") << "at once";
    });
}

} // namespace
} // namespace VT
