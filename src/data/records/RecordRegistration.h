#pragma once

// What the records' .cpp files use to register their classes. Not for headers.

#include "data/json/DataAssets.h"
#include "engine/json/Json.h"
#include "engine/reflect/TypeBuilder.h"

// A private field written to and read from JSON under its own name.
#define VT_JSON_FIELD(Name) VT_FIELD(Name).Private().JsonProperty()
// A private field of a record's own, left out of JSON (the asset form may still carry it).
#define VT_PRIVATE_FIELD(Name) VT_FIELD(Name).Private()
// A presentation member (image, curve, gradient, material): never in the backend's JSON, never overlaid.
#define VT_VIEW_FIELD(Name) VT_FIELD(Name).JsonIgnore().MergeIgnore()
