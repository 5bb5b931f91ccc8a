/*
 * Holds the process-wide state behind the session, the preferences, the shared models and the
 * recorded physics step. The session and the models are made on first use. The session is tied to
 * the path of the preferences file, while the model collection and the step are registered with
 * ResetUtility. Of the preferences written here, only the first-run flag is followed by a Save.
 */
#include "app/SessionStores.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/PlayerPrefs.h"
#include "engine/time/Time.h"

#include <utility>

namespace VT {

namespace {
struct SessionOfStore {
    std::string StorePath;
    std::unique_ptr<AppSession> Session;
};
SessionOfStore s_session;
} // namespace

AppSession& AppSession::GetInstance() {
    const std::string& storePath = Engine::PlayerPrefs::Store().FilePath();
    // A changed path destroys the old session, so a reference from an earlier call must not be
    // kept across the change.
    if (!s_session.Session || s_session.StorePath != storePath) {
        s_session.StorePath = storePath;
        s_session.Session = std::make_unique<AppSession>();
    }
    return *s_session.Session;
}

AppSession::AppSession() {
    if (!Engine::PlayerPrefs::HasKey(IS_FIRST_RUN_KEY)) {
        // Starts from false so that IsFirstRun(true) sees a difference; with an equal value it
        // would return without storing the key.
        _isFirstRun = false;
        IsFirstRun(true);
    } else {
        _isFirstRun = Engine::PlayerPrefs::GetInt(IS_FIRST_RUN_KEY) == 1;
    }
}

void AppSession::IsFirstRun(bool value) {
    if (value == _isFirstRun) {
        return;
    }
    _isFirstRun = value;
    Engine::PlayerPrefs::SetInt(IS_FIRST_RUN_KEY, value ? 1 : 0);
    Engine::PlayerPrefs::Save();
}

void AppSettings::SetLanguage(int language) {
    Engine::PlayerPrefs::SetInt(LanguageKey, language);
}

int AppSettings::GetLanguage() {
    return Engine::PlayerPrefs::GetInt(LanguageKey, 0);
}

void AppSettings::SetProfileID(std::string_view profileId) {
    Engine::PlayerPrefs::SetString(ProfileIdKey, profileId);
}

std::shared_ptr<ModelCollection> ModelCollection::_instance =
    ResetUtility::Register<ModelCollection, std::shared_ptr<ModelCollection>>("Instance");

VT_DESCRIBE(ModelCollection) {
    t.Field<&ModelCollection::_instance>("Instance").Private();
}

ModelCollection& ModelCollection::Instance() {
    if (!_instance) {
        _instance = std::make_shared<ModelCollection>();
    }
    return *_instance;
}

void ModelWriter::Dispose() {
    // The pointer is cleared before the call, so the destructor after an explicit Dispose, or a
    // nested Dispose from OnUpdate, announces nothing more.
    if (IUpdateable* model = std::exchange(_model, nullptr)) {
        model->OnUpdate();
    }
}

float FrameRateController::_defaultFixedDeltaTime =
    ResetUtility::Register<FrameRateController, float>("DefaultFixedDeltaTime");

VT_DESCRIBE(FrameRateController) {
    t.Field<&FrameRateController::_defaultFixedDeltaTime>("DefaultFixedDeltaTime").Private();
}

void FrameRateController::LimitFrameRate() {
    _defaultFixedDeltaTime = Engine::Time::fixedDeltaTime();
}

} // namespace VT
