/*
 * Compares the lists of a ring arena record with each other: it walks the loaded records, picks
 * those of the ring class and measures the lengths of three lists. The number of rings comes from
 * GroundFallTime, and the other two lists are held against it. A failed rule becomes a Problem in
 * the returned list, and one record can give several.
 */
#include "data/records/ArenaRecords.h"
#include "data/validation/Rules.h"
#include "data/validation/Walk.h"

#include <cstddef>
#include <string>
#include <vector>

namespace VT::DataValidation {

namespace {
namespace DC = DataContainers;

// A null list counts as empty, so the checks below treat the two alike.
std::size_t CountOf(const DC::NullableList<float>& list) {
    return list ? list->size() : 0;
}
} // namespace

std::vector<Problem> CheckRingData(const LoadedData& data) {
    std::vector<Problem> problems;
    for (const auto& asset : data.Records) {
        const auto* ring = dynamic_cast<const DC::RingHexSystemData*>(asset.get());
        if (!ring) {
            continue;
        }
        const auto report = [&](std::string rule) {
            problems.push_back({asset->AssetPath(), RecordName(*asset), std::move(rule)});
        };
        const std::size_t rings = CountOf(ring->GroundFallTime);
        const std::size_t falls = CountOf(ring->TimesChangeState);
        const std::size_t heights = CountOf(ring->StageProgress);
        const std::string ringText = std::to_string(rings) + " rings";
        if (falls < rings) {
            report("TimesChangeState has " + std::to_string(falls) + " entries for " + ringText +
                   ": every ring's fall needs its duration");
        }
        // The empty list has its own report, made even when there are no rings. Otherwise n rings
        // need n + 1 heights: with 3 rings, 4 heights pass and 3 are reported.
        if (heights == 0) {
            report("StageProgress is empty: the zone and the water read their lowest and highest heights from it");
        } else if (heights < rings + 1) {
            report("StageProgress has " + std::to_string(heights) + " heights for " + ringText +
                   ": the zone needs one before the first fall and one after each, and the warning band of ring i "
                   "lies between heights i and i + 1");
        }
        if (rings > DC::RingHexSystemData::MostRings) {
            report("GroundFallTime has " + ringText + ": the lava's flow has layers for at most " +
                   std::to_string(DC::RingHexSystemData::MostRings));
        }
    }
    return problems;
}

} // namespace VT::DataValidation
