#pragma once

// The logic of the guild window's three tabs, each a component beside its tab view: the clan search, the clan
// creation and the own clan; and the two-button value picker of the search's rating filter.

#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace VT {
class Clan;
class SquadModel;
} // namespace VT

namespace VT::Models {
class ClanInfoModel;
class ClanModel;
} // namespace VT::Models

namespace VT::MainMenu::Clans {

class AllClansTabModel : public Engine::MonoBehaviour {
public:
    using ClanList = std::vector<std::shared_ptr<Models::ClanInfoModel>>;

    // True when a search starts, false when it ends; a search replaced by a newer one never reports its end.
    Engine::Event<void(bool)> OnSearching;
    // Only answers that succeeded, each as it arrives, also those of replaced searches.
    Engine::Event<void(std::optional<std::int32_t> skip, std::optional<std::int32_t> limit, const std::string& sort,
                       const ClanList& clans)>
        OnClansListReceived;

    // A rating of -1 sets no minimum; an empty region searches every region.
    void SearchClans(const std::string& name, std::int32_t rating, const std::string& regionId);

protected:
    void OnDestroy() override;

private:
    Engine::Task<> Search(std::string name, std::int32_t rating, std::string regionId);

    Engine::TaskHandle _searchTask;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class ClanCreationTabModel : public Engine::MonoBehaviour {
public:
    static constexpr const char* NoGoldKey = "UI_SOCIAL_NOTIFY_TXT_NOGOLD";

    Engine::Event<void(bool)> OnCreating;
    // The gold still missing.
    Engine::Event<void(std::int32_t)> OnLowCurrency;
    // The localization key of every other outcome, success included.
    Engine::Event<void(const std::string&)> OnResult;

    // The new clan's settings beyond its name, motto and banner.
    struct Settings {
        std::string Region;
        std::int32_t MinimumRating = 0;
        DataContainers::ClanAccessType AccessType = DataContainers::ClanAccessType::Public;
    };

    // Ignored while a creation runs.
    void CreateClan(const std::string& clanName, const std::string& clanDescription, const std::string& clanBannerId,
                    const Settings& settings);
    // With the default settings.
    void CreateClan(const std::string& clanName, const std::string& clanDescription, const std::string& clanBannerId);

protected:
    void OnDestroy() override;

private:
    Engine::Task<> Create(std::string name, std::string description, std::string bannerId, Settings settings);
    void Result(bool success, const std::string& textKey, std::optional<std::int32_t> value);

    bool _creationInProgress = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// Follows the player's clan while the own-clan tab (this component's object) is active: the visit is recorded
// as the tab opens and the squads of the members are polled.
class ClanTabModel : public Engine::MonoBehaviour {
public:
    using SquadList = std::vector<std::shared_ptr<const SquadModel>>;

    float _updateInterval = 2.0F;

    Engine::Event<void(const SquadList&)> OnSquadListReceived;
    // The new clan's info, null when the player has none.
    Engine::Event<void(const Models::ClanInfoModel*)> OnClanChanged;
    Engine::Event<void()> OnNewClan;
    Engine::Event<void()> OnClanInit;
    Engine::Event<void()> OnClanDisposed;
    Engine::Event<void()> OnClanTabOpened;
    Engine::Event<void()> OnClanTabClosed;

    // The clan controller's current clan; null without one.
    std::shared_ptr<Models::ClanModel> CurrentClan() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The controller replaces its clan on a join or a leave and updates it in place on the clan's pushes:
    // both are a change of the clan.
    void ClanReplaced(std::shared_ptr<Models::ClanModel> previous, std::shared_ptr<Models::ClanModel> clan);
    void InfoUpdated(const Models::ClanInfoModel& info);
    void Follow(std::shared_ptr<Models::ClanModel> clan);
    void ClanChanged(const Models::ClanModel* clan);
    Engine::Task<> Poll();

    Engine::Ref<Clan> _followed;
    std::shared_ptr<Models::ClanModel> _followedClan;
    Engine::TaskHandle _poll;
    std::string _currentClanId;
    std::vector<std::string> _memberIds;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class LeftRightInput : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::Button> _left;
    Engine::Ref<Engine::Button> _right;
    Engine::Ref<Engine::Text> _valueText;

    Engine::Event<void()> OnLeftClick;
    Engine::Event<void()> OnRightClick;

    // Empty without a value text.
    std::string Text() const;
    void Text(const std::string& value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void LeftClicked() { OnLeftClick.Invoke(); }
    void RightClicked() { OnRightClick.Invoke(); }
};

} // namespace VT::MainMenu::Clans
