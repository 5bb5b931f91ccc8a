#pragma once

#include "app/AnalyticsHub.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"

#include <string>
#include <string_view>

namespace VT {

class PPToSPopUp {
public:
    // The player's consent choice: accepted, or opened the privacy policy or the terms of service.
    enum class PPToSPopUpResult : int { Accept = 0, PP = 1, ToS = 2 };
};

// The consent gate of the first scene. Once the bootloader releases it, it waits for the consent screen, the
// environment and the actual consent version, and opens the consent screen when the version stored on the
// device is older. It stores every acceptance ("PPToSAccepted" 1 and "PPToSAcceptedJustNow" 1 until the
// actual version replaces them), logs it in the profile with that version, and reports every choice to
// PPTOSChanged, a document read chosen before an acceptance always first.
class PPToSPopUpInvoker : public Engine::MonoBehaviour {
public:
    using PPToSPopUpResult = PPToSPopUp::PPToSPopUpResult;

    static constexpr std::string_view AcceptedKey = "PPToSAccepted";
    static constexpr std::string_view AcceptedJustNowKey = "PPToSAcceptedJustNow";
    static constexpr int DEFAULT_PPTOS_VERSION = -1;

    // The gate whose start task began last; null once that one is destroyed.
    static PPToSPopUpInvoker* Instance();

    // Raised once per choice or document read: (result, whether it renews an earlier acceptance).
    Engine::Event<void(PPToSPopUpResult result, bool isRenewal)> PPTOSChanged;
    // Holds the gate until the bootloader clears it.
    bool Wait = true;

    // Completes the gate as if the player had accepted.
    void ForcePptosAcceptance() { OnComplete(PPToSPopUpResult::Accept); }
    // A policy link read from a dialog: "terms" reports a terms read, else "privacy" a policy read.
    void LogPptosLinkClicked(std::string_view link);
    // One "user_preference" event to the maker's collector, once analytics is up.
    void SendAnalyticLog(AnalyticsProperties properties);

    // Raise PPTOSChanged at once (when it has subscribers) with isRenewal true, storing nothing.
    void TestSelectedAcceptPPToS() { RaiseForTest(PPToSPopUpResult::Accept); }
    void TestSelectedPrivacyPolicy() { RaiseForTest(PPToSPopUpResult::PP); }
    void TestSelectedTermsOfService() { RaiseForTest(PPToSPopUpResult::ToS); }

    // The consent screen's answer.
    void OnComplete(PPToSPopUpResult result);

protected:
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Engine::Task<> StartTask();
    void CreatePopUp();
    Engine::Task<> AcceptanceLogTask();
    Engine::Task<> VersionFixTask();
    Engine::Task<> ReportTask(PPToSPopUpResult result, bool isRenewal);
    Engine::Task<> SendAnalyticLogTask(AnalyticsProperties properties);
    void RaiseForTest(PPToSPopUpResult result);

    bool _sendReadAnaliticFirst = false;
};

} // namespace VT
