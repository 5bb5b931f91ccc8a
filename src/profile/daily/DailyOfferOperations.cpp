/*
 * Builds the player's daily row of offers from candidate lists kept in the profile, and records
 * how often each candidate was passed over, which steers later draws. A run merges the current
 * game data into the candidates, draws a card for each open place, lets a gift take the first
 * place and a special gift the last on their days, then sorts and copies the result into the row.
 * Until that copy, offers refer to the candidate items themselves, so resets and counts land in
 * the profile. Placing, counting and stamping must keep this order. The last part exposes the same
 * steps to the tutorial's generator.
 */
#include "profile/daily/DailyOfferOperations.h"

#include "core/util/KLogger.h"
#include "core/util/TimeUtils.h"
#include "data/meta/DailyOfferServerData.h"
#include "data/meta/MetaRegistryData.h"
#include "data/profile/ProfileData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/math/Uuid.h"
#include "profile/daily/DailyGrants.h"
#include "profile/model/OfferModels.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/Formulas.h"
#include "profile/operations/ServerClock.h"

#include <algorithm>
#include <random>
#include <utility>

namespace VT::Requests {

using DataContainers::CardRarity;
using DataContainers::CardServerData;
using DataContainers::DailyOfferData;
using DataContainers::DailyOfferServerData;
using DataContainers::DailyOfferType;
using DataContainers::NullableList;
using DataContainers::ProfileData;

namespace {

constexpr const char* OFFER_ERROR = "GAME_LOG: DAILY_OFFER_ERROR";

// An offer of the run is the candidate item itself: the counters written to the offers are the items'.
struct Ref {
    // A list and an index rather than a pointer to the item, because an append may move the items.
    // The code here only appends to the candidate lists, so an index stays right; inserting or
    // erasing in the middle would make offers point to other items.
    std::vector<DailyOfferData>* List = nullptr;
    std::size_t Index = 0;
    DailyOfferData& Item() const { return (*List)[Index]; }
};
using Offers = std::vector<std::optional<Ref>>;

// Creates the list when the profile has none, so after this call the optional can be dereferenced.
std::vector<DailyOfferData>& Items(NullableList<DailyOfferData>& list) {
    return list ? *list : list.emplace();
}

// Stable across devices and runs: the gift days of a player must not depend on the platform's hash.
std::uint32_t TextHash(const std::string& text) {
    // The byte is mixed in first and the multiplication follows, with unsigned overflow wrapping
    // as intended. Reading the text as unsigned char gives bytes above 127 the same value on
    // platforms where char is signed. Changing the constants or the order would move the gift days
    // of existing players.
    std::uint32_t hash = 2166136261U;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619U;
    }
    return hash;
}

// The current league, 0 without league data. The number of places in the row follows the best
// league reached instead.
std::int32_t LeagueNumber(const ProfileData& rod) {
    return rod.LeagueData ? rod.LeagueData->Number : 0;
}

std::optional<DataContainers::Price> SpecialPrice(const std::string& itemId) {
    // The balances come from the live profile model, not from the profile data being changed, and
    // count as 0 when there is no model.
    auto model = Profile::Current();
    return DailyOfferServerData::GetPrice(itemId, model ? model->Monet().Value() : 0,
                                          model ? model->Gems().Value() : 0);
}

// Merges ids and rarities into a candidate list. A known item keeps its GUID, type and counters
// and gets a new stage and league number; an unknown one is appended. Nothing is removed: holding
// A and B and given B and C, the list becomes A, B, C, and A can still be drawn. An id given twice
// finds its own first entry and is not added again.
void UpgradeDailyOfferItems(NullableList<DailyOfferData>& list,
                            const std::vector<std::pair<std::string, std::int32_t>>& items, DailyOfferType type,
                            std::int32_t stage, std::int32_t number) {
    auto& held = Items(list);
    for (const auto& [id, rarity] : items) {
        auto found =
            std::find_if(held.begin(), held.end(), [&](const DailyOfferData& item) { return item.ItemId == id; });
        if (found != held.end()) {
            found->LeagueGlobalStageId = stage;
            found->LeagueNumber = number;
            // Goes by the type of the held item. The price is worked out again at each merge,
            // since it depends on the current balances.
            if (found->OfferType == DailyOfferType::Special) {
                found->FixedPrice = SpecialPrice(id);
            }
            continue;
        }
        DailyOfferData& item = held.emplace_back();
        item.GUID = Engine::Uuid::NewV4().ToString();
        item.ItemId = id;
        item.RarityIndex = rarity;
        item.OfferType = type;
        item.LeagueGlobalStageId = stage;
        item.LeagueNumber = number;
        if (type == DailyOfferType::Special) {
            item.FixedPrice = SpecialPrice(id);
        }
    }
}

bool Offered(const Offers& offers, const std::string& itemId, std::optional<DailyOfferType> type = std::nullopt) {
    // Places without an offer are passed over. Without a type an offer of any kind matches the id.
    return std::any_of(offers.begin(), offers.end(), [&](const std::optional<Ref>& offer) {
        return offer && offer->Item().ItemId == itemId && (!type || offer->Item().OfferType == *type);
    });
}

// Raises the count of each item that is in none of the offers. Call it once the places of that
// kind are settled, or an item that is replaced later escapes the count. An empty skipped id
// spares no item.
void SetDailyOffersUnselectCount(const Offers& offers, std::vector<DailyOfferData>& items,
                                 const std::string& skipped = {}) {
    for (auto& item : items) {
        if ((skipped.empty() || item.ItemId != skipped) && !Offered(offers, item.ItemId)) {
            ++item.UnselectCount;
        }
    }
}

// One of the candidates (indices into the list) that the offers do not yet hold as a card. With none left
// the place stays empty: logged, never drawn again and again.
std::optional<Ref> GetOfferCard(std::vector<DailyOfferData>& list, const std::vector<std::size_t>& candidates,
                                const Offers& offers, const DailyOfferServerData& balance) {
    // Two lists in step: the draw answers a position in items, and open turns it back into an
    // index of the full list. With candidates 2, 5, 7 and 5 taken, open is 2, 7 and a draw of 1
    // gives list index 7.
    std::vector<std::size_t> open;
    std::vector<DailyOfferData> items;
    for (std::size_t index : candidates) {
        if (!Offered(offers, list[index].ItemId, DailyOfferType::Card)) {
            open.push_back(index);
            items.push_back(list[index]);
        }
    }
    if (open.empty()) {
        KLogger::LogError(OFFER_ERROR);
        return std::nullopt;
    }
    // The draw weighs each item by its own count against the others', so leaving the taken ones out
    // draws the rest as repeating the draw until a free one came up would.
    const std::int32_t drawn = Formulas::GetIndexDailyOffers(
        items, balance.CardRarityFictitious.value_or(std::vector<float>{}), balance.CardSigma);
    // The clamp keeps the answer inside the open items, which are known not to be empty here.
    return Ref{
        &list,
        open[static_cast<std::size_t>(std::clamp<std::int32_t>(drawn, 0, static_cast<std::int32_t>(open.size()) - 1))]};
}

std::vector<std::size_t> AllIndices(const std::vector<DailyOfferData>& list) {
    std::vector<std::size_t> indices(list.size());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        indices[i] = i;
    }
    return indices;
}

// Draws from the whole list with a single fictitious value and without looking at the offers
// already placed. An empty list is logged and gives no offer.
std::optional<Ref> GetGift(std::vector<DailyOfferData>& list, float fictitious, float sigma) {
    if (list.empty()) {
        KLogger::LogError(OFFER_ERROR);
        return std::nullopt;
    }
    const std::int32_t drawn = Formulas::GetIndexDailyOffers(list, {fictitious}, sigma);
    return Ref{&list, static_cast<std::size_t>(
                          std::clamp<std::int32_t>(drawn, 0, static_cast<std::int32_t>(list.size()) - 1))};
}

// Pairs of id and rarity number, the form UpgradeDailyOfferItems takes. Hidden and coming soon
// cards are left out before the caller's own test is asked.
template <class F> std::vector<std::pair<std::string, std::int32_t>> CardsWhere(F keep) {
    std::vector<std::pair<std::string, std::int32_t>> cards;
    for (const auto& card : RegistryData::GetDataList<CardServerData>()) {
        if (!card->Hide() && !card->IsComingSoon() && keep(*card)) {
            cards.emplace_back(card->Id, static_cast<std::int32_t>(card->Rarity()));
        }
    }
    return cards;
}

// Fills the places one by one: first a rarity is drawn from the place's counters, then a card of
// that rarity. start is the place in the full row that the first offer stands for, so a topped-up
// row goes on with the limits of its later places.
void GenerateBasicDailyOffers(ProfileData& rod, Offers& offers, std::int32_t start,
                              const DailyOfferServerData& balance) {
    const std::int32_t number = LeagueNumber(rod);
    // Legendary cards are kept out of the ordinary candidates; they can only come through the
    // special gift.
    UpgradeDailyOfferItems(rod.DailyOfferCardList, CardsWhere([number](const CardServerData& card) {
                               return card.UnlockedInLeague() <= number && card.Rarity() != CardRarity::Legendary;
                           }),
                           DailyOfferType::Card, DailyGrants::GlobalStage(rod), number);
    auto& slots = rod.DailyOfferRaritySlotList ? *rod.DailyOfferRaritySlotList : rod.DailyOfferRaritySlotList.emplace();
    auto& cards = *rod.DailyOfferCardList;
    for (std::size_t i = 0; i < offers.size(); ++i) {
        // One append per pass is enough: i grows by one, and each earlier pass has made sure its
        // own entry exists.
        if (slots.size() <= i) {
            slots.emplace_back().DailyOfferRarityList = std::vector<std::int32_t>{0, 0, 0};
        }
        auto& counters = slots[i].DailyOfferRarityList ? *slots[i].DailyOfferRarityList
                                                       : slots[i].DailyOfferRarityList.emplace(3, 0);
        // The highest rarity allowed depends on the place in the full row: with start 4, the offer
        // at i 1 is judged as slot 5.
        const auto rarity = Formulas::GetCardRarityDailyOffers(
            DailyOfferServerData::GetMaxRarityForSlot(start + static_cast<std::int32_t>(i)), counters,
            balance.CardRarityWeight.value_or(std::vector<float>{}), balance.CardSigma);
        // The place stays empty and its counters stay as they were; Sort later drops the empty
        // place.
        if (!rarity) {
            KLogger::LogError(OFFER_ERROR);
            continue;
        }
        // Each counter tells how many draws ago its rarity last came up in this entry. From 2, 0,
        // 4 a draw of rarity 1 first gives 3, 1, 5 and then 3, 0, 5.
        for (auto& counter : counters) {
            ++counter;
        }
        // A rarity beyond the stored counters resets nothing instead of writing past their end.
        if (static_cast<std::size_t>(*rarity) < counters.size()) {
            counters[static_cast<std::size_t>(*rarity)] = 0;
        }
        std::vector<std::size_t> candidates;
        for (std::size_t c = 0; c < cards.size(); ++c) {
            if (cards[c].RarityIndex == *rarity) {
                candidates.push_back(c);
            }
        }
        offers[i] = GetOfferCard(cards, candidates, offers, balance);
        if (offers[i]) {
            // Reset even though a gift may take this place later. A card replaced that way is no
            // longer offered, so FinishRow counts it as passed over and it ends at 1.
            offers[i]->Item().UnselectCount = 0;
        }
    }
}

void GenerateGiftDailyOffers(ProfileData& rod, Offers& offers, const DailyOfferServerData& balance) {
    std::vector<std::pair<std::string, std::int32_t>> gifts;
    for (const auto& bundle : balance.GiftsStoreItemDataList) {
        if (bundle) {
            gifts.emplace_back(bundle->Id, 0);
        }
    }
    UpgradeDailyOfferItems(rod.DailyOfferGiftList, gifts, DailyOfferType::Gift,
                           DailyOfferGetRequest::UNDEFINED_LEAGUE_STAGE_ID,
                           DailyOfferGetRequest::UNDEFINED_LEAGUE_NUMBER);
    // The gift replaces the card already drawn for the first place, so the row does not get
    // longer. When no gift can be drawn the place becomes empty and the row comes out one shorter.
    auto gift = GetGift(*rod.DailyOfferGiftList, balance.GiftFictitious, balance.GiftSigma);
    if (offers.empty()) {
        offers.push_back(gift);
    } else {
        offers.front() = gift;
    }
}

// Whether the special gift drawn is an item of the special gift list (not a legendary card).
bool GenerateSpecialGift(ProfileData& rod, Offers& offers, const DailyOfferServerData& balance) {
    std::vector<std::pair<std::string, std::int32_t>> specials;
    for (const auto& id : balance.SpecialGiftIds.value_or(std::vector<std::string>{})) {
        specials.emplace_back(id, 0);
    }
    UpgradeDailyOfferItems(rod.DailyOfferSpecialGiftList, specials, DailyOfferType::Special,
                           DailyOfferGetRequest::UNDEFINED_LEAGUE_STAGE_ID,
                           DailyOfferGetRequest::UNDEFINED_LEAGUE_NUMBER);
    UpgradeDailyOfferItems(rod.DailyOfferSpecialCardList, CardsWhere([](const CardServerData& card) {
                               return card.Rarity() == CardRarity::Legendary;
                           }),
                           DailyOfferType::Special, DailyOfferGetRequest::UNDEFINED_LEAGUE_STAGE_ID,
                           DailyOfferGetRequest::UNDEFINED_LEAGUE_NUMBER);
    // Makes sure there is a last place to write to, since back() on an empty vector is undefined.
    if (offers.empty()) {
        offers.emplace_back();
    }
    std::optional<Ref> gift =
        GetGift(*rod.DailyOfferSpecialGiftList, balance.SpecialGiftsFictitious, balance.SpecialGiftsSigma);
    // This id is no offer of its own: drawing it means that a legendary card from the special card
    // list takes the last place.
    if (gift && gift->Item().ItemId == DailyOfferGetRequest::SPECIAL_CARD) {
        auto& cards = *rod.DailyOfferSpecialCardList;
        // The draw is finished before the last place is overwritten, so it still sees the offers
        // as they stood.
        offers.back() = GetOfferCard(cards, AllIndices(cards), offers, balance);
        return false;
    }
    offers.back() = gift;
    return true;
}

// Asks the game data first, and falls back on the rarity stored with the offer when the card is no
// longer there.
CardRarity RarityOf(const DailyOfferData& offer) {
    auto card = RegistryData::GetDataById<CardServerData>(offer.ItemId);
    return card ? card->Rarity() : static_cast<CardRarity>(offer.RarityIndex);
}

// Puts the row in order: gift, then cards from low to high rarity and by item id within one, then
// special. Empty places, customization offers and a second gift or special are dropped. Afterwards
// each remaining offer is filled, which FinishRow relies on when it dereferences them.
void Sort(Offers& offers) {
    std::optional<Ref> gift;
    std::optional<Ref> special;
    Offers cards;
    for (const auto& offer : offers) {
        if (!offer) {
            continue;
        }
        switch (offer->Item().OfferType) {
        case DailyOfferType::Gift:
            gift = gift ? gift : offer;
            break;
        case DailyOfferType::Special:
            special = special ? special : offer;
            break;
        case DailyOfferType::Card:
            cards.push_back(offer);
            break;
        case DailyOfferType::Customization:
            break;
        }
    }
    std::stable_sort(cards.begin(), cards.end(), [](const std::optional<Ref>& a, const std::optional<Ref>& b) {
        const CardRarity ra = RarityOf(a->Item());
        const CardRarity rb = RarityOf(b->Item());
        return ra != rb ? ra < rb : a->Item().ItemId < b->Item().ItemId;
    });
    offers.clear();
    if (gift) {
        offers.push_back(gift);
    }
    offers.insert(offers.end(), cards.begin(), cards.end());
    if (special) {
        offers.push_back(special);
    }
}

// The special gift in the last place, and the counting of the special items passed over.
void AddSpecialGift(ProfileData& rod, Offers& offers, const DailyOfferServerData& balance) {
    // When an ordinary special item wins, the legendary cards took no part in the draw, so their
    // counts stay as they are.
    if (GenerateSpecialGift(rod, offers, balance)) {
        SetDailyOffersUnselectCount(offers, *rod.DailyOfferSpecialGiftList);
        return;
    }
    auto& specials = *rod.DailyOfferSpecialGiftList;
    // The placeholder won the draw, but the offers hold the card chosen for it. It is therefore
    // reset by hand and skipped in the count below, which would otherwise take it for passed over.
    for (auto& item : specials) {
        if (item.ItemId == DailyOfferGetRequest::SPECIAL_CARD) {
            item.UnselectCount = 0;
        }
    }
    SetDailyOffersUnselectCount(offers, specials, DailyOfferGetRequest::SPECIAL_CARD);
    SetDailyOffersUnselectCount(offers, *rod.DailyOfferSpecialCardList);
}

// Sorts the offers, counts the cards passed over, stamps the offered items and gives the row.
std::vector<DailyOfferData> FinishRow(ProfileData& rod, Offers& offers) {
    Sort(offers);
    // Cards are counted only now, because the gift and the special gift may have replaced some of
    // them.
    SetDailyOffersUnselectCount(offers, Items(rod.DailyOfferCardList));
    std::vector<DailyOfferData> row;
    for (const auto& offer : offers) {
        DailyOfferData& item = offer->Item();
        // The stamps go to the candidate and so are in the copy as well. Purchased is cleared
        // because an item bought in an earlier row can be offered again. The row then holds
        // copies, so a later purchase mark on it does not reach the candidate.
        item.UnselectCount = 0;
        item.Purchased = false;
        item.LeagueGlobalStageId = DailyGrants::GlobalStage(rod);
        item.LeagueNumber = LeagueNumber(rod);
        row.push_back(item);
    }
    return row;
}

// The row's offers as the candidate items they were made from; an offer whose item no list holds (an old
// row) is left out.
Offers CurrentOffers(ProfileData& rod) {
    Offers offers;
    for (const auto& offer : rod.DailyOfferCurrentList.value_or(std::vector<DailyOfferData>{})) {
        std::optional<Ref> found;
        for (auto* list : {&rod.DailyOfferCardList, &rod.DailyOfferGiftList, &rod.DailyOfferSpecialGiftList,
                           &rod.DailyOfferSpecialCardList}) {
            auto& items = Items(*list);
            for (std::size_t i = 0; i < items.size() && !found; ++i) {
                // The type has to match along with the id, since the lists are separate and may
                // hold the same id.
                if (items[i].ItemId == offer.ItemId && items[i].OfferType == offer.OfferType) {
                    found = Ref{&items, i};
                }
            }
        }
        if (found) {
            offers.push_back(found);
        }
    }
    return offers;
}

} // namespace

// Goes by the time elapsed between the two moments, not by their calendar dates; a previous moment
// in the future gives false.
bool DailyOfferGetRequest::DayPassed(const DateTime& now, const DateTime& previous) {
    return (now - previous).Days() > 0;
}

// Names the one day in each period of frequency days on which the player gets the gift. With
// frequency 7, day 100 is in period 14, days 98 to 104; a remainder of 3 makes it day 101. The
// same player and period give the same day each time, so nothing but the last period hit needs
// storing. The answer is -1 when there is no such day.
std::int64_t DailyOfferGetRequest::GetRandomDay(std::int64_t day, std::int32_t frequency,
                                                std::int64_t& previousPeriod) {
    if (frequency <= 0) {
        return -1;
    }
    const std::int64_t period = day / frequency;
    // A period before the last one hit means the day has gone back, and no gift is given again. An
    // equal period is let through, so asking once more on the gift day gives the same answer.
    if (previousPeriod > period) {
        return -1;
    }
    auto model = Profile::Current();
    // Folds both halves of the 64-bit period into the 32 bits of the seed.
    const auto folded =
        static_cast<std::uint32_t>(static_cast<std::uint64_t>(period) ^ (static_cast<std::uint64_t>(period) >> 32U));
    // The standard fixes the output of mt19937 for a given seed. The plain remainder below keeps
    // that, whereas the results of a standard distribution may differ between libraries.
    std::mt19937 generator(folded + TextHash(model ? model->UserId : std::string()));
    const std::int64_t result = static_cast<std::int64_t>(frequency) * period +
                                static_cast<std::int64_t>(generator() % static_cast<std::uint32_t>(frequency));
    // Remembered only when the gift day is today; asking on other days of the period leaves the
    // profile unchanged.
    if (result == day) {
        previousPeriod = period;
    }
    return result;
}

// Renews the row, or tops it up when it holds fewer offers than the best league allows. Returns
// the index of the first new offer, 0 for a whole new row. Without the balance data the row is
// left as it is.
std::int32_t DailyOfferGetRequest::GetDailyOfferForDay(std::int64_t day, ProfileData& rod) {
    auto balance = MetaRegistryData::DailyOfferServerData();
    if (!balance) {
        KLogger::LogError(std::string(OFFER_ERROR) + ": there is no daily offer balance");
        return 0;
    }
    const std::int64_t giftDay = GetRandomDay(day, balance->GiftFrequency, rod.DailyOfferGiftPrevRange);
    const std::int64_t specialDay =
        GetRandomDay(day, balance->SpecialGiftFrequency, rod.DailyOfferSpecialGiftPrevRange);
    const auto held = static_cast<std::int32_t>(rod.DailyOfferCurrentList ? rod.DailyOfferCurrentList->size() : 0);
    const std::int32_t total = balance->GetOfferCount(rod.MaxAchievedLeagueId);
    // With 4 offers held of 6, start is 4 and two offers are drawn and appended. With 6 of 6, or
    // with none held, start is 0 and all 6 are drawn anew.
    const bool partial = held != 0 && held < total;
    const std::int32_t start = partial ? held : 0;
    Offers offers(static_cast<std::size_t>(std::max(total - start, 0)));

    GenerateBasicDailyOffers(rod, offers, start, *balance);
    // A top-up gets no gift, since its first new place is in the middle of the row. The count
    // follows the placing so that the gift just chosen is not counted as passed over.
    if (day == giftDay && !partial) {
        GenerateGiftDailyOffers(rod, offers, *balance);
        SetDailyOffersUnselectCount(offers, Items(rod.DailyOfferGiftList));
    }
    // Comes after the gift, so with a single place the special gift wins it. It is tied to the
    // player's current league and, unlike the gift, may also come with a top-up.
    if (day == specialDay && LeagueNumber(rod) >= balance->SpecialGiftCanBeTakenByLeague) {
        AddSpecialGift(rod, offers, *balance);
    }
    std::vector<DailyOfferData> row = FinishRow(rod, offers);
    if (partial) {
        auto& current = *rod.DailyOfferCurrentList;
        current.insert(current.end(), row.begin(), row.end());
    } else {
        rod.DailyOfferCurrentList = std::move(row);
    }
    return start;
}

std::optional<Engine::Task<>> DailyOfferGetRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    return Run(rod, std::move(onComplete));
}

Engine::Task<> DailyOfferGetRequest::Run(ProfileData& rod, UpdateComplete onComplete) {
    co_await ServerClock::WaitInitialized();
    const DateTime today = ServerClock::Now().Date();
    // The number of whole days since tick zero, which GetRandomDay divides into periods.
    const std::int64_t day = today.Ticks() / TimeSpan::TicksPerDay;
    if (ByLeagueUp) {
        auto balance = MetaRegistryData::DailyOfferServerData();
        const std::size_t held = rod.DailyOfferCurrentList ? rod.DailyOfferCurrentList->size() : 0;
        // A rise in league only adds places. If the row is already full for the best league, or
        // there is no balance data, the request ends without onComplete. The lower bound of 0
        // keeps a negative count from turning into a huge unsigned one.
        if (!balance ||
            held >= static_cast<std::size_t>(std::max(balance->GetOfferCount(rod.MaxAchievedLeagueId), 0))) {
            co_return;
        }
    }
    // Kept in the request so that OnOperationComplete can tell the listener where the new offers
    // begin.
    _startBySlot = GetDailyOfferForDay(day, rod);
    rod.DailyOfferGettedDateTime = TimeUtils::UtcToInnerTime(today);
    rod.DailyOfferPrevList = rod.DailyOfferCurrentList;
    onComplete();
}

void DailyOfferGetRequest::OnOperationComplete(bool success) {
    if (!success || !OnSuccess) {
        return;
    }
    auto model = Profile::Current();
    OnSuccess(model ? model->DailyOfferCurrentList() : std::vector<std::shared_ptr<Models::DailyOfferModel>>{},
              _startBySlot);
}

std::optional<Engine::Task<>> DailyOfferChangePurchasedRequest::UpdateProfile(ProfileData& rod,
                                                                              UpdateComplete onComplete) {
    if (rod.DailyOfferCurrentList) {
        for (auto& offer : *rod.DailyOfferCurrentList) {
            // DailyOfferId is compared with the item id, not with the offer's GUID. The first
            // match is marked and completes the request; with no match onComplete is not called.
            if (offer.ItemId == DailyOfferId) {
                offer.Purchased = true;
                onComplete();
                break;
            }
        }
    }
    return std::nullopt;
}

std::optional<Engine::Task<>> DailyOfferTestRequest::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    auto balance = MetaRegistryData::DailyOfferServerData();
    // The compared member has the same name as the enum, which is why the enum is written out with
    // its namespace. The card case runs a full renewal for DayIndex, so a gift comes along only if
    // that day is its day.
    if (DailyOfferType == DataContainers::DailyOfferType::Card) {
        DailyOfferGetRequest::GetDailyOfferForDay(DayIndex, rod);
    } else if (balance && (DailyOfferType == DataContainers::DailyOfferType::Gift ||
                           DailyOfferType == DataContainers::DailyOfferType::Special)) {
        // Works on the row as it stands: the new gift replaces the first offer, or the special
        // gift the last, and the others stay. They pass through FinishRow again, which clears
        // their purchase marks.
        Offers offers = CurrentOffers(rod);
        if (DailyOfferType == DataContainers::DailyOfferType::Gift) {
            GenerateGiftDailyOffers(rod, offers, *balance);
            SetDailyOffersUnselectCount(offers, Items(rod.DailyOfferGiftList));
        } else {
            AddSpecialGift(rod, offers, *balance);
        }
        rod.DailyOfferCurrentList = FinishRow(rod, offers);
    }
    rod.DailyOfferPrevList = rod.DailyOfferCurrentList;
    onComplete();
    return std::nullopt;
}

void DailyOfferTestRequest::OnOperationComplete(bool success) {
    if (!success || !OnSuccess) {
        return;
    }
    auto model = Profile::Current();
    OnSuccess(model ? model->DailyOfferCurrentList() : std::vector<std::shared_ptr<Models::DailyOfferModel>>{});
}

std::optional<Engine::Task<>> DPUTime::UpdateProfile(ProfileData& rod, UpdateComplete onComplete) {
    rod.DPUTime = Time;
    // The work is done within the call, so there is no task to hand back.
    onComplete();
    return std::nullopt;
}

namespace {

using RowOfferList = Offers;

// The row as candidate offers over a copy of its items.
RowOfferList RowOffers(std::vector<DailyOfferData>& row) {
    // The offers point into the caller's vector, which must neither be destroyed nor moved while
    // they are in use.
    Offers offers;
    for (std::size_t i = 0; i < row.size(); ++i) {
        offers.emplace_back(Ref{&row, i});
    }
    return offers;
}

} // namespace

void DailyOfferSteps::UpgradeDailyOfferItems(IDailyOfferGenerator::Offers& offers,
                                             const std::vector<std::pair<std::string, std::int32_t>>& items,
                                             DailyOfferType type, std::int32_t leagueGlobalStageId,
                                             std::int32_t leagueNumber) {
    // The namespace is needed: an unqualified name would find this member itself instead of the
    // free function.
    Requests::UpgradeDailyOfferItems(offers, items, type, leagueGlobalStageId, leagueNumber);
}

void DailyOfferSteps::SetDailyOffersUnselectCount(const IDailyOfferGenerator::Offers& current,
                                                  IDailyOfferGenerator::Offers& offers) {
    // A copy, because offers need items they can change while the given row is const. A missing
    // row counts as nothing offered, so each item's count goes up.
    std::vector<DailyOfferData> row = current.value_or(std::vector<DailyOfferData>{});
    Requests::SetDailyOffersUnselectCount(RowOffers(row), Items(offers));
}

void DailyOfferSteps::Sort(IDailyOfferGenerator::Offers& current) {
    if (!current) {
        return;
    }
    std::vector<DailyOfferData> row = *current;
    RowOfferList offers = RowOffers(row);
    Requests::Sort(offers);
    // Collected in a separate vector, as the sorted offers still refer to the items of the copied
    // row. The result can be shorter than the input, since Sort drops what has no place in a row.
    std::vector<DailyOfferData> sorted;
    for (const auto& offer : offers) {
        sorted.push_back(offer->Item());
    }
    *current = std::move(sorted);
}

void DailyOfferSteps::Install() {
    // A static local lives until the program ends, so the pointer handed over stays valid, and
    // calling this again passes the same object.
    static DailyOfferSteps steps;
    TutorialDailyOfferGetRequest::SetGenerator(&steps);
}

} // namespace VT::Requests
