#include "data/json/DataAssets.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"
#include "engine/json/Json.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataValidation {

// The file is read again by the loader itself, which reports each name it skips: the names it matches are
// the names it reads, exactly as every load matches them.
std::vector<Problem> CheckMemberNames(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const std::string& path = asset->AssetPath();
        const auto text = Engine::Resources::Load<Engine::TextAsset>(path);
        const Engine::TypeInfo& type = Engine::DynamicTypeOf(*asset);
        const std::shared_ptr<void> fresh = type.Create();
        if (!text || !fresh) {
            continue;
        }
        const std::string record = RecordName(*asset);
        Engine::JsonSettings settings = DataAssets::Settings();
        settings.OnSkippedMember = [&](const Engine::TypeInfo& holder, std::string_view name, std::string_view at) {
            const std::string where = at.empty() ? std::string() : " (at " + std::string(at) + ")";
            if (name == "$ref") {
                problems.push_back({path, record,
                                    "\"$ref\"" + where +
                                        " is not a reference here: only an object with \"$ref\" alone, where a "
                                        "record is held, refers to one; it is ignored"});
                return;
            }
            problems.push_back({path, record,
                                "member \"" + std::string(name) + "\"" + where + " is not one " + holder.Name() +
                                    " reads: the value is ignored"});
        };
        // A read that fails was reported as a load failure already.
        (void)Engine::Json::ReadInto(text->text(), fresh.get(), type, settings);
    }
    return problems;
}

} // namespace VT::DataValidation
