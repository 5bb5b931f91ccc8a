#pragma once

// The card information window: a swipeable strip of card cells (face, texts, level, stats, the upgrade button and
// the use button), opened for a card of the local player or of anyone else, and the upgrade flow that starts from
// a cell.

#include "core/observables/ObservableField.h"
#include "data/records/CardServerData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/shell/RegisteringPanelController.h"
#include "menu/shell/widgets/CustomScrollView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace Engine

namespace VT::DataContainers {
class CardViewResources;
}

namespace VT {
class ProfileModel;
class CustomScrollPositionController;
namespace Models {
class CardModel;
}
namespace Shell {
class IWindowAnimator;
class IStoreWindowPresenter;
} // namespace Shell
namespace Shop {
class ILowCurrencyPresenter;
} // namespace Shop
namespace MainMenuClasses::View::BaseItemClasses {
class ItemDataView;
}
} // namespace VT

namespace VT::MainMenu {

class CardInfoWindow;
class CardInfoScrollViewCell;
class CardBuffsViewController;
class CardInfoCellTabsController;
class CardUpgradeWindow;
class ITutorialSystemAccess;

using CardRecord = std::shared_ptr<DataContainers::CardServerData>;

// One stat row: title, value and the gain of the next level.
class CardInfoStat : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Color _normalColor{1, 1, 1, 1};
    Engine::Color _legendaryColor{1, 0.8F, 0.2F, 1};
    Engine::Color _upgradedColor{0.3F, 1, 0.3F, 1};
    Engine::Ref<Engine::Image> _iconImage;
    Engine::Ref<Engine::Text> _titleText, _valueText, _deltaText;
    std::string _deltaFormat = "+{0}";
    std::shared_ptr<const DataContainers::CardViewResources> _cardViewResources;
    float _minimalPadding = 20;
    float _contentWidth = 200;

    void SetData(DataContainers::CardStats cardStat, bool legendary, const std::string& nameId,
                 const std::optional<std::string>& value, const std::optional<std::string>& delta,
                 const std::shared_ptr<Engine::Sprite>& customSprite = nullptr);
    void Show(float delay);
    void Hide();
    // Title and value share the row in proportion to their widths when both do not fit side by side.
    void UpdateTextLayout();
};

// The pooled stat rows of a cell, in list order.
class CardStatViewController : public Engine::MonoBehaviour {
public:
    static constexpr const char* RowTemplate = "Prefabs/UI/CardInfo/CardInfoStat";

    std::vector<CardInfoStat*> Stats;
    Engine::Ref<Engine::Transform> _statsContainer;
    int _poolSize = 8;

    // Appends one row per entry; callers clear first.
    void Init(const std::vector<DataContainers::CardStatData>& data, bool legendary);
    void Clear();
    std::size_t PooledCount() const { return _statsPool.size(); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    CardInfoStat* Take();
    void Return(CardInfoStat* row);
    std::vector<CardInfoStat*> _statsPool;
};

namespace CardInfoWindowClasses {
// The cell's level, the next level and the ready-to-upgrade marks, following the card's copies.
class CardLevelView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::RectTransform> _levelHolder;
    Engine::Ref<Engine::Text> _cardLevel, _cardUpLevel;
    Engine::Ref<Engine::GameObject> _levelObject, _maxLevelObject;
    std::vector<Engine::Ref<Engine::GameObject>> _levelUpObjects;

    void Init(const CardRecord& card, const ProfileModel* profile);
    void UpdateView();
    void Closing();

protected:
    void OnDestroy() override { Closing(); }

private:
    std::shared_ptr<Models::CardModel> _cardClientData;
    CardRecord _cardServerData;
    std::function<void()> _unsubscribe;
};
} // namespace CardInfoWindowClasses

// "Upgrade gives N experience", shown only while an upgrade is possible.
class CardAddedExperienceView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Text> _upgradeGivesExpText;

    void Init(const CardRecord& card, const ProfileModel* profile);
    void UpdateView();
    void Closing();

protected:
    void OnDestroy() override { Closing(); }

private:
    std::shared_ptr<Models::CardModel> _cardClientData;
    CardRecord _cardServerData;
    std::vector<std::function<void()>> _unsubscribe;
};

// A cell's upgrade button: the gold price, blocked while copies are missing, at the maximum level or while an
// upgrade runs. A lack of gold does not block it.
class UpgradeButtonView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _button;
    Engine::Ref<Engine::Text> _buttonText;
    Engine::Ref<Engine::GameObject> _upgradeButtonBlocker;
    std::string _upgradeButtonTextFormat = "UI_CARDS_INFO_BTN_UPGRADE";

    void Init(const CardRecord& card, const ProfileModel* profile);
    void UpdateView();
    void ForceBlock();
    void ForceUnblock();
    void Closing();
    bool ForceBlocked() const { return _forceBlock; }

protected:
    void OnDestroy() override { Closing(); }

private:
    std::shared_ptr<Models::CardModel> _cardClientData;
    CardRecord _cardServerData;
    std::function<void()> _unsubscribe;
    bool _forceBlock = false;
};

// Sends the upgrade of the stored card and relays the operation's outcomes to whoever combined into them.
class CardUpgradeModelController : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const std::string&, std::int32_t, std::int32_t)> OnUpgradeStart;
    Engine::Event<void(std::int32_t, std::int32_t)> OnNeedGold;
    Engine::Event<void(const std::string&)> OnNeedDuplicate;
    Engine::Event<void(const std::string&, std::int32_t)> OnUpgraded;
    // The tutorial's hand-in; while the hard tutorial runs the request goes there instead of the save queue.
    ITutorialSystemAccess* _tutorialSystem = nullptr;

    void SetCardServerData(CardRecord card) { _cardServerData = std::move(card); }
    const CardRecord& CardServerData() const { return _cardServerData; }
    void Upgrade();

private:
    CardRecord _cardServerData;
};

// The window's frame in the rarity's look: legendary against everything else.
class CardInfoSkinView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _topFrame, _bottomFrame, _background, _frameBack;
    std::vector<Engine::Ref<Engine::Image>> _tabs;
    std::shared_ptr<Engine::Sprite> _topFrameCommon, _bottomFrameCommon, _frameBackCommon, _tabButtonCommon;
    Engine::Color _backgroundCommonColor{1, 1, 1, 1};
    std::shared_ptr<Engine::Sprite> _topFrameLegendary, _bottomFrameLegendary, _frameBackLegendary, _tabButtonLegendary;
    Engine::Color _backgroundLegendaryColor{1, 0.8F, 0.2F, 1};

    void SetData(const CardRecord& card);
    bool Legendary() const { return _legendary; }

private:
    bool _legendary = false;
};

// The local player's level panel; hidden for another player's profile.
class CardInfoProfileView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::CanvasGroup> _profilePanel;
    Engine::Ref<Engine::Text> _levelText, _nicknameText, _experienceText;
    Engine::Ref<Engine::Image> _experienceFillImage, _avatarImage;
    std::string _experienceTextFormat = "{0}/{1}";

    void SetData(const std::shared_ptr<ProfileModel>& profile);
    void UpdateView();
    void ClearData() { _profile.reset(); }

protected:
    // Follows the upgrade ceremony's close, once that window exists, so an upgrade's experience shows after it.
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> FollowCeremony();

    std::shared_ptr<ProfileModel> _profile;
    Engine::Ref<CardUpgradeWindow> _ceremony;
};

class CardInfoScrollView : public CustomScrollView<CardRecord, CardInfoWindow*> {
public:
    Engine::Ref<CustomScrollPositionController> _scrollPositionController;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Event<void()> OnSwipe;

    void ScrollEnabled(bool value);
    void UpdateData(const std::vector<CardRecord>& data, CardInfoWindow* context);
    // Empties the strip with the window's list, when the window hides, and hides every cell.
    void ClearData();
    void UpdateSelection(int selectedCellIndex, float duration);
    void UpdateContent();
    void OnItemSelected(int index);
    void SwipeTo(int from, int to);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> LayOutAfter(float duration);
    CardInfoWindow* _window = nullptr;
};

class CardInfoScrollViewCell : public CustomScrollViewCell<CardRecord, CardInfoWindow*> {
public:
    // The state whose clip places the cell along the strip (offset, scale, fade), scrubbed by the scroll position.
    static constexpr const char* ScrollState = "Scroll";

    Engine::Event<void()> OnUpgradeFailed;
    std::shared_ptr<const DataContainers::CardViewResources> _cardViewResources;
    Engine::Ref<MainMenuClasses::View::BaseItemClasses::ItemDataView> _cardView;
    Engine::Ref<Engine::Image> _screenShotImage, _cardRarityImage, _cardCategoryImage, _cardAimingImage;
    Engine::Ref<Engine::Text> _cardNameText, _cardMottoText, _cardRarityText, _cardCategoryText, _cardAimingText,
        _descriptionText;
    Engine::Ref<Engine::RectTransform> _rarityCategoryAimingHolder, _statsHolder;
    Engine::Ref<CardStatViewController> _upgradingStatsViewController;
    Engine::Ref<Engine::GameObject> _arrowsHolder, _moveRight, _moveLeft, _cardUseButton, _cardUpgradeButton,
        _cardCountObject;
    Engine::Ref<CardInfoWindowClasses::CardLevelView> _cardLevelView;
    Engine::Ref<UpgradeButtonView> _upgradeButtonView;
    Engine::Ref<CardAddedExperienceView> _expView;
    Engine::Ref<CardBuffsViewController> _cardBuffsViewController;
    Engine::Ref<CardInfoCellTabsController> _tabsController;

    void SetContext(CardInfoWindow* context) override;
    void UpdateContent(const CardRecord& data) override;
    void UpdatePosition(float position) override;
    void Init();
    void Clear();
    // Raised when the cell becomes the active one.
    Engine::Event<void()> _onSelected;

    void PrepareToAnimation() { _prepared = true; }
    void StartAnimation() { _prepared = false; }
    void Use();
    void MoveLeft();
    void MoveRight();
    void Upgrade();
    void OnNeedGoldToUpgrade(std::int32_t priceCount, std::int32_t needPriceCount);
    void OnNeedDublicateToUpgrade(const std::string& text);
    void UpgradeStartHandler();
    void OnUpgradeWindowClosed();
    void OnItemSelected(int index);
    void SetTab(const std::string& name);

    const std::shared_ptr<DataContainers::WeaponCardServerData>& Card() const { return _cardServerData; }
    bool Upgrading() const { return _upgrading; }
    bool Prepared() const { return _prepared; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshButtons();
    Engine::Task<> RebuildLayoutsAtEndOfFrame();
    void UpgradeFailed();
    void Unblock();

    bool _prepared = false;
    bool _upgrading = false;
    Engine::Ref<Engine::Animator> _animator;
    // The identifier last given, whether or not the registry has its record.
    std::optional<std::string> _cardId;
    CardInfoWindow* _context = nullptr;
    Engine::Ref<CardInfoWindow> _contextRef;
    std::shared_ptr<DataContainers::WeaponCardServerData> _cardServerData;
};

class CardInfoWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    using InstanceField = Nimbra::ObservableField<CardInfoWindow, CardInfoWindow*>;
    using ActiveCellField = Nimbra::ObservableField<CardInfoWindow, CardInfoScrollViewCell*>;

    static CardInfoWindow* Instance();
    static void Instance(CardInfoWindow* value);
    static InstanceField& InstanceObservation();

    Shop::ILowCurrencyPresenter* _lowCurrencyPresenter = nullptr;
    Shell::IStoreWindowPresenter* _storeWindowPresenter = nullptr;
    Shell::IWindowAnimator* _animator = nullptr;
    Engine::Ref<CardInfoScrollView> _cardInfoScrollView;
    Engine::Ref<Engine::GameObject> _moneyContainer;
    Engine::Ref<CardInfoProfileView> _cardInfoProfileView;
    Engine::Ref<CardInfoSkinView> _cardInfoSkinView;
    Engine::Ref<CardUpgradeModelController> _cardUpgradeModelController;
    float _scrollFromBtnDuration = 0.1F;

    int SelectedIndex = -1;
    bool Opened = false;
    bool Showed = false;
    bool ShowButtons = false;
    bool CanSwipeToRight = false;
    bool CanSwipeToLeft = false;
    bool CanHideWindow = true;
    std::optional<std::string> CurrentTab;
    std::shared_ptr<ProfileModel> Profile;

    Engine::Event<void(int)> OnItemSelectedEvent;
    Engine::Event<void()> OnWindowOpened, OnUpgradeWindowClosed, OnWindowClosed, OnUpgradeStart;
    Engine::Event<void(const std::string&)> OnTabSelected;
    // Scene hooks: the upgrade press and the end of an upgrade, a swipe and a selection while shown.
    Engine::Event<void()> _onUpgradeStart, _onUpgradeButtonPressed, _onCellSelected, _onSwipe;

    bool CanSwipe() const { return _canSwipe; }
    void CanSwipe(bool value);

    void OpenWindow(std::shared_ptr<ProfileModel> profile, const CardRecord& cardServerData, bool showButtons,
                    bool canSwipe);
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void HideWindow(bool forced);
    void OnItemSelected(int index);
    void OnMoveLeftButtonPressed();
    void OnMoveRightButtonPressed();
    void OnUseCardButtonPressed(const CardRecord& data);
    void SetTab(const std::string& name);
    void OpenStoreGold();
    void OpenStoreGems();
    void HandleGoldContainer();
    bool IsOtherPlayerCard() const;
    int DataCount() const;
    const std::vector<CardRecord>& Cards() const { return _cards; }

    void UpgradeCard(const CardRecord& cardToUpgrade);
    void UpgradeStartHandler(const std::string& cardId, std::int32_t level, std::int32_t experience);
    void OnUpgradeEnd(const std::string& cardId, std::int32_t level);
    void OpenCardUpgradeWindow(const std::shared_ptr<DataContainers::WeaponCardServerData>& card, std::int32_t level,
                               std::int32_t experience, std::vector<DataContainers::CardStatData> stats);

    CardInfoScrollViewCell* ActiveCell() const { return _internalActiveCell.Get(); }
    void ActiveCell(CardInfoScrollViewCell* cell);
    ActiveCellField& ActiveCellObservation();

    static std::shared_ptr<DataContainers::WeaponCardServerData> GetCardServerData(const std::string& id);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSwipe();
    void OnActiveCellChanged(CardInfoWindow* sender, CardInfoScrollViewCell* oldCell, CardInfoScrollViewCell* newCell);
    void BuildSwipeList(const CardRecord& card);
    Engine::Task<> ScrollToCard(int index);
    Engine::Task<> WaitUpgradeWindowOpened();

    std::vector<CardRecord> _cards;
    bool _canSwipe = false;
    std::optional<Engine::TaskHandle> _scrollToCard;
    Engine::Ref<CardInfoScrollViewCell> _internalActiveCell;
    std::unique_ptr<ActiveCellField> _internalObservableActiveCell;
};

} // namespace VT::MainMenu
