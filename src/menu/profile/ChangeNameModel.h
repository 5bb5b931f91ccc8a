#pragma once

// The menu's nickname model: the filter, the generated names, the check of the stored nickname after loading
// and the sending of a change.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/profile/namefilter/ChangeNameFilter.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses {

class ChangeNameModel : public Engine::MonoBehaviour {
public:
    static constexpr std::string_view NICKNAMES_RESOURCE_NAME = "Nicknames";

    struct NicknamesHolder {
        std::vector<std::string> Nicknames;
    };

    static ChangeNameModel* Instance() { return _instance->Get(); }

    Engine::Ref<ChangeNameFilter> _nameFilter;
    double _startupNameCheckDelay = 2;
    // Raised when the stored nickname breaks the rules.
    Engine::Event<void()> FoundIncorrectName;

    ChangeNameFilter* NameFilter() const { return _nameFilter.Get(); }
    int MaxLength() const;
    ChangeNameFilter::FilterResult CanChange(const std::string& nickname) const;
    // Sends the change when the name passes; the result of the test either way.
    ChangeNameFilter::FilterResult SetName(const std::string& newName, bool forcedToChangeName,
                                           std::function<void(const std::string& oldName)> onSuccess,
                                           std::function<void(const std::string& key)> onBuyFailed);
    // The next generated name in list order from a random start, wrapping; empty without a list.
    std::string GetRandomNickname();

    // The list read from the resource; none when it is missing or unreadable.
    static std::optional<NicknamesHolder> LoadNicknames();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartTask();
    void TestStoredName();

    static inline Engine::PerWorld<Engine::Ref<ChangeNameModel>> _instance;
    std::optional<NicknamesHolder> _nicknamesHodler;
    int _counter = -1;
    bool _checking = false;
};

} // namespace VT::MainMenuClasses::Model::ChangeNameWindowClasses
