#pragma once

// What the linking models of every network share: the profile lookups, the "authentication" events and the
// switch and create dialogs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VT {
class ProfileModel;
class ProfileService;
} // namespace VT

namespace VT::DataContainers {
class VendorToken;
}

namespace VT::Social {

inline constexpr std::string_view AuthenticationEvent = "authentication";

ProfileService* SyncProfiles();
std::string CurrentSyncUserId();
// The profile fields every lookup by a sync id asks for.
const std::vector<std::string>& SyncLookupFields();
// The current privacy/terms version; -1 while unknown.
std::int32_t CurrentPptosVersion();
// The first profile a lookup found when it is not the current one.
std::shared_ptr<ProfileModel> OtherSyncedProfile(const std::optional<std::vector<std::shared_ptr<ProfileModel>>>& found);
// One "authentication" event of the network ("fb", "apple").
void SendAuthentication(std::string_view synchType, std::string_view result, const std::string& syncId);
void ResetApplication();
// Records the terms the found profile has not accepted yet, before switching to it.
void AcceptPptosFor(const ProfileModel& profile);

// A new profile for the identity, then the restart: it waits for the answer, as one at once would cancel the
// registration with everything else. A refusal signs the identity out first, as a cancel leaves it. `send`
// reports "signin_success" with the new id or "signin_failed".
void RegisterProfileThenReset(std::shared_ptr<DataContainers::VendorToken> token, std::function<void()> signOut,
                              std::function<void(std::string_view result, const std::string& syncId)> send);

// The localization keys of a network's dialogs.
struct SyncDialogTexts {
    const std::string& ConflictHeader;
    const std::string& ConflictText;
    const std::string& CreateHeader;
    const std::string& CreateText;
    const std::string& Confirm;
    const std::string& Cancel;
    const std::string& Network;
    const std::string& PptosNote;
};

// False when there is no dialog system to show it.
bool ShowSyncConflictDialog(const SyncDialogTexts& texts, std::string_view type,
                            const std::shared_ptr<ProfileModel>& profile, std::function<void()> cancel,
                            std::function<void()> confirm);
bool ShowSyncCreateDialog(const SyncDialogTexts& texts, std::string_view type, std::function<void()> cancel,
                          std::function<void()> confirm);

} // namespace VT::Social
