/*
 * Shows a gift's items as tiles and grants them when the player confirms. GiftsManagerView makes a
 * window per gift and calls Initialize, which sorts the items and lets AddEntry build tiles,
 * animations and profile requests; TryShow then queues the window. Confirm sends the collected
 * requests as one batch while GiftWindowAnimation fills card bars and flies currency, and the
 * window hides when that playback ends, without waiting for the batch. APDataView stands apart: it
 * opens a chest when a store purchase turns out to be one.
 */
#include "menu/chests/GiftWindow.h"

#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/SkinServerData.h"
#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/CheckContinueChestHarvest.h"
#include "menu/services/APData.h"
#include "menu/services/InboxService.h"
#include "menu/services/TopService.h"
#include "menu/shell/IWindowAnimator.h"
#include "menu/shell/ServicesOrderController.h"
#include "menu/shell/home/Fireworks.h"
#include "menu/shell/home/MenuUnits.h"
#include "menu/shell/widgets/MagneticScroll.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/CardOperations.h"
#include "profile/operations/ChestOperations.h"
#include "profile/operations/CustomizationOperations.h"
#include "profile/operations/RequestAnalyticCollector.h"
#include "profile/operations/StoreOperations.h"

#include <algorithm>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

namespace Items = MainMenuClasses::View::BaseItemClasses;
using DataContainers::CardServerData;
using DataContainers::ChestServerData;
using DataContainers::CurrencyServerData;
using DataContainers::PriceType;
using DataContainers::Customization::SkinServerData;

// Compare sorts these values ascending, so they are the tile order: renumbering them rearranges
// the window.
enum class KindRank : int { Chest = 0, Card = 1, Currency = 2, Other = 3 };

// The kind comes from the record's runtime type. A null record fails every cast, since
// dynamic_cast of a null pointer gives null, and so ranks as Other; Compare relies on this to
// avoid dereferencing it.
KindRank RankOf(const Identified* record) {
    if (dynamic_cast<const ChestServerData*>(record)) {
        return KindRank::Chest;
    }
    if (dynamic_cast<const CardServerData*>(record)) {
        return KindRank::Card;
    }
    if (dynamic_cast<const CurrencyServerData*>(record)) {
        return KindRank::Currency;
    }
    return KindRank::Other;
}

// Gems go before gold, and other price types share the last rank, so the stable sort leaves those
// in the gift's order.
int CurrencyRank(PriceType type) {
    switch (type) {
    case PriceType::Gem:
        return 0;
    case PriceType::Gold:
        return 1;
    default:
        return 2;
    }
}

// Compares without subtracting, which could overflow for values far apart: Order(2, 5) is -1,
// Order(5, 2) is 1 and Order(4, 4) is 0.
int Order(int x, int y) {
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The text field of the language's entry, when it is there and not empty.
const std::string* TextOf(const std::map<std::string, std::string>& texts, const char* field) {
    const auto found = texts.find(field);
    return found != texts.end() && !found->second.empty() ? &found->second : nullptr;
}

// `count` is what this gift adds and `total` the balance reported with it. Callers work out the
// total, because cards and currencies read it from different places in the profile.
void SendGiftAnalytics(const Identified& record, std::int32_t count, std::int32_t total) {
    Requests::RequestAnalyticCollector::Instance().SendCurrencyChangeLog(
        {{"item_id", Engine::Any(record.Id)},
         {"action", Engine::Any(std::string("add"))},
         {"window", Engine::Any(std::string("support"))},
         {"amount", Engine::Any(count)},
         {"amount_total", Engine::Any(total)},
         {"value", Engine::Any(std::string("gift"))},
         {"price", Engine::Any(0.0F)},
         {"price_type", Engine::Any(std::string())}});
}

} // namespace

// Kinds are compared first, so the casts below are reached only when both records have the same
// known type. A gift of gold, a skin, gems, a card and a chest comes out as chest, card, gems,
// gold, skin.
int GiftSort::Compare(const GiftSortEntry& x, const GiftSortEntry& y) {
    const KindRank xKind = RankOf(x.Record.get());
    const KindRank yKind = RankOf(y.Record.get());
    if (xKind != yKind) {
        return Order(static_cast<int>(xKind), static_cast<int>(yKind));
    }
    switch (xKind) {
    case KindRank::Chest:
        return Order(static_cast<const ChestServerData&>(*x.Record).SortPriority,
                     static_cast<const ChestServerData&>(*y.Record).SortPriority);
    case KindRank::Card:
        // Negated, so the higher rarity value comes first: for 1 against 3 Order gives -1, the
        // result is 1, and the 3 goes ahead.
        return -Order(static_cast<int>(static_cast<const CardServerData&>(*x.Record).Rarity()),
                      static_cast<int>(static_cast<const CardServerData&>(*y.Record).Rarity()));
    case KindRank::Currency:
        return Order(CurrencyRank(static_cast<const CurrencyServerData&>(*x.Record).PriceType),
                     CurrencyRank(static_cast<const CurrencyServerData&>(*y.Record).PriceType));
    // Reached by skins, records of further types and null ones; calling them equal keeps their
    // incoming order and leaves Record untouched.
    default:
        return 0;
    }
}

// ---- arrivals ----

void GiftWindowAnimation::Initialize() {
    // Must run before tiles are added, as it drops the animations collected so far. The
    // _subscribed flag keeps a repeated call from hooking IndexChanged twice.
    _cardAnimations.clear();
    _currencyAnimations.clear();
    if (MagneticScroll* paging = _magneticScroll.Get(); paging && !_subscribed) {
        _subscribed = true;
        paging->OnIndexChanged += {this, &GiftWindowAnimation::IndexChanged};
    }
}

void GiftWindowAnimation::OnDestroy() {
    if (MagneticScroll* paging = _magneticScroll.Get(); paging && _subscribed) {
        paging->OnIndexChanged -= {this, &GiftWindowAnimation::IndexChanged};
    }
}

// The bar is looked up once and held by a Ref, so playing it after the tile is gone does nothing.
void GiftWindowAnimation::AddCardAnimation(Engine::GameObject& tile) {
    _cardAnimations.push_back([fill = Engine::Ref<Items::CardFillingAnimation>(
                                   tile.GetComponentInChildren<Items::CardFillingAnimation>(true))] {
        if (Items::CardFillingAnimation* bar = fill.Get()) {
            bar->PlayAnimation();
        }
    });
}

// The tile is kept rather than its position, because Play scrolls the list before it reads where
// the tile stands.
void GiftWindowAnimation::AddCurrencyAnimation(Engine::GameObject& tile,
                                               std::shared_ptr<DataContainers::CurrencyServerData> currency,
                                               std::int32_t count) {
    _currencyAnimations.push_back({&tile, std::move(currency), count});
}

void GiftWindowAnimation::PlayAllAnimations(std::function<void()> onComplete) {
    StartCoroutine(Play(std::move(onComplete)));
}

// Jumps to the right end with both arrows hidden, so that PlayStartAnimation can glide back to the
// left across the tiles. Without the jump the list might already stand at 0 and the glide would
// show nothing.
void GiftWindowAnimation::PrepareToStartAnimation() {
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->setHorizontalNormalizedPosition(1.0F);
    }
    ShowArrows(false, false);
}

void GiftWindowAnimation::PlayStartAnimation() {
    if (MagneticScroll* paging = _magneticScroll.Get()) {
        paging->ScrollingHorizontalNormalizedPosition(0.0F, nullptr);
    }
}

void GiftWindowAnimation::ShowArrows(bool left, bool right) {
    if (Engine::GameObject* arrow = _leftArrow.Get()) {
        arrow->SetActive(left);
    }
    if (Engine::GameObject* arrow = _rightArrow.Get()) {
        arrow->SetActive(right);
    }
}

// The comparisons take 0 as the left edge and smaller values as further right: with an end of -3,
// index 0 shows the right arrow, -3 the left one and -1 both. When the tiles number no more than
// GiftsAmount, both arrows stay hidden whatever the index.
void GiftWindowAnimation::IndexChanged(int index) {
    const int tiles = _itemsHolder.Get() ? _itemsHolder.Get()->childCount() : 0;
    if (tiles <= GiftsAmount) {
        ShowArrows(false, false);
        return;
    }
    const MagneticScroll* paging = _magneticScroll.Get();
    const int end = paging ? paging->GetMaxIndex() : 0;
    if (index >= 0) {
        ShowArrows(false, true);
    } else if (index <= end) {
        ShowArrows(true, false);
    } else {
        ShowArrows(true, true);
    }
}

Engine::Task<> GiftWindowAnimation::Play(std::function<void()> onComplete) {
    if (!_cardAnimations.empty()) {
        for (const auto& card : _cardAnimations) {
            card();
        }
        co_await Engine::WaitForSeconds(1.0);
    }
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance();
    if (_currencyAnimations.empty() || !flight) {
        co_await Engine::WaitForSeconds(0.5);
        if (onComplete) {
            onComplete();
        }
        co_return;
    }
    // The flag is shared with the scroll callback, so it stays valid even if that fires after this
    // coroutine is gone. Without a scroll component it starts true and the wait ends at once.
    auto scrolled = std::make_shared<bool>(_magneticScroll.Get() == nullptr);
    if (MagneticScroll* paging = _magneticScroll.Get()) {
        // Currencies sort behind chests and cards, so the list moves to its right end to bring
        // them into view before they fly.
        paging->ScrollingHorizontalNormalizedPosition(1.0F, [scrolled] { *scrolled = true; });
    }
    Engine::WaitUntil atEnd([scrolled] { return *scrolled; });
    co_await atEnd;
    auto firstEnded = std::make_shared<bool>(false);
    for (std::size_t i = 0; i < _currencyAnimations.size(); ++i) {
        const CurrencyFlight& currency = _currencyAnimations[i];
        const Engine::GameObject* tile = currency.Tile.Get();
        // A first flight that cannot start counts as ended; otherwise the wait after the loop
        // would never finish. Later ones are simply skipped.
        if (!tile || !currency.Currency) {
            *firstEnded = *firstEnded || i == 0;
            continue;
        }
        // Read only now, after the scroll, so the flight begins where the tile has come to rest.
        const Engine::Vector3 from = tile->transform().position();
        BuyCurrencyAnimation::CurrencyAnimationParams params =
            flight->CreateAnimation({from.x, from.y}, *currency.Currency, currency.Count);
        // Only the first flight is waited for. Its own onEnd is kept and called before the flag is
        // raised; with three currencies, the second and third may still be flying when the closing
        // pause begins.
        if (i == 0) {
            params.onEnd = [firstEnded, end = params.onEnd] {
                if (end) {
                    end();
                }
                *firstEnded = true;
            };
        }
        flight->Animate(std::move(params), false);
    }
    Engine::WaitUntil ended([firstEnded] { return *firstEnded; });
    co_await ended;
    co_await Engine::WaitForSeconds(0.5);
    if (onComplete) {
        onComplete();
    }
}

// ---- window ----

void GiftWindow::Awake() {
    // Users of this pointer check it for null, so a template without the animation component still
    // shows and grants its items, only without motion.
    _animation = gameObject().GetComponent<GiftWindowAnimation>();
}

void GiftWindow::TryShow() {
    StartCoroutine(QueueAfterWelcome());
}

// Polls until the welcome screen presenter has left its Checking state; having no presenter counts
// as ready. The window then goes to the waiting windows manager, and with no manager it is not
// queued at all.
Engine::Task<> GiftWindow::QueueAfterWelcome() {
    Engine::WaitUntil checked([] {
        const Shell::IWelcomeScreenPresenter* welcome = Shell::MenuServiceInstances::WelcomeScreenPresenter.Get();
        return !welcome || welcome->State() != Shell::WelcomeScreenState::Checking;
    });
    co_await checked;
    if (Shell::IWaitingWindowsManager* manager = Shell::WaitingWindowsManager::Instance()) {
        manager->AddWindow(*this);
    }
}

// The order matters: the list is put at its right end before OnShow starts the glide to the left.
// Reversed, the jump would cut into a glide already under way.
void GiftWindow::ShowWindow() {
    _shown = true;
    if (auto* animator = gameObject().GetComponent<Shell::IWindowAnimator>()) {
        animator->ShowWindow();
    }
    if (_animation) {
        _animation->PrepareToStartAnimation();
    }
    // The animator shows at once: its show has run.
    OnShow();
}

void GiftWindow::OnShow() {
    if (_animation) {
        _animation->PlayStartAnimation();
    }
}

void GiftWindow::HideWindow() {
    _opened = false;
    _shown = false;
    if (auto* animator = gameObject().GetComponent<Shell::IWindowAnimator>()) {
        animator->HideWindow();
    }
    // The object outlives this call by RemoveDelay, which leaves the animator that long to hide
    // the window before it is destroyed.
    RemoveWindow();
}

void GiftWindow::RemoveWindow() {
    // The object is passed as an argument, not captured: parameters are copied into the coroutine
    // frame, whereas captures live in this temporary lambda and would be gone before the wait is
    // over.
    StartCoroutine([](Engine::GameObject* window) -> Engine::Task<> {
        co_await Engine::WaitForSeconds(RemoveDelay);
        Engine::Object::Destroy(window);
    }(&gameObject()));
}

// Fills the window from one gift and needs Awake to have run, since that is what finds _animation.
// The steps depend on each other: the animation lists are cleared before AddEntry fills them, and
// the tiles are counted afterwards.
void GiftWindow::Initialize(GiftType type, std::string id, const GiftTexts& texts,
                            const std::vector<Models::GiftModel>& items) {
    _type = type;
    _id = std::move(id);
    // A missing language, or an empty header or body in it, leaves the template's own text in
    // place; the two fields are judged separately.
    const auto language = texts.find(Localization::LanguageToShortLanguage(Localization::SelectedLanguage()));
    if (language != texts.end()) {
        if (const std::string* header = TextOf(language->second, HeaderField); header && _titleText.Get()) {
            _titleText.Get()->setText(*header);
        }
        if (const std::string* body = TextOf(language->second, BodyField); body && _bodyText.Get()) {
            _bodyText.Get()->setText(*body);
        }
    }
    if (_animation) {
        _animation->GiftsAmount = GiftsAmount;
        _animation->Initialize();
    }
    _requests.clear();
    std::vector<GiftSortEntry> entries;
    for (const Models::GiftModel& item : items) {
        // An id that yields no record still gets an entry; it sorts among the Other kinds and
        // AddEntry adds nothing for it.
        entries.push_back({RegistryData::GetDataById<Identified>(item.Id), item.Count});
    }
    // Stable, so items that Compare calls equal, such as two skins, keep the gift's order. Tiles
    // and requests both follow the sorted order.
    std::stable_sort(entries.begin(), entries.end(), GiftSort{});
    for (const GiftSortEntry& entry : entries) {
        AddEntry(entry);
    }
    Engine::RectTransform* holder = _itemsHolder.Get();
    const int tiles = holder ? holder->transform().childCount() : 0;
    // A short row is centred by a horizontal pivot of 0.5; a longer one keeps the template's
    // pivot.
    if (holder && tiles <= GiftsAmount) {
        holder->setPivot({0.5F, holder->pivot().y});
    }
    if (Engine::ScrollRect* scroll = _scrollRect.Get()) {
        scroll->setEnabled(tiles > 1);
    }
}

// Without a holder the tile goes under the window itself. Returns null when the template makes
// nothing; AddEntry then still queues the grant, so a missing tile does not cost the player the
// item.
Engine::GameObject* GiftWindow::AddTile(const std::string& tileTemplate, const std::shared_ptr<Identified>& record) {
    Engine::RectTransform* holder = _itemsHolder.Get();
    Engine::GameObject* tile = Engine::Object::Instantiate(tileTemplate, holder ? &holder->transform() : &transform());
    if (!tile) {
        return nullptr;
    }
    if (auto* view = tile->GetComponentInChildren<Items::ItemDataView>(true)) {
        view->SetData(record);
    }
    return tile;
}

// Turns one sorted entry into its tile and its grants. The casts are tried in turn and the first
// match ends the search; a record of none of the four types, or a null one, adds neither tile nor
// request.
void GiftWindow::AddEntry(const GiftSortEntry& entry) {
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    if (auto card = std::dynamic_pointer_cast<CardServerData>(entry.Record)) {
        Engine::GameObject* tile = AddTile(_cardTemplate, card);
        if (tile) {
            if (auto* count = tile->GetComponentInChildren<Items::CardTitleAndCountView>(true)) {
                count->UpdateCount(entry.Count);
            }
            if (auto* fill = tile->GetComponentInChildren<Items::CardFillingAnimation>(true)) {
                fill->Initialize(entry.Count, false);
            }
            if (_animation) {
                _animation->AddCardAnimation(*tile);
            }
        }
        auto add = std::make_shared<Requests::PlayerAddManyCardsRequest>();
        add->CardId = card->Id;
        add->Count = entry.Count;
        // The profile is looked up when the callback runs, not captured now, so the total is the
        // card count at that moment; with no profile it is reported as 0.
        _requests.push_back({add,
                             [card, count = entry.Count] {
                                 const std::shared_ptr<ProfileModel> owner = VT::Profile::Current();
                                 SendGiftAnalytics(*card, count, owner ? owner->GetCardCount(card->Id) : 0);
                             },
                             nullptr});
        return;
    }
    if (auto currency = std::dynamic_pointer_cast<CurrencyServerData>(entry.Record)) {
        Engine::GameObject* tile = AddTile(_currencyTemplate, currency);
        if (tile) {
            if (auto* count = tile->GetComponentInChildren<Items::CurrencyItemCountView>(true)) {
                count->SetCount(entry.Count);
            }
            if (_animation) {
                _animation->AddCurrencyAnimation(*tile, currency, entry.Count);
            }
        }
        auto add = std::make_shared<Requests::PlayerAddCurrencyRequest>();
        add->Count = entry.Count;
        add->PriceType = currency->PriceType;
        // Gold brings up the coins panel and gems the gems panel; any other price type opens
        // neither. Each panel is looked up when the callback runs and skipped if absent.
        _requests.push_back({add,
                             [currency, count = entry.Count] {
                                 const std::shared_ptr<ProfileModel> owner = VT::Profile::Current();
                                 const bool gems = currency->PriceType == PriceType::Gem;
                                 const std::int32_t total =
                                     owner ? (gems ? owner->Gems().Value() : owner->Monet().Value()) : 0;
                                 SendGiftAnalytics(*currency, count, total);
                                 if (currency->PriceType == PriceType::Gold) {
                                     if (FakeCoinsPanelView* coins = FakeCoinsPanelView::Instance()) {
                                         coins->Show();
                                     }
                                 } else if (gems) {
                                     if (FakeGemsPanelView* gemsPanel = FakeGemsPanelView::Instance()) {
                                         gemsPanel->Show();
                                     }
                                 }
                             },
                             nullptr});
        return;
    }
    if (auto chest = std::dynamic_pointer_cast<ChestServerData>(entry.Record)) {
        if (Engine::GameObject* tile = AddTile(_chestTemplate, chest)) {
            if (auto* count = tile->GetComponentInChildren<Items::ItemTitleAndCountView>(true)) {
                count->UpdateCount(entry.Count);
            }
        }
        // Each chest is a request of its own, where cards and currency put the whole count into
        // one: a gift of 3 chests queues three requests but shows one tile. A count of 0 or less
        // queues none.
        for (std::int32_t i = 0; i < entry.Count; ++i) {
            _requests.push_back({std::make_shared<Requests::PlayerCreateAndAddChestRequest>(
                                     chest, DataContainers::ChestType::Bought, DataContainers::ChestSource::Gifts,
                                     DataContainers::ChestState::Unlocked, true),
                                 nullptr, nullptr});
        }
        return;
    }
    // A skin is unlocked rather than added up, so the entry's count is not used: it gets one
    // request, whatever the number.
    if (auto skin = std::dynamic_pointer_cast<SkinServerData>(entry.Record)) {
        AddTile(_skinTemplate, skin);
        _requests.push_back({std::make_shared<Requests::PlayerUnlockInventoryItemRequest>(skin->Id), nullptr, nullptr});
    }
}

// The button doubles as the guard against granting twice: it is switched off at the end, and a
// later call finds it so and returns before sending anything.
void GiftWindow::Confirm() {
    Engine::Button* button = _confirmButton.Get();
    if (button && !button->interactable()) {
        return;
    }
    // One batch holds what AddEntry queued, so a single OnComplete covers the whole gift. That
    // callback captures the model, type and id rather than the window, which may be destroyed
    // before the requests finish.
    auto combined = std::make_shared<Requests::PlayerSendCombinedRequests>();
    combined->Requests = _requests;
    // The gift leaves the backend only once every item is in the profile: a failed grant leaves it to come again.
    combined->OnComplete = [model = _giftsManagerModel, type = _type, id = _id] {
        if (CheckContinueChestHarvest* recovery = CheckContinueChestHarvest::Instance()) {
            recovery->CheckOpeningChest();
        }
        if (Friend::GiftsManagerModel* gifts = model.Get()) {
            gifts->AcceptGift(type, id);
        }
    };
    combined->Execute();
    if (Shell::FireworksPresenter* fireworks = Shell::FireworksPresenter::Instance()) {
        fireworks->Play();
    }
    if (_animation) {
        // Holds a Ref rather than `this`, since the window may be gone by the time the animations
        // end.
        _animation->PlayAllAnimations([window = Engine::Ref<GiftWindow>(this)] {
            if (GiftWindow* live = window.Get()) {
                live->HideWindow();
            }
        });
    } else {
        HideWindow();
    }
    if (button) {
        button->setInteractable(false);
    }
}

// ---- the gift windows' maker ----

namespace {
Engine::PerWorld<Engine::Ref<GiftsManagerView>> s_giftsManagerView;
}

GiftsManagerView* GiftsManagerView::Instance() {
    return s_giftsManagerView->Get();
}

void GiftsManagerView::Awake() {
    s_giftsManagerView = this;
}

void GiftsManagerView::OnDestroy() {
    // Clears the slot only while it still points here: a newer view may have taken it in its own
    // Awake, and destroying the old one must not unregister that.
    if (s_giftsManagerView->Get() == this) {
        s_giftsManagerView = nullptr;
    }
}

void GiftsManagerView::ResponseGlobalGift(const Models::GlobalGiftModel& gift) {
    Show(GiftType::Global, gift.Id, gift.Localisations, gift.Gifts);
}

void GiftsManagerView::ResponseTargetGift(const Models::GiftMessageModel& gift) {
    Show(GiftType::Target, gift.Id, gift.Localisations, gift.Gifts);
}

// Both gift kinds end up here. The model is handed over and the window filled before TryShow
// queues it, so the tiles are in place when it appears and Confirm can report the gift as
// accepted.
void GiftsManagerView::Show(GiftType type, const std::string& id, const GiftTexts& texts,
                            const std::vector<Models::GiftModel>& items) {
    Engine::GameObject* object =
        Engine::Object::Instantiate(_giftWindowTemplate, _holder.Get() ? _holder.Get() : &transform());
    GiftWindow* window = object ? object->GetComponent<GiftWindow>() : nullptr;
    if (!window) {
        KLogger::LogErrorFormat("[GiftsManagerView] the gift window template {0} makes no gift window",
                                _giftWindowTemplate);
        return;
    }
    window->_giftsManagerModel = _giftsManagerModel;
    window->Initialize(type, id, texts, items);
    // Windows destroy themselves after hiding, so their dead references are swept out here;
    // otherwise the list would grow with each gift.
    std::erase_if(_windows, [](const Engine::Ref<GiftWindow>& held) { return !held.Get(); });
    _windows.emplace_back(window);
    window->TryShow();
}

// ---- bought chests ----

void APDataView::Awake() {
    // Subscribes only if the store exists at this moment; _subscribed records that, so OnDestroy
    // does not remove a handler that was not added.
    if (Model::APData* store = Model::APData::Instance()) {
        store->OnItemPurchased += {this, &APDataView::ItemPurchased};
        _subscribed = true;
    }
}

void APDataView::OnDestroy() {
    if (Model::APData* store = Model::APData::Instance(); store && _subscribed) {
        store->OnItemPurchased -= {this, &APDataView::ItemPurchased};
    }
}

// Ids without a chest record in the registry are ignored. The chest opened is the last in the
// bought list, so the purchase must already be appended to the profile when this event arrives.
// The empty check protects back(), which is undefined on an empty container.
void APDataView::ItemPurchased(const std::string& itemId) {
    if (!RegistryData::GetDataById<ChestServerData>(itemId)) {
        return;
    }
    const std::shared_ptr<ProfileModel> profile = VT::Profile::Current();
    Shell::IChestHarvestWindow* window = Shell::IChestHarvestWindow::Instance();
    if (!profile || !window || profile->BoughtChests().Value().empty()) {
        return;
    }
    window->Harvest(profile->BoughtChests().Value().back(), DataContainers::ChestType::Bought);
}

} // namespace VT::MainMenu::Lootbox
