// The census of the running program's match: the battle scene on every role (a dedicated server with a
// client on each of its modes and maps, a local host on each mode of the scene data) plays a short match with
// bots, and every component class of the match's sources must have been on some object of some world, or
// stand on the one list below with its reason. The list is there to shrink: an entry that appears fails too.
#include "match/scene/MatchScene.h"

#include "testing/match/scene/SceneMatch.h"

#include "app/Application.h"
#include "app/NetworkManager.h"
#include "data/profile/ProfileData.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "match/session/GameSession.h"
#include "match/session/Player.h"
#include "match/session/PlayerController.h"
#include "profile/model/Profile.h"
#include "profile/model/ProfileModel.h"

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace VT {
namespace {

using SceneMatchTest::ScenePeer;

// These texts are the reasons shared by many entries below. The test compares only the names of
// the list, so a reason is there for the reader and is not checked against anything.
constexpr const char* Abstract = "an abstract base";
// The census records the most derived class of each object, so a base counts as seen only when an
// object is of exactly that class, not when a subclass is.
constexpr const char* Base = "a base: the scene builds its subclasses only";
constexpr const char* Seam = "a presentation seam that the match's views fill";
constexpr const char* Arena = "arena content the arena data does not place yet";
// An entry with this reason holds only as long as the bots' decks and the length of the fights
// keep such a card from being cast; a change to either can make the entry show up and fail the
// test.
constexpr const char* SpellPart =
    "a card's spell part, made when its card is cast: the census's bots cast only their decks' cards, in short fights";
// Such a component depends on two things, a bot nearby and the matching spell, so it can appear as
// soon as the bots' decks change.
constexpr const char* BotReaction = "a bot's reaction to a spell of its kind, made when such a spell is cast near it";
constexpr const char* PointView = "on a regeneration point's view, which comes with its point";
// An entry with this reason has to go once the scene builds the class, because the test also fails
// for a listed class that it sees.
constexpr const char* NotYet = "not built by the battle scene yet";
constexpr const char* ResultBar =
    "on a results bar, made when the game-over sequence fills the results window; that sequence is not built yet";
// This depends on the fight's length: a census fight long enough to have a winner would put these
// classes into the scene.
constexpr const char* WatcherStatistics =
    "on the watcher's statistics window, made when the server names the winner; the census's fights end before";
constexpr const char* HudTween = "a HUD tween offered to the HUD's data, which uses none yet";

// The component classes no match of the census shows, each with its reason.
const std::map<std::string, std::string>& NotInTheCensus() {
    // The keys are bare class names, as BareName leaves them, without namespace or template
    // arguments. Two classes of the same name in different namespaces therefore share one entry.
    // The map is built once, at the first call, and a key written twice would keep its first
    // reason without any error.
    static const std::map<std::string, std::string> list = {
        {"AAbilitiesBehaviour", Abstract},
        {"ACameraOperator", Base},
        {"ADamageAgent", Abstract},
        {"ADamageAgentStatistics", Abstract},
        {"AGameplaySoundPlayer", Seam},
        {"ALinkRenderer", Abstract},
        {"AManaBehaviour", Abstract},
        {"AMatchCamera", Abstract},
        {"AModifiersBehaviour", Abstract},
        {"ANetworkAnimator", Seam},
        {"AOEAvoidance", BotReaction},
        {"AOneShotPlayer", Seam},
        {"APlayerAnimator", Seam},
        {"APlayerAudio", Seam},
        {"APrison", Abstract},
        {"APropsAttacked", Seam},
        {"ARendererManager", Seam},
        {"ASuddenDeathIndicator", Seam},
        {"ASuperAbilityOffer", Abstract},
        {"ASyncTransform", Abstract},
        {"AbilityAvoidance", Base},
        {"AbilityModel", Base},
        {"AbilityView", Base},
        {"ActiveStatusAggressionBooster", BotReaction},
        {"AggressiveLeapAbility", SpellPart},
        {"AnchoredPositionMove", HudTween},
        {"Arcane", SpellPart},
        {"ArcaneBoltAbility", SpellPart},
        {"ArcaneBoltProjectileView", SpellPart},
        {"ArcaneMissiles", SpellPart},
        {"ArcaneMissilesAbilityView", SpellPart},
        {"ArcaneMissilesAgressionBooster", BotReaction},
        {"ArcaneView", SpellPart},
        {"ArenaCreature", Abstract},
        {"AroundAbilityModel", SpellPart},
        {"AroundAbilityView", SpellPart},
        {"ArrowControllerBase", Base},
        {"AstralShiftAbility", SpellPart},
        {"BaseCancelButton", Base},
        {"BaseLava", Base},
        {"BaseProjectileTimer", Base},
        {"BenchmarkGameMode", "the benchmark mode, a type the scene data defines no mode for"},
        {"BenchmarkTimer", "the benchmark mode's timer, a type the scene data defines no mode for"},
        {"BlinkAbility", SpellPart},
        {"BlinkAbilityView", SpellPart},
        {"BlizzardEffects",
         "on the zone of a blizzard arena (ArenaDressing's AddBlizzardDress); the built-in arena's zone is lava "
         "(ArenaStormTest.ABlizzardZoneIsAPlainHeightThatAClientDressesAndALavaZoneRaisesItsObject)"},
        {"BlizzardShapeThickness",
         "the storm of a blizzard arena; the built-in arena's zone is lava "
         "(ArenaStormTest.ABlizzardArenaStormsOnEveryPeerWithSomeoneAtTheDeviceAndNowhereElse)"},
        {"BotAggressionBooster", Base},
        {"BotAvoidanceTarget", BotReaction},
        {"BurstAbilityBase", Base},
        {"ChainLightingAvoidance", BotReaction},
        {"ChainLightning", SpellPart},
        {"ChainLightningAggressionBooster", BotReaction},
        {"ChainLightningProjectileModel", SpellPart},
        {"ChainLightningView", SpellPart},
        {"ChannelAvoidance", BotReaction},
        {"CollisionDetector", SpellPart},
        {"ConicAbilityModel", SpellPart},
        {"ConicAbilityView", SpellPart},
        {"CreatureSpeedAnimator", Base},
        {"CurseAbility", SpellPart},
        {"CurseProjectile", SpellPart},
        {"CurseProjectileView", SpellPart},
        {"CurseSpiritController", SpellPart},
        {"CyclicFadeTweener", HudTween},
        {"CyclicRelativeMoveTweener", HudTween},
        {"CyclicScaleTweener", HudTween},
        {"CyclicTweener", Base},
        {"DarkTrap", SpellPart},
        {"DeleteOnServer", "a marker that nothing looks for yet"},
        {"DeveloperServerMatch", "a developer's switch of a dedicated server, made only when its setting is on"},
        {"DisableObjectOnServerAtStartup", Arena},
        {"DivineWaveProjectileModel", SpellPart},
        {"DivineWaveProjectileView", SpellPart},
        {"ElecticSpray", "on the star beam's spell object (BuildStarBeam), made when the card is cast; the census's "
                         "bots do not cast it"},
        {"EventReceiver", Abstract},
        {"EventTransmitter",
         "the forwarding of pointer enter and exit to a receiver elsewhere; no HUD element of the scene needs it yet"},
        {"EvocationAbility", SpellPart},
        {"ExplodeProjectileModel", SpellPart},
        {"FireBurstAbility", SpellPart},
        {"GameMode", Base},
        {"GameOverPlayerBar", ResultBar},
        {"GameSessionUI", Seam},
        {"GameplaySoundPlayer", "on the mirror image turret (SpellViews' TurretSound), made when the card is cast; the "
                                "census's bots do not cast it"},
        {"GenericHPBar", Base},
        {"GlobalProjectileAbility", SpellPart},
        {"GlobalProjectileModel", SpellPart},
        {"GlobalProjectileView",
         "on the projectile of a card whose spell is GlobalProjectileAbility (SpellViews' SteerableProjectile); "
         "no built-in card is one"},
        {"GrappleAbility", SpellPart},
        {"GrappleProjectileModel", SpellPart},
        {"GrappleView", SpellPart},
        {"GravityAbility", SpellPart},
        {"GravityInteractProps", SpellPart},
        {"GravityProjectileModel", SpellPart},
        {"GravityProjectileView", SpellPart},
        {"HealthPackSound", Arena},
        {"HealthPackView", Arena},
        {"IcePathProjectileModel", SpellPart},
        {"IcePathProjectileSound", SpellPart},
        {"IcePathProjectileView", SpellPart},
        {"IcePrisonAbility", SpellPart},
        {"InvisibilityAbility", SpellPart},
        {"JustLava", NotYet},
        {"LaserShotAbility", SpellPart},
        {"LaserShotAvoidance", BotReaction},
        {"LaserShotView", SpellPart},
        {"LastMatchIdKeeper", "the matchmaking's memory of its last match, outside the battle scene"},
        {"LavaPositionChangedHandler", Abstract},
        {"LerpSyncTransform", "the transform of a scene object the server owns; the built-in arena places none"},
        {"LevelChecker", "a level whose ground is not a circle; the built-in arena is round"},
        {"LifeDrainAbility", SpellPart},
        {"LifeDrainAbilityView", SpellPart},
        {"Lightning", SpellPart},
        {"LinkAbility", SpellPart},
        {"LinkGettable", SpellPart},
        {"LinkModel", SpellPart},
        {"LinkRenderer", SpellPart},
        {"LinkTetherView", SpellPart},
        {"LinkView", SpellPart},
        {"LookAtCamera", "the shield bars' billboard, made with a shield bar"},
        {"ManaRegenPoint", Arena},
        {"ManaRegenPointColorOption", PointView},
        {"ManaRegenPointView", PointView},
        {"ManaRegenPointSound", PointView},
        {"ManaTotemAbilityModel", SpellPart},
        {"MessageView", Abstract},
        {"MeteorAbility", SpellPart},
        {"MeteorProjectile", SpellPart},
        {"MeteorProjectileView", SpellPart},
        {"MirrorImageAbilityModel", SpellPart},
        {"MirrorImageArrowController", SpellPart},
        {"MirrorImageTurretModel", SpellPart},
        {"MirrorImageTurretView", SpellPart},
        {"MirrorProjectileTimer", SpellPart},
        {"ModifierVignette", Abstract},
        {"MoonBeamAbility", SpellPart},
        {"MoonBeamProjectile", SpellPart},
        {"MoonBeamProjectileView", SpellPart},
        {"MovementTauntAbility", SpellPart},
        {"NearestPosition", NotYet},
        {"NeedleProjectileModel", SpellPart},
        {"NeedlesAbility", SpellPart},
        {"OnTriggerEnterEvent", SpellPart},
        {"OverpowerAbilityView", SpellPart},
        {"ParticlesAttract",
         "on the star beam's sparks (BuildStarBeam), made when the card is cast; the census's bots do not cast it"},
        {"PickableObjective", Arena},
        {"PlayerBarStatButton", ResultBar},
        {"PlayerModelControllerBase", Abstract},
        {"PooledProjectileAbility", Base},
        {"PooledProjectileModel", Base},
        {"PowerStompAbilityModel", SpellPart},
        {"PowerStompAbilityView", SpellPart},
        {"PrisonAbility", SpellPart},
        {"PrisonModel", SpellPart},
        {"PrisonView", SpellPart},
        {"ProjectileComponentsEnabler", SpellPart},
        {"PropsAnimationNetwork", Arena},
        {"PurifyAbility", SpellPart},
        {"PurifyAbilityModel", SpellPart},
        {"PyroblazeProjectileModel", SpellPart},
        {"Ram", SpellPart},
        {"ReflectiveShieldRotationView", SpellPart},
        {"ResultDataHolder", Base},
        {"ResultDataWatcher", Base},
        {"ReturningProjectileModel", SpellPart},
        {"RingMeshGenerator", Base},
        {"RewardAnimationController",
         "a reward pop-up's animation that the menu's reward scenes drive; the match has none"},
        {"RootsAbility", SpellPart},
        {"RootsAbilityView", SpellPart},
        {"RuneIconView", "made from its template for each rune of a result when a result window is filled"},
        {"SacrificialMarkAbility", SpellPart},
        {"SacrificialMarkView", SpellPart},
        {"ScaleTweener", HudTween},
        {"ScreenDimmingController", "a part of the client's persistent settings object, outside the battle scene"},
        {"SessionAvatar", Base},
        {"ShieldAbility", SpellPart},
        {"ShieldHPBar", "made when a shield spell starts up: a card's spell part, which the census's bots do not cast"},
        {"ShieldView", SpellPart},
        {"ShrapnelAbilityModel", SpellPart},
        {"ShrapnelProjectile", SpellPart},
        {"ShrapnelSmallProjectile", SpellPart},
        {"SpawnChecker", "a marker of spawn checks; the built-in arena places none"},
        {"SpectatorAllRuneStatistic", WatcherStatistics},
        {"SpectatorAvatarStatistic", WatcherStatistics},
        {"SpectatorBackgroundStatistic", WatcherStatistics},
        {"SpectatorCardStatistic", WatcherStatistics},
        {"SpectatorDeckStatistic", WatcherStatistics},
        {"SpectatorHeaderStatistic", WatcherStatistics},
        {"SpectatorInfoChanger", Abstract},
        {"SpectatorNicknameStatistic", WatcherStatistics},
        {"SpectatorOtherStatistic", WatcherStatistics},
        {"SpectatorPlaceStatistic", WatcherStatistics},
        {"SpectatorRuneStatistic", WatcherStatistics},
        {"SpectatorStatisticBar", WatcherStatistics},
        {"SpectatorStatisticWindow", WatcherStatistics},
        {"SpectatorSuperSpellStatistic", WatcherStatistics},
        {"SpiritBoostVisuals",
         "made when a team-mate stands by a spirit in a team battle; the census's short fights may see none"},
        {"StarBeam", SpellPart},
        {"StarBeamAvoidance", BotReaction},
        {"StarBeamView", SpellPart},
        {"StunArcProjectile", SpellPart},
        {"StunArcProjectileAbility", SpellPart},
        {"StunArcProjectileView", SpellPart},
        {"SunRayAbility", SpellPart},
        {"SunRayAvoidance", BotReaction},
        {"SunRayInteractProps", SpellPart},
        {"SunRayProjectile", SpellPart},
        {"SunRayProjectileView", SpellPart},
        {"SurgeAbility", SpellPart},
        {"SwapProjectileModel", SpellPart},
        {"SyncRigidbody", "the synchronisation of a free body; the built-in arena places none"},
        {"TetherAbility", SpellPart},
        {"TetherView", SpellPart},
        {"TimedAvoidance", BotReaction},
        {"TrapAbility", SpellPart},
        {"TrapModel", SpellPart},
        {"TrapProjectileTimer", SpellPart},
        {"TrapView", SpellPart},
        {"TurnOffOnGroundFall", Arena},
        {"TweenAnimation", Abstract},
        {"UnitAbilityModel", Base},
        {"WanderingCreature", Abstract},
        {"WindProjectileModel", SpellPart},
    };
    return list;
}

// A class name without its namespaces and template arguments.
std::string BareName(std::string name) {
    // Each pass removes one outermost pair of angle brackets with all that is nested in it, until
    // none is left. For "Outer::Box<List<int>>::Item" the depth goes 1, 2, 1, 0, the erased part
    // is "<List<int>>", and what remains is "Outer::Box::Item", which ends as "Item".
    for (std::size_t open = name.find('<'); open != std::string::npos; open = name.find('<')) {
        int depth = 0;
        std::size_t close = open;
        for (; close < name.size(); ++close) {
            // The depth tells the closing bracket that belongs to the first opening one from those
            // of nested arguments. If the text ends before the depth is back at 0, everything from
            // the opening bracket on is erased, so the outer loop still comes to an end.
            depth += name[close] == '<' ? 1 : name[close] == '>' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        name.erase(open, close - open + 1);
    }
    // The scope is cut only after the template arguments are gone. In "Box<VT::Item>" the last
    // "::" stands inside the brackets, and cutting there first would leave "Item>" instead of
    // "Box".
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The text without template arguments, namespaces kept.
std::string BareNameKeepingScopes(std::string text) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        // The depth goes up before the character is tested and comes down after it, so both
        // brackets are dropped along with what they enclose. "public Base<Key, Value>, public
        // Other" becomes "public Base, public Other", and the comma between the arguments can no
        // longer be taken for one between bases.
        depth += c == '<' ? 1 : 0;
        if (depth == 0) {
            out += c;
        }
        // The depth is lowered only when a bracket is open, so a lone ">" does not push it below
        // zero and is copied like any other character.
        depth -= c == '>' && depth > 0 ? 1 : 0;
    }
    return out;
}

// Demangled once per class: the census asks for every component of every world every few frames.
const std::string& RuntimeName(const Engine::Component& component) {
    static std::unordered_map<std::type_index, std::string> names;
    // typeid of a reference to a polymorphic object gives the class the object really has, not
    // Component. The cache is keyed by that class, so all objects of one class share a single
    // entry.
    const std::type_index type(typeid(component));
    if (const auto found = names.find(type); found != names.end()) {
        return found->second;
    }
    int status = 0;
    const char* mangled = type.name();
    // With no buffer passed in, the function allocates the result with malloc, so it is released
    // with std::free below, which also accepts null. When demangling fails, the mangled name is
    // kept, so the class still has a name of its own.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // The reference handed out stays valid while the cache grows, because an unordered_map does
    // not move its elements when it rehashes.
    return names.emplace(type, BareName(name)).first->second;
}

// Where the next "class" or "struct" starts at or after `from` (npos: none).
std::size_t NextClassKeyword(const std::string& text, std::size_t from) {
    // npos is the largest value of its type, so the smaller of the two results is the nearer
    // keyword, and npos comes out only when neither word is left. The search also stops inside
    // longer words such as "subclass"; the pattern's word boundary turns those down.
    return std::min(text.find("class", from), text.find("struct", from));
}

// The names are kept without their namespaces, so they can be compared with what RuntimeName
// gives. Declarations that share a bare name are merged, and their bases are put together in one
// set.
struct Declared {
    // class name -> the names of its direct bases
    std::map<std::string, std::set<std::string>> Bases;
    // class name -> whether one of its declarations is under src/match (outside tests)
    std::map<std::string, bool> InMatch;
};

// Every class with bases in the project's sources outside tests.
Declared DeclaredClasses() {
    // The sources are read as text, not through a compiler. That is how a class that no census
    // match ever builds can be known at all, and it is what the test compares the seen classes
    // with.
    Declared declared;
    const std::filesystem::path source = std::filesystem::path(VT_SOURCE_DIR) / "src";
    // The first group is the class name and the second the list of bases, up to the opening brace.
    // "class Door final : public Behaviour {" gives "Door" and "public Behaviour ". The colon is
    // required, so forward declarations and classes without bases do not match. An "enum class
    // Kind : int {" does match, but its base "int" leads to no component, so it drops out later.
    const std::regex declaration(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;()]*)\{)");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
        const std::filesystem::path& path = entry.path();
        // The path is written with forward slashes on every platform, which the comparisons with
        // "/test/", "testing/" and "match/" rely on.
        const std::string relative = std::filesystem::relative(path, source).generic_string();
        // Components that exist only for tests are left out here. Otherwise the census would ask
        // for them in the real scene, where nothing builds them.
        if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp") ||
            relative.find("/test/") != std::string::npos || relative.starts_with("testing/")) {
            continue;
        }
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        // The whole file is searched as one string, because a declaration with several bases often
        // runs over more than one line.
        const std::string content = text.str();
        // The pattern is tried only where a keyword starts: std::regex otherwise tries it at every character.
        std::smatch match;
        for (std::size_t at = NextClassKeyword(content, 0); at != std::string::npos;
             at = NextClassKeyword(content, at)) {
            // The position is turned into an iterator of the content itself, not of a copy, so the
            // pattern can look at the character before it and the match's end can be turned back
            // into an index.
            const auto start = content.cbegin() + static_cast<std::ptrdiff_t>(at);
            // \b looks at the character before the start, where there is one.
            const auto flags = std::regex_constants::match_continuous |
                               (at > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
            if (!std::regex_search(start, content.cend(), match, declaration, flags)) {
                // Moving one character on is enough to leave this keyword behind; without it the
                // search would find the same place for ever.
                ++at;
                continue;
            }
            // The scan goes on right after the opening brace and not after the class's end, so
            // classes nested in its body are found as well.
            at = static_cast<std::size_t>(match[0].second - content.cbegin());
            const std::string name = match[1];
            // The entry is made as soon as the declaration matches, and a second declaration of
            // the same name adds its bases to the first one's.
            std::set<std::string>& known = declared.Bases[name];
            // Without the template arguments, the bases are a list of access words and names.
            std::stringstream list(BareNameKeepingScopes(match[2].str()));
            std::string base;
            while (std::getline(list, base, ',')) {
                // A namespace is cut off together with any access word before it: " public
                // Engine::NetworkBehaviour" leaves "NetworkBehaviour". Without a namespace,
                // "public Behaviour" comes through whole, and the loop then keeps the last word,
                // which drops "public" or "virtual".
                std::stringstream words(BareName(base));
                std::string word;
                std::string last;
                while (words >> word) {
                    last = word;
                }
                // A piece of the list that holds nothing but white space yields no word and is not
                // recorded as a base.
                if (!last.empty()) {
                    known.insert(BareName(last));
                }
            }
            // One declaration under match is enough to mark the name. Classes from elsewhere stay
            // unmarked but keep their bases, as they can stand between a match class and the
            // engine's component.
            if (relative.starts_with("match/")) {
                declared.InMatch[name] = true;
            }
        }
    }
    return declared;
}

// The classes under src/match that are engine components (a behaviour, a network behaviour, ...).
std::set<std::string> MatchComponentClasses() {
    const Declared declared = DeclaredClasses();
    // These four names are the roots from which the set grows. They are matched by bare name, just
    // as the scanned bases are.
    std::set<std::string> components = {"Component", "Behaviour", "MonoBehaviour", "NetworkBehaviour"};
    // The map is ordered by name and not by inheritance, so a class can come up before its base is
    // known to be a component. With "Alpha : Beta" and "Beta : Component" the first pass adds only
    // Beta, the second adds Alpha, and the third adds nothing and ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, bases] : declared.Bases) {
            if (components.contains(name)) {
                continue;
            }
            for (const std::string& base : bases) {
                if (components.contains(base)) {
                    // The set that grows is not the map being walked, so inserting here disturbs
                    // no iterator.
                    components.insert(name);
                    grew = true;
                    break;
                }
            }
        }
    }
    std::set<std::string> inMatch;
    for (const std::string& name : components) {
        // The filter comes only after the set is complete. A match class that reaches the
        // component through a class outside match would be lost if those were removed earlier. The
        // roots drop out here too, unless match declares a class of that name.
        if (declared.InMatch.contains(name)) {
            inMatch.insert(name);
        }
    }
    return inMatch;
}

// This is a match that remembers which component classes it has met. Play calls Collect while the
// fight runs, and the test takes over the names from `seen` before the match goes out of scope at
// the end of its loop.
struct CensusMatch : SceneMatchTest::SceneMatch {
    // Names are only added, so a component that was there for a moment and then destroyed still
    // counts as seen.
    std::set<std::string> seen;

    void Collect() {
        // Each peer has a world of its own with different components in it, such as views on a
        // client, so all of them are asked and their names put together.
        for (const auto& peer : Peers()) {
            peer->World->Run([&] {
                for (const Engine::Component* component : Engine::Object::FindObjectsOfType<Engine::Component>(true)) {
                    seen.insert(RuntimeName(*component));
                }
            });
        }
    }
    // Steps the frames, counting what is there every few frames.
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Step(1);
            // Looking at every fifth frame keeps the cost down, and a component that comes and
            // goes between two looks can be missed. With 300 frames the loop collects at frames 0,
            // 5 and so on up to 295.
            if (frame % 5 == 0) {
                Collect();
            }
        }
        // The last look covers the frames after the final multiple of five: 296 to 299 in a fight
        // of 300.
        Collect();
    }
};

// Fights of this many frames (0.1 s each): long enough for spells, deaths and the zone's first stage.
constexpr int FightFrames = 300;

TEST(ComponentCensusTest, EveryComponentClassOfTheMatchIsOnSomeObjectOfTheRealSceneOrListedWithItsReason) {
    // The names are gathered over all matches, since each role, mode and map shows only some of
    // the classes. The verdict comes once at the end, from the union.
    std::set<std::string> seen;
    // The dedicated server and a client, on each of the server's modes and maps.
    int port = 9400;
    for (const auto& [mode, map] : std::vector<std::pair<std::string, std::string>>{
             {"FFA", "hex_castle_ready"}, {"FFA", "mystic_forrest_ready"}, {"TEAM", "hex_castle_3x3_ready"}}) {
        SCOPED_TRACE(mode + " on " + map);
        // The match is local to the loop, so one match and its peers are gone before the next is
        // built.
        CensusMatch match;
        // The server and both of its clients use the same port; it is raised by one where the
        // watcher is created, so the next match has a fresh one.
        ScenePeer& server = match.Server({"local", "-g", mode, "-m", map, "-p", std::to_string(port)});
        ASSERT_TRUE(server.Started);
        ScenePeer& client = match.Client("u1", port);
        ASSERT_TRUE(client.Started);
        // And a client that only watches, whose screen is the observer's.
        ScenePeer& watcher = match.Client("s1", port++);
        ASSERT_TRUE(watcher.Started);
        // The watcher is made a spectator before the frames are stepped for the join. For the same
        // reason only the other client is waited for below, as a watcher is not expected to have a
        // player.
        watcher.World->Run([] { PlayerController::Spectator(true); });
        ASSERT_TRUE(match.StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
        ASSERT_TRUE(match.StartWithBots(server, 3, 900));
        match.Play(FightFrames);
        seen.insert(match.seen.begin(), match.seen.end());
    }
    // A local host on each mode of the scene data.
    std::vector<std::int32_t> types;
    {
        // A match is needed here only for a world in which to read the scene's modes. The inner
        // block ends it before the hosts are built.
        CensusMatch probe;
        probe.Make("modes").World->Run([&] {
            for (const MatchScene::ModeEntry& entry : MatchScene::SceneModes()) {
                types.push_back(entry.Type);
            }
        });
    }
    // With no modes the loop below would run no host at all, and the test would go on without that
    // role being noticed.
    ASSERT_FALSE(types.empty());
    for (const std::int32_t type : types) {
        SCOPED_TRACE("a host of mode " + std::to_string(type));
        CensusMatch match;
        ScenePeer& host = match.Make("host");
        Application* application = host.World->Run([&] {
            // The profile object with its user id is created first, before the application is made
            // from its template and the scene is built.
            DataContainers::ProfileData data;
            data.UserId = "u1";
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            auto* made = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
            // The transport has to be replaced before StartHost, so that the host runs on the
            // test's loopback transport when it starts.
            made->NetworkManager->transportFactory = match.Loopback(host);
            // A local host knows its mode before its scene is built (the tutorial's bars depend on it).
            made->GameMode(type);
            MatchScene::BuildBattleScene("Census");
            return made;
        });
        // Before the first frame: the scene's developer switch, off, leaves when it starts.
        match.Collect();
        // The scene gets its first frames before hosting begins, so its objects have started by
        // the time the host brings in the player.
        match.Step(2);
        // The mode is given to the application once more right before the host starts, after the
        // scene has been built and has run its first frames.
        host.World->Run([&] {
            application->GameMode(type);
            application->StartHost(false);
        });
        ASSERT_TRUE(match.StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 900));
        // A host has a player of its own, so two bots make a fight of three; the matches on a
        // dedicated server ask for three bots beside the client.
        ASSERT_TRUE(match.StartWithBots(host, 2, 900));
        match.Play(FightFrames);
        seen.insert(match.seen.begin(), match.seen.end());
    }

    const std::set<std::string> classes = MatchComponentClasses();
    // This guards the scan itself. If the pattern or the source path stopped finding classes,
    // there would be little to compare, and the search for unseen classes below would report
    // nothing for the wrong reason.
    ASSERT_GT(classes.size(), 100U) << "the source scan found the match's components";
    std::string missing;
    std::string listedButSeen;
    // Two of the four cases are in order: seen and not listed, or listed and not seen. The other
    // two are gathered by name, so one run shows all of them. A seen class that is not in the
    // scanned set, such as one of the engine's own, is not looked at.
    for (const std::string& name : classes) {
        const bool listed = NotInTheCensus().contains(name);
        if (!seen.contains(name) && !listed) {
            missing += "\n  " + name;
        }
        if (seen.contains(name) && listed) {
            listedButSeen += "\n  " + name;
        }
    }
    for (const auto& [name, reason] : NotInTheCensus()) {
        // This catches entries that outlived their class: after a rename or a removal the name is
        // no longer found by the scan, and the loop above, which walks only the scanned classes,
        // would pass over it.
        EXPECT_TRUE(classes.contains(name)) << name << " is listed but is no component class of the match";
    }
    // Both results are EXPECTs, so a class that nobody listed does not hide an entry that should
    // come off the list.
    EXPECT_TRUE(missing.empty()) << "on no object of any census match, and not listed:" << missing;
    EXPECT_TRUE(listedButSeen.empty()) << "listed, but the census saw them (take them off the list):" << listedButSeen;
}

} // namespace
} // namespace VT
