/*
 * Describes the card records member by member, so that the merge and the JSON code can work from
 * these descriptions. For a spell card, the description also ties most module members to a
 * predicate that reads the card's mask of module kinds. That mask is shared state: here it decides
 * which modules are written, and in GetDataModule which ones a caller gets. The five data-asset
 * classes have a VT_DATA_ASSET line after their description, while the line types they hold and
 * the run-time stat row have a description alone. Apart from the descriptions, the code sets where
 * the merge's walk over base classes ends and gives GUIDs to stat lines that lack one.
 */
#include "data/records/CardServerData.h"

#include "data/records/BotRecords.h"
#include "data/records/RecordRegistration.h"
#include "engine/math/Uuid.h"
#include "engine/render/Sprite.h"

namespace VT::DataContainers {

namespace {
// A module member is written only while its kind is in force.
template <OptionalCardDataType Kind> bool InForce(const WeaponCardServerData& card) {
    // Every bit of Kind must be set: with a mask of 6 (binary 110), kind 2 passes but kind 3
    // fails, because its lowest bit is missing. Kind is a template argument so that each kind
    // yields a plain function whose address can be handed to ShouldSerialize.
    return card.ContainsDataFor(Kind);
}
bool Never(const WeaponCardServerData&) {
    // Keeps a member out of the written data whatever the mask says, even when its own bit is set.
    return false;
}
} // namespace

VT_DESCRIBE(CardServerData) {
    VT_BASE(BattleIdentified);
    VT_BASE(IMergeable);
    // The quoted names belong to the data format. A member can be renamed freely, but a changed
    // quoted name no longer matches data stored under the old one.
    VT_PRIVATE_FIELD(_guid).JsonName("GUID");
    VT_PRIVATE_FIELD(_nameId).JsonName("NameId");
    VT_PRIVATE_FIELD(_mottoId).JsonName("MottoId");
    VT_PRIVATE_FIELD(_videoUrl).JsonName("VideoUrl");
    VT_PRIVATE_FIELD(_rarity).JsonName("Rarity");
    VT_PRIVATE_FIELD(_category).JsonName("Category");
    VT_PRIVATE_FIELD(_aimingType).JsonName("AimingType");
    VT_PRIVATE_FIELD(_cardTypeForDeck).JsonName("CardTypeForDeck");
    VT_PRIVATE_FIELD(_type).JsonName("Type");
    VT_PRIVATE_FIELD(_mechanics).JsonName("Mechanics");
    VT_PRIVATE_FIELD(_unlockedInLeague).JsonName("UnlockedInLeague");
    VT_PRIVATE_FIELD(_isTutorialCard).JsonName("IsTutorialCard");
    VT_PRIVATE_FIELD(_description).JsonName("Description");
    VT_PRIVATE_FIELD(_usage).JsonName("Usage");
    VT_PRIVATE_FIELD(_isComingSoon).JsonName("IsComingSoon");
    VT_PRIVATE_FIELD(_unlockedTime).JsonName("UnlockedTime");
    VT_PRIVATE_FIELD(_hide).JsonName("Hide");
    VT_PRIVATE_FIELD(_isEmptyCard).JsonName("IsEmptyCard");
}
VT_DATA_ASSET(CardServerData);

const Engine::TypeInfo* CardServerData::StopRecursionAt() const {
    // WeaponCardServerData inherits this override, so a spell card's walk goes through its own
    // class and CardServerData before it ends at the same base.
    return &Engine::TypeOf<Engine::DataAsset>();
}

VT_DESCRIBE(WeaponCardServerData) {
    using K = OptionalCardDataType;
    VT_BASE(CardServerData);
    VT_PRIVATE_FIELD(_levelingType).JsonName("LevelingType");
    VT_PRIVATE_FIELD(_useLeagueLevelsForDamage).JsonName("UseLeagueLevelsForDamage");
    VT_PRIVATE_FIELD(_manaCost).JsonName("ManaCost");
    VT_JSON_FIELD(_rangeList);
    VT_JSON_FIELD(_durationList);
    VT_PRIVATE_FIELD(_radius).JsonName("Radius");
    VT_PRIVATE_FIELD(_preparationDuration).JsonName("PreparationDuration");
    VT_PRIVATE_FIELD(_activationDelay).JsonName("ActivationDelay");
    VT_PRIVATE_FIELD(_arrowWidth).JsonName("ArrowWidth");
    VT_PRIVATE_FIELD(_castAnimationClip).JsonName("CastAnimationClip");
    VT_PRIVATE_FIELD(_particleOffset).JsonName("ParticleOffset");
    VT_PRIVATE_FIELD(_autoAimTarget).JsonName("AutoAimTarget");
    VT_PRIVATE_FIELD(_behavior).JsonName("Behavior");
    VT_PRIVATE_FIELD(_useTeamBehavior).JsonName("UseTeamBehavior");
    VT_PRIVATE_FIELD(_teamBehavior).JsonName("TeamBehavior");
    VT_PRIVATE_FIELD(_theButtonBehaviour).JsonName("TheButtonBehaviour");
    VT_PRIVATE_FIELD(_isMovingAllowed).JsonName("IsMovingAllowed");
    VT_PRIVATE_FIELD(_doNotTurnWhileCasting).JsonName("DoNotTurnWhileCasting");
    VT_PRIVATE_FIELD(_waitPlayerTurnToTarget).JsonName("WaitPlayerTurnToTarget");
    VT_PRIVATE_FIELD(_doNotTurnWhileCastingTime).JsonName("DoNotTurnWhileCastingTime");
    VT_PRIVATE_FIELD(_abilityBehaviourPrefabPath).JsonName("AbilityBehaviourPrefabPath");
    // The member is plural, but the JSON name is singular like the accessor.
    VT_PRIVATE_FIELD(_impactEffects).JsonName("ImpactEffect");
    VT_PRIVATE_FIELD(_defaultTargetPositionOffset).JsonName("DefaultTargetPositionOffset");
    VT_PRIVATE_FIELD(_botSpellScorer).JsonName("BotSpellScorer");
    VT_PRIVATE_FIELD(_riseCameraOnCast).JsonName("RiseCameraOnCast");
    VT_PRIVATE_FIELD(_maxDistance).JsonName("MaxDistance");
    VT_PRIVATE_FIELD(_ignoreAstralShift);
    // Clearing a bit here hides a module without destroying it: the pointer stays in its member,
    // but GetDataModule returns null for it and it is not written.
    VT_JSON_FIELD(_optionalModules);
    // The kind must belong to the module on the same line, otherwise one module's bit would decide
    // whether another is written. For example, a card that holds damage and healing modules but
    // has only the Damage bit set writes the damage module alone.
    VT_JSON_FIELD(_damageModule).ShouldSerialize(&InForce<K::Damage>);
    VT_JSON_FIELD(_healingModule).ShouldSerialize(&InForce<K::Healing>);
    // Neither written nor merged, yet FindModule still asks this member, so GetDataModule can
    // return the module when the pointer is set and its bit is in force.
    VT_JSON_FIELD(_modifierModule).ShouldSerialize(&Never).MergeIgnore();
    VT_JSON_FIELD(_projectileModule).ShouldSerialize(&InForce<K::Projectile>);
    VT_JSON_FIELD(_ragDollModule).ShouldSerialize(&InForce<K::RagDoll>);
    VT_JSON_FIELD(_conicModule).ShouldSerialize(&InForce<K::Conic>);
    VT_JSON_FIELD(_moveSpeedModule).ShouldSerialize(&InForce<K::MoveSpeed>);
    VT_JSON_FIELD(_physicsModule).ShouldSerialize(&InForce<K::Physics>);
    VT_JSON_FIELD(_chainLightningModule).ShouldSerialize(&InForce<K::ChainLightning>);
    VT_JSON_FIELD(_laserShotModule).ShouldSerialize(&InForce<K::LaserShot>);
    VT_JSON_FIELD(_arcaneMissilesModule).ShouldSerialize(&InForce<K::ArcaneMissiles>);
    VT_JSON_FIELD(_mirrorImageModule).ShouldSerialize(&InForce<K::MirrorImage>);
    VT_JSON_FIELD(_sacrificialMarkModule).ShouldSerialize(&InForce<K::SacrificialMark>);
    VT_JSON_FIELD(_powerStompModule).ShouldSerialize(&InForce<K::PowerStomp>);
    VT_JSON_FIELD(_grappleModule).ShouldSerialize(&InForce<K::Grapple>);
    VT_JSON_FIELD(_needlesModule).ShouldSerialize(&InForce<K::Needles>);
    VT_JSON_FIELD(_shieldModule).ShouldSerialize(&InForce<K::Shield>);
    VT_JSON_FIELD(_shrapnelDataModule).ShouldSerialize(&InForce<K::Shrapnel>);
    VT_JSON_FIELD(_movementTauntModule).ShouldSerialize(&Never).MergeIgnore();
    VT_JSON_FIELD(_aggressiveLeapModule).ShouldSerialize(&InForce<K::AggressiveLeap>);
}
VT_DATA_ASSET(WeaponCardServerData);
// Listed separately because the flag is not part of the JSON form, which is also why its line in
// the description has no JsonName.
VT_ASSET_SERIALIZED(WeaponCardServerData, _ignoreAstralShift);

VT_DESCRIBE(StatView) {
    VT_FIELD(GUID);
    VT_FIELD(Stat);
    VT_FIELD(NameId);
    VT_FIELD(Upgrading);
    VT_FIELD(CustomValue);
    VT_FIELD(CustomList);
    VT_VIEW_FIELD(CustomSprite);
}

VT_DESCRIBE(BuffView) {
    VT_FIELD(Id);
    VT_FIELD(InfoId);
    VT_FIELD(Color);
}

VT_DESCRIBE(CardMetaData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_VIEW_FIELD(Sprite);
    VT_VIEW_FIELD(ScreenShotSprite);
    VT_FIELD(ShowStats);
    VT_FIELD(ShowBuffs);
}
VT_DATA_ASSET(CardMetaData);

void CardMetaData::GenerateShowStatsGuid() {
    for (StatView& line : ShowStats) {
        // Only blank GUIDs are filled. The overlay matches lines by GUID, so replacing an existing
        // one would break the match with data that refers to it. A second run therefore changes
        // nothing.
        if (line.GUID.empty()) {
            line.GUID = Engine::Uuid::NewV4().ToString();
        }
    }
}

// Has no DataAsset base and no VT_DATA_ASSET line, since the card screens fill these rows
// themselves.
VT_DESCRIBE(CardStatData) {
    VT_FIELD(Stat);
    VT_FIELD(Name);
    VT_FIELD(Value);
    VT_FIELD(AddedValue);
    VT_VIEW_FIELD(CustomSprite);
    VT_FIELD(CanUpgrade);
}

VT_DESCRIBE(CardBattleMetaData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_VIEW_FIELD(ButtonSprite);
}
VT_DATA_ASSET(CardBattleMetaData);

VT_DESCRIBE(CardViewSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(SelectedDuration);
    VT_FIELD(CardSelectedValue);
    VT_FIELD(CardUnselectedValue);
    VT_FIELD(CardBackgroundAnchorMinRange_Middle);
    VT_FIELD(CardBackgroundAnchorMinRange_Large);
    VT_FIELD(SelectedAlpha);
    VT_FIELD(UnselectedAlpha);
    VT_FIELD(SetAlphaDuration);
    VT_FIELD(CardMoveSpeed);
    VT_FIELD(CardSpawnDuration);
    VT_FIELD(CardSpawnValue);
    VT_FIELD(CardSpawnDelay);
}
VT_DATA_ASSET(CardViewSettings);

} // namespace VT::DataContainers
