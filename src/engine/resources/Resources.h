#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Engine {

// The raw content of one file of the build's resources.
class TextAsset {
public:
    TextAsset(std::string path, std::string bytes);

    // The last segment of the asset path: the file name without its extension.
    const std::string& name() const { return _name; }
    // The normalised asset path it was loaded from ("Localization/English").
    const std::string& path() const { return _path; }
    // The content as UTF-8 text, a leading byte-order mark left out.
    std::string_view text() const;
    // The file's bytes, unchanged.
    std::span<const std::byte> bytes() const;

private:
    std::string _path;
    std::string _name;
    std::string _bytes;
};

// The build's resources: a read-only tree of files under one root directory.
//
// Root: SetRoot(path), else the environment variable VT_RESOURCES, else "resources" beside the
// executable. Asset paths are relative and '/'-separated, without extension
// ("DataContainers/Server/Store/StoreServerData"); empty and "." segments are ignored, so a trailing '/'
// is fine. A path that is absolute or holds "..", a backslash or a NUL is refused with a logged error,
// and so is a file whose real location (symlinks resolved) lies outside the root.
//
// Lookup: the asset "A/B/C" is the regular file in <root>/A/B whose name without its last extension is
// "C" (".json", ".txt", ".bytes" or any other; a name without a dot is its own asset name). Names are
// case-sensitive; hidden entries (a name starting with '.') are not assets. When several files share an
// asset name, the ordinally first file name wins. Folder loads do not descend into symlinked folders.
// A folder's listing is kept until UnloadAll and listed again when it lacks the name looked for, so a load
// costs no listing of its own; a file removed from the tree meanwhile is an error to read.
//
// Identity: one asset is one object per kind. Load and LoadAll of the same path and kind return the same
// shared_ptr until UnloadAll, which drops every cached object so the next load reads the files again.
// TextAsset needs no loader; other kinds are made from the TextAsset by a loader registered for the kind.
// A loader may load the same path as another kind (a base-kind loader reading the record's own kind and
// returning it as the base), so one record object can be reached through several kinds.
//
// A folder load of many files, and a ReadingAhead scope, read the files ahead on one more thread; everything
// else is on the calling thread.
// Main thread only.
class Resources {
public:
    // Makes T's from text assets. Returning null means "this asset is not a T": LoadAll skips it and Load
    // yields null. An exception thrown by a loader is logged and yields null.
    template <class T> using Loader = std::function<std::shared_ptr<T>(const TextAsset&)>;

    // An empty path goes back to VT_RESOURCES or the default. Drops every cached object.
    static void SetRoot(std::string path);
    static std::string Root();

    // Registers (or replaces, dropping that kind's cached objects) the loader of T.
    template <class T> static void RegisterLoader(Loader<T> loader) {
        RegisterErased(typeid(T), [loader = std::move(loader)](const TextAsset& asset) -> std::shared_ptr<void> {
            return loader(asset);
        });
    }

    // The asset at the path as a T; null when there is none, it is not a T, or the path is refused.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    // Every T under the folder and its subfolders, ordered by asset path ('/' sorting before any other
    // byte, so a folder's content comes before its sibling "Folder-x"). The empty folder is the root.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> result;
        for (auto& object : LoadAllErased(typeid(T), folder)) {
            result.push_back(std::static_pointer_cast<T>(std::move(object)));
        }
        return result;
    }

    // Every asset path under the folder and its subfolders, in LoadAll's order; loading one checks it as
    // every load does. The empty folder is the root.
    static std::vector<std::string> AssetPaths(std::string_view folder);

    // While it lives, the files of these assets (as AssetPaths lists them) are read ahead in this order on
    // one more thread, so that loading them one by one overlaps their reading with the loaders' work. An
    // asset not listed, or a symlink, is read at its load as ever. Scopes nest; the innermost reads ahead.
    class ReadingAhead {
    public:
        explicit ReadingAhead(std::span<const std::string> assetPaths);
        ReadingAhead(const ReadingAhead&) = delete;
        ReadingAhead& operator=(const ReadingAhead&) = delete;
        ~ReadingAhead();

    private:
        struct Files;
        std::unique_ptr<Files> _files;
    };

    // The sorted asset names of the files directly in the folder (not its subfolders), each loadable as
    // folder + "/" + name.
    static std::vector<std::string> TextAssetNames(std::string_view folder);

    static void UnloadAll();
    // Drops every cached object that nothing outside the cache holds, so that it is freed; a held object
    // stays cached, and a later Load still gives it. Returns how many cache entries went.
    static std::size_t UnloadUnusedAssets();

    // The forms of RegisterLoader and Load for a kind known at run time (one registration serving many
    // kinds compiles once): the loader's object and Load's result point at the kind's own type.
    using ErasedLoader = std::function<std::shared_ptr<void>(const TextAsset&)>;
    static void RegisterErased(std::type_index kind, ErasedLoader loader);
    static std::shared_ptr<void> LoadErased(std::type_index kind, std::string_view path);

private:
    static std::vector<std::shared_ptr<void>> LoadAllErased(std::type_index kind, std::string_view folder);
};

} // namespace Engine
