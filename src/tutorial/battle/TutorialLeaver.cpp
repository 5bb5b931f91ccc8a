/*
 * Starts the slow fades, then notifies listeners and plays the sound at once, without waiting for
 * the fades to end. Empty references are skipped, and a HUD part with no CanvasGroup has its own
 * fade disabled but gets no replacement.
 */
#include "tutorial/battle/TutorialLeaver.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "match/flow/InterfaceSwitching.h"
#include "match/presentation/audio/GameplaySounds.h"

namespace VT::Tutorial {

VT_DESCRIBE(TutorialLeaver) {}

void TutorialLeaver::Leave() {
    for (const Engine::Ref<EndGameFadeOut>& fade : endGameFadeOuts) {
        if (!fade) {
            continue;
        }
        // Its own quicker fade would cut this one short.
        fade->setEnabled(false);
        if (auto* group = fade->GetComponent<Engine::CanvasGroup>()) {
            Engine::Tweens::FadeTo(*group, 0, FadeTime);
        }
    }
    OnLeaved.Invoke();
    if (GameplaySounds* sounds = GameplaySounds::Instance()) {
        sounds->PlaySound("FirstPlace");
    }
}

} // namespace VT::Tutorial
