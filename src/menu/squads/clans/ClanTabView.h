#pragma once

// The own-clan tab's face: the clan's header, and the host of the clan chat, which it hands the tab model's
// news about the clan.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/reflect/Reflect.h"
#include "engine/tasks/Task.h"
#include "menu/squads/SquadsWindow.h"
#include "profile/service/IProfileService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Sprite;
class Text;
} // namespace Engine

namespace VT {
class SquadModel;
class ShortProfileModel;
} // namespace VT

namespace VT::Models {
class ClanInfoModel;
class ClanModel;
} // namespace VT::Models

namespace VT::Shell {
class ISwipeMenuPage;
}

namespace VT::MainMenu::Clans {
class ClanTabModel;
}

namespace VT::MainMenuClasses::View::SocialWindowClasses {

// One squad that clan members formed: its members' avatars, its leader's name and a way in.
class SquadItem : public Engine::MonoBehaviour {
    VT_REFLECTABLE(SquadItem);

public:
    struct TeamMember {
        Engine::Ref<Engine::Image> AvatarImage;
        Engine::Ref<Engine::Image> AvatarFrameImage;
    };

    std::vector<TeamMember> _teamMemberArray;
    Engine::Ref<Engine::Text> _squadTitleText;
    std::string _squadTitleTextFormat;
    Engine::Ref<Engine::Button> _joinButton;
    Engine::Ref<Engine::Text> _joinBtnText;
    std::shared_ptr<Engine::Sprite> _emptyMemberSprite;
    std::shared_ptr<Engine::Sprite> _commonFrameSprite;
    std::shared_ptr<Engine::Sprite> _readyFrameSprite;
    // Shown while a join is under way.
    Engine::Ref<Engine::GameObject> _loading;
    Engine::Event<void(SquadItem&)> JoinButtonClicked;
    bool Visible = false;

    std::optional<std::string> SquadId() const;
    std::string LeaderId() const;
    std::vector<std::string> Members() const;
    std::vector<std::string> ReadyMembers() const;
    void Loading(bool value);

    void SetSquad(std::shared_ptr<const SquadModel> squad);
    void SetMemberAvatar(const std::string& memberId, std::int32_t avatarId);
    void SetLeaderName(const std::string& name);
    void OnJoinButtonPressed() { JoinButtonClicked.Invoke(*this); }
    // Told by the squad list as the row scrolls into and out of view.
    void OnBecameVisible() { Visible = true; }
    void OnBecameInvisible() { Visible = false; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const SquadModel> _squad;
};

class ClanTabView : public Engine::MonoBehaviour, public IChatWindow {
public:
    // The social window's page of the own clan.
    static constexpr int ClanPageIndex = 4;

    Engine::Ref<Engine::Image> _guildBannerImage;
    Engine::Ref<Engine::Text> _clanNameText;
    Engine::Ref<Engine::Text> _clanRatingText;
    Engine::Ref<Engine::Text> _clanDescriptionText;
    Engine::Ref<Engine::Button> _infoClanButton;
    // Opens the information window with the clan's info; nothing while none is set.
    std::function<void(const Models::ClanInfoModel&)> _openClanInfo;

    Engine::Event<void()>& OnCreatedNewChat() override { return _onCreatedNewChat; }
    Engine::Event<void()>& OnChatInit() override { return _onChatInit; }
    Engine::Event<void()>& OnChatDispose() override { return _onChatDispose; }
    Engine::Event<void()>& OnChatOpened() override { return _onChatOpened; }
    Engine::Event<void()>& OnChatClosed() override { return _onChatClosed; }

    void Opened();
    void Closed();
    void OnInfoClanButtonPressed();
    void PageChangedHandler(Shell::ISwipeMenuPage* oldPage, Shell::ISwipeMenuPage* newPage, float seconds,
                            int touchCount);
    void ClanChangedHandler(std::shared_ptr<Models::ClanModel> oldClan, std::shared_ptr<Models::ClanModel> newClan);
    void OnClanInfoUpdate();

    // The squad list.
    std::function<SquadItem*(Engine::RectTransform& holder)> _squadItemTemplate;
    Engine::Ref<Engine::RectTransform> _squadItemsHolder;
    Engine::Ref<Engine::CanvasGroup> _squadItemsHolderCanvasGroup;
    Engine::Ref<Engine::Button> _createTeamButton;
    Engine::Ref<Engine::Text> _activeTeamsText;
    std::string _activeTeamsTextFormat;

    // The squads panel grows over the header to show more rows, and folds back under it.
    Engine::Ref<Engine::RectTransform> _teamsPanelRectTransform;
    float _teamsPanelShowedTop = 0.0F;
    Engine::Ref<Engine::ScrollRect> _squadsScrollRect;
    std::shared_ptr<Engine::Sprite> _plusImage;
    std::shared_ptr<Engine::Sprite> _minusImage;
    Engine::Ref<Engine::Image> _buttonImage;
    Engine::Ref<Engine::CanvasGroup> _clanInfoPanelCanvasGroup;
    void ShowHideTeams();
    const std::vector<Engine::Ref<SquadItem>>& SquadItems() const { return _squadItems; }

    void OnSquadListReceived(const std::vector<std::shared_ptr<const SquadModel>>& squads);
    static void FillSquadItem(SquadItem& squadItem, const IProfileService::ShortProfileList& profiles);
    void OnCreateTeamButtonPressed();
    void OnSquadItemJoinButtonClicked(SquadItem& squadItem);
    Engine::Task<> BlockItemsTask(Engine::Ref<SquadItem> squadItem);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InfoChanged(const Models::ClanInfoModel&) { OnClanInfoUpdate(); }
    void WireButtons(bool on);
    // The handlers the chat events held when the tab started, as they went to the model.
    void Forward(bool add);

    Engine::Event<void()> _onCreatedNewChat;
    Engine::Event<void()> _onChatInit;
    Engine::Event<void()> _onChatDispose;
    Engine::Event<void()> _onChatOpened;
    Engine::Event<void()> _onChatClosed;
    Engine::Ref<MainMenu::Clans::ClanTabModel> _clanTabModel;
    void AskProfiles(SquadItem& row);

    std::vector<Engine::Event<void()>::Handler> _forwarded[3];
    std::vector<Engine::Ref<SquadItem>> _squadItems;
    std::shared_ptr<Models::ClanModel> _followed;
    bool _started = false;
};

} // namespace VT::MainMenuClasses::View::SocialWindowClasses
