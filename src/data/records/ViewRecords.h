#pragma once

// Presentation and menu view records: loading and game-over backgrounds, news themes, avatar icons and
// nickname fonts, clan banners, chat quotes, character voices, camera shakes, button looks, tips and a few
// animation timings. None is part of the balance document. The component meta holder stands on the
// customization records and lives with the balance records (data/balance/ComponentMetaHolder.h).

#include "data/messages/NewsData.h" // NewsTheme: one enumeration for the news records and their view
#include "data/profile/AvatarServerData.h"
#include "data/profile/RecordView.h"
#include "data/records/BotRecords.h"
#include "engine/json/DataAsset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Material;
class Sprite;
class Texture;
} // namespace Engine

namespace VT::DataContainers {

class ScenesLoadingBG {
    VT_REFLECTABLE(ScenesLoadingBG);

public:
    std::string Id;
    std::shared_ptr<Engine::Sprite> Background;
    std::string FriendlyLocationName;
};

class LoadingViewData : public Engine::DataAsset {
    VT_REFLECTABLE(LoadingViewData);

public:
    // The first entry whose identifier equals the id ignoring case; null when none does.
    const ScenesLoadingBG* GetSceneLoadingBG(std::string_view id) const;
    // The first entry whose friendly name equals the text ignoring case, else the first whose identifier
    // does; null when none does.
    const ScenesLoadingBG* GetGameOverBG(std::string_view idOrName) const;

private:
    std::vector<ScenesLoadingBG> ScenesLoadingBGs;
    std::vector<ScenesLoadingBG> GameOverBGs;
};

struct NewsThemeData {
    VT_REFLECTABLE(NewsThemeData);
    NewsTheme Key = NewsTheme::Strategy;
    std::string TextId;
    Engine::Color Color;
};

class NewsViewResources : public Engine::DataAsset {
    VT_REFLECTABLE(NewsViewResources);

public:
    std::vector<NewsThemeData> themes;

    // The first entry of the theme; an empty entry (Strategy, no text id, all-zero colour) when none.
    NewsThemeData GetData(NewsTheme theme) const;
};

class AvatarList : public Engine::DataAsset {
    VT_REFLECTABLE(AvatarList);

public:
    std::vector<std::shared_ptr<AvatarServerData>> Avatars;
    // Own border.
    std::shared_ptr<Engine::Sprite> Border;
    std::shared_ptr<Engine::Sprite> EnemyBorder;
    // Carried in the data; nothing reads them.
    std::shared_ptr<Engine::Texture> NicknameFont;
    std::shared_ptr<Engine::Material> SelfFontMaterial;
    std::shared_ptr<Engine::Material> EnemyFontMaterial;

    // The icon of the avatar at the index clamped into the list; null (logged) for an empty list.
    std::shared_ptr<Engine::Sprite> GetAvatar(std::int32_t index) const;
    std::vector<std::shared_ptr<AvatarServerData>> GetDefaultAvatars() const;
    // The avatar's identifier; empty for an index outside the list.
    std::string GetSpecId(std::int32_t index) const;
    // The border at the index, the last one past the end, null for none.
    std::shared_ptr<Engine::Sprite> GetAllyBorder(std::int32_t index) const;
    // The built-in assets carry no image files: every avatar without an icon gets a picture named
    // "Avatars/Icons/<id>", and the missing plain and enemy borders "Avatars/Borders/Ally" and
    // "Avatars/Borders/Enemy". Pictures already set stay.
    void NameMissingPictures();

private:
    std::vector<std::shared_ptr<Engine::Sprite>> _allyBorders;
    std::vector<std::shared_ptr<Engine::Material>> _allyFontMaterials;
};

// One built-in clan banner: its identifier, which is also the name of its picture.
class GuildBannerData : public Engine::DataAsset {
    VT_REFLECTABLE(GuildBannerData);

public:
    std::string Id;
};

class GuildBannerList : public Engine::DataAsset {
    VT_REFLECTABLE(GuildBannerList);

public:
    std::shared_ptr<Engine::Sprite> NoGuildSprite;
    // Each image's name is its banner identifier.
    std::vector<std::shared_ptr<Engine::Sprite>> BannerList;

    // The banner named exactly so; NoGuildSprite when none is.
    std::shared_ptr<Engine::Sprite> GetBanner(std::string_view id) const;
    // The built-in assets carry no image files: the first call gives each banner record without a picture in
    // the list one named by its id, in record order, and a missing no-clan banner the picture
    // "Clans/Banners/None". Later calls change nothing, so a list edited afterwards stays as it is.
    void NameBanners(const std::vector<std::shared_ptr<GuildBannerData>>& banners);

private:
    bool _bannersNamed = false;
};

enum class QuoteType : std::int32_t { Taunt = 0, Message = 1, Emotion = 2 };
VT_ENUM(QuoteType, Taunt, Message, Emotion);

class QuotesData : public Engine::DataAsset {
    VT_REFLECTABLE(QuotesData);

public:
    class QuoteProperties {
        VT_REFLECTABLE(QuoteProperties);

    public:
        DataContainers::QuoteId QuoteId = DataContainers::QuoteId::Hello;
        DataContainers::QuoteType QuoteType = DataContainers::QuoteType::Taunt;
        std::string TextId;
        std::shared_ptr<Engine::Sprite> Sprite;
        // Offered in team battles only.
        bool OnlyTeam = false;
        // The avatar animation played with the quote.
        std::string AnimationId;

        bool CheckingForAnimations() const { return !AnimationId.empty(); }
    };

    QuotesData();

    // Emote identifier to quote.
    std::map<std::string, DataContainers::QuoteId> QuoteMap;
    std::vector<QuoteProperties> Quotes;
};

struct VoiceData {
    VT_REFLECTABLE(VoiceData);
    // The voice line's name and its audio event.
    std::string Key;
    std::string Path;
};

class CharacterVoiceData : public Engine::DataAsset {
    VT_REFLECTABLE(CharacterVoiceData);

public:
    std::string Id;

    // Voice name to audio event, built from the list on the first call and kept (a name listed twice keeps
    // its first event).
    const std::map<std::string, std::string, std::less<>>& Voices() const;

private:
    std::vector<VoiceData> _voiceList;
    mutable std::optional<std::map<std::string, std::string, std::less<>>> _audioEvents;
};

struct AbilityData {
    VT_REFLECTABLE(AbilityData);
    std::string AbilityId;
    // 0 to 10.
    float Power = 0;
    bool NeedVisibility = false;
};

struct DamagedData {
    VT_REFLECTABLE(DamagedData);
    float From = 0;
    float To = 0;
    float Power = 0;
};

class CameraShakerData : public Engine::DataAsset {
    VT_REFLECTABLE(CameraShakerData);

public:
    std::vector<AbilityData> AbilityShakeData;
    std::vector<DamagedData> DamagedShakeData;
    Engine::AnimationCurve ShakeCurve;

    // The power of the first entry of that ability and visibility; 0 when none.
    float GetAbilityShake(std::string_view abilityId, bool visibility) const;
    // The power of the first entry with From <= damage < To; 0 when none.
    float GetDamageShake(float damage) const;
};

class ButtonColorSettings {
    VT_REFLECTABLE(ButtonColorSettings);

public:
    Engine::Color32 FontPressedColor;
    Engine::Color32 FontNormalColor;
    Engine::Color32 FontShadowPressedColor;
    Engine::Color32 FontShadowNormalColor;
    Engine::Color32 SpritePressedColor;
    Engine::Color32 SpriteNormalColor;
};

class ButtonSpriteSettings {
    VT_REFLECTABLE(ButtonSpriteSettings);

public:
    std::shared_ptr<Engine::Sprite> PressedSprite;
    std::shared_ptr<Engine::Sprite> DisabledSprite;
    std::shared_ptr<Engine::Sprite> HighlightedSprite;
};

class ButtonSizeSettings {
    VT_REFLECTABLE(ButtonSizeSettings);

public:
    float DownAnimationDuration = 0;
    float UpAnimationDuration = 0;
    Engine::Vector3 DownAnimationValue;
    Engine::Vector3 UpAnimationValue;
};

// The looks and the press animation of the extended button.
class ExtendedButtonSettings : public Engine::DataAsset {
    VT_REFLECTABLE(ExtendedButtonSettings);

public:
    DataContainers::ButtonColorSettings ButtonColorSettings;
    DataContainers::ButtonSpriteSettings ButtonSpriteSettings;
    DataContainers::ButtonSizeSettings ButtonSizeSettings;
};

enum class TipsCondition : std::uint8_t {
    NotCondition = 0,
    NotFbLogged = 1,
    MinLevel = 2,
    MaxLevel = 3,
    NotSoftLaunch = 4
};
VT_ENUM(TipsCondition, NotCondition, NotFbLogged, MinLevel, MaxLevel, NotSoftLaunch);

enum class TipsMode : std::uint8_t { All = 0, FFA = 1, Team = 2 };
VT_ENUM(TipsMode, All, FFA, Team);

// One loading-screen tip and when it may show.
class Tip {
    VT_REFLECTABLE(Tip);

public:
    TipsCondition Condition = TipsCondition::NotCondition;
    TipsMode GameMode = TipsMode::All;
    std::int32_t Level = 0;
    std::string Text;
};

class TipsData : public Engine::DataAsset {
    VT_REFLECTABLE(TipsData);

public:
    std::vector<Tip> PriorityTips;
    // So spelled.
    std::vector<Tip> StandartTips;
};

// The flying-items animation of tome rewards.
class TomeAnimationSettings : public Engine::DataAsset {
    VT_REFLECTABLE(TomeAnimationSettings);

public:
    std::int32_t ItemsCount = 0;
    float SpawnRadius = 0;
    Engine::Vector2 StartScale;
    Engine::Vector2 EndScale;
    float FirstMoveDuration = 0;
    Engine::Vector2 FirstMoveDelay;
    float SecondMoveDuration = 0;
    Engine::Vector2 SecondMoveDelay;
};

// Window open and close animation.
class WindowAnimatorParams : public Engine::DataAsset {
    VT_REFLECTABLE(WindowAnimatorParams);

public:
    float ScaleDuration = 0;
    Engine::Vector2 ScaleRange;
    Engine::AnimationCurve ScaleCurve;
    float FadeDuration = 0;
    Engine::Vector2 FadeRange;
};

// Zoom and rotation gestures of the hero podium.
class PodiumGestureData : public Engine::DataAsset {
    VT_REFLECTABLE(PodiumGestureData);

public:
    float ZoomSpeed = 0.05F;
    float Threshold = 2;
    float InertiaFriction = 360;
    float InertiaSpeed = 2;
    float InertiaMaxSpeed = 600;
    float SwipeBaseSpeed = 15;
    float SwipeFactor = 0.4F;
    float SwipeTolerance = 30;
    float SwipeCooldown = 2;
    float LinearSpeed = 1;
};

class SettingsWindowData : public Engine::DataAsset {
    VT_REFLECTABLE(SettingsWindowData);

public:
    std::vector<Engine::Color> AiColors;
};

class GameplayStartupAnimationsData : public Engine::DataAsset {
    VT_REFLECTABLE(GameplayStartupAnimationsData);

public:
    float LobbyFadeDuration = 0.3F;
    float ComingAbilityDelay = 2;
};

} // namespace VT::DataContainers
