/*
 * Sounds are built from plain data, loaded from files and started either directly or through the
 * engine's channels. An effect gets its audio in src from the constructor when its atlas is
 * active, and otherwise from loadGraphics; music leaves src empty until its first start. A start
 * without audio returns null and leaves a trace line, so the tests read captured traces as well as
 * return values. Instances started without a channel are stopped by hand, because the fixture's
 * teardown expects nothing to be playing.
 */
#include "com/quorvel/models/Sound.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "com/quorvel/models/SoundFixture.h"
#include "kit/media/AudioDevice.h"
#include "support/TraceCapture.h"

namespace {

using namespace quorvel::models;
using engine_testing::SoundFixture;
using runtime::Dynamic;

using SoundResourceTest = SoundFixture;

TEST_F(SoundResourceTest, AnyTypeTextLoadsTheOggFileWhenTheAtlasIsActive) {
  start();
  // Atlas 1 of the small game is active, atlas 2 is not.
  auto active = std::make_shared<Sound>(2, "Beep", false, true, -3, 80, "wav", 1);
  // The type text "wav" is replaced by "ogg", and the path is built from the id alone, not from
  // the name "Beep".
  EXPECT_EQ(active->ext, "ogg");
  EXPECT_EQ(active->effectPath(), "assets/sfx/sound-2.ogg");
  ASSERT_TRUE(active->src);
  EXPECT_EQ(Dynamic(active).get("panning"), Dynamic(-3.0));
  auto inactive = std::make_shared<Sound>(2, "Beep", false, false, 0, 100, "ogg", 2);
  EXPECT_FALSE(inactive->src);
  testing_support::TraceCapture traces;
  EXPECT_FALSE(inactive->play());
  EXPECT_EQ(traces.lines().back(), "Trying to play uninitialized sound: Beep - 2");
  // Loading by hand does not depend on the atlas, so the same object that refused to play a moment
  // ago can now start, here from 100 ms into the tone.
  inactive->loadGraphics();
  auto instance = inactive->play(5, 100);
  ASSERT_TRUE(instance);
  EXPECT_GE(instance->position(), 100);
  instance->stop();
}

TEST_F(SoundResourceTest, BrokenFilesAreTracedByNameAndPlayNothing) {
  auto engine = start();
  struct Case {
    int id;
    bool streaming;
    const char* file;
  };
  for (const Case& c : {Case{7, false, "assets/sfx/sound-7.ogg"}, Case{8, false, "assets/sfx/sound-8.ogg"},
                        Case{9, false, "assets/sfx/sound-9.ogg"}, Case{10, true, "assets/music/sound-10.ogg"},
                        Case{11, true, "assets/music/sound-11.ogg"}}) {
    // A fresh capture for each case keeps one file's messages from satisfying the check for the
    // next.
    testing_support::TraceCapture traces;
    auto s = sound(c.id, c.streaming);
    // For the two music cases this holds even with a good file, since music opens on its first
    // start. The null result of playSound below is what shows the failure.
    EXPECT_FALSE(s->src);
    const auto& channel = engine->channels[0];
    EXPECT_TRUE(channel->playSound(s).isNull()) << c.file;
    EXPECT_TRUE(channel->isFree());
    // A failed start leaves the channel untouched, so channel 0 can serve all the cases in turn.
    EXPECT_TRUE(channel->currentClip.isNull());
    EXPECT_TRUE(traces.contains(c.file)) << c.file;
    EXPECT_TRUE(
        traces.contains("Trying to play uninitialized sound: S" + std::to_string(c.id) + " - " + std::to_string(c.id)))
        << c.file;
  }
}

TEST_F(SoundResourceTest, UnloadStopsOnlyTheChannelsPlayingItsAudio) {
  auto engine = start();
  // a and b have the same id and file but are loaded separately. Unloading a must stop channel 0
  // alone, so channels are matched by the loaded audio and not by id or path.
  auto a = sound(2), b = sound(2), music = sound(3, true);
  engine->channels[0]->playSound(a);
  engine->channels[1]->playSound(b);
  engine->channels[2]->loopSound(music);
  a->unloadGraphics();
  EXPECT_FALSE(a->src);
  EXPECT_TRUE(engine->channels[0]->isFree());
  EXPECT_FALSE(engine->channels[1]->isFree());
  // Music ignores unloading: its stream stays open and playing.
  const auto stream = music->src;
  ASSERT_TRUE(stream);
  music->unloadGraphics();
  music->reloadGraphics(-1);
  EXPECT_EQ(music->src, stream);
  EXPECT_FALSE(engine->channels[2]->isFree());
}

TEST_F(SoundResourceTest, MusicOpensOnItsFirstStartAndStaysOpen) {
  start();
  auto music = sound(3, true);
  // The fixture's helper has already called loadGraphics, which opens nothing for streamed music.
  EXPECT_FALSE(music->src);
  auto first = music->loop();
  const auto stream = music->src;
  ASSERT_TRUE(first && stream);
  auto second = music->play();
  // A second start while the first is still playing shares the open stream and does not open
  // another.
  EXPECT_EQ(music->src, stream);
  first->stop();
  second->stop();
}

// Every sound the build makes for the game loads and plays on the device.
TEST_F(SoundResourceTest, EverySoundOfTheGameLoadsAndPlays) {
  start();
  // The fixture registered its generated files as "default"; they are dropped so that the game's
  // own library can take that name.
  kit::Assets::reset();
  const std::string game = std::string(HELIX_GAME_DIR) + "/";
  kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(game + "manifest/default.json", game));
  // Without a device the instances would be silent and the check in the loop would fail for each
  // file; this stops the test with the real cause.
  ASSERT_TRUE(kit::AudioDevice::available());
  int played = 0;
  testing_support::TraceCapture traces;
  for (const char* folder : {"sfx", "music"}) {
    for (const auto& entry : std::filesystem::directory_iterator(game + "assets/" + folder)) {
      const std::string file = entry.path().filename().string();
      // The first six characters are "sound-", and stoi stops at the dot: "sound-12.ogg" leaves
      // "12.ogg", which gives 12.
      const int id = std::stoi(file.substr(6));  // "sound-<id>.ogg"
      const bool streaming = std::string(folder) == "music";
      auto s = std::make_shared<Sound>(id, file, streaming, false, 0, 100, "ogg", -1);
      s->loadGraphics();
      auto instance = s->play();
      ASSERT_TRUE(instance) << file;
      EXPECT_FALSE(instance->silent()) << file;
      EXPECT_GT(s->src->length(), 0) << file;
      instance->stop();
      ++played;
    }
  }
  EXPECT_EQ(traces.lines(), std::vector<std::string>{});
  // Empty asset folders would pass the loop without checking anything, so a minimum number of
  // played files is required.
  EXPECT_GE(played, 5);
}

}  // namespace
