/*
 * Drives the sound player through its public calls and watches the result on one of two backends.
 * Headless tests use the silent backend, whose list of plays holds a plain name for a sound and a
 * "music:" prefix for music. The DummyDriverTest cases install a player over the real mixer
 * instead, opened on SDL's dummy driver. Completion callbacks follow engine time, so tests move it
 * on with TickSeconds rather than wait.
 */
#include "engine/audio/sound_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/mixer_sound_backend.h"
#include "engine/audio/null_sound_backend.h"
#include "engine/audio/sound_bank.h"
#include "support/engine_test.h"

namespace {

using engine::NullSoundBackend;
using engine::SoundPlayer;
using testing_support::EngineTest;
using testing_support::TempDir;

class SoundPlayerTest : public EngineTest {
 protected:
  SoundPlayer& player() { return engine->Get<SoundPlayer>(); }
  // The cast throws std::bad_cast when another backend is installed, so null() and Count() are not
  // for DummyDriverTest, although it inherits them.
  NullSoundBackend& null() { return dynamic_cast<NullSoundBackend&>(player().backend()); }
  int Count(const std::string& play) {
    int n = 0;
    // Compares the whole entry, so "hit_brick" does not count "hit_brick#1".
    for (const auto& p : null().plays()) n += p == play;
    return n;
  }
};

TEST_F(SoundPlayerTest, HeadlessUsesTheSilentBackend) {
  EXPECT_FALSE(player().isAudible());
  player().PlaySound("click");
  EXPECT_EQ(null().plays(), std::vector<std::string>{"click"});
}

TEST_F(SoundPlayerTest, MusicSwitch) {
  player().PlayMusic("bgm_home");
  player().PlayMusic("bgm_home");  // the level screen re-opens: the music keeps playing
  EXPECT_EQ(Count("music:bgm_home"), 1);
  EXPECT_TRUE(player().isMusicPlaying());

  player().SetMusicOn(false);
  EXPECT_FALSE(player().isMusicPlaying());
  EXPECT_EQ(null().music(), "");
  player().PlayMusic("bgm_gameplay");  // remembered, not played
  EXPECT_EQ(Count("music:bgm_gameplay"), 0);
  player().SetMusicOn(true);
  EXPECT_EQ(null().music(), "bgm_gameplay");

  // Stopping forgets the track, while switching music off remembers it: turning the switch off and
  // on after a stop must not bring anything back.
  player().StopMusic();
  player().SetMusicOn(false);
  player().SetMusicOn(true);
  EXPECT_FALSE(player().isMusicPlaying());
  EXPECT_EQ(player().currentMusic(), "");
}

TEST_F(SoundPlayerTest, SoundSwitchSilencesButCallbacksStillRun) {
  player().SetSoundOn(false);
  int done = 0;
  player().PlaySound("hit_brick", [&] { ++done; });
  EXPECT_TRUE(null().plays().empty());
  // The callback is due after the sound's full length even though nothing was played; 0.05 s is
  // added so the check does not sit on the boundary.
  engine->TickSeconds(player().LengthOf("hit_brick") + 0.05);
  EXPECT_EQ(done, 1);
  player().SetSoundOn(true);
  player().PlaySound("hit_brick");
  EXPECT_EQ(null().plays().size(), 1u);
}

TEST_F(SoundPlayerTest, MissingNameLogsOnceAndCompletes) {
  int done = 0;
  player().PlaySound("no_such_sound", [&] { ++done; });
  player().PlaySound("no_such_sound", [&] { ++done; });
  player().PlayMusic("no_such_music");
  // A missing sound has no length to wait for, so one tick is enough for both callbacks.
  engine->Tick();
  EXPECT_EQ(done, 2);
  int lines = 0;
  for (const auto& l : logLines) lines += l.find("no_such_sound") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_FALSE(player().isMusicPlaying());
  EXPECT_EQ(player().SourceOf("no_such_sound"), SoundPlayer::Source::Missing);
}

TEST_F(SoundPlayerTest, CallbackMayPlayTheNextSound) {
  std::vector<std::string> order;
  player().PlaySound("click", [&] {
    order.push_back("click done");
    player().PlaySound("get_star", [&] { order.push_back("star done"); });
  });
  // Only the first sound is over here. get_star starts inside this callback, so its own end needs
  // another stretch of time.
  engine->TickSeconds(player().LengthOf("click") + 0.05);
  EXPECT_EQ(order, std::vector<std::string>{"click done"});
  engine->TickSeconds(player().LengthOf("get_star") + 0.05);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(order, (std::vector<std::string>{"click done", "star done"}));
}

TEST_F(SoundPlayerTest, BrickHitsClimbWithinAVolley) {
  // Hits 0.1 s apart belong to one volley. Play 0 is the plain sound, plays 1 to 7 take #1 to #7,
  // and plays 8 and 9 stay at #7.
  for (int i = 0; i < 10; ++i) {
    player().PlaySound("hit_brick");
    engine->TickSeconds(0.1);
  }
  engine->TickSeconds(1.0);  // the volley is over
  player().PlaySound("hit_brick");
  const auto& p = null().plays();
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p[0], "hit_brick");
  EXPECT_EQ(p[1], "hit_brick#1");
  EXPECT_EQ(p[7], "hit_brick#7");
  EXPECT_EQ(p[9], "hit_brick#7");  // capped
  EXPECT_EQ(p[10], "hit_brick");
  EXPECT_TRUE(null().Has("hit_brick#7"));
}

// A mono 16-bit WAV of `seconds` of a square wave at 8 kHz.
void WriteWav(const std::filesystem::path& path, float seconds) {
  const int rate = 8000;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  // Writes the bytes in the machine's own order, which matches WAV only on a little-endian
  // machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the samples.
  // For 0.25 s there are 2000 frames of 2 bytes, so it is 4036.
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  // The format block is 16 bytes long: PCM, one channel, the rate, bytes per second (16000), bytes
  // per frame and bits per sample, in that order.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  // 20 frames high and 20 low make a period of 40, which is 200 Hz at this rate. The cast stores
  // -8000 as its two's complement, 57536.
  for (std::uint32_t i = 0; i < frames; ++i)
    u16(i % 40 < 20 ? 8000 : static_cast<std::uint16_t>(-8000));
}

class SoundOverrideTest : public SoundPlayerTest {
 protected:
  engine::EngineOptions MakeOptions() override {
    auto options = SoundPlayerTest::MakeOptions();
    std::filesystem::create_directories(assets.path() / "sounds");
    WriteWav(assets.path() / "sounds" / "click.wav", 0.25f);
    // The content is no valid OGG on purpose: the file exists but cannot be decoded, and the two
    // backends treat that differently.
    std::ofstream(assets.path() / "sounds" / "bomb.ogg") << "not really an ogg file";
    options.assetsDir = assets.path();
    return options;
  }
  TempDir assets;
};

TEST_F(SoundOverrideTest, FilesReplaceSynthesizedSounds) {
  EXPECT_EQ(player().SourceOf("click"), SoundPlayer::Source::File);
  EXPECT_NEAR(player().LengthOf("click"), 0.25f, 0.01f);
  EXPECT_EQ(player().SourceOf("hit_brick"), SoundPlayer::Source::Synthesized);
  // The silent backend cannot decode OGG: the file still counts, with the built-in length.
  EXPECT_EQ(player().SourceOf("bomb"), SoundPlayer::Source::File);
  EXPECT_GT(player().LengthOf("bomb"), 0.1f);
}

class DummyDriverTest : public SoundOverrideTest {
 protected:
  void SetUp() override {
    // Must come before the mixer is opened. The last argument, 0, keeps a driver that is already
    // set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SoundOverrideTest::SetUp();
    auto mixer = std::make_unique<engine::MixerSoundBackend>();
    std::string error;
    ASSERT_TRUE(mixer->Open(error)) << error;
    // Takes the place of the engine's own player, so player() returns this one from here on.
    engine->Install(std::make_unique<SoundPlayer>(*engine, std::move(mixer)));
  }
};

TEST_F(DummyDriverTest, PlaysSilentlyAndCompletesAfterTheSoundsLength) {
  EXPECT_TRUE(player().isAudible());
  bool done = false;
  player().PlaySound("get_star", [&] { done = true; });
  player().PlayMusic("bgm_gameplay");
  EXPECT_TRUE(player().isMusicPlaying());
  float length = player().LengthOf("get_star");
  // Keeps the first stretch below, length - 0.1, well above zero. The two stretches add up to
  // length + 0.05, so the callback must fall in the second.
  ASSERT_GT(length, 0.2f);
  engine->TickSeconds(length - 0.1);
  EXPECT_FALSE(done);
  engine->TickSeconds(0.15);
  EXPECT_TRUE(done);
  player().SetMusicOn(false);
  EXPECT_FALSE(player().isMusicPlaying());
}

TEST_F(DummyDriverTest, OverridesThroughTheMixer) {
  EXPECT_EQ(player().SourceOf("click"), SoundPlayer::Source::File);
  EXPECT_NEAR(player().LengthOf("click"), 0.25f, 0.01f);
  // An unreadable file falls back to the synthesized sound, with a diagnostic line.
  EXPECT_EQ(player().SourceOf("bomb"), SoundPlayer::Source::Synthesized);
  EXPECT_TRUE(LogContains("bomb.ogg"));
  player().Preload();
  player().PlaySound("bomb");
}

TEST_F(DummyDriverTest, SoundsSynthesizedAheadAreHandedOverAtFrameStarts) {
  player().PlaySound("get_star");  // synthesized at its play, before the worker started
  player().SynthesizeAhead();
  // The second call comes while the first may still be at work and must do no harm.
  player().SynthesizeAhead();
  player().PlayMusic("bgm_home");  // wanted before the worker got to it: synthesized now
  // The worker needs real time, which ticking does not give it, so each round sleeps too. Sounds
  // are handed over in Tick, and the cap of 2000 rounds, at least 4 s, ends the loop if the count
  // never reaches zero.
  for (int frame = 0; frame < 2000 && player().synthesizingAhead() > 0; ++frame) {
    engine->Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(player().synthesizingAhead(), 0u);
  for (const std::string& name : engine::SoundBank::Default().Names()) {
    SCOPED_TRACE(name);
    // click.wav plays from its file; the unreadable bomb.ogg falls back at its first play.
    EXPECT_EQ(player().SourceOf(name),
              name == "click" ? SoundPlayer::Source::File : SoundPlayer::Source::Synthesized);
    EXPECT_GT(player().LengthOf(name), 0);
  }
  player().PlaySound("hit_brick");
  EXPECT_TRUE(player().isMusicPlaying());
}

}  // namespace
