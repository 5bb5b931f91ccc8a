/*
 * Holds the texts under which settings and small records are kept in the preferences store, as
 * compile-time views of string literals that need no set-up and own no memory. The constants fix
 * the spelling alone: neither the value's type nor its default is recorded here, so a reader has
 * to agree with the writer on both. The text, not the constant's name, is what identifies a stored
 * value. A constant can be renamed freely, but a changed text leaves values saved under the old
 * one unread.
 */
#pragma once

#include <string_view>

namespace VT {

// The named keys of the preferences store. Other keys are written as literals where they are used; a key
// belongs to the subsystem that writes it.
class PreferencesKeys {
public:
    static constexpr std::string_view GRAPHICS_LEVEL_KEY = "GraphicsLevel";
    static constexpr std::string_view MATCHMAKING_BACKEND_KEY = "MM_Backend";
    // The letters have to stay exactly as they are, since lookups go by this text.
    static constexpr std::string_view MATCHMAKING_RECONNECT_KEY = "MathcmakingReconnect";
    static constexpr std::string_view KSTATS_LOGGING_ENABLED_KEY = "kstats_logging_enabled";
    static constexpr std::string_view KSTATS_SENDING_QUICK_KEY = "kstats_sending_quick";
    static constexpr std::string_view KSTATS_SESSION_ID_KEY = "kstats_session_id";
    // The session keys share the kstats_session_ prefix, but each is a separate entry: deleting
    // one leaves the others in the store.
    static constexpr std::string_view KSTATS_SESSION_LAST_TIMESTAMP = "kstats_session_last_timestamp";
    static constexpr std::string_view KSTATS_SESSION_LIFETIME_KEY = "kstats_session_lifetime";
    static constexpr std::string_view KSTATS_EVENT_NUM_KEY = "kstats_event_num";
    // The text is shortened to "ts", unlike the session timestamp above, so a search for the
    // constant's words will not find it.
    static constexpr std::string_view KSTATS_LAST_TIMESTAMP = "kstats_last_ts";
    static constexpr std::string_view KSTATS_LAST_SERVER_TIME_RECIEVE = "kstats_last_server_time_recieve";
    // In this group the text ends in "_w" where the constant says WINDOW.
    static constexpr std::string_view MM_ANALYTICS_BATTLEWINDOW = "mm_analytics_battle_w";
    static constexpr std::string_view MM_ANALYTICS_STOREWINDOW = "mm_analytics_store_w";
    static constexpr std::string_view MM_ANALYTICS_COLLECTIONWINDOW = "mm_analytics_collection_w";
    static constexpr std::string_view MM_ANALYTICS_CUSTOMWINDOW = "mm_analytics_custom_w";
    static constexpr std::string_view MM_ANALYTICS_SOCIALWINDOW = "mm_analytics_social_w";
    static constexpr std::string_view BAD_CONNECTION_WINDOW_LASTSEEN_TIME = "BadConnectionWindowLastSeenTime";
    // Read as an integer by ShowAnnoyingLogs, so it has to be written as an integer too.
    static constexpr std::string_view SHOW_ANNOYING_LOGS = "Debug_ShowAnnoyingLogs";
    // Here and in the next key the text repeats the constant's name, unlike the mixed-case texts
    // around them.
    static constexpr std::string_view PREFERRED_REGION = "PREFERRED_REGION";
    static constexpr std::string_view RTTS_PER_REGION = "RTTS_PER_REGION";
    static constexpr std::string_view IGNORE_BUILD_OUTDATE = "IgnoreBuildOutdate";
    // The text carries no trace of "confirmed"; look for "WeakDevices" when inspecting a store.
    static constexpr std::string_view WEAK_DEVICE_CONFIRMED = "WeakDevices";
    static constexpr std::string_view GAME_LANGUAGE = "Language";
    static constexpr std::string_view PUSH_NOTIFICATIONS_VIBRO_KEY = "PushNotificationsVibro";
    static constexpr std::string_view CAMERA_SHUFL_KEY = "CameraShufl";
    static constexpr std::string_view PN_AMULET_TOME_KEY = "PN_AmuletTome";
    static constexpr std::string_view PN_FREE_GIFT_KEY = "PN_FreeGift";
    static constexpr std::string_view PN_READY_TOME_KEY = "PN_ReadyTome";
    // This text and the next end in "Tome" although their constants do not mention it.
    static constexpr std::string_view PN_NEW_OFFER_KEY = "PN_NewOfferTome";
    static constexpr std::string_view PN_NEW_MESSAGE_KEY = "PN_NewMessageTome";
    static constexpr std::string_view SCALING_COEFF_KEY = "ScalingCoeff";
    // The text has an underscore that the constant lacks.
    static constexpr std::string_view VERTICALSYNC_KEY = "VERTICAL_SYNC";
    static constexpr std::string_view POSTPROCESS_ENABLED_KEY = "PostProcessEnabled";
    static constexpr std::string_view TEXTURE_QUALITY_KEY = "TextureQuality";
    static constexpr std::string_view SHADOW_QUALITY_KEY = "ShadowQuality";
    // Not the same entry as CURRENT_PRESET_KEY below: "PresetQuality" and "CurrentPreset" are
    // stored apart, and writing one does not update the other.
    static constexpr std::string_view PRESET_QUALITY_KEY = "PresetQuality";
    static constexpr std::string_view DYNAMIC_PROPS_KEY = "DynamicProps";
    static constexpr std::string_view ANIMALS_AND_CRITTER_KEY = "AnimalsAndCritter";
    static constexpr std::string_view INTERFACE_ANIMATIONS_KEY = "InterfaceAnimations";
    static constexpr std::string_view RAGDOLL_KEY = "Ragdoll";
    static constexpr std::string_view ENHANCED_EFFECTS_KEY = "EnhancedEffects";
    static constexpr std::string_view MISC_EFFECTS_KEY = "MiscEffects";
    static constexpr std::string_view IMPROVED_AIMING_KEY = "ImprovedAiming";
    static constexpr std::string_view CURRENT_PRESET_KEY = "CurrentPreset";
    static constexpr std::string_view CHAT_MUTE_KEY = "ChatMute";
    static constexpr std::string_view CHAT_FILTER_KEY = "ChatFilter";
    // Singular "Match" in the text, plural in the constant.
    static constexpr std::string_view SHOW_MATCHES_HISTORY_KEY = "ShowMatchHistory";
    static constexpr std::string_view SHOW_KILLS_PANEL_KEY = "ShowKillsPanel";
    static constexpr std::string_view SHOW_PLAYERS_DAMAGE_KEY = "ShowPlayersDamage";
    static constexpr std::string_view SHOW_PLAYERS_NAME_KEY = "ShowPlayersName";
    static constexpr std::string_view SHOW_PLAYERS_HEALTH_KEY = "ShowPlayersHealth";
    static constexpr std::string_view SENSETIVITY_KEY = "Sensetivity";
    // The constant and its text share just the word "Stick", so match them by this line and not by
    // name.
    static constexpr std::string_view FIXEDMOVEMENTSTICK_KEY = "StaticStickPos";
    static constexpr std::string_view STICKALPHA_KEY = "StickAlpha";
    static constexpr std::string_view AIMASSIST_KEY = "AimAssist";
    static constexpr std::string_view HEALTHNUMBERS_KEY = "HealthNumbers";
    // The four volume keys are independent entries; nothing here combines the main volume with the
    // others.
    static constexpr std::string_view MAIN_VOLUME_KEY = "MainVolume";
    static constexpr std::string_view MUSIC_VOLUME_KEY = "MusicVolume";
    static constexpr std::string_view SOUND_VOLUME_KEY = "SoundVolume";
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "EffectsVolume";
    static constexpr std::string_view BATTLE_SOUND_KEY = "BattleSound";
    static constexpr std::string_view SPELLS_SOUND_KEY = "SpellsSound";
    static constexpr std::string_view INTERFACE_SOUND_KEY = "InterfaceSound";
    static constexpr std::string_view NOTIFICATIONS_SOUND_KEY = "NotificationsSound";
    static constexpr std::string_view SOUND_LOGGER = "SoundLogger";
    // The word order differs from the constant: the text is "AimIDColor", and the alpha is stored
    // separately as "AimAlpha".
    static constexpr std::string_view AIM_COLOR_INDEX_KEY = "AimIDColor";
    static constexpr std::string_view AIM_COLOR_ALPHA_KEY = "AimAlpha";
    // Stored as "FullScreen", so a new setting with that text would collide with this one.
    static constexpr std::string_view CAMERA_VIEW_TYPE = "FullScreen";
    static constexpr std::string_view IN_APP_PURCHASING_RECEIPT_MODE = "InAppReceipt";
    // This and the minimal variant are two entries and not one choice, so the store can hold both
    // at once.
    static constexpr std::string_view SHOW_FULL_RTT = "ShowFullRTT";
    static constexpr std::string_view SHOW_MINIMAL_RTT = "ShowMinimalRTT";
    // An abbreviated text: "PrevWkRoute" is what appears in the store.
    static constexpr std::string_view PREVIOUS_WORKING_ROUTE = "PrevWkRoute";
    static constexpr std::string_view USE_DEFAULTS_BOT_NICKNAMES = "UseDefaultBotNicknames";
    // Here "Key" is part of the stored text as well as of the constant's name.
    static constexpr std::string_view LAST_SEEN_TIP_KEY = "LastSeenTipKey";

    // True exactly when the integer under SHOW_ANNOYING_LOGS (default 0) is 1: verbose start-up logs.
    static bool ShowAnnoyingLogs();
};

} // namespace VT
