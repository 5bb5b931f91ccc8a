#include "core/util/KLogger.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace VT {

namespace {

std::string Demangle(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string TextOf(const std::exception& exception) {
    return Demangle(typeid(exception)) + ": " + exception.what();
}

} // namespace

namespace Detail {

void WriteFormatted(Engine::LogLevel level, std::string_view format, std::span<const std::string> args) {
    if (auto text = TryFormat(format, args)) {
        Engine::Log::Write(level, *text);
        return;
    }
    std::string text(format);
    text += " [malformed format; arguments:";
    for (const std::string& arg : args) {
        text += ' ';
        text += arg;
    }
    text += ']';
    Engine::Log::Write(level, text);
}

} // namespace Detail

std::string KLogger::ExceptionText(std::exception_ptr exception) {
    if (!exception) {
        return "null exception";
    }
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return TextOf(e);
    } catch (...) {
        return "unknown exception";
    }
}

void KLogger::LogException(const std::exception& exception) {
    Engine::Log::Write(Engine::LogLevel::Exception, TextOf(exception));
}

void KLogger::LogException(std::exception_ptr exception) {
    Engine::Log::Write(Engine::LogLevel::Exception, ExceptionText(std::move(exception)));
}

void KLogger::LogWithTag(std::string_view tag, std::string_view message) {
    std::string text(tag);
    text += ": ";
    text += message;
    Engine::Log::Write(Engine::LogLevel::Info, text);
}

bool Logger::ShowLogs() {
    return Engine::Log::MinimumLevel() <= Engine::LogLevel::Info;
}

void Logger::SetShowLogs(bool show) {
    if (show) {
        if (!ShowLogs()) {
            SetVerbosity(Engine::LogLevel::Info);
        }
    } else if (ShowLogs()) {
        SetVerbosity(Engine::LogLevel::Warning);
    }
}

Engine::LogLevel Logger::Verbosity() {
    return Engine::Log::MinimumLevel();
}

void Logger::SetVerbosity(Engine::LogLevel level) {
    Engine::Log::SetMinimumLevel(level > Engine::LogLevel::Error ? Engine::LogLevel::Error : level);
}

bool Logger::ApplyVerbositySetting() {
    const char* value = std::getenv(VerbositySetting);
    if (!value || !*value) {
        return true;
    }
    const std::string_view text(value);
    if (text == "verbose") {
        SetVerbosity(Engine::LogLevel::Verbose);
    } else if (text == "info") {
        SetVerbosity(Engine::LogLevel::Info);
    } else if (text == "warning") {
        SetVerbosity(Engine::LogLevel::Warning);
    } else if (text == "error") {
        SetVerbosity(Engine::LogLevel::Error);
    } else {
        KLogger::LogErrorFormat("[Logger] Unknown {0} \"{1}\"; expected verbose, info, warning or error",
                                VerbositySetting, text);
        return false;
    }
    return true;
}

std::string LogExtensions::ToTitleCase(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t next = 0;
    UChar32 first = 0;
    U8_NEXT(bytes, next, length, first);
    if (first < 0) {
        return std::string(text); // not valid UTF-8 at the start: nothing to change
    }
    const UChar32 upper = u_toupper(first);
    std::uint8_t encoded[U8_MAX_LENGTH];
    std::int32_t written = 0;
    UBool error = false;
    U8_APPEND(encoded, written, U8_MAX_LENGTH, upper, error);
    if (error) {
        return std::string(text);
    }
    std::string result(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(written));
    result.append(text.substr(static_cast<std::size_t>(next)));
    return result;
}

} // namespace VT
