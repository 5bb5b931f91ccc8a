#pragma once

#include "core/util/DateTime.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class BanNotificationMessageModel;
class DialogWindow;
class ProfileBanService;
} // namespace VT

namespace VT::Shell {

// Tells the player of moderation: the profile ban (a dialog renewed every hour while it lasts), the chat
// ban (a toast) and the inbox's ban notices (a dialog each). The notices that need acknowledgement hold
// the start-up until the last of them is continued.
class BanNotificationSystem : public Engine::MonoBehaviour {
public:
    static BanNotificationSystem* Instance() { return _instance->Get(); }

    int _banRefreshTime = 3600;

    int BlockingWindows() const { return _blockingWindows; }
    VT::DialogWindow* ProfileBanDialog() const;

    // Only "{0}" and "{1}" are replaced, each by its value as it is ("{1}" only when a second value is
    // given); every other brace stays.
    static std::string FormatNotice(std::string_view text, std::string_view first,
                                    std::optional<std::string_view> second = std::nullopt);
    // Every "<link>…</link>" (greedy, on one line) becomes a coloured, underlined link to the terms of use of
    // the selected language.
    static std::string AddLinks(const std::string& text);
    static std::string TermsUrl();
    // A duration as the notices show it; below zero reads as zero.
    static std::string Remaining(TimeSpan remaining);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    using Notice = std::shared_ptr<BanNotificationMessageModel>;

    Engine::Task<> StartRoutine();
    Engine::Task<> PositiveRoutine(std::vector<Notice> notices);
    Engine::Task<> RefreshLoop(std::string banId, DateTime expiration);
    void OnNotifications(bool success, std::vector<Notice> notices);
    void OnAuthorizationBannedHandler(const std::string& banId, const DateTime& expiration, bool isBanned);
    void OnChatIsBannedHandler(const std::string& banId, const DateTime& expiration, bool isBanned);
    // A dialog of the system's one shape; null when there is no dialog system to show it. `counted` holds the
    // start-up until continued; `continues` makes the button the continue handler (else it only marks read).
    VT::DialogWindow* ShowNotice(const std::string& caption, const std::string& text, const Notice& notice,
                                 bool counted, bool continues);
    void ShowReportFeedback(const Notice& notice);
    void Continue(const Notice& notice);
    void MarkRead(const Notice& notice);
    void CloseProfileBanDialog();
    ProfileBanService* BanService() const;

    ProfileBanService* _banService = nullptr;
    Engine::Ref<VT::DialogWindow> _showedBanWindow;
    int _blockingWindows = 0;
    bool _refreshing = false;
    Engine::TaskHandle _refreshLoop;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    static inline Engine::PerWorld<Engine::Ref<BanNotificationSystem>> _instance;
};

} // namespace VT::Shell
