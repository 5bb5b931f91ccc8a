#pragma once

#include "core/observables/ObservableMembers.h"
#include "data/messages/BanData.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/reflect/Reflect.h"
#include "profile/model/ACachedModel.h"

#include <memory>
#include <string>
#include <string_view>

namespace VT {

class IAppSession {
public:
    virtual ~IAppSession() = default;
    virtual bool IsFirstRun() const = 0;
    virtual void IsFirstRun(bool value) = 0;
};

// The app session: whether this is the first run of the application, kept in the preferences. One per
// preferences file, made on first use and kept (also across soft resets).
class AppSession final : public IAppSession {
public:
    static constexpr std::string_view IS_FIRST_RUN_KEY = "is_first_run";

    // The session of the current preferences file (a new one after the persistent data path changed).
    static AppSession& GetInstance();

    // A missing preference makes this the first run, stored at once; else the run is a first one exactly
    // when 1 is stored.
    AppSession();

    bool IsFirstRun() const override { return _isFirstRun; }
    // A different value is stored and saved at once (1 or 0); an equal one changes nothing.
    void IsFirstRun(bool value) override;

private:
    bool _isFirstRun = false;
};

// Preferences of the application: the language and the player's profile id.
class AppSettings {
public:
    static constexpr std::string_view LanguageKey = "language";
    static constexpr std::string_view ProfileIdKey = "profile_id";

    static void SetLanguage(int language);
    // 0 when none is stored.
    static int GetLanguage();
    static void SetProfileID(std::string_view profileId);
};

// A model that announces its updates.
class IUpdateable {
public:
    virtual ~IUpdateable() = default;
    virtual void OnUpdate() = 0;
};

// The player's geo-location.
class GeoLocModel final : public ACachedModel<DataContainers::IGeoLocData>, public IUpdateable {
public:
    GeoLocModel() = default;

    std::string Country;

    void OnUpdate() override { ACachedModel::OnUpdate(); }

protected:
    void UpdateFromData(const DataContainers::IGeoLocData& data) override { Country = data.GetCountry(); }
};

// The application-wide models, made on first use; a soft reset drops the collection, so the next use makes
// a new one.
class ModelCollection {
    VT_REFLECTABLE(ModelCollection);

public:
    static ModelCollection& Instance();

    GeoLocModel GeoLocation;

private:
    static std::shared_ptr<ModelCollection> _instance;
};

// A scope over one model: its end announces the model's update, once.
class ModelWriter {
public:
    explicit ModelWriter(IUpdateable& model) : _model(&model) {}
    ~ModelWriter() { Dispose(); }
    ModelWriter(const ModelWriter&) = delete;
    ModelWriter& operator=(const ModelWriter&) = delete;

    void Dispose();

private:
    IUpdateable* _model;
};

// Whether a match connection is being restored.
class ReconnectController : public Engine::MonoBehaviour {
    VT_OBSERVABLE_OWNER(ReconnectController);
    VT_OBSERVABLE(bool, RestoreInProgress, false);

public:
    // Re-announces RestoreInProgress to its subscribers.
    virtual void OnValidate() { RestoreInProgressObservation().Flush(); }
};

// Records the physics step the game was made for, against which the match scales its impulses.
class FrameRateController : public Engine::MonoBehaviour {
    VT_REFLECTABLE(FrameRateController);

public:
    // The fixed step recorded by the last controller to start; 0 before any (and after a soft reset).
    static float DefaultFixedDeltaTime() { return _defaultFixedDeltaTime; }
    // Records the engine's current fixed step.
    static void LimitFrameRate();

protected:
    void Start() override { LimitFrameRate(); }

private:
    static float _defaultFixedDeltaTime;
};

} // namespace VT
