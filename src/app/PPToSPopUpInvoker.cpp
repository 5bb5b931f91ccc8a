/*
 * Decides when the consent screen must be shown, stores the player's answer and reports it to
 * analytics. Start waits for the screen and a known version, then opens the screen if the accepted
 * version is behind. The answer comes back through a callback, which writes the preferences and
 * starts separate coroutines for the server log, the final version number and the report. These
 * wait for their own services, so an answer given early is held until they exist.
 */
#include "app/PPToSPopUpInvoker.h"

#include "app/ConsentEnvironment.h"
#include "app/UniversalPPToS.h"
#include "core/util/KLogger.h"
#include "engine/perworld/PerWorld.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/tasks/WaitUntil.h"
#include "engine/tasks/YieldInstruction.h"
#include "profile/operations/ServerClock.h"
#include "profile/operations/SimpleProfileOperations.h"
#include "profile/persistence/PersistenceManager.h"

#include <exception>
#include <memory>
#include <utility>

namespace VT {

namespace {

Engine::PerWorld<Engine::Ref<PPToSPopUpInvoker>> s_instance;

} // namespace

PPToSPopUpInvoker* PPToSPopUpInvoker::Instance() {
    return s_instance->Get();
}

void PPToSPopUpInvoker::Start() {
    StartCoroutine(StartTask());
}

// Clears the instance only if it is still this object, so a successor that has registered itself
// stays.
void PPToSPopUpInvoker::OnDestroy() {
    if (s_instance->Get() == this) {
        s_instance = nullptr;
    }
}

Engine::Task<> PPToSPopUpInvoker::StartTask() {
    s_instance = this;
    // The waits run in order: first the external hold, then the screen, then the consent
    // environment, and last a version other than the default, since CreatePopUp compares against
    // that version.
    Engine::WaitWhile released([this] { return Wait; });
    co_await released;
    Engine::WaitUntil screenExists([] { return UniversalPPToS::Instance() != nullptr; });
    co_await screenExists;
    co_await ConsentEnvironment::WaitFixed();
    Engine::WaitUntil versionKnown([] { return ConsentEnvironment::ActualVersion() != DEFAULT_PPTOS_VERSION; });
    co_await versionKnown;
    CreatePopUp();
}

// Acts on pausing, not on resuming. CreatePopUp repeats its own checks, so a version already
// accepted shows nothing.
void PPToSPopUpInvoker::OnApplicationPause(bool paused) {
    if (paused && ConsentEnvironment::Holder() && ConsentEnvironment::TelemetryVersion() != DEFAULT_PPTOS_VERSION) {
        CreatePopUp();
    }
}

void PPToSPopUpInvoker::CreatePopUp() {
    try {
        UniversalPPToS* screen = UniversalPPToS::Instance();
        // A missing key counts as 0. With an actual version of 3, a stored 2 shows the screen and
        // a stored 3 does not.
        if (screen && Engine::PlayerPrefs::GetInt(AcceptedKey, 0) < ConsentEnvironment::ActualVersion() &&
            ConsentEnvironment::IsFixed()) {
            // The screen may answer after this object is gone, so the callback goes through a
            // handle.
            screen->ShowPPToS([self = Engine::Ref<PPToSPopUpInvoker>(this)](PPToSPopUpResult result) {
                if (PPToSPopUpInvoker* gate = self.Get()) {
                    gate->OnComplete(result);
                }
            });
        }
    } catch (const std::exception& e) {
        KLogger::LogError(std::string("[PPToSPopUpInvoker] CreatePopUp failed: ") + e.what());
    }
}

void PPToSPopUpInvoker::OnComplete(PPToSPopUpResult result) {
    // Must be read before the key is written below, or a first acceptance would look like a
    // renewal. The default -1 tells a missing key from a stored one.
    const bool isRenewal = Engine::PlayerPrefs::GetInt(AcceptedKey, -1) != -1;
    if (result == PPToSPopUpResult::Accept) {
        // 1 is provisional, as the version may not be known yet; VersionFixTask replaces it, so
        // with a telemetry version of 4 the key goes from 1 to 4.
        Engine::PlayerPrefs::SetInt(AcceptedKey, 1);
        Engine::PlayerPrefs::SetInt(AcceptedJustNowKey, 1);
        Engine::PlayerPrefs::Save();
        StartCoroutine(AcceptanceLogTask());
        StartCoroutine(VersionFixTask());
    } else {
        _sendReadAnaliticFirst = true;
    }
    StartCoroutine(ReportTask(result, isRenewal));
}

Engine::Task<> PPToSPopUpInvoker::AcceptanceLogTask() {
    Engine::WaitUntil persistenceExists([] { return PersistenceManager::Instance() != nullptr; });
    co_await persistenceExists;
    co_await Requests::ServerClock::WaitInitialized();
    auto log = std::make_shared<Requests::PlayerLogPptosAcceptance>();
    log->Version = ConsentEnvironment::TelemetryVersion();
    log->Execute();
}

Engine::Task<> PPToSPopUpInvoker::VersionFixTask() {
    co_await ConsentEnvironment::WaitFixed();
    Engine::WaitUntil versionKnown([] { return ConsentEnvironment::TelemetryVersion() != DEFAULT_PPTOS_VERSION; });
    co_await versionKnown;
    // The mark makes the replacement happen once per acceptance: a second pending task finds 0 and
    // leaves the key alone.
    if (Engine::PlayerPrefs::GetInt(AcceptedJustNowKey, 0) == 1) {
        Engine::PlayerPrefs::SetInt(AcceptedJustNowKey, 0);
        Engine::PlayerPrefs::SetInt(AcceptedKey, ConsentEnvironment::TelemetryVersion());
        Engine::PlayerPrefs::Save();
    }
}

Engine::Task<> PPToSPopUpInvoker::ReportTask(PPToSPopUpResult result, bool isRenewal) {
    Engine::WaitUntil analyticsUp([] { return AnalyticsHub::Instance() != nullptr; });
    co_await analyticsUp;
    Engine::WaitUntil subscribed([this] { return !PPTOSChanged.Empty(); });
    // Without a subscriber the report would be lost, so it waits for one.
    co_await subscribed;
    if (result == PPToSPopUpResult::Accept) {
        // A read chosen before this acceptance is reported first.
        Engine::WaitWhile readPending([this] { return _sendReadAnaliticFirst; });
        co_await readPending;
    } else {
        // No suspension lies between this and the Invoke, so the read goes out before a waiting
        // acceptance can continue.
        _sendReadAnaliticFirst = false;
    }
    PPTOSChanged.Invoke(result, isRenewal);
}

// The search is case-sensitive and "terms" wins if both words occur; a link with neither is not
// reported.
void PPToSPopUpInvoker::LogPptosLinkClicked(std::string_view link) {
    if (link.find("terms") != std::string_view::npos) {
        StartCoroutine(ReportTask(PPToSPopUpResult::ToS, true));
    } else if (link.find("privacy") != std::string_view::npos) {
        StartCoroutine(ReportTask(PPToSPopUpResult::PP, true));
    }
}

void PPToSPopUpInvoker::SendAnalyticLog(AnalyticsProperties properties) {
    StartCoroutine(SendAnalyticLogTask(std::move(properties)));
}

// Takes the properties by value because the coroutine can outlive the call that started it.
Engine::Task<> PPToSPopUpInvoker::SendAnalyticLogTask(AnalyticsProperties properties) {
    Engine::WaitUntil analyticsUp([] { return AnalyticsHub::Instance() != nullptr; });
    co_await analyticsUp;
    AnalyticsHub::Instance()->LogEvent(IAnalyticsHub::KSTATS, "user_preference", properties);
}

// Skips the waits of ReportTask: with no subscriber the result is dropped, and it is reported as a
// renewal.
void PPToSPopUpInvoker::RaiseForTest(PPToSPopUpResult result) {
    if (!PPTOSChanged.Empty()) {
        PPTOSChanged.Invoke(result, true);
    }
}

} // namespace VT
