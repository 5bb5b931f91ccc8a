/*
 * Collects crash-report data in one Report per world and sends it nowhere. Setters write straight
 * into the Report and the getters return references into it, so a held reference shows later
 * changes and Reset empties what it refers to.
 */
#include "sdk/crash/CrashReporter.h"

#include "engine/perworld/PerWorld.h"

namespace Sdk {

namespace {

struct Report {
    std::map<std::string, std::string> Keys;
    std::map<std::string, std::string> Metadata;
    std::vector<std::string> Logs;
    std::string UserId;
};

Engine::PerWorld<Report> s_report;

} // namespace

void CrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    // Setting a key again replaces its value.
    s_report->Keys[key] = value;
}

void CrashReporter::SetEngineMetadata(const std::string& key, const std::string& value) {
    s_report->Metadata[key] = value;
}

void CrashReporter::Log(const std::string& line) {
    // Lines are appended without limit or removal of duplicates until Reset.
    s_report->Logs.push_back(line);
}

void CrashReporter::SetUserId(const std::string& userId) {
    s_report->UserId = userId;
}

const std::map<std::string, std::string>& CrashReporter::CustomKeys() {
    return s_report->Keys;
}

const std::map<std::string, std::string>& CrashReporter::EngineMetadata() {
    return s_report->Metadata;
}

const std::vector<std::string>& CrashReporter::Logs() {
    return s_report->Logs;
}

const std::string& CrashReporter::UserId() {
    return s_report->UserId;
}

void CrashReporter::Reset() {
    s_report.Get() = Report{};
}

} // namespace Sdk
