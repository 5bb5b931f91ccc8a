/*
 * Cuts a registered type name down to its last part in one pass that tracks template depth.
 */
#include "core/lifetime/SingletonNames.h"

#include "engine/reflect/TypeInfo.h"

namespace VT::Detail {

std::string SimpleTypeName(const std::type_info& type) {
    const std::string full = Engine::TypeRegistry::NameOf(type);
    // The last "::" outside template arguments starts the simple name.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            // For "VT::Box<A::B>" start becomes 4 and the inner colons, at depth 1, are passed
            // over: the result is "Box<A::B>".
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

} // namespace VT::Detail
