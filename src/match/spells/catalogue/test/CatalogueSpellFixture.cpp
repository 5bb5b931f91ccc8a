/*
 * Prepares a match for the catalogue spells in two stages: the constructor loads the card records
 * at once, and a callback added to the peer set-up later gives each world its peers, card lookup
 * and templates.
 */
#include "CatalogueSpellFixture.h"

#include "core/net/NetworkPeers.h"
#include "data/records/CardServerData.h"
#include "engine/net/NetworkClient.h"
#include "engine/resources/Resources.h"
#include "match/session/damage/DamageCardLookup.h"
#include "match/session/damage/DamageParts.h"
#include "testing/match/MatchTestSupport.h"

namespace VT::CatalogueTest {

CatalogueSpellFixture::CatalogueSpellFixture(const std::vector<std::string>& cardFiles, void (*registerTemplates)(),
                                             const std::vector<std::string>& (*templatePaths)()) {
    for (const std::string& file : cardFiles) {
        auto card =
            Engine::Resources::Load<DataContainers::WeaponCardServerData>("DataContainers/Server/Cards/" + file);
        // A card that fails to load marks the test as failed but does not stop the constructor;
        // the null record is left out.
        EXPECT_TRUE(card) << file;
        if (card) {
            otherRecords.push_back(card);
        }
    }
    // The function pointers are captured by value because the callback runs after the
    // constructor's parameters are gone.
    MatchTest::AppendPeerSetUp(peerSetUp, [registerTemplates, templatePaths](Engine::Testing::Peer& peer) {
        // The spells find objects by net id through the world's peers.
        NetworkPeers::Use(peer.Server(), peer.Client());
        Gameplay::Model::DamageServices::Current().FindCard = &Gameplay::Model::DamageCardFromRegistry;
        registerTemplates();
        // A peer without a client has no templates to announce to one.
        if (Engine::NetworkClient* client = peer.Client()) {
            for (const std::string& path : templatePaths()) {
                client->RegisterTemplate(path);
            }
        }
    });
}

} // namespace VT::CatalogueTest
