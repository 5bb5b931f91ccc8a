#include "data/validation/BuiltInData.h"

#include "data/json/DataAssets.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace VT::DataValidation {

namespace {

constexpr std::string_view DataFolder = "DataContainers";

// Every asset path under the folder: the files of the tree, without their last extension.
std::vector<std::string> AssetPaths(const std::string& root) {
    std::vector<std::string> paths;
    const std::filesystem::path base = std::filesystem::path(root) / DataFolder;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.empty() && name.front() == '.') {
            it.disable_recursion_pending();
            continue;
        }
        // The entry's type comes with the listing (no system call unless it is a symlink).
        if (!it->is_regular_file(error)) {
            error.clear();
            continue;
        }
        std::filesystem::path relative = std::filesystem::path(DataFolder) / it->path().lexically_relative(base);
        relative.replace_extension();
        paths.push_back(relative.generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The loader's reason from its log line ("[DataAssets] Asset \"<path>\": <reason>").
std::string ReasonFor(const std::vector<Engine::LogEntry>& entries, const std::string& path) {
    const std::string marker = "\"" + path + "\": ";
    for (const Engine::LogEntry& entry : entries) {
        const auto at = entry.Message.find(marker);
        if (at != std::string::npos) {
            return entry.Message.substr(at + marker.size());
        }
    }
    return entries.empty() ? std::string("the file is not a data record") : entries.front().Message;
}

} // namespace

std::string ToString(const Problem& problem) {
    return problem.File + ": " + problem.Record + ": " + problem.Rule;
}

LoadedData LoadBuiltInData() {
    // Every record class is a DataAsset: a loader of the base kind reaches each file under its own class.
    static const bool registered = DataAssets::Register<Engine::DataAsset>();
    (void)registered;

    LoadedData data;
    for (const std::string& path : AssetPaths(Engine::Resources::Root())) {
        Engine::LogCapture capture;
        std::shared_ptr<Engine::DataAsset> asset = Engine::Resources::Load<Engine::DataAsset>(path);
        if (asset) {
            data.Records.push_back(std::move(asset));
        } else {
            data.Problems.push_back({path, "-", "does not load: " + ReasonFor(capture.Entries(), path)});
        }
    }
    return data;
}

} // namespace VT::DataValidation
