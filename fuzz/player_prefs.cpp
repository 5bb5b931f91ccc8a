// Arbitrary bytes as the preferences file, through a file in a private temporary folder (the store reads
// nothing else). What reads must save and read back to the same values; a damaged file is kept aside whole,
// byte for byte, while what was valid in it stays in place. Nothing may crash, leak or read out of bounds.

#include "FuzzSupport.h"

#include "engine/log/Log.h"
#include "engine/resources/PlayerPrefs.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

using VT::Fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed: the folder is removed at exit, after the statics are gone.
    static const std::string& folder = *[] {
        VT::Fuzz::Quiet();
        std::string pattern = (std::filesystem::temp_directory_path() / "vt_fuzz_prefs_XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            __builtin_trap();
        }
        auto* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return made;
    }();
    const std::string path = folder + "/PlayerPrefs.txt";
    const std::string aside = path + ".corrupt";
    // Copies of earlier inputs would take the names a damaged input is kept under.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("PlayerPrefs.txt.corrupt")) {
            std::filesystem::remove(entry.path());
        }
    }
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A key to ask for: the second field of the second line, when there is one.
    std::string key;
    if (std::size_t line = text.find('\n'); line != std::string_view::npos) {
        std::string_view rest = text.substr(line + 1);
        if (std::size_t tab = rest.find('\t'); tab != std::string_view::npos) {
            rest = rest.substr(tab + 1);
            key = std::string(rest.substr(0, rest.find('\t')));
        }
    }
    if (key == "fuzz") {
        key.clear();
    }

    bool has = false;
    int number = 0;
    float real = 0;
    std::string words;
    {
        Engine::PlayerPrefsStore store(path);
        has = store.HasKey(key);
        number = store.GetInt(key, -1);
        real = store.GetFloat(key, -1);
        words = store.GetString(key, "none");
        if (std::filesystem::exists(aside)) {
            std::ifstream kept(aside, std::ios::binary);
            const std::string copy((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
            Check(copy == text && std::filesystem::exists(path));
        }
        // Saving writes what was read (nothing after a corrupt file) plus the change.
        store.SetInt("fuzz", 1);
        Check(store.Save());
    }
    {
        Engine::PlayerPrefsStore reread(path);
        Check(reread.GetInt("fuzz") == 1);
        Check(reread.HasKey(key) == has);
        Check(reread.GetInt(key, -1) == number);
        float again = reread.GetFloat(key, -1);
        Check(again == real || (again != again && real != real));
        Check(reread.GetString(key, "none") == words);
    }
    return 0;
}
