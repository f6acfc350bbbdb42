#include "engine/content/asset_bundle.h"
#include "engine/content/resources.h"

#include <cstring>

namespace engine {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'B', 'U', 'N', 'D', 'L', 'E'};

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutString(std::vector<uint8_t>& out, std::string_view s) {
    PutU32(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

struct Reader {
    std::span<const uint8_t> data;
    size_t pos = 0;
    bool U32(uint32_t& v) {
        if (data.size() - pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(data[pos + i]) << (8 * i);
        pos += 4;
        return true;
    }
    bool String(std::string& s) {
        uint32_t n = 0;
        if (!U32(n) || data.size() - pos < n) return false;
        s.assign(reinterpret_cast<const char*>(data.data() + pos), n);
        pos += n;
        return true;
    }
};

std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
    static std::vector<std::shared_ptr<AssetBundle>> v;
    return v;
}

}  // namespace

std::vector<uint8_t> AssetBundle::Write(const AssetBundleDef& def) {
    std::vector<uint8_t> out(kMagic, kMagic + 8);
    PutU32(out, 1);
    PutU32(out, def.sceneBundle ? 1u : 0u);
    PutU32(out, static_cast<uint32_t>(def.scenePaths.size()));
    for (auto& p : def.scenePaths)
        PutString(out, p);
    PutU32(out, static_cast<uint32_t>(def.assets.size()));
    for (auto& [name, data] : def.assets) {
        PutString(out, name);
        PutString(out, data);
    }
    return out;
}

std::shared_ptr<AssetBundle> AssetBundle::Parse(std::span<const uint8_t> bytes,
                                                std::string* error) {
    auto fail = [error](const char* why) -> std::shared_ptr<AssetBundle> {
        if (error) *error = why;
        return nullptr;
    };
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0)
        return fail("not a content bundle (bad magic)");
    Reader r{bytes, 8};
    uint32_t version = 0, flags = 0, scenes = 0, assets = 0;
    if (!r.U32(version) || version != 1) return fail("unsupported bundle version");
    if (!r.U32(flags) || !r.U32(scenes)) return fail("truncated bundle header");
    auto bundle = std::make_shared<AssetBundle>();
    bundle->m_sceneBundle = (flags & 1u) != 0;
    if (scenes > bytes.size()) return fail("corrupt scene count");
    for (uint32_t i = 0; i < scenes; ++i) {
        std::string path;
        if (!r.String(path)) return fail("truncated scene list");
        bundle->m_scenePaths.push_back(std::move(path));
    }
    if (!r.U32(assets) || assets > bytes.size()) return fail("corrupt asset count");
    for (uint32_t i = 0; i < assets; ++i) {
        std::string name, data;
        if (!r.String(name) || !r.String(data)) return fail("truncated asset");
        bundle->m_assets[std::move(name)] = std::move(data);
    }
    if (r.pos != bytes.size()) return fail("trailing bytes after the last asset");
    for (auto& p : bundle->m_scenePaths)
        if (!bundle->m_assets.count(p)) return fail("a listed scene has no asset");
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes,
                                                         std::string* error) {
    auto b = Parse(bytes, error);
    if (b) Loaded().push_back(b);
    return b;
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
    TaskSource<std::shared_ptr<AssetBundle>> source;
    MainThreadQueue::Post([source, bytes = std::move(bytes)]() mutable {
        std::string error;
        auto b = LoadFromMemory(bytes, &error);
        if (b)
            source.SetResult(std::move(b));
        else
            source.SetError(error);
    });
    return source.task();
}

const std::vector<std::shared_ptr<AssetBundle>>& AssetBundle::loaded() {
    return Loaded();
}
void AssetBundle::UnloadAll() {
    Loaded().clear();
}

const std::string* AssetBundle::LoadAsset(std::string_view name) const {
    auto it = m_assets.find(std::string(name));
    return it == m_assets.end() ? nullptr : &it->second;
}

std::vector<std::string> AssetBundle::assetNames() const {
    std::vector<std::string> out;
    for (auto& [n, d] : m_assets)
        out.push_back(n);
    return out;
}

std::string AssetBundle::SceneNameFromPath(std::string_view path) {
    size_t slash = path.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
}

const std::string* AssetBundle::FindSceneByName(std::string_view sceneName) const {
    for (auto& p : m_scenePaths)
        if (SceneNameFromPath(p) == sceneName) return LoadAsset(p);
    return nullptr;
}

std::optional<std::string> AssetBundle::LoadFromBundlesOrFile(std::string_view path) {
    for (auto& bundle : loaded())
        if (const std::string* asset = bundle->LoadAsset(path)) return *asset;
    return Resources::LoadText(path);
}

}  // namespace engine
