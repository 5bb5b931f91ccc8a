#include "menu/squads/clans/ClanTabView.h"

#include "data/records/RecordsRegistryData.h"
#include "data/records/ViewRecords.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menu/services/ClanService.h"
#include "menu/shell/MenuNotificationSystem.h"
#include "menu/shell/SwipePageMeters.h"
#include "menu/squads/clans/ClanTabModels.h"

#include <string>

namespace VT::MainMenuClasses::View::SocialWindowClasses {

namespace {

void Write(const Engine::Ref<Engine::Text>& label, const std::string& text) {
    if (Engine::Text* live = label.Get()) {
        live->setText(text);
    }
}

} // namespace

void ClanTabView::Start() {
    _clanTabModel = GetComponent<MainMenu::Clans::ClanTabModel>();
    // The handlers subscribed by now (the chat panel's, when it woke) are the ones that hear the model.
    Forward(true);
    if (MainMenu::Clans::ClanTabModel* model = _clanTabModel.Get()) {
        model->OnClanTabOpened += {this, &ClanTabView::Opened};
        model->OnClanTabClosed += {this, &ClanTabView::Closed};
    }
    if (Clan* clan = Clan::Instance()) {
        clan->OnCurrentClanChanged += {this, &ClanTabView::ClanChangedHandler};
        ClanChangedHandler(nullptr, clan->CurrentClan());
    }
    _started = true;
    // The model reported the tab opened before this view could hear it.
    if (gameObject().activeInHierarchy()) {
        Opened();
    }
}

void ClanTabView::OnDestroy() {
    if (!_started) {
        return;
    }
    Forward(false);
    if (MainMenu::Clans::ClanTabModel* model = _clanTabModel.Get()) {
        model->OnClanTabOpened -= {this, &ClanTabView::Opened};
        model->OnClanTabClosed -= {this, &ClanTabView::Closed};
    }
    if (Clan* clan = Clan::Instance()) {
        clan->OnCurrentClanChanged -= {this, &ClanTabView::ClanChangedHandler};
    }
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanTabView::InfoChanged};
        _followed = nullptr;
    }
}

void ClanTabView::Forward(bool add) {
    MainMenu::Clans::ClanTabModel* model = _clanTabModel.Get();
    if (!model) {
        return;
    }
    Engine::Event<void()>* from[3] = {&_onCreatedNewChat, &_onChatInit, &_onChatDispose};
    Engine::Event<void()>* to[3] = {&model->OnNewClan, &model->OnClanInit, &model->OnClanDisposed};
    for (int i = 0; i < 3; ++i) {
        if (add) {
            _forwarded[i].clear();
            if (const auto handlers = from[i]->Snapshot()) {
                _forwarded[i].assign(handlers->begin(), handlers->end());
            }
            for (const auto& handler : _forwarded[i]) {
                to[i]->Subscribe(handler);
            }
        } else {
            for (const auto& handler : _forwarded[i]) {
                to[i]->Unsubscribe(handler);
            }
            _forwarded[i].clear();
        }
    }
}

void ClanTabView::Opened() {
    if (!_started) {
        return;
    }
    if (Engine::Button* info = _infoClanButton.Get()) {
        info->onClick().RemoveListener({this, &ClanTabView::OnInfoClanButtonPressed});
        info->onClick().AddListener({this, &ClanTabView::OnInfoClanButtonPressed});
    }
    if (Shell::IMenuNotificationSystem* badges = Shell::MenuNotificationSystem::Instance()) {
        badges->RemoveAll(Shell::MenuNotificationKey::SOCIAL_GUILD);
    }
    OnClanInfoUpdate();
}

void ClanTabView::Closed() {
    if (Engine::Button* info = _infoClanButton.Get()) {
        info->onClick().RemoveListener({this, &ClanTabView::OnInfoClanButtonPressed});
    }
    _onChatClosed.Invoke();
}

void ClanTabView::OnInfoClanButtonPressed() {
    const Clan* clan = Clan::Instance();
    const std::shared_ptr<Models::ClanModel> current = clan ? clan->CurrentClan() : nullptr;
    if (current && current->ValidClan() && _openClanInfo) {
        _openClanInfo(current->Info);
    }
}

void ClanTabView::PageChangedHandler(Shell::ISwipeMenuPage* oldPage, Shell::ISwipeMenuPage* newPage, float,
                                     int) {
    const int from = oldPage ? oldPage->Index() : -1;
    const int to = newPage ? newPage->Index() : -1;
    if (from == to || !isActiveAndEnabled()) {
        return;
    }
    if (to == ClanPageIndex) {
        _onChatOpened.Invoke();
    } else if (from == ClanPageIndex) {
        _onChatClosed.Invoke();
    }
}

void ClanTabView::ClanChangedHandler(std::shared_ptr<Models::ClanModel> /*oldClan*/,
                                     std::shared_ptr<Models::ClanModel> newClan) {
    // The clan model is updated in place on its pushes: the one followed is let go, not the one named old.
    if (_followed) {
        _followed->Info.OnChanged -= {this, &ClanTabView::InfoChanged};
    }
    _followed = std::move(newClan);
    if (_followed) {
        _followed->Info.OnChanged += {this, &ClanTabView::InfoChanged};
    }
    OnClanInfoUpdate();
}

void ClanTabView::OnClanInfoUpdate() {
    const Clan* clan = Clan::Instance();
    const std::shared_ptr<Models::ClanModel> current = clan ? clan->CurrentClan() : nullptr;
    if (!current || !current->ValidClan()) {
        return;
    }
    const Models::ClanInfoModel& info = current->Info;
    Write(_clanNameText, info.Name);
    Write(_clanDescriptionText, info.Description);
    Write(_clanRatingText, std::to_string(info.Score));
    if (Engine::Image* banner = _guildBannerImage.Get()) {
        if (const auto banners = RecordsRegistryData::GuildBannerList()) {
            banner->setSprite(banners->GetBanner(info.Emblem.Id));
        }
    }
}

} // namespace VT::MainMenuClasses::View::SocialWindowClasses
