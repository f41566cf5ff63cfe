// The one way the game reads JSON text (the configuration, the asset
// manifest): parsed with a bound on how deeply arrays and objects nest, and
// every failure a text error that names the source.
//
// The parser itself copes with any depth, but what the readers do next —
// turning the document into dynamic values, printing or copying those — goes
// one call deeper per level, so a document nested a hundred thousand deep
// would run out of stack. Real documents nest a handful of levels.
//
// Depends on: nlohmann/json, the runtime's errors. Does not: read files (the
// caller hands over the text and the name to report).
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace kit {

// The deepest nesting of arrays and objects accepted; a top-level array is
// one level. Far above any file the game ships, far below the depth at which
// a recursive walk of the result needs more stack than a thread has (even
// with the sanitizers' larger frames).
inline constexpr int JSON_MAX_DEPTH = 512;

// The document in `text`. A text error "<source> is not valid JSON: <why>",
// or "<source> nests arrays and objects deeper than 512 levels", when it
// cannot be read; `source` names the file or the place the text came from.
nlohmann::json parseJsonText(std::string_view text, const std::string& source);
// The same, with objects keeping their keys in the order of the text.
nlohmann::ordered_json parseOrderedJsonText(std::string_view text, const std::string& source);

}  // namespace kit
