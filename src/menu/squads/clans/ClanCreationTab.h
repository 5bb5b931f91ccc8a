#pragma once

// The guild window's form for founding a clan: name, motto, banner, region, minimum rating and access type,
// and the price. The create button hands the form to the tab model beside it; a shortage of gold offers the
// store's gold and tries again once it is bought.

#include "core/observables/ObservableField.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/Reflect.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace Engine

namespace VT {
class Clan;
}

namespace VT::DataContainers {
class ClanCreationData;
class RegionsListData;
} // namespace VT::DataContainers

namespace VT::Models {
class ClanModel;
}

namespace VT::Shop {
class ILowCurrencyPresenter;
}

namespace VT::MainMenu::Clans {
class ClanCreationTabModel;
}

namespace VT::MainMenuClasses::View::SocialWindowClasses {

class ClanCreationTab : public Engine::MonoBehaviour {
    VT_REFLECTABLE(ClanCreationTab);

public:
    static constexpr const char* Source = "ClanCreationTab";

    static ClanCreationTab* Instance();

    static constexpr std::array<DataContainers::ClanAccessType, 2> AccessTypes = {
        DataContainers::ClanAccessType::Public, DataContainers::ClanAccessType::Private};

    // Set from outside: the store's not-enough-gold dialog.
    Shop::ILowCurrencyPresenter* _lowCurrencyPresenter = nullptr;
    std::int32_t _accessTypeIndex = 0;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Image> _guildBannerImage;
    Engine::Ref<Engine::InputField> _guildNameInputField;
    Engine::Ref<Engine::InputField> _descriptionInputField;
    Engine::Ref<Engine::Button> _clanLocationButton;
    Engine::Ref<Engine::Text> _locationText;
    Engine::Ref<Engine::Text> _ratingMinimumText;
    Engine::Ref<Engine::Text> _accessTypeText;
    Engine::Ref<Engine::GameObject> _spinner;
    Engine::Ref<Engine::Text> _costText;
    std::shared_ptr<DataContainers::RegionsListData> _regionsListData;
    std::shared_ptr<DataContainers::ClanCreationData> _clanCreationData;

    using IntField = Nimbra::ObservableField<ClanCreationTab, std::int32_t>;
    IntField& RatingMinimum() { return _ratingMinimumField; }

    const std::string& BannerId() const { return _bannerId; }
    void BannerId(const std::string& id);
    std::string GuildName() const;
    std::string DescriptionText() const;
    // Neither the name nor the motto is empty or white space.
    bool Valid() const;
    DataContainers::ClanAccessType AccessType() const;
    const std::string& SelectedRegionRaw() const { return _selectedRegionRaw; }
    void SelectedRegionRaw(const std::string& region);

    void OnCreateClanButtonPressed();
    void OnIncreaseMinimumRatingButtonPressed();
    void OnDecreaseMinimumRatingButtonPressed();
    void OnSwitchLeftAccessTypeButtonPressed();
    void OnSwitchRightAccessTypeButtonPressed();
    void OnSelectRegionButtonPressed();
    void OnBrowseIconsButtonPressed();

    void CreationProgressHandler(bool value);
    void NotifyLowCurrency(std::int32_t value);
    void ShowResult(const std::string& textId);
    void OnClanCreationError(std::int32_t errorCode);
    void OnMinimumRatingChanged(ClanCreationTab* sender, std::int32_t oldValue, std::int32_t newValue);
    void OnAccessTypeChanged(ClanCreationTab* sender, const std::string& fieldName,
                             DataContainers::ClanAccessType oldValue, DataContainers::ClanAccessType newValue);
    std::string OnRegionGet() { return _selectedRegionRaw; }
    void OnRegionSet(const std::string& region) { SelectedRegionRaw(region); }
    void OnClanBannerSelected();
    void OnLanguageChange();
    void OnCurrentClanChanged(std::shared_ptr<Models::ClanModel> oldValue, std::shared_ptr<Models::ClanModel> newValue);
    static std::string GetAccessTypeTextValue(DataContainers::ClanAccessType type);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnOpen();
    void OnClose();
    void ShowCost();
    void FollowClan(bool on);
    void ListenToBanners(bool on);
    std::string FirstRegion() const;
    std::int32_t Step() const;

    std::string _bannerId;
    std::string _selectedRegionRaw;
    std::int32_t _ratingMinimum = 0;
    IntField _ratingMinimumField{this, {this, &ClanCreationTab::StoreRating}, {this, &ClanCreationTab::ReadRating}};
    Engine::Ref<MainMenu::Clans::ClanCreationTabModel> _clanCreationTabModel;
    Engine::Ref<Clan> _followedClan;
    bool _listeningToBanners = false;

    void StoreRating(std::int32_t value) { _ratingMinimum = value; }
    std::int32_t ReadRating() { return _ratingMinimum; }

    static inline Engine::PerWorld<Engine::Ref<ClanCreationTab>> _instance;
};

} // namespace VT::MainMenuClasses::View::SocialWindowClasses

namespace VT::MainMenu::Clans {

// The form and its model on the guild window's creation page, with its controls.
MainMenuClasses::View::SocialWindowClasses::ClanCreationTab& AddClanCreationTab(Engine::GameObject& page);
// Hands the creation form the store's gold dialog of the menu canvas, once the store is there.
void OfferGoldToClanCreation(Engine::GameObject& menuCanvas);

} // namespace VT::MainMenu::Clans
