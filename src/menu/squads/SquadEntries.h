#pragma once

#include "core/util/DateTime.h"
#include "data/messages/ChatTypeHelper.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/reflect/HandlerList.h"
#include "engine/ui/UIEvent.h"
#include "menu/squads/SquadsWindowModel.h"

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
class Text;
} // namespace Engine

class ProfileCardView;

namespace VT::Shell {
class LoadingAnimation;
}
namespace VT::MainMenu {
class UILeagueIcon;
}
namespace VT::MainMenu::Friend::Card {
class PlayerStatus;
}

namespace VT::MainMenuClasses {

// A piece of content switched on (true) or off (false); its listeners are bound where the content is built.
using BoolEvent = Engine::UIEvent<bool>;

} // namespace VT::MainMenuClasses

namespace VT::MainMenuClasses::SquadsWindow {

using Model::SquadsWindowClasses::PlayerStatus;
using Model::SquadsWindowClasses::ShortProfilePtr;
using Model::SquadsWindowClasses::SquadProfilePtr;

// Set-in-the-scene parts that may be missing: a label's text, an object shown or hidden.
void SetLabel(const Engine::Ref<Engine::Text>& label, const std::string& text);
void SetShown(const Engine::Ref<Engine::GameObject>& object, bool shown);

enum class SquadPlayerState : std::int32_t { Empty = 0, NotReady = 1, Ready = 2 };

// Marks a member card's rating as the one team battles count; it holds nothing and does nothing.
class ShowTeamRating : public Engine::MonoBehaviour {};

// Marks the squad window's chat tab; it holds nothing and does nothing.
class SquadsWindowChat : public Engine::MonoBehaviour {};

// The average mana cost of a deck as the member card shows it: the sum over the number of ids (missing cards
// count), to one decimal with halves to even, written without a leading zero or a trailing ".0" ("3.2", "4",
// ".5"); an empty deck has no average and shows nothing.
std::string AverageManaText(std::int32_t manaSum, std::size_t idCount);

// Shows each card of the deck in the card view of its position and returns the sum of their mana costs. A card
// the game data lacks is skipped and its view left as it was; positions past the views are counted only.
std::int32_t ShowDeckCards(const std::vector<Engine::Ref<ProfileCardView>>& views,
                           const std::vector<std::string>& cardIds);

// A member's deck: one small card per deck place, its name and its average mana cost.
class SquadPlayerCardsView : public Engine::MonoBehaviour {
public:
    std::vector<Engine::Ref<ProfileCardView>> _cards;
    Engine::Ref<Engine::Text> _deckNameText;
    Engine::Ref<Engine::Text> _avgManaCount;

    // A card the data lacks leaves its place as it was, though it counts in the average.
    void SetData(const std::vector<std::string>& cardIds, const std::string& deckName);
};

class ISquadPlayerView {
public:
    virtual ~ISquadPlayerView() = default;
    virtual Engine::Event<void()>& OnKickBtnPressed() = 0;
    virtual Engine::Event<void()>& OnAvatarBtnPressed() = 0;
    virtual void SetState(SquadPlayerState state) = 0;
    virtual void SetPlayerStatus(PlayerStatus status) = 0;
    virtual void SetLeader(bool leader) = 0;
    virtual void SetNicknameColor(bool isPlayer) = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void SetLevel(const std::string& level) = 0;
    virtual void SetAvatar(std::shared_ptr<Engine::Sprite> avatar) = 0;
    virtual void SetRating(std::int64_t rating) = 0;
    virtual void SetLeague(std::int32_t leagueNumber, std::int32_t stageId) = 0;
    virtual void SetCardsData(const std::vector<std::string>& cardIds, const std::string& deckName) = 0;
    virtual void SetActiveKickBtn(bool active) = 0;
    virtual void SetActiveDeck(bool showDeck) = 0;
    virtual void SetLoadingAnimation(bool running) = 0;
    virtual void SetTopRank(std::int32_t rank) = 0;
};

// One member card: empty, loading or a member with its readiness, connection, leader mark and deck.
class SquadPlayerView : public Engine::MonoBehaviour, public ISquadPlayerView {
public:
    Engine::Ref<Engine::Text> _playerNameText;
    Engine::Ref<Engine::Text> _playerLevelText;
    Engine::Ref<Engine::Text> _playerRatingText;
    Engine::Ref<Engine::Image> _playerAvatarImage;
    Engine::Color _selfColor = Engine::Color::white;
    Engine::Color _playerColor = Engine::Color::white;
    Engine::Ref<Engine::Button> _kickPlayerButton;
    Engine::Ref<Engine::Button> _avatarButton;
    Engine::Ref<Engine::CanvasGroup> _playerViewCanvasGroup;
    Engine::Ref<Engine::GameObject> _deckView;
    Engine::Ref<Engine::GameObject> _playerView;
    Engine::Ref<Engine::Text> _readyText;
    Engine::Ref<Engine::Text> _notReadyText;
    Engine::Ref<SquadPlayerCardsView> _playerCards;
    Engine::Ref<MainMenu::UILeagueIcon> _leagueIcon;
    Engine::Ref<Shell::LoadingAnimation> _loadingAnim;
    BoolEvent _loadingContent, _playerViewContent, _leaderContent, _emptyContent, _playerContent, _readyContent,
        _notReadyContent, _disconnectedContent;

    Engine::Event<void()>& OnKickBtnPressed() override { return _onKickBtnPressed; }
    Engine::Event<void()>& OnAvatarBtnPressed() override { return _onAvatarBtnPressed; }
    void SetState(SquadPlayerState state) override;
    void SetPlayerStatus(PlayerStatus status) override;
    void SetLeader(bool leader) override { _leaderContent.Invoke(leader); }
    void SetNicknameColor(bool isPlayer) override;
    void SetNickname(const std::string& nickname) override;
    void SetLevel(const std::string& level) override;
    void SetAvatar(std::shared_ptr<Engine::Sprite> avatar) override;
    void SetRating(std::int64_t rating) override;
    void SetLeague(std::int32_t leagueNumber, std::int32_t stageId) override;
    void SetCardsData(const std::vector<std::string>& cardIds, const std::string& deckName) override;
    void SetActiveKickBtn(bool active) override;
    void SetActiveDeck(bool showDeck) override;
    void SetLoadingAnimation(bool running) override;
    void SetTopRank(std::int32_t rank) override;

    bool LoadingAnimationRuns() const { return _loadingAnimationRuns; }
    std::int32_t TopRank() const { return _topRank; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetConnected(bool connected);
    void SetEmpty(bool empty);
    void SetReady(bool ready);

    Engine::Event<void()> _onKickBtnPressed;
    Engine::Event<void()> _onAvatarBtnPressed;
    bool _loadingAnimationRuns = false;
    std::int32_t _topRank = -1;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The look of a place in a full squad: the frame and nickname colours of the squad's first, second … member.
class IFullSquadPlayerView {
public:
    virtual ~IFullSquadPlayerView() = default;
    virtual void UpdateAvatarFrame(std::int32_t place) = 0;
    virtual void UpdateLevelFrame(std::int32_t place) = 0;
    virtual void UpdateNicknameColor(std::int32_t place) = 0;
    virtual void ResetAvatarFrame() = 0;
    virtual void ResetLevelFrame() = 0;
    virtual void ResetNicknameColor() = 0;
};

// Colours by place for a member card or a chat message; a place with no colour of its own leaves the colour as
// it is.
class FullSquadPlayerView : public Engine::MonoBehaviour, public IFullSquadPlayerView {
public:
    std::vector<Engine::Ref<Engine::Image>> _frameImages;
    Engine::Ref<Engine::Image> _levelButtonImage;
    std::vector<Engine::Color> _frameColors;
    Engine::Color _defaultFrameColor = Engine::Color::white;
    Engine::Ref<Engine::Text> _nicknameText;
    std::vector<Engine::Color> _nicknameColors;
    Engine::Color _defaultNicknameColor = Engine::Color::white;

    void UpdateAvatarFrame(std::int32_t place) override;
    void UpdateLevelFrame(std::int32_t place) override;
    void UpdateNicknameColor(std::int32_t place) override;
    void ResetAvatarFrame() override;
    void ResetLevelFrame() override;
    void ResetNicknameColor() override;
};

// A member card's host side: what the squad window and the invitation pop-up give it, passed to its view, and
// its buttons raised with the member's profile.
class SquadPlayerPresenter : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const ShortProfilePtr& profile)> OnKickBtnPressed;
    Engine::Event<void(const ShortProfilePtr& profile)> OnAvatarBtnPressed;
    const std::string& AwaitingProfileId() const { return _awaitingProfileId; }

    void SetAwaitingProfileId(const std::string& id);
    void SetState(SquadPlayerState state) { View().SetState(state); }
    void SetLoadingAnimation(bool running) { View().SetLoadingAnimation(running); }
    void SetData(ShortProfilePtr profile);
    void SetLeader(bool leader) { View().SetLeader(leader); }
    void SetShortProfileData(SquadProfilePtr profile);
    void SerAvatarId(std::int32_t avatarId);
    void SerNickname(const std::string& nickname);
    std::vector<std::string> GetCards() const;
    void SetPlayerStatus(PlayerStatus status) { View().SetPlayerStatus(status); }
    void Clear();
    void SetActiveDeck(bool showDeck) { View().SetActiveDeck(showDeck); }
    // Only a card with colours by place has anything to do.
    void SetPosition(std::int32_t place, bool squadIsFull);
    void SetTopRank(std::int32_t rank) { View().SetTopRank(rank); }
    Model::SquadsWindowClasses::ISquadPlayerModel& Model();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    ISquadPlayerView& View();
    IFullSquadPlayerView* FullSquadView();
    void KickPressed();
    void AvatarPressed();

    ISquadPlayerView* _view = nullptr;
    IFullSquadPlayerView* _fullSquadView = nullptr;
    Model::SquadsWindowClasses::ISquadPlayerModel* _model = nullptr;
    std::string _awaitingProfileId;
    // The place last given, so that a profile arriving later keeps a full squad's place colour.
    std::int32_t _place = -1;
    bool _squadIsFull = false;
};

class IFriendView {
public:
    virtual ~IFriendView() = default;
    virtual Engine::Event<void()>& OnAvatarPressed() = 0;
    virtual Engine::Event<void()>& OnAddBtnPressed() = 0;
    virtual Engine::Event<void()>& OnRecommendedBtnPressed() = 0;
    virtual void SetPlayerStatus(PlayerStatus status, const DateTime& lastSeen, bool teamBattlesAllowed, bool leader,
                                 bool inSquad) = 0;
    virtual void SetNickname(const std::string& nickname) = 0;
    virtual void SetLevel(const std::string& level) = 0;
    virtual void SetAvatar(std::shared_ptr<Engine::Sprite> avatar) = 0;
    virtual void SetRating(std::int64_t rating) = 0;
    // A leader invites, anybody else recommends to the leader.
    virtual void SetButtons(bool leader) = 0;
    virtual void HideButtons() = 0;
};

// One row of the friends list; its buttons show with the friend's first status.
class FriendView : public Engine::MonoBehaviour, public IFriendView {
public:
    Engine::Ref<Engine::Text> _playerNameText;
    Engine::Ref<Engine::Text> _playerLevelText;
    Engine::Ref<Engine::Text> _playerRatingText;
    Engine::Ref<Engine::Image> _playerAvatarImage;
    Engine::Ref<Engine::Button> _avatarButton;
    Engine::Ref<Engine::Button> _addPlayerButton;
    Engine::Ref<Engine::Button> _recommendedPlayerButton;
    // The status line: the status, or for an offline friend how long ago it was last seen.
    Engine::Ref<MainMenu::Friend::Card::PlayerStatus> _statusView;

    Engine::Event<void()>& OnAvatarPressed() override { return _onAvatarPressed; }
    Engine::Event<void()>& OnAddBtnPressed() override { return _onAddBtnPressed; }
    Engine::Event<void()>& OnRecommendedBtnPressed() override { return _onRecommendedBtnPressed; }
    void SetPlayerStatus(PlayerStatus status, const DateTime& lastSeen, bool teamBattlesAllowed, bool leader,
                         bool inSquad) override;
    void SetNickname(const std::string& nickname) override;
    void SetLevel(const std::string& level) override;
    void SetAvatar(std::shared_ptr<Engine::Sprite> avatar) override;
    void SetRating(std::int64_t rating) override;
    void SetButtons(bool leader) override;
    void HideButtons() override;

protected:
    void Start() override;

private:
    void SetButtonsInteractable(bool value);

    Engine::Event<void()> _onAvatarPressed;
    Engine::Event<void()> _onAddBtnPressed;
    Engine::Event<void()> _onRecommendedBtnPressed;
};

class FriendPresenter : public Engine::MonoBehaviour {
public:
    Engine::Event<void(const ShortProfilePtr& profile)> OnAvatarPressed;
    Engine::Event<void(const std::string& userId)> OnInvitePressed;
    Engine::Event<void(const std::string& nickname, const std::string& userId, std::int64_t rating)>
        OnRecommendedPressed;

    void Initialize(IFriendView& view, Model::SquadsWindowClasses::IFriendModel& model);
    void SetProfile(ShortProfilePtr profile, bool isNewItem);
    void SetPlayerStatus(PlayerStatus status);
    PlayerStatus GetStatus() const { return _model ? _model->GetStatus() : PlayerStatus::Offline; }
    const ShortProfilePtr& GetData() const;
    std::string ProfileId() const;
    std::string Nickname() const;
    std::int64_t Rating() const;
    Model::SquadsWindowClasses::IFriendModel* Model() const { return _model; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void AvatarPressed();
    void InvitePressed();
    void RecommendedPressed();

    IFriendView* _view = nullptr;
    Model::SquadsWindowClasses::IFriendModel* _model = nullptr;
};

} // namespace VT::MainMenuClasses::SquadsWindow
