/*
 * Installs two callbacks in SoftResetHook that unpack each record and pass its fields to
 * ResetUtility; the record's Type is dereferenced, so it must not be null.
 */
#include "app/SoftResetWiring.h"

#include "core/lifetime/ResetUtility.h"
#include "data/registry/SoftResetHook.h"

namespace VT {

void InstallSoftResetRegistry() {
    SoftResetHook::Install({
        [](const SoftResetHook::Registration& r) { ResetUtility::Register(*r.Type, r.Member, r.Factory); },
        [](const SoftResetHook::Initializer& i) { ResetUtility::SetDefaultStaticInitializator(*i.Type, i.Method); },
    });
}

} // namespace VT
