// The players' status looks end to end: a dedicated server with a client and bots over the loopback; the
// client's trackers, bars and switchers are read by what they show.
#include "match/hud/bars/PlayerStatusLooks.h"
#include "match/hud/bars/PlayerStatusTracker.h"
#include "match/hud/bars/SecondaryMana.h"

#include "testing/match/scene/SceneMatch.h"

#include "data/records/CardServerData.h"
#include "data/records/ModifierServerData.h"
#include "data/records/SpellDataModules.h"
#include "data/registry/RegistryData.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/arena/ManaBehaviour.h"
#include "match/arena/ManasphereModel.h"
#include "match/combat/ModifiersBehaviour.h"
#include "match/combat/VisibilityController.h"
#include "match/hud/bars/CompactManaBar.h"
#include "match/hud/bars/HPBar.h"
#include "match/hud/bars/HUDBars.h"
#include "match/hud/bars/ModifierIcons.h"
#include "match/hud/bars/PlayerBarController.h"
#include "match/hud/bars/PlayerBars.h"
#include "match/session/AvatarsController.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/Team.h"
#include "match/session/damage/DamageAgent.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace VT::Hud {
namespace {

using Gameplay::Model::DamageAgent;

using Gameplay::Model::AgentOf;

// Starts a server world and a client world in one process, adds bots, and checks the client's
// status widgets against the state of the match. Play in the shared fixture base does the setup,
// and the two match fixtures differ in mode, map, port and number of bots. Test bodies enter a
// world through World->Run. What they change on the server shows on the client only after Step or
// StepUntil has advanced the match. Ids and strings are carried between the worlds, while object
// pointers stay inside the world they came from. The lookup helpers search the client's scene, so
// they are called inside the client's Run. The glow width test needs no match and builds a bare
// world of its own.
const PlayerBarController* BarController() {
    return Engine::Object::FindObjectOfType<PlayerBarController>();
}

// Reads the tracker on the name text's own object, so the relationship checked is the one beside
// the name material. The bar must have its name text set, as nothing here checks for null.
PlayerStatusTracker* NameTracker(const HPBar& bar) {
    return bar._nameText->gameObject().GetComponent<PlayerStatusTracker>();
}

// A missing material gives an empty string, so a comparison fails with a readable mismatch instead
// of dereferencing null.
std::string NameMaterial(const HPBar& bar) {
    const auto material = bar._nameText->fontSharedMaterial();
    return material ? material->name() : "";
}

// Both peers are null until Play assigns them, and they point at objects that Server() and
// Client() return by reference, so this struct must not delete them.
struct PlayerStatusMatch : SceneMatchTest::SceneMatch {
    SceneMatchTest::ScenePeer* server = nullptr;
    SceneMatchTest::ScenePeer* client = nullptr;

    PlayerStatusMatch() : SceneMatch(0.05) {}

    // A match of the mode with the client "u1" and the bots; true once every avatar's bar is made.
    bool Play(const char* mode, const char* map, const char* port, int bots) {
        // The server is made first, and the client gets the same port. The text goes through
        // std::stoi, so a port that is not a number throws here.
        server = &Server({"local", "-g", mode, "-m", map, "-p", port});
        client = &Client("u1", std::stoi(port));
        // The order of the conditions matters. A peer that did not start ends the setup at once
        // without waiting, and the bots are requested only after the client has its own player.
        // The wait gives up after 1200 steps.
        if (!server->Started || !client->Started ||
            !StepUntil([&] { return client->World->Run([] { return Player::My() != nullptr; }); }, 1200) ||
            !StartWithBots(*server, bots)) {
            return false;
        }
        // Having a local player does not mean that the HUD is complete, so this waits until there
        // are as many bars as avatar ids. A controller or avatar list that does not exist yet
        // counts as not ready, not as a failure.
        return StepUntil(
            [&] {
                return client->World->Run([] {
                    const PlayerBarController* controller = BarController();
                    const AvatarsController* avatars = AvatarsController::Instance();
                    return controller && avatars && controller->HpBars().size() == avatars->AvatarsIds.Count();
                });
            },
            600);
    }
};

// Two bots beside the client give one own bar and two enemy bars.
struct PlayerStatusFfaTest : ::testing::Test, PlayerStatusMatch {
    // A fatal failure in SetUp keeps gtest from running the test body, which is why the tests use
    // server and client without null checks.
    void SetUp() override { ASSERT_TRUE(Play("FFA", "hex_castle_ready", "9340", 2)); }
};

TEST_F(PlayerStatusFfaTest, TheOwnBarIsMeInTheWideLayoutAndTheOthersAreEnemiesInTheCompactOne) {
    client->World->Run([] {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            // Both pointers come from the client's world, so comparing identity is enough to tell
            // the own bar from the rest. Every expectation that depends on the layout derives from
            // this flag.
            const bool own = bar->Player() == Player::My();
            // The same checks run for several bars, and the trace names the player whose bar
            // failed.
            SCOPED_TRACE(bar->Player()->UserId());
            EXPECT_EQ(NameTracker(*bar)->CurrentRelationshipStatus(),
                      own ? RelationshipStatus::Me : RelationshipStatus::EnemyFfa);
            EXPECT_EQ(NameMaterial(*bar), own ? "NameSelf" : "NameEnemy");
            EXPECT_EQ(bar->IsCompact(), !own);
            // The wide layout uses level text 0 and the compact one level text 1, so exactly one
            // of the two is active on a bar.
            EXPECT_EQ(bar->_levelTexts[0]->gameObject().activeSelf(), own);
            EXPECT_EQ(bar->_levelTexts[1]->gameObject().activeSelf(), !own);
            EXPECT_EQ(bar->_healthFrameSplitBarImage->activeSelf(), own);
            EXPECT_FALSE(bar->_levelNotAliveMask->activeSelf());
            EXPECT_EQ(bar->_levelImage->Tracker()->CurrentLifeStatus(), LifeStatus::Alive);
            EXPECT_TRUE(bar->_ghostHP->activeSelf()) << "outside team battles the ghost health stays";
        }
    });
}

TEST_F(PlayerStatusFfaTest, ADeadPlayersBadgeIsMaskedAndItsTrackerSaysDead) {
    // The victim is remembered by net id because the server has its own Player object for it. Zero
    // means that no enemy was found, and it is written 0U because both returns of the lambda must
    // deduce the same type.
    const std::uint32_t victim = client->World->Run([] {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            if (bar->Player() != Player::My()) {
                return bar->Player()->netId();
            }
        }
        return 0U;
    });
    ASSERT_NE(victim, 0U);
    // The hit is dealt in the server's world, and the client is only read afterwards. IsGodlike is
    // cleared before the damage, which is ten times the full health: an avatar with 500 would take
    // 5000.
    server->World->Run([victim] {
        DamageAgent* agent = AgentOf(Player::GetPlayerByNetID(victim));
        agent->IsGodlike = false;
        agent->ReceiveDamage(0, agent->FullHealth.Get() * 10, DamageReason::DamageZone, "Zone", "", {}, {}, {}, false);
    });
    // The bar is looked up afresh on each call instead of keeping a pointer while the match steps.
    // Bars without a player are skipped, and null means that there is no bar for the victim.
    const auto barOfVictim = [victim]() -> HPBar* {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            if (bar->Player() && bar->Player()->netId() == victim) {
                return bar.Get();
            }
        }
        return nullptr;
    };
    // Polls for the status, since the step on which the death reaches the client is not fixed. A
    // missing bar counts as not yet, and after 60 steps the test fails.
    ASSERT_TRUE(StepUntil(
        [&] {
            return client->World->Run([&] {
                const HPBar* bar = barOfVictim();
                return bar && bar->_levelImage->Tracker()->CurrentLifeStatus() == LifeStatus::Dead;
            });
        },
        60));
    client->World->Run([&] {
        // Dereferencing is valid because the wait above has just found the bar and no step has run
        // since.
        const HPBar& bar = *barOfVictim();
        EXPECT_TRUE(bar._levelNotAliveMask->activeSelf());
        EXPECT_FALSE(bar._healthResurrectedMask->activeSelf());
        EXPECT_TRUE(bar.IsCompact());
    });
}

// The colour switcher on the client: the table of tints, a second Init replacing the tracker, and the errors.
TEST_F(PlayerStatusFfaTest, TheColourSwitcherFollowsWhoItIsGivenAndRefusesAnEmptyId) {
    // The id is returned by value, so it stays usable outside the client's Run. An empty string
    // means that no enemy was found.
    const std::string enemy = client->World->Run([] {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            if (bar->Player() != Player::My()) {
                return bar->Player()->UserId();
            }
        }
        return std::string();
    });
    ASSERT_FALSE(enemy.empty());
    client->World->Run([&] {
        // A separate object keeps the forced statuses and repeated Init calls away from the
        // match's own bars.
        Engine::GameObject& object = Engine::CreateUIObject("Frame");
        auto* frame = object.AddComponent<PlayerStatusBasedColor>();
        // Only the two tints that this test reaches are set. The Me status takes its tint from
        // _player1, and the free-for-all enemy takes _enemyFaa.
        frame->_player1 = Engine::Color::green;
        frame->_enemyFaa = Engine::Color::red;
        // Both callbacks hold a reference to this local vector, so they must not fire after the
        // block ends. The object is therefore destroyed inside the same block.
        std::vector<RelationshipStatus> heard;
        // Init reports the first status before it returns, so the colour can be checked at once
        // without a step.
        frame->Init("u1", [&](RelationshipStatus relationship, LifeStatus) { heard.push_back(relationship); });
        EXPECT_EQ(frame->color(), Engine::Color::green);
        // Kept only to compare addresses after the second Init, never to be dereferenced.
        PlayerStatusTracker* first = frame->Tracker();
        frame->Init(enemy, [&](RelationshipStatus relationship, LifeStatus) { heard.push_back(relationship); });
        EXPECT_EQ(frame->color(), Engine::Color::red);
        EXPECT_NE(frame->Tracker(), first);
        // One entry per Init: replacing the tracker must not make the first callback fire again.
        EXPECT_EQ(heard, (std::vector<RelationshipStatus>{RelationshipStatus::Me, RelationshipStatus::EnemyFfa}));
        // The same value again is no change; a new one is heard once.
        frame->Tracker()->CurrentLifeStatus(LifeStatus::Dead);
        frame->Tracker()->CurrentLifeStatus(LifeStatus::Dead);
        // Two entries come from the Init calls and one from the change to Dead; the repeated Dead
        // adds none. The callback runs for a life change too, although it records only the
        // relationship.
        EXPECT_EQ(heard.size(), 3U);
        EXPECT_EQ(frame->color(), Engine::Color::red);
        // A tracker accepts Init once. This is why the switcher makes a new tracker for a new
        // player instead of pointing the old one at another id.
        EXPECT_THROW(frame->Tracker()->Init(enemy, nullptr, nullptr, false), std::logic_error);
        // Written as try and catch because the message is checked as well as the type. ADD_FAILURE
        // covers the case where nothing is thrown.
        try {
            frame->Init("");
            ADD_FAILURE() << "an empty id was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "User Id cannot be null or empty.");
        }
        // The refused Init must leave the earlier enemy tint in place.
        EXPECT_EQ(frame->color(), Engine::Color::red);
        Engine::Object::Destroy(&object);
    });
    Step(1);
}

// Three pop-ups rise over collected spheres; a fourth pick-up while all are busy shows nothing.
TEST_F(PlayerStatusFfaTest, ManaPopUpsComeFromTheirPoolAndRiseWhileTheyFade) {
    client->World->Run([] {
        ManasphereModel* sphere = Engine::Object::FindObjectOfType<ManasphereModel>();
        // A fatal assertion inside a Run lambda returns from that lambda only, so the later blocks
        // of the test still run after a failure here.
        ASSERT_NE(sphere, nullptr);
        const auto* controller = Engine::GameObject::Find(ManaPopupsName)->GetComponent<UIManasphereBarsController>();
        ASSERT_EQ(controller->_bars.size(), 3U);
        // The pick-up event is raised directly in the client's world, so no sphere has to be
        // collected on the server. The first three calls occupy the three bars, and the fourth
        // finds none free.
        for (int i = 0; i < 4; ++i) {
            ManasphereModel::OnPickup().Invoke(Player::My()->netId(), sphere);
        }
        EXPECT_EQ(controller->GetFreeManasphereBar(), nullptr);
        // No step has run since the pick-ups, so all three bars must still stand at the sphere
        // plus the offset, fully opaque.
        const Engine::Vector3 start = sphere->transform().position() + controller->_barsOffset;
        for (const Engine::Ref<UIManasphereBar>& bar : controller->_bars) {
            EXPECT_EQ(bar->transform().position(), start);
            EXPECT_FLOAT_EQ(bar->_canvasGroup->alpha(), 1);
        }
    });
    // After ten steps the alpha has gone from 1 to 0.5 and the bar has risen by 125.
    Step(10);
    client->World->Run([] {
        const auto* controller = Engine::GameObject::Find(ManaPopupsName)->GetComponent<UIManasphereBarsController>();
        const UIManasphereBar& bar = *controller->_bars[0];
        EXPECT_NEAR(bar._canvasGroup->alpha(), 0.5F, 1e-3);
        // The start is worked out again from the sphere because the bar itself has moved. This
        // relies on the sphere staying where it was.
        const Engine::Vector3 start =
            Engine::Object::FindObjectOfType<ManasphereModel>()->transform().position() + controller->_barsOffset;
        EXPECT_NEAR(bar.transform().position().y - start.y, 125.0F, 1e-2);
    });
    // At the rate seen above, the fade would need 20 steps in all. Ten plus twelve makes 22, which
    // leaves two to spare.
    Step(12);
    client->World->Run([] {
        const auto* controller = Engine::GameObject::Find(ManaPopupsName)->GetComponent<UIManasphereBarsController>();
        // With the fades over, the search returns the first bar of the pool again.
        EXPECT_EQ(controller->GetFreeManasphereBar(), controller->_bars[0].Get());
        EXPECT_FLOAT_EQ(controller->_bars[0]->_canvasGroup->alpha(), 0);
    });
}

CompactManaBar& Compact() {
    return *Engine::GameObject::Find(CompactManaBarName)->GetComponent<CompactManaBar>();
}

// The index counts in the order of AllPlayers, the same order the compact bar binds by, and must
// lie within that list. An entry that is not a Player gives null.
Player* PlayerAt(std::size_t index) {
    return dynamic_cast<Player*>(GameSession::Instance()->SessionPlayers().AllPlayers()[index]);
}

// The compact bar: bound by index, one divider per unit, the full pulse, the number's pulse on a rise, and a
// changed index rebinding.
TEST_F(PlayerStatusFfaTest, TheCompactManaBarFollowsTheAvatarAtItsIndex) {
    // The user id of the bound player is returned so that the server can find the same player
    // later.
    const std::string first = client->World->Run([] {
        CompactManaBar& bar = Compact();
        EXPECT_EQ(bar.Bound(), PlayerAt(0));
        std::vector<float> dividers;
        // The search under the frame can return other images as well, so dividers are picked out
        // by object name.
        for (const auto* image : bar._frame->gameObject().GetComponentsInChildren<Engine::Image>()) {
            if (image->gameObject().name() == "Divider") {
                dividers.push_back(image->transform().localPosition().x);
            }
        }
        // Twelve units of mana need eleven lines between them.
        EXPECT_EQ(dividers.size(), 11U);
        // Positions are measured from the middle of the bar, hence the half width taken off. With
        // an end position of 240, the first divider would stand at 20 - 120 = -100.
        EXPECT_NEAR(dividers.front(), bar._sliderEndPosition / 12 - bar._sliderEndPosition / 2, 1e-3);
        EXPECT_FLOAT_EQ(bar._costShower->GetComponent<Engine::CanvasGroup>()->alpha(), 0);
        // The full-mana vignette hides itself and nothing shows it.
        const auto* vignette = Engine::Object::FindObjectOfType<ManaVignette>(true);
        EXPECT_TRUE(vignette && !vignette->enabled() && !vignette->_manaVignette->gameObject().activeSelf());
        return bar.Bound()->UserId();
    });
    // Sets the mana in the server's world, finding the player by user id. An id that matches
    // nobody changes nothing, and the client needs some steps before it shows the new value.
    const auto setMana = [&](const std::string& userId, int mana) {
        server->World->Run([&] {
            for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
                if (player->UserId() == userId) {
                    dynamic_cast<ManaBehaviour*>(player->ManaBehaviour.Get())->CurrentMana(mana);
                }
            }
        });
    };
    setMana(first, 2);
    Step(4);
    client->World->Run([] {
        CompactManaBar& bar = Compact();
        EXPECT_EQ(bar._manaText->text(), "2");
        // Two of twelve units is a fill of about 0.167, and the tolerance is a tenth of one unit.
        EXPECT_NEAR(bar.TargetMana(), 2.0F / 12, 0.1F / 12);
        EXPECT_FALSE(bar._fullManaShower->enabled());
        // Clears the trigger so that the next check can be satisfied only by the rise from 2 to
        // 12.
        bar._manaTextAnimator->ResetTrigger(CompactManaBar::AnimateTrigger);
    });
    setMana(first, 12);
    Step(4);
    client->World->Run([] {
        CompactManaBar& bar = Compact();
        EXPECT_EQ(bar._manaText->text(), "12");
        EXPECT_TRUE(bar._manaTextAnimator->IsTriggerSet(CompactManaBar::AnimateTrigger));
        EXPECT_TRUE(bar._fullManaShower->enabled());
        // At full mana the slider stands exactly at its end position.
        EXPECT_NEAR(bar._sliderTransform->anchoredPosition().x, bar._sliderEndPosition, 1e-3);
        // Cleared again, because otherwise the trigger left by the rise would hide whether the
        // fall to 11 sets it.
        bar._manaTextAnimator->ResetTrigger(CompactManaBar::AnimateTrigger);
    });
    setMana(first, 11);
    Step(2);
    client->World->Run([] {
        CompactManaBar& bar = Compact();
        // A fall changes the number without a pulse. Leaving the full count also switches the
        // full-mana effect off and returns its group to alpha 0.
        EXPECT_FALSE(bar._manaTextAnimator->IsTriggerSet(CompactManaBar::AnimateTrigger));
        EXPECT_FALSE(bar._fullManaShower->enabled());
        EXPECT_FLOAT_EQ(bar._fullManaShower->_groups[0]->alpha(), 0);
        // Another index rebinds: the old avatar's mana no longer reaches the bar.
        ManaBehaviour& old = *dynamic_cast<ManaBehaviour*>(PlayerAt(0)->ManaBehaviour.Get());
        // The subscriptions are counted before and after the rebinding. Exactly one must go, the
        // bar's own, while other listeners of the old avatar stay.
        const std::size_t before = old.SetManaBarValue.Count();
        bar.PlayerIndex(1);
        EXPECT_EQ(old.SetManaBarValue.Count(), before - 1);
        EXPECT_EQ(bar.Bound(), PlayerAt(1));
        // Beyond the number table the count is still written, and the fill stays at the last position.
        bar.SetValue(13, 0.5F);
        EXPECT_EQ(bar._manaText->text(), "13");
        EXPECT_FLOAT_EQ(bar.TargetMana(), bar._manaBarFrontiers.back());
    });
}

// A card's effect on the local player takes the first slot of the icon row, in its sign's filling, and leaves
// it when it ends.
TEST_F(PlayerStatusFfaTest, ACardsEffectOnTheLocalPlayerShowsInTheIconRowUntilItEnds) {
    std::string modifierId;
    bool positive = false;
    // The first card that carries a modifier is used, so the test is tied to no particular id. Its
    // sign is kept too, as it decides which filling is expected.
    for (const auto& card : RegistryData::GetDataList<DataContainers::WeaponCardServerData>()) {
        const auto* module = card->GetDataModule<DataContainers::ModifierDataModule>();
        if (module && module->Modifier()) {
            modifierId = module->Modifier()->Id;
            positive = module->Modifier()->IsPositive;
            break;
        }
    }
    ASSERT_FALSE(modifierId.empty());
    // Finds the server's copy of the behaviour, so it must be called inside the server's Run. The
    // cast on the null return is needed because both returns must deduce the same pointer type.
    const auto modifiersOfU1 = [] {
        for (Player* player : Engine::Object::FindObjectsOfType<Player>()) {
            if (player->UserId() == "u1") {
                return dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(player->ModifiersBehaviour.Get());
            }
        }
        return static_cast<Gameplay::Model::ModifiersBehaviour*>(nullptr);
    };
    server->World->Run([&] { modifiersOfU1()->AddModifierOnServer(modifierId, 0, 0, ""); });
    // The slot is fetched again on each call, and its object's active flag tells whether an effect
    // occupies it.
    const auto firstSlot = [] {
        return Engine::GameObject::Find(ModifierIconsName)->GetComponent<ModifiersIconsPanel>()->_icons[0].Get();
    };
    ASSERT_TRUE(
        StepUntil([&] { return client->World->Run([&] { return firstSlot()->gameObject().activeSelf(); }); }, 40));
    client->World->Run([&] {
        const ModifierIcon& icon = *firstSlot();
        // Exactly one of the two fillings may be active, chosen by the sign of the modifier.
        EXPECT_EQ(icon._positiveFilling->gameObject().activeSelf(), positive);
        EXPECT_EQ(icon._negativeFilling->gameObject().activeSelf(), !positive);
        // The timer is taken from the client's copy in the same block that reads the icon, so no
        // step separates the two values.
        const auto* mine = dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(Player::My()->ModifiersBehaviour.Get());
        const auto* modifier = mine->GetById(modifierId);
        ASSERT_NE(modifier, nullptr);
        const Engine::Image& fill = positive ? *icon._positiveFilling : *icon._negativeFilling;
        // Without a positive duration there is no ratio to compare, and a zero would be divided
        // by. With 4 left of 8, the fill should be within 0.05 of 0.5.
        if (modifier->Duration() > 0) {
            EXPECT_NEAR(fill.fillAmount(), modifier->DurationTimer() / modifier->Duration(), 0.05F);
        }
    });
    server->World->Run([&] { modifiersOfU1()->RemoveModifierOnServer(modifierId); });
    ASSERT_TRUE(
        StepUntil([&] { return client->World->Run([&] { return !firstSlot()->gameObject().activeSelf(); }); }, 40));
}

// An enemy turning invisible takes its bar's body and texts with it; half visible shows the mark.
TEST_F(PlayerStatusFfaTest, AnInvisibleEnemysBarIsHiddenAndAHalfVisibleOneMarked) {
    client->World->Run([] {
        // The loop does not stop at the first match, so the last enemy is used; any enemy would
        // serve.
        HPBar* enemy = nullptr;
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            if (bar->Player() != Player::My()) {
                enemy = bar.Get();
            }
        }
        ASSERT_NE(enemy, nullptr);
        using Visibility = Gameplay::Model::VisibilityController;
        Visibility& visibility =
            *dynamic_cast<Gameplay::Model::ModifiersBehaviour*>(enemy->Player()->ModifiersBehaviour.Get())
                 ->VisibilityController;
        // The state is entered on the client's own controller, so the server is not involved. The
        // bar reacts inside Enter and Exit, and no step is needed before reading it.
        visibility[Visibility::Invisible].Enter();
        EXPECT_FLOAT_EQ(enemy->_mainGroup->alpha(), 0);
        EXPECT_FLOAT_EQ(enemy->TextGroup->alpha(), 0);
        // Each state is left before the next one is entered, so the effects are checked separately
        // and the bar ends as it began.
        visibility[Visibility::Invisible].Exit();
        EXPECT_FLOAT_EQ(enemy->_mainGroup->alpha(), 1);
        EXPECT_FLOAT_EQ(enemy->TextGroup->alpha(), 1);
        visibility[Visibility::HalfVisible].Enter();
        EXPECT_TRUE(enemy->_hideStatusImage->activeSelf());
        visibility[Visibility::HalfVisible].Exit();
        EXPECT_FALSE(enemy->_hideStatusImage->activeSelf());
    });
}

TEST(CostShowerTest, TheGlowWidthFollowsTheCost) {
    // CostShower is driven by direct calls, so a bare world with a manual clock is enough.
    Engine::World world{std::make_shared<Engine::ManualClock>(), "cost"};
    world.Run([] {
        Engine::GameObject& object = Engine::CreateUIObject("Cost");
        object.AddComponent<Engine::CanvasGroup>();
        auto* shower = object.AddComponent<CostShower>();
        // The cast relies on UI objects having a RectTransform as their transform.
        shower->_glowBody =
            &static_cast<Engine::RectTransform&>(Engine::CreateUIObject("Body", &object.transform()).transform());
        shower->_glowEnd =
            &static_cast<Engine::RectTransform&>(Engine::CreateUIObject("End", &object.transform()).transform());
        // The body starts at x = 10, so the glow's end is expected at the width plus 10.
        shower->_glowBody->setAnchoredPosition({10, 0});
        // The widths lie on a line of 39.75 per unit of cost minus 19: 12 gives 477 - 19 = 458,
        // and 3 gives 119.25 - 19 = 100.25. Cost 0 gives -19, which is not clamped, and the shower
        // still counts as active.
        for (const auto& [cost, width] : std::vector<std::pair<int, float>>{{12, 458}, {3, 100.25F}, {0, -19}}) {
            shower->Enable(cost);
            EXPECT_FLOAT_EQ(shower->_glowBody->sizeDelta().x, width) << cost;
            EXPECT_FLOAT_EQ(shower->_glowEnd->anchoredPosition().x, width + 10) << cost;
            EXPECT_TRUE(shower->IsActive());
            EXPECT_FLOAT_EQ(object.GetComponent<Engine::CanvasGroup>()->alpha(), 1);
        }
        shower->Disable();
        EXPECT_FALSE(shower->IsActive());
        EXPECT_FLOAT_EQ(object.GetComponent<Engine::CanvasGroup>()->alpha(), 0);
    });
}

// Five bots beside the client make two teams of three. The port differs from the free-for-all
// fixture's.
struct PlayerStatusTeamTest : ::testing::Test, PlayerStatusMatch {
    void SetUp() override { ASSERT_TRUE(Play("TEAM", "hex_castle_3x3_ready", "9342", 5)); }
};

TEST_F(PlayerStatusTeamTest, TeammatesTakeTheirColourSlotAndEnemiesTheTeamEnemyStatus) {
    // The bars can exist before their trackers reach a team status. While any of them still says
    // Me or EnemyFfa, the match is not ready for the checks below.
    const auto settled = [] {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            if (NameTracker(*bar)->CurrentRelationshipStatus() == RelationshipStatus::Me ||
                NameTracker(*bar)->CurrentRelationshipStatus() == RelationshipStatus::EnemyFfa) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(StepUntil([&] { return client->World->Run(settled); }, 200));
    client->World->Run([] {
        const Player* me = Player::My();
        int allies = 0;
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            const Player& player = *bar->Player();
            SCOPED_TRACE(player.UserId());
            EXPECT_FALSE(bar->_ghostHP->activeSelf()) << "no ghost health in team battles";
            const RelationshipStatus status = NameTracker(*bar)->CurrentRelationshipStatus();
            // The local player is on its own team too, so its bar takes this branch.
            if (Team::Same(me, &player)) {
                ++allies;
                // Without the flag the own tracker too ends on its colour slot.
                const RelationshipStatus slots[] = {RelationshipStatus::Player1, RelationshipStatus::Player2,
                                                    RelationshipStatus::Player3};
                // The index selects from a three-entry array below, so anything outside 0 to 2
                // must stop the block first.
                ASSERT_GE(player.ColorIndex.Get(), 0);
                ASSERT_LE(player.ColorIndex.Get(), 2);
                EXPECT_EQ(status, slots[player.ColorIndex.Get()]);
                // The index starts at 0 and the material names at 1, so index 0 goes with Player1
                // and "NamePlayer1".
                EXPECT_EQ(NameMaterial(*bar), "NamePlayer" + std::to_string(player.ColorIndex.Get() + 1));
                EXPECT_TRUE(StatusExtension::IsPlayer3X3(status));
                EXPECT_FALSE(bar->IsCompact());
                EXPECT_TRUE(bar->Bars()->_secondaryManaBar->gameObject().activeSelf());
            } else {
                EXPECT_EQ(status, RelationshipStatus::Enemy3X3);
                EXPECT_TRUE(StatusExtension::IsEnemy(status));
                EXPECT_TRUE(bar->IsCompact());
                EXPECT_FALSE(bar->Bars()->_secondaryManaBar->gameObject().activeSelf());
            }
        }
        // The local player and two teammates. Without this count the loop could pass with every
        // player taken for an enemy.
        EXPECT_EQ(allies, 3);
    });
    // With the flag, the local user's picture keeps Me.
    client->World->Run([] {
        // A name no HUD object has: the HUD's own badges must not be found instead.
        Engine::GameObject& object = Engine::CreateUIObject("MeOverwritingBadge");
        auto* badge = object.AddComponent<PlayerStatusBasedImage>();
        // The flag is set before Init, which creates the tracker and gives it its first status.
        badge->_meOverwritesPlayer = true;
        badge->Init("u1");
        EXPECT_EQ(badge->Tracker()->CurrentRelationshipStatus(), RelationshipStatus::Me);
    });
    // Gives the colour slot time to arrive; the status must still be Me afterwards.
    Step(40);
    client->World->Run([] {
        const auto* badge = Engine::GameObject::Find("MeOverwritingBadge")->GetComponent<PlayerStatusBasedImage>();
        EXPECT_EQ(badge->Tracker()->CurrentRelationshipStatus(), RelationshipStatus::Me);
    });
}

// A teammate turned spirit: its badge says so, its bar goes compact, and its mana bar shows nothing.
TEST_F(PlayerStatusTeamTest, ASpiritTeammateShowsTheCompactBarAndNoMana) {
    const std::uint32_t ally = client->World->Run([] {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            // Team::Same also holds for the local player, so that one is excluded explicitly.
            if (bar->Player() != Player::My() && Team::Same(Player::My(), bar->Player())) {
                return bar->Player()->netId();
            }
        }
        return 0U;
    });
    ASSERT_NE(ally, 0U);
    const auto barOf = [ally]() -> HPBar* {
        for (const Engine::Ref<HPBar>& bar : BarController()->HpBars()) {
            if (bar->Player() && bar->Player()->netId() == ally) {
                return bar.Get();
            }
        }
        return nullptr;
    };
    Step(2);
    client->World->Run([&] {
        const SecondaryManaBar& mana = *barOf()->Bars()->_secondaryManaBar;
        EXPECT_FLOAT_EQ(mana.Group()->alpha(), 1);
        // This is the teammate's mana as the client knows it, despite the variable's name. The
        // fill must be the current share of the maximum: 6 of 12 would give 0.5.
        const auto* own = dynamic_cast<ManaBehaviour*>(barOf()->Player()->ManaBehaviour.Get());
        EXPECT_NEAR(mana._fillingImage->fillAmount(), own->CurrentManaFloat() / static_cast<float>(own->MaxMana), 0.05);
    });
    // The same kind of hit leaves a free-for-all player Dead, but here the teammate becomes a
    // Spirit, so the wait below looks for that status.
    server->World->Run([ally] {
        DamageAgent* agent = AgentOf(Player::GetPlayerByNetID(ally));
        agent->IsGodlike = false;
        agent->ReceiveDamage(0, agent->FullHealth.Get() * 10, DamageReason::DamageZone, "Zone", "", {}, {}, {}, false);
    });
    ASSERT_TRUE(StepUntil(
        [&] {
            return client->World->Run(
                [&] { return barOf()->_levelImage->Tracker()->CurrentLifeStatus() == LifeStatus::Spirit; });
        },
        60));
    // The mana bar is read one step after the tracker has changed, not in the same step.
    Step(1);
    client->World->Run([&] {
        const HPBar& bar = *barOf();
        // A living teammate has the wide bar, so the compact layout here comes from the spirit
        // status and not from the team.
        EXPECT_TRUE(bar.IsCompact());
        EXPECT_TRUE(bar._levelNotAliveMask->activeSelf());
        // The mana bar is hidden here through the alpha of its group, whereas an enemy's is hidden
        // by deactivating its object. Checking activeSelf would not show this.
        EXPECT_FLOAT_EQ(bar.Bars()->_secondaryManaBar->Group()->alpha(), 0);
    });
}

} // namespace
} // namespace VT::Hud
