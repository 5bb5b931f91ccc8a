// Arbitrary text against the allocation-free JSON check the telemetry's upload uses on each stored line: it must
// judge every text exactly as the JSON library's own accept() does, and its kept room must serve any depth.

#include "FuzzSupport.h"

#include "engine/json/JsonScan.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Kept across inputs, as the uploader keeps it across lines.
    static std::string nesting;
    VT::Fuzz::Check(Engine::IsJsonText(text, nesting) == nlohmann::json::accept(text.begin(), text.end()));
    return 0;
}
