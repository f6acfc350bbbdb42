#pragma once
// JsonReader: typed reads of a JSON document's members that keep the first error together with
// the place it happened ("PREFIX: bone #2: field 'x': expected a number, got string"). After an
// error every getter keeps returning its fallback, so a parser can run to the end of a scope
// without checking each field; check Failed() where going on would waste work. Shared by the
// content loaders (Tiled maps, skeletons).

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class Need { Optional, Required };

class JsonReader {
  public:
    using json = nlohmann::json;

    class Scope {
      public:
        explicit Scope(JsonReader& reader) : m_reader(reader) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() { m_reader.m_path.pop_back(); }

      private:
        JsonReader& m_reader;
    };

    // `prefix` starts every error ("tiled map").
    explicit JsonReader(std::string prefix) : m_prefix(std::move(prefix)) {}
    void SetPrefix(std::string prefix) { m_prefix = std::move(prefix); }

    // Names a nested place for errors until the returned scope ends.
    [[nodiscard]] Scope Enter(std::string label) {
        m_path.push_back(std::move(label));
        return Scope(*this);
    }

    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

    void Fail(std::string_view field, std::string_view problem);
    void FailType(std::string_view field, std::string_view expected, const json& got);

    // The member or nullptr; a missing required member is an error.
    const json* Member(const json& obj, const char* key, Need need);
    std::int64_t Integer(const json& obj, const char* key, std::int64_t fallback, Need need,
                         std::int64_t lo = std::numeric_limits<int>::min(),
                         std::int64_t hi = std::numeric_limits<int>::max());
    int Int(const json& obj, const char* key, int fallback, Need need, int lo = 0,
            int hi = std::numeric_limits<int>::max()) {
        return static_cast<int>(Integer(obj, key, fallback, need, lo, hi));
    }
    // Finite and within ±`limit`.
    double Number(const json& obj, const char* key, double fallback, Need need,
                  double limit = std::numeric_limits<double>::max());
    bool Bool(const json& obj, const char* key, bool fallback, Need need);
    std::string String(const json& obj, const char* key, std::string_view fallback, Need need);
    const json* Array(const json& obj, const char* key, Need need);
    const json* Object(const json& obj, const char* key, Need need);

    static const char* TypeName(const json& v);

  private:
    std::string m_prefix;
    std::vector<std::string> m_path;
    std::string m_error;
};

}  // namespace engine
