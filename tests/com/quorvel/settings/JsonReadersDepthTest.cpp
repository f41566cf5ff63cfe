// Every reader of JSON the game has, fed a document nested far too deeply:
// a text error that names the file, no crash, and what the reader had
// before is kept; documents nested to the limit still read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/settings/Config.h"
#include "kit/JsonText.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/Error.h"
#include "support/TempFolder.h"

namespace {

using quorvel::settings::Config;

// `depth` arrays around a number.
std::string arraysDeep(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + "1" + std::string(static_cast<size_t>(depth), ']');
}

struct JsonReader {
  const char* name;
  // A document the reader accepts, holding `extra` one level down.
  std::function<std::string(const std::string& extra)> documentWith;
  // Reads the document as the reader's file.
  std::function<void(const std::string& text)> read;
  // Whether the ordinary content of the last document read arrived.
  std::function<bool()> holdsTheDocument;
  // The file its errors name.
  std::string file;
};

class JsonReadersDepthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Config::s;
    Config::resetStatics();
  }
  void TearDown() override { Config::s = saved_; }

  std::vector<JsonReader> readers() {
    const std::string manifest = (folder_.path() / "default.json").string();
    return {
        {"configuration", [](const std::string& extra) { return R"({"stageWidth": 800, "extra": )" + extra + "}"; },
         [](const std::string& text) { Config::loadFromString(text, false); },
         [] { return Config::s.stageWidth == 800; }, "config/game-config.json"},
        {"asset manifest",
         [](const std::string& extra) {
           return R"({"assets": [{"id": "notes", "path": "notes.txt", "type": "text"}], "extra": )" + extra + "}";
         },
         [this, manifest](const std::string& text) {
           std::ofstream(manifest, std::ios::binary) << text;
           library_ = kit::AssetLibrary::fromManifest(manifest, folder_.path().string() + "/");
         },
         [this] { return library_ && library_->exists("notes", "text"); }, manifest},
    };
  }

  testing_support::TempFolder folder_;
  kit::AssetLibraryPtr library_;

 private:
  quorvel::settings::ConfigValues saved_;
};

TEST_F(JsonReadersDepthTest, DocumentsNestedToTheLimitRead) {
  // The document's own object is the first level.
  for (const int depth : {3, kit::JSON_MAX_DEPTH - 1}) {
    for (const auto& reader : readers()) {
      library_.reset();
      Config::resetStatics();
      reader.read(reader.documentWith(arraysDeep(depth)));
      EXPECT_TRUE(reader.holdsTheDocument()) << reader.name << " at depth " << depth;
    }
  }
}

TEST_F(JsonReadersDepthTest, ADocumentNestedAHundredThousandDeepIsRefusedNamingTheFile) {
  for (const auto& reader : readers()) {
    reader.read(reader.documentWith("1"));
    try {
      reader.read(reader.documentWith(arraysDeep(100000)));
      ADD_FAILURE() << reader.name << " read a document nested 100,000 deep";
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText()) << reader.name;
      const std::string text = e.value().toString();
      EXPECT_NE(text.find(reader.file), std::string::npos) << reader.name << ": " << text;
      EXPECT_NE(text.find("deeper than " + std::to_string(kit::JSON_MAX_DEPTH) + " levels"), std::string::npos)
          << reader.name << ": " << text;
    }
    EXPECT_TRUE(reader.holdsTheDocument()) << reader.name << " lost what it had read before";
  }
}

}  // namespace
