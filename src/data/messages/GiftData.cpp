/*
 * Ties the fields of the gift records to their JSON keys, which are spelled out so that renaming a
 * member leaves the JSON unchanged.
 */
#include "data/messages/GiftData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(GiftData) {
    VT_FIELD(_id).JsonName("id");
    VT_FIELD(_count).JsonName("count");
}

VT_DESCRIBE(GlobalGiftData) {
    VT_FIELD(Id).JsonName("id");
    VT_FIELD(Name).JsonName("name");
    VT_FIELD(Start).JsonName("start");
    VT_FIELD(End).JsonName("end");
    VT_FIELD(Enabled).JsonName("enabled");
    // The gifts travel under "content", a name that neither the field nor its getter shares.
    VT_FIELD(GiftList).JsonName("content");
    VT_FIELD(Localisations).JsonName("localizations");
}

} // namespace VT::DataContainers
