#include "match/session/PlayerParts.h"

namespace VT {

void GameSessionUI::Awake() {
    *_instance = this;
}

void GameSessionUI::OnDestroy() {
    if (_instance->Get() == this) {
        *_instance = nullptr;
    }
}

} // namespace VT
