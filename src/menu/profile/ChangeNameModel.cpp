/*
 * Checks, changes and suggests player names. Once a profile is held, the start coroutine loads the
 * nickname list, waits a set delay, tests the stored name and tests it again whenever
 * ObsceneSpeech signals an update; a bad name raises FoundIncorrectName. New names pass through
 * SetName, which applies the same filter before sending a request.
 */
#include "menu/profile/ChangeNameModel.h"

#include "core/util/KLogger.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/WaitUntil.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"
#include "profile/operations/SimpleProfileOperations.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {

using FilterResult = ChangeNameFilter::FilterResult;

void ChangeNameModel::Awake() {
    if (_instance->Get()) {
        KLogger::LogErrorFormat("{0} singleton duplication found in {1}", "ChangeNameModel", gameObject().name());
        return;
    }
    *_instance = this;
}

void ChangeNameModel::Start() {
    StartCoroutine(StartTask());
}

void ChangeNameModel::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
    // The handler is added late in StartTask, so an object destroyed during the waits has nothing
    // to remove.
    if (_checking) {
        ObsceneSpeech::DynamicUpdated() -= {this, &ChangeNameModel::TestStoredName};
    }
}

Engine::Task<> ChangeNameModel::StartTask() {
    Engine::WaitUntil profileHeld([] { return Profile::Current() != nullptr; });
    co_await profileHeld;
    _nicknamesHodler = LoadNicknames();
    if (_nicknamesHodler) {
        _counter = Engine::Random::Range(-1, static_cast<int>(_nicknamesHodler->Nicknames.size()));
    }
    co_await Engine::WaitForSeconds(static_cast<float>(_startupNameCheckDelay));
    TestStoredName();
    ObsceneSpeech::DynamicUpdated() += {this, &ChangeNameModel::TestStoredName};
    _checking = true;
}

std::optional<ChangeNameModel::NicknamesHolder> ChangeNameModel::LoadNicknames() {
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(NICKNAMES_RESOURCE_NAME);
    if (!asset) {
        return std::nullopt;
    }
    // Parsing runs with exceptions off: malformed text gives a discarded value, which is not an
    // object and so ends in the same error as a missing list.
    const nlohmann::json document = nlohmann::json::parse(asset->text(), nullptr, false);
    const auto names = document.is_object() ? document.find("Nicknames") : document.end();
    if (names == document.end() || !names->is_array()) {
        KLogger::LogError("ChangeNameModel: the resource Nicknames holds no Nicknames list");
        return std::nullopt;
    }
    NicknamesHolder holder;
    for (const nlohmann::json& name : *names) {
        if (name.is_string()) {
            holder.Nicknames.push_back(name.get<std::string>());
        }
    }
    return holder;
}

void ChangeNameModel::TestStoredName() {
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    if (!profile) {
        return;
    }
    const FilterResult result = CanChange(profile->Nickname().Value());
    // The stored name is compared with itself here, so EqualToProfileName is an expected answer
    // and not a bad name.
    if (result != FilterResult::Valid && result != FilterResult::EqualToProfileName) {
        FoundIncorrectName.Invoke();
    }
}

int ChangeNameModel::MaxLength() const {
    const ChangeNameFilter* filter = NameFilter();
    return filter ? filter->MaxLength() : 0;
}

// Without a filter each name counts as Valid, although MaxLength then reports 0.
FilterResult ChangeNameModel::CanChange(const std::string& nickname) const {
    const ChangeNameFilter* filter = NameFilter();
    return filter ? filter->Test(nickname) : FilterResult::Valid;
}

// Any result but Valid means that nothing was sent and neither callback will run. Valid means that
// the request was started; its outcome comes through the callbacks. The change is free when it is
// forced or while the hard tutorial is active.
FilterResult ChangeNameModel::SetName(const std::string& newName, bool forcedToChangeName,
                                      std::function<void(const std::string& oldName)> onSuccess,
                                      std::function<void(const std::string& key)> onBuyFailed) {
    const FilterResult result = CanChange(newName);
    if (result != FilterResult::Valid) {
        return result;
    }
    const std::shared_ptr<ProfileModel> profile = Profile::Current();
    auto change = std::make_shared<Requests::PlayerChangeNameRequest>();
    change->Name = newName;
    change->Free = forcedToChangeName || (profile && profile->HardTutorialIsActive());
    change->OnSuccess = std::move(onSuccess);
    change->OnFailed = std::move(onBuyFailed);
    change->Execute();
    return FilterResult::Valid;
}

std::string ChangeNameModel::GetRandomNickname() {
    // A missing or empty list gives no name, and the counter never indexes it.
    if (!_nicknamesHodler || _nicknamesHodler->Nicknames.empty()) {
        return {};
    }
    const int count = static_cast<int>(_nicknamesHodler->Nicknames.size());
    // The counter moves before it is used, which is why it may start at -1. With three names, -1
    // gives index 0, and 2 becomes 3 and wraps to 0, so successive calls walk the list in order
    // from a random start.
    ++_counter;
    if (_counter >= count) {
        _counter = 0;
    }
    return _nicknamesHodler->Nicknames[static_cast<std::size_t>(_counter)];
}

} // namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses
