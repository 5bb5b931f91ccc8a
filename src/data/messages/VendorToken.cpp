#include "data/messages/VendorToken.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(VendorToken) {
    VT_PROPERTY(type, type);
}

VT_DESCRIBE(DeviceVendorToken) {
    VT_BASE(VendorToken);
    VT_FIELD(vendorId);
    VT_FIELD(adId);
}

VT_DESCRIBE(FacebookVendorToken) {
    VT_BASE(VendorToken);
    VT_FIELD(inputToken);
}

VT_DESCRIBE(AppleVendorToken) {
    VT_BASE(VendorToken);
    VT_FIELD(jwt);
}

VT_DESCRIBE(GameCenterVendorToken) {
    VT_BASE(VendorToken);
    VT_FIELD(playerId);
    VT_FIELD(bundleId);
    VT_FIELD(salt);
    VT_FIELD(timestamp);
    VT_FIELD(publicKeyUrl);
    VT_FIELD(signature);
}

VT_DESCRIBE(GooglePlayVendorToken) {
    VT_BASE(VendorToken);
    VT_FIELD(authCode);
}

} // namespace VT::DataContainers
