#pragma once

// The privacy panel's change reports. They are static so that an observer can listen before any settings
// window exists; each passes (old flag, new flag).

#include "engine/perworld/PerWorld.h"
#include "engine/reflect/HandlerList.h"

namespace VT::MainMenuClasses::View::SettingsWindowClasses {

class PrivacySettings {
public:
    using FlagChanged = Engine::Event<void(bool oldValue, bool newValue)>;

    static FlagChanged& AllowAddThroughProfile() { return *_allowAddThroughProfile; }
    static FlagChanged& AllowFindThroughSearch() { return *_allowFindThroughSearch; }
    static FlagChanged& AllowFriendsSeeActivity() { return *_allowFriendsSeeActivity; }

private:
    static inline Engine::PerWorld<FlagChanged> _allowAddThroughProfile;
    static inline Engine::PerWorld<FlagChanged> _allowFindThroughSearch;
    static inline Engine::PerWorld<FlagChanged> _allowFriendsSeeActivity;
};

} // namespace VT::MainMenuClasses::View::SettingsWindowClasses
