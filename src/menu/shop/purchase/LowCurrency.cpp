/*
 * Turns a shortage of gold into a purchase for gems, and a shortage of gems into a way to the
 * store's gem packs. ShowGoldNotification prices the missing gold, has the generator register a
 * temporary bundle, files a request and opens a dialog whose button passes the bundle's id to the
 * buy system. OnBuyComplete finds the request by that id, acts on the outcome and has the bundle
 * removed again; if gems are short too, it goes on to the gem dialog. Construct must come first,
 * since it sets the dependencies and subscribes to the buy system.
 */
#include "menu/shop/purchase/LowCurrency.h"

#include "app/DialogWindowSystem.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/adapter/IRegistryDataAdapter.h"
#include "data/localization/Localization.h"
#include "data/meta/StoreBundleDataContainer.h"
#include "data/meta/StoreServerData.h"
#include "data/profile/StoreBundleData.h"
#include "menu/shell/DialogWindowSystem.h"
#include "menu/shell/home/CoinPanel.h"
#include "menu/shop/store/StoreWindow.h"
#include "profile/facade/PlayerClientDataAdapter.h"
#include "profile/operations/Formulas.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace VT::Shop {

namespace {

// Builds a random version 4 UUID in lower-case text. The generator is thread-local and seeded once
// per thread, so threads calling this share no generator state.
std::string NewGuid() {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    // The distribution works on unsigned because the standard does not allow character types
    // there; its range makes the later cast to a byte lossless.
    std::uniform_int_distribution<unsigned> byte(0, 255);
    unsigned char b[16];
    for (unsigned char& each : b) {
        each = static_cast<unsigned char>(byte(random));
    }
    // The high half of byte 6 holds the UUID version and the top two bits of byte 8 its variant:
    // 0xAB becomes 0x4B in the first, 0xFF becomes 0xBF in the second.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 dashes and the terminating zero make 37.
    char text[37];
    std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return text;
}

// Drops packs without a usable first item and keeps the rest in store order, so callers may
// dereference GetItemList()[0] without a check. A missing registry or missing store data gives an
// empty list.
DataContainers::Meta::Store::BundleViews GoldPacks(IRegistryDataAdapter* registry) {
    auto store = registry ? registry->GetStoreServerData() : nullptr;
    if (!store) {
        return {};
    }
    DataContainers::Meta::Store::BundleViews packs;
    for (const auto& pack : store->GetGoldList()) {
        if (pack && !pack->GetItemList().empty() && pack->GetItemList()[0]) {
            packs.push_back(pack);
        }
    }
    return packs;
}

// If the value cannot be put into the format, the format itself is returned, so the dialog still
// has a text.
std::string Formatted(const std::string& format, const std::string& value) {
    return TryFormatValues(format, value).value_or(format);
}

} // namespace

// ---- CurrencyGenerator ----

void CurrencyGenerator::Construct(IRegistryDataAdapter& registryDataAdapter,
                                  DataContainers::IStoreBundleDataContainer& storeBundleDataContainer) {
    _registryDataAdapter = &registryDataAdapter;
    _storeBundleDataContainer = &storeBundleDataContainer;
}

std::shared_ptr<DataContainers::IStoreBundleData> CurrencyGenerator::GetGoldStoreBundleData(int price, int amount,
                                                                                            const std::string& reason) {
    const auto packs = GoldPacks(_registryDataAdapter);
    if (packs.empty() || !_storeBundleDataContainer) {
        KLogger::LogError("CurrencyGenerator: the store data holds no gold pack");
        return nullptr;
    }
    // The first pack holding more than the missing gold, else the last one.
    std::shared_ptr<DataContainers::IStoreBundleData> nearest = packs.back();
    // The comparison is strict and takes the first match in store order. With packs of 100, 500
    // and 2000, a need of 500 picks the 2000 pack, and a need of 5000 matches none and stays with
    // the last.
    for (const auto& pack : packs) {
        if (pack->GetItemList()[0]->GetCount() > amount) {
            nearest = pack;
            break;
        }
    }
    auto bundle = std::make_shared<DataContainers::StoreBundleData>();
    // A fresh id for each offer keeps two open requests apart even when they ask for the same
    // amount, as OnBuyComplete matches by id alone.
    bundle->Id = "Gold_" + NewGuid();
    bundle->Name = bundle->Id;
    bundle->Type = DataContainers::StoreBundleType::Gold;
    bundle->SetPriceType(DataContainers::PriceType::Gem);
    bundle->Price = static_cast<float>(price);
    bundle->IsIap = false;
    auto item = std::make_shared<DataContainers::ItemData>();
    // The chosen pack lends only its item id; the count is the exact amount asked for, not the
    // pack's own.
    item->ItemId = nearest->GetItemList()[0]->GetItemId();
    item->Count = amount;
    bundle->SetItemList(DataContainers::NullableList<std::shared_ptr<DataContainers::ItemData>>{{item}});
    // The dialog's button later gives the buy system nothing but the id, so the bundle is
    // registered here, before it is returned. RemoveStoreBundleData is the counterpart once the
    // purchase has ended.
    _storeBundleDataContainer->AddBundleData(bundle);
    auto analytics = std::make_shared<DataContainers::StoreBundleAnalyticsData>();
    analytics->Id = bundle->Id;
    analytics->ReasonItemId = reason;
    _storeBundleDataContainer->AddBundleAnalyticsData(analytics);
    return bundle;
}

void CurrencyGenerator::RemoveStoreBundleData(const DataContainers::IStoreBundleData& bundle) {
    if (_storeBundleDataContainer) {
        _storeBundleDataContainer->RemoveBundle(bundle.GetId());
    }
}

// ---- LowCurrencyPresenter ----

void LowCurrencyPresenter::Construct(IPlayerClientDataAdapter& playerClientDataAdapter,
                                     IRegistryDataAdapter& registryDataAdapter, ICurrencyGenerator& currencyGenerator,
                                     IBuySystem& buySystem, IStoreWindowPresenter& storeWindowPresenter,
                                     Shell::IQuickBuyHintPresenter& quickBuyHintPresenter) {
    // A repeated Construct must first leave the earlier buy system, or its completions would still
    // reach this presenter.
    if (IBuySystem* old = _buySystem.Get()) {
        old->OnComplete() -= {this, &LowCurrencyPresenter::OnBuyComplete};
    }
    _playerClientDataAdapter = &playerClientDataAdapter;
    _registryDataAdapter = &registryDataAdapter;
    _currencyGenerator = &currencyGenerator;
    _buySystem = &buySystem;
    _storeWindowPresenter = &storeWindowPresenter;
    _quickBuyHintPresenter = &quickBuyHintPresenter;
    buySystem.OnComplete() += {this, &LowCurrencyPresenter::OnBuyComplete};
}

void LowCurrencyPresenter::OnDestroy() {
    if (IBuySystem* buySystem = _buySystem.Get()) {
        buySystem->OnComplete() -= {this, &LowCurrencyPresenter::OnBuyComplete};
    }
    _buySystem = nullptr;
}

// Prices and counts are filled in the same pass, so equal indexes describe the same pack; the
// formula depends on that pairing. The cast cuts fractions off: a pack priced 99.9 enters as 99.
int LowCurrencyPresenter::GetGoldPrice(int needAmount) const {
    std::vector<std::int32_t> prices;
    std::vector<std::int32_t> counts;
    for (const auto& pack : GoldPacks(_registryDataAdapter)) {
        counts.push_back(pack->GetItemList()[0]->GetCount());
        prices.push_back(static_cast<std::int32_t>(pack->GetPrice()));
    }
    return Requests::Formulas::GetGoldPrice(needAmount, prices, counts);
}

void LowCurrencyPresenter::ShowGoldNotification(int needAmount, const std::string& source,
                                                std::function<void()> onSuccess, std::function<void()> onFail,
                                                const std::string& reasonItemId) {
    const int price = GetGoldPrice(needAmount);
    ICurrencyGenerator* generator = _currencyGenerator.Get();
    auto bundle = generator ? generator->GetGoldStoreBundleData(price, needAmount, reasonItemId) : nullptr;
    if (!bundle) {
        KLogger::LogError("LowCurrencyPresenter: no gold bundle for " + std::to_string(needAmount) + " gold");
        return;
    }
    // The request is filed before the dialog opens, so that a purchase started from its button
    // finds it on completion. The callbacks are moved in and must not be used from the parameters
    // after this.
    _requests.push_back({bundle, source, std::move(onSuccess), std::move(onFail)});
    Shell::DialogWindowSystem* dialogs = Shell::DialogWindowSystem::Current();
    if (!dialogs) {
        KLogger::LogError("LowCurrencyPresenter: no dialog system for the gold dialog");
        return;
    }
    // The button may be pressed after this presenter is gone, so the action holds a Ref and asks
    // it again instead of capturing this.
    Engine::Ref<LowCurrencyPresenter> self(this);
    const std::string id = bundle->GetId();
    dialogs->Builder()
        .SetType("NotEnoughCoins")
        .SetHasClose(true)
        .SetCaption(Localization::GetText(_notEnoughGoldTitleText))
        .SetContent(Formatted(Localization::GetText(_notEnoughGoldDescriptionText), std::to_string(needAmount)))
        .SetButton(Formatted(_priceFormat, std::to_string(price)), DialogWindowButtonType::Green,
                   [self, id](DialogWindow&) {
                       if (LowCurrencyPresenter* live = self.Get()) {
                           if (IBuySystem* buySystem = live->_buySystem.Get()) {
                               buySystem->Buy(id);
                           }
                       }
                   })
        .Show();
}

// Runs onComplete when the button is pressed, not when the dialog is merely shown; an empty
// function is allowed. Without a dialog system it logs and returns without calling it.
void LowCurrencyPresenter::ShowGemNotification(int needAmount, const std::string& /*source*/,
                                               std::function<void()> onComplete) {
    Shell::DialogWindowSystem* dialogs = Shell::DialogWindowSystem::Current();
    if (!dialogs) {
        KLogger::LogError("LowCurrencyPresenter: no dialog system for the gem dialog");
        return;
    }
    Engine::Ref<LowCurrencyPresenter> self(this);
    dialogs->Builder()
        .SetType("NotEnoughGems")
        .SetHasClose(true)
        .SetCaption(Localization::GetText(_notEnoughGemsTitleText))
        .SetContent(Localization::GetText(_notEnoughGemsDescriptionText))
        .SetButton(Localization::GetText(_notEnoughGemsButtonText), DialogWindowButtonType::Yellow,
                   [self, needAmount, onComplete](DialogWindow&) {
                       // This runs ahead of the presenter check, so the caller is told even if the
                       // presenter has gone in the meantime.
                       if (onComplete) {
                           onComplete();
                       }
                       LowCurrencyPresenter* live = self.Get();
                       Shell::IQuickBuyHintPresenter* quickBuy = live ? live->_quickBuyHintPresenter.Get() : nullptr;
                       if (!quickBuy) {
                           return;
                       }
                       // The store opens only when the quick-buy side calls back. That is a second
                       // delay, so the presenter and the store are both looked up again.
                       quickBuy->BuyGems([self, needAmount] {
                           LowCurrencyPresenter* shown = self.Get();
                           if (IStoreWindowPresenter* store = shown ? shown->_storeWindowPresenter.Get() : nullptr) {
                               store->ShowGemsBundle(needAmount);
                           }
                       });
                   })
        .Show();
}

// Handles completions from the shared buy system, so an id without a request here belongs to some
// other purchase and is ignored.
void LowCurrencyPresenter::OnBuyComplete(const std::string& id, BuyState state) {
    auto found = std::find_if(_requests.begin(), _requests.end(), [&](const CurrencyRequest& request) {
        return request.CurrencyStoreBundleData->GetId() == id;
    });
    if (found == _requests.end()) {
        return;
    }
    // Out of the list first: an action may open the next dialog.
    CurrencyRequest request = std::move(*found);
    // Erasing invalidates the iterator, so from here on only the moved-out request is used. Its
    // shared pointer keeps the bundle alive until the removal at the end.
    _requests.erase(found);
    switch (state) {
    case BuyState::Need: {
        if (request.OnFail) {
            request.OnFail();
        }
        // The gem dialog gets just the difference: a bundle priced 120 with 45 gems in hand asks
        // for 75. Without a player adapter the balance counts as 0 and the full price is asked.
        const int gems = _playerClientDataAdapter ? _playerClientDataAdapter->Gems().Value() : 0;
        ShowGemNotification(static_cast<int>(request.CurrencyStoreBundleData->GetPrice()) - gems, request.Source,
                            nullptr);
        break;
    }
    case BuyState::Success:
        if (request.OnSuccess) {
            request.OnSuccess();
        }
        break;
    case BuyState::Failed:
        KLogger::LogError("LowCurrencyPresenter: something goes wrong!");
        break;
    }
    // Reached after each of the three outcomes, so the temporary bundle does not outlive its
    // request. It follows the callbacks, which therefore still run while the bundle is registered.
    if (ICurrencyGenerator* generator = _currencyGenerator.Get()) {
        generator->RemoveStoreBundleData(*request.CurrencyStoreBundleData);
    }
}

} // namespace VT::Shop
