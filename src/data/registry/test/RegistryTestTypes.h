#pragma once

#include "data/registry/Identified.h"
#include "engine/json/DataAsset.h"
#include "engine/reflect/Reflect.h"

#include <string>

namespace VT::RegistryTest {

class CardServerData : public BattleIdentified {
    VT_REFLECTABLE(CardServerData);

public:
    int Mana = 0;
};

class WeaponCardServerData : public CardServerData {
    VT_REFLECTABLE(WeaponCardServerData);

public:
    int Damage = 0;
};

class ChestServerData : public Identified {
    VT_REFLECTABLE(ChestServerData);

public:
    int Slots = 0;
};

// A single record type kept at two paths.
class AirdropData : public Identified {
    VT_REFLECTABLE(AirdropData);

public:
    float Delay = 0;
};

// Plain data assets: one without an identifier, one with an `Id` of its own.
class SunRayData : public Engine::DataAsset {
    VT_REFLECTABLE(SunRayData);

public:
    float Damage = 0;
};

class CardMetaData : public Engine::DataAsset {
    VT_REFLECTABLE(CardMetaData);

public:
    std::string Id;
    int Order = 0;
};

} // namespace VT::RegistryTest
