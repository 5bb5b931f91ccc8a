#pragma once

// The profile window's history tab: the player's own last matches in pages, each entry opening the match
// details window.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class PointerEventData;
class Text;
class Transform;
} // namespace Engine

namespace VT {
class ProfileModel;
class ScrollRectEx;
namespace DataContainers {
class MapViewData;
}
namespace Models {
class MatchHistoryModel;
class PlayerReportModel;
} // namespace Models
} // namespace VT

namespace VT::Shell {
class LoadingAnimation;
}

namespace VT::MainMenuClasses::View::ProfileWindowClasses {

class ProfileMatchHistoryItem : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const std::shared_ptr<const Models::MatchHistoryModel>&)> Clicked;

    // Index = place; the first is also the win text, the last the loss text.
    std::vector<Engine::Ref<Engine::Text>> _placeTexts;
    std::string _placeTextFormat = "<size=70>{0}<size=45>{1}";
    Engine::Ref<Engine::Text> _deathMatchText;
    Engine::Ref<Engine::Text> _teamBattleText;
    Engine::Ref<Engine::Text> _duelModeText;
    Engine::Ref<Engine::Image> _damageIcon;
    Engine::Ref<Engine::Image> _amuletIcon;
    std::string _winTextKey = "UI_PROFILE_HISTORY_TXT_WIN";
    std::string _loseTextKey = "UI_PROFILE_HISTORY_TXT_LOSE";
    Engine::Ref<Engine::Text> _dateText;
    Engine::Ref<Engine::Text> _mapText;
    Engine::Ref<Engine::Text> _damageText;
    Engine::Ref<Engine::Text> _amuletText;
    Engine::Ref<Engine::Text> _ratingText;
    Engine::Ref<Engine::GameObject> _ratingField;
    Engine::Ref<Engine::Button> _matchHistoryButton;
    std::shared_ptr<const DataContainers::MapViewData> _mapViewData;

    void SetHistory(const std::string& mainPlayer, std::shared_ptr<const Models::MatchHistoryModel> match);
    void PanelClicked();
    const std::shared_ptr<const Models::MatchHistoryModel>& Match() const { return _matchHistoryModel; }

private:
    void SetTeamModePlacement(const Models::PlayerReportModel& report, const Models::MatchHistoryModel& match);
    void SetDuelModePlacement(const Models::PlayerReportModel& report);
    void SetDeathmatchPlacement(const Models::PlayerReportModel& report);
    void EnableAmuletComponents();
    void EnableDamageComponents();
    void EnableModeLabel(const Engine::Ref<Engine::Text>& label);
    void ShowResult(bool won);

    std::shared_ptr<const Models::MatchHistoryModel> _matchHistoryModel;
};

class ProfileMatchHistory : public Engine::MonoBehaviour {
public:
    static constexpr std::int32_t MATCH_HISTORY_PACK_COUNT = 30;

    Engine::Ref<Engine::Transform> _matchHistoryItemsHolder;
    Engine::Ref<ScrollRectEx> _matchHistoryScrollRect;
    // Makes an entry under the holder (the copy of the entry template).
    std::function<ProfileMatchHistoryItem*(Engine::Transform& holder)> _matchHistoryItemTemplate;
    Engine::Ref<Shell::LoadingAnimation> _loading;
    Engine::Ref<Shell::LoadingAnimation> _scrollLoadingItem;
    Engine::Ref<Engine::GameObject> _failedGameObj;
    Engine::Ref<Engine::GameObject> _noMatchesGameObj;
    Engine::Ref<Engine::Button> _reconnectBtn;

    void Enable(std::shared_ptr<ProfileModel> profile);
    void Disable();
    void LoadMatchHistory();
    void ScrollToStart();
    static void MatchHistoryItemClicked(const std::shared_ptr<const Models::MatchHistoryModel>& match);
    // Developer fillers: a page of made-up matches of the player, deathmatches or duels, as if the backend sent it.
    void AddTestDeathMatchHistory();
    void AddTestDuelHistory();

    const std::vector<Engine::Ref<ProfileMatchHistoryItem>>& Items() const { return _items; }
    bool ShouldLoadMore() const { return _shouldLoadMore; }

protected:
    void OnDestroy() override;

private:
    void SetObservedProfile(std::shared_ptr<ProfileModel> profile);
    void OnEndDrag(Engine::PointerEventData& eventData);
    void OnMatchHistoryRecieved(const std::vector<std::shared_ptr<Models::MatchHistoryModel>>& list);
    void SetActiveLoading(bool value);
    void Clear();
    Engine::Task<> AddTestHistory(bool duel);

    std::shared_ptr<ProfileModel> _observedProfile;
    std::vector<Engine::Ref<ProfileMatchHistoryItem>> _items;
    bool _shouldLoadMore = false;
    bool _handlersAdded = false;
    // An answer to a request made for an earlier binding is dropped.
    std::uint64_t _binding = 0;
};

// A vertical list filling `panel`: its content stacks the entries from the top and grows with them, so pulling
// past the last one is seen.
ScrollRectEx& AddTopDownScrollList(Engine::GameObject& panel, const char* name);

// A spinner under `parent` that shows itself only while it turns.
Shell::LoadingAnimation& AddPanelSpinner(Engine::GameObject& parent, const char* name);
// The text of a list's empty or failed state, in the player's language.
void AddStateLabel(Engine::GameObject& state, const char* key);

// The history tab's content under `panel`: the scrolling list, its spinners, the failure and no-match notes.
ProfileMatchHistory& AddMatchHistoryList(Engine::GameObject& panel);

} // namespace VT::MainMenuClasses::View::ProfileWindowClasses
