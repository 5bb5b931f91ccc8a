/*
 * Checks that registering the built-in spell templates yields what the card data needs. The tests
 * read the server's card files from the source tree, take each card's template path, and look it
 * up in the template registry or instantiate it in a world driven by a manual clock. One test
 * follows the path to the cast view and its sound, one compares the paths with the registry and
 * the network list, and the last covers parts that no card names. Registration has to come before
 * any lookup or instantiation. The cards without a spell are kept in one shared exception list.
 */
#include "match/spells/builtin/BuiltInSpellTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/time/Clock.h"
#include "match/spells/AbilityView.h"
#include "match/spells/area/AroundAbilityView.h"
#include "match/spells/area/ConicAbilityView.h"
#include "match/spells/area/EvocationAbility.h"
#include "match/spells/area/PowerStompAbilityView.h"
#include "match/spells/area/TrapAndTurretTemplatePaths.h"
#include "match/spells/builtin/SpellCastViews.h"
#include "match/spells/catalogue/Lightning.h"
#include "match/spells/catalogue/MirrorProjectileTimer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace VT::Gameplay::Abilities {
namespace {

// Every built-in card's spell template exists but these. Melee and spirit haste are behaviours every avatar
// carries, not deck spells. The game has no spells yet for the hoofstomp, mystery-of-enigma and puppet super
// abilities.
const std::set<std::string> CardsWithoutSpell = {
    "200044_SpiritHaste Spells/SpiritHaste",          "200045_Melee Templates/Abilities/Melee",
    "200047_Hoofstomp Templates/Abilities/Hoofstomp", "200049_MysteryOfEnigma Templates/Abilities/MysteryOfEnigma",
    "200059_Puppet Templates/Abilities/Puppet",
};

// Parses without exceptions: invalid text, or a file that cannot be opened, gives a discarded
// value that a caller can detect with is_discarded().
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream file(path);
    return nlohmann::json::parse(file, nullptr, false);
}

// Each built-in card's spell template by card file, but those of the cards without a spell.
std::map<std::string, std::string> CardSpellTemplates() {
    std::map<std::string, std::string> templates;
    const std::filesystem::path cards =
        std::filesystem::path(VT_SOURCE_DIR) / "resources" / "DataContainers" / "Server" / "Cards";
    for (const auto& entry : std::filesystem::directory_iterator(cards)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        const std::string path = ReadJson(entry.path()).value("AbilityBehaviourPrefabPath", std::string());
        const std::string card = entry.path().stem().string();
        // The exception is matched on card and path together, as in "200044_SpiritHaste
        // Spells/SpiritHaste". If a listed card is given another path it no longer matches, and
        // its spell is checked like the others.
        if (!path.empty() && !CardsWithoutSpell.contains(card + " " + path)) {
            templates[card] = path;
        }
    }
    return templates;
}

// The assertions sit in the lambda, so a fatal one leaves the lambda at the first failing card;
// the EXPECT lines let the loop go on and report several cards in one run.
TEST(BuiltInSpellTemplatesTest, EveryBuiltInCardsSpellCarriesOneCastViewWhoseSoundTheClientKnows) {
    const nlohmann::json sounds =
        ReadJson(std::filesystem::path(VT_SOURCE_DIR) / "resources" / "Match" / "GameplaySounds.json");
    ASSERT_FALSE(sounds.is_discarded());
    // The paths go into a set because each card's sound is looked up in it.
    std::set<std::string> events;
    for (const nlohmann::json& event : sounds.at("Events")) {
        events.insert(event.value("EventPath", std::string()));
    }
    Engine::World world(std::make_shared<Engine::ManualClock>(), "server");
    world.Run([&] {
        RegisterBuiltInSpellTemplates();
        const std::map<std::string, std::string> cards = CardSpellTemplates();
        // Without this, an empty card folder would let the loop below pass without checking
        // anything.
        ASSERT_FALSE(cards.empty());
        for (const auto& [card, path] : cards) {
            Engine::GameObject* spell = Engine::Object::Instantiate(path);
            ASSERT_NE(spell, nullptr) << card;
            const std::vector<AbilityView*> views = spell->GetComponents<AbilityView>();
            // Exactly one view is required: none would leave no cast view to read below, and two
            // would make views[0] an arbitrary choice.
            ASSERT_EQ(views.size(), 1U) << card << " " << path;
            // A spell whose own view plays the cast sound leaves the cast view silent.
            const auto* around = spell->GetComponent<AroundAbilityView>();
            const auto* conic = spell->GetComponent<ConicAbilityView>();
            const auto* stomp = spell->GetComponent<PowerStompAbilityView>();
            // The first of the three views that is present decides. One that is present but has an
            // empty sound counts as silent, so the cast view must then name a known event.
            const std::string own = around  ? around->_castSound
                                    : conic ? conic->_castSound
                                    : stomp ? stomp->_castSoundId
                                            : std::string();
            if (own.empty()) {
                EXPECT_TRUE(events.contains(views[0]->_castSoundEvent)) << card << ": " << views[0]->_castSoundEvent;
            } else {
                // With both sounds set, the same cast would name two sounds, so the cast view has
                // to stay empty here.
                EXPECT_EQ(views[0]->_castSoundEvent, "") << card << " plays " << own << " itself";
            }
            // Each instance is removed before the next card, so the world does not fill up with
            // spells.
            Engine::Object::Destroy(spell);
        }
    });
}

TEST(BuiltInSpellTemplatesTest, EveryBuiltInCardsSpellIsRegisteredForTheNetwork) {
    // The capture starts before the registration so that errors logged by either call are seen.
    const Engine::LogCapture log;
    RegisterBuiltInSpellTemplates();
    RegisterBuiltInSpellTemplates(); // a second call changes nothing
    // The bots' parts complete templates by path: each finds its template.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error), std::vector<std::string>{});

    // Collects the cards that fail and compares them once at the end, so a failure shows the whole
    // difference instead of the first card.
    std::set<std::string> missing;
    const std::filesystem::path cards =
        std::filesystem::path(VT_SOURCE_DIR) / "resources" / "DataContainers" / "Server" / "Cards";
    for (const auto& entry : std::filesystem::directory_iterator(cards)) {
        if (entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream file(entry.path());
        const nlohmann::json card = nlohmann::json::parse(file, nullptr, false);
        // Fails with the file's name, since a discarded value has no fields to read.
        ASSERT_FALSE(card.is_discarded()) << entry.path();
        const std::string path = card.value("AbilityBehaviourPrefabPath", std::string());
        // A card without a path names no template, so there is nothing to look up.
        if (path.empty()) {
            continue;
        }
        const auto& network = Engine::NetworkTemplatePaths();
        // A template needs both entries: one that is registered but absent from the network paths
        // still counts as missing.
        if (!Engine::ObjectTemplates::Contains(path) ||
            std::find(network.begin(), network.end(), path) == network.end()) {
            missing.insert(entry.path().stem().string() + " " + path);
        }
    }
    // Equality works in both directions. A new card without a template fails, and so does a card
    // still on the exception list once its template exists.
    EXPECT_EQ(missing, CardsWithoutSpell);
}

// Spell parts no card names: the jumping bolt effect, the evocation channel and the mirror image turret's
// countdown come with the built-in templates.
TEST(BuiltInSpellTemplatesTest, TheLightningBoltTheEvocationAndTheTurretsMirrorTimerAreBuiltInTemplates) {
    Engine::World world(std::make_shared<Engine::ManualClock>(), "server");
    world.Run([] {
        RegisterBuiltInSpellTemplates();
        const auto& network = Engine::NetworkTemplatePaths();
        // These two paths must also be on the network list; the turret below is checked only by
        // instantiating it.
        for (const char* path : {"Spells/Lightning", "Templates/Abilities/Evocation"}) {
            EXPECT_NE(std::find(network.begin(), network.end(), path), network.end()) << path;
        }
        Engine::GameObject* bolt = Engine::Object::Instantiate("Spells/Lightning");
        ASSERT_NE(bolt, nullptr);
        EXPECT_NE(bolt->GetComponent<Lightning>(), nullptr);
        Engine::GameObject* evocation = Engine::Object::Instantiate("Templates/Abilities/Evocation");
        ASSERT_NE(evocation, nullptr);
        const auto* channel = evocation->GetComponent<EvocationAbility>();
        ASSERT_NE(channel, nullptr);
        EXPECT_FALSE(channel->_damageTreshold.empty()) << "a channel has a damage it withstands";
        EXPECT_NE(channel->_completedEffect.Get(), nullptr);
        Engine::GameObject* turret = Engine::Object::Instantiate(TrapAndTurretTemplatePaths::Turret);
        ASSERT_NE(turret, nullptr);
        // The timer is searched for through the turret's hierarchy, so it need not sit on the root
        // object.
        const auto* timer = turret->GetComponentInChildren<View::MirrorProjectileTimer>(true);
        ASSERT_NE(timer, nullptr);
        // The timer's references must be filled in by the template itself, as nothing in this test
        // sets them.
        EXPECT_NE(timer->_background.Get(), nullptr);
        EXPECT_NE(timer->_circle.Get(), nullptr);
    });
}

} // namespace
} // namespace VT::Gameplay::Abilities
