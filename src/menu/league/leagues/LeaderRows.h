#pragma once

// The leaderboard's recycled list and its rows.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/Delegate.h"
#include "menu/league/leagues/LeadersWindow.h"
#include "menu/shell/widgets/InfinityScrollViews.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace VT::MainMenu {

class InfinityLeadersScrollView;
class LeaderItem;

class InfinityLeaderItem : public InfinityItem<InfinityLeadersScrollView, InfinityLeaderData> {
public:
    using List = InfinityLeadersScrollView;
};

// A board as a long list of recycled rows.
class InfinityLeadersScrollView : public InfinityScrollView<InfinityLeaderData, InfinityLeaderItem> {
public:
    // The user ids of the rows now on screen (a list reused by every call).
    const std::vector<std::string>& GetVisiblePlayerIds();
    // Has the row showing the player bind itself again.
    void Reload(const std::string& userId);
};

// The change of place since the last snapshot.
class PlaceProgressView : public Engine::MonoBehaviour {
public:
    Engine::Ref<Engine::GameObject> _up;
    Engine::Ref<Engine::Text> _upText;
    Engine::Ref<Engine::GameObject> _down;
    Engine::Ref<Engine::Text> _downText;
    Engine::Ref<Engine::GameObject> _neutral;

    void SetPlaceProgress(std::int32_t delta);
};

// One leaderboard row: place, avatar, name, level, emblem, score and place change.
class LeaderItem : public InfinityLeaderItem {
public:
    enum class LeaderViewType : std::int32_t { CurrentPlayer = 0, First = 1, Second = 2, Third = 3, Default = 4 };

    Engine::Ref<Engine::Image> _placeImage;
    Engine::Ref<Engine::Image> _avatarImage;
    Engine::Ref<Engine::Image> _backgroundImage;
    Engine::Ref<Engine::Text> _placeText;
    Engine::Ref<Engine::Text> _notRankedText;
    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Text> _nameText;
    Engine::Ref<Engine::Text> _ratingText;
    std::string _ratingTextFormat = "{0}";
    Engine::Ref<UILeagueIcon> _league;
    Engine::Ref<Engine::Button> _addBtn;
    Engine::Ref<Engine::Button> _itemBtn;
    Engine::Ref<Engine::GameObject> _leaderFrame;
    std::shared_ptr<Engine::Sprite> _selfBG, _defaultBG, _firstBG, _secondBG, _thirdBG;
    std::shared_ptr<Engine::Sprite> _place_1, _place_2, _place_3, _place_4;
    Engine::Color _defaultItemColor = Engine::Color::white;
    Engine::Color _selfItemColor = Engine::Color::white;

    const std::optional<InfinityLeaderData>& LeaderData() const { return _leaderData; }

    void Reload(List& list, int index, const InfinityLeaderData* data) override;
    void SetData(const InfinityLeaderData& data);
    // The not-ranked row of the current player.
    void SetData(const ProfileModel& profile);
    void SetPlace(std::int32_t place);
    void SetRank(std::int32_t rank);
    void NotRanked();
    void Self();
    void AddFriend();
    void ItemPressed();
    void SetInfoButtonActive(bool active);
    void SetAddFriendBtnActive(bool active);
    void SetAddFriendBtnInteractable(bool interactable);

    static LeaderViewType ViewTypeOfPlace(std::int32_t place);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetBackground(LeaderViewType type);
    void SetPlacePicture(std::int32_t place);
    bool IsCurrentPlayer(const InfinityLeaderData& data) const;
    void SetTextOf(Engine::Text* text, const std::string& value);

    std::optional<InfinityLeaderData> _leaderData;
    Engine::Delegate<void()> _addListener{this, &LeaderItem::AddFriend};
    Engine::Delegate<void()> _itemListener{this, &LeaderItem::ItemPressed};
};

} // namespace VT::MainMenu
