// Every member of every reflected type of the data libraries is described (or VT_INTERNAL): a member the
// registration never names is silently left out of the JSON, the merge and the soft reset.

#include "engine/reflect/TypeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace VT {
namespace {

namespace fs = std::filesystem;

bool IsRecord(const Engine::TypeInfo& type) {
    const Engine::TypeCategory category = type.Category();
    return type.IsRegistered() && (category == Engine::TypeCategory::Class || category == Engine::TypeCategory::Struct);
}

// The described field that ends last at or before `offset`, to point at the place of a left-out member.
std::string DescribedBefore(const Engine::TypeInfo& type, std::size_t offset) {
    const std::shared_ptr<void> object = type.Create();
    std::string name = "the start";
    std::size_t best = 0;
    for (const Engine::MemberInfo* member : type.AllMembers()) {
        if (!object || !member->IsField() || member->IsStatic()) {
            continue;
        }
        const auto* at = static_cast<const char*>(member->Address(type.Upcast(object.get(), member->DeclaringType())));
        const auto end = static_cast<std::size_t>(at - static_cast<const char*>(object.get())) + member->Type().Size();
        if (end <= offset && end >= best) {
            best = end;
            name = member->Name();
        }
    }
    return name;
}

// The classes the data libraries describe, by their last name component, with the file of each: registrations
// as written, not inside a macro's definition.
std::vector<std::pair<std::string, std::string>> DataLibraryClasses() {
    const std::regex describe(R"(VT_DESCRIBE(?:_INLINE)?\((?:\w+::)*(\w+)\)[^\\\n]*\n)");
    const fs::path data = fs::path(VT_SOURCE_DIR) / "src" / "data";
    std::vector<std::pair<std::string, std::string>> classes;
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        const std::string path = entry.path().generic_string();
        if (!entry.is_regular_file() || path.find("/test/") != std::string::npos ||
            (entry.path().extension() != ".cpp" && entry.path().extension() != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), describe), end; it != end; ++it) {
            classes.emplace_back((*it)[1].str(), entry.path().filename().string());
        }
    }
    return classes;
}

// Only the data libraries' own records: a program may load other libraries' types too (their components
// keep run-time state the engine owns).
TEST(DescribedMembers, EveryMemberOfEveryRecordIsDescribed) {
    std::set<std::string> dataClasses;
    for (const auto& [name, file] : DataLibraryClasses()) {
        dataClasses.insert(name);
    }
    std::size_t checked = 0;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::All()) {
        if (!IsRecord(*type) || !dataClasses.contains(type->Name())) {
            continue;
        }
        ++checked;
        for (const Engine::StorageRange& range : type->UndescribedStorage()) {
            ADD_FAILURE() << type->FullName() << ": " << range.Size << " bytes at offset " << range.Offset << " (after "
                          << DescribedBefore(*type, range.Offset)
                          << ") belong to no described member: describe it, or mark run-time state VT_INTERNAL";
        }
    }
    EXPECT_GT(checked, 300U);
}

// The check above sees the types linked into this program: every class a data library describes is.
TEST(DescribedMembers, EveryDescribedClassOfTheDataLibrariesIsChecked) {
    std::set<std::string> registered;
    for (const Engine::TypeInfo* type : Engine::TypeRegistry::All()) {
        if (IsRecord(*type)) {
            registered.insert(type->Name());
        }
    }
    const auto classes = DataLibraryClasses();
    for (const auto& [name, file] : classes) {
        EXPECT_TRUE(registered.contains(name)) << name << " (" << file << ") is not linked into this check";
    }
    EXPECT_GT(classes.size(), 300U);
}

} // namespace
} // namespace VT
