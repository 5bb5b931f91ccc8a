/*
 * Declares a banner cell, a picker that owns a list of such cells, and the clan form that uses the
 * picker, together with the functions that build the two windows. Clicks travel upward through
 * events: a cell reports its banner id to the picker, and the picker raises an event without
 * arguments on confirmation, after which the form reads the chosen id from it. The form keeps its
 * working values apart from the source values taken in Open, so Open has to come before a request
 * is built.
 */
#pragma once

// The officers' form for a clan's banner, name, motto, minimum rating and access type: it sends only what
// differs from the clan as it was when the form opened, then reloads the player's clan. And the banner picker
// it shares with the clan creation form.

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/services/ClanService.h"
#include "menu/shell/RegisteringPanelController.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Selectable;
class Sprite;
class Text;
} // namespace Engine

namespace VT::MainMenu::Clans {

// One cell of the picker. It holds its sprite and passes clicks on, while the decision about which
// cell is selected stays with the window, which calls SetSelected.
class ClanBannerItem : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Image> _bannerImage;
    Engine::Ref<Engine::Image> _bannerSelectedImage;
    Engine::Ref<Engine::Selectable> _selectable;
    Engine::Event<void(const std::string& bannerId)> OnClick;
    std::shared_ptr<Engine::Sprite> Banner;
    Engine::Event<void()> _onClickEvent;

    // The sprite's name; none without a sprite.
    std::optional<std::string> BannerId() const;
    void SetBanner(std::shared_ptr<Engine::Sprite> banner);
    void SetSelected(bool value);
    void OnClicked();
};

// Knows nothing of who opened it: the caller passes a banner id to Open and subscribes to
// OnConfirmButtonClick, and has to unsubscribe when it no longer wants the choice.
class ClanBannerSelectionWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static ClanBannerSelectionWindow* Instance();

    std::vector<Engine::Ref<ClanBannerItem>> _bannerItemsList;
    // Makes one item under the holder.
    std::function<ClanBannerItem*(Engine::RectTransform& holder)> _bannerItemTemplate;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::RectTransform> _bannerHolder;
    Engine::Ref<Engine::Image> _selectedBannerImage;
    Engine::Ref<Engine::Button> _confirmButton;
    Engine::Event<void()> OnConfirmButtonClick;
    // Has no value until the first click on an item. Listeners of OnConfirmButtonClick should test
    // it before reading.
    std::optional<std::string> SelectedBannerId;
    // The scene's steps behind the animator's show and hide.
    std::function<void()> _onShown;
    std::function<void()> _onHidden;

    void Open(const std::string& sourceBannerId);
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void InitializeBanners();
    void OnClanBannerClicked(const std::string& bannerId);
    void OnConfirmButtonClicked();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Trigger(const char* name);

    static inline Engine::PerWorld<Engine::Ref<ClanBannerSelectionWindow>> _instance;
};

class ClanEditWindow : public Engine::MonoBehaviour, public Shell::IRegisteringWindow {
public:
    static constexpr std::int32_t RATING_DELTA_ABS = 500;
    // Upper bound for the rating buttons. A clan opened with a higher value keeps it until one of
    // those buttons is pressed.
    static constexpr std::int32_t RatingCeiling = 50000;
    // Raw names handed to the region picker; the form title-cases them for its label. The array's
    // size is part of its type, so adding a name means changing the 13 as well.
    static constexpr std::array<const char*, 13> regions = {
        "international", "albania", "australia", "austria", "angola",   "belguim", "botswana",
        "bulgaria",      "bosnia",  "canada",    "cameroon", "wakanda", "uganda"};

    static ClanEditWindow* Instance();

    // The access type buttons take their index modulo this count. The step backwards is written
    // for a count of two.
    const std::int32_t ACCESS_TYPE_COUNT = 2;
    Engine::Ref<Engine::InputField> _newNameText;
    Engine::Ref<Engine::InputField> _newDescriptionText;
    Engine::Ref<Engine::Text> _newRatingText;
    Engine::Ref<Engine::Text> _newAccessTypeText;
    Engine::Ref<Engine::Text> _newLocationText;
    Engine::Ref<Engine::Image> _bannerImage;
    Engine::Ref<Engine::Button> _newRatingAddButton;
    Engine::Ref<Engine::Button> _newRatingSubstractButton;
    Engine::Ref<Engine::Button> _newAccessTypeAddButton;
    Engine::Ref<Engine::Button> _newAccessTypeSubstractButton;
    Engine::Ref<Engine::Button> _clanUpdateButton;
    Engine::Ref<Engine::Button> _regionSelectionButton;
    Engine::Ref<Engine::Button> _bannerSelectionButton;
    Engine::Ref<Engine::Animator> _animator;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::GameObject> _loadingView;
    Engine::Ref<Engine::Text> _guildIDText;
    // Raised at the end of HideWindow, whether the form was closed by its button or after a
    // successful update.
    Engine::Event<void()> OnClose;
    // The scene's steps behind the animator's show and hide.
    std::function<void()> _onShown;
    std::function<void()> _onHidden;

    using IntField = Nimbra::ObservableField<ClanEditWindow, std::int32_t>;
    // Assigning through this field stores the value in _newRating by way of StoreRating and lets
    // subscribers react, which is how the label follows. Writing _newRating directly would bypass
    // them.
    IntField& NewRating() { return _newRatingField; }
    IntField& NewAccessTypeIndex() { return _newAccessTypeIndexField; }
    const std::string& NewLocation() const { return _newLocation; }
    const std::string& NewEmblem() const { return _emblemId; }
    void NewEmblem(const std::string& id);

    void Open(const Models::ClanInfoModel& editClan);
    bool CanBeHided() const override { return true; }
    void HideWindow() override;
    void SendUpdateRequest();
    // Builds the request without sending it or changing the form, so it can be called at any time
    // after Open.
    DataContainers::Transport::UpdateClanRequestParameters GetUpdateRequest() const;
    void ChangeNewRating(std::int32_t delta);
    void OnNewRatingAddButtonPressed() { ChangeNewRating(RATING_DELTA_ABS); }
    void OnNewRatingSubstractButtonPressed() { ChangeNewRating(-RATING_DELTA_ABS); }
    void OnNewAccessTypeAddButtonPressed();
    void OnNewAccessTypeSubstractButtonPressed();
    void OnRegionSelectionButtonPressed();
    void OnBannerSelectionButtonPressed();
    void OnClanBannerSelected();
    void OnNewRatingChanged(ClanEditWindow* sender, std::int32_t oldValue, std::int32_t newValue);
    void OnNewAccessTypeChanged(ClanEditWindow* sender, std::int32_t oldValue, std::int32_t newValue);
    Engine::Task<> SendUpdateRequestTask(DataContainers::Transport::UpdateClanRequestParameters request);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Trigger(const char* name);
    void SetRegion(const std::string& region);
    void Wire(bool on);
    std::string NameField() const;
    std::string DescriptionField() const;

    // The clan as it was at the last Open. These values are the base for the edit flags, so they
    // must not follow the player's changes.
    std::string _sourceEmblem;
    std::string _sourceName;
    std::string _sourceDescription;
    std::int32_t _sourceRating = 0;
    std::string _sourceLocation;
    std::int32_t _sourceAccessTypeIndex = 0;
    std::string _emblemId;
    std::string _newLocation;
    std::int32_t _newRating = 0;
    std::int32_t _newAccessTypeIndex = 0;
    // The fields hold no number of their own here: they are given the form and a store and read
    // pair, and the plain integers above keep the values. Those integers are declared first, so
    // they are initialised before the fields that refer to them.
    IntField _newRatingField{this, {this, &ClanEditWindow::StoreRating}, {this, &ClanEditWindow::ReadRating}};
    IntField _newAccessTypeIndexField{this, {this, &ClanEditWindow::StoreAccessType},
                                      {this, &ClanEditWindow::ReadAccessType}};
    // True while OnClanBannerSelected is attached to the picker. It has to change together with
    // the subscription, or a confirmation could arrive twice or not at all.
    bool _listeningToBanners = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

    void StoreRating(std::int32_t value) { _newRating = value; }
    std::int32_t ReadRating() { return _newRating; }
    void StoreAccessType(std::int32_t value) { _newAccessTypeIndex = value; }
    std::int32_t ReadAccessType() { return _newAccessTypeIndex; }

    static inline Engine::PerWorld<Engine::Ref<ClanEditWindow>> _instance;
};

// The banner picker on the menu's canvas, one item per banner of the game's list.
ClanBannerSelectionWindow& AddClanBannerSelectionWindow(Engine::GameObject& menuCanvas);
// The edit form on the menu's canvas, hidden until the information window's edit button opens it.
ClanEditWindow& AddClanEditWindow(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
