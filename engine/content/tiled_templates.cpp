/*
 * Rewrites a map's JSON in place, so that objects placed from a template become whole objects.
 * Expand hands the top-level layer array to an Expander, which goes down through nested layers and
 * merges a copy of the template's object with the keys of the placed one. Parsed templates are
 * cached by path for that one call, so many copies cost one load. The first failure writes its
 * message through Fail, and the false result travels back up and ends the walk.
 */
#include "engine/content/tiled_templates.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/content/parse_json.h"
#include "engine/core/file_io.h"

namespace engine {
namespace {

using json = nlohmann::json;

class Expander {
  public:
    Expander(const TiledTemplateLoader& load, std::string* error) : m_load(load), m_error(error) {}

    bool Layers(json& layers, int depth) {
        if (!layers.is_array()) return true;  // the map reader reports the shape
        // Bounds the recursion. Layers nested deeper stay as they are and count as success.
        if (depth > kMaxJsonDepth) return true;
        for (json& layer : layers) {
            if (!layer.is_object()) continue;
            if (auto it = layer.find("layers"); it != layer.end() && !Layers(*it, depth + 1))
                return false;
            auto objects = layer.find("objects");
            if (objects == layer.end() || !objects->is_array()) continue;
            for (json& object : *objects)
                if (object.is_object() && object.contains("template") && !Object(object))
                    return false;
        }
        return true;
    }

  private:
    // Merges one placed object with its template. For example, a template with width 16 and height
    // 16 and a copy with id 12, x 64 and width 32 give id 12, x 64, width 32, height 16.
    bool Object(json& instance) {
        std::string label = "object";
        if (auto id = instance.find("id"); id != instance.end() && id->is_number_integer())
            label += " " + std::to_string(id->get<long long>());
        if (auto name = instance.find("name");
            name != instance.end() && name->is_string() && !name->get<std::string>().empty())
            label += " '" + name->get<std::string>() + "'";
        const json& ref = instance["template"];
        if (!ref.is_string()) return Fail(label + ": \"template\" is not a file name");
        const std::string path = ref.get<std::string>();
        const json* object = Template(path, label);
        if (!object) return false;
        // A deep copy, because the cached template must stay unchanged for the next object that
        // uses it.
        json whole = *object;
        // A copy given a class of its own keeps it whichever key the template used.
        if (instance.contains("type") || instance.contains("class")) {
            // Both keys go: with "type" in the template and "class" in the copy, the merged object
            // would otherwise carry two classes.
            whole.erase("type");
            whole.erase("class");
        }
        for (auto& [key, value] : instance.items()) {
            if (key == "template") continue;
            if (key == "properties" && value.is_array() && whole.contains("properties") &&
                whole["properties"].is_array()) {
                // Template order is kept and new names go at the end: template [value 1, speed 2]
                // with copy [speed 5, glow 3] gives [value 1, speed 5, glow 3].
                json merged = whole["properties"];
                for (const json& p : value) {
                    bool replaced = false;
                    for (json& q : merged)
                        if (q.is_object() && p.is_object() &&
                            q.value("name", "") == p.value("name", "")) {
                            q = p;
                            replaced = true;
                        }
                    if (!replaced) merged.push_back(p);
                }
                whole["properties"] = std::move(merged);
                continue;
            }
            whole[key] = value;
        }
        // Must come last, since `ref` and the loop above read from the object being replaced.
        instance = std::move(whole);
        return true;
    }

    const json* Template(const std::string& path, const std::string& label) {
        if (auto it = m_cache.find(path); it != m_cache.end()) return &it->second;
        const std::string where = label + ": template '" + path + "'";
        // Tested before the loader, so an XML template gets this message even when no loader was
        // given. The match is case-sensitive.
        if (path.size() >= 3 && path.compare(path.size() - 3, 3, ".tx") == 0) {
            Fail(where + " is in Tiled's XML format; save templates as JSON (.tj)");
            return nullptr;
        }
        if (!m_load) {
            Fail(where + ": templates are only read for maps on disk");
            return nullptr;
        }
        std::string readError;
        std::optional<std::string> text = m_load(path, &readError);
        if (!text) {
            Fail(where + ": " + (readError.empty() ? "cannot be read" : readError));
            return nullptr;
        }
        std::string parseError;
        json doc = ParseJson(*text, &parseError);
        if (doc.is_discarded()) {
            Fail(where + ": " + parseError);
            return nullptr;
        }
        if (!doc.is_object() || doc.value("type", "") != "template" || !doc.contains("object") ||
            !doc["object"].is_object()) {
            Fail(where + ": not a Tiled template (needs \"type\": \"template\" and \"object\")");
            return nullptr;
        }
        json object = std::move(doc["object"]);
        // The template's id must not reach the map: ids identify single objects, and the copy
        // brings its own.
        object.erase("id");
        // std::map never moves its elements on insertion, so the returned pointer stays valid as
        // more templates are cached.
        return &m_cache.emplace(path, std::move(object)).first->second;
    }

    // Returns false so that callers can report and leave in one statement. A null error pointer
    // drops the message.
    bool Fail(std::string message) {
        if (m_error) *m_error = std::move(message);
        return false;
    }

    // Held by reference, so the loader must outlive the Expander; Expand keeps it to a local.
    const TiledTemplateLoader& m_load;
    std::string* m_error;
    std::map<std::string, json> m_cache;
};

}  // namespace

// The folder is stored inside the returned function, which can therefore outlive the caller's
// path.
TiledTemplateLoader TiledTemplates::FilesIn(std::filesystem::path dir) {
    return [dir = std::move(dir)](const std::string& name,
                                  std::string* error) -> std::optional<std::string> {
        std::string body, why;
        if (!ReadSmallFile(dir / name, body, why)) {
            if (error) *error = why;
            return std::nullopt;
        }
        return body;
    };
}

bool TiledTemplates::Expand(json& map, const TiledTemplateLoader& load, std::string* error) {
    if (!map.is_object()) return true;
    auto layers = map.find("layers");
    if (layers == map.end()) return true;
    Expander expander(load, error);
    return expander.Layers(*layers, 0);
}

}  // namespace engine
