/*
 * Registers WeightedCentileInt for reflection; both fields are inherited from its template base.
 */
#include "core/util/WeightedCentile.h"

#include "engine/reflect/TypeBuilder.h"

VT_DESCRIBE(WeightedCentileInt) {
    VT_FIELD(_amount).Private().JsonName("amount");
    VT_FIELD(_weights).Private().JsonName("weights");
    VT_PROPERTY(Amount, Amount);
}
