#pragma once

// The catalogue spells' test matches share this: the hand's match with the built-in card records of the spells
// under test among the match's records and, in every world, the spells' real templates (the clients may build
// them), objects found by net id through the world's peers and the damage pipeline reading the cards from
// the registry, as the battle scene sets it.

#include "engine/core/Object.h"
#include "testing/match/HandFixture.h"

#include <string>
#include <vector>

namespace VT::CatalogueTest {

struct CatalogueSpellFixture : HandTest::HandFixture {
    // The card files ("200015_Chainedlightning"); the templates' registration and their paths.
    CatalogueSpellFixture(const std::vector<std::string>& cardFiles, void (*registerTemplates)(),
                          const std::vector<std::string>& (*templatePaths)());

    // The server's spell for the card, of that owner when given.
    template <class T> T* SpellOf(const std::string& card, Player* owner = nullptr) {
        return OnServer([&]() -> T* {
            for (T* spell : Engine::Object::FindObjectsOfType<T>()) {
                if (spell->DataId.Get() == card && (!owner || spell->OwnerId.Get() == owner->AsNetId())) {
                    return spell;
                }
            }
            return nullptr;
        });
    }
};

} // namespace VT::CatalogueTest
