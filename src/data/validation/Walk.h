#pragma once

// Helpers shared by the rules: the record's name in a problem, and a walk over the values a record holds.

#include "engine/json/DataAsset.h"
#include "engine/reflect/TypeInfo.h"

#include <functional>
#include <string>

namespace VT::DataValidation {

// The record's Id (Identified, or a text member "Id" of its own); empty when it has none.
std::string IdOf(const Engine::DataAsset& asset);
// The record's Id, else its class name.
std::string RecordName(const Engine::DataAsset& asset);

// A value met on a walk: where it sits ("Buffs[0].Duration") and what it is.
struct Visit {
    const std::string& Path;
    const void* Value;
    const Engine::TypeInfo& Type;
};

// Calls `visit` for the record and every value it holds: members (those the asset form reads), list and
// map elements, optionals and owned objects. Other data assets it points to are records of their own and
// are not entered.
void Walk(const Engine::DataAsset& asset, const std::function<void(const Visit&)>& visit);

} // namespace VT::DataValidation
