/*
 * Drives the inherited active-status handling from the start and end events of a volley, found
 * through the activity source on the same object.
 */
#include "match/bots/behaviours/ArcaneMissilesAgressionBooster.h"

#include "match/spells/BotSpellInterfaces.h"

namespace VT {

void ArcaneMissilesAgressionBooster::Awake() {
    // The volley's events, not the active status the base follows.
    if (auto* volley = GetComponent<IBotActivitySource>()) {
        volley->ActivityStarted().Subscribe({this, &ArcaneMissilesAgressionBooster::OnVolleyStart});
        volley->ActivityEnded().Subscribe({this, &ArcaneMissilesAgressionBooster::OnVolleyEnd});
        _subscribed = true;
    }
}

void ArcaneMissilesAgressionBooster::OnDestroy() {
    if (auto* volley = GetComponent<IBotActivitySource>(); volley && _subscribed) {
        volley->ActivityStarted().Unsubscribe({this, &ArcaneMissilesAgressionBooster::OnVolleyStart});
        volley->ActivityEnded().Unsubscribe({this, &ArcaneMissilesAgressionBooster::OnVolleyEnd});
    }
    // The base Awake never ran, so the base's own subscribed flag is still false and this call
    // only takes out a mark that is left.
    ActiveStatusAggressionBooster::OnDestroy();
}

} // namespace VT
