#pragma once

// The own-clan tab's face: the clan's header, and the host of the clan chat, which it hands the tab model's
// news about the clan.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "menu/squads/SquadsWindow.h"

#include <functional>
#include <memory>

namespace Engine {
class Button;
class Image;
class Text;
} // namespace Engine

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

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void InfoChanged(const Models::ClanInfoModel&) { OnClanInfoUpdate(); }
    // The handlers the chat events held when the tab started, as they went to the model.
    void Forward(bool add);

    Engine::Event<void()> _onCreatedNewChat;
    Engine::Event<void()> _onChatInit;
    Engine::Event<void()> _onChatDispose;
    Engine::Event<void()> _onChatOpened;
    Engine::Event<void()> _onChatClosed;
    Engine::Ref<MainMenu::Clans::ClanTabModel> _clanTabModel;
    std::vector<Engine::Event<void()>::Handler> _forwarded[3];
    std::shared_ptr<Models::ClanModel> _followed;
    bool _started = false;
};

} // namespace VT::MainMenuClasses::View::SocialWindowClasses
