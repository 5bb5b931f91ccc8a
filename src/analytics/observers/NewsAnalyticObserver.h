#pragma once

// The news screen's reads, watches and follows of news posts and its community links opened ("news").

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"

#include <map>
#include <string>

namespace VT::MainMenu {
class CommunityWindowPresenter;
}

namespace VT::AnalyticsClasses {

class NewsAnalyticObserver : public Engine::MonoBehaviour {
public:
    // The social network a community link belongs to, "other" for any other link.
    std::string GetNameFromUrl(const std::string& url);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> BindEvents();
    void PresenterChanged(MainMenu::CommunityWindowPresenter* presenter);
    void UnbindEvents();
    void OpenExternalLink(const std::string& action, const std::string& newsId, const std::string& link);
    void ReadNewsPost(const std::string& action, const std::string& newsId, const std::string& publicationDate,
                      const std::string& endDate, const std::string& value);
    static void LogEvent(const std::string& action, const std::string& newsId, const std::string& publicationDate,
                         const std::string& endDate, const std::string& value);

    bool _following = false;
    Engine::Ref<MainMenu::CommunityWindowPresenter> _presenter;
    // Filled from the social networks' record on first use.
    std::map<std::string, std::string> _urlNames;
    bool _urlNamesBuilt = false;
};

} // namespace VT::AnalyticsClasses
