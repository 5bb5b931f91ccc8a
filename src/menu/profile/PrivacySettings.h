#pragma once

// The privacy panel: three switches mirroring the profile's friend-request, search and activity flags. Each
// change sends all three flags in one profile operation and locks the switches until it has been applied. The
// change reports are static so that an observer can listen before any settings window exists; each passes
// (old flag, new flag).

#include "engine/core/Ref.h"
#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"
#include "engine/tasks/Task.h"
#include "menu/profile/ReactiveSettings.h"

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class PrivacySettings : public ReactiveSettings {
public:
    using FlagChanged = Engine::Event<void(bool oldValue, bool newValue)>;

    static FlagChanged& AllowAddThroughProfile() { return *_allowAddThroughProfile; }
    static FlagChanged& AllowFindThroughSearch() { return *_allowFindThroughSearch; }
    static FlagChanged& AllowFriendsSeeActivity() { return *_allowFriendsSeeActivity; }

    Engine::Ref<CustomToggle> _allowAddThroughProfileToggle;
    Engine::Ref<CustomToggle> _allowFindThroughSearchToggle;
    Engine::Ref<CustomToggle> _allowFriendsSeeActivityToggle;

    void InitValues();
    // Any switch changed; the switches are read, not the argument.
    void SaveOnServer(bool value);
    void SetDefaultValues();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> StartTask();
    void Connect(bool connect);
    void SetInteractable(bool value);

    static inline Engine::PerWorld<FlagChanged> _allowAddThroughProfile;
    static inline Engine::PerWorld<FlagChanged> _allowFindThroughSearch;
    static inline Engine::PerWorld<FlagChanged> _allowFriendsSeeActivity;
    bool _allowsAddThroughProfile = false;
    bool _allowsFindProfileInSearch = false;
    bool _allowsFriendsSeeActivity = false;
    bool _connected = false;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
