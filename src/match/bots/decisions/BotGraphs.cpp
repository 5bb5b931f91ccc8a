/*
 * Reads every text asset of a folder into one shared graph library, noting which files were found
 * and which failed.
 */
#include "match/bots/decisions/BotGraphs.h"

#include "engine/ai/AIGraph.h"
#include "engine/ai/AITypeRegistry.h"
#include "engine/resources/Resources.h"
#include "match/bots/decisions/DecisionScorers.h"

namespace VT::BotGraphs {

Loaded Load(std::string_view folder) {
    Engine::AITypeRegistry types;
    // Must precede the loop, since each file is parsed against these types.
    RegisterBotDecisions(types);
    Loaded loaded;
    loaded.Graphs = std::make_shared<Engine::AIGraphLibrary>();
    for (const std::shared_ptr<Engine::TextAsset>& asset : Engine::Resources::LoadAll<Engine::TextAsset>(folder)) {
        if (!asset) {
            continue;
        }
        loaded.Files.push_back(asset->path());
        // A failed file appears in both lists, and loading continues with the next.
        if (!loaded.Graphs->AddFromJson(types, asset->text(), asset->path())) {
            loaded.Failed.push_back(asset->path());
        }
    }
    return loaded;
}

} // namespace VT::BotGraphs
