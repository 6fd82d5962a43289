#pragma once
// Assets by path relative to the content folders: loaded once, shared. Paths that leave the content folders
// are refused.
//
// Threads: every member may be called from the scene loader's thread while the main thread uses the same
// assets. An asset's loader runs outside the lock, on the thread that asked first: other threads asking for
// it then wait for that one (and get its fault if it fails), while look-ups and loads of other assets go on.
// So a loader (and whatever it loads in turn) must touch nothing but its file, these assets and state of
// its own; the asset it returns is shared and must not change afterwards. Loaders are registered before
// any thread loads.
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <vector>

namespace engine {

class Assets {
  public:
    // Builds an asset from its file; `path` is the relative path the content named.
    template <class T>
    using Loader =
        std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path)>;

    Assets() = default;
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    static Assets& Current();

    // The folders searched in order (the content folder first, then generated content).
    void SetRoots(std::vector<std::filesystem::path> roots);
    const std::vector<std::filesystem::path>& Roots() const { return roots; }

    // Registers how files whose names end with `suffix` become assets of type T.
    template <class T>
    static void RegisterLoader(std::string suffix, Loader<T> loader) {
        AddLoader(std::type_index(typeid(T)), std::move(suffix),
                  [loader = std::move(loader)](const std::filesystem::path& file, const std::string& path) {
                      return std::static_pointer_cast<void>(loader(file, path));
                  });
    }

    template <class T>
    std::shared_ptr<T> Load(std::string_view path) {
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), path));
    }
    // Loads the asset a path names when some loader claims its suffix; other paths are ignored.
    void Preload(std::string_view path);
    // The relative path an asset was loaded from, or "" for assets made in code.
    std::string PathOf(const void* asset) const;

    // The file a relative path names in the first root that holds it. Throws ContentError when the path
    // is absolute, climbs out of the content folders, or names no file.
    std::filesystem::path Resolve(std::string_view path) const;
    // Does a content folder hold a file at the path? A path they refuse throws ContentError as Resolve
    // does: a path out of the content folders is a fault of the content that names it, not an absence.
    bool Exists(std::string_view path) const;

    // Asset made in code under a name, e.g. the built-in meshes ("builtin:Sphere").
    template <class T>
    void Add(std::string path, std::shared_ptr<T> asset) {
        AddErased(std::type_index(typeid(T)), std::move(path), std::move(asset));
    }

  private:
    using ErasedLoader =
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&)>;
    struct LoaderEntry {
        std::type_index type;
        std::string suffix;
        ErasedLoader load;
    };
    static void AddLoader(std::type_index type, std::string suffix, ErasedLoader load);
    static const LoaderEntry* FindLoader(std::type_index type, std::string_view path);
    static const LoaderEntry* FindAnyLoader(std::string_view path);

    // The file a relative path names in the first root that holds it, none when no root does; throws
    // ContentError when the path is absolute or leads out of the content folders.
    std::optional<std::filesystem::path> Find(std::string_view path) const;
    // The file `normal` names in the first root that holds it; throws when it leads out of its root.
    std::optional<std::filesystem::path> FindInRoots(const std::filesystem::path& normal,
                                                     std::string_view path) const;
    using CacheKey = std::pair<std::type_index, std::string>;
    // An asset some thread is loading now.
    struct InFlight {
        std::thread::id thread;
        std::shared_future<std::shared_ptr<void>> result;
    };

    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
    std::shared_ptr<void> LoadWith(const LoaderEntry& loader, std::string_view path);
    std::shared_ptr<void> AwaitElsewhere(const std::shared_future<std::shared_ptr<void>>& result,
                                         std::thread::id me);
    bool WaitWouldCloseCircle(std::thread::id owner, std::thread::id me) const;
    void AddErased(std::type_index type, std::string path, std::shared_ptr<void> asset);

    std::vector<std::filesystem::path> roots;
    // Held only for look-ups and bookkeeping, never while a loader runs.
    mutable std::mutex mutex;
    std::map<CacheKey, std::shared_ptr<void>> cache;
    std::map<const void*, std::string> paths;
    std::map<CacheKey, InFlight> inFlight;
    std::map<std::thread::id, CacheKey> waitingFor;  // the asset each waiting thread waits for
};

}  // namespace engine
