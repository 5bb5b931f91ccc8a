/*
 * Holds the quality settings and the device's facts as one record per world, and fills in what was
 * not set from the machine. A getter of memory, model or system first looks for a value set in the
 * current world and falls back to a reading of the device, taken once and then shared by all
 * worlds. Battery and quality values have no such fallback: they read back as stored. Processor
 * facts cannot be set and come straight from the machine.
 */
#include "engine/core/QualitySettings.h"

#include "engine/perworld/PerWorld.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace Engine {
namespace {
struct QualityState {
    int Level = 0;
    // Only ever counts up; a change without the flag leaves it alone.
    int ExpensiveApplications = 0;
    ShadowQuality Shadows = ShadowQuality::All;
    int MaximumLodLevel = 0;
    // -1: the device's.
    int SystemMemorySize = -1;
    // Empty: the device's.
    std::string DeviceModel;
    // Empty here too stands for the device's own.
    std::string OperatingSystem;
    float BatteryLevel = -1;
};
PerWorld<QualityState> s_quality;
} // namespace

int QualitySettings::GetQualityLevel() {
    return s_quality->Level;
}

// The level is stored as given, without a range check, and an expensive application counts even
// when the level stays the same.
void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    s_quality->Level = level;
    if (applyExpensiveChanges) {
        ++s_quality->ExpensiveApplications;
    }
}

int QualitySettings::ExpensiveApplications() {
    return s_quality->ExpensiveApplications;
}

ShadowQuality QualitySettings::shadows() {
    return s_quality->Shadows;
}

void QualitySettings::setShadows(ShadowQuality mode) {
    s_quality->Shadows = mode;
}

int QualitySettings::maximumLODLevel() {
    return s_quality->MaximumLodLevel;
}

void QualitySettings::setMaximumLODLevel(int level) {
    s_quality->MaximumLodLevel = level;
}

// Walks the text line by line without copying. "MemTotal:  16384256 kB" loses its label and
// blanks, parses to 16384256 and gives 16384256 / 1024 = 16000, rounded down.
int SystemInfo::MemTotalMegabytes(std::string_view meminfo) {
    constexpr std::string_view Label = "MemTotal:";
    std::size_t line = 0;
    while (line < meminfo.size()) {
        std::size_t end = meminfo.find('\n', line);
        // A last line without a newline still counts, up to the end of the text.
        if (end == std::string_view::npos) {
            end = meminfo.size();
        }
        std::string_view entry = meminfo.substr(line, end - line);
        if (entry.starts_with(Label)) {
            entry.remove_prefix(Label.size());
            while (!entry.empty() && (entry.front() == ' ' || entry.front() == '\t')) {
                entry.remove_prefix(1);
            }
            long long kilobytes = 0;
            const auto [rest, error] = std::from_chars(entry.data(), entry.data() + entry.size(), kilobytes);
            // from_chars leaves rest at the first character it did not take, so the unit must
            // follow the digits directly, after exactly one space.
            const std::string_view unit(rest, static_cast<std::size_t>(entry.data() + entry.size() - rest));
            // A matching line that does not parse ends the search: later lines are not tried.
            if (error != std::errc() || kilobytes < 0 || !unit.starts_with(" kB")) {
                return -1;
            }
            // Capped while still 64 bits wide, since narrowing first could turn a huge total
            // negative.
            return static_cast<int>(std::min<long long>(kilobytes / 1024, std::numeric_limits<int>::max()));
        }
        line = end + 1;
    }
    return -1;
}

namespace {
int DeviceMemoryMegabytes() {
    std::ifstream file("/proc/meminfo");
    if (file) {
        std::stringstream text;
        text << file.rdbuf();
        if (const int megabytes = SystemInfo::MemTotalMegabytes(text.str()); megabytes >= 0) {
            return megabytes;
        }
    }
    // Reached when the file does not open or has no usable total. sysconf gives -1 for a value it
    // cannot tell, which the check below turns into 0.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before multiplying, as the byte count can exceed a 32-bit long: 4194304 pages of
    // 4096 bytes come to 16384.
    return static_cast<int>(
        std::min<long long>(static_cast<long long>(pages) * pageSize / (1024 * 1024), std::numeric_limits<int>::max()));
}
} // namespace

int SystemInfo::systemMemorySize() {
    if (s_quality->SystemMemorySize < 0) {
        // The device does not change while the process runs.
        static const int device = DeviceMemoryMegabytes();
        return device;
    }
    return s_quality->SystemMemorySize;
}

// A negative size brings the device's own back, while 0 counts as a set value.
void SystemInfo::setSystemMemorySize(int megabytes) {
    s_quality->SystemMemorySize = megabytes;
}

namespace {
struct Uname {
    std::string Machine;
    std::string System;
};
// Copies the names into strings, because the buffer uname fills is gone once the initializer
// returns.
const Uname& DeviceUname() {
    static const Uname name = [] {
        utsname info{};
        if (::uname(&info) != 0) {
            return Uname{"unknown", "unknown"};
        }
        return Uname{info.machine, std::string(info.sysname) + " " + info.release};
    }();
    return name;
}
} // namespace

std::string SystemInfo::deviceModel() {
    return s_quality->DeviceModel.empty() ? "Headless " + DeviceUname().Machine : s_quality->DeviceModel;
}

// An empty model undoes an earlier one, so the device's is read again.
void SystemInfo::setDeviceModel(std::string model) {
    s_quality->DeviceModel = std::move(model);
}

std::string SystemInfo::operatingSystem() {
    return s_quality->OperatingSystem.empty() ? DeviceUname().System : s_quality->OperatingSystem;
}

void SystemInfo::setOperatingSystem(std::string system) {
    s_quality->OperatingSystem = std::move(system);
}

// The standard library may answer 0 when it cannot tell the count, so callers should not divide by
// it unchecked.
int SystemInfo::processorCount() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

int SystemInfo::processorFrequency() {
    static const int megahertz = [] {
        std::ifstream file("/proc/cpuinfo");
        std::string line;
        while (std::getline(file, line)) {
            // The first such line decides. From "cpu MHz : 2893.202" the text after the colon is
            // parsed and truncated to 2893; a file that does not open skips the loop and gives 0.
            if (line.starts_with("cpu MHz")) {
                const std::size_t colon = line.find(':');
                return colon == std::string::npos ? 0 : static_cast<int>(std::atof(line.c_str() + colon + 1));
            }
        }
        return 0;
    }();
    return megahertz;
}

float SystemInfo::batteryLevel() {
    return s_quality->BatteryLevel;
}

void SystemInfo::setBatteryLevel(float level) {
    s_quality->BatteryLevel = level;
}

} // namespace Engine
