#pragma once

#include "match/bots/behaviours/BotAggression.h"

namespace VT {

// On an arcane missiles spell: marked from the start of a volley until its end.
class ArcaneMissilesAgressionBooster : public ActiveStatusAggressionBooster {
protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnVolleyStart() { OnActiveStatusChange(true); }
    void OnVolleyEnd() { OnActiveStatusChange(false); }
    bool _subscribed = false;
};

} // namespace VT
