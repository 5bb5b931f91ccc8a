// The bulk load refills the card meta array even when it is cached; the registry cannot name the record,
// so the records add the step when the program starts.

#include "data/records/CardServerData.h"
#include "data/registry/RegistryData.h"

namespace VT {
namespace {

void RefillCardMeta() {
    RegistryData::ReloadArray<DataContainers::CardMetaData>("DataContainers/Server/Cards/Meta");
}

const bool CardMetaRefillAdded = (RegistryData::AddBulkLoadStep(&RefillCardMeta), true);

} // namespace
} // namespace VT
