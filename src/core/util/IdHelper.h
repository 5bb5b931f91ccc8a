/*
 * Gives compile-time names to the text and integer ids of records, so that callers compare with a
 * constant instead of repeating a literal. IdHelper and its nested structs hold no instance data
 * and serve as scopes. The two tests, Rune::IsRune and Customization::Random::IsRandomSkin,
 * compare an id with constants of their own scope. Names such as HASTE and BODY recur in several
 * scopes with different values, so a constant has to be read together with its scope. The string
 * views refer to literals, which live as long as the program, so copies of them stay valid.
 */
#pragma once

#include <array>
#include <string_view>

// The identifiers by which code refers to particular data records (spells, modifiers, runes, currencies,
// chests, skins), quest trigger names, a few preference keys and small enumerations.
struct IdHelper {
    // These ids are text and are compared by exact content. The numbers are not consecutive, for
    // example 200020 and 200034 have no constant, so ids cannot be produced by counting. Static
    // constexpr members are implicitly inline, so several sources can include them without a
    // separate definition.
    struct Ability {
        static constexpr std::string_view FIREBALL = "200002";
        static constexpr std::string_view NET = "200003";
        static constexpr std::string_view WHIRLWIND = "200004";
        static constexpr std::string_view ICEBOLT = "200005";
        static constexpr std::string_view LIFEDRAIN = "200006";
        static constexpr std::string_view PYROBLAZE = "200007";
        static constexpr std::string_view SILENCE = "200008";
        static constexpr std::string_view FORCEWAVE = "200009";
        static constexpr std::string_view DASH = "200010";
        // Ability::HASTE is 200011, Modifier::HASTE 300013 and Rune::HASTE 300014. All are string
        // views, so the compiler accepts one in place of another and the comparison merely gives
        // false.
        static constexpr std::string_view HASTE = "200011";
        static constexpr std::string_view BARRIER = "200012";
        static constexpr std::string_view ARCANEMISSILES = "200013";
        static constexpr std::string_view INCINERATE = "200014";
        static constexpr std::string_view CHAINEDLIGHTNING = "200015";
        static constexpr std::string_view METEOR = "200016";
        static constexpr std::string_view HEAL = "200017";
        static constexpr std::string_view PURIFY = "200018";
        static constexpr std::string_view SUNRAY = "200019";
        static constexpr std::string_view ASTRAL = "200021";
        static constexpr std::string_view REFLECT = "200022";
        static constexpr std::string_view COUNTER = "200023";
        static constexpr std::string_view MOONBLAST = "200024";
        static constexpr std::string_view CURSE = "200025";
        static constexpr std::string_view FIREBURST = "200026";
        static constexpr std::string_view RAM = "200027";
        static constexpr std::string_view INVISIBILITY = "200028";
        static constexpr std::string_view NIGHTMARE = "200029";
        static constexpr std::string_view PRISON = "200030";
        static constexpr std::string_view NEEDLES = "200031";
        static constexpr std::string_view BOULDER = "200032";
        static constexpr std::string_view ROOTS = "200033";
        static constexpr std::string_view FREEZE = "200035";
        static constexpr std::string_view LINK = "200036";
        static constexpr std::string_view STUN = "200037";
        static constexpr std::string_view TRAP = "200038";
        static constexpr std::string_view SWAP = "200039";
        static constexpr std::string_view GRAVITY = "200040";
        static constexpr std::string_view BLINK = "200041";
        static constexpr std::string_view DIVINEWAVE = "200042";
        static constexpr std::string_view STARBEAM = "200043";
        static constexpr std::string_view SPIRIT_HASTE = "200044";
        // This id contains no number, so code that converts ability ids to integers needs a
        // separate path for it. A test for FIREBALL, "200002", does not cover it.
        static constexpr std::string_view FIREBALL_TUTORIAL = "tutorial_fireball";
        static constexpr std::string_view MELEE = "200045";
        static constexpr std::string_view MEGABURST = "200046";
        static constexpr std::string_view HOOFSTOMP = "200047";
        static constexpr std::string_view GLOBAL_BARRIER = "200048";
        static constexpr std::string_view MYSTERY_OF_ENIGMA = "200049";
        static constexpr std::string_view ICE_PRISON = "200051";
        static constexpr std::string_view LASER_SHOT = "200052";
        static constexpr std::string_view MIRROR_IMAGE = "200053";
        static constexpr std::string_view SURGE = "200054";
        static constexpr std::string_view SACRIFICIAL_MARK = "200055";
        static constexpr std::string_view POWER_STOMP = "200056";
        static constexpr std::string_view GRAPPLE = "200057";
        static constexpr std::string_view SHIELD = "200058";
        static constexpr std::string_view PUPPET = "200059";
        static constexpr std::string_view ICE_PATH = "200062";
        static constexpr std::string_view ARCANE_BOLT = "200060";
        // The id of ARCANE_BOLT with a suffix. Equality keeps the two apart, but a prefix test for
        // "200060" matches both, and std::from_chars stops at the underscore and reads 200060 from
        // each. Keep the id as text where they must be told apart.
        static constexpr std::string_view ARCANE_BOLT_BOOSTED = "200060_2";
        static constexpr std::string_view SHRAPNEL = "200061";
        static constexpr std::string_view OVERPOWER = "200063";
        static constexpr std::string_view AGGRESSIVE_LEAP = "200066";
        static constexpr std::string_view MOVEMENT_TAUNT = "200067";
        static constexpr std::string_view STUN_ARC_PROJECTILE = "200069";
    };
    // The number 200001 lies directly below the first ability id, 200002, so a leading 2000 does
    // not prove that an id belongs to Ability.
    struct DamageZone {
        static constexpr std::string_view VOIDTIDE = "200001";
    };
    // These ids are int, unlike the text ids of spells, modifiers and tomes. An int does not
    // compare with a string view, so the text "100002" must be parsed before it can equal GEM.
    struct Currency {
        static constexpr int GOLD = 100001;
        static constexpr int GEM = 100002;
        static constexpr int EXPERIENCE = 100003;
        static constexpr int AMULET = 100004;
        static constexpr int TOKEN = 100005;
    };
    // TUTORIAL_TOME_2 has a number of its own, so its _2 belongs only to the constant's name,
    // whereas in ARCANE_BOLT_BOOSTED the _2 is part of the id. A test for both tutorial tomes must
    // compare with 400014 and 400015.
    struct Tome {
        static constexpr std::string_view FREE_TOME = "400001";
        static constexpr std::string_view AMULET_TOME = "400002";
        static constexpr std::string_view TUTORIAL_TOME = "400014";
        static constexpr std::string_view TUTORIAL_TOME_2 = "400015";
    };
    // Runes take their numbers from the same 3000xx range as Modifier, which declares none of
    // these seven. A new rune needs its constant and a comparison in IsRune, and if it is not
    // eternal also an entry in ALL_RUNES. The size 4 is written out there, so a fifth entry
    // compiles only once the size is raised.
    struct Rune {
        static constexpr std::string_view RAGE = "300028";
        static constexpr std::string_view HASTE = "300014";
        static constexpr std::string_view HEALTH_REGENERATION = "300017";
        // The eternal ids, 300050 to 300052, cannot be computed from the plain ones: RAGE is
        // 300028 and ETERNAL_RAGE 300052. A loop over ALL_RUNES does not meet them, while IsRune
        // accepts them.
        static constexpr std::string_view ETERNAL_HEALTH_REGENERATION = "300050";
        static constexpr std::string_view ETERNAL_MANA_REGENERATION = "300051";
        static constexpr std::string_view ETERNAL_RAGE = "300052";
        static constexpr std::string_view MANA_REGENERATION = "300021";

        // The four runes that are not eternal.
        static constexpr std::array<std::string_view, 4> ALL_RUNES = {RAGE, HASTE, HEALTH_REGENERATION,
                                                                      MANA_REGENERATION};
        // Any of the seven rune ids, eternal ones included; compared exactly.
        static bool IsRune(std::string_view modifierId);
    };
    // Keys rather than numeric ids. Renaming a constant leaves its key alone; editing the literal
    // makes a different key.
    struct ModifierStats {
        static constexpr std::string_view DAMAGE_DEALED = "DAMAGE_DEALED";
        static constexpr std::string_view DAMAGE_AMOUNT = "DAMAGE_AMOUNT";
        static constexpr std::string_view HEAL_DEALED = "HEAL_DEALED";
    };
    // DisableModifiers at the end is a subset kept by hand, so a new constant joins it only when
    // it is added there and the size 14 is raised. Too many entries for the size do not compile,
    // but a size that is too large compiles and fills the rest with empty views.
    struct Modifier {
        static constexpr std::string_view ASTRAL_SHIFT = "300001";
        static constexpr std::string_view BARRIER = "300002";
        static constexpr std::string_view BLINK = "300003";
        static constexpr std::string_view COUNTER = "300004";
        static constexpr std::string_view COUNTER_EFFECT = "300005";
        static constexpr std::string_view CURSE = "300006";
        static constexpr std::string_view FEAR = "300007";
        static constexpr std::string_view NET = "300008";
        // Freezing is spread over FREEZE 300009, FREEZE_ROOT 300010 and FREEZE_STUN 300039. A
        // search in DisableModifiers finds all three, a comparison with FREEZE only the first.
        static constexpr std::string_view FREEZE = "300009";
        static constexpr std::string_view FREEZE_ROOT = "300010";
        static constexpr std::string_view ICE_LANCE_ROOT = "300011";
        static constexpr std::string_view ICE_LANCE_STUN = "300012";
        static constexpr std::string_view HASTE = "300013";
        static constexpr std::string_view HEAL = "300015";
        static constexpr std::string_view HEAL_ABILITY_AURA = "300016";
        static constexpr std::string_view ICE_LANCE_SLOW = "300018";
        static constexpr std::string_view INVISIBILITY = "300019";
        static constexpr std::string_view LINK_STUN = "300020";
        static constexpr std::string_view NEEDLES_SLOW = "300022";
        static constexpr std::string_view PRISON_DAMAGE_ZONE = "300023";
        static constexpr std::string_view PUTIFY = "300024";
        static constexpr std::string_view PURIFY_ABILITY = "300025";
        // The two auras have separate ids for ally and enemy, as do STARBEAM_ALLY and
        // STARBEAM_ENEMY, so code that treats both sides alike has to test both ids.
        static constexpr std::string_view PURIFY_ABILITY_AURA_ALLY = "300026";
        static constexpr std::string_view PURIFY_ABILITY_AURA_ENEMY = "300027";
        static constexpr std::string_view RAM = "300029";
        static constexpr std::string_view REFLECTIVE_SHIELD = "300030";
        static constexpr std::string_view ROOTS = "300031";
        static constexpr std::string_view ROOT_TRAP = "300032";
        static constexpr std::string_view SILENCE = "300033";
        static constexpr std::string_view STUN = "300034";
        static constexpr std::string_view WEAKNESS = "300035";
        static constexpr std::string_view DASH = "300036";
        static constexpr std::string_view BUSHES = "300037";
        static constexpr std::string_view COUNTER_PURIFY = "300038";
        static constexpr std::string_view FREEZE_STUN = "300039";
        static constexpr std::string_view NEEDLES_DAMAGE = "300040";
        static constexpr std::string_view STARBEAM_ALLY = "300041";
        static constexpr std::string_view STARBEAM_ENEMY = "300042";
        static constexpr std::string_view SPIRIT = "300043";
        static constexpr std::string_view SPIRIT_HASTE = "300044";
        // The numbers jump from 300044 to 300049 and then to 300053, past the eternal runes. A
        // loop over the numeric range would meet runes and numbers that have no constant.
        static constexpr std::string_view SPIRIT_ASTRAL = "300049";
        static constexpr std::string_view HOOFSTOMP = "300053";
        static constexpr std::string_view GLOBAL_BARRIER = "300054";
        static constexpr std::string_view ELF_HEAL = "300055";
        static constexpr std::string_view ELF_HEAL_AURA = "300056";
        static constexpr std::string_view STASIS = "300057";
        static constexpr std::string_view PASSIVE_SPEED_CHARGE = "300063";
        static constexpr std::string_view ARMOR = "300065";
        static constexpr std::string_view MEGABURST = "300066";
        static constexpr std::string_view PREY_ATTACKER = "300067";
        static constexpr std::string_view PREY_RECEIVER = "300068";
        static constexpr std::string_view POWER_STOMP_STUN = "300069";
        static constexpr std::string_view GRAPPLE_SLOW = "300070";
        static constexpr std::string_view SACRIFICIAL_MARK_SLOW = "300072";
        static constexpr std::string_view INCINERATE = "300075";
        static constexpr std::string_view DUEL_RESURRECT_IMMORTALITY = "300076";
        static constexpr std::string_view ICE_PATH = "300077";
        static constexpr std::string_view ROOTS_SLOW = "300078";
        static constexpr std::string_view MANA_TOTEM = "300079";
        static constexpr std::string_view OVERLOAD = "300080";
        static constexpr std::string_view MOVEMENT_TAUNT = "300081";
        static constexpr std::string_view MOVEMENT_TAUNT_HASTE = "300082";
        static constexpr std::string_view MOVEMENT_TAUNT_HASTE_TEAM = "300083";
        // An ability's name cannot be had by dropping the ending of a modifier's name: Ability
        // declares no LUNAR_BLAST, ICE_LANCE or ARC_PROJECTILE.
        static constexpr std::string_view LUNAR_BLAST_SLOW = "300084";
        static constexpr std::string_view ARC_PROJECTILE_STUN = "300085";
        static constexpr std::string_view OVERPOWER = "300088";
        static constexpr std::string_view ARCANE_MISSILES = "300090";
        static constexpr std::string_view AGGRESSIVE_LEAP_STUN = "300091";

        // The 14 modifiers that take control away, in this order.
        static constexpr std::array<std::string_view, 14> DisableModifiers = {
            STUN,           SILENCE,      ROOTS, ROOT_TRAP,      FREEZE_ROOT, FREEZE, FREEZE_STUN,
            ICE_LANCE_STUN, NEEDLES_SLOW, NET,   ICE_LANCE_SLOW, CURSE,       FEAR,   STASIS};
    };
    // Quest trigger names of the match; "{0}" takes a rarity, a category or an aiming type.
    struct GameplayQuest {
        // The text equals the constant's name except in the three templates with "{0}" and in
        // HIT_ENEMY_WITH_DAMAGEZONE, whose text has DAMAGE_ZONE. Use the constant instead of
        // building the text from its name.
        static constexpr std::string_view TEAMBATTLE_PLAY = "TEAMBATTLE_PLAY";
        static constexpr std::string_view TEAMBATTLE_ENEMY_TO_SPIRIT = "TEAMBATTLE_ENEMY_TO_SPIRIT";
        static constexpr std::string_view TEAMBATTLE_USE_SUPER_SPELL = "TEAMBATTLE_USE_SUPER_SPELL";
        static constexpr std::string_view TEAMBATTLE_PLAY_WITH_FRIEND = "TEAMBATTLE_PLAY_WITH_FRIEND";
        static constexpr std::string_view TEAMBATTLE_HELP_RESURRECT = "TEAMBATTLE_HELP_RESURRECT";
        static constexpr std::string_view PLAY_FFA = "PLAY_FFA";
        static constexpr std::string_view TOP3_FFA = "TOP3_FFA";
        static constexpr std::string_view TOP1_FFA = "TOP1_FFA";
        static constexpr std::string_view USE_TAUNT = "USE_TAUNT";
        // The slot has to be filled before the text is compared: X gives HIT_ENEMY_WITH_X_CARD.
        // HIT_ENEMY_WITH_ANY_CARD has the same shape, so filling in ANY would produce that other
        // trigger.
        static constexpr std::string_view HIT_ENEMY_WITH_RARITY_CARD = "HIT_ENEMY_WITH_{0}_CARD";
        static constexpr std::string_view KILL_ENEMY = "KILL_ENEMY";
        // The N is a plain letter of the text, not a slot like "{0}", so the trigger name does not
        // carry the count.
        static constexpr std::string_view KILL_N_ENEMIES_PER_MATCH = "KILL_N_ENEMIES_PER_MATCH";
        static constexpr std::string_view SURVIVE = "SURVIVE";
        static constexpr std::string_view USE_CARD_WITH_CATEGORY = "USE_CARD_WITH_{0}_CATEGORY";
        static constexpr std::string_view USE_CARD_WITH_AIMINGTYPE = "USE_CARD_WITH_{0}_AIMINGTYPE";
        static constexpr std::string_view RUNE_CAPTURED = "RUNE_CAPTURED";
        static constexpr std::string_view RUNE_CAPTURED_TIME = "RUNE_CAPTURED_TIME";
        static constexpr std::string_view CAPTURE_N_RUNES = "CAPTURE_N_RUNES";
        static constexpr std::string_view FULL_HP = "FULL_HP";
        static constexpr std::string_view HEAL_HP = "HEAL_HP";
        static constexpr std::string_view HIT_ENEMY_WITH_MELEE_ATTACK = "HIT_ENEMY_WITH_MELEE_ATTACK";
        static constexpr std::string_view PROVIDE_N_DAMAGE_PER_MATCH = "PROVIDE_N_DAMAGE_PER_MATCH";
        static constexpr std::string_view PROVIDE_N_DAMAGE_UNDER_RUNE_PER_MATCH =
            "PROVIDE_N_DAMAGE_UNDER_RUNE_PER_MATCH";
        static constexpr std::string_view HIT_ENEMY_WITH_DAMAGEZONE = "HIT_ENEMY_WITH_DAMAGE_ZONE";
        static constexpr std::string_view PUSH_ENEMY_TO_DAMAGE_ZONE_N_TIMES = "PUSH_ENEMY_TO_DAMAGE_ZONE_N_TIMES";
        static constexpr std::string_view PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS = "PUSH_ENEMY_TO_DAMAGE_ZONE_N_SECONDS";
        static constexpr std::string_view HIT_ENEMY_WITH_REPULSIVE_SPELL = "HIT_ENEMY_WITH_REPULSIVE_SPELL";
        static constexpr std::string_view BLOCK_DAMAGE = "BLOCK_DAMAGE";
        static constexpr std::string_view DISABLE_ENEMY = "DISABLE_ENEMY";
        static constexpr std::string_view MANASPHERE_PICKUP = "MANASPHERE_PICKUP";
        static constexpr std::string_view PICKUP_MANASPHERE_N_TIMES = "PICKUP_MANASPHERE_N_TIMES";
        static constexpr std::string_view HIT_ENEMY_WITH_ANY_CARD = "HIT_ENEMY_WITH_ANY_CARD";
        static constexpr std::string_view HIT_ENEMY_WITH_CARD_N_TIMES_10_SECONDS =
            "HIT_ENEMY_WITH_CARD_N_TIMES_10_SECONDS";
        // The 4 here and the 5 below are characters of the trigger names; nothing in this struct
        // computes with them.
        static constexpr std::string_view USE_CARD_WITH_MANA_LESS_THAN_4 = "USE_CARD_WITH_MANA_LESS_THAN_4";
        static constexpr std::string_view USE_CARD_WITH_MANA_MORE_THAN_5 = "USE_CARD_WITH_MANA_MORE_THAN_5";
        static constexpr std::string_view HIDE_IN_BUSHES = "HIDE_IN_BUSHES";
        static constexpr std::string_view POSITIVE_MODIFIERS = "POSITIVE_MODIFIERS";
    };
    // Quest trigger names of the menu.
    struct MainMenuQuest {
        // Each text in this struct repeats its constant's name letter by letter and none has a
        // slot, so they are compared as they stand. The literal is the identifier: altering one
        // letter makes another trigger, even if the constant keeps its name.
        static constexpr std::string_view BUY_DAILY_OFFER = "BUY_DAILY_OFFER";
        static constexpr std::string_view CHOOSE_AVATAR = "CHOOSE_AVATAR";
        static constexpr std::string_view BOOST_AND_HARVERS_TOME = "BOOST_AND_HARVERS_TOME";
        static constexpr std::string_view UPGRADE_CARD = "UPGRADE_CARD";
        static constexpr std::string_view COLLECT_CARDS = "COLLECT_CARDS";
        static constexpr std::string_view UPGRADE_LEVEL = "UPGRADE_LEVEL";
        static constexpr std::string_view COPY_DECK = "COPY_DECK";
        static constexpr std::string_view DIFFERENT_DECKS = "DIFFERENT_DECKS";
        static constexpr std::string_view ADD_FRIEND = "ADD_FRIEND";
        static constexpr std::string_view BOOKSELLER = "BOOKSELLER";
        static constexpr std::string_view HARVEST_AMULET_TOME = "HARVEST_AMULET_TOME";
        static constexpr std::string_view COMPLETE_DAILY_QUEST = "COMPLETE_DAILY_QUEST";
        static constexpr std::string_view TAKE_DAILY_GIFT = "TAKE_DAILY_GIFT";
        static constexpr std::string_view HARVEST_TOME = "HARVEST_TOME";
        static constexpr std::string_view COLLECT_CARD_DUBLICATES = "COLLECT_CARD_DUBLICATES";
        static constexpr std::string_view HELP_FRIEND = "HELP_FRIEND";
    };
    // PPToSAcceptedKey holds "PPToSAccepted", which is also the beginning of PPToSAcceptedJustNow,
    // so keys must be matched whole. A value stored under one key text is not found under a
    // changed one.
    struct Preferences {
        static constexpr std::string_view PPToSAcceptedKey = "PPToSAccepted";
        static constexpr std::string_view PPToSAcceptedJustNow = "PPToSAcceptedJustNow";
        static constexpr std::string_view TUTOR_CHARACTER_STORE_KEY = "TUTOR_CHARACTER";
    };
    // These are plain int constants, so the compiler does not stop a mix-up with Tutorial, where 0
    // and 1 mean other things. A zero-initialised int equals DEATHMATCH, so 0 cannot stand for "no
    // mode".
    struct GameMode {
        static constexpr int DEATHMATCH = 0;
        static constexpr int TEAM = 1;
    };
    // The values rise from 0 to 3 with TUTORIAL_END highest, so among these constants stage <
    // TUTORIAL_END holds for the other three. Inserting a stage before the end would renumber
    // TUTORIAL_END and change what an already stored 3 means.
    struct Tutorial {
        static constexpr int GAMEPLAY_TUTORIAL = 0;
        static constexpr int UI_HARD_TUTORIAL = 1;
        static constexpr int UI_SOFT_TUTORIAL = 2;
        static constexpr int TUTORIAL_END = 3;
    };
    struct Customization {
        // Comparison is case-sensitive: "Rare" equals RARE, "RARE" does not. Ordering the views
        // with < is alphabetical and puts "Legendary" before "Rare", so it cannot rank rarities.
        struct Rarity {
            static constexpr std::string_view BASIC = "Basic";
            static constexpr std::string_view RARE = "Rare";
            static constexpr std::string_view EPIC = "Epic";
            static constexpr std::string_view LEGENDARY = "Legendary";
        };
        // The ids of the random-choice items.
        struct Random {
            static constexpr std::string_view BODY = "skin_01_03_01";
            static constexpr std::string_view STUFF = "weapon_035";
            // Accepts the weapon id as well as the body skin: "weapon_035" gives true,
            // "skin_01_01_01" false. The whole id is compared, since "skin_01_" also begins
            // ordinary skins such as FALCO.
            static bool IsRandomSkin(std::string_view itemId) { return itemId == BODY || itemId == STUFF; }
        };
        // Slot names, not item ids: Slot::BODY is "Body" and Random::BODY is "skin_01_03_01", so
        // IsRandomSkin gives false for a slot name.
        struct Slot {
            static constexpr std::string_view BODY = "Body";
            static constexpr std::string_view STUFF = "Stuff";
        };
        struct Equipment {
            struct Skin {
                static constexpr std::string_view DERRIAR = "skin_02_01_01";
                static constexpr std::string_view FALCO = "skin_01_01_01";
                static constexpr std::string_view GYRDOR = "skin_03_01_01";
                static constexpr std::string_view AZIRU = "skin_06_01_01";
                static constexpr std::string_view MIRAEL = "skin_04_01_01";
                static constexpr std::string_view SERILA = "skin_05_01_01";
                // The same id as FALCO, written out a second time. A comparison cannot tell the
                // two apart, and changing one literal leaves the other as it was.
                static constexpr std::string_view DEFAULT = "skin_01_01_01";
                // A weapon id among the skins, so code that handles the constants of this struct
                // as body skins has to leave it out.
                static constexpr std::string_view DEFAULT_WEAPON = "weapon_000";
            };
        };
    };
};
