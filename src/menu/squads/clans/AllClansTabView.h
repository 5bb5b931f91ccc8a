#pragma once

// The guild window's clan search: a name fragment, a minimum rating and a region narrow the backend's clans,
// listed as recycled rows whose info button opens the clan's information window.

#include "core/observables/ObservableField.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "menu/shell/widgets/InfinityScrollViews.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class InputField;
class Text;
} // namespace Engine

namespace VT::DataContainers {
class RegionsListData;
}

namespace VT::MainMenu::Clans {
class AllClansTabModel;
class LeftRightInput;
} // namespace VT::MainMenu::Clans

namespace VT {

// Says that a search found no clan.
class ClansNotFoundItem : public Engine::MonoBehaviour {
public:
    static constexpr const char* GUILD_IS_NOT_FOUND_LOCALE_KEY = "UI_SOCIAL_ALLGUILDS_GUILD_IS_NOT_FOUND";
    Engine::Ref<Engine::Text> _name;

protected:
    void Awake() override;
};

} // namespace VT

namespace VT::MainMenuClasses::View::SocialWindowClasses {

// One listed clan, following the clan's changes while it shows.
class ClanShortInfoItem : public InfinityClanInfoItem {
public:
    Engine::Ref<Engine::Text> _name;
    Engine::Ref<Engine::Text> _score;
    Engine::Ref<Engine::Text> _members;
    Engine::Ref<Engine::Text> _region;
    Engine::Ref<Engine::Image> _avatar;
    Engine::Ref<Engine::Button> _infoButton;
    // Filled with the member count and the member limit.
    std::string _clanCountFormat;
    std::shared_ptr<Models::ClanInfoModel> ClanInfo;

    void Reload(List& list, int index, const std::shared_ptr<Models::ClanInfoModel>* data) override;
    void SetClanInfo(std::shared_ptr<Models::ClanInfoModel> data);
    void ClanInfoChangedHandler(const Models::ClanInfoModel& info);
    void InfoButtonClickHandler();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Follow(bool on);

    std::shared_ptr<Models::ClanInfoModel> _followed;
};

class AllClansTabView : public Engine::MonoBehaviour {
public:
    static constexpr std::int32_t RatingStep = 500;
    static constexpr std::int32_t RatingCeiling = 50000;
    // What the region is before the player picks one.
    static constexpr const char* NoRegionPicked = "null";

    Engine::Ref<Engine::Button> _selectRegionButton;
    Engine::Ref<Engine::Button> _searchButton;
    Engine::Ref<Engine::Text> _selectedRegionText;
    Engine::Ref<Engine::InputField> _nameInputField;
    Engine::Ref<MainMenu::Clans::LeftRightInput> _leftRightInput;
    Engine::Ref<Engine::GameObject> _clansNotFound;
    Engine::Ref<Engine::GameObject> _loadingIndicator;
    Engine::Ref<InfinityClanInfoScrollView> _infinityClanInfoScrollView;
    // May be absent.
    Engine::Ref<Engine::CanvasGroup> _clanItemsCanvasGroup;
    std::shared_ptr<DataContainers::RegionsListData> _regionsListData;

    using TextField = Nimbra::ObservableField<AllClansTabView, std::string>;
    TextField& SelectedRegionRaw() { return _selectedRegionRawField; }

    std::int32_t Rating() const { return _rating; }
    void Rating(std::int32_t value);
    const std::string& Filter() const { return _filter; }

    void SearchClans();
    void LeftRatingButtonClick();
    void RightRatingButtonClick();
    void OnRatingChanged(std::int32_t newRating);
    void SelectRegionButtonClickHandler();
    void SelectedRegionRawChanged(AllClansTabView* sender, std::string oldValue, std::string newValue);
    void ClanListReceivedHandler(std::optional<std::int32_t> skip, std::optional<std::int32_t> limit,
                                 const std::string& sort, const std::vector<std::shared_ptr<Models::ClanInfoModel>>& clans);
    void SearchingHandler(bool value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    std::int32_t _rating = 0;
    std::string _filter;
    bool _wasFirstSearch = false;
    std::string _selectedRegionRaw = NoRegionPicked;
    TextField _selectedRegionRawField{this, {this, &AllClansTabView::StoreRegion}, {this, &AllClansTabView::ReadRegion}};
    Engine::Ref<MainMenu::Clans::AllClansTabModel> _allClansTabModel;

    void StoreRegion(std::string value) { _selectedRegionRaw = std::move(value); }
    std::string ReadRegion() { return _selectedRegionRaw; }
};

} // namespace VT::MainMenuClasses::View::SocialWindowClasses

namespace VT::MainMenu::Clans {

// The search's form, list and model on the guild window's search page.
MainMenuClasses::View::SocialWindowClasses::AllClansTabView& AddAllClansTab(Engine::GameObject& page);

} // namespace VT::MainMenu::Clans
