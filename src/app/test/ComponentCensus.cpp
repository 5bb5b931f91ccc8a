#include "app/test/ComponentCensus.h"
#include "app/test/ComponentCensusList.h"

#include "testing/match/scene/SceneMatch.h"

#include "analytics/telemetry/ServerTelemetry.h"
#include "app/Application.h"
#include "app/NetworkManager.h"
#include "data/profile/ProfileData.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "match/scene/MatchScene.h"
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
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace VT::Census {
namespace {

using SceneMatchTest::ScenePeer;

// A class name without its namespaces and template arguments.
std::string BareName(std::string name) {
    for (std::size_t open = name.find('<'); open != std::string::npos; open = name.find('<')) {
        int depth = 0;
        std::size_t close = open;
        for (; close < name.size(); ++close) {
            depth += name[close] == '<' ? 1 : name[close] == '>' ? -1 : 0;
            if (depth == 0) {
                break;
            }
        }
        name.erase(open, close - open + 1);
    }
    const std::size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// The text without template arguments, namespaces kept.
std::string BareNameKeepingScopes(const std::string& text) {
    std::string out;
    int depth = 0;
    for (const char c : text) {
        depth += c == '<' ? 1 : 0;
        if (depth == 0) {
            out += c;
        }
        depth -= c == '>' && depth > 0 ? 1 : 0;
    }
    return out;
}

std::string CensusName(const std::string& qualified);

// Demangled once per class: the census asks for every component of every world every few frames.
const std::string& RuntimeName(const std::type_index& type) {
    static std::unordered_map<std::type_index, std::string> names;
    if (const auto found = names.find(type); found != names.end()) {
        return found->second;
    }
    int status = 0;
    const char* mangled = type.name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return names.emplace(type, CensusName(BareNameKeepingScopes(name))).first->second;
}

struct SourceFile {
    std::string Path; // relative to src/
    std::string Text;
};

// The program's sources: src/ without the tests and the shared test helpers. Read once.
const std::vector<SourceFile>& Sources() {
    static const std::vector<SourceFile> files = [] {
        std::vector<SourceFile> read;
        const std::filesystem::path source = std::filesystem::path(VT_SOURCE_DIR) / "src";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(source)) {
            const std::filesystem::path& path = entry.path();
            const std::string relative = std::filesystem::relative(path, source).generic_string();
            if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp") ||
                relative.find("/test/") != std::string::npos || relative.starts_with("testing/")) {
                continue;
            }
            std::ifstream file(path);
            std::stringstream text;
            text << file.rdbuf();
            read.push_back({relative, text.str()});
        }
        std::sort(read.begin(), read.end(), [](const SourceFile& a, const SourceFile& b) { return a.Path < b.Path; });
        return read;
    }();
    return files;
}

// Where the next "class" or "struct" starts at or after `from` (npos: none).
std::size_t NextClassKeyword(const std::string& text, std::size_t from) {
    return std::min(text.find("class", from), text.find("struct", from));
}

struct Declared {
    // class name -> the names of its direct bases
    std::map<std::string, std::set<std::string>> Bases;
    // class name -> the files that declare it
    std::map<std::string, std::set<std::string>> Files;
    // The listed simple names that classes of different namespaces share (SharedNames): those go by
    // "Namespace::Name", the innermost namespace kept.
    std::set<std::string> Shared;
};

// The innermost namespace open at `at`: the last "namespace A::B {" starting a line before it ("" for none).
std::string NamespaceAt(const std::string& text, std::size_t at) {
    std::string scope;
    const std::size_t end = std::min(at, text.size());
    for (std::size_t line = 0; line < end; line = text.find('\n', line) + 1) {
        if (text.compare(line, 10, "namespace ") == 0) {
            const std::size_t open = text.find_first_of("{;\n", line);
            if (open != std::string::npos && text[open] == '{') {
                std::string name = text.substr(line + 10, open - line - 10);
                name.erase(name.find_last_not_of(' ') + 1);
                const std::size_t colon = name.rfind("::");
                scope = colon == std::string::npos ? name : name.substr(colon + 2);
            }
        }
        if (text.find('\n', line) == std::string::npos) {
            break;
        }
    }
    return scope;
}

std::string ScopedName(const std::string& scope, const std::string& name) {
    return scope.empty() ? name : scope + "::" + name;
}

// Every class with bases in the program's sources.
const Declared& DeclaredClasses() {
    static const Declared declared = [] {
        Declared found;
        // A base named through an alias of a template's instance ("using Watcher = Base<Holder>;") is that
        // template.
        std::map<std::string, std::string> aliases;
        const std::regex alias(R"(\busing\s+(\w+)\s*=\s*((?:\w+::)*\w+)\s*<[^;]*;)");
        for (const SourceFile& file : Sources()) {
            for (auto it = std::sregex_iterator(file.Text.begin(), file.Text.end(), alias);
                 it != std::sregex_iterator(); ++it) {
                aliases.emplace((*it)[1], BareName((*it)[2]));
            }
        }
        const std::regex declaration(R"(\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;()]*)\{)");
        struct Found {
            std::string Name, Scope, File;
            std::set<std::string> Bases;
        };
        std::vector<Found> all;
        std::map<std::string, std::set<std::string>> scopes;
        for (const SourceFile& file : Sources()) {
            const std::string& content = file.Text;
            // The pattern is tried only where a keyword starts: std::regex otherwise tries it at every character.
            std::smatch match;
            for (std::size_t at = NextClassKeyword(content, 0); at != std::string::npos;
                 at = NextClassKeyword(content, at)) {
                const auto start = content.cbegin() + static_cast<std::ptrdiff_t>(at);
                // \b looks at the character before the start, where there is one.
                const auto flags =
                    std::regex_constants::match_continuous |
                    (at > 0 ? std::regex_constants::match_prev_avail : std::regex_constants::match_default);
                if (!std::regex_search(start, content.cend(), match, declaration, flags)) {
                    ++at;
                    continue;
                }
                const std::string name = match[1];
                all.push_back({name, NamespaceAt(content, at), file.Path, {}});
                at = static_cast<std::size_t>(match[0].second - content.cbegin());
                scopes[name].insert(all.back().Scope);
                std::set<std::string>& known = all.back().Bases;
                // Without the template arguments, the bases are a list of access words and names.
                std::stringstream list(BareNameKeepingScopes(match[2].str()));
                std::string base;
                while (std::getline(list, base, ',')) {
                    std::stringstream words(BareName(base));
                    std::string word;
                    std::string last;
                    while (words >> word) {
                        last = word;
                    }
                    if (!last.empty()) {
                        const std::string bare = BareName(last);
                        const auto aliased = aliases.find(bare);
                        known.insert(aliased != aliases.end() ? aliased->second : bare);
                    }
                }
            }
        }
        for (const auto& [name, in] : scopes) {
            if (in.size() > 1 && SharedNames().contains(name)) {
                found.Shared.insert(name);
            }
        }
        for (const Found& one : all) {
            const std::string key = found.Shared.contains(one.Name) ? ScopedName(one.Scope, one.Name) : one.Name;
            found.Bases[key].insert(one.Bases.begin(), one.Bases.end());
            found.Files[key].insert(one.File);
        }
        return found;
    }();
    return declared;
}

// The census's name of a class named with its namespaces (templates stripped): the simple name, or for a
// shared one its innermost namespace and the name.
std::string CensusName(const std::string& qualified) {
    const std::string bare = BareName(qualified);
    if (!DeclaredClasses().Shared.contains(bare)) {
        return bare;
    }
    const std::size_t colon = qualified.rfind("::");
    const std::string scopes = colon == std::string::npos ? std::string() : qualified.substr(0, colon);
    const std::size_t inner = scopes.rfind("::");
    return ScopedName(inner == std::string::npos ? scopes : scopes.substr(inner + 2), bare);
}

// The classes that are engine components (a behaviour, a network behaviour, ...).
const std::set<std::string>& ComponentClasses() {
    static const std::set<std::string> classes = [] {
        const Declared& declared = DeclaredClasses();
        std::set<std::string> components = {"Component", "Behaviour", "MonoBehaviour", "NetworkBehaviour",
                                            "StateMachineBehaviour"};
        for (bool grew = true; grew;) {
            grew = false;
            for (const auto& [name, bases] : declared.Bases) {
                if (components.contains(name)) {
                    continue;
                }
                if (std::any_of(bases.begin(), bases.end(),
                                [&](const std::string& base) { return components.contains(base); })) {
                    components.insert(name);
                    grew = true;
                }
            }
        }
        std::set<std::string> declaredOnes;
        for (const std::string& name : components) {
            if (declared.Files.contains(name)) {
                declaredOnes.insert(name);
            }
        }
        return declaredOnes;
    }();
    return classes;
}

// A place in the program's sources that makes a component: the template call naming it (AddComponent<X>, a
// spell part, a binding, ...) and the definition it stands in (the function, or the class whose body holds it).
struct Making {
    std::string File;
    std::string Definition;
};

// Template calls that name a component without making it.
bool OnlyNames(const std::string& call) {
    static const std::regex names(
        R"(^(Get\w*|Find\w*|TryGet\w*|Has\w*|Destroy\w*|Remove\w*|Ref|Singleton|MonoSingleton|ResettableMonoSingleton|)"
        R"(vector|optional|unique_ptr|shared_ptr|weak_ptr|make_shared|To|FromNetId|IsComponentOf|TypeOf|TypeTag|)"
        R"(dynamic_cast|static_cast|reinterpret_cast|const_cast|NullableList|ObservableInstance|Observable|Layer|Drawn|)"
        R"(PerWorld|set|map|function|span|array|list|pair|Instance|is_base_of_v|is_same_v|ObjectPool|ReactiveList|)"
        R"(Signal|Event|Action|Func|RequireComponent|InForce)$)");
    return std::regex_match(call, names);
}

// The definition that the text at `at` stands in: the last function definition starting in the first column
// before it, or the last class opened after that.
std::string DefinitionAt(const std::string& text, std::size_t at) {
    std::string function;
    std::size_t functionAt = 0;
    std::string klass;
    std::size_t klassAt = 0;
    static const std::regex classLine(R"(^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+)[^;]*$)");
    static const std::regex functionLine(R"(((?:\w+::)*~?\w+)\s*\()");
    std::size_t lineStart = 0;
    while (lineStart < at) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = text.size();
        }
        const std::string line = text.substr(lineStart, lineEnd - lineStart);
        std::smatch match;
        if (std::regex_match(line, match, classLine)) {
            klass = match[1];
            klassAt = lineStart;
        } else if (!line.empty() && (std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_') &&
                   !line.starts_with("namespace") && !line.starts_with("using") && !line.starts_with("static_assert") &&
                   !line.starts_with("extern") && !line.starts_with("typedef") &&
                   std::regex_search(line, match, functionLine)) {
            function = match[1];
            functionAt = lineStart;
        }
        lineStart = lineEnd + 1;
    }
    return klassAt > functionAt ? klass : function;
}

// Every place that makes each component class.
const std::map<std::string, std::vector<Making>>& Makings() {
    static const std::map<std::string, std::vector<Making>> makings = [] {
        std::map<std::string, std::vector<Making>> found;
        const std::set<std::string>& classes = ComponentClasses();
        const std::regex call(R"((\w+)\s*<\s*((?:\w+::)*)(\w+)\s*>)");
        for (const SourceFile& file : Sources()) {
            for (auto it = std::sregex_iterator(file.Text.begin(), file.Text.end(), call); it != std::sregex_iterator();
                 ++it) {
                // A shared name is the one its qualifier names, else the one of the namespace it is written in.
                std::string name = (*it)[3];
                if (DeclaredClasses().Shared.contains(name)) {
                    const std::string qualifier = (*it)[2];
                    name = qualifier.empty()
                               ? ScopedName(NamespaceAt(file.Text, static_cast<std::size_t>(it->position())), name)
                               : CensusName(qualifier + name);
                }
                if (!classes.contains(name) || OnlyNames((*it)[1])) {
                    continue;
                }
                found[name].push_back({file.Path, DefinitionAt(file.Text, static_cast<std::size_t>(it->position()))});
            }
        }
        return found;
    }();
    return makings;
}

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Whether `word` stands in `text` at `at` as a whole name, not as a part of a longer one.
bool WholeNameAt(const std::string& text, std::size_t at, std::string_view word) {
    const std::size_t end = at + word.size();
    return (at == 0 || !IsWordCharacter(text[at - 1])) && (end >= text.size() || !IsWordCharacter(text[end]));
}

// Every place where `word` stands as a whole name in `text`.
std::vector<std::size_t> WholeNames(const std::string& text, std::string_view word) {
    std::vector<std::size_t> places;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        if (WholeNameAt(text, at, word)) {
            places.push_back(at);
        }
    }
    return places;
}

// The word that ends at `end` in `text` ("" when none does).
std::string_view WordBefore(std::string_view text, std::size_t end) {
    std::size_t start = end;
    while (start > 0 && IsWordCharacter(text[start - 1])) {
        --start;
    }
    return text.substr(start, end - start);
}

// Whether the name at `at` (written from `from`, with its qualifier or member access) is used there rather than
// declared or defined: not in a comment, and not after a type (a declaration's "void Name(", "Type* Class::Name(").
bool UsedAt(const std::string& text, std::size_t from, std::size_t at) {
    const std::size_t newline = text.rfind('\n', from);
    const std::size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
    const std::string before = text.substr(lineStart, from - lineStart);
    if (before.find("//") != std::string::npos) {
        return false;
    }
    static const std::set<std::string, std::less<>> keywords = {"return", "co_return", "co_await", "co_yield",
                                                                "else",   "throw",     "case",     "do"};
    const std::size_t last = before.find_last_not_of(" \t");
    const std::string_view previous =
        last == std::string::npos ? std::string_view() : WordBefore(before, last + 1);
    if (previous == "class" || previous == "struct" || previous == "friend") {
        return false;
    }
    std::size_t after = at;
    while (after < text.size() && IsWordCharacter(text[after])) {
        ++after;
    }
    while (after < text.size() && text[after] == ' ') {
        ++after;
    }
    if (last == std::string::npos || after >= text.size() || text[after] != '(') {
        return true;
    }
    const char c = before[last];
    if (c == '>' && last > 0 && before[last - 1] == '-') {
        return true;
    }
    if (c == '*' || c == '&') {
        // After a type ("Type* Name(", "Rows& Name(") a declaration; after an operator ("= &Name(") a use.
        const std::size_t ahead = last == 0 ? std::string::npos : before.find_last_not_of(" \t*&", last - 1);
        if (ahead == std::string::npos) {
            return true;
        }
        const char d = before[ahead];
        return !(IsWordCharacter(d) || d == '>') || keywords.contains(WordBefore(before, ahead + 1));
    }
    if (!IsWordCharacter(c) && c != '>') {
        return true;
    }
    // A word before it that is no type: "return Name(", "co_await Name(".
    return keywords.contains(previous);
}

// Whether the program's sources define a class or struct of that name (a declaration alone does not count).
bool DeclaresClass(const std::string& name) {
    for (const SourceFile& source : Sources()) {
        for (const std::size_t at : WholeNames(source.Text, name)) {
            const std::size_t keywordEnd = source.Text.find_last_not_of(" \t\n", at == 0 ? 0 : at - 1);
            if (keywordEnd == std::string::npos || at == 0) {
                continue;
            }
            const std::string_view keyword = WordBefore(source.Text, keywordEnd + 1);
            if (keyword != "class" && keyword != "struct") {
                continue;
            }
            const std::size_t keywordAt = keywordEnd + 1 - keyword.size();
            const std::size_t before =
                keywordAt == 0 ? std::string::npos : source.Text.find_last_not_of(" \t", keywordAt - 1);
            if (before != std::string::npos && WordBefore(source.Text, before + 1) == "enum") {
                continue;
            }
            std::size_t after = source.Text.find_first_not_of(" \t\n", at + name.size());
            if (after != std::string::npos && source.Text.compare(after, 5, "final") == 0) {
                after = source.Text.find_first_not_of(" \t\n", after + 5);
            }
            if (after != std::string::npos && (source.Text[after] == ':' || source.Text[after] == '{')) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

bool Reached(const std::string& creator) {
    const std::size_t colon = creator.find(": ");
    if (colon == std::string::npos) {
        return false;
    }
    const std::string file = creator.substr(0, colon);
    const std::string definition = creator.substr(colon + 2);
    const std::size_t scope = definition.rfind("::");
    const std::string simple = scope == std::string::npos ? definition : definition.substr(scope + 2);
    const std::string owner = scope == std::string::npos ? std::string() : definition.substr(0, scope);
    // The headers that name it (its class, for a member): a file that includes one sees it.
    const std::string declared = owner.empty() ? simple : owner;
    std::vector<std::string> includes;
    for (const SourceFile& source : Sources()) {
        if (source.Path.ends_with(".h") && !WholeNames(source.Text, declared).empty()) {
            includes.push_back("#include \"" + source.Path + "\"");
        }
    }
    const auto ownerFiles = DeclaredClasses().Files.find(owner);
    for (const SourceFile& source : Sources()) {
        const bool own = source.Path == file ||
                         (ownerFiles != DeclaredClasses().Files.end() && ownerFiles->second.contains(source.Path));
        if (!own && std::none_of(includes.begin(), includes.end(), [&](const std::string& line) {
                return source.Text.find(line) != std::string::npos;
            })) {
            continue;
        }
        for (const std::size_t at : WholeNames(source.Text, simple)) {
            const std::string_view text = source.Text;
            const bool qualified = !owner.empty() && at >= owner.size() + 2 &&
                                   text.substr(at - owner.size() - 2, owner.size() + 2) == owner + "::" &&
                                   WholeNameAt(source.Text, at - owner.size() - 2, owner);
            const bool member = (at >= 1 && text[at - 1] == '.') || (at >= 2 && text.substr(at - 2, 2) == "->");
            const bool otherQualifier = at >= 2 && text.substr(at - 2, 2) == "::" && !qualified;
            // A free function may be written with its namespace; a member with its class, on an object, or bare in
            // its class's own files.
            const bool names = owner.empty() ? !member : qualified || member || (own && !otherQualifier);
            if (names && UsedAt(source.Text, qualified ? at - owner.size() - 2 : at, at)) {
                return true;
            }
        }
    }
    return false;
}

bool Makes(const std::string& creator, const std::string& name) {
    if (creator.starts_with("resources/")) {
        std::ifstream file(std::filesystem::path(VT_SOURCE_DIR) / creator);
        std::stringstream text;
        text << file.rdbuf();
        return file && !WholeNames(text.str(), name).empty();
    }
    const std::size_t colon = creator.find(": ");
    const auto found = Makings().find(name);
    if (colon == std::string::npos || found == Makings().end()) {
        return false;
    }
    const std::string file = creator.substr(0, colon);
    const std::string definition = creator.substr(colon + 2);
    return std::any_of(found->second.begin(), found->second.end(),
                       [&](const Making& making) { return making.File == file && making.Definition == definition; });
}

namespace {

// The places that make the class, as a list's creators name them.
std::string MakersOf(const std::string& name) {
    std::string makers;
    if (const auto found = Makings().find(name); found != Makings().end()) {
        for (const Making& making : found->second) {
            makers += (makers.empty() ? "" : " | ") + making.File + ": " + making.Definition;
        }
    }
    return makers;
}

struct CensusMatch : SceneMatchTest::SceneMatch {
    std::set<std::string> seen;

    // The dedicated server's battle scene as its program builds it, with the match's telemetry.
    CensusMatch() { SetServerContent(MatchTelemetry::BuildBattleScene); }

    void Collect() {
        for (const auto& peer : Peers()) {
            peer->World->Run([&] { Census::Collect(seen); });
        }
    }
    // Steps the frames, counting what is there every few frames.
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Step(1);
            if (frame % 5 == 0) {
                Collect();
            }
        }
        Collect();
    }
};

// Fights of this many frames (0.1 s each): long enough for spells, deaths and the zone's first stage.
constexpr int FightFrames = 300;

} // namespace

void Collect(std::set<std::string>& seen) {
    for (const Engine::Component* component : Engine::Object::FindObjectsOfType<Engine::Component>(true)) {
        seen.insert(RuntimeName(typeid(*component)));
    }
    // The behaviours on the states of each animator's controller, which the animator makes as it enters them.
    for (const Engine::Animator* animator : Engine::Object::FindObjectsOfType<Engine::Animator>(true)) {
        const std::shared_ptr<const Engine::AnimatorController>& controller = animator->runtimeAnimatorController();
        if (!controller) {
            continue;
        }
        for (const Engine::AnimatorControllerLayer& layer : controller->layers()) {
            for (const Engine::AnimatorState& state : layer.states) {
                for (const Engine::AnimatorState::BehaviourFactory& make : state.behaviours) {
                    if (const std::unique_ptr<Engine::StateMachineBehaviour> behaviour = make()) {
                        seen.insert(RuntimeName(typeid(*behaviour)));
                    }
                }
            }
        }
    }
}

std::set<std::string> SeenInBattleScenes() {
    std::set<std::string> seen;
    // The dedicated server and a client, on each of the server's modes and maps.
    int port = SceneMatchTest::SceneMatch::FreeUdpPort();
    for (const auto& [mode, map] : std::vector<std::pair<std::string, std::string>>{
             {"FFA", "hex_castle_ready"}, {"FFA", "mystic_forrest_ready"}, {"TEAM", "hex_castle_3x3_ready"}}) {
        SCOPED_TRACE(mode + " on " + map);
        CensusMatch match;
        ScenePeer& server = match.Server({"local", "-g", mode, "-m", map, "-p", std::to_string(port)});
        EXPECT_TRUE(server.Started);
        ScenePeer& client = match.Client("u1", port);
        EXPECT_TRUE(client.Started);
        // And a client that only watches, whose screen is the observer's.
        ScenePeer& watcher = match.Client("s1", port++);
        EXPECT_TRUE(watcher.Started);
        watcher.World->Run([] { PlayerController::Spectator(true); });
        EXPECT_TRUE(match.StepUntil([&] { return client.World->Run([] { return Player::My() != nullptr; }); }, 600));
        EXPECT_TRUE(match.StartWithBots(server, 3, 900));
        match.Play(FightFrames);
        seen.insert(match.seen.begin(), match.seen.end());
    }
    // A local host on each mode of the scene data.
    std::vector<std::int32_t> types;
    {
        CensusMatch probe;
        probe.Make("modes").World->Run([&] {
            for (const MatchScene::ModeEntry& entry : MatchScene::SceneModes()) {
                types.push_back(entry.Type);
            }
        });
    }
    EXPECT_FALSE(types.empty());
    for (const std::int32_t type : types) {
        SCOPED_TRACE("a host of mode " + std::to_string(type));
        CensusMatch match;
        ScenePeer& host = match.Make("host");
        Application* application = host.World->Run([&] {
            DataContainers::ProfileData data;
            data.UserId = "u1";
            auto profile = std::make_shared<ProfileModel>();
            profile->UpdateFrom(data);
            Engine::GameObject::Create("Profile").AddComponent<Profile>()->CurrentProfile(profile);
            auto* made = Engine::Object::Instantiate(Application::TemplatePath)->GetComponent<Application>();
            made->NetworkManager->transportFactory = match.Loopback(host);
            // A local host knows its mode before its scene is built (the tutorial's bars depend on it).
            made->GameMode(type);
            MatchScene::BuildBattleScene("Census");
            return made;
        });
        // Before the first frame: the scene's developer switch, off, leaves when it starts.
        match.Collect();
        match.Step(2);
        host.World->Run([&] {
            application->GameMode(type);
            application->StartHost(false);
        });
        EXPECT_TRUE(match.StepUntil([&] { return host.World->Run([] { return Player::My() != nullptr; }); }, 900));
        EXPECT_TRUE(match.StartWithBots(host, 2, 900));
        match.Play(FightFrames);
        seen.insert(match.seen.begin(), match.seen.end());
    }
    return seen;
}

std::map<std::string, std::string> FaultsOf(const std::set<std::string>& seen, const Lists& lists) {
    const std::set<std::string>& classes = ComponentClasses();
    const Declared& declared = DeclaredClasses();
    const auto& made = lists.MadeElsewhere;
    std::map<std::string, std::string> faults;
    const auto fault = [&](const std::string& name, const std::string& what) {
        std::string& line = faults[name];
        line += (line.empty() ? "" : "; ") + what;
    };
    // The components that wait to be made: checked alike, whichever list holds them.
    std::set<std::string> uncreated;
    for (const auto& [name, entry] : lists.AwaitingItsMaker) {
        uncreated.insert(name);
    }
    // Those without a user are held to the same checks, with no maker to look for.
    if (lists.WithoutAUser != nullptr) {
        for (const auto& [name, why] : *lists.WithoutAUser) {
            uncreated.insert(name);
        }
    }

    // Whether the program reaches the creator: a covered class, the injection of a covered component, or a
    // definition that the program uses (a data file counts as read).
    std::map<std::string, bool> reachedOnes;
    std::set<std::string> covered;
    const auto reached = [&](const std::string& creator) {
        const std::size_t colon = creator.find(": ");
        const std::string definition = colon == std::string::npos ? std::string() : creator.substr(colon + 2);
        if (covered.contains(definition)) {
            return true;
        }
        // The injector calls Construct on each component it injects.
        if (const std::size_t scope = definition.rfind("::");
            scope != std::string::npos && definition.substr(scope + 2) == "Construct" &&
            covered.contains(definition.substr(0, scope))) {
            return true;
        }
        if (creator.starts_with("resources/")) {
            return true;
        }
        const auto known = reachedOnes.find(creator);
        return known != reachedOnes.end() ? known->second : reachedOnes.emplace(creator, Reached(creator)).first->second;
    };
    // The places that make the class where the program reaches them.
    const auto reachedMakersOf = [&](const std::string& name) {
        std::string makers;
        if (const auto found = Makings().find(name); found != Makings().end()) {
            for (const Making& making : found->second) {
                if (const std::string creator = making.File + ": " + making.Definition; reached(creator)) {
                    makers += (makers.empty() ? "" : " | ") + creator;
                }
            }
        }
        return makers;
    };
    // Covered, growing: seen, or listed with a creator that makes it and that the program reaches; each base of a
    // covered class.
    for (bool grew = true; grew;) {
        grew = false;
        for (const std::string& name : classes) {
            if (covered.contains(name)) {
                continue;
            }
            const auto listed = made.find(name);
            if (seen.contains(name) ||
                (listed != made.end() && Makes(listed->second.Creator, name) && reached(listed->second.Creator))) {
                covered.insert(name);
                grew = true;
            }
        }
        for (const std::string& name : std::set<std::string>(covered)) {
            for (const std::string& base : declared.Bases.at(name)) {
                if (classes.contains(base) && !covered.contains(base) && !made.contains(base)) {
                    covered.insert(base);
                    grew = true;
                }
            }
        }
    }

    for (const std::string& name : classes) {
        const auto listed = made.find(name);
        const bool waiting = uncreated.contains(name);
        if (seen.contains(name) && ((listed != made.end() && !listed->second.MaybeSeen) || waiting)) {
            fault(name, "listed, but the census saw it: take it off the list");
        } else if (listed != made.end() && !Makes(listed->second.Creator, name)) {
            fault(name, "listed as made by " + listed->second.Creator + ", which does not make it (made by " +
                            MakersOf(name) + ")");
        } else if (listed != made.end() && !covered.contains(name)) {
            fault(name, "listed as made by " + listed->second.Creator + ", which nothing of the program reaches");
        } else if (const std::string reachedMakers = waiting ? reachedMakersOf(name) : std::string();
                   !reachedMakers.empty()) {
            fault(name, "listed as made by nothing yet, but made by " + reachedMakers + ": name its creator");
        } else if (waiting && covered.contains(name)) {
            fault(name, "listed as made by nothing yet, but a class of it is covered: take it off the list");
        } else if (!covered.contains(name) && !waiting) {
            const std::string makers = MakersOf(name);
            fault(name, "on no object of a running role, and listed with no creator" +
                            (makers.empty() ? std::string() : " (made by " + makers + ")"));
        }
    }
    for (const auto& [name, entry] : made) {
        if (!classes.contains(name)) {
            fault(name, "listed, but no component class of the program");
        }
    }
    for (const std::string& name : uncreated) {
        if (!classes.contains(name)) {
            fault(name, "listed, but no component class of the program");
        }
    }
    for (const auto& [name, entry] : lists.AwaitingItsMaker) {
        if (entry.Maker.empty()) {
            fault(name, "listed as waiting, but names no class to make it");
        } else if (DeclaresClass(entry.Maker)) {
            fault(name, "waits for " + entry.Maker +
                            ", which the program now has: name where it makes the component, in MadeElsewhere");
        }
    }
    return faults;
}

std::string Faults(const std::set<std::string>& seen) {
    std::string faults;
    for (const auto& [name, what] : FaultsOf(
             seen,
             {.MadeElsewhere = MadeElsewhere(), .AwaitingItsMaker = AwaitingItsMaker(), .WithoutAUser = &WithoutAUser()})) {
        faults += "\n  " + name + ": " + what;
    }
    return faults;
}

} // namespace VT::Census
