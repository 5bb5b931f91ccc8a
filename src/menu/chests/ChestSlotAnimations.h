/*
 * Splits the work between a manager, which knows slots and their states, and a view per slot,
 * which knows images and tweens; they meet through the two interfaces, so the manager never sees a
 * concrete view. Construct fills the manager's two parallel arrays, and until then its calls do
 * nothing because the entries are null. The view takes its images, particle objects, material and
 * colours from public fields, which have to be set before a play call for that part to show.
 */
#pragma once

// The chest slots' animations: a chest arriving in a slot comes up with its kind's particles and flash, and
// every ready chest glows in a loop, all in step from the moment the latest one became ready.

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/di/Inject.h"
#include "engine/math/Color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class GameObject;
class Image;
class Material;
class Sequence;
} // namespace Engine

namespace VT::Shell {
class ShiningAnimationView;
}

namespace VT::MainMenu::Lootbox {

class ILootboxPresenter;

class ILootboxAnimationManagerPresenter {
public:
    virtual ~ILootboxAnimationManagerPresenter() = default;
    virtual void PlayShowAnimation(std::int32_t lootboxIndex) = 0;
    virtual void PlayUnlockAnimation() = 0;
    virtual void PlayResearchAnimation() = 0;
    virtual void StopUnlockAnimation() = 0;
};

class ILootboxAnimationView {
public:
    virtual ~ILootboxAnimationView() = default;
    virtual void PlayResearchAnimation() = 0;
    virtual void StopResearchAnimation() = 0;
    virtual void PlayUnlockedAnimation() = 0;
    virtual void StopUnlockAnimation() = 0;
    virtual void RestartUnlockAnimation() = 0;
    virtual bool IsUnlockAnimationPlaying() const = 0;
    virtual void PlayShowAnimation(const std::string& lootboxType) = 0;
};

class LootboxAnimationManagerPresenter : public Engine::MonoBehaviour,
                                         public ILootboxAnimationManagerPresenter,
                                         public Engine::IInjectable {
    // Defined beside the class's code, where the slot presenter's type is complete.
    bool InjectDependencies(Engine::InjectContext& context) override;
    friend struct Engine::DiAccess;

public:
    // Sizes both arrays and bounds the loops over them. Construct takes exactly four presenters
    // and four views, so raising this number alone would add entries that stay null and are
    // skipped.
    static constexpr int Slots = 4;

    // Slot N's presenter and animation view, under the id "ChestN".
    void Construct(
        Engine::Named<ILootboxPresenter, "Chest1"> presenter1, Engine::Named<ILootboxPresenter, "Chest2"> presenter2,
        Engine::Named<ILootboxPresenter, "Chest3"> presenter3, Engine::Named<ILootboxPresenter, "Chest4"> presenter4,
        Engine::Named<ILootboxAnimationView, "Chest1"> view1, Engine::Named<ILootboxAnimationView, "Chest2"> view2,
        Engine::Named<ILootboxAnimationView, "Chest3"> view3, Engine::Named<ILootboxAnimationView, "Chest4"> view4) {
        // Position gives the index: "Chest1" lands at 0 and "Chest4" at 3. Both lists must keep
        // the same order, or one slot's state would drive another slot's view.
        _presenters = {&presenter1.Get(), &presenter2.Get(), &presenter3.Get(), &presenter4.Get()};
        _views = {&view1.Get(), &view2.Get(), &view3.Get(), &view4.Get()};
    }

    void PlayShowAnimation(std::int32_t lootboxIndex) override;
    void PlayUnlockAnimation() override;
    void PlayResearchAnimation() override;
    void StopUnlockAnimation() override;

private:
    // Plain pointers that own nothing; the injected objects must outlive their use here.
    std::array<ILootboxPresenter*, Slots> _presenters{};
    std::array<ILootboxAnimationView*, Slots> _views{};
};

// Animates one slot. Missing images, particles or material are skipped one by one, so a partly
// filled slot still plays what it has.
class LootboxAnimationView : public Engine::MonoBehaviour, public ILootboxAnimationView {
public:
    // The show variants' flash peaks of "_MainTexEmi".
    static constexpr float AdeptPeak = 1.25F;
    // Peaks are measured against the resting value of 1.0 that the flash returns to, so this one
    // rises by 0.17 and the iron one by 0.1.
    static constexpr float RoyalPeak = 1.17F;
    static constexpr float MysticPeak = 1.25F;
    static constexpr float IronPeak = 1.1F;

    // The first glow grows to 1.5 times its size in the loop, the second to 1.3 times.
    Engine::Ref<Engine::Image> _unlockedTomeGlow1;
    Engine::Ref<Engine::Image> _unlockedTomeGlow2;
    Engine::Ref<Engine::Image> _tomeImage;
    Engine::Ref<Engine::Image> _chainImage;
    Engine::Ref<Shell::ShiningAnimationView> _shiningAnimation;
    Engine::Ref<Engine::GameObject> _iron;
    Engine::Ref<Engine::GameObject> _adept;
    Engine::Ref<Engine::GameObject> _mystic;
    Engine::Ref<Engine::GameObject> _royal;
    // May be null, in which case a show animation has no flash and no tint.
    std::shared_ptr<Engine::Material> _tomeMaterial;
    // The four colours are the starting tints of the show variants; their alpha fades to zero
    // while red, green and blue stay. They are opaque white unless set otherwise.
    Engine::Color _ironColor{1.0F, 1.0F, 1.0F, 1.0F};
    Engine::Color _adeptColor{1.0F, 1.0F, 1.0F, 1.0F};
    Engine::Color _royalColor{1.0F, 1.0F, 1.0F, 1.0F};
    Engine::Color _mysticColor{1.0F, 1.0F, 1.0F, 1.0F};

    void PlayResearchAnimation() override {}
    void StopResearchAnimation() override {}
    void PlayUnlockedAnimation() override;
    void StopUnlockAnimation() override;
    void RestartUnlockAnimation() override;
    // Rests on the handle alone: it is set when the first glow's loop is built and cleared by
    // StopUnlockAnimation. Keeping a killed sequence in it would make the manager restart a dead
    // loop instead of building a new one.
    bool IsUnlockAnimationPlaying() const override { return _unlockAnimation != nullptr; }
    void PlayShowAnimation(const std::string& lootboxType) override;

    // The peak of the last show animation's flash.
    float LastShowPeak() const { return _lastShowPeak; }

protected:
    void OnDestroy() override;

private:
    // Shared body of the four show variants, which differ in particles, peak and tint but not in
    // timing.
    void PlayVariant(Engine::GameObject* particles, float peak, const Engine::Color& color);
    std::shared_ptr<Engine::Sequence> GlowLoop(Engine::Image& glow, float scale);

    std::shared_ptr<Engine::Sequence> _unlockAnimation;
    std::shared_ptr<Engine::Sequence> _unlockFrameGlowAnimation;
    // Recorded at the start of a show animation, even when there is no material to flash; zero
    // until the first one.
    float _lastShowPeak = 0.0F;
};

} // namespace VT::MainMenu::Lootbox
