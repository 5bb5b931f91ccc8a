#pragma once

// The hero choice's description panel (the focused hero's name plate, glow and texts, with its open, switch and
// close animations) and the screen's named sounds.

#include "app/audio/AudioEvent.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class GameObject;
class Image;
class Sequence;
class Sprite;
} // namespace Engine

namespace VT::Tutorial {

class TutorialUICharacterDescription : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialUICharacterDescription);

public:
    // One hero's look of the panel.
    struct TutorDescriptionVariant {
        Engine::Color _schoolTextColor = Engine::Color::white;
        Engine::Color _glowColor = Engine::Color::white;
        std::shared_ptr<Engine::Sprite> NameBg;
        std::shared_ptr<Engine::Sprite> GlowBg;
    };

    float _fadeTime = 0.15F;
    float _unfadeTime = 0.15F;
    float _glowTime = 0.5F;
    // One text block per hero index.
    std::vector<Engine::Ref<Engine::GameObject>> _textPack;
    Engine::Ref<Engine::Image> _nameBg;
    Engine::Ref<Engine::Image> _glowBg;
    Engine::Ref<Engine::Image> _glow;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::CanvasGroup> _textGroup;
    std::vector<TutorDescriptionVariant> _optionVariants;
    std::int32_t _index = 0;

    // Remembers the panel's places and builds the three reusable sequences.
    void Initialize();
    // Switches to another hero's text.
    void Set(std::int32_t index);
    void Open(std::int32_t index);
    void Close();
    void Clear();
    void RestartContent();
    void RestartOpening();
    void RestartClosing();
    bool IsInitialized() const { return _contentAnimation != nullptr; }

protected:
    void OnDestroy() override;

private:
    void FillContent();
    void GlowOut();
    static float ScreenWidth();

    std::shared_ptr<Engine::Sequence> _contentAnimation;
    std::shared_ptr<Engine::Sequence> _openAnimation;
    std::shared_ptr<Engine::Sequence> _closeAnimation;
    Engine::Vector3 _nameBgPos;
    Engine::Vector3 _defaultPos;
};

// Plays the hero choice's sounds by name.
class TutorialCharacterSoundPlayer : public Engine::MonoBehaviour {
    VT_REFLECTABLE(TutorialCharacterSoundPlayer);

public:
    struct IdentifableSound {
        std::string Id;
        AudioEvent Event;
    };

    std::vector<IdentifableSound> _identifableSounds;

    void Play(const std::string& id);
    void Stop(const std::string& id);
    void StopAll();
    bool Has(const std::string& id) const { return _soundMap.contains(id); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::map<std::string, AudioEvent*> _soundMap;
};

} // namespace VT::Tutorial
