/*
 * Shows ban and report notices as dialogs and holds the start-up until the blocking ones are
 * acknowledged. StartRoutine finds the ban service, subscribes to its events and, once a profile
 * and an inbox exist, asks for the stored notices. OnNotifications shows the negative ones at once
 * and leaves the positive ones to a coroutine that waits for the main menu. Apart from that inbox
 * path, a live profile ban keeps one dialog on screen through RefreshLoop, and a chat ban raises a
 * short warning. _blockingWindows links the dialogs to the loading: ShowNotice raises it, Continue
 * lowers it.
 */
#include "menu/shell/BanNotificationSystem.h"

#include "app/CanvasController.h"
#include "app/DialogWindowSystem.h"
#include "backend/client/ServiceManager.h"
#include "core/util/KLogger.h"
#include "data/localization/Localization.h"
#include "data/localization/TimeHelper.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "engine/ui/TextMarkup.h"
#include "menu/shell/LocalizedDataPolicy.h"
#include "menu/shell/WarningWindow.h"
#include "profile/bans/BanModels.h"
#include "profile/bans/ProfileBanService.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/service/ProfileService.h"

#include <regex>
#include <utility>

namespace VT::Shell {

namespace {

// Gives an empty string while there is no profile or model, so the feedback text can still be
// built.
std::string OwnNickname() {
    const Profile* profile = Profile::Instance();
    const ProfileModel* model = profile ? profile->CurrentProfile().get() : nullptr;
    return model ? model->Nickname().Value() : std::string();
}

} // namespace

void BanNotificationSystem::Awake() {
    if (!_instance->Get()) {
        _instance = this;
    } else {
        KLogger::LogErrorFormat("{0} singleton duplication in {1}", "BanNotificationSystem", name());
    }
}

void BanNotificationSystem::Start() {
    StartCoroutine(StartRoutine());
}

void BanNotificationSystem::OnDestroy() {
    *_alive = false;
    if (_instance->Get() == this) {
        _instance = nullptr;
    }
    // Goes through BanService() and not the stored pointer, which may belong to a service already
    // replaced; there is then nothing to unsubscribe from.
    if (ProfileBanService* bans = BanService()) {
        bans->OnProfileServiceBanned.Unsubscribe({this, &BanNotificationSystem::OnAuthorizationBannedHandler});
        bans->OnChatIsBanned.Unsubscribe({this, &BanNotificationSystem::OnChatIsBannedHandler});
    }
    _banService = nullptr;
}

ProfileBanService* BanNotificationSystem::BanService() const {
    // The registry may have made a new service since (a soft reset): only the one subscribed to counts.
    if (!_banService || !ServiceManager::IsReady()) {
        return nullptr;
    }
    ServiceRef<ProfileBanService> current = ServiceManager::GetService<ProfileBanService>();
    // The stored pointer is compared by address and not dereferenced, so a stale value does no
    // harm here. Callers must take null as an ordinary answer and ask again after each wait.
    return current.Get() == _banService ? _banService : nullptr;
}

VT::DialogWindow* BanNotificationSystem::ProfileBanDialog() const {
    return _showedBanWindow.Get();
}

// Fills the slots in one pass over the template, so braces inside an inserted value are not
// expanded: "Hi {0}" with the value "A{1}" gives "Hi A{1}". Without a second value, a {1} in the
// template is copied as it stands.
std::string BanNotificationSystem::FormatNotice(std::string_view text, std::string_view first,
                                                std::optional<std::string_view> second) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool placeholder = text[i] == '{' && i + 2 < text.size() && text[i + 2] == '}';
        if (placeholder && text[i + 1] == '0') {
            result += first;
            // Together with the loop's own step this passes the three characters of the slot.
            i += 2;
        } else if (placeholder && text[i + 1] == '1' && second) {
            result += *second;
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string BanNotificationSystem::TermsUrl() {
    return MainMenuClasses::View::DataPolicyUrl(MainMenuClasses::View::DataPolicyType::TermsOfService);
}

// Rebuilds the text piece by piece: what lies before a match is copied from last, then the match
// is written again with the terms address, a colour and an underline around its label. Text with
// no link markup comes back unchanged.
std::string BanNotificationSystem::AddLinks(const std::string& text) {
    static const std::regex link("<link>(.+)</link>");
    const std::string url = TermsUrl();
    std::string result;
    auto last = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), link), end; match != end; ++match) {
        result.append(last, (*match)[0].first);
        result += "<link=" + url + "><color=#0EC2C8><u>" + (*match)[1].str() + "</u></color></link>";
        last = (*match)[0].second;
    }
    result.append(last, text.cend());
    return result;
}

std::string BanNotificationSystem::Remaining(TimeSpan remaining) {
    // A ban that ended five minutes ago is formatted as zero, not as a negative duration.
    return TimeHelper::FormatDurationDayHours(remaining < TimeSpan::Zero() ? TimeSpan::Zero() : remaining);
}

Engine::Task<> BanNotificationSystem::StartRoutine() {
    Engine::WaitUntil registryReady([] { return ServiceManager::IsReady(); });
    co_await registryReady;
    ServiceRef<ProfileBanService> bans = ServiceManager::GetService<ProfileBanService>();
    _banService = bans.Get();
    if (!_banService) {
        KLogger::LogError("GAME_LOG: BanNotificationSystem found no ban service");
        co_return;
    }
    // Subscribed before the waits below, so that a ban reported while the profile or inbox is
    // still missing is shown too.
    _banService->OnProfileServiceBanned.Subscribe({this, &BanNotificationSystem::OnAuthorizationBannedHandler});
    _banService->OnChatIsBanned.Subscribe({this, &BanNotificationSystem::OnChatIsBannedHandler});
    Engine::WaitUntil profiled([] {
        const Profile* profile = Profile::Instance();
        return profile && profile->CurrentProfile();
    });
    co_await profiled;
    // The inbox attaches itself to the service when it comes up; until then there is nothing to ask.
    Engine::WaitUntil inbox([this] {
        const ProfileBanService* current = BanService();
        // A replaced service also ends the wait, since its inbox would no longer matter; the null
        // check after the wait tells the two outcomes apart.
        return !current || current->HasInbox();
    });
    co_await inbox;
    ProfileBanService* service = BanService();
    if (!service) {
        co_return;
    }
    std::weak_ptr<bool> alive = _alive;
    service->GetBanNotifications([this, alive](bool success, IBanInbox::Notifications notices) {
        if (alive.lock()) {
            OnNotifications(success, std::move(notices));
        }
    });
}

void BanNotificationSystem::OnNotifications(bool success, std::vector<Notice> notices) {
    if (!success) {
        return;
    }
    for (const Notice& notice : notices) {
        // Positive notices are left for PositiveRoutine; null entries are skipped in both passes.
        if (!notice || notice->IsPositiveNotification()) {
            continue;
        }
        const std::string attention = Localization::GetText("BANWIN_HEADER_ATTENTION");
        switch (notice->Type()) {
        case BanNotificationMessageType::ReportAlert:
            ShowNotice(
                attention,
                FormatNotice(AddLinks(Localization::GetText("BANWIN_NOTIFY_REPORTALERT")), notice->ReportedRuleClause),
                notice, true, true);
            break;
        case BanNotificationMessageType::ProfileBan:
            // Nothing is shown from the inbox for this type: the profile ban's dialog comes from
            // the service's ban event, through RefreshLoop.
            break;
        case BanNotificationMessageType::ChatBan: {
            const TimeSpan remaining = notice->Expires - ProfileBanService::GetTime();
            // A chat ban that has already run out is passed over without a dialog, so it neither
            // holds the loading nor gets marked read here.
            if (remaining > TimeSpan::Zero()) {
                std::string text = Localization::GetText(notice->NotificationId);
                if (text.find("{0}") != std::string::npos) {
                    text = FormatNotice(text, Remaining(remaining));
                }
                ShowNotice(attention, AddLinks(text), notice, true, true);
            }
            break;
        }
        default:
            ShowNotice(attention, AddLinks(Localization::GetText(notice->NotificationId)), notice, true, true);
            break;
        }
    }
    // Nothing shown holds the start-up: no notice that could be shown needs acknowledgement.
    if (_blockingWindows <= 0) {
        if (ProfileBanService* bans = BanService()) {
            bans->UnblockLoading();
        }
    }
    // The list can be moved away here because each dialog's button keeps its own copy of its
    // notice.
    StartCoroutine(PositiveRoutine(std::move(notices)));
}

// Takes the list by value: the coroutine is suspended until the main menu has loaded, long after
// the caller's list is gone.
Engine::Task<> BanNotificationSystem::PositiveRoutine(std::vector<Notice> notices) {
    Engine::WaitUntil loaded([] {
        const CanvasController* canvas = CanvasController::Instance();
        return canvas && canvas->IsMainMenuLoaded();
    });
    co_await loaded;
    for (const Notice& notice : notices) {
        if (!notice || !notice->IsPositiveNotification()) {
            continue;
        }
        switch (notice->Type()) {
        case BanNotificationMessageType::ReportFeedback:
            ShowReportFeedback(notice);
            break;
        case BanNotificationMessageType::Unblock:
            // Neither counted nor continuing: the button only marks the notice read and leaves the
            // blocking count alone.
            ShowNotice({}, Localization::GetText(notice->NotificationId), notice, false, false);
            break;
        default:
            // Not counted, yet its continue lowers the count as a default notice's does.
            ShowNotice(Localization::GetText("BANWIN_HEADER_ATTENTION"),
                       AddLinks(Localization::GetText(notice->NotificationId)), notice, false, true);
            break;
        }
    }
}

// Names the reported player as nickname and id, such as "Bob / 123", or by the id alone when the
// profile service is missing or the lookup fails. Nicknames are escaped because the dialog's text
// is read as markup, where a name could otherwise change the layout.
void BanNotificationSystem::ShowReportFeedback(const Notice& notice) {
    const std::string own = Engine::TextMarkup::Escape(OwnNickname());
    auto show = [this, notice, own](const std::string& reported) {
        ShowNotice({}, FormatNotice(Localization::GetText("BANWIN_NOTIFY_REPORTFEEDBACK"), own, reported), notice,
                   false, false);
    };
    ServiceRef<ProfileService> profiles =
        ServiceManager::IsReady() ? ServiceManager::GetService<ProfileService>() : ServiceRef<ProfileService>();
    const std::string id = notice->ReportedPlayerId;
    if (!profiles) {
        show(id);
        return;
    }
    std::weak_ptr<bool> alive = _alive;
    profiles->DescribeProfile(
        id, {"Nickname"},
        [alive, show, id](bool success, const std::string&, std::shared_ptr<ProfileModel> model, const DateTime&) {
            if (!alive.lock()) {
                return;
            }
            if (success && model) {
                show(Engine::TextMarkup::Escape(model->Nickname().Value()) + " / " + id);
            } else {
                show(id);
            }
        });
}

// Builds the dialog for a notice. The flag counted makes it hold the loading; continues makes its
// button lower the count as well as mark the notice read. A blocking notice needs both, or the
// count would never come back down. With a null notice the dialog gets neither button nor close
// control, so it stays until code hides it, as the profile ban needs.
VT::DialogWindow* BanNotificationSystem::ShowNotice(const std::string& caption, const std::string& text,
                                                    const Notice& notice, bool counted, bool continues) {
    VT::DialogWindowSystem* dialogs = VT::DialogWindowSystem::Instance();
    if (!dialogs) {
        KLogger::LogError("GAME_LOG: no dialog system shows the ban notice " +
                          (notice ? notice->NotificationId : std::string("of the profile ban")));
        return nullptr;
    }
    VT::DialogWindowBuilder builder = dialogs->Builder();
    builder.SetCaption(caption)
        .SetContent(ScrollingText{.Text = text, .TextAlignment = 514, .ContentPivot = std::pair{0.5F, 0.5F}})
        .SetHasClose(false)
        .SetReuse(false)
        .SetHasBlur(false)
        .SetHasBlocking(true);
    if (notice) {
        std::weak_ptr<bool> alive = _alive;
        builder.SetButton(Localization::GetText("BANWIN_BTN_CONTINUE"), DialogWindowButtonType::Yellow,
                          [this, alive, notice, continues](VT::DialogWindow&) {
                              if (!alive.lock()) {
                                  return;
                              }
                              if (continues) {
                                  Continue(notice);
                              } else {
                                  MarkRead(notice);
                              }
                          });
    }
    VT::DialogWindow* dialog = builder.Show();
    // Counted only once a dialog really exists: without one there is no button to lower the count,
    // and the loading would wait forever.
    if (dialog && notice && counted) {
        ++_blockingWindows;
    }
    return dialog;
}

void BanNotificationSystem::MarkRead(const Notice& notice) {
    if (ProfileBanService* bans = BanService()) {
        // The notice must not be null here; ShowNotice adds the button that leads here only for a
        // real one.
        bans->MarkNotificationRead(*notice);
    }
}

void BanNotificationSystem::Continue(const Notice& notice) {
    MarkRead(notice);
    --_blockingWindows;
    // With three counted notices the first two presses leave 2 and 1, and the third reaches 0 and
    // releases the loading. The test is not for exactly zero because an uncounted notice can also
    // come through here and take the count lower.
    if (_blockingWindows <= 0) {
        if (ProfileBanService* bans = BanService()) {
            bans->UnblockLoading();
        }
    }
}

void BanNotificationSystem::OnAuthorizationBannedHandler(const std::string& banId, const DateTime& expiration,
                                                         bool isBanned) {
    if (isBanned) {
        // A repeated ban event changes nothing while the loop runs: the first id and expiry stay
        // in use.
        if (_showedBanWindow.Get() || _refreshing) {
            return;
        }
        _refreshing = true;
        _refreshLoop = StartCoroutine(RefreshLoop(banId, expiration));
        return;
    }
    if (_refreshing) {
        // The loop is stopped before its dialog is closed; left running, it would put a new one up
        // at the next refresh.
        StopCoroutine(_refreshLoop);
        _refreshing = false;
    }
    CloseProfileBanDialog();
}

void BanNotificationSystem::CloseProfileBanDialog() {
    if (VT::DialogWindow* dialog = _showedBanWindow.Get()) {
        dialog->ForceHideWindow();
    }
    _showedBanWindow = nullptr;
}

// Replaces the dialog every _banRefreshTime seconds, because the remaining time is written into
// its text when it is built. The loop has no end of its own: past the expiry it goes on showing
// zero until the service reports the ban lifted. The arguments are held by value, as they are read
// again after every wait.
Engine::Task<> BanNotificationSystem::RefreshLoop(std::string banId, DateTime expiration) {
    while (true) {
        CloseProfileBanDialog();
        const std::string text =
            FormatNotice(AddLinks(Localization::GetText(banId)), Remaining(expiration - ProfileBanService::GetTime()));
        // May be null when no dialog system is there; the next round then tries again.
        _showedBanWindow = ShowNotice(Localization::GetText("BANWIN_HEADER_ATTENTION"), text, nullptr, false, false);
        Engine::WaitForSeconds refresh(_banRefreshTime);
        co_await refresh;
    }
}

// Only the start of a chat ban is announced; its end passes silently, and the id and expiry are
// not used.
void BanNotificationSystem::OnChatIsBannedHandler(const std::string&, const DateTime&, bool isBanned) {
    WarningWindow* toasts = WarningWindow::Instance();
    if (isBanned && toasts) {
        toasts->ShowWarning({0.0F, 0.0F, 0.0F}, Localization::GetText("BANWIN_NOTIFY_CHATBAN"),
                            WarningWindow::WarningType::MESSAGE, "BanNotificationSystem", nullptr, nullptr,
                            WarningWindow::WarningIcon::NONE, WarningWindow::WatningFont::Novarese);
    }
}

} // namespace VT::Shell
