/*
 * Logs "news" events for posts read and links opened in the community window. A coroutine waits
 * for the hub and the first presenter, then subscribes to presenter replacements, so its handlers
 * sit on one presenter at a time. Both handlers end in one logging method that writes the same
 * five text properties. An opened link is first turned into a network name through a table built
 * from the balance record.
 */
#include "analytics/observers/NewsAnalyticObserver.h"

#include "app/AnalyticsHub.h"
#include "data/balance/BalanceRecords.h"
#include "data/balance/BalanceRegistryData.h"
#include "engine/tasks/WaitUntil.h"
#include "menu/profile/CommunityWindow.h"

#include <memory>
#include <utility>

namespace VT::AnalyticsClasses {

using MainMenu::CommunityWindowPresenter;

void NewsAnalyticObserver::Start() {
    StartCoroutine(BindEvents());
}

Engine::Task<> NewsAnalyticObserver::BindEvents() {
    Engine::WaitUntil hub([] { return AnalyticsHub::Instance() != nullptr; });
    co_await hub;
    Engine::WaitUntil presenter([] { return CommunityWindowPresenter::Instance() != nullptr; });
    co_await presenter;
    // The menu's rebuilds replace the window: the handlers move to each new one.
    _following = true;
    // Subscribing covers later presenters only by notification, so the one already there is passed
    // in by hand on the next line.
    CommunityWindowPresenter::InstanceObservation() += {this, &NewsAnalyticObserver::PresenterChanged};
    PresenterChanged(CommunityWindowPresenter::Instance());
}

// The object may go before the coroutine has subscribed. The flag tells whether there is a
// subscription to remove, and unbinding does nothing when no presenter is followed.
void NewsAnalyticObserver::OnDestroy() {
    if (_following) {
        _following = false;
        CommunityWindowPresenter::InstanceObservation() -= {this, &NewsAnalyticObserver::PresenterChanged};
    }
    UnbindEvents();
}

// Returning early for the presenter already followed keeps its handlers from being added twice,
// which would log each action twice. A null presenter detaches from the old one and leaves nothing
// followed.
void NewsAnalyticObserver::PresenterChanged(CommunityWindowPresenter* presenter) {
    if (presenter == _presenter.Get()) {
        return;
    }
    UnbindEvents();
    _presenter = presenter;
    if (presenter) {
        presenter->OnReadNewsPost += {this, &NewsAnalyticObserver::ReadNewsPost};
        presenter->OnOpenExternalLink += {this, &NewsAnalyticObserver::OpenExternalLink};
    }
}

void NewsAnalyticObserver::UnbindEvents() {
    if (CommunityWindowPresenter* presenter = _presenter.Get()) {
        presenter->OnReadNewsPost -= {this, &NewsAnalyticObserver::ReadNewsPost};
        presenter->OnOpenExternalLink -= {this, &NewsAnalyticObserver::OpenExternalLink};
    }
    _presenter = nullptr;
}

// The whole link must equal a configured one, so the Discord link gives "discord", while the same
// link with an extra path or a trailing slash gives "other". The table is filled on the first call
// alone.
std::string NewsAnalyticObserver::GetNameFromUrl(const std::string& url) {
    if (!_urlNamesBuilt) {
        _urlNamesBuilt = true;
        if (const std::shared_ptr<DataContainers::SocialNetworksData> social =
                BalanceRegistryData::SocialNetworksData()) {
            const std::pair<const std::string*, const char*> links[] = {{&social->VoidtideTwitterUrl, "twitter"},
                                                                        {&social->VoidtideYouTubeUrl, "youtube"},
                                                                        {&social->VoidtideDiscordUrl, "discord"},
                                                                        {&social->VoidtideFacebookUrl, "facebook"},
                                                                        {&social->VoidtideInstagramUrl, "instagram"},
                                                                        {&social->VoidtideRedditUrl, "reddit"},
                                                                        {&social->VoidtideVkUrl, "vk"}};
            for (const auto& [link, name] : links) {
                // The first network listed for a link keeps it.
                if (!link->empty()) {
                    // Skipping unset links keeps an empty url from matching a network. emplace
                    // leaves an existing key alone, so a link shared by two networks keeps the
                    // earlier name.
                    _urlNames.emplace(*link, name);
                }
            }
        }
    }
    const auto found = _urlNames.find(url);
    return found != _urlNames.end() ? found->second : "other";
}

// A link has no post behind it, so the network name takes the place of the news id, both dates
// stay empty and the full link goes out as the value. The id passed by the presenter is ignored.
void NewsAnalyticObserver::OpenExternalLink(const std::string& action, const std::string&, const std::string& link) {
    LogEvent(action, GetNameFromUrl(link), "", "", link);
}

void NewsAnalyticObserver::ReadNewsPost(const std::string& action, const std::string& newsId,
                                        const std::string& publicationDate, const std::string& endDate,
                                        const std::string& value) {
    LogEvent(action, newsId, publicationDate, endDate, value);
}

void NewsAnalyticObserver::LogEvent(const std::string& action, const std::string& newsId,
                                    const std::string& publicationDate, const std::string& endDate,
                                    const std::string& value) {
    // Without a hub the event is dropped, not queued.
    if (IAnalyticsHub* hub = AnalyticsHub::Instance()) {
        hub->LogEvent(IAnalyticsHub::KSTATS, "news",
                      AnalyticsProperties{{"action", action},
                                          {"news_id", newsId},
                                          {"publication_date", publicationDate},
                                          {"end_date", endDate},
                                          {"value", value}});
    }
}

} // namespace VT::AnalyticsClasses
