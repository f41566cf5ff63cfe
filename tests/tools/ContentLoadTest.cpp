// Reading content files: a malformed field is reported with its file and
// path instead of being ignored or crashing the tool.
#include "GameFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// A copy of the project's content in a temporary folder, removed afterwards.
class ContentCopy {
public:
    // Each instance works in a folder of its own. The random number in the name keeps tests
    // running at the same time apart, and edits never reach the project's content.
    ContentCopy() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("helix-content-" + std::to_string(rd()));
        fs::copy(toolstest::contentDir(), dir_, fs::copy_options::recursive);
    }
    // The error_code overload reports failure through ec instead of throwing; an exception leaving
    // a destructor would end the test program.
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir() const { return dir_.string(); }
    // Changes the first occurrence of from only; later matches in the file keep their values. Text
    // that isn't found fails the test, so a case can't go stale unnoticed when the content is
    // edited. The assertion returns from this function only: the caller carries on with the file
    // unchanged.
    void replace(const std::string& file, const std::string& from, const std::string& to) {
        fs::path p = dir_ / file;
        std::ifstream in(p);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of this statement, so the new text is written out
        // before the loader opens the file.
        std::ofstream(p) << text;
    }

private:
    fs::path dir_;
};

// An empty result means the content loaded. Only ContentError is caught; another exception passes
// through and fails the test.
std::string loadProblems(const std::string& dir) {
    try {
        content::loadContent(dir);
    } catch (const content::ContentError& e) {
        return e.what();
    }
    return "";
}

TEST(ContentLoad, ReadsTheGameContent) {
    const content::Content& c = toolstest::projectContent();
    EXPECT_EQ(c.scenes.size(), c.sceneList.size());
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_NE(c.actorType(79), nullptr);
    const content::Sprite* s = c.sprite(c.actorType(79)->sprite);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->animation("CutG"), nullptr);
    // integer and float game attributes keep their kinds
    EXPECT_TRUE(c.game.gameAttributes["Lives"].is_number_integer());
    EXPECT_TRUE(c.game.gameAttributes["Win"].is_boolean());
}

// The from text must occur in the file exactly, spacing included. The expected text is matched as
// a part of the message, so it may leave out the file name or the ending.
struct MalformedCase {
    const char* file;
    const char* from;
    const char* to;
    const char* expected;
};

TEST(ContentLoad, NamesTheFileAndFieldOfEachMalformedValue) {
    // A mistake can surface in another field: numFrames raised to 3 is reported at durations,
    // whose list no longer matches.
    const std::vector<MalformedCase> cases = {
        {"sprites.json", "\"frameWidth\": 48", "\"frameWidht\": 48", "sprites.json: [0].animations[0].frameWidht: unknown field"},
        {"sprites.json", "\"across\": 2", "\"across\": \"2\"", "sprites.json: [0].animations[0].across: expected a whole number"},
        {"sprites.json", "\"numFrames\": 2", "\"numFrames\": 3", "[0].animations[0].durations: needs one duration per frame (3)"},
        {"fonts.json", "\"color\": \"#FFFFFF\"", "\"color\": \"white\"", "fonts.json: default.color: expected a colour written #RRGGBB"},
        {"fonts.json", "\"face\": \"DejaVuSans.ttf\"", "\"face\": \"../../etc/passwd\"", "default.face: must be a file name of the DejaVu folder"},
        {"sounds.json", "\"type\": \"ogg\"", "\"type\": \"mp3\"", "sounds.json: [0].type: every sound is an Ogg Vorbis file"},
        {"scenes/scene-9.json", "\"record\": \"VrkInteractiveLayer\"", "\"record\": \"VrkLayr\"", "scenes/scene-9.json: layers[1].record: must be"},
        {"scenes/scene-9.json", "\"id\": 9,", "\"id\": 90,", "scenes/scene-9.json: id: the file of scene 90 must be named scene-90.json"},
        {"game.json", "\"shapes\": [],", "\"shapes\": {},", "game.json: shapes: expected a list"},
        {"behaviors.json", "\"type\": \"actor\"", "\"type\": \"sprite\"", "behaviors.json: [0].type: must be \"actor\" or \"scene\""},
        {"actortypes.json", "\"bodyType\": 2", "\"bodyType\": 7", "actortypes.json: [0].bodyType: out of range (0 to 2)"},
        {"scenes.json", "[", "{", "scenes.json: not valid JSON"},
    };
    for (const auto& tc : cases) {
        // A fresh copy for each case keeps the edits from adding up, so the loader meets one
        // mistake at a time.
        ContentCopy copy;
        copy.replace(tc.file, tc.from, tc.to);
        EXPECT_THAT(loadProblems(copy.dir()), HasSubstr(tc.expected)) << tc.file << ": " << tc.to;
    }
}

TEST(ContentLoad, AMissingFileIsNamed) {
    ContentCopy copy;
    fs::remove(fs::path(copy.dir()) / "sounds.json");
    EXPECT_THAT(loadProblems(copy.dir()), HasSubstr("sounds.json: cannot be opened"));
}

}  // namespace
