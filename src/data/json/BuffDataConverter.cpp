/*
 * Sets up the buff converter with its base class name and a binder for its module.
 */
#include "data/json/BuffDataConverter.h"

#include <memory>
#include <string>

namespace VT {

BuffDataConverter::BuffDataConverter()
    : PolymorphicConverter(std::string(BaseTypeName),
                           std::make_shared<Engine::DottedTypeBinder>(std::string(ModuleName)), true) {}

} // namespace VT
