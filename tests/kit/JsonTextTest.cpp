// JSON text as the game's readers see it: any document up to the depth
// limit reads, one level more is refused before the parser goes on, and
// every refusal names its source.
#include "kit/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/ErrorText.h"

namespace {

using testing_support::errorOf;

// `depth` arrays around `inner`.
std::string arraysAround(int depth, const std::string& inner) {
  // For example, depth 2 around 7 gives [[7]].
  return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

// `depth` objects, each the value of key "k" of the one outside it.
std::string objectsAround(int depth, const std::string& inner) {
  std::string text;
  // Depth 2 around 7 gives {"k":{"k":7}}; the closing braces are added at the end.
  for (int i = 0; i < depth; ++i) text += "{\"k\":";
  return text + inner + std::string(static_cast<size_t>(depth), '}');
}

constexpr int LIMIT = kit::JSON_MAX_DEPTH;

TEST(JsonTextTest, DocumentsUpToTheDepthLimitRead) {
  // The mixed case splits the limit between the two kinds, so their sum stays within it. In the
  // string case the escaped quote must not end the string, or the braces after it would count as
  // nesting.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"arrays at the limit", arraysAround(LIMIT, "7")},
      {"objects at the limit", objectsAround(LIMIT, "7")},
      {"arrays and objects at the limit", arraysAround(LIMIT / 2, objectsAround(LIMIT / 2, "7"))},
      {"brackets inside a string do not nest", "[\"" + std::string(100000, '[') + "\\\"{{\"]"},
  };
  for (const auto& c : cases) {
    nlohmann::json json;
    EXPECT_EQ(errorOf([&] { json = kit::parseJsonText(c.text, "test.json"); }), "") << c.what;
    // Comparing with the library's own parse shows that the text was read correctly, not merely
    // accepted.
    EXPECT_EQ(json.dump(), nlohmann::json::parse(c.text).dump()) << c.what;
  }
}

TEST(JsonTextTest, NestingPastTheLimitIsATextErrorNamingTheSource) {
  // The unclosed arrays are also invalid JSON, yet must give the depth error, so the limit has to
  // act before the end of the text is reached.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"arrays one past the limit", arraysAround(LIMIT + 1, "7")},
      {"objects one past the limit", objectsAround(LIMIT + 1, "7")},
      {"a hundred thousand arrays", arraysAround(100000, "")},
      {"a hundred thousand unclosed arrays", std::string(100000, '[')},
      {"a hundred thousand objects in an array", "[" + objectsAround(100000, "null") + "]"},
  };
  const std::string expected =
      "config/deep.json nests arrays and objects deeper than " + std::to_string(LIMIT) + " levels";
  for (const auto& c : cases) {
    EXPECT_EQ(errorOf([&] { kit::parseJsonText(c.text, "config/deep.json"); }), expected) << c.what;
    // Both parse functions must refuse with the same words.
    EXPECT_EQ(errorOf([&] { kit::parseOrderedJsonText(c.text, "config/deep.json"); }), expected) << c.what;
  }
}

TEST(JsonTextTest, InvalidTextIsATextErrorNamingTheSource) {
  for (const char* bad : {"", "[1, 2", "{\"a\": }", "[1] trailing"}) {
    const std::string error = errorOf([&] { kit::parseOrderedJsonText(bad, "manifest/default.json"); });
    // Only the start of the message is fixed; what follows the colon may vary with the fault.
    EXPECT_EQ(error.rfind("manifest/default.json is not valid JSON: ", 0), 0u) << bad << ": " << error;
  }
}

TEST(JsonTextTest, OrderedDocumentsKeepTheKeysOfTheText) {
  // A plain nlohmann::json object sorts its keys, which would put alpha before zeta and b before
  // m.
  const auto json = kit::parseOrderedJsonText(R"({"zeta": 1, "alpha": [true, {"m": 2, "b": 3}]})", "order.json");
  EXPECT_EQ(json.dump(), R"({"zeta":1,"alpha":[true,{"m":2,"b":3}]})");
}

}  // namespace
