// The files the content tools install into the game folder: images decode at
// the sizes the content gives, fonts parse and point at existing pages, sounds
// decode, tile files match their scenes, and the manifest lists exactly the
// installed files.
#include "GameFolder.h"

#include <gtest/gtest.h>
// A decoder of its own, apart from the game's: the files are checked as any
// PNG reader sees them.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <vorbis/vorbisfile.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using toolstest::gameDir;
using toolstest::projectContent;

// When ok is set, rgba holds four bytes per pixel, row by row from the top; otherwise it stays
// empty.
struct Image {
    int width = 0, height = 0;
    bool ok = false;
    std::vector<unsigned char> rgba;
    // share of pixels in the rectangle that are not fully transparent
    double coverage(int x0, int y0, int w, int h) const {
        // The rectangle must lie inside the image and have an area, since neither is checked here.
        // Alpha is the fourth byte of a pixel: in an image 96 wide, pixel (10, 2) has its alpha at
        // (2 * 96 + 10) * 4 + 3 = 811.
        long seen = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) seen += rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] > 0;
        return static_cast<double>(seen) / (static_cast<double>(w) * h);
    }
};

Image decodePng(const std::string& relative) {
    Image img;
    int channels = 0;
    std::string path = gameDir() + "/" + relative;
    // The last argument asks for four channels whatever the file stores, which is what the
    // indexing in coverage relies on; channels receives the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    img.ok = data != nullptr;
    if (data) img.rgba.assign(data, data + static_cast<std::size_t>(img.width) * img.height * 4);
    stbi_image_free(data);
    return img;
}

TEST(GameFiles, EverySpriteSheetDecodesAtItsSheetSize) {
    for (const auto& s : projectContent().sprites)
        for (const auto& a : s.animations) {
            std::string file = "assets/graphics/1x/sprite-" + std::to_string(s.id) + "-" + std::to_string(a.id) + ".png";
            Image img = decodePng(file);
            ASSERT_TRUE(img.ok) << file;
            // Frames lie in a grid of across columns and down() rows: frames 48 wide with 2 across
            // need a sheet 96 wide.
            EXPECT_EQ(img.width, a.frameWidth * a.across) << file;
            EXPECT_EQ(img.height, a.frameHeight * a.down()) << file;
            // Blank art is meant to be empty. With a wrong width, already reported above, the cell
            // positions would no longer fit the image.
            if (a.art.value("painter", "") == "blank" || img.width != a.frameWidth * a.across) continue;
            // Frames fill the grid row by row: with 2 across, frame 3 is in column 1 of row 1. The
            // limit is a share of the cell, so a 48 by 48 cell (2304 pixels) needs at least 47
            // visible ones.
            for (int i = 0; i < a.numFrames; ++i)  // a frame drawn off its cell would be empty
                EXPECT_GT(img.coverage((i % a.across) * a.frameWidth, (i / a.across) * a.frameHeight, a.frameWidth, a.frameHeight), 0.02)
                    << file << " frame " << i << " is empty";
        }
}

TEST(GameFiles, EveryBackgroundFrameDecodesAtScreenSize) {
    for (const auto& b : projectContent().backgrounds)
        for (int k = 0; k < b.numFrames; ++k) {
            std::string file = "assets/graphics/1x/background-" + std::to_string(b.id) + "-" + std::to_string(k) + ".png";
            Image img = decodePng(file);
            ASSERT_TRUE(img.ok) << file;
            EXPECT_EQ(img.width, 1024) << file;
            EXPECT_EQ(img.height, 520) << file;
        }
}

// Checks one BMFont description the way the engine reads it.
void checkFont(const std::string& fnt) {
    // Adds the font's name to each failure below. A failed assertion leaves only this function, so
    // the caller still checks the remaining fonts.
    SCOPED_TRACE(fnt);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((gameDir() + "/" + fnt).c_str()));
    pugi::xml_node font = doc.child("font");
    ASSERT_TRUE(font);
    // Only the presence of the attribute counts; a value of 0 passes.
    EXPECT_TRUE(font.child("info").attribute("lspace")) << "the engine tells bitmap fonts by info.lspace";
    EXPECT_GT(font.child("common").attribute("lineHeight").as_int(), 0);
    pugi::xml_node page = font.child("pages").child("page");
    ASSERT_TRUE(page);
    // The page name is relative to the description's own folder, so that folder is put in front
    // before comparing and decoding.
    std::string pageFile = (fs::path(fnt).parent_path() / page.attribute("file").as_string()).string();
    // the engine loads the image beside the description, with the same name
    EXPECT_EQ(pageFile, fnt.substr(0, fnt.size() - 4) + ".png");
    Image img = decodePng(pageFile);
    ASSERT_TRUE(img.ok) << pageFile;
    EXPECT_EQ(img.width, font.child("common").attribute("scaleW").as_int());
    EXPECT_EQ(img.height, font.child("common").attribute("scaleH").as_int());
    std::set<int> codes;
    for (pugi::xml_node c : font.child("chars").children("char")) {
        int x = c.attribute("x").as_int(), y = c.attribute("y").as_int();
        int w = c.attribute("width").as_int(), h = c.attribute("height").as_int();
        // A glyph may touch the right or bottom edge of the page, and one without an area, such as
        // a space, passes too.
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= img.width && y + h <= img.height) << "glyph " << c.attribute("id").as_int();
        EXPECT_GT(c.attribute("xadvance").as_int(), 0);
        // the engine measures a font's height as the largest yoffset + height
        EXPECT_GE(c.attribute("yoffset").as_int(), 0);
        // The glyph's bottom must stay within the line: yoffset 10 and height 30 just fit a
        // lineHeight of 40.
        EXPECT_LE(c.attribute("yoffset").as_int() + h, font.child("common").attribute("lineHeight").as_int())
            << "glyph " << c.attribute("id").as_int();
        codes.insert(c.attribute("id").as_int());
    }
    // Printable ASCII must be complete; further glyphs are allowed.
    for (int code = 32; code <= 126; ++code) EXPECT_TRUE(codes.count(code)) << "glyph " << code;
}

TEST(GameFiles, EveryFontParsesAndPointsAtItsPage) {
    // This font is not in the content's font list, so it is checked by name.
    checkFont("assets/graphics/default-font.fnt");
    for (const auto& f : projectContent().fonts) checkFont("assets/graphics/1x/font-" + std::to_string(f.id) + ".fnt");
}

// The peak is the largest absolute sample of the first channel, where 1.0 is full scale.
struct Decoded {
    bool ok = false;
    double seconds = 0, peak = 0;
};

Decoded decodeOgg(const std::string& relative) {
    Decoded d;
    OggVorbis_File vf;
    std::string path = gameDir() + "/" + relative;
    // A failed open leaves nothing to clear, so returning early is enough; the result keeps ok
    // false.
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    long rate = ov_info(&vf, -1)->rate;
    float** pcm = nullptr;
    int section = 0;
    long total = 0;
    // Each call returns the number of samples per channel, at most 4096. Zero marks the end and a
    // negative value an error, and both stop the loop. The buffers behind pcm belong to the
    // decoder, so they are read before the next call.
    for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0;) {
        for (long i = 0; i < n; ++i) d.peak = std::max(d.peak, static_cast<double>(std::fabs(pcm[0][i])));
        total += n;
    }
    d.ok = total > 0;
    // The total counts samples per channel, so stereo needs no halving: 88200 samples at 44100 Hz
    // last 2 seconds.
    d.seconds = static_cast<double>(total) / rate;
    ov_clear(&vf);
    return d;
}

TEST(GameFiles, EverySoundDecodesAndIsAudible) {
    for (const auto& s : projectContent().sounds) {
        // The stream flag picks the folder and, below, the length limit: streamed music must run
        // over 8 seconds, an effect under 3.
        std::string file = std::string(s.stream ? "assets/music/" : "assets/sfx/") + "sound-" + std::to_string(s.id) + ".ogg";
        Decoded d = decodeOgg(file);
        ASSERT_TRUE(d.ok) << file;
        EXPECT_GT(d.peak, 0.05) << file << " is silent";
        if (s.stream) EXPECT_GT(d.seconds, 8.0) << file;
        else EXPECT_LT(d.seconds, 3.0) << file;
    }
}

// A file that can't be opened gives an empty vector, which the size check in the tile test then
// catches.
std::vector<unsigned char> readBytes(const std::string& relative) {
    std::ifstream in(gameDir() + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, highest first; at() throws on a file that is too short. The top byte is made
// unsigned before the shift because a value of 128 or more would not fit a signed int.
std::int32_t be32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(b.at(at)) << 24) | (b.at(at + 1) << 16) | (b.at(at + 2) << 8) | b.at(at + 3));
}
// The cast back to 16 bits restores the sign: FF FF becomes 65535 and then -1, the value the tile
// test looks for.
std::int16_t be16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::int16_t>((b.at(at) << 8) | b.at(at + 1));
}

// Reads a tile file as the scene loader does: `depth` sizes, then the records.
TEST(GameFiles, EveryTileFileHoldsOneEmptyLayerPerInteractiveLayer) {
    for (const auto& [id, scene] : projectContent().scenes) {
        std::string file = "assets/data/scene-" + std::to_string(id) + ".scn";
        SCOPED_TRACE(file);
        std::vector<unsigned char> b = readBytes(file);
        int depth = scene.depth();
        ASSERT_GE(b.size(), static_cast<std::size_t>(4 * depth));
        // The records start right after the table of sizes: with a depth of 3, at byte 12.
        std::size_t pos = 4 * static_cast<std::size_t>(depth);
        std::vector<int> layerIds;
        for (int i = 0; i < depth; ++i) {
            std::int32_t size = be32(b, 4 * static_cast<std::size_t>(i));
            // A record is 8 bytes, beginning with the layer id, followed by runs of 8 bytes each:
            // a size of 24 means 2 runs.
            int runs = (size - 8) / 8;
            layerIds.push_back(be32(b, pos));
            long cells = 0;
            for (int k = 0; k < runs; ++k) {
                std::size_t r = pos + 8 + 8 * static_cast<std::size_t>(k);
                EXPECT_EQ(be16(b, r + 2), -1) << "a tileset where no tiles are placed";
                cells += be16(b, r + 6);
            }
            // The run lengths must add up to the whole grid, counted in full tiles: a scene of 640
            // by 480 with 32-pixel tiles has 20 * 15 = 300 cells.
            EXPECT_EQ(cells, static_cast<long>(scene.width / scene.tileWidth) * (scene.height / scene.tileHeight));
            pos += 8 + 8 * static_cast<std::size_t>(runs);
        }
        // The records must end exactly where the file does, with no bytes left over.
        EXPECT_EQ(pos, b.size());
        std::vector<int> expected;
        for (const auto& l : scene.layers)
            if (l.isInteractive()) expected.push_back(l.id);
        // Compares the order as well as the ids.
        EXPECT_EQ(layerIds, expected);
    }
}

TEST(GameFiles, TheManifestListsExactlyTheInstalledAssets) {
    std::ifstream in(gameDir() + "/manifest/default.json");
    ASSERT_TRUE(in);
    content::Json manifest = content::Json::parse(in);
    EXPECT_EQ(manifest["libraries"]["default"]["rootPath"], "");
    std::set<std::string> listed;
    for (const auto& a : manifest["assets"]) {
        std::string path = a["path"];
        EXPECT_EQ(a["id"], path);
        EXPECT_TRUE(listed.insert(path).second) << path << " listed twice";
        std::string type = a["type"];
        // The order of the tests matters: music files end in .ogg too, so their folder is checked
        // before the extension.
        std::string expected = path.ends_with(".png")                ? "image"
                               : path.ends_with(".fnt")              ? "text"
                               : path.rfind("assets/music/", 0) == 0 ? "music"
                               : path.ends_with(".ogg")              ? "sound"
                                                                     : "binary";
        EXPECT_EQ(type, expected) << path;
    }
    std::set<std::string> installed;
    // Paths are taken relative to the game folder to match the manifest's form. The manifest
    // itself lies outside assets and is not counted.
    for (const auto& e : fs::recursive_directory_iterator(gameDir() + "/assets"))
        if (e.is_regular_file()) installed.insert(fs::relative(e.path(), gameDir()).string());
    // Equal sets rule out both a listed file that is absent and an installed file that is not
    // listed.
    EXPECT_EQ(listed, installed);
}

}  // namespace
