#include "engine/resources/Resources.h"

#include "engine/log/Log.h"

#include <cxxabi.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Engine {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";

// '/' sorts before every other byte, so "A/Z" comes before "A-B" and a folder's assets stay together.
struct AssetPathLess {
    bool operator()(const std::string& a, const std::string& b) const {
        const auto [x, y] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
        if (y == b.end()) {
            return false;
        }
        if (x == a.end()) {
            return true;
        }
        auto rank = [](char c) { return c == '/' ? 0 : static_cast<int>(static_cast<unsigned char>(c)) + 1; };
        return rank(*x) < rank(*y);
    }
};

using CacheKey = std::pair<std::string, std::type_index>;
// What a lookup names, without a copy of the path.
using CacheKeyView = std::pair<std::string_view, std::type_index>;

// The path alone: an asset is cached as a few kinds at most, and hashing a kind hashes its whole name.
struct CacheKeyHash {
    using is_transparent = void;
    std::size_t operator()(const CacheKey& key) const { return std::hash<std::string_view>()(key.first); }
    std::size_t operator()(const CacheKeyView& key) const { return std::hash<std::string_view>()(key.first); }
};

struct CacheKeyEqual {
    using is_transparent = void;
    template <class A, class B> bool operator()(const A& a, const B& b) const {
        return a.second == b.second && std::string_view(a.first) == std::string_view(b.first);
    }
};

struct AssetFile {
    std::string Path;
    std::size_t NameAt = 0; // where the file name starts in Path
    bool Symlink = false;
    // The open directory the file is in, while a folder load walks it (a shorter path for the kernel to
    // resolve); -1 otherwise.
    int Directory = -1;

    std::string_view Name() const { return std::string_view(Path).substr(NameAt); }
};

// One folder's asset files by asset name, as last listed: a load finds its file here without listing the
// folder again (unless the name is missing). The folder's real location is checked against the root once;
// a file in it needs its own check only when it is a symlink.
struct Folder {
    std::map<std::string, AssetFile> Files;
    std::optional<bool> Inside; // checked when first needed
};

class ReadAhead;

struct State {
    std::string explicitRoot;
    std::optional<fs::path> root;          // resolved, absolute
    std::optional<fs::path> canonicalRoot; // set once the root exists
    bool missingRootLogged = false;
    std::map<std::type_index, std::shared_ptr<const std::function<std::shared_ptr<void>(const TextAsset&)>>> loaders;
    // A null object records that the asset exists but is not of that kind.
    std::unordered_map<CacheKey, std::shared_ptr<void>, CacheKeyHash, CacheKeyEqual> cache;
    std::unordered_set<CacheKey, CacheKeyHash, CacheKeyEqual> loading;
    // Folders as first listed, by folder asset path; dropped with the cache.
    std::map<std::string, Folder> folders;
    // The innermost folder load's (or reading-ahead scope's) files being read ahead, if any.
    ReadAhead* readAhead = nullptr;
    // Counts root changes: bytes read ahead under another root are not handed out.
    std::uint64_t rootGeneration = 0;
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

// An entry of a folder as the listing gives it: the type comes with the name, so no system call is needed
// unless the file system leaves it out or the entry is a symlink (whose target decides what it is).
struct Entry {
    std::string Path; // the folder, '/', the name
    std::size_t NameAt = 0;
    bool File = false;      // a regular file, or a symlink to one
    bool Directory = false; // a real folder (not a symlink to one)
    bool Symlink = false;

    std::string_view Name() const { return std::string_view(Path).substr(NameAt); }
    // Names starting with '.' are not assets and their folders are not entered.
    bool Hidden() const { return Name().empty() || Name().front() == '.'; }
};

// A directory opened for listing and for opening the files in it by name; closed with the object.
class Directory {
public:
    explicit Directory(const std::string& path) : _fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    ~Directory() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    int Fd() const { return _fd; }

private:
    int _fd;
};

// Calls visit(const Entry&) for each entry of the open directory at `folder` ("." and ".." left out);
// nothing when it cannot be read. The entries are read in large batches into one buffer, with none of
// opendir's allocation and status call per folder.
template <class Visit> void ForEachEntry(const Directory& directory, const std::string& folder, Visit&& visit) {
    if (directory.Fd() < 0) {
        return;
    }
    alignas(dirent64) static thread_local std::array<char, 32 * 1024> buffer;
    Entry entry;
    for (;;) {
        const ssize_t got = ::getdents64(directory.Fd(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* listed = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += listed->d_reclen;
            const std::string_view name = listed->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            entry.Path.assign(folder);
            if (!entry.Path.ends_with('/')) {
                entry.Path += '/';
            }
            entry.NameAt = entry.Path.size();
            entry.Path += name;
            unsigned char type = listed->d_type;
            struct stat info {};
            if (type == DT_UNKNOWN && ::fstatat(directory.Fd(), listed->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0) {
                type = S_ISLNK(info.st_mode)   ? DT_LNK
                       : S_ISDIR(info.st_mode) ? DT_DIR
                       : S_ISREG(info.st_mode) ? DT_REG
                                               : 0;
            }
            entry.Symlink = type == DT_LNK;
            entry.Directory = type == DT_DIR;
            entry.File = type == DT_REG || (entry.Symlink && ::fstatat(directory.Fd(), listed->d_name, &info, 0) == 0 &&
                                            S_ISREG(info.st_mode));
            visit(static_cast<const Entry&>(entry));
        }
    }
}

std::string AssetName(std::string_view fileName) {
    const std::size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot));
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

bool IsAssetFile(const Entry& entry) {
    return !entry.Hidden() && entry.File;
}

// Several files with one asset name: the ordinally first file name wins.
template <class Files> void AddAssetFile(Files& files, std::string assetName, const Entry& entry, int directory = -1) {
    AssetFile file{entry.Path, entry.NameAt, entry.Symlink, directory};
    auto [slot, inserted] = files.try_emplace(std::move(assetName), file);
    if (!inserted && entry.Name() < slot->second.Name()) {
        slot->second = std::move(file);
    }
}

// The folder as last listed; listed anew when `again` (or not yet listed).
Folder& ListedFolder(const std::string& folder, bool again = false) {
    State& s = GetState();
    auto [slot, added] = s.folders.try_emplace(folder);
    if (added || again) {
        slot->second = Folder{};
        const std::string path = (folder.empty() ? RootPath() : RootPath() / folder).native();
        ForEachEntry(Directory(path), path, [&](const Entry& entry) {
            if (IsAssetFile(entry)) {
                AddAssetFile(slot->second.Files, AssetName(entry.Name()), entry);
            }
        });
    }
    return slot->second;
}

// A file found in a folder that lies inside the root: a symlink must lead inside too.
bool CheckFileInsideRoot(const AssetFile& file, const std::string& assetPath) {
    return !file.Symlink || CheckInsideRoot(file.Path, assetPath);
}

// The file of an asset, or nullopt when there is none (or it escapes the root, logged).
std::optional<AssetFile> FindFile(const std::string& assetPath) {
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
        folder->Inside = InsideRoot(fs::path(found->second.Path).parent_path());
    }
    if (!*folder->Inside) {
        Log::Error("[Resources] Refused asset \"" + assetPath + "\": \"" + found->second.Path +
                   "\" lies outside the resource root");
        return std::nullopt;
    }
    if (!CheckFileInsideRoot(found->second, assetPath)) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> ReadFile(const AssetFile& file) {
    const int fd = file.Directory >= 0 ? ::openat(file.Directory, file.Name().data(), O_RDONLY | O_CLOEXEC)
                                       : ::open(file.Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // The size the file has is all there is to read (the tree is read-only): no read to find its end.
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    std::string bytes(sized ? static_cast<std::size_t>(info.st_size) : 4096, '\0');
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (sized) {
                break;
            }
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    bytes.resize(size);
    return bytes;
}

// A folder load's files (or a reading-ahead scope's) read ahead of their loaders on one more thread, so that
// the system calls of the files overlap the parsing of those before them. Only the bytes are read ahead:
// finding, checking, caching and loading stay on the calling thread. Whichever load first asks for a file's
// text takes its bytes, a loader's nested load included.
class ReadAhead {
public:
    // Worth a thread from this many files on.
    static constexpr std::size_t MinFiles = 32;
    // How far ahead of the file being read a file is still waited for.
    static constexpr std::size_t WaitWithin = 8;

    // A file to read and the asset path it is asked for by; both outlive the object.
    struct Item {
        std::string_view AssetPath;
        const AssetFile* File;
    };

    explicit ReadAhead(std::vector<Item> items) : _items(std::move(items)), _slots(_items.size()) {
        _index.reserve(_items.size());
        for (std::size_t i = 0; i < _items.size(); ++i) {
            _index.emplace(_items[i].AssetPath, i);
        }
        State& s = GetState();
        _generation = s.rootGeneration;
        _outer = std::exchange(s.readAhead, this);
        _reader = std::thread([this] { Run(); });
    }
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() {
        _stop.store(true, std::memory_order_relaxed);
        _reader.join();
        GetState().readAhead = _outer;
    }

    // The asset's bytes (nullopt inside when its file could not be read) when it is one read ahead, not yet
    // taken, under the root it was read from, and the reader is at it or near; nothing otherwise. A file far
    // ahead of the reader (a loader's nested load, say) is quicker read by the caller than waited for.
    std::optional<std::optional<std::string>> Take(const std::string& assetPath) {
        const auto found = _index.find(assetPath);
        if (found == _index.end() || GetState().rootGeneration != _generation) {
            return std::nullopt;
        }
        Slot& slot = _slots[found->second];
        if (slot.Taken) {
            return std::nullopt;
        }
        slot.Taken = true;
        if (found->second >= _reading.load(std::memory_order_relaxed) + WaitWithin) {
            return std::nullopt;
        }
        slot.Ready.wait(false, std::memory_order_acquire);
        return std::move(slot.Bytes);
    }

private:
    struct Slot {
        std::atomic<bool> Ready = false;
        bool Taken = false; // by the calling thread only
        std::optional<std::string> Bytes;
    };

    void Run() {
        for (std::size_t i = 0; i < _items.size() && !_stop.load(std::memory_order_relaxed); ++i) {
            _reading.store(i, std::memory_order_relaxed);
            _slots[i].Bytes = ReadFile(*_items[i].File);
            _slots[i].Ready.store(true, std::memory_order_release);
            _slots[i].Ready.notify_one();
        }
    }

    std::vector<Item> _items;
    std::vector<Slot> _slots;
    std::unordered_map<std::string_view, std::size_t> _index;
    std::uint64_t _generation = 0;
    std::atomic<std::size_t> _reading = 0; // the file the reader is at
    ReadAhead* _outer = nullptr;
    std::atomic<bool> _stop = false;
    std::thread _reader;
};

std::shared_ptr<void> LoadResolved(std::type_index kind, const std::string& assetPath, const AssetFile& file) {
    State& s = GetState();
    if (auto it = s.cache.find(CacheKeyView{assetPath, kind}); it != s.cache.end()) {
        return it->second;
    }
    if (kind == std::type_index(typeid(TextAsset))) {
        std::optional<std::string> bytes;
        if (auto ahead = s.readAhead ? s.readAhead->Take(assetPath) : std::nullopt) {
            bytes = std::move(*ahead);
        } else {
            bytes = ReadFile(file);
        }
        if (!bytes) {
            Log::Error("[Resources] Cannot read \"" + file.Path + "\" for asset \"" + assetPath + "\"");
            return nullptr;
        }
        auto asset = std::make_shared<TextAsset>(assetPath, std::move(*bytes));
        s.cache.insert_or_assign(CacheKey{assetPath, kind}, asset);
        return asset;
    }
    auto loaderIt = s.loaders.find(kind);
    if (loaderIt == s.loaders.end()) {
        Log::Error("[Resources] No loader registered for " + KindName(kind) + " (asset \"" + assetPath + "\")");
        return nullptr;
    }
    if (s.loading.contains(CacheKeyView{assetPath, kind})) {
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
    const CacheKey key{assetPath, kind};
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
    s.cache.insert_or_assign(key, object);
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

// Every asset file in the folder's directory and its subfolders, by asset path in LoadAll's order, and the
// directories they are in, open while the listing lives. The walk does not enter symlinked folders, so every
// folder it enters lies inside the folder; each is kept as listed, so that a load of one of its assets lists
// nothing again.
struct AssetTreeListing {
    std::map<std::string, AssetFile, AssetPathLess> Files;
    std::vector<std::unique_ptr<Directory>> Directories;
};

AssetTreeListing AssetTree(const std::string& folder, const fs::path& dir) {
    State& s = GetState();
    AssetTreeListing listing;
    // Folders still to list: the directory and the asset path of the folder.
    std::vector<std::pair<std::string, std::string>> pending{{dir.native(), folder}};
    while (!pending.empty()) {
        auto [path, prefix] = std::move(pending.back());
        pending.pop_back();
        const auto& directory = listing.Directories.emplace_back(std::make_unique<Directory>(path));
        Folder listed{.Files = {}, .Inside = true};
        const std::string under = prefix.empty() ? std::string() : prefix + '/';
        ForEachEntry(*directory, path, [&](const Entry& entry) {
            if (entry.Hidden()) {
                return;
            }
            if (entry.Directory) {
                pending.emplace_back(entry.Path, under + std::string(entry.Name()));
            } else if (entry.File) {
                std::string name = AssetName(entry.Name());
                AddAssetFile(listing.Files, under + name, entry, directory->Fd());
                AddAssetFile(listed.Files, std::move(name), entry);
            }
        });
        s.folders.insert_or_assign(std::move(prefix), std::move(listed));
    }
    return listing;
}

// A folder's normal form and directory when it exists inside the root; nothing otherwise (logged when the
// path is refused or escapes).
std::optional<std::pair<std::string, fs::path>> ListableFolder(std::string_view folder) {
    auto normal = Normalise(folder, true);
    if (!normal) {
        return std::nullopt;
    }
    auto dir = FolderDirectory(*normal);
    if (!dir) {
        return std::nullopt;
    }
    return std::pair{std::move(*normal), std::move(*dir)};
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
    ++s.rootGeneration;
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
    if (auto it = s.cache.find(CacheKeyView{*assetPath, kind}); it != s.cache.end()) {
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
    const AssetTreeListing listing = AssetTree(*normal, *dir);
    // What is cached as text needs no reading; symlinked files are checked first, so they are read in turn.
    std::vector<ReadAhead::Item> unread;
    State& s = GetState();
    for (const auto& [assetPath, asset] : listing.Files) {
        if (!asset.Symlink && !s.cache.contains(CacheKeyView{assetPath, kind}) &&
            !s.cache.contains(CacheKeyView{assetPath, typeid(TextAsset)})) {
            unread.push_back({assetPath, &asset});
        }
    }
    std::optional<ReadAhead> ahead;
    if (unread.size() >= ReadAhead::MinFiles) {
        ahead.emplace(std::move(unread));
    }
    for (const auto& [assetPath, asset] : listing.Files) {
        if (!CheckFileInsideRoot(asset, assetPath)) {
            continue;
        }
        if (auto object = LoadResolved(kind, assetPath, asset)) {
            result.push_back(std::move(object));
        }
    }
    return result;
}

std::vector<std::string> Resources::AssetPaths(std::string_view folder) {
    std::vector<std::string> paths;
    if (auto listable = ListableFolder(folder)) {
        // The listing's own paths, moved out of it.
        AssetTreeListing listing = AssetTree(listable->first, listable->second);
        paths.reserve(listing.Files.size());
        while (!listing.Files.empty()) {
            paths.push_back(std::move(listing.Files.extract(listing.Files.begin()).key()));
        }
    }
    return paths;
}

std::vector<std::string> Resources::TextAssetNames(std::string_view folder) {
    std::vector<std::string> names;
    if (auto listable = ListableFolder(folder)) {
        const std::string& normal = listable->first;
        for (const auto& [name, file] : ListedFolder(normal, true).Files) {
            if (CheckFileInsideRoot(file, normal.empty() ? name : normal + "/" + name)) {
                names.push_back(name);
            }
        }
    }
    return names;
}

struct Resources::ReadingAhead::Files {
    std::vector<std::string> AssetPaths;
    std::vector<AssetFile> Found;
    std::optional<ReadAhead> Ahead;
};

Resources::ReadingAhead::ReadingAhead(std::span<const std::string> assetPaths) : _files(std::make_unique<Files>()) {
    // Only what the folders' listings already hold and checked whole, without a word: any other asset is
    // found, checked and reported at its own load, as ever.
    State& s = GetState();
    _files->AssetPaths.reserve(assetPaths.size());
    _files->Found.reserve(assetPaths.size());
    for (const std::string& assetPath : assetPaths) {
        const std::size_t slash = assetPath.rfind('/');
        const auto folder = s.folders.find(slash == std::string::npos ? std::string() : assetPath.substr(0, slash));
        if (folder == s.folders.end() || folder->second.Inside != true) {
            continue;
        }
        const auto file = folder->second.Files.find(assetPath.substr(slash + 1));
        if (file == folder->second.Files.end() || file->second.Symlink) {
            continue;
        }
        _files->AssetPaths.push_back(assetPath);
        _files->Found.push_back(file->second);
    }
    if (_files->Found.size() < ReadAhead::MinFiles) {
        return;
    }
    std::vector<ReadAhead::Item> items;
    items.reserve(_files->Found.size());
    for (std::size_t i = 0; i < _files->Found.size(); ++i) {
        items.push_back({_files->AssetPaths[i], &_files->Found[i]});
    }
    _files->Ahead.emplace(std::move(items));
}

Resources::ReadingAhead::~ReadingAhead() = default;

void Resources::UnloadAll() {
    GetState().cache.clear();
    GetState().folders.clear();
}

std::size_t Resources::UnloadUnusedAssets() {
    auto& cache = GetState().cache;
    std::size_t unloaded = 0;
    // Dropping an object can leave the objects it held unused: repeat until a pass drops nothing.
    for (bool dropped = true; dropped;) {
        std::map<const void*, long> entries;
        for (const auto& [key, object] : cache) {
            ++entries[object.get()];
        }
        const std::size_t before = cache.size();
        std::erase_if(cache,
                      [&](const auto& entry) { return entry.second.use_count() == entries[entry.second.get()]; });
        dropped = cache.size() < before;
        unloaded += before - cache.size();
    }
    return unloaded;
}

} // namespace Engine
