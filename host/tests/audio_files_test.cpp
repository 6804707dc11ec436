/*
 * Exercises writeWavFile and readWavFile against real files, each test in its own temporary
 * folder. What one writes the other must read back unchanged, and unusable files or destinations
 * must end in an AudioFileException.
 */
#include <memory>

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include "host/AudioFiles.h"
#include "host/Rendering.h"

namespace corvx::host {
namespace {

class AudioFiles : public ::testing::Test {
 protected:
  // Merely picks an unused name; SetUp makes the folder.
  juce::TemporaryFile folder{""};

  void SetUp() override { ASSERT_TRUE(folder.getFile().createDirectory()); }
  // Recursive, since a folder that still holds files cannot be deleted by itself.
  void TearDown() override { folder.getFile().deleteRecursively(); }

  juce::File path(const char* name) const { return folder.getFile().getChildFile(name); }
};

TEST_F(AudioFiles, WriteFloatWavThatReadsBackExactlyAndReplacesAnOldFile) {
  const juce::File file = path("out.wav");
  ASSERT_TRUE(file.replaceWithText("an older, longer file that must not survive in any part"));
  auto audio = makeTestSignal(44100.0, 0.1);
  audio.setSample(1, 7, 1.75f);  // beyond full scale: float keeps it
  writeWavFile(file, audio, 44100.0);

  const AudioFile read = readWavFile(file);
  EXPECT_EQ(read.sampleRate, 44100.0);
  ASSERT_EQ(read.audio.getNumChannels(), 2);
  ASSERT_EQ(read.audio.getNumSamples(), audio.getNumSamples());
  // Exact equality is intended: the samples are stored as floats, so no rounding is allowed for.
  for (int channel = 0; channel < 2; ++channel)
    for (int i = 0; i < audio.getNumSamples(); ++i)
      ASSERT_EQ(read.audio.getSample(channel, i), audio.getSample(channel, i));
  // Replacing the old file must leave no temporary file beside it.
  EXPECT_EQ(folder.getFile().getNumberOfChildFiles(juce::File::findFiles), 1);
}

TEST_F(AudioFiles, ReadsMono) {
  writeWavFile(path("mono.wav"), makeTestSignal(48000.0, 0.01, 1), 48000.0);
  EXPECT_EQ(readWavFile(path("mono.wav")).audio.getNumChannels(), 1);
}

TEST_F(AudioFiles, RefuseWhatCannotBeRenderedOrWritten) {
  EXPECT_THROW(readWavFile(path("missing.wav")), AudioFileException);
  ASSERT_TRUE(path("text.wav").replaceWithText("RIFF? no."));
  EXPECT_THROW(readWavFile(path("text.wav")), AudioFileException);
  juce::AudioBuffer<float> three(3, 10);
  three.clear();
  // Writing three channels succeeds, so the refusal below comes from the reader.
  writeWavFile(path("three.wav"), three, 48000.0);
  EXPECT_THROW(readWavFile(path("three.wav")), AudioFileException);

  juce::AudioBuffer<float> audio(2, 10);
  audio.clear();
  EXPECT_THROW(writeWavFile(path("no/such/folder.wav"), audio, 48000.0), AudioFileException);
  // The destination here is an existing folder.
  EXPECT_THROW(writeWavFile(folder.getFile(), audio, 48000.0), AudioFileException);
}

}  // namespace
}  // namespace corvx::host
