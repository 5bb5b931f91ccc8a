/*
 * Checks how special offers and store bundles are read from JSON, and how bundles and bonuses keep
 * their view lists. A view list is built from the stored list on the first call and then kept, so
 * the tests set the stored list first and compare addresses to tell a kept list from a rebuilt
 * one.
 */
#include "data/json/JsonSerializationExtension.h"
#include "data/profile/SpecialOfferBalanceData.h"
#include "data/profile/StoreBundleData.h"
#include "testing/RecordsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace VT::DataContainers {
namespace {

using Testing::Read;

TEST(SpecialOfferCellBalanceData, OnlyTheStoredSpellingFillsTheMultiplier) {
    // Letter case does not matter but spelling does: with the correct spelling the value stays at
    // its default of 0.
    const std::pair<const char*, int> cases[] = {
        {R"({"valueMultiplayer": 5})", 5},
        {R"({"ValueMultiplayer": 5})", 5},
        {R"({"valueMultiplier": 5})", 0},
        {R"({"ValueMultiplier": 5})", 0},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Read<SpecialOfferCellBalanceData>(text).ValueMultiplier, expected) << text;
    }
}

TEST(SpecialOfferBalanceData, ReadsItsCellsAsStoreBundles) {
    const auto offer = Read<SpecialOfferBalanceData>(R"({"id": "o1", "startDate": "0", "cells": [
        {"Id": "b1", "GUID": "g1", "PriceType": 2, "Price": 4.99, "IsIap": true, "Type": 5,
         "_itemList": [{"ItemId": "gold", "Count": 100}]}]})");
    // The date is kept as the text it was given, not turned into a time.
    EXPECT_EQ(offer.StartDate, "0");
    // The offer's cells member is filled from the stored name cells and shown through the bundle
    // interface.
    const ViewList<IStoreBundleData> bundles = offer.GetBundles();
    ASSERT_EQ(bundles.Count(), 1U);
    const IStoreBundleData& bundle = bundles[0];
    EXPECT_EQ(bundle.GetId(), "b1");
    EXPECT_EQ(bundle.GetGUID(), "g1");
    EXPECT_EQ(bundle.GetPriceType(), PriceType::USD);
    EXPECT_FLOAT_EQ(bundle.GetPrice(), 4.99F);
    EXPECT_TRUE(bundle.GetIsIap());
    EXPECT_EQ(bundle.GetType(), StoreBundleType::SpecialOffer);
    // Checked before the next line looks inside the list.
    ASSERT_TRUE((*offer.Bundles)[0]._itemList);
    EXPECT_EQ((*(*offer.Bundles)[0]._itemList)[0]->Count, 100);
}

TEST(StoreBundleData, StoresAWrittenNumberAsItsPriceType) {
    StoreBundleData bundle;
    IStoreBundleData& view = bundle;
    // The plain number selects the overload that converts it, so 2 becomes USD.
    view.SetPriceType(2);
    EXPECT_EQ(view.GetPriceType(), PriceType::USD);
    view.SetPriceType(PriceType::Gold);
    EXPECT_EQ(bundle.GetPriceType(), PriceType::Gold);
}

TEST(StoreBundleData, BuildsItsItemViewsOnceFromTheStoredItems) {
    StoreBundleData empty;
    // A bundle without stored items still gets a list, an empty one, so callers need no null
    // check.
    ItemViewList& first = empty.GetItemList();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(&empty.GetItemList(), &first);

    StoreBundleData bundle;
    auto gold = std::make_shared<ItemData>();
    gold->ItemId = "gold";
    bundle._itemList = std::vector<std::shared_ptr<ItemData>>{gold};
    ItemViewList& views = bundle.GetItemList();
    ASSERT_EQ(views.size(), 1U);
    // The view shares the stored item, so a change made through it reaches that item.
    EXPECT_EQ(views[0].get(), gold.get());

    // Replacing the stored items leaves the views already built; replacing the views changes them.
    bundle.SetItemList(NullableList<std::shared_ptr<ItemData>>{});
    EXPECT_FALSE(bundle._itemList);
    EXPECT_EQ(bundle.GetItemList().size(), 1U);
    // The named type selects the overload that replaces the views.
    bundle.SetItemList(ItemViewList{});
    EXPECT_TRUE(bundle.GetItemList().empty());
}

TEST(StoreBundleBonusData, BuildsItsBonusViewsOnceFromTheStoredList) {
    StoreBundleBonusData bonuses;
    auto gems = std::make_shared<BonusData>();
    gems->Id = "gems";
    gems->Count = 3;
    // Set before the first GetBonusList call, which builds the views.
    bonuses.SetBonusList(std::vector<std::shared_ptr<BonusData>>{gems});
    BonusViewList& views = bonuses.GetBonusList();
    ASSERT_EQ(views.size(), 1U);
    EXPECT_EQ(views[0]->GetCount(), 3);
    EXPECT_EQ(&bonuses.GetBonusList(), &views);
    bonuses.SetBonusInterfaceList(BonusViewList{});
    EXPECT_TRUE(bonuses.GetBonusList().empty());
    // The temporary lives until the end of the statement, so the returned reference is still valid
    // here.
    EXPECT_TRUE(StoreBundleBonusData().GetBonusList().empty());
}

} // namespace
} // namespace VT::DataContainers
