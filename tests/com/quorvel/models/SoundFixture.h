// An engine over the small written game, with an asset library "default"
// of generated sound files under a temporary folder: effects 1 (30 ms),
// 2 (1 s), 4 (60 ms), music 3 (50 ms); broken effects 7 (missing), 8 (text),
// 9 (cut short), broken music 10 (cut short) and 11 (not listed).
#pragma once

#include <fstream>

#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/media/AudioDevice.h"
#include "kit/media/SoundChannel.h"
#include "runtime/Class.h"
#include "support/AudioPolling.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"

namespace engine_testing {

class SoundFixture : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Sounds reach the engine's channels by name.
    runtime::registerClasses<quorvel::engine::Engine>();
    quorvel::models::SoundChannel::resetStatics();
    const auto root = folder.path();
    testing_support::writeTone(root / "assets/sfx/sound-1.ogg", 0.03);
    testing_support::writeTone(root / "assets/sfx/sound-2.ogg", 1.0);
    testing_support::writeTone(root / "assets/sfx/sound-4.ogg", 0.06);
    testing_support::writeTone(root / "assets/music/sound-3.ogg", 0.05);
    testing_support::writeText(root / "assets/sfx/sound-8.ogg", "no sound here");
    testing_support::writeTruncatedTone(root / "assets/sfx/sound-9.ogg", 0.5, 0.5);
    testing_support::writeTruncatedTone(root / "assets/music/sound-10.ogg", 0.5, 0.5);
    std::ofstream(root / "manifest.json") << R"({"assets": [
      {"path": "assets/sfx/sound-1.ogg", "type": "sound"}, {"path": "assets/sfx/sound-2.ogg", "type": "sound"},
      {"path": "assets/sfx/sound-4.ogg", "type": "sound"}, {"path": "assets/music/sound-3.ogg", "type": "music"},
      {"path": "assets/sfx/sound-7.ogg", "type": "sound"}, {"path": "assets/sfx/sound-8.ogg", "type": "sound"},
      {"path": "assets/sfx/sound-9.ogg", "type": "sound"}, {"path": "assets/music/sound-10.ogg", "type": "music"}]})";
    kit::Assets::registerLibrary(
        "default", kit::AssetLibrary::fromManifest((root / "manifest.json").string(), root.string() + "/"));
    // Sounds play on a device whose opening has settled, as the game's
    // first frames leave it.
    testing_support::awaitAudioDevice();
  }
  void TearDown() override {
    EngineTest::TearDown();  // the engine's reset stops its channels
    EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
    kit::Assets::reset();
    quorvel::models::SoundChannel::resetStatics();
  }
  // A sound of the data, not in any atlas: effects are loaded by hand.
  static std::shared_ptr<quorvel::models::Sound> sound(int id, bool streaming = false) {
    auto s =
        std::make_shared<quorvel::models::Sound>(id, "S" + std::to_string(id), streaming, false, 0, 100, "ogg", -1);
    s->loadGraphics();
    return s;
  }
  static kit::SoundChannelPtr instanceOf(const quorvel::models::SoundChannelPtr& ch) {
    return ch->currentSound.as<kit::SoundChannel>();
  }
  // A listener list that counts its calls.
  runtime::Dynamic counter(int& count) {
    return listOf([&count](runtime::Args) { ++count; });
  }

  testing_support::TempFolder folder;
};

}  // namespace engine_testing
