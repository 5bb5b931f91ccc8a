#pragma once

#include "data/profile/ProfileData.h"
#include "engine/reflect/TypeInfo.h"

namespace VT {

class ProfileModel;

// Builds the persisted profile record from the observable profile model, member by member through the type
// registry: a target member is found by its name, or by its convertible name, and skipped when marked
// convertible-ignored. Observables are read as their values, dates become server time texts where the
// target holds text, lists, maps and nested records are converted element by element into new objects.
// Target members the source does not fill keep their initial values and are logged once per object.
class ProfileConverter {
public:
    // A new record, independent of the model.
    static DataContainers::ProfileData ConvertProfile(const ProfileModel& model);

    // Fills target's writable members from source's readable members of the same (or convertible) name.
    static void ConvertObject(Engine::ObjectRef source, Engine::ObjectRef target);
};

} // namespace VT
