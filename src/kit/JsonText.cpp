#include "kit/JsonText.h"

#include <nlohmann/json.hpp>

#include "runtime/Error.h"

namespace kit {

namespace {

// Thrown from the parser's callback to stop at the first level too deep,
// before the rest of the text is read.
struct JsonTooDeep {};

template <class Json>
Json parseWithDepthLimit(std::string_view text, const std::string& source) {
  // The callback sees the number of open arrays and objects around the one
  // that starts, so the new one is level depth + 1.
  const auto refuseDeepNesting = [](int depth, typename Json::parse_event_t event, Json&) {
    const bool opens = event == Json::parse_event_t::array_start || event == Json::parse_event_t::object_start;
    if (opens && depth >= JSON_MAX_DEPTH) throw JsonTooDeep{};
    return true;
  };
  try {
    return Json::parse(text, refuseDeepNesting);
  } catch (const JsonTooDeep&) {
    runtime::throwText(source + " nests arrays and objects deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels");
  } catch (const nlohmann::json::exception& e) {
    runtime::throwText(source + " is not valid JSON: " + e.what());
  }
}

}  // namespace

nlohmann::json parseJsonText(std::string_view text, const std::string& source) {
  return parseWithDepthLimit<nlohmann::json>(text, source);
}

nlohmann::ordered_json parseOrderedJsonText(std::string_view text, const std::string& source) {
  return parseWithDepthLimit<nlohmann::ordered_json>(text, source);
}

}  // namespace kit
