#pragma once

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

#include <memory>
#include <string>
#include <vector>

namespace VT::DataContainers {
class BotSpellScorer;
class WeaponCardServerData;
} // namespace VT::DataContainers

namespace VT::Gameplay::Abilities {
class AbilityModel;
class SunRayAbility;
} // namespace VT::Gameplay::Abilities

namespace VT::Gameplay::Model {
class AbilitiesBehaviour;
}

namespace VT {

class BotContext;

// Rates a card of the bot's hand in the situation at hand: the sum of the points of the conditions of the
// card's scorer asset that hold.
class SpellScorer {
public:
    std::shared_ptr<DataContainers::BotSpellScorer> Data;

    float Score(BotContext& context, const DataContainers::WeaponCardServerData& card);

    static float HasTargetInRange(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float IsSelfInLava(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float TargetNearRune(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float IsSelfUnderDeBuff(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float TargetIsUnderDeBuff(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float TargetIsNearEdge(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float TargetIsInLava(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float TargetIsUnderBuff(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float IsAllyUnderDebuff(BotContext& context, const DataContainers::BotSpellScorer& data);
    static float HasProjectilesInRange(BotContext& context, const DataContainers::BotSpellScorer& data);

private:
    // Asked only while Score rates a card: they count from the distances measured for it.
    float MultipleEnemiesInRange(BotContext& context, const DataContainers::BotSpellScorer& data);
    float HasNoEnemiesInRange(BotContext& context, const DataContainers::BotSpellScorer& data);
    // The living enemies nearer than the range.
    int EnemiesCloserThan(BotContext& context, float range);

    std::vector<float> _enemyDistances;
    bool _enemiesMeasured = false;
};

// Chooses which card of the bot's hand it casts next: twice a second the card whose scorer sums highest
// (ties to the lower slot). Attacking locks the choice while it aims and asks again at once when the chosen
// card would land the bot in lava.
class BotSpellSelection : public Engine::MonoBehaviour {
    VT_REFLECTABLE(BotSpellSelection);

public:
    using CardData = DataContainers::WeaponCardServerData;
    static constexpr float SelectPeriod = 0.5F;

    int NextSpell = 0;
    std::shared_ptr<CardData> Card;
    std::string CardId;
    bool LockSelection = false;

    void SelectNextSpell();
    int SelectSpell();
    // -1 without a card in the slot or without a scorer asset on it.
    float GetScoreForSpellIndex(int index);
    std::shared_ptr<CardData> GetAbilityData(int index) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Gameplay::Model::AbilitiesBehaviour* Hand() const;

    Engine::Ref<BotContext> _botContext;
    SpellScorer _spellScorer;
    bool _subscribed = false;
};

// Stops the bot's sun-ray cast cleanly once its channel has ended.
class BotSunRayController : public Engine::MonoBehaviour {
public:
    // A hand of this length without a sun ray holds none.
    static constexpr std::size_t FullAbilityListLength = 6;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Gameplay::Abilities::AbilityModel> _sunRayAbility;
    Engine::Ref<Gameplay::Model::AbilitiesBehaviour> _abilitiesBehaviour;
    Engine::Ref<BotContext> _botContext;
    bool _oldIsCasting = false;
    bool _found = false;
};

} // namespace VT
