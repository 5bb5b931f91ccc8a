/*
 * Registers the ban, build manifest, service status and country records with the reflection
 * system, giving JSON names to some of their members.
 */
#include "data/messages/BanData.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(BanData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Expires).JsonName("expires");
    // The ban's identifier travels under the name "code".
    VT_FIELD(BanId).JsonName("code");
    VT_FIELD(Services).JsonName("services");
}

VT_DESCRIBE(BuildVersionData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Type);
    VT_FIELD(Version);
    VT_FIELD(Environment);
    VT_FIELD(SandboxAnalytics);
}

VT_DESCRIBE(BuildsStatusData) {
    t.TextsAbsentWhenEmpty();
    // BuildsStatusData is also a DataAsset, so that base is described along with its own two
    // members.
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ActualPptosTextVersion);
    VT_FIELD(Versions);
}

VT_DESCRIBE(ServiceStatusData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Status).JsonName("status");
    VT_FIELD(Reason);
    VT_FIELD(StartTime);
    VT_FIELD(Duration);
}

VT_DESCRIBE(GeoLocData) {
    t.TextsAbsentWhenEmpty();
    VT_FIELD(Country).JsonName("country");
}

} // namespace VT::DataContainers
