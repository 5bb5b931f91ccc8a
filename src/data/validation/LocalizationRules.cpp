/*
 * Checks that the language files hold the texts the game asks for. The wanted keys come from two
 * sides: ScanCodeKeys and HelperKeys take them from the code, and DataKeys takes them from the
 * records. CheckLocalization reads the files into maps, compares their keys with one another and
 * with the wanted ones, and then counts the variants of plural texts. ScanCodeKeys must run first,
 * as its result is an argument of CheckLocalization.
 */
#include "data/localization/LocalizationPlural.h"
#include "data/messages/ChatTypeHelper.h"
#include "data/meta/ChestServerData.h"
#include "data/meta/MetaText.h"
#include "data/meta/TrophyRoadServerData.h"
#include "data/records/CardServerData.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace VT::DataValidation {

namespace {

namespace DC = DataContainers;

// Ties the name of a language file to the plural rule its texts must follow.
struct Language {
    std::string_view Name;
    FamilyRule Family;
};

// The checks loop over this table, so a language added here is held to all of them.
constexpr Language Languages[] = {
    {"English", FamilyRule::English}, {"Russian", FamilyRule::Russian}, {"Thai", FamilyRule::Asian}};

std::string FileOf(const Language& language) {
    return "Localization/" + std::string(language.Name);
}

// The number of variants a counted text needs: one per form the language's plural rule gives.
int PluralForms(FamilyRule family) {
    const LocalizationPlural plural(family);
    int highest = 0;
    // Tries the counts instead of keeping a table of forms. The range takes in every ending of two
    // digits, which matters for rules that treat 11 and 21 differently. Indexes start at 0, so a
    // highest index of 2 means 3 forms.
    for (int count = 0; count <= 200; ++count) {
        highest = std::max(highest, plural.GetIndex(count));
    }
    return highest + 1;
}

// Counts separators and adds one: "a; b; c" gives 3, and an empty text gives 1. A semicolon
// without a space after it does not split.
int Variants(const std::string& text) {
    int variants = 1;
    for (std::size_t at = text.find("; "); at != std::string::npos; at = text.find("; ", at + 2)) {
        ++variants;
    }
    return variants;
}

// The file's texts by key; nothing (with the problem added) when it cannot be read.
std::optional<std::map<std::string, std::string>> Texts(const Language& language, std::vector<Problem>& problems) {
    const std::string file = FileOf(language);
    const auto asset = Engine::Resources::Load<Engine::TextAsset>(file);
    if (!asset) {
        problems.push_back({file, "-", "the language file is missing"});
        return std::nullopt;
    }
    const auto parsed = Engine::JsonValue::Parse(asset->text());
    if (!parsed || !parsed->Node().is_object()) {
        problems.push_back({file, "-", "the language file is not a JSON object: " + parsed.Error()});
        return std::nullopt;
    }
    // The parsed object keeps one text of a key given twice, so a repeat is read from the file's own keys.
    std::set<std::string> seen;
    // A set, so a key given three times is reported once.
    std::set<std::string> repeated;
    const nlohmann::json::parser_callback_t keys = [&](int depth, nlohmann::json::parse_event_t event,
                                                       nlohmann::json& parsedKey) {
        // Depth 1 means the keys of the outermost object; keys of nested objects may repeat. The
        // insertion fails when the key was seen before.
        if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsedKey.is_string() &&
            !seen.insert(parsedKey.get<std::string>()).second) {
            repeated.insert(parsedKey.get<std::string>());
        }
        // Returning true keeps the value, so parsing goes on unaltered.
        return true;
    };
    // Parsed a second time just to run the callback, and the result is unused. The last argument
    // turns exceptions off.
    [[maybe_unused]] const nlohmann::json whole = nlohmann::json::parse(asset->text(), keys, false);
    for (const std::string& key : repeated) {
        problems.push_back({file, key, "the key is given more than once: only one of its texts is shown"});
    }
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : parsed->Node().items()) {
        // A value that is not a string is left out of the map, so the key also counts as missing
        // in this language later on.
        if (!value.is_string()) {
            problems.push_back({file, key, "the text is not a string"});
            continue;
        }
        texts.emplace(key, value.get<std::string>());
    }
    return texts;
}

// Keys the records make the code ask for, with where each comes from.
struct DataKey {
    std::string Key;
    std::string File;
    std::string Record;
    // Worded to stand before "gives the key" in the message, as in "its NameId".
    std::string Source;
};

std::vector<DataKey> DataKeys(const LoadedData& data) {
    std::vector<DataKey> keys;
    const auto add = [&keys](const Engine::DataAsset& asset, const std::string& key, std::string source) {
        // A record with an empty key asks for no text, so there is nothing to look up.
        if (!key.empty()) {
            keys.push_back({key, asset.AssetPath(), RecordName(asset), std::move(source)});
        }
    };
    for (const auto& asset : data.Records) {
        if (const auto* card = dynamic_cast<const DC::CardServerData*>(asset.get())) {
            add(*asset, card->NameId(), "its NameId");
            add(*asset, card->Description(), "its Description");
        } else if (const auto* league = dynamic_cast<const DC::TrophyRoad::LeagueMetaData*>(asset.get())) {
            // Tested here because the prefixes below would make a non-empty key out of an empty
            // NameId, which the test in add would let through.
            if (!league->NameId.empty()) {
                add(*asset, DC::ChestServerData::GetChestLeagueName(league->NameId), "its league name");
                add(*asset, "UI_BATTLE_TOMES_TXT_" + DC::Detail::ToUpperAscii(league->NameId),
                    "its league's chest title");
                add(*asset, "UI_POPUP_LOCKED_TXT_" + DC::Detail::ToUpperAscii(league->NameId),
                    "its league's locked-card text");
            }
        } else if (const auto* chest = dynamic_cast<const DC::ChestServerData*>(asset.get())) {
            add(*asset, chest->FriendlyName, "its FriendlyName");
        }
    }
    return keys;
}

// The source without its comments (which show calls as examples), strings and line breaks kept.
std::string WithoutComments(const std::string& source) {
    std::string code;
    code.reserve(source.size());
    // The state tells whether a slash or a quote has its special meaning. In "a//b" the slashes
    // are met in the String state, so they are copied and start no comment.
    enum class State { Code, String, Char, Line, Block } state = State::Code;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        const char next = i + 1 < source.size() ? source[i + 1] : '\0';
        switch (state) {
        case State::Code:
            if (c == '/' && next == '/') {
                state = State::Line;
                continue;
            }
            if (c == '/' && next == '*') {
                state = State::Block;
                ++i;
                continue;
            }
            state = c == '"' ? State::String : c == '\'' ? State::Char : State::Code;
            break;
        case State::String:
        case State::Char:
            // The escaped character is copied together with its backslash, so an escaped quote
            // does not end the literal.
            if (c == '\\') {
                code += c;
                code += next;
                ++i;
                continue;
            }
            if (c == (state == State::String ? '"' : '\'')) {
                state = State::Code;
            }
            break;
        case State::Line:
            if (c != '\n') {
                continue;
            }
            // The line break that ends the comment is copied, so the code before and after it
            // stays apart.
            state = State::Code;
            break;
        case State::Block:
            if (c == '*' && next == '/') {
                state = State::Code;
                ++i;
            }
            continue;
        }
        code += c;
    }
    return code;
}

// Compares whole parts of the path: "test" matches, "tests" does not.
bool IsTestFolder(const std::filesystem::path& path) {
    return std::any_of(path.begin(), path.end(), [](const auto& part) { return part == "test"; });
}

} // namespace

// Collects keys by matching the source text. The closing bracket right after the literal in the
// first pattern is what leaves out keys that are joined from pieces.
CodeKeys ScanCodeKeys(const std::filesystem::path& sourceDir) {
    // A key spelled out whole: GetText("K"), GetKeyExists("K"), GetPlural("K", ...), LocalizedText("K") (also as
    // AddComponent<LocalizedText>("K")), Text["K"]. Keys built by concatenation ("PREFIX_" + x) are checked through the
    // records that feed them.
    static const std::regex text(R"re((?:GetText|GetKeyExists|LocalizedText>?)\s*\(\s*"([^"\\]+)"\s*\))re");
    static const std::regex indexer(R"re(Localization::Text\s*\[\s*"([^"\\]+)"\s*\])re");
    static const std::regex plural(R"re(GetPlural\s*\(\s*"([^"\\]+)"\s*,)re");
    CodeKeys keys;
    std::error_code error;
    // The error code takes the place of exceptions: if the folder cannot be opened or walked
    // further, the loop ends with the keys found so far.
    for (std::filesystem::recursive_directory_iterator it(sourceDir, error), end; !error && it != end;
         it.increment(error)) {
        const auto& path = it->path();
        const auto extension = path.extension();
        // The path is taken relative to sourceDir, so a folder named "test" above the source tree
        // does not exclude everything.
        if (!it->is_regular_file() || (extension != ".cpp" && extension != ".h") ||
            IsTestFolder(path.lexically_relative(sourceDir))) {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::string source =
            WithoutComments(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        for (const auto* pattern : {&text, &indexer}) {
            for (std::sregex_iterator m(source.begin(), source.end(), *pattern), none; m != none; ++m) {
                keys.Texts.insert((*m)[1].str());
            }
        }
        for (std::sregex_iterator m(source.begin(), source.end(), plural), none; m != none; ++m) {
            // A plural key goes into both sets: Texts has its presence checked, Plurals its number
            // of variants.
            keys.Texts.insert((*m)[1].str());
            keys.Plurals.insert((*m)[1].str());
        }
    }
    return keys;
}

std::set<std::string> HelperKeys() {
    using DataContainers::ClanMemberRole;
    std::set<std::string> keys;
    // The roles are listed by hand, so a new role needs an entry here for its key to be included.
    for (ClanMemberRole role :
         {ClanMemberRole::User, ClanMemberRole::Elder, ClanMemberRole::Moderator, ClanMemberRole::Administrator}) {
        keys.emplace(DataContainers::ClanMemberRoleHelper::GetRoleFormat(role));
    }
    return keys;
}

std::vector<Problem> CheckLocalization(const LoadedData& data, const CodeKeys& code) {
    std::vector<Problem> problems;
    // A file that could not be read is left out, so it gives one problem and not one for each key.
    std::vector<std::pair<const Language*, std::map<std::string, std::string>>> files;
    for (const Language& language : Languages) {
        if (auto texts = Texts(language, problems)) {
            files.emplace_back(&language, std::move(*texts));
        }
    }
    std::set<std::string> all;
    for (const auto& [language, texts] : files) {
        for (const auto& [key, value] : texts) {
            all.insert(key);
        }
    }
    const std::vector<DataKey> dataKeys = DataKeys(data);
    for (const auto& [language, texts] : files) {
        const std::string file = FileOf(*language);
        if (!texts.contains("Culture")) {
            problems.push_back({file, "Culture", "the language file has no \"Culture\": dates cannot be formatted"});
        }
        for (const std::string& key : all) {
            // Culture has just been reported above, so it is skipped here.
            if (!texts.contains(key) && key != "Culture") {
                problems.push_back({file, key, "the key is missing here but present in another language"});
            }
        }
        for (const std::string& key : code.Texts) {
            // A key that some other language has was reported by the loop above. What remains is
            // missing everywhere, and is reported once for each file.
            if (!texts.contains(key) && !all.contains(key)) {
                problems.push_back({file, key, "the code asks for this key, which no language has"});
            }
        }
        for (const DataKey& key : dataKeys) {
            // Reported under the record's file, even when the language file already has a problem
            // for the same key.
            if (!texts.contains(key.Key)) {
                problems.push_back({key.File, key.Record,
                                    key.Source + " gives the key \"" + key.Key + "\", which " + file + " lacks"});
            }
        }
        const int forms = PluralForms(language->Family);
        for (const std::string& key : code.Plurals) {
            const auto found = texts.find(key);
            // A missing text was dealt with above. Too many variants are as wrong as too few:
            // where 2 forms are needed, "coin; coins" passes, while 1 or 3 variants are reported.
            if (found != texts.end() && Variants(found->second) != forms) {
                problems.push_back({file, key,
                                    "the counted text has " + std::to_string(Variants(found->second)) +
                                        " variants separated by \"; \": " + std::string(language->Name) + " needs " +
                                        std::to_string(forms)});
            }
        }
    }
    return problems;
}

} // namespace VT::DataValidation
