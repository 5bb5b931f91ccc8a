#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

namespace Engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// '/' sorts before every other byte, so "A/Z" comes before "A-B" and a folder's assets stay together.
struct AssetPathLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            auto rank = [](char c) { return c == '/' ? 0 : static_cast<int>(static_cast<unsigned char>(c)) + 1; };
            return rank(x) < rank(y);
        });
    }
};

// The path first: comparing it is cheaper than comparing two kinds (by their names).
using CacheKey = std::pair<std::string, std::type_index>;

struct AssetFile {
    fs::path Path;
    bool Symlink = false;
};

// One folder's asset files by asset name, as last listed: a load finds its file here without listing the
// folder again (unless the name is missing). The folder's real location is checked against the root once;
// a file in it needs its own check only when it is a symlink.
struct Folder {
    std::map<std::string, AssetFile> Files;
    std::optional<bool> Inside; // checked when first needed
};

struct State {
    std::string explicitRoot;
    std::optional<fs::path> root;          // resolved, absolute
    std::optional<fs::path> canonicalRoot; // set once the root exists
    bool missingRootLogged = false;
    std::map<std::type_index, std::shared_ptr<const std::function<std::shared_ptr<void>(const TextAsset&)>>> loaders;
    // A null object records that the asset exists but is not of that kind.
    std::map<CacheKey, std::shared_ptr<void>> cache;
    std::set<CacheKey> loading;
    // Folders as first listed, by folder asset path; dropped with the cache.
    std::map<std::string, Folder> folders;
};

State& GetState() {
    static State state;
    return state;
}

std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

std::string KindName(std::type_index kind) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : kind.name();
    std::free(demangled); // NOLINT(cppcoreguidelines-no-malloc): the demangler allocates with malloc
    return name;
}

// The asset path in normal form ("A/B/C"), or nullopt (logged) when refused. Folders may be empty.
std::optional<std::string> Normalise(std::string_view raw, bool isFolder) {
    const char* reason = nullptr;
    if (raw.find('\0') != std::string_view::npos) {
        reason = "it contains a NUL";
    } else if (raw.find('\\') != std::string_view::npos) {
        reason = "it contains a backslash";
    } else if (!raw.empty() && raw.front() == '/') {
        reason = "it is absolute";
    }
    std::string normal;
    std::size_t start = 0;
    while (reason == nullptr && start <= raw.size()) {
        std::size_t end = raw.find('/', start);
        if (end == std::string_view::npos) {
            end = raw.size();
        }
        std::string_view segment = raw.substr(start, end - start);
        if (segment == "..") {
            reason = "it contains \"..\"";
        } else if (!segment.empty() && segment != ".") {
            if (!normal.empty()) {
                normal += '/';
            }
            normal += segment;
        }
        start = end + 1;
    }
    if (reason == nullptr && normal.empty() && !isFolder) {
        reason = "it is empty";
    }
    if (reason != nullptr) {
        Log::Error("[Resources] Refused asset path \"" + Printable(raw) + "\": " + reason);
        return std::nullopt;
    }
    return normal;
}

bool IsHidden(const fs::path& entry) {
    std::string name = entry.filename().string();
    return name.empty() || name.front() == '.';
}

std::string AssetName(const fs::path& file) {
    std::string name = file.filename().string();
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

fs::path ResolveRoot(const State& s) {
    std::error_code ec;
    if (!s.explicitRoot.empty()) {
        return fs::absolute(s.explicitRoot, ec);
    }
    if (const char* env = std::getenv("VT_RESOURCES"); env != nullptr && *env != '\0') {
        return fs::absolute(env, ec);
    }
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (ec ? fs::current_path(ec) : exe.parent_path()) / "resources";
}

const fs::path& RootPath() {
    State& s = GetState();
    if (!s.root) {
        s.root = ResolveRoot(s);
    }
    return *s.root;
}

// The canonical root, or nullopt (logged once per root) when it does not exist.
const std::optional<fs::path>& CanonicalRootPath() {
    State& s = GetState();
    if (!s.canonicalRoot) {
        std::error_code ec;
        fs::path canonical = fs::canonical(RootPath(), ec);
        if (!ec && fs::is_directory(canonical, ec)) {
            s.canonicalRoot = canonical;
        } else if (!s.missingRootLogged) {
            s.missingRootLogged = true;
            Log::Error("[Resources] The resource root \"" + RootPath().string() + "\" is not a directory");
        }
    }
    return s.canonicalRoot;
}

// True when the path's real location is the root or lies under it.
bool InsideRoot(const fs::path& path) {
    const auto& root = CanonicalRootPath();
    if (!root) {
        return false;
    }
    std::error_code ec;
    fs::path canonical = fs::canonical(path, ec);
    if (ec) {
        return false;
    }
    auto rel = canonical.lexically_relative(*root);
    return !rel.empty() && *rel.begin() != "..";
}

bool CheckInsideRoot(const fs::path& path, const std::string& assetPath) {
    if (InsideRoot(path)) {
        return true;
    }
    Log::Error("[Resources] Refused asset \"" + assetPath + "\": \"" + path.string() +
               "\" lies outside the resource root");
    return false;
}

bool IsAssetFile(const fs::directory_entry& entry) {
    std::error_code ec;
    return !IsHidden(entry.path()) && entry.is_regular_file(ec);
}

bool IsSymlink(const fs::directory_entry& entry) {
    std::error_code ec;
    return entry.is_symlink(ec); // the type read with the directory: no system call
}

// Several files with one asset name: the ordinally first file name wins.
void AddAssetFile(std::map<std::string, AssetFile>& files, const std::string& assetName,
                  const fs::directory_entry& entry) {
    auto [slot, inserted] = files.try_emplace(assetName, AssetFile{entry.path(), IsSymlink(entry)});
    if (!inserted && entry.path().filename() < slot->second.Path.filename()) {
        slot->second = AssetFile{entry.path(), IsSymlink(entry)};
    }
}

// The folder as last listed; listed anew when `again` (or not yet listed).
Folder& ListedFolder(const std::string& folder, bool again = false) {
    State& s = GetState();
    auto [slot, added] = s.folders.try_emplace(folder);
    if (added || again) {
        slot->second = Folder{};
        const fs::path dir = folder.empty() ? RootPath() : RootPath() / folder;
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            if (IsAssetFile(*it)) {
                AddAssetFile(slot->second.Files, AssetName(it->path()), *it);
            }
        }
    }
    return slot->second;
}

// A file found in a folder that lies inside the root: a symlink must lead inside too.
bool CheckFileInsideRoot(const AssetFile& file, const std::string& assetPath) {
    return !file.Symlink || CheckInsideRoot(file.Path, assetPath);
}

// The file of an asset, or nullopt when there is none (or it escapes the root, logged).
std::optional<fs::path> FindFile(const std::string& assetPath) {
    if (!CanonicalRootPath()) {
        return std::nullopt;
    }
    const std::size_t slash = assetPath.rfind('/');
    const std::string name = slash == std::string::npos ? assetPath : assetPath.substr(slash + 1);
    const std::string folderPath = slash == std::string::npos ? std::string() : assetPath.substr(0, slash);
    Folder* folder = &ListedFolder(folderPath);
    auto found = folder->Files.find(name);
    if (found == folder->Files.end()) {
        // Not there when last listed: a file added since is found all the same.
        folder = &ListedFolder(folderPath, true);
        found = folder->Files.find(name);
        if (found == folder->Files.end()) {
            return std::nullopt;
        }
    }
    if (!folder->Inside) {
        folder->Inside = InsideRoot(found->second.Path.parent_path());
    }
    if (!*folder->Inside) {
        Log::Error("[Resources] Refused asset \"" + assetPath + "\": \"" + found->second.Path.string() +
                   "\" lies outside the resource root");
        return std::nullopt;
    }
    if (!CheckFileInsideRoot(found->second, assetPath)) {
        return std::nullopt;
    }
    return found->second.Path;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in.is_open()) {
        return std::nullopt;
    }
    // One read of the size the file has; whatever a growing file adds after that is read on.
    const std::streamoff size = in.tellg();
    std::string bytes(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        return std::nullopt;
    }
    in.clear();
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

std::shared_ptr<void> LoadResolved(std::type_index kind, const std::string& assetPath, const fs::path& file) {
    State& s = GetState();
    CacheKey key{assetPath, kind};
    if (auto it = s.cache.find(key); it != s.cache.end()) {
        return it->second;
    }
    if (kind == std::type_index(typeid(TextAsset))) {
        auto bytes = ReadFile(file);
        if (!bytes) {
            Log::Error("[Resources] Cannot read \"" + file.string() + "\" for asset \"" + assetPath + "\"");
            return nullptr;
        }
        auto asset = std::make_shared<TextAsset>(assetPath, std::move(*bytes));
        s.cache[key] = asset;
        return asset;
    }
    auto loaderIt = s.loaders.find(kind);
    if (loaderIt == s.loaders.end()) {
        Log::Error("[Resources] No loader registered for " + KindName(kind) + " (asset \"" + assetPath + "\")");
        return nullptr;
    }
    if (s.loading.contains(key)) {
        Log::Error("[Resources] The loader for " + KindName(kind) + " loads \"" + assetPath +
                   "\" as its own kind again");
        return nullptr;
    }
    auto text = std::static_pointer_cast<TextAsset>(LoadResolved(typeid(TextAsset), assetPath, file));
    if (!text) {
        return nullptr;
    }
    // Held by value: the loader may register loaders or load other kinds while it runs.
    auto loader = loaderIt->second;
    s.loading.insert(key);
    std::shared_ptr<void> object;
    try {
        object = (*loader)(*text);
    } catch (const std::exception& e) {
        s.loading.erase(key);
        Log::Error("[Resources] Loading \"" + assetPath + "\" as " + KindName(kind) + " failed: " + e.what());
        return nullptr;
    } catch (...) {
        s.loading.erase(key);
        Log::Error("[Resources] Loading \"" + assetPath + "\" as " + KindName(kind) + " failed");
        return nullptr;
    }
    s.loading.erase(key);
    s.cache[key] = object;
    return object;
}

bool HasLoader(std::type_index kind) {
    return kind == std::type_index(typeid(TextAsset)) || GetState().loaders.contains(kind);
}

void LogNoLoader(std::type_index kind, std::string_view path) {
    Log::Error("[Resources] No loader registered for " + KindName(kind) + " (asset \"" + Printable(path) + "\")");
}

// The folder's directory when it exists inside the root; nullopt otherwise (logged when it escapes).
std::optional<fs::path> FolderDirectory(const std::string& folder) {
    if (!CanonicalRootPath()) {
        return std::nullopt;
    }
    fs::path dir = folder.empty() ? RootPath() : RootPath() / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec) || !CheckInsideRoot(dir, folder)) {
        return std::nullopt;
    }
    return dir;
}

} // namespace

TextAsset::TextAsset(std::string path, std::string bytes) : _path(std::move(path)), _bytes(std::move(bytes)) {
    std::size_t slash = _path.rfind('/');
    _name = slash == std::string::npos ? _path : _path.substr(slash + 1);
}

std::string_view TextAsset::text() const {
    std::string_view text = _bytes;
    if (text.starts_with(Bom)) {
        text.remove_prefix(Bom.size());
    }
    return text;
}

std::span<const std::byte> TextAsset::bytes() const {
    return std::as_bytes(std::span(_bytes.data(), _bytes.size()));
}

void Resources::SetRoot(std::string path) {
    State& s = GetState();
    s.explicitRoot = std::move(path);
    s.root.reset();
    s.canonicalRoot.reset();
    s.missingRootLogged = false;
    s.cache.clear();
    s.folders.clear();
}

std::string Resources::Root() {
    return RootPath().string();
}

void Resources::RegisterErased(std::type_index kind, ErasedLoader loader) {
    State& s = GetState();
    s.loaders[kind] = std::make_shared<const ErasedLoader>(std::move(loader));
    std::erase_if(s.cache, [&](const auto& entry) { return entry.first.second == kind; });
}

std::shared_ptr<void> Resources::LoadErased(std::type_index kind, std::string_view path) {
    auto assetPath = Normalise(path, false);
    if (!assetPath) {
        return nullptr;
    }
    if (!HasLoader(kind)) {
        LogNoLoader(kind, path);
        return nullptr;
    }
    State& s = GetState();
    if (auto it = s.cache.find(CacheKey{*assetPath, kind}); it != s.cache.end()) {
        return it->second;
    }
    auto file = FindFile(*assetPath);
    if (!file) {
        return nullptr;
    }
    return LoadResolved(kind, *assetPath, *file);
}

std::vector<std::shared_ptr<void>> Resources::LoadAllErased(std::type_index kind, std::string_view folder) {
    std::vector<std::shared_ptr<void>> result;
    auto normal = Normalise(folder, true);
    if (!normal) {
        return result;
    }
    if (!HasLoader(kind)) {
        LogNoLoader(kind, folder);
        return result;
    }
    auto dir = FolderDirectory(*normal);
    if (!dir) {
        return result;
    }
    // The walk does not follow symlinked folders, so every folder it enters lies inside the checked one.
    std::map<std::string, AssetFile, AssetPathLess> files;
    std::error_code ec;
    auto options = fs::directory_options::skip_permission_denied;
    for (fs::recursive_directory_iterator it(*dir, options, ec), end; !ec && it != end; it.increment(ec)) {
        if (IsHidden(it->path())) {
            it.disable_recursion_pending();
            continue;
        }
        if (!IsAssetFile(*it)) {
            continue;
        }
        std::string assetPath = *normal;
        for (const std::string& part :
             {it->path().lexically_relative(*dir).parent_path().generic_string(), AssetName(it->path())}) {
            if (!part.empty()) {
                assetPath += assetPath.empty() ? part : "/" + part;
            }
        }
        auto [slot, inserted] = files.try_emplace(assetPath, AssetFile{it->path(), IsSymlink(*it)});
        if (!inserted && it->path().filename() < slot->second.Path.filename()) {
            slot->second = AssetFile{it->path(), IsSymlink(*it)};
        }
    }
    for (const auto& [assetPath, asset] : files) {
        if (!CheckFileInsideRoot(asset, assetPath)) {
            continue;
        }
        const fs::path& file = asset.Path;
        if (auto object = LoadResolved(kind, assetPath, file)) {
            result.push_back(std::move(object));
        }
    }
    return result;
}

std::vector<std::string> Resources::TextAssetNames(std::string_view folder) {
    std::vector<std::string> names;
    auto normal = Normalise(folder, true);
    if (!normal) {
        return names;
    }
    auto dir = FolderDirectory(*normal);
    if (!dir) {
        return names;
    }
    for (const auto& [name, file] : ListedFolder(*normal, true).Files) {
        if (CheckFileInsideRoot(file, normal->empty() ? name : *normal + "/" + name)) {
            names.push_back(name);
        }
    }
    return names;
}

void Resources::UnloadAll() {
    GetState().cache.clear();
    GetState().folders.clear();
}

} // namespace Engine
