#include "data/validation/BuiltInData.h"

#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace VT::DataValidation {
namespace {

struct BuiltInDataTest : ::testing::Test {
    BuiltInDataTest() { Engine::Resources::SetRoot((std::filesystem::path(VT_SOURCE_DIR) / "resources").string()); }
    ~BuiltInDataTest() override { Engine::Resources::SetRoot({}); }
};

TEST_F(BuiltInDataTest, EveryFileLoads) {
    const LoadedData data = LoadBuiltInData();
    for (const Problem& problem : data.Problems) {
        ADD_FAILURE() << ToString(problem);
    }
}

} // namespace
} // namespace VT::DataValidation
