#pragma once

// Invisibility from a spell or a bush, the reveal that lifts it, and the move to another physics layer.

#include "match/combat/BuffBase.h"

#include <cstdint>
#include <string>

namespace VT::Gameplay::Model::Modifiers::Experimental {

class BuffContainer;

class InvisibleBuff : public BuffBase, public IInvisibility {
public:
    explicit InvisibleBuff(const ModifierArgs& args) : InvisibleBuff(args, KindsOf<IInvisibility, IBuffElement>()) {}

    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    bool IsBush() const override { return false; }
    bool GetHideFromAttack() const override { return hideFromAttack; }
    // Team mates see through it.
    bool VisibleFor(std::uint32_t target) const override;
    std::uint32_t SenderId() const { return _senderId; }

protected:
    InvisibleBuff(const ModifierArgs& args, std::vector<Kind> kinds);

    std::uint32_t _invisibleId;
    bool hideFromAttack = true;
    BuffContainer* _buffContainer;
    std::uint32_t _senderId = 0;
};

class BushesInvisibilityBuff final : public InvisibleBuff {
public:
    explicit BushesInvisibilityBuff(const ModifierArgs& args)
        : InvisibleBuff(args, KindsOf<IInvisibility, IBuffElement>()) {}

    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    bool IsBush() const override { return true; }
    // Also a unit standing in the same bush.
    bool VisibleFor(std::uint32_t target) const override;
    const std::string& BushesId() const { return _bushesId; }

private:
    std::string _bushesId;
};

class LayerChangerBuff final : public BuffBase, public ILayerChanger {
public:
    explicit LayerChangerBuff(const ModifierArgs& args);

    void OnActivate(const ModifierMessage& message) override;
    void OnDeactivate() override;
    std::int32_t Mask() const { return _mask; }

private:
    std::int32_t _mask;
    std::uint32_t _receiver = 0;
};

// Made by the spells that reveal a unit: registered under IBlockInvisibility while their effect lasts.
class BlockInvisibleBuff final : public IBlockInvisibility {
public:
    void OnActivate(const ModifierMessage&) override {}
    void OnUpdate(float) override {}
    void OnDeactivate() override {}
};

} // namespace VT::Gameplay::Model::Modifiers::Experimental
