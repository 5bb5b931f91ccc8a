/*
 * Holds the installed command source and registers it for the soft reset, which sets it back to
 * null until the next Install.
 */
#include "profile/operations/ProfileCommands.h"

#include "core/lifetime/ResetUtility.h"
#include "engine/reflect/TypeBuilder.h"

namespace VT::Requests {

IProfileCommandSource* ProfileCommands::_source = ResetUtility::Register<ProfileCommands, IProfileCommandSource*>(
    "_source", [] { return static_cast<IProfileCommandSource*>(nullptr); });

VT_DESCRIBE(ProfileCommands) {
    VT_FIELD(_source).Private();
}

} // namespace VT::Requests
