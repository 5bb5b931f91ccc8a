#include "data/records/ViewRecords.h"

#include "core/util/KLogger.h"
#include "core/util/StringExtensions.h"
#include "data/records/RecordRegistration.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace VT::DataContainers {

VT_DESCRIBE(ScenesLoadingBG) {
    VT_FIELD(Id);
    // VT_VIEW_FIELD is used for members holding sprites, textures, materials or curves; plain
    // values, colours included, use VT_FIELD.
    VT_VIEW_FIELD(Background);
    VT_FIELD(FriendlyLocationName);
}

VT_DESCRIBE(LoadingViewData) {
    VT_BASE(Engine::DataAsset);
    VT_PRIVATE_FIELD(ScenesLoadingBGs);
    VT_PRIVATE_FIELD(GameOverBGs);
}
VT_DATA_ASSET(LoadingViewData);
VT_ASSET_SERIALIZED(LoadingViewData, ScenesLoadingBGs, GameOverBGs);

const ScenesLoadingBG* LoadingViewData::GetSceneLoadingBG(std::string_view id) const {
    for (const ScenesLoadingBG& entry : ScenesLoadingBGs) {
        // strcmpic answers true for a match, not zero as the C strcmp does, so the result is used
        // without negation.
        if (StringExtensions::strcmpic(entry.Id, id)) {
            // The pointer leads into the vector itself, so it holds only as long as the asset
            // lives and the list is not changed.
            return &entry;
        }
    }
    return nullptr;
}

// Two full passes make a friendly name anywhere in the list beat an identifier. With the entries
// (Id "a", name "b") and (Id "c", name "a"), asking for "a" returns the second one; a single loop
// testing both fields would return the first.
const ScenesLoadingBG* LoadingViewData::GetGameOverBG(std::string_view idOrName) const {
    for (const ScenesLoadingBG& entry : GameOverBGs) {
        if (StringExtensions::strcmpic(entry.FriendlyLocationName, idOrName)) {
            return &entry;
        }
    }
    for (const ScenesLoadingBG& entry : GameOverBGs) {
        if (StringExtensions::strcmpic(entry.Id, idOrName)) {
            return &entry;
        }
    }
    return nullptr;
}

VT_DESCRIBE(NewsThemeData) {
    // VT_STRUCT goes with the records declared as struct; those declared as class, such as
    // ScenesLoadingBG and Tip, go without it.
    VT_STRUCT();
    VT_FIELD(Key);
    VT_FIELD(TextId);
    VT_FIELD(Color);
}

VT_DESCRIBE(NewsViewResources) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(themes);
}
VT_DATA_ASSET(NewsViewResources);

// Returns a copy, so changing the result leaves themes untouched. On a miss the Key is Strategy
// whatever was asked, so a Key that differs from the request reveals the miss, except when
// Strategy itself was requested.
NewsThemeData NewsViewResources::GetData(NewsTheme theme) const {
    for (const NewsThemeData& entry : themes) {
        if (entry.Key == theme) {
            return entry;
        }
    }
    return NewsThemeData{};
}

VT_DESCRIBE(AvatarList) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Avatars);
    VT_VIEW_FIELD(Border);
    VT_VIEW_FIELD(EnemyBorder);
    VT_VIEW_FIELD(NicknameFont);
    VT_VIEW_FIELD(SelfFontMaterial);
    VT_VIEW_FIELD(EnemyFontMaterial);
    // Both ally lists are kept out of JSON and of the merge, so they cannot be filled by either of
    // those routes.
    VT_PRIVATE_FIELD(_allyBorders).JsonIgnore().MergeIgnore();
    VT_PRIVATE_FIELD(_allyFontMaterials).JsonIgnore().MergeIgnore();
}
VT_DATA_ASSET(AvatarList);

std::shared_ptr<Engine::Sprite> AvatarList::GetAvatar(std::int32_t index) const {
    // This test must come before the clamp: for an empty list last would be -1, and std::clamp is
    // undefined when the lower bound exceeds the upper.
    if (Avatars.empty()) {
        KLogger::LogError("[AvatarList] the avatar list is empty");
        return nullptr;
    }
    const auto last = static_cast<std::int32_t>(Avatars.size()) - 1;
    // With three avatars, index -1 gives the first and index 7 the third.
    const auto& avatar = Avatars[static_cast<std::size_t>(std::clamp(index, 0, last))];
    // A null entry yields null without a log line, unlike the empty list.
    return avatar ? avatar->Meta.Icon : nullptr;
}

// Keeps no done flag, unlike NameBanners: each call tests the pictures themselves, so avatars
// added later get theirs on the next call.
void AvatarList::NameMissingPictures() {
    constexpr Engine::Vector2 IconSize{256, 256};
    for (const auto& avatar : Avatars) {
        if (avatar && !avatar->Meta.Icon) {
            // The list shares its records, so the icon also shows up for anyone else holding the
            // same avatar.
            avatar->Meta.Icon = Engine::Sprite::Create("Avatars/Icons/" + avatar->Id, IconSize);
        }
    }
    if (!Border) {
        Border = Engine::Sprite::Create("Avatars/Borders/Ally", IconSize);
    }
    if (!EnemyBorder) {
        EnemyBorder = Engine::Sprite::Create("Avatars/Borders/Enemy", IconSize);
    }
}

// Keeps list order and skips null entries. The result shares the records with Avatars instead of
// copying them.
std::vector<std::shared_ptr<AvatarServerData>> AvatarList::GetDefaultAvatars() const {
    std::vector<std::shared_ptr<AvatarServerData>> defaults;
    for (const auto& avatar : Avatars) {
        if (avatar && avatar->IsDefault) {
            defaults.push_back(avatar);
        }
    }
    return defaults;
}

std::string AvatarList::GetSpecId(std::int32_t index) const {
    // Does not clamp as GetAvatar does: with three avatars, index 3 gives an empty string here but
    // the third icon there. The null test stands last because it may only index a position already
    // known to exist.
    if (index < 0 || static_cast<std::size_t>(index) >= Avatars.size() || !Avatars[static_cast<std::size_t>(index)]) {
        return {};
    }
    return Avatars[static_cast<std::size_t>(index)]->Id;
}

std::shared_ptr<Engine::Sprite> AvatarList::GetAllyBorder(std::int32_t index) const {
    if (_allyBorders.empty() || index < 0) {
        return nullptr;
    }
    // With two borders, index 5 becomes min(5, 1) and gives the second. The empty test above keeps
    // size() - 1 from wrapping around to a huge value.
    return _allyBorders[std::min(static_cast<std::size_t>(index), _allyBorders.size() - 1)];
}

VT_DESCRIBE(GuildBannerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
}
VT_DATA_ASSET(GuildBannerData);

VT_DESCRIBE(GuildBannerList) {
    VT_BASE(Engine::DataAsset);
    VT_VIEW_FIELD(NoGuildSprite);
    VT_VIEW_FIELD(BannerList);
    // Run state set by NameBanners rather than data, described with VT_INTERNAL like the voice
    // cache in CharacterVoiceData.
    VT_INTERNAL(_bannersNamed);
}
VT_DATA_ASSET(GuildBannerList);

void GuildBannerList::NameBanners(const std::vector<std::shared_ptr<GuildBannerData>>& banners) {
    if (_bannersNamed) {
        return;
    }
    // Set before any work and whatever the argument holds, so a call with an empty vector uses up
    // the one run. The first call has to bring the complete records.
    _bannersNamed = true;
    constexpr Engine::Vector2 BannerSize{256, 256};
    if (!NoGuildSprite) {
        NoGuildSprite = Engine::Sprite::Create("Clans/Banners/None", BannerSize);
    }
    for (const auto& banner : banners) {
        // The search also covers sprites appended by earlier rounds, so two records with the same
        // id add one picture. Null records and empty ids are passed over.
        if (!banner || banner->Id.empty() ||
            std::any_of(BannerList.begin(), BannerList.end(),
                        [&](const auto& sprite) { return sprite && sprite->name() == banner->Id; })) {
            continue;
        }
        BannerList.push_back(Engine::Sprite::Create(banner->Id, BannerSize));
    }
}

// Compares names with case, unlike the loading backgrounds. If NoGuildSprite has not been set yet,
// a miss returns null.
std::shared_ptr<Engine::Sprite> GuildBannerList::GetBanner(std::string_view id) const {
    for (const auto& banner : BannerList) {
        if (banner && banner->name() == id) {
            return banner;
        }
    }
    return NoGuildSprite;
}

VT_DESCRIBE(QuotesData::QuoteProperties) {
    VT_FIELD(QuoteId);
    VT_FIELD(QuoteType);
    VT_FIELD(TextId);
    VT_VIEW_FIELD(Sprite);
    VT_FIELD(OnlyTeam);
    VT_FIELD(AnimationId);
}

VT_DESCRIBE(QuotesData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(QuoteMap);
    VT_FIELD(Quotes);
}
VT_DATA_ASSET(QuotesData);

// A new object starts with these fifteen emotes and an empty Quotes list. Not every quote has an
// emote: Sorry, for one, is absent.
QuotesData::QuotesData()
    : QuoteMap{
          {"emote_001", QuoteId::AttackNow},
          {"emote_002", QuoteId::Attention},
          {"emote_003", QuoteId::EverythingWasCalculated},
          {"emote_004", QuoteId::ICanTankOn},
          {"emote_005", QuoteId::BreakTempestCore},
          {"emote_006", QuoteId::Hello},
          {"emote_007", QuoteId::NeedHelp},
          {"emote_008", QuoteId::Impressive},
          {"emote_009", QuoteId::HitSpirit},
          {"emote_010", QuoteId::Lucky},
          {"emote_011", QuoteId::SavingMana},
          {"emote_012", QuoteId::NeedHealing},
          {"emote_013", QuoteId::Whoops},
          {"emote_014", QuoteId::CaptureRune},
          {"emote_015", QuoteId::WellPlayed},
      } {}

VT_DESCRIBE(VoiceData) {
    VT_STRUCT();
    VT_FIELD(Key);
    VT_FIELD(Path);
}

VT_DESCRIBE(CharacterVoiceData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(Id);
    VT_PRIVATE_FIELD(_voiceList);
    VT_INTERNAL(_audioEvents);
}
VT_DATA_ASSET(CharacterVoiceData);
VT_ASSET_SERIALIZED(CharacterVoiceData, _voiceList);

const std::map<std::string, std::string, std::less<>>& CharacterVoiceData::Voices() const {
    // The optional tells a map not yet built from one built empty, so an empty voice list is not
    // processed again on each call. Once the map exists, later changes to _voiceList no longer
    // show in it.
    if (!_audioEvents) {
        _audioEvents.emplace();
        for (const VoiceData& voice : _voiceList) {
            // emplace leaves an existing key alone, which is what makes the first event win;
            // assigning through operator[] would keep the last.
            _audioEvents->emplace(voice.Key, voice.Path);
        }
    }
    return *_audioEvents;
}

VT_DESCRIBE(AbilityData) {
    VT_STRUCT();
    VT_FIELD(AbilityId);
    VT_FIELD(Power);
    VT_FIELD(NeedVisibility);
}

VT_DESCRIBE(DamagedData) {
    VT_STRUCT();
    VT_FIELD(From);
    VT_FIELD(To);
    VT_FIELD(Power);
}

VT_DESCRIBE(CameraShakerData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(AbilityShakeData);
    VT_FIELD(DamagedShakeData);
    VT_VIEW_FIELD(ShakeCurve);
}
VT_DATA_ASSET(CameraShakerData);
VT_ASSET_SERIALIZED(CameraShakerData, ShakeCurve);

float CameraShakerData::GetAbilityShake(std::string_view abilityId, bool visibility) const {
    for (const AbilityData& entry : AbilityShakeData) {
        // Visibility must be equal, not merely sufficient: an entry with NeedVisibility false does
        // not answer a call with visibility true. An ability that shakes in both cases needs two
        // entries.
        if (entry.AbilityId == abilityId && entry.NeedVisibility == visibility) {
            return entry.Power;
        }
    }
    return 0;
}

float CameraShakerData::GetDamageShake(float damage) const {
    for (const DamagedData& entry : DamagedShakeData) {
        // The upper bound is excluded so that adjoining bands do not overlap. With bands 0 to 100
        // and 100 to 200, damage 100 takes the second band's power, and damage 200 gets 0.
        if (entry.From <= damage && damage < entry.To) {
            return entry.Power;
        }
    }
    return 0;
}

VT_DESCRIBE(ButtonColorSettings) {
    VT_FIELD(FontPressedColor);
    VT_FIELD(FontNormalColor);
    VT_FIELD(FontShadowPressedColor);
    VT_FIELD(FontShadowNormalColor);
    VT_FIELD(SpritePressedColor);
    VT_FIELD(SpriteNormalColor);
}

VT_DESCRIBE(ButtonSpriteSettings) {
    VT_VIEW_FIELD(PressedSprite);
    VT_VIEW_FIELD(DisabledSprite);
    VT_VIEW_FIELD(HighlightedSprite);
}

VT_DESCRIBE(ButtonSizeSettings) {
    VT_FIELD(DownAnimationDuration);
    VT_FIELD(UpAnimationDuration);
    VT_FIELD(DownAnimationValue);
    VT_FIELD(UpAnimationValue);
}

// The three members bear the names of their types, so inside the class the bare name finds the
// member and the type has to be written with its namespace, as the header does.
VT_DESCRIBE(ExtendedButtonSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ButtonColorSettings);
    VT_FIELD(ButtonSpriteSettings);
    VT_FIELD(ButtonSizeSettings);
}
VT_DATA_ASSET(ExtendedButtonSettings);

VT_DESCRIBE(Tip) {
    VT_FIELD(Condition);
    VT_FIELD(GameMode);
    VT_FIELD(Level);
    VT_FIELD(Text);
}

VT_DESCRIBE(TipsData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(PriorityTips);
    VT_FIELD(StandartTips);
}
VT_DATA_ASSET(TipsData);

VT_DESCRIBE(TomeAnimationSettings) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ItemsCount);
    VT_FIELD(SpawnRadius);
    VT_FIELD(StartScale);
    VT_FIELD(EndScale);
    VT_FIELD(FirstMoveDuration);
    VT_FIELD(FirstMoveDelay);
    VT_FIELD(SecondMoveDuration);
    VT_FIELD(SecondMoveDelay);
}
VT_DATA_ASSET(TomeAnimationSettings);

VT_DESCRIBE(WindowAnimatorParams) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ScaleDuration);
    VT_FIELD(ScaleRange);
    VT_VIEW_FIELD(ScaleCurve);
    VT_FIELD(FadeDuration);
    VT_FIELD(FadeRange);
}
VT_DATA_ASSET(WindowAnimatorParams);
VT_ASSET_SERIALIZED(WindowAnimatorParams, ScaleCurve);

// The fields start at the non-zero values set in the header, unlike WindowAnimatorParams, whose
// durations start at 0.
VT_DESCRIBE(PodiumGestureData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(ZoomSpeed);
    VT_FIELD(Threshold);
    VT_FIELD(InertiaFriction);
    VT_FIELD(InertiaSpeed);
    VT_FIELD(InertiaMaxSpeed);
    VT_FIELD(SwipeBaseSpeed);
    VT_FIELD(SwipeFactor);
    VT_FIELD(SwipeTolerance);
    VT_FIELD(SwipeCooldown);
    VT_FIELD(LinearSpeed);
}
VT_DATA_ASSET(PodiumGestureData);

VT_DESCRIBE(SettingsWindowData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(AiColors);
}
VT_DATA_ASSET(SettingsWindowData);

// Starts at a fade of 0.3 and a delay of 2 when no data replaces them.
VT_DESCRIBE(GameplayStartupAnimationsData) {
    VT_BASE(Engine::DataAsset);
    VT_FIELD(LobbyFadeDuration);
    VT_FIELD(ComingAbilityDelay);
}
VT_DATA_ASSET(GameplayStartupAnimationsData);

} // namespace VT::DataContainers
