/*
 * Builds the JSON bodies of clan requests. The single-action payloads fill an ordered tree and
 * print it with CompactJson, while the clan update is joined together as text from the edits whose
 * flags are set.
 */
#include "data/messages/ClanRequestPayloads.h"

#include "data/json/JsonSerializationExtension.h"
#include "data/messages/ClanData.h"
#include "data/messages/CompactJson.h"

#include <nlohmann/json.hpp>

namespace VT::DataContainers::Transport {

namespace {

std::string JsonString(const std::string& text) {
    return CompactJson(nlohmann::ordered_json(text));
}

} // namespace

std::string AClanJoinRequestPayload::ToJson() const {
    nlohmann::ordered_json body;
    body[std::string(Key())] = nlohmann::ordered_json::array({_requestId});
    return CompactJson(body);
}

std::string KickClanMemberPayload::ToJson() const {
    nlohmann::ordered_json body;
    body["KICK_MEMBERS"] = nlohmann::ordered_json::array({_memberId});
    return CompactJson(body);
}

// Setting p1 to Elder gives {"EDIT_MEMBER_PERMISSIONS":{"p1":"ELDER"}}. A role without a word is
// written as null, not left out.
std::string EditClanMemberRolePayload::ToJson() const {
    nlohmann::ordered_json permissions = nlohmann::ordered_json::object();
    const auto role = ClanMemberRoleHelper::ToString(_role);
    permissions[_memberId] = role ? nlohmann::ordered_json(std::string(*role)) : nlohmann::ordered_json();
    nlohmann::ordered_json body;
    body["EDIT_MEMBER_PERMISSIONS"] = std::move(permissions);
    return CompactJson(body);
}

std::string UpdateClanRequestParameters::ToJSON() const {
    std::string body = "{\n";
    bool any = false;
    // The value must already be JSON text, quotes included, because it is added as it stands;
    // hence JsonString for names and the quoted access words below.
    const auto entry = [&](std::string_view key, const std::string& value) {
        body += '"';
        body += key;
        body += "\":";
        body += value;
        body += ",\n";
        any = true;
    };
    if (IsEditEmblem) {
        BannerData emblem;
        emblem.Id = NewEmblem;
        auto text = JsonSerializationExtension::Serialize(emblem);
        // If the emblem cannot be serialized, the key is still sent, with null.
        entry("EDIT_EMBLEM", text ? *text : "null");
    }
    if (IsEditName) {
        entry("EDIT_NAME", JsonString(NewName));
    }
    if (IsEditDescription) {
        entry("EDIT_DESCRIPTION", JsonString(NewDescription));
    }
    if (IsEditAccessType) {
        entry("EDIT_ACCESS_TYPE", NewAccessType == ClanAccessType::Public ? "\"PUBLIC\"" : "\"PRIVATE\"");
    }
    if (IsEditMinLevel) {
        entry("EDIT_MIN_LEVEL", std::to_string(NewMinLevel));
    }
    if (any) {
        // Removes the last entry's comma and line break, since JSON allows no trailing comma.
        // Without an entry the same cut would remove the opening brace and its line break, which
        // is why any is checked first.
        body.resize(body.size() - 2);
        body += "\n}";
    } else {
        body += "}";
    }
    return body;
}

} // namespace VT::DataContainers::Transport
