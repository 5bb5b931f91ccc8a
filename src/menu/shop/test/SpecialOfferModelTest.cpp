/*
 * Drives the offer manager through a refresh by hand and checks what reaches the profile, the
 * bundle catalogue and the listener. A refresh first has expired offers removed, then asks for the
 * offers the profile holds, then for the offer list, and delivers once the profile has taken the
 * new offers. Each step starts only when the one before it is answered, so tests must answer in
 * that order. The last test covers the handler that reads a single offer's profile entry.
 */
#include "menu/shop/special_offers/SpecialOfferModel.h"

#include "data/meta/StoreBundleDataContainer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "menu/shop/test/SpecialOfferDoubles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace VT::Shop::SpecialOffers {
namespace {

using Testing::Offer;
using Testing::OfferServiceDouble;

// Keeps the order of the offers, so comparisons with the result check order as well as content.
std::vector<std::string> Ids(const OfferList& offers) {
    std::vector<std::string> ids;
    for (const auto& offer : offers) {
        ids.push_back(offer->Id());
    }
    return ids;
}

// The members are initialised in declaration order: `object` must stay above `model`, which is a
// component added to it. The catalogue is the shared instance, not a copy owned by the fixture.
struct SpecialOfferModelTest : Testing::WorldFixture {
    OfferServiceDouble service;
    Testing::OfferPlayerDouble player;
    Testing::FixedClock clock;
    DataContainers::IStoreBundleDataContainer& catalogue = DataContainers::StoreBundleDataContainer::Instance();
    Engine::GameObject* object = &Engine::GameObject::Create("SpecialOffers");
    SpecialOfferManagerModel* model = object->AddComponent<SpecialOfferManagerModel>();
    std::vector<std::vector<std::string>> delivered;

    SpecialOfferModelTest() {
        model->Construct(
            service, [] { return std::string("de"); }, catalogue, player, clock);
    }
    // Adds one entry to `delivered` per callback, so its size counts deliveries and an empty inner
    // list still shows that one took place.
    void Refresh() {
        model->GetAvailableSpecialOfferList([this](const OfferList& offers) { delivered.push_back(Ids(offers)); });
    }
    // Answers the latest requests: the known offers, then the offer list.
    void Answer(const Services::SpecialOfferResult& known, const Services::SpecialOfferResult& served) {
        // The known offers must be answered first, since that answer is what triggers the list
        // request. With no request made, `size() - 1` wraps round and `at` throws.
        OfferServiceDouble::Answer(service.known, service.known.size() - 1, known);
        OfferServiceDouble::Answer(service.lists, service.lists.size() - 1, served);
    }
    // Tells three states apart: no record gives `nullopt`, otherwise the record's flag. Comparing
    // with `false` therefore also demands that a record exists.
    std::optional<bool> Purchased(const std::string& id) const {
        const auto record = catalogue.GetBundlePurchasedData(id);
        return record ? std::optional<bool>(record->GetPurchased()) : std::nullopt;
    }
};

// The limit is inclusive: with the clock at 12:00:00, an end of 11:59:59 or 12:00:00 is expired
// and 12:00:01 is not.
TEST_F(SpecialOfferModelTest, AnOfferEndingAtOrBeforeNowIsRemovedBeforeTheKnownOffersAreAsked) {
    struct Case {
        const char* name;
        int secondsFromNow;
        bool expired;
    };
    const Case cases[] = {{"a second ago", -1, true}, {"exactly now", 0, true}, {"in a second", 1, false}};
    for (const Case& c : cases) {
        player.offers->clear();
        player.removed.clear();
        service.known.clear();
        player.Hold("held", clock.now.AddSeconds(c.secondsFromNow));
        Refresh();
        ASSERT_EQ(service.known.size(), 1U) << c.name;
        EXPECT_EQ(player.removed.size(), c.expired ? 1U : 0U) << c.name;
        if (c.expired) {
            EXPECT_EQ(player.removed[0], std::vector<std::string>{"held"}) << c.name;
        }
        // Holds for the expired cases too, because the profile double reports the removal without
        // dropping the offer from its list.
        EXPECT_EQ(service.known[0].ids, std::vector<std::string>{"held"}) << c.name;
        EXPECT_EQ(service.known[0].country, "de");
    }

    // The known offers wait for the removal to complete.
    player.answerAtOnce = false;
    service.known.clear();
    // The offer left from the last case ends at 12:00:01, so moving the clock to 12:00:05 makes it
    // expire and forces a removal.
    clock.now = clock.now.AddSeconds(5);
    Refresh();
    EXPECT_TRUE(service.known.empty());
    ASSERT_EQ(player.removeAnswers.size(), 1U);
    player.removeAnswers.back()();
    EXPECT_EQ(service.known.size(), 1U);
}

// The served list holds four kinds of offer: one in the profile, one already used, one new and one
// new without bundles. Only the last two may be added.
TEST_F(SpecialOfferModelTest, HeldAndUsedOffersAreNotAddedAgainAndEachBundleIsCataloguedOnce) {
    player.Hold("held", clock.now.AddDays(1), {{"held_a", 1}});
    player.used->push_back("used");
    Refresh();
    const auto held = Offer("held", {"held_a"});
    const auto fresh = Offer("fresh", {"fresh_a", "fresh_b"});
    Answer(OfferList{held}, OfferList{Offer("held", {"held_a"}), Offer("used", {"used_a"}), fresh, Offer("empty")});
    EXPECT_EQ(player.added, (std::vector<std::string>{"fresh", "empty"}));
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0], (std::vector<std::string>{"held", "fresh", "empty"}))
        << "an offer without bundles is delivered too";
    EXPECT_EQ(catalogue.GetItemData("used_a"), nullptr);
    EXPECT_EQ(Purchased("fresh_b"), false);
    ASSERT_NE(catalogue.GetTypeDataBundle("fresh_a"), nullptr);
    EXPECT_EQ(catalogue.GetTypeDataBundle("fresh_a")->GetOfferId(), "fresh");
    EXPECT_EQ(catalogue.GetTypeDataBundle("fresh_a")->GetType(), DataContainers::StoreOfferType::SpecialOffer);

    // A second refresh first undoes the first one's entries.
    const std::size_t bundles = catalogue.GetAllItemData().size();
    Refresh();
    EXPECT_EQ(catalogue.GetItemData("fresh_a"), nullptr) << "cleaned up before the new answers";
    // Plays the profile's part, since the double does not store added offers. "fresh" now comes in
    // both answers, yet must be catalogued and delivered once.
    player.Hold("fresh", clock.now.AddDays(1), {{"fresh_a", 1}, {"fresh_b", 1}});
    Answer(OfferList{held, fresh}, OfferList{fresh});
    EXPECT_EQ(catalogue.GetAllItemData().size(), bundles) << "one record per bundle";
    EXPECT_EQ(delivered.back(), (std::vector<std::string>{"held", "fresh"}));

    // Has to come last: `model` goes with its object, so the checks that follow use only the
    // catalogue.
    Engine::Object::DestroyImmediate(object);
    EXPECT_EQ(catalogue.GetItemData("held_a"), nullptr) << "the model takes its bundles along";
    EXPECT_EQ(catalogue.GetItemData("fresh_b"), nullptr);
}

// The cells choose the bundles and the definition supplies them. "b3" with 0 purchases left is
// recorded as purchased, "b1" with 2 left is not, and "b2" has no cell and stays out.
TEST_F(SpecialOfferModelTest, AKnownOfferPutsInOnlyTheBundlesItsCellsNameWithTheirStates) {
    player.Hold("known", clock.now.AddDays(1), {{"b3", 0}, {"b1", 2}, {"missing", 1}});
    Refresh();
    Engine::LogCapture log;
    Answer(OfferList{Offer("known", {"b1", "b2", "b3"}), Offer("stranger", {"s1"})}, OfferList{});
    // Compares the whole list of errors, so an extra message or another order fails as well.
    EXPECT_EQ(log.Messages(Engine::LogLevel::Error),
              (std::vector<std::string>{
                  R"([SpecialOfferManagerModel] cell "missing" of offer "known" names no bundle; skipped)",
                  R"([SpecialOfferManagerModel] known offer "stranger" has no profile entry; skipped)"}));
    EXPECT_EQ(Purchased("b1"), false);
    EXPECT_EQ(Purchased("b3"), true);
    EXPECT_EQ(catalogue.GetItemData("b2"), nullptr) << "no cell names it";
    EXPECT_EQ(catalogue.GetItemData("missing"), nullptr);
    EXPECT_EQ(catalogue.GetItemData("s1"), nullptr) << "a known offer the profile does not hold is skipped";
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0], std::vector<std::string>{"known"});
}

// An offer is dropped only if both hold: every cell is bought up and `destroy` is set. With no
// cells the first condition holds trivially, so the "no cells, destroy" offer is dropped.
TEST_F(SpecialOfferModelTest, ABoughtUpOfferLeavesTheListOnlyWhenItsDefinitionSaysDestroy) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> cells;
        bool destroy;
        bool listed;
    };
    const Case cases[] = {
        {"bought up, destroy", {{"a", 0}, {"b", 0}}, true, false},
        {"bought up, kept", {{"a", 0}, {"b", 0}}, false, true},
        {"one cell left, destroy", {{"a", 0}, {"b", 1}}, true, true},
        {"no cells, destroy", {}, true, false},
    };
    for (const Case& c : cases) {
        player.offers->clear();
        delivered.clear();
        player.Hold("offer", clock.now.AddDays(1), c.cells);
        Refresh();
        // The served list is empty, so whatever is delivered can only come from the known offer.
        Answer(OfferList{Offer("offer", {"a", "b"}, Models::SpecialOfferType::Standard, c.destroy)}, OfferList{});
        ASSERT_EQ(delivered.size(), 1U) << c.name;
        EXPECT_EQ(!delivered[0].empty(), c.listed) << c.name;
    }
}

// Answers are held back here so that a second refresh can start while the first is waiting at each
// step: known offers, offer list and removal.
TEST_F(SpecialOfferModelTest, AReplacedRefreshsAnswersAreIgnoredAndTheListWaitsForTheProfile) {
    player.answerAtOnce = false;
    Refresh();
    // The profile is empty, so neither refresh has anything to remove and both ask for known
    // offers straight away, even with `answerAtOnce` off.
    Refresh();
    ASSERT_EQ(service.known.size(), 2U);
    OfferServiceDouble::Answer(service.known, 0, OfferList{});
    EXPECT_EQ(service.lists.size(), 0U) << "the first refresh was replaced";
    OfferServiceDouble::Answer(service.known, 1, std::nullopt, false);
    ASSERT_EQ(service.lists.size(), 1U) << "a failed answer counts as no offers";
    OfferServiceDouble::Answer(service.lists, 0, OfferList{Offer("fresh", {"f1"})});
    EXPECT_TRUE(delivered.empty()) << "the list goes out once the profile has the new offers";
    ASSERT_EQ(player.listAnswers.size(), 1U);
    player.listAnswers[0]();
    ASSERT_EQ(delivered.size(), 1U);
    EXPECT_EQ(delivered[0], std::vector<std::string>{"fresh"});

    // Nor does a replaced refresh's offer list, or its removal, go on.
    service.known.clear();
    service.lists.clear();
    // `added` and `listAnswers` still hold entries from the first part, so the checks compare
    // against these counts instead of zero.
    const std::size_t added = player.added.size();
    const std::size_t listed = player.listAnswers.size();
    Refresh();
    OfferServiceDouble::Answer(service.known, 0, OfferList{});
    Refresh();
    // This list request belongs to the first of the two refreshes; the second has not had its
    // known offers answered and so has made none.
    OfferServiceDouble::Answer(service.lists, 0, OfferList{Offer("late", {"l1"})});
    EXPECT_EQ(player.added.size(), added) << "the replaced refresh's list adds nothing";
    EXPECT_EQ(catalogue.GetItemData("l1"), nullptr);
    EXPECT_EQ(player.listAnswers.size(), listed);
    // Ends exactly now, so it counts as expired. Both refreshes ask for its removal because the
    // double keeps it in the list.
    player.Hold("over", clock.now);
    service.known.clear();
    Refresh();
    Refresh();
    ASSERT_EQ(player.removeAnswers.size(), 2U);
    player.removeAnswers[0]();
    EXPECT_TRUE(service.known.empty()) << "the replaced refresh's removal goes no further";
    player.removeAnswers[1]();
    EXPECT_EQ(service.known.size(), 1U);
    player.offers->clear();

    // A profile without an offer list asks for no known offers and sweeps nothing.
    player.answerAtOnce = true;
    player.offers.reset();
    Refresh();
    EXPECT_TRUE(service.known.back().ids.empty());
    // Null results reported as a success still end in a delivery. The previous one was "fresh", so
    // an empty last entry proves that a new one arrived.
    Answer(std::nullopt, std::nullopt);
    EXPECT_EQ(delivered.back(), std::vector<std::string>{});
}

// The result tells whether anything was new. With nothing new the profile is not called at all;
// otherwise the new ids go out together in one call.
TEST_F(SpecialOfferModelTest, OpeningTheStoreMarksOnlyTheNewOffersSeen) {
    EXPECT_FALSE(model->ChangeOffersStatus()) << "no offers";
    player.Hold("old", clock.now.AddDays(1));
    EXPECT_FALSE(model->ChangeOffersStatus()) << "none new";
    EXPECT_TRUE(player.seen.empty());
    player.Hold("new1", clock.now.AddDays(1), {}, true);
    player.Hold("new2", clock.now.AddDays(1), {}, true);
    EXPECT_TRUE(model->ChangeOffersStatus());
    ASSERT_EQ(player.seen.size(), 1U);
    EXPECT_EQ(player.seen[0], (std::vector<std::string>{"new1", "new2"}));
}

TEST(SpecialOfferDataHandlerTest, TheHandlerReadsTheProfileEntryOfItsOffer) {
    Testing::OfferPlayerDouble player;
    const DateTime end = DateTime(2026, 3, 11, 0, 0, 0, 0, DateTimeKind::Utc);
    // Placed first with a later end and the new flag set, so a handler that took the first entry
    // instead of matching the id would fail the checks below.
    player.Hold("other", end.AddDays(1), {{"x", 1}}, true);
    player.Hold("offer", end, {{"a", 0}, {"b", 1}});
    SpecialOfferDataHandler handler;
    handler.Construct(player);
    handler.SetData(Offer("offer"));
    handler.InitClientData();
    EXPECT_EQ(handler.GetEndData(), end) << "the profile's end, not the definition's";
    EXPECT_FALSE(handler.IsNew());
    EXPECT_FALSE(handler.IsPurchased());
    // Cell 1 is "b", the one with a purchase left. Once it is marked, both cells are bought up,
    // and the handler sees this without another `InitClientData`.
    player.offers->back()->CellData()[1]->Purchased = true;
    EXPECT_TRUE(handler.IsPurchased());

    // Reuses the handler that has just reported a bought-up offer, so nothing of the earlier entry
    // may linger when the new id has no match.
    handler.SetData(Offer("nobody"));
    handler.InitClientData();
    EXPECT_FALSE(handler.IsPurchased()) << "no entry is not bought up";
    EXPECT_FALSE(handler.IsNew());
}

} // namespace
} // namespace VT::Shop::SpecialOffers
