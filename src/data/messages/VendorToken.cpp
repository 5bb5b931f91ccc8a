/*
 * Registers the login tokens with the reflection layer, giving each its JSON form: "type" from the
 * VendorToken base, then the token's own fields in the order listed.
 */
#include "data/messages/VendorToken.h"

#include "engine/reflect/TypeBuilder.h"

namespace VT::DataContainers {

VT_DESCRIBE(VendorToken) {
    t.TextsAbsentWhenEmpty();
    // The value comes from a virtual method, so the concrete token supplies the word, for example
    // "Device".
    VT_PROPERTY(type, type);
}

VT_DESCRIBE(DeviceVendorToken) {
    t.TextsAbsentWhenEmpty();
    VT_BASE(VendorToken);
    VT_FIELD(vendorId);
    VT_FIELD(adId);
}

VT_DESCRIBE(FacebookVendorToken) {
    t.TextsAbsentWhenEmpty();
    VT_BASE(VendorToken);
    VT_FIELD(inputToken);
}

VT_DESCRIBE(AppleVendorToken) {
    t.TextsAbsentWhenEmpty();
    VT_BASE(VendorToken);
    VT_FIELD(jwt);
}

VT_DESCRIBE(GameCenterVendorToken) {
    t.TextsAbsentWhenEmpty();
    VT_BASE(VendorToken);
    VT_FIELD(playerId);
    VT_FIELD(bundleId);
    VT_FIELD(salt);
    VT_FIELD(timestamp);
    VT_FIELD(publicKeyUrl);
    VT_FIELD(signature);
}

VT_DESCRIBE(GooglePlayVendorToken) {
    t.TextsAbsentWhenEmpty();
    VT_BASE(VendorToken);
    VT_FIELD(authCode);
}

} // namespace VT::DataContainers
