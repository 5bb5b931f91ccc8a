/*
 * Plays the reward pages of a chest harvest: one for a currency, one for cards and one that sums
 * up the results. A page is filled by Initialize, then Show runs its ShowRoutine as a coroutine
 * and waits until that ends or is stopped; Skip stops it and brings the page to its final look.
 * Tweens are looked up by id in the TweenController beside the component, and an id it lacks is
 * noted in the played list but starts nothing. The results page creates its entries from templates
 * and places them by a layout chosen by their number, while small helper views add glows, upgrade
 * arrows and counting numbers.
 */
#include "menu/chests/RewardItems.h"

#include "app/TweenController.h"
#include "app/audio/UISound.h"
#include "core/util/KLogger.h"
#include "core/util/TextFormat.h"
#include "data/localization/Localization.h"
#include "data/meta/CurrencyServerData.h"
#include "data/meta/LocalizationEnumTexts.h"
#include "data/registry/Identified.h"
#include "data/registry/RegistryData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/cards/currency/BuyCurrencyAnimation.h"
#include "menu/cards/currency/CurrencyPanels.h"
#include "menu/cards/views/CardCountViews.h"
#include "menu/cards/views/CardViewResources.h"
#include "menu/cards/views/ItemDataView.h"
#include "menu/chests/ChestHarvestWindow.h"
#include "profile/model/CardModels.h"
#include "profile/model/ChestModel.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace VT::MainMenu::Lootbox {

namespace {

// Layout timings of the pages' sequences, in seconds.
constexpr float AppearTime = 0.3F;
constexpr float MoveTime = 0.2F;
constexpr float ContentTime = 0.3F;
constexpr float CoverTurnTime = 0.4F;
constexpr float CardPause = 1.2F;
constexpr float FlightDestroyTime = 0.08F;

// When the format cannot be applied the bare number is shown, so the amount still reaches the
// label.
std::string Formatted(const std::string& format, std::int32_t value) {
    return TryFormatValues(format, value).value_or(std::to_string(value));
}

void SetText(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (Engine::Text* shown = label.Get()) {
        shown->setText(std::move(text));
    }
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

void SetActive(const Engine::Ref<Engine::ParticleSystem>& particles, bool active) {
    if (Engine::ParticleSystem* shown = particles.Get()) {
        shown->gameObject().SetActive(active);
    }
}

void SetColor(const Engine::Ref<Engine::ParticleSystem>& particles, const Engine::Color& color) {
    if (Engine::ParticleSystem* shown = particles.Get()) {
        shown->main().startColor = color;
    }
}

void PlayParticles(const Engine::Ref<Engine::ParticleSystem>& particles) {
    if (Engine::ParticleSystem* shown = particles.Get()) {
        shown->gameObject().SetActive(true);
        shown->Play();
    }
}

// The colour is written even when the glow is switched off; only the object's active state follows
// `shown`.
void Glow(const Engine::Ref<Engine::Image>& image, bool shown, const Engine::Color& color) {
    if (Engine::Image* glow = image.Get()) {
        glow->gameObject().SetActive(shown);
        glow->setColor(color);
    }
}

// The rich rarities get the extra back glows and hear their sound at the start of the show rather
// than at the reveal.
bool IsRich(DataContainers::CardRarity rarity) {
    return rarity == DataContainers::CardRarity::Epic || rarity == DataContainers::CardRarity::Legendary;
}

void Sound(const std::string& id) {
    if (UISound* sounds = UISound::Instance()) {
        sounds->Play(id);
    }
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The result becomes the tail of a sound id, so these strings must match the sound names. A value
// without its own case falls back to "common".
std::string RarityName(DataContainers::CardRarity rarity) {
    switch (rarity) {
    case DataContainers::CardRarity::Rare:
        return "rare";
    case DataContainers::CardRarity::Epic:
        return "epic";
    case DataContainers::CardRarity::Legendary:
        return "legendary";
    default:
        return "common";
    }
}

} // namespace

// A null controller gives false, so callers may use the controller without a further null check
// once this returned true.
bool HoldsTween(const TweenController* controller, const std::string& id) {
    return controller && std::any_of(controller->m_Animations.begin(), controller->m_Animations.end(),
                                     [&id](const TweenController::Animation& a) { return a.Id == id; });
}

// The id is recorded before the lookup, so `played` lists what was asked for, including ids the
// controller does not hold.
void PlayTween(TweenController* controller, std::vector<std::string>& played, const std::string& id) {
    played.push_back(id);
    if (HoldsTween(controller, id)) {
        controller->StartPlay(id);
    }
}

void BaseRewardItem::Awake() {
    _tweenController = gameObject().GetComponent<TweenController>();
}

void BaseRewardItem::Tween(const std::string& id) {
    PlayTween(_tweenController, _played, id);
}

// Kills leftovers of an earlier run before a show starts again; unlike Tween and Loop it leaves
// the played list alone.
void BaseRewardItem::Reset(std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        if (HoldsTween(_tweenController, id)) {
            _tweenController->Kill(id);
        }
    }
}

void BaseRewardItem::Loop(const std::string& id) {
    _played.push_back(id);
    if (!HoldsTween(_tweenController, id)) {
        return;
    }
    // Play may return no tween, in which case nothing is looped. The -1 means endless, and Yoyo
    // runs every second pass backwards.
    if (auto tween = _tweenController->Play(id)) {
        tween->SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

Engine::Task<> BaseRewardItem::Show() {
    // The flag is shared between the coroutine and the waiting lambda, so it stays valid whichever
    // of the two, or the page itself, goes first.
    auto ended = std::make_shared<bool>(false);
    _hidden = false;
    _showTask = StartCoroutine(RunShow(ended));
    // The wait holds its own handle: the page may be destroyed while the window still awaits it.
    Engine::WaitUntil done([ended, task = _showTask] { return *ended || !task.IsRunning(); });
    co_await done;
}

Engine::Task<> BaseRewardItem::RunShow(std::shared_ptr<bool> ended) {
    co_await ShowRoutine();
    // Emptied before the flag is raised, so a Skip that arrives after a finished show has no
    // tweens left to jump.
    _sequence.clear();
    *ended = true;
}

// The coroutine is stopped first; otherwise it could start further tweens after the jump to the
// end. Derived pages extend this with their own final state.
void BaseRewardItem::Skip() {
    if (_showTask.IsRunning()) {
        StopCoroutine(_showTask);
    }
    // What the sequence had still to play jumps to its end; its callbacks are dropped with the show.
    for (const std::string& id : _sequence) {
        if (HoldsTween(_tweenController, id)) {
            // Kill comes before Skip so that a run already in progress does not go on animating
            // after the end state is set.
            _tweenController->Kill(id);
            _tweenController->Skip(id);
        }
    }
    _sequence.clear();
}

// The flag is set as soon as the tween is started, so it means that hiding was requested, not that
// the animation is over.
void BaseRewardItem::Hide() {
    Tween("Hide");
    _hidden = true;
}

void CurrencyRewardItem::Initialize(std::int32_t amount) {
    SetText(_rewardCountLabel, Formatted(_countLabelFormat, amount));
    // Kept for Launch, which needs the amount only at the end of the show.
    _addedCount = amount;
}

// Only Gem has its own sound here; every other price type plays the gold one.
void CurrencyRewardItem::PlayRaritySound() {
    Sound(std::string("tome_turnover_") + (_priceType == DataContainers::PriceType::Gem ? "gems" : "gold"));
}

// The flight starts 0.8 s into the show: 0.3 s for the appearance, 0.2 s for the move and 0.3 s
// for the content. The balance is read at the start, before these waits, and is 0 when there is no
// current profile.
Engine::Task<> CurrencyRewardItem::ShowRoutine() {
    std::int32_t startBalance = 0;
    if (auto profile = Profile::Current()) {
        startBalance =
            _priceType == DataContainers::PriceType::Gem ? profile->Gems().Value() : profile->Monet().Value();
    }
    Reset({"MoveCard", "AppearReward", "MoveContent", "AppearContent", "Scaling"});
    BuildSequence({"MoveCard", "AppearReward", "Scaling", "MoveCard1", "MoveContent", "AppearContent"});
    PlayRaritySound();
    Tween("MoveCard");
    Tween("AppearReward");
    Tween("Scaling");
    co_await Engine::WaitForSeconds(AppearTime);
    Tween("MoveCard1");
    co_await Engine::WaitForSeconds(MoveTime);
    Tween("MoveContent");
    Tween("AppearContent");
    co_await Engine::WaitForSeconds(ContentTime);
    // The flight is not awaited, so Show completes while the icons are still in the air. Their
    // landing is reported separately through _onItemFinished.
    Launch(startBalance);
}

void CurrencyRewardItem::Launch(std::int32_t startBalance) {
    BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance();
    if (!flight) {
        return;
    }
    // The flight's counter steps through balance + k × amount ÷ n for each landing k of n icons.
    DataContainers::CurrencyServerData currency;
    currency.PriceType = _priceType;
    currency.ShardCount = MaxFlyingIcons;
    // Without a set start position the icons leave from the page itself.
    Engine::Transform* from = _fromPosition.Get() ? _fromPosition.Get() : &transform();
    const Engine::Vector3 start = from->position();
    // The amount is raised to at least 1, so 0 flies as 1 while 250 stays 250.
    BuyCurrencyAnimation::CurrencyAnimationParams params =
        flight->CreateAnimation({start.x, start.y}, currency, startBalance, std::max(_addedCount, 1));
    params.delay = 0.0F;
    params.speed = 1.0F;
    params.destroyTime = FlightDestroyTime;
    params.ShineImg = nullptr;
    // The temporary counter shows from the balance before the harvest while the icons land, then fades.
    const DataContainers::PriceType counterCurrency = _priceType == DataContainers::PriceType::Gem
                                                          ? DataContainers::PriceType::Gem
                                                          : DataContainers::PriceType::Gold;
    // Captures plain values only and looks the counter up when it runs, so it depends neither on
    // this page nor on a counter existing now.
    params.onStart = [counterCurrency, startBalance] {
        if (FakeCurrencyPanelView* counter = FakeCurrencyPanelView::For(counterCurrency)) {
            counter->ShowFrom(startBalance);
        }
    };
    // Wraps the callback that CreateAnimation supplied instead of replacing it: the old one is
    // captured before the assignment and runs first, then the temporary counter is hidden.
    params.onEnd = [counterCurrency, ended = params.onEnd] {
        if (ended) {
            ended();
        }
        if (FakeCurrencyPanelView* counter = FakeCurrencyPanelView::For(counterCurrency)) {
            counter->Hide(false);
        }
    };
    auto landed = params.onEndFly;
    // The page may be destroyed while icons are flying, so the callback holds a Ref and checks it
    // before raising the event.
    Engine::Ref<CurrencyRewardItem> self = this;
    params.onEndFly = [landed, self] {
        if (landed) {
            landed();
        }
        if (CurrencyRewardItem* item = self.Get()) {
            item->_onItemFinished.Invoke();
        }
    };
    flight->Animate(std::move(params), false);
}

void CurrencyRewardItem::Skip() {
    // The flight runs outside the page's coroutine, so stopping the coroutine would not affect
    // icons already launched; the flight has to be told by its own flag.
    if (BuyCurrencyAnimation* flight = BuyCurrencyAnimation::Instance()) {
        flight->Skip = true;
    }
    BaseRewardItem::Skip();
}

// A null card leaves labels, colours and rarity as they were. Otherwise the rarity is stored
// early, because the colours below and later the sound, the cover turn and the show's timing all
// depend on it.
void CardsRewardItem::Initialize(std::int32_t amount, std::shared_ptr<DataContainers::CardServerData> card,
                                 bool alreadyAdded) {
    _cardServerData = std::move(card);
    if (!_cardServerData) {
        return;
    }
    _cardRarity = _cardServerData->Rarity();
    if (auto* view = _cardDataView.Get()) {
        view->SetData(std::shared_ptr<Identified>(_cardServerData));
    }
    if (auto* fill = _cardFillingAnimation.Get()) {
        fill->Initialize(amount, alreadyAdded);
    }
    const std::string name = Localization::GetText(_cardServerData->NameId());
    SetText(_nameText, TryFormatValues(_titleFormat, name, amount).value_or(_titleFormat));
    // The rarity is passed both as its number and as its localized name, so the format can use
    // either. If formatting fails, the raw format is shown.
    SetText(_rarityText, TryFormatValues(_rarityFormat, static_cast<std::int32_t>(_cardRarity),
                                         LocalizationEnumTexts::GetCardRarityStringValue(_cardRarity))
                             .value_or(_rarityFormat));
    const DataContainers::CardViewResources* colours = _rarityResources.get();
    if (Engine::Text* rarity = _rarityText.Get(); rarity && colours) {
        rarity->setColor(colours->GetColorForRarity(_cardRarity));
    }
    // Without the colour resources the texts are still filled, but the particles and glows below
    // stay as they are on the page.
    if (!colours) {
        return;
    }
    SetColor(_cardReveal, colours->CardReveal(_cardRarity));
    if (_cardRarity != DataContainers::CardRarity::Common) {
        SetActive(_cardSparks, true);
        SetColor(_cardSparks, colours->CardSparks(_cardRarity));
    }
    Glow(_cardBackGlow, true, colours->CardBackGlow(_cardRarity));
    // One colour serves both extra glows. Both are switched on for an epic or a legendary card and
    // switched off for the others.
    const Engine::Color epicLegendary = colours->CardBackGlow_EpicLeg(_cardRarity);
    Glow(_cardBackGlow_Epic, IsRich(_cardRarity), epicLegendary);
    Glow(_cardBackGlow_Legendary, IsRich(_cardRarity), epicLegendary);
}

// Builds the id from the rarity, so an epic card plays "tome_turnover_epic". Without a card there
// is no sound.
void CardsRewardItem::PlayRaritySound() {
    if (!_cardServerData) {
        return;
    }
    Sound("tome_turnover_" + Lower(RarityName(_cardRarity)));
}

// The choice of tween must agree with the one ShowRoutine lists in its sequence; otherwise Skip
// would jump the wrong cover to its end.
void CardsRewardItem::RotateCard() {
    if (_cardRarity == DataContainers::CardRarity::Legendary) {
        PlayParticles(_legendaryCardCharge);
        Tween("RotateLegendaryCover");
    } else {
        Tween("RotateCover");
    }
}

Engine::Task<> CardsRewardItem::ShowRoutine() {
    const bool rich = IsRich(_cardRarity);
    const bool legendary = _cardRarity == DataContainers::CardRarity::Legendary;
    Reset({"MoveCard", "MoveCover", "AppearCover", "RotateCover", "RotateLegendaryCover", "RotateCard", "MoveContent",
           "AppearContent", "CardBackEpicLegRotate", "CardBackEpicLegendaryGlow", "ScalingCover", "ReadyToUpgrade"});
    // These three run endlessly and are left out of the sequence below, since a loop has no end
    // for Skip to jump to; they go on after a skip.
    Loop("CardBackGlow");
    Loop("CardBackEpicLegRotate");
    Loop("CardBackEpicLegendaryGlow");
    BuildSequence({"MoveCard", "Appear", "MoveCover", "AppearCover", "ScalingCover",
                   legendary ? "RotateLegendaryCover" : "RotateCover", "RotateCard", "MoveCard1", "MoveContent",
                   "AppearContent"});
    // Rich cards sound at once, announcing the rarity while the cover is still closed. The others
    // wait until the cover has turned, 0.7 s later.
    if (rich) {
        PlayRaritySound();
    }
    for (const char* id : {"MoveCard", "Appear", "MoveCover", "AppearCover", "ScalingCover"}) {
        Tween(id);
    }
    co_await Engine::WaitForSeconds(AppearTime);
    RotateCard();
    co_await Engine::WaitForSeconds(CoverTurnTime);
    if (!rich) {
        PlayRaritySound();
    }
    PlayParticles(_cardReveal);
    Tween("RotateCard");
    co_await Engine::WaitForSeconds(MoveTime);
    Tween("MoveCard1");
    co_await Engine::WaitForSeconds(MoveTime);
    Tween("MoveContent");
    Tween("AppearContent");
    co_await Engine::WaitForSeconds(ContentTime);
    PlayParticles(_cardSparks);
    // Raised only once the content is in. Skip raises it too, so listeners also hear of a
    // legendary card whose show was cut short.
    if (legendary) {
        OnLegendaryCardAppeared.Invoke();
    }
    if (auto* fill = _cardFillingAnimation.Get()) {
        fill->PlayAnimation();
    }
    // The filling animation is started but not awaited; this pause keeps the show pending
    // meanwhile, and a Skip can still end it.
    co_await Engine::WaitForSeconds(CardPause);
}

// Previews the legendary card's steps without Show. Groups run one after another, and tweens
// inside a group start together. With durations of 0.2, 0.3 and 0.25 s in a group, the next one
// starts after 0.3 s.
void CardsRewardItem::TestPlay() {
    static const std::vector<std::vector<std::string>> Groups{{"MoveCard", "MoveCover", "AppearCover"},
                                                             {"RotateLegendaryCover"},
                                                             {"RotateCard"},
                                                             {"MoveCard1"},
                                                             {"MoveContent", "AppearContent"}};
    // An unfinished preview is killed first, or its remaining callbacks would mix with the new
    // ones.
    if (_testPlay) {
        _testPlay->Kill();
    }
    Reset({"MoveCard", "MoveCover", "AppearCover", "RotateLegendaryCover", "RotateCard", "MoveCard1", "MoveContent",
           "AppearContent"});
    auto preview = Engine::Tweens::NewSequence();
    const Engine::Ref<CardsRewardItem> self(this);
    for (const auto& group : Groups) {
        float longest = 0.0F;
        for (const std::string& id : group) {
            for (const auto& animation : _tweenController ? _tweenController->m_Animations
                                                          : std::vector<TweenController::Animation>{}) {
                // An id without a matching animation or tweener adds nothing, so a group made only
                // of such ids gets an interval of 0.
                if (animation.Id == id && animation.Tweener) {
                    longest = std::max(longest, animation.Tweener->m_DurationValue);
                }
            }
        }
        // Runs long after the loop has moved on, so the group is copied, and the page is held by a
        // Ref that is checked before use.
        preview->AppendCallback([self, group] {
            if (CardsRewardItem* live = self.Get()) {
                for (const std::string& id : group) {
                    live->Tween(id);
                }
            }
        });
        preview->AppendInterval(longest);
    }
    // Kept so that the next TestPlay or OnDestroy can kill it.
    _testPlay = preview;
}

void CardsRewardItem::OnDestroy() {
    if (_testPlay) {
        _testPlay->Kill();
    }
}

// The base class stops the routine first; what follows then sets by hand what the routine would
// have reached: a visible card, a finished filling and, for a legendary card, no more charge and
// the event raised.
void CardsRewardItem::Skip() {
    BaseRewardItem::Skip();
    if (_cardDataView) {
        _cardDataView->gameObject().SetActive(true);
    }
    if (auto* fill = _cardFillingAnimation.Get()) {
        fill->Skip();
    }
    if (_cardRarity == DataContainers::CardRarity::Legendary) {
        // The charge particles are started only by a legendary card's cover turn, and the stopped
        // routine no longer governs them.
        if (Engine::ParticleSystem* charge = _legendaryCardCharge.Get()) {
            charge->Stop();
        }
        OnLegendaryCardAppeared.Invoke();
    }
}

// With a counter the label starts at 0 and the results page later counts it up to the value.
// Without one the final value is written at once.
void ResultCurrencyItem::Initialize(std::int32_t value) {
    _value = value;
    if (FromToIntegerText* counter = _counter.Get()) {
        counter->_format = _format;
        counter->From = 0;
        counter->To = value;
        counter->Progress = 0.0F;
        counter->Refresh();
        return;
    }
    SetText(_countLabel, Formatted(_format, value));
}

void CardEffectsView::Awake() {
    _tweenController = gameObject().GetComponent<TweenController>();
}

void CardEffectsView::SetBackGlowColor(const Engine::Color& color) {
    Glow(_cardBackGlow, true, color);
}

void CardEffectsView::EnableCardsSparks(const Engine::Color& color) {
    SetColor(_cardSparks, color);
    PlayParticles(_cardSparks);
}

void CardEffectsView::EnableEpicLegendary(const Engine::Color& epic, const Engine::Color& legendary) {
    Glow(_cardBackGlow_Epic, true, epic);
    Glow(_cardBackGlow_Legendary, true, legendary);
}

// Records the id even if the controller lacks it, then loops the tween back and forth without end.
void CardEffectsView::Play(const std::string& tweenId) {
    _played.push_back(tweenId);
    if (!HoldsTween(_tweenController, tweenId)) {
        return;
    }
    if (auto tween = _tweenController->Play(tweenId)) {
        tween->SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void CardEffectsPresenter::Initialize(ICardEffectsView* view,
                                      std::shared_ptr<const DataContainers::CardViewResources> resources) {
    _view = view;
    _resources = std::move(resources);
}

DataContainers::CardRarity CardEffectsPresenter::Show(const DataContainers::CardServerData& card) {
    // A view given through Initialize takes precedence; the component on this object is looked up
    // only when none is set.
    if (!_view) {
        _view = gameObject().GetComponent<CardEffectsView>();
    }
    const DataContainers::CardRarity stopped = SetUp(card.Rarity());
    if (_view) {
        for (const char* id : {"CardBackGlow", "CardBackEpicLegRotate", "CardBackEpicLegendaryGlow"}) {
            _view->Play(id);
        }
    }
    return stopped;
}

// Effects add up with rarity: a common card gets the back glow alone, a rare one also sparks, and
// higher ones also the two extra glows. The return value is the rarity passed in on every path,
// including the one where view or resources are missing.
DataContainers::CardRarity CardEffectsPresenter::SetUp(DataContainers::CardRarity rarity) {
    if (!_view || !_resources) {
        return rarity;
    }
    _view->SetBackGlowColor(_resources->CardBackGlow(rarity));
    if (rarity == DataContainers::CardRarity::Common) {
        return rarity;
    }
    _view->EnableCardsSparks(_resources->CardSparks(rarity));
    if (rarity == DataContainers::CardRarity::Rare) {
        return rarity;
    }
    const Engine::Color glow = _resources->CardBackGlow_EpicLeg(rarity);
    _view->EnableEpicLegendary(glow, glow);
    return rarity;
}

bool UpgradeReadyView::Show() {
    SetShown(true);
    return true;
}

bool UpgradeReadyView::Hide() {
    SetShown(false);
    return true;
}

void UpgradeReadyView::SetShown(bool shown) {
    SetActive(_holder, shown);
    if (_upgradeArrow) {
        _upgradeArrow->gameObject().SetActive(shown);
    }
    // Update moves the arrow only while this is set, and IsUpgradeReady relies on it through
    // IsPlaying.
    _playing = shown;
}

void UpgradeReadyView::Update() {
    Engine::RectTransform* arrow = _upgradeArrow.Get();
    if (!_playing || !arrow) {
        return;
    }
    // Shifts the sine from -1..1 to 0..1 before scaling. With an offset of 10 the arrow swings
    // between 0 and 10 above its start height, passing 5 when the sine is 0. Adding to the fixed
    // start height rather than the current position keeps it from drifting.
    const float lift = (std::sin(Engine::Time::time() * _speed) + 1.0F) * 0.5F * _upgradeArrowOffset;
    arrow->setAnchoredPosition({arrow->anchoredPosition().x, _upgradeArrowStartY + lift});
}

// The view is looked up on first use and then kept; while none is found, each call searches again.
IUpgradeReadyView* UpgradeReadyPresenter::View() {
    if (!_view) {
        _view = gameObject().GetComponent<UpgradeReadyView>();
    }
    return _view;
}

// False means that there was no view to act on, as the view itself reports true.
bool UpgradeReadyPresenter::Show() {
    IUpgradeReadyView* view = View();
    return view && view->Show();
}

bool UpgradeReadyPresenter::Hide() {
    IUpgradeReadyView* view = View();
    return view && view->Hide();
}

// Marks a card as new or as ready to upgrade, never both. A missing record is logged and the entry
// stays unfilled.
void ResultCardItem::Initialize(std::int32_t count, std::shared_ptr<DataContainers::CardServerData> card) {
    _card = std::move(card);
    if (!_card) {
        KLogger::LogException(std::runtime_error("[RESULT_CARD_ITEM] CardServerData is null"));
        return;
    }
    if (auto* view = _itemView.Get()) {
        view->SetData(std::shared_ptr<Identified>(_card));
    }
    SetText(_countLabel, Formatted(_format, count));
    auto profile = Profile::Current();
    // Without a profile the card counts as not owned and is shown as new. Owned therefore implies
    // a profile, which lets the upgrade branch use it unchecked.
    const bool owned = profile && profile->GetCard(_card->Id) != nullptr;
    if (!owned) {
        SetActive(_isNewContent, true);
        if (auto* effects = _cardEffectsPresenter.Get()) {
            effects->Show(*_card);
        }
    } else if (profile->IsCanCardUpgrade(_card->Id, count)) {
        if (auto* upgrade = _upgradeReadyPresenter.Get()) {
            upgrade->Show();
        }
    }
}

// Reads the mark's active state instead of a stored flag. Initialize only switches the mark on, so
// the template has to start with it off.
bool ResultCardItem::IsNew() const {
    return _isNewContent.Get() && _isNewContent.Get()->activeSelf();
}

bool ResultCardItem::IsUpgradeReady() const {
    UpgradeReadyPresenter* presenter = _upgradeReadyPresenter.Get();
    auto* view = presenter ? presenter->GetComponent<UpgradeReadyView>() : nullptr;
    return view && view->IsPlaying();
}

void ResultRewardPositions::Awake() {
    _tweenController = gameObject().GetComponent<TweenController>();
}

// Returns null when the controller has no such tween; the results page then shows its entries
// without waiting.
std::shared_ptr<Engine::Tween> ResultRewardPositions::Appear() {
    _played.emplace_back("Appear");
    return HoldsTween(_tweenController, "Appear") ? _tweenController->Play("Appear") : nullptr;
}

void ResultRewardPositions::ShowAtOnce() {
    if (Engine::CanvasGroup* group = gameObject().GetComponent<Engine::CanvasGroup>()) {
        // The fade is killed before the opacity is set, or it would go on overwriting it.
        Engine::Tweens::Kill(group);
        group->setAlpha(1.0F);
    }
}

void ResultRewardPositions::SetTransforms(const std::vector<Engine::Transform*>& entries) {
    if (_transforms.empty()) {
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Slots are reused in turn when entries outnumber them. With 5 slots, entry 5 takes slot 0
        // shifted by one overflow step, entry 6 takes slot 1 with the same shift, and entry 10
        // takes slot 0 shifted by two.
        Engine::Transform* slot = _transforms.at(i % _transforms.size()).Get();
        Engine::Transform* entry = entries.at(i);
        if (!slot || !entry) {
            continue;
        }
        // An entry past the slots still shows, with the layout, rather than staying where it was made.
        const auto steps = static_cast<float>(i / _transforms.size());
        // The parent is changed before the position, because the slot's local position has meaning
        // only under the slot's own parent.
        entry->SetParent(slot->parent(), false);
        entry->setLocalPosition(slot->localPosition() + _overflowStep * steps);
        entry->SetSiblingIndex(slot->GetSiblingIndex());
    }
}

// Orders from the highest rarity down, with a missing record ranked as -1. The comparison must
// stay strict, since sorting requires that equal elements compare false.
bool ResultRewardItem::CardRaritySort(const std::shared_ptr<DataContainers::CardServerData>& a,
                                      const std::shared_ptr<DataContainers::CardServerData>& b) {
    const int left = a ? static_cast<int>(a->Rarity()) : -1;
    const int right = b ? static_cast<int>(b->Rarity()) : -1;
    return left > right;
}

// Entries are created in a fixed order, gems, gold, then cards by falling rarity, and this order
// decides which slot each one takes. Currencies with no amount get no entry.
void ResultRewardItem::Initialize(const Models::ChestModel& chest, TomeController* tomeController) {
    _tomeController = tomeController;
    std::vector<Engine::Transform*> views;
    auto add = [this, &views](const std::string& path) -> Engine::GameObject* {
        Engine::GameObject* entry = Engine::Object::Instantiate(path, &transform(), false);
        // A template that cannot be created adds to neither list, so the layout is chosen by the
        // entries that really exist.
        if (entry) {
            _entries.emplace_back(entry);
            views.push_back(&entry->transform());
        }
        return entry;
    };
    if (chest.HardCurrencyAmount > 0) {
        if (Engine::GameObject* entry = add(_gemItemTemplate)) {
            if (auto* item = entry->GetComponent<ResultCurrencyItem>()) {
                item->Initialize(chest.HardCurrencyAmount);
            }
        }
    }
    if (chest.SoftCurrencyAmount > 0) {
        if (Engine::GameObject* entry = add(_goldItemTemplate)) {
            if (auto* item = entry->GetComponent<ResultCurrencyItem>()) {
                item->Initialize(chest.SoftCurrencyAmount);
            }
        }
    }
    struct Card {
        std::shared_ptr<DataContainers::CardServerData> Record;
        std::int32_t Count = 0;
    };
    std::vector<Card> cards;
    for (const auto& card : chest.Cards()) {
        if (card) {
            // A null record is kept here: the sort puts it behind the others and its entry logs
            // it.
            cards.push_back({RegistryData::GetDataById<DataContainers::CardServerData>(card->Id), card->Count});
        }
    }
    // The sort is stable, so cards of equal rarity keep the chest's order.
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card& a, const Card& b) { return CardRaritySort(a.Record, b.Record); });
    for (const Card& card : cards) {
        if (Engine::GameObject* entry = add(_cardItemTemplate)) {
            if (auto* item = entry->GetComponent<ResultCardItem>()) {
                item->Initialize(card.Count, card.Record);
            }
        }
    }
    if (_resultRewardPositions.empty()) {
        return;
    }
    // More entries than layouts take the largest one.
    const std::size_t wanted = views.empty() ? 0 : views.size() - 1;
    // The layout at index n - 1 is meant for n entries: 3 entries use index 2, while 8 entries
    // with 5 layouts use index 4. The early return above guarantees at least one layout, so the
    // subtraction cannot wrap.
    _layoutIndex = std::min(wanted, _resultRewardPositions.size() - 1);
    _currentRewardPositions = _resultRewardPositions[_layoutIndex];
    if (ResultRewardPositions* layout = _currentRewardPositions.Get()) {
        layout->SetTransforms(views);
    }
}

Engine::Task<> ResultRewardItem::ShowRoutine() {
    OnResultsWindowAppeared.Invoke();
    ResultRewardPositions* layout = _currentRewardPositions.Get();
    // Large layouts first let the tome move and wait for it; the pause is kept even when there is
    // no tome controller.
    if (layout && layout->TransformCount() >= MovingLayoutSlots) {
        if (_tomeController) {
            _tomeController->Play("Moving");
        }
        co_await Engine::WaitForSeconds(MovingPause);
    }
    std::shared_ptr<Engine::Tween> appear = layout ? layout->Appear() : nullptr;
    // The gems and gold count up while the entries appear.
    for (const auto& entry : _entries) {
        auto* item = entry.Get() ? entry.Get()->GetComponent<ResultCurrencyItem>() : nullptr;
        if (FromToIntegerText* counter = item ? item->_counter.Get() : nullptr) {
            // Counting lasts as long as the appearance, so both end together, and takes no time
            // without one. The tweens are kept so that Skip and OnDestroy can kill them.
            _counting.push_back(counter->CountUp(appear ? appear->Duration() : 0.0F));
        }
    }
    if (appear) {
        // An inactive tween also ends the wait, because one that was killed might never report
        // completion.
        Engine::WaitUntil appeared([appear] { return appear->IsComplete() || !appear->IsActive(); });
        co_await appeared;
    }
}

void ResultRewardItem::Skip() {
    BaseRewardItem::Skip();
    // The appearance tween is not part of a sequence on this page, so the base Skip does not
    // finish it and the layout is made fully visible here.
    if (ResultRewardPositions* layout = _currentRewardPositions.Get()) {
        layout->ShowAtOnce();
    }
    // Killed before the counters are set to their end, or a running tween would pull the progress
    // back.
    for (const auto& counting : _counting) {
        counting->Kill();
    }
    _counting.clear();
    // Goes through the entries rather than the stored tweens, because a skip during the tome's
    // move comes before any counting has started.
    for (const auto& entry : _entries) {
        auto* item = entry.Get() ? entry.Get()->GetComponent<ResultCurrencyItem>() : nullptr;
        if (FromToIntegerText* counter = item ? item->_counter.Get() : nullptr) {
            counter->Progress = 1.0F;
            counter->Refresh();
        }
    }
}

void ResultRewardItem::OnDestroy() {
    for (const auto& counting : _counting) {
        counting->Kill();
    }
}

// Moves only Progress, from 0 to 1; the label changes at the next Refresh. If the counter is
// destroyed meanwhile, the getter reports 1, the end value, and the setter does nothing.
std::shared_ptr<Engine::Tween> FromToIntegerText::CountUp(float duration) {
    Progress = 0.0F;
    const Engine::Ref<FromToIntegerText> self(this);
    auto tween = Engine::Tweens::To([self] { return self.Get() ? self.Get()->Progress : 1.0F; },
                                    [self](float value) {
                                        if (FromToIntegerText* live = self.Get()) {
                                            live->Progress = value;
                                        }
                                    },
                                    1.0F, duration);
    tween->SetEase(Engine::Ease::Linear);
    return tween;
}

void FromToIntegerText::Refresh() {
    Progress = std::clamp(Progress, 0.0F, 1.0F);
    // Rounds to the nearest whole number, halves going to the even one in the default rounding
    // mode: from 0 to 5 at progress 0.5 gives 2.5, shown as 2. Progress was clamped above, so the
    // value stays between From and To.
    const auto value =
        static_cast<std::int32_t>(std::nearbyint(static_cast<float>(From) + static_cast<float>(To - From) * Progress));
    const std::string text = SecondParam.empty() ? TryFormatValues(_format, value).value_or(_format)
                                                 : TryFormatValues(_format, value, SecondParam).value_or(_format);
    SetText(_text, text);
    // Listeners are told only when the displayed number changes, not on each refresh. The first
    // refresh notifies in any case, since no last value exists yet.
    if (!_lastValue || *_lastValue != value) {
        ValueChanged.Invoke(value);
    }
    _lastValue = value;
}

} // namespace VT::MainMenu::Lootbox
