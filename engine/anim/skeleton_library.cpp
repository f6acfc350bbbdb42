/*
 * Finds skeletons by name, parsing each from its resource on first use and handing out the same
 * shared data afterwards.
 */
#include "engine/anim/skeleton_library.h"

#include <map>
#include <optional>

#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"

namespace engine {
namespace {

// The transparent comparator std::less<> lets Find look up a string_view without building a
// string.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonLibrary::Find(std::string_view name,
                                                          std::string* error) {
    if (auto it = Cache().find(name); it != Cache().end()) return it->second;
    const std::string path = PathOf(name);
    std::optional<std::string> text = AssetBundle::LoadFromBundlesOrFile(path);
    if (!text) {
        if (error) *error = "skeleton '" + std::string(name) + "': no resource " + path;
        return nullptr;
    }
    SkeletonDataResult parsed = SkeletonData::Parse(*text);
    if (!parsed.Ok()) {
        if (error) *error = parsed.error;
        return nullptr;
    }
    // Only successes are stored, so a missing or damaged skeleton is loaded and parsed again on
    // the next Find.
    Cache()[std::string(name)] = parsed.data;
    return parsed.data;
}

// Replaces an entry of the same name; instances that already hold the old data keep it through
// their shared_ptr.
void SkeletonLibrary::Put(std::string name, std::shared_ptr<const SkeletonData> data) {
    Cache()[std::move(name)] = std::move(data);
}

// Drops only the cache's references, so data still in use lives on, and the next Find loads anew.
void SkeletonLibrary::Clear() {
    Cache().clear();
}

}  // namespace engine
