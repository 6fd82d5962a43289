#include "engine/core/Assets.h"

#include <stdexcept>
#include <thread>

#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::mutex loaderMutex;

template <class Entry>
std::vector<Entry>& LoaderTable() {
    static std::vector<Entry> table;
    return table;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

Assets& Assets::Current() {
    return World::Current().Get<Assets>();
}

void Assets::SetRoots(std::vector<std::filesystem::path> newRoots) {
    std::lock_guard lock(mutex);
    roots = std::move(newRoots);
}

void Assets::AddLoader(std::type_index type, std::string suffix, ErasedLoader load) {
    std::lock_guard lock(loaderMutex);
    auto& table = LoaderTable<LoaderEntry>();
    for (auto& e : table)
        if (e.type == type && e.suffix == suffix) {
            e.load = std::move(load);
            return;
        }
    table.push_back({type, std::move(suffix), std::move(load)});
}

const Assets::LoaderEntry* Assets::FindLoader(std::type_index type, std::string_view path) {
    std::lock_guard lock(loaderMutex);
    for (const auto& e : LoaderTable<LoaderEntry>())
        if (e.type == type && EndsWith(path, e.suffix)) return &e;
    return nullptr;
}

const Assets::LoaderEntry* Assets::FindAnyLoader(std::string_view path) {
    std::lock_guard lock(loaderMutex);
    for (const auto& e : LoaderTable<LoaderEntry>())
        if (EndsWith(path, e.suffix)) return &e;
    return nullptr;
}

std::optional<std::filesystem::path> Assets::FindInRoots(const std::filesystem::path& normal,
                                                         std::string_view path) const {
    std::lock_guard lock(mutex);
    for (const auto& root : roots) {
        std::error_code ec;
        const std::filesystem::path file = root / normal;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        // A link inside the content folder must not lead outside it either.
        const auto realRoot = std::filesystem::weakly_canonical(root, ec);
        const auto realFile = std::filesystem::weakly_canonical(file, ec);
        const auto rel = realFile.lexically_relative(realRoot);
        if (rel.empty() || *rel.begin() == "..")
            throw ContentError(std::string(path), "",
                               "asset path leaves the content folder through a link (to " +
                                   QuoteText(realFile.string()) + ")");
        return file;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> Assets::Find(std::string_view path) const {
    const std::filesystem::path relative(path);
    if (path.empty()) throw ContentError(std::string(path), "", "empty asset path");
    if (relative.is_absolute() || relative.has_root_name())
        throw ContentError(std::string(path), "", "asset paths are relative to the content folder");
    const std::filesystem::path normal = relative.lexically_normal();
    if (normal.empty() || *normal.begin() == "..")
        throw ContentError(std::string(path), "", "asset path leaves the content folder");
    if (auto file = FindInRoots(normal, path)) return file;
    // A sound may ship compressed in place of the WAV its scene names (the page's data file does so).
    if (normal.extension() == ".wav")
        return FindInRoots(std::filesystem::path(normal).replace_extension(".ogg"), path);
    return std::nullopt;
}

std::filesystem::path Assets::Resolve(std::string_view path) const {
    if (auto file = Find(path)) return *file;
    throw ContentError(std::string(path), "", "no such asset in the content folder");
}

bool Assets::Exists(std::string_view path) const {
    return Find(path).has_value();
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, std::string_view path) {
    {
        std::lock_guard lock(mutex);
        auto it = cache.find({type, std::string(path)});
        if (it != cache.end()) return it->second;
    }
    const LoaderEntry* loader = FindLoader(type, path);
    if (!loader)
        throw ContentError(std::string(path), "", "this kind of asset cannot be loaded from this file type");
    return LoadWith(*loader, path);
}

std::shared_ptr<void> Assets::LoadWith(const LoaderEntry& loader, std::string_view path) {
    const CacheKey key{loader.type, std::string(path)};
    const std::thread::id me = std::this_thread::get_id();
    std::promise<std::shared_ptr<void>> promise;
    std::shared_future<std::shared_ptr<void>> elsewhere;
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        if (auto it = inFlight.find(key); it == inFlight.end()) {
            inFlight.emplace(key, InFlight{me, promise.get_future().share()});
        } else {
            if (WaitWouldCloseCircle(it->second.thread, me))
                throw ContentError(key.second, "", "the asset needs itself to load (through other assets)");
            elsewhere = it->second.result;
            waitingFor.emplace(me, key);
        }
    }
    if (elsewhere.valid()) return AwaitElsewhere(elsewhere, me);
    // The file is read and decoded outside the lock, so that the main thread's look-ups and loads of other
    // assets never wait for a texture the scene loader's thread decodes.
    std::shared_ptr<void> asset;
    try {
        asset = loader.load(Resolve(path), key.second);
        if (!asset) throw ContentError(key.second, "", "the asset could not be loaded");
    } catch (...) {
        std::lock_guard lock(mutex);
        inFlight.erase(key);
        promise.set_exception(std::current_exception());
        throw;
    }
    std::lock_guard lock(mutex);
    cache[key] = asset;
    paths[asset.get()] = key.second;
    inFlight.erase(key);
    promise.set_value(asset);
    return asset;
}

// The asset another thread is loading: its result or its fault, as though this thread had loaded it.
std::shared_ptr<void> Assets::AwaitElsewhere(const std::shared_future<std::shared_ptr<void>>& result,
                                             std::thread::id me) {
    struct NoLongerWaiting {
        Assets& assets;
        std::thread::id me;
        ~NoLongerWaiting() {
            std::lock_guard lock(assets.mutex);
            assets.waitingFor.erase(me);
        }
    } done{*this, me};
    return result.get();
}

// Would `me` waiting for what `owner` loads wait for itself? True when `owner` is `me` (an asset that
// needs itself) or waits, through other threads' loads, for an asset `me` is loading.
bool Assets::WaitWouldCloseCircle(std::thread::id owner, std::thread::id me) const {
    for (std::thread::id at = owner;;) {
        if (at == me) return true;
        const auto waits = waitingFor.find(at);
        if (waits == waitingFor.end()) return false;
        const auto loading = inFlight.find(waits->second);
        if (loading == inFlight.end()) return false;
        at = loading->second.thread;
    }
}

void Assets::Preload(std::string_view path) {
    const LoaderEntry* loader = FindAnyLoader(path);
    if (loader && Exists(path)) LoadWith(*loader, path);
}

std::string Assets::PathOf(const void* asset) const {
    std::lock_guard lock(mutex);
    auto it = paths.find(asset);
    return it == paths.end() ? std::string() : it->second;
}

void Assets::AddErased(std::type_index type, std::string path, std::shared_ptr<void> asset) {
    std::lock_guard lock(mutex);
    paths[asset.get()] = path;
    cache[{type, std::move(path)}] = std::move(asset);
}

}  // namespace engine
