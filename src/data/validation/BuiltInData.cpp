/*
 * Turns the data folder into a LoadedData: it lists the asset paths, sorts them and loads them one
 * by one, so a file ends up either as a record or as a problem. The log is captured around a load
 * because the reason for a failure is taken from there, while the load itself just gives a null
 * pointer.
 */
#include "data/validation/BuiltInData.h"

#include "data/json/DataAssets.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace VT::DataValidation {

namespace {

constexpr std::string_view DataFolder = "DataContainers";

// The loader's reason from its log line ("[DataAssets] Asset \"<path>\": <reason>").
std::string ReasonFor(const std::vector<Engine::LogEntry>& entries, const std::string& path) {
    // The quotes keep a path that is the start or end of a longer one from matching that one's
    // line.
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
    std::vector<std::string> paths = Engine::Resources::AssetPaths(DataFolder);
    // The sorted order decides which of two clashing records CheckUniqueIds calls the later one.
    std::sort(paths.begin(), paths.end());
    const Engine::Resources::ReadingAhead ahead(paths);
    for (const std::string& path : paths) {
        // A new capture for each path keeps messages of earlier loads out of this file's reason.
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
