/*
 * Assembles the card part of a buy window and takes it through a purchase. AddCardBuyParts creates
 * the child objects, the view, the ceremony and the tween entries that are addressed by name.
 * BuyCardPresenter then drives the view: CreateItem clears and draws the card, Prepare unbinds its
 * count display, and Success starts the ceremony and the sound. The count is bound again by
 * AnimationFinished after a success, or by Fail at once. The drawn card's count view and hint are
 * kept as references that ClearBaseView resets, so a card must be drawn before the purchase steps
 * have anything to act on.
 */
#include "menu/shop/purchase/BuyCardWindow.h"

#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiChild.h"
#include "menu/cards/views/CardBuyAnimation.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemBinders.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/shop/store/CardItemHint.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace VT::Shop {

using MainMenuClasses::View::BaseItemClasses::CardBinder;
using MainMenuClasses::View::BaseItemClasses::CardBuyAnimation;
using MainMenuClasses::View::BaseItemClasses::CardCountView;
using MainMenuClasses::View::BaseItemClasses::ItemDataView;
using TweenControllerClasses::TweenAnimationType;

namespace {

constexpr const char* CardTemplate = "Shop/BuyCardItem";
constexpr const char* CopyTemplate = "Shop/BuyCardCopy";

void RegisterCardTemplates() {
    // Templates are registered under a global name, so the check lets several windows call this
    // while each template is registered once.
    if (!Engine::ObjectTemplates::Contains(CardTemplate)) {
        Engine::ObjectTemplates::Register(CardTemplate, [](Engine::GameObject& root) {
            root.AddComponent<ItemDataView>();
            root.AddComponent<CardBinder>();
            MainMenuClasses::View::BaseItemClasses::AddItemIconBinders(root);
            // DrawCardView searches the instantiated card for this count view and for the hint
            // added below; a template without them would leave the count unfrozen and the hint
            // unset.
            auto* count = root.AddComponent<CardCountView>();
            count->_countText = Engine::CreateUIChild(root, "Count").AddComponent<Engine::Text>();
            AddCardItemHint(root);
        });
    }
    if (!Engine::ObjectTemplates::Contains(CopyTemplate)) {
        Engine::ObjectTemplates::Register(CopyTemplate, [](Engine::GameObject& root) {
            root.AddComponent<ItemDataView>();
            root.AddComponent<Engine::CanvasGroup>();
            // Each flying copy shows the card's picture.
            MainMenuClasses::View::BaseItemClasses::AddItemIconBinders(root);
        });
    }
}

// Takes a Ref because the tween actions run long after the window was built; an object that is
// gone or was never found is skipped.
void Toggle(Engine::Ref<Engine::GameObject> object, bool active) {
    if (Engine::GameObject* live = object.Get()) {
        live->SetActive(active);
    }
}

} // namespace

namespace {

void SetText(const Engine::Ref<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* target = text.Get()) {
        target->setText(value);
    }
}

} // namespace

std::string CardBuySound(DataContainers::CardRarity rarity) {
    std::string name = ToDisplayText(rarity);
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return "shop_buy_" + name;
}

// The window must already have its "BuyButton" child, which is looked up by name below. Without it
// the fade entry has no target and the actions that toggle the button do nothing.
void AddCardBuyParts(Engine::GameObject& window) {
    RegisterCardTemplates();
    auto* tweens = window.AddComponent<TweenController>();
    auto* ceremony = window.AddComponent<CardBuyAnimation>();
    auto* view = window.AddComponent<BuyCardView>();
    view->_itemTitleText = Engine::CreateUIChild(window, "Title").AddComponent<Engine::Text>();
    view->_cardCountText = Engine::CreateUIChild(window, "CardCount").AddComponent<Engine::Text>();
    view->_itemRarityText = Engine::CreateUIChild(window, "Rarity").AddComponent<Engine::Text>();
    view->_cardViewTemplate = CardTemplate;
    view->_cardViewResources = MainMenuClasses::View::BaseItemClasses::SharedCardViewResources();
    view->_onPlayBuySound.AddListener([](std::string id) {
        if (UISound* sound = UISound::Instance()) {
            sound->Play(id);
        }
    });

    Engine::GameObject& card = Engine::CreateUIChild(window, "Card");
    // The drawn card is instantiated under this holder, and the ceremony is given the same object
    // as its target item below.
    view->_viewTransform = &Engine::RectOf(card);
    Engine::GameObject& copies = Engine::CreateUIChild(window, "Copies");
    copies.AddComponent<Engine::HorizontalLayoutGroup>();
    Engine::GameObject& checkmark = Engine::CreateUIChild(window, "Checkmark");
    checkmark.SetActive(false);
    // After the ceremony the OK button takes the close button's place.
    Engine::GameObject& ok = Engine::CreateUIChild(window, "OkButton");
    // The handler looks up BuyWindowView at the moment of the tap, so that component need not be
    // on the window yet when these parts are added.
    ok.AddComponent<Engine::Button>()->onClick().AddListener([view = Engine::Ref<BuyCardView>(view)] {
        if (BuyCardView* live = view.Get()) {
            if (auto* face = live->GetComponent<BuyWindowView>()) {
                face->CloseButtonPressed();
            }
        }
    });
    ok.SetActive(false);
    ceremony->_itemBuyDuplicateCardViewTemplate = CopyTemplate;
    ceremony->_targetItem = &Engine::RectOf(card);
    ceremony->_duplicateTransform = &Engine::RectOf(copies);
    ceremony->_afterPurchaseTransform = &Engine::RectOf(Engine::CreateUIChild(window, "AfterPurchase"));
    // The ceremony's close button is this OK button, hidden until the "HideCheckmark" step shows
    // it.
    ceremony->_closeButton = &Engine::RectOf(ok);
    ceremony->_countText = Engine::CreateUIChild(window, "CopiesLeft").AddComponent<Engine::Text>();
    ceremony->_onShowOkBtn.AddListener([](std::string id) {
        if (UISound* sound = UISound::Instance()) {
            sound->Play(id);
        }
    });

    // The ceremony's steps: the buy button fades for the checkmark, which gives way to the OK button; the
    // other steps are looks without a state of their own.
    Engine::GameObject* buyButton = nullptr;
    if (Engine::Transform* found = window.transform().Find("BuyButton")) {
        buyButton = &found->gameObject();
    }
    // The fade works on a CanvasGroup, which is added only when the button was found.
    Engine::CanvasGroup* buyGroup = buyButton ? buyButton->AddComponent<Engine::CanvasGroup>() : nullptr;
    auto& fade = tweens->Add("FadeBuyButton");
    fade.m_Type = TweenAnimationType::CanvasGroupFade;
    fade.m_CanvasGroupTarget = buyGroup;
    fade.m_FloatInitValue = 1.0F;
    fade.m_FloatTargetValue = 0.0F;
    fade.m_DurationValue = 0.2F;
    // Adds an entry that runs an action instead of animating. With an empty action the entry still
    // exists under its name but has no listener. The pointer is captured by value, as the
    // controller is a component of the window and not a local object.
    const auto invoke = [tweens](const char* id, std::function<void()> action) {
        auto& entry = tweens->Add(id);
        entry.m_Type = TweenAnimationType::Invoke;
        if (action) {
            entry.m_BoundEvent.AddListener(std::move(action));
        }
    };
    const Engine::Ref<Engine::GameObject> checkmarkRef(&checkmark);
    const Engine::Ref<Engine::GameObject> okRef(&ok);
    const Engine::Ref<Engine::GameObject> buyRef(buyButton);
    // The button is switched off here, not merely faded, and "ShowBuyButton" is the entry that
    // switches it on again.
    invoke("ShowCheckmark", [checkmarkRef, buyRef] {
        Toggle(checkmarkRef, true);
        Toggle(buyRef, false);
    });
    invoke("HideCheckmark", [checkmarkRef, okRef] {
        Toggle(checkmarkRef, false);
        Toggle(okRef, true);
    });
    invoke("ShowBuyButton", [buyRef] { Toggle(buyRef, true); });
    for (const char* id : {"HideArrow", "ShowArrow", "EffectGlow"}) {
        invoke(id, nullptr);
    }
    // These entries run a number to 1 over 0.15 s with no object or listener bound to it here, so
    // they carry a name and a duration but change nothing visible by themselves.
    for (const char* id : {"ArrowMoving", "ScaleGlow1", "ShineGlow1", "ScaleGlow2", "ShineGlow2", "CheckmarkDownscale",
                           "CheckmarkUpscale", "ItemTitleFade", "PurchasedFade", "PurchasedScale", "FadeCheckmark",
                           "OkButtonDownscale", "OkButtonUpscale"}) {
        auto& entry = tweens->Add(id);
        entry.m_Type = TweenAnimationType::FloatChanging;
        entry.m_FloatTargetValue = 1.0F;
        entry.m_DurationValue = 0.15F;
    }
}

// ---- BuyCardView ----

void BuyCardView::Awake() {
    (void)Ceremony();
}

// The window is handed its card while still hidden, before this view wakes.
CardBuyAnimation* BuyCardView::Ceremony() {
    // The first caller caches the component, whether that is Awake or a draw that comes before it.
    // The result is null on a window without a ceremony, so callers test it before use.
    if (!_cardBuyAnimation.Get()) {
        _cardBuyAnimation = GetComponent<CardBuyAnimation>();
    }
    return _cardBuyAnimation.Get();
}

void BuyCardView::Start() {
    if (CardBuyAnimation* animation = Ceremony()) {
        animation->AddOnAnimationFinish({this, &BuyCardView::AnimationFinished});
        // Remembers that the handler was really added: a view destroyed before its Start has
        // nothing to remove in OnDestroy.
        _subscribed = true;
    }
}

void BuyCardView::OnDestroy() {
    // Reads the cached reference instead of calling Ceremony(), so no component lookup happens
    // while the object is being torn down.
    if (CardBuyAnimation* animation = _cardBuyAnimation.Get(); animation && _subscribed) {
        animation->RemoveOnAnimationFinish({this, &BuyCardView::AnimationFinished});
    }
    _subscribed = false;
}

void BuyCardView::AnimationFinished() {
    // The count is bound again before the event goes out, so listeners already find it following
    // the profile.
    BlockCountUpdate(false);
    _onFinishAnimation.Invoke();
}

void BuyCardView::SetTitle(const std::string& nameId) {
    const std::string name = Localization::GetText(nameId);
    // Both the name and the format are localization keys. An empty format shows the bare name, and
    // so does a format that cannot be filled.
    SetText(_itemTitleText, _itemTitleFormat.empty()
                                ? name
                                : TryFormatValues(Localization::GetText(_itemTitleFormat), name).value_or(name));
}

void BuyCardView::SetCardCount(int count) {
    SetText(_cardCountText, "x" + std::to_string(count));
}

void BuyCardView::SetItemRarity(DataContainers::CardRarity rarity) {
    Engine::Text* text = _itemRarityText.Get();
    if (!text) {
        return;
    }
    // Without view resources the text keeps its colour, but the rarity name is still written.
    if (_cardViewResources) {
        text->setColor(_cardViewResources->GetColorForRarity(rarity));
    }
    text->setText(LocalizationEnumTexts::GetCardRarityStringValue(rarity));
}

// Instantiates the card under the holder and wires its parts. The two numbers go to different
// places: count is handed to the ceremony, cardAmount to the level hint. When the template cannot
// be instantiated, an error is logged and the ceremony is not initialised.
void BuyCardView::DrawCardView(std::shared_ptr<DataContainers::CardServerData> card, int count, int cardAmount) {
    Engine::GameObject* view = Engine::Object::Instantiate(_cardViewTemplate, _viewTransform.Get(), false);
    if (!view) {
        KLogger::LogError("BuyCardView: no card view template " + _cardViewTemplate);
        return;
    }
    if (auto* data = view->GetComponent<ItemDataView>()) {
        data->SetData(card);
    }
    // How far the offered copies bring the card toward its next level.
    _cardHintingAnimation = view->GetComponentInChildren<CardItemHintPresenter>(true);
    if (CardItemHintPresenter* hint = _cardHintingAnimation.Get()) {
        hint->SetAddCount(cardAmount);
    }
    _cardCountView = view->GetComponentInChildren<CardCountView>(true);
    // This comes last because Init needs the count view found just above, and because the card
    // pointer is moved away here after the data view has received it.
    if (CardBuyAnimation* animation = Ceremony()) {
        animation->Init(count, std::move(card), _cardCountView.Get());
    }
}

// In spite of its name this switches the hint's animation off; Success calls it just before the
// ceremony starts.
void BuyCardView::PlayCardHinting() {
    if (CardItemHintPresenter* hint = _cardHintingAnimation.Get()) {
        hint->AnimationOff();
    }
}

void BuyCardView::PlayBuyAnimation() {
    if (CardBuyAnimation* animation = Ceremony()) {
        animation->Play();
    }
    _onStartAnimation.Invoke();
}

void BuyCardView::PlayBuySound(DataContainers::CardRarity rarity) {
    _onPlayBuySound.Invoke(CardBuySound(rarity));
}

void BuyCardView::ClearBaseView() {
    if (Engine::RectTransform* holder = _viewTransform.Get()) {
        // The children are collected first, so the index loop does not depend on whether Destroy
        // changes the child count at once.
        std::vector<Engine::GameObject*> children;
        for (int i = 0; i < holder->childCount(); ++i) {
            children.push_back(&holder->GetChild(i)->gameObject());
        }
        for (Engine::GameObject* child : children) {
            Engine::Object::Destroy(child);
        }
    }
    // Dropped right away, so that BlockCountUpdate and PlayCardHinting cannot reach the outgoing
    // card.
    _cardCountView = nullptr;
    _cardHintingAnimation = nullptr;
    if (CardBuyAnimation* animation = Ceremony()) {
        animation->ResetWindow();
    }
}

void BuyCardView::BlockCountUpdate(bool block) {
    if (CardCountView* count = _cardCountView.Get()) {
        // Blocking means unbinding: block = true passes false to SetBind. Without a drawn card the
        // call does nothing.
        count->SetBind(!block);
    }
}

// ---- BuyCardPresenter ----

void BuyCardPresenter::CreateItem(IStoreBundleModel& model) {
    // The model is initialised before its lists are read below.
    model.Initialize();
    const auto& records = model.GetItemBalanceList();
    // Only the first record counts. The cast gives null both for an empty pointer and for a record
    // of another type, so one test below covers an empty list, a null record and a bundle that
    // holds no card.
    auto card = records.empty() ? nullptr : std::dynamic_pointer_cast<DataContainers::CardServerData>(records[0]);
    if (!card || !_view) {
        KLogger::LogWarning("BuyCardPresenter: the bundle's first item is no card; nothing is drawn");
        return;
    }
    const auto& items = model.GetItemsList();
    // A missing or null first item gives a count of 0, which the view shows as "x0".
    const int count = !items.empty() && items[0] ? items[0]->GetCount() : 0;
    _cardRarity = card->Rarity();
    // Clearing must come before drawing: DrawCardView adds a card to the holder without removing
    // the old one, so a second CreateItem would otherwise stack two cards.
    _view->ClearBaseView();
    _view->SetTitle(card->NameId());
    _view->SetCardCount(count);
    _view->SetItemRarity(_cardRarity);
    // Read into a local first, because the next line moves the card away and the order in which
    // call arguments are evaluated is not fixed.
    const int amount = model.GetAmount(card->Id);
    _view->DrawCardView(std::move(card), count, amount);
}

// Meant to run before the purchase changes the profile, so that the shown count does not jump
// ahead of the ceremony. Each Prepare is answered by Fail or by the end of the ceremony that
// Success starts.
void BuyCardPresenter::Prepare() {
    if (_view) {
        _view->BlockCountUpdate(true);
    }
}

void BuyCardPresenter::Fail() {
    if (_view) {
        // No ceremony follows a failure, so the count is released here directly.
        _view->BlockCountUpdate(false);
    }
}

// Leaves the count frozen on purpose; AnimationFinished releases it when the ceremony ends. The
// sound uses the rarity that CreateItem remembered.
void BuyCardPresenter::Success() {
    if (!_view) {
        return;
    }
    _view->PlayCardHinting();
    _view->PlayBuyAnimation();
    _view->PlayBuySound(_cardRarity);
}

void BuyCardPresenter::Dispose() {
    if (_view) {
        _view->ClearBaseView();
    }
}

} // namespace VT::Shop
