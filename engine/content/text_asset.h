#pragma once
// A text resource named in content ({"m_storeConfig": "catalogue/store.json"}); the text is
// read when the field is set, and a missing resource is an error of the content.

#include <string>

#include "engine/content/field_reader.h"
#include "engine/content/resources.h"

namespace engine {

struct TextAsset {
    std::string path;
    std::string text;
};

template <>
struct FieldReader<TextAsset> {
    static bool Read(const nlohmann::json& v, TextAsset& out, const FieldContext&, std::string* e) {
        if (!v.is_string()) return *e = "expected a resource path", false;
        // The path stays even when the resource is missing, so its user can name it.
        out.path = v.get<std::string>();
        auto text = Resources::LoadText(out.path);
        if (!text) return *e = "no resource '" + out.path + "'", false;
        out.text = std::move(*text);
        return true;
    }
};

}  // namespace engine
