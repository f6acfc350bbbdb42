#include "engine/content/json_reader.h"

#include <cmath>

namespace engine {

const char* JsonReader::TypeName(const json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "bool";
    if (v.is_number_integer()) return "integer";
    if (v.is_number()) return "number";
    if (v.is_string()) return "string";
    if (v.is_array()) return "array";
    return "object";
}

void JsonReader::Fail(std::string_view field, std::string_view problem) {
    if (Failed()) return;
    m_error = m_prefix + ": ";
    for (const std::string& part : m_path) {
        m_error += part;
        m_error += ": ";
    }
    if (!field.empty()) {
        m_error += "field '";
        m_error += field;
        m_error += "': ";
    }
    m_error += problem;
}

void JsonReader::FailType(std::string_view field, std::string_view expected, const json& got) {
    Fail(field, std::string("expected ") + std::string(expected) + ", got " + TypeName(got));
}

const JsonReader::json* JsonReader::Member(const json& obj, const char* key, Need need) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (need == Need::Required) Fail(key, "missing");
        return nullptr;
    }
    return &*it;
}

std::int64_t JsonReader::Integer(const json& obj, const char* key, std::int64_t fallback, Need need,
                                 std::int64_t lo, std::int64_t hi) {
    const json* v = Member(obj, key, need);
    if (!v) return fallback;
    if (!v->is_number_integer()) {
        FailType(key, "an integer", *v);
        return fallback;
    }
    std::int64_t n = 0;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(key, "out of range");
            return fallback;
        }
        n = static_cast<std::int64_t>(u);
    } else {
        n = v->get<std::int64_t>();
    }
    if (n < lo || n > hi) {
        Fail(key, "out of range (" + std::to_string(n) + ")");
        return fallback;
    }
    return n;
}

double JsonReader::Number(const json& obj, const char* key, double fallback, Need need,
                          double limit) {
    const json* v = Member(obj, key, need);
    if (!v) return fallback;
    if (!v->is_number()) {
        FailType(key, "a number", *v);
        return fallback;
    }
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit) {
        Fail(key, "not a usable number");
        return fallback;
    }
    return d;
}

bool JsonReader::Bool(const json& obj, const char* key, bool fallback, Need need) {
    const json* v = Member(obj, key, need);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        FailType(key, "a bool", *v);
        return fallback;
    }
    return v->get<bool>();
}

std::string JsonReader::String(const json& obj, const char* key, std::string_view fallback,
                               Need need) {
    const json* v = Member(obj, key, need);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        FailType(key, "a string", *v);
        return std::string(fallback);
    }
    return v->get<std::string>();
}

const JsonReader::json* JsonReader::Array(const json& obj, const char* key, Need need) {
    const json* v = Member(obj, key, need);
    if (v && !v->is_array()) {
        FailType(key, "an array", *v);
        return nullptr;
    }
    return v;
}

const JsonReader::json* JsonReader::Object(const json& obj, const char* key, Need need) {
    const json* v = Member(obj, key, need);
    if (v && !v->is_object()) {
        FailType(key, "an object", *v);
        return nullptr;
    }
    return v;
}

}  // namespace engine
