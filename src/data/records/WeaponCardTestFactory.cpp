/*
 * Builds card and module records by handing name and value pairs to reflection, which lets checks
 * fill members by their reflected names. The create methods make an empty object and pass it to
 * PopulateObject, which does the matching and logs what it could not place, so a mistake in a name
 * or type shows in the log and not as a failed call.
 */
#include "data/records/WeaponCardTestFactory.h"

#include "core/merge/MergeUtility.h"
#include "core/util/KLogger.h"

namespace VT::DataContainers {

std::shared_ptr<WeaponCardServerData> WeaponCardTestFactory::CreateTestCardData(MemberValues values) {
    auto card = std::make_shared<WeaponCardServerData>();
    PopulateObject(Engine::ObjectRef::Of(*card), std::move(values));
    return card;
}

std::shared_ptr<DamageDataModule> WeaponCardTestFactory::CreateDamageModule(std::vector<std::int32_t> damageAmounts,
                                                                            std::vector<float> criticalMultipliers) {
    auto module = std::make_shared<DamageDataModule>();
    MemberValues values;
    values.emplace_back("_damageAmountList", std::move(damageAmounts));
    values.emplace_back("_criticalMultiplierList", std::move(criticalMultipliers));
    PopulateObject(Engine::ObjectRef::Of(*module), std::move(values));
    return module;
}

std::shared_ptr<ProjectileDataModule> WeaponCardTestFactory::CreateProjectileModule(std::string projectileName) {
    auto module = std::make_shared<ProjectileDataModule>();
    MemberValues values;
    values.emplace_back("_projectileName", std::move(projectileName));
    PopulateObject(Engine::ObjectRef::Of(*module), std::move(values));
    return module;
}

void WeaponCardTestFactory::PopulateObject(Engine::ObjectRef target, MemberValues values) {
    if (!target) {
        return;
    }
    for (const Engine::MemberInfo* member : MergeUtility::GetMemberInfoForObject(target)) {
        // A member skipped here leaves its pair unused, so that name is reported below as
        // unmatched.
        if (member->IsMergeIgnored() || member->IsStatic() || member->IsReadOnly() ||
            (member->IsProperty() && !member->CanRead())) {
            continue;
        }
        // Takes the first pair of the name; a second pair with the same name stays behind for the
        // closing report.
        for (auto pair = values.begin(); pair != values.end(); ++pair) {
            if (pair->first != member->Name()) {
                continue;
            }
            if (!member->Set(target, std::move(pair->second))) {
                KLogger::LogError("Value for " + member->Name() + " of object " + target.Type->Name() + " is not a " +
                                  member->Type().FullName());
            }
            // Erased even when Set refused the value, so a wrong type is not also reported as an
            // unknown name. Erasing invalidates the iterator, hence the immediate break.
            values.erase(pair);
            break;
        }
    }
    if (!values.empty()) {
        std::string names;
        for (const auto& pair : values) {
            names += names.empty() ? pair.first : ", " + pair.first;
        }
        KLogger::LogError("Could not find matching object members in object " + target.Type->Name() + ": " + names);
    }
}

} // namespace VT::DataContainers
