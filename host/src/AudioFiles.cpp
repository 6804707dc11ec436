/*
 * Moves audio between WAV files and float buffers held whole in memory, and turns each failure it
 * checks for into an AudioFileException that names the full path. Reading vets the header's
 * channel count, rate and length before it allocates the buffer. Writing checks the destination,
 * fills a temporary file and swaps it in as the last step, so a failure before then leaves an
 * existing target as it was.
 */
#include "host/AudioFiles.h"

#include <cmath>
#include <memory>
#include <string>

#include <juce_audio_formats/juce_audio_formats.h>

#include "host/Rendering.h"

namespace corvx::host {

namespace {

std::string named(const juce::File& file) { return "'" + file.getFullPathName().toStdString() + "'"; }

}  // namespace

AudioFile readWavFile(const juce::File& file) {
  if (!file.existsAsFile()) throw AudioFileException("cannot read " + named(file) + ": no such file");
  auto stream = std::make_unique<juce::FileInputStream>(file);
  if (!stream->openedOk()) throw AudioFileException("cannot read " + named(file) + ": it does not open");
  // The reader takes over the stream; the true flag has JUCE delete it as well when the data is
  // not WAV and no reader comes back.
  std::unique_ptr<juce::AudioFormatReader> reader(juce::WavAudioFormat().createReaderFor(stream.release(), true));
  if (reader == nullptr) throw AudioFileException("cannot read " + named(file) + ": not a WAV file JUCE can read");
  if (reader->numChannels < 1 || reader->numChannels > 2)
    throw AudioFileException("cannot render " + named(file) + ": it has " + std::to_string(reader->numChannels) +
                             " channels; only mono and stereo are rendered");
  if (!(reader->sampleRate > 0.0) || !std::isfinite(reader->sampleRate))
    throw AudioFileException("cannot read " + named(file) + ": its sample rate is not a positive number");
  // The bound, 67108864 samples, fits an int, so this check must stay ahead of the narrowing cast
  // below.
  if (reader->lengthInSamples > maxRenderSamples)
    throw AudioFileException("cannot render " + named(file) + ": it is " + std::to_string(reader->lengthInSamples) +
                             " samples long; at most " + std::to_string(maxRenderSamples) + " are rendered");

  AudioFile result;
  result.sampleRate = reader->sampleRate;
  const int length = static_cast<int>(std::max<juce::int64>(0, reader->lengthInSamples));
  result.audio.setSize(static_cast<int>(reader->numChannels), length);
  if (!reader->read(&result.audio, 0, length, 0, true, true))
    throw AudioFileException("cannot read " + named(file) + ": its audio data is damaged");
  return result;
}

void checkOutputDestination(const juce::File& file) {
  if (file.isDirectory()) throw AudioFileException("cannot write " + named(file) + ": it is a folder");
  if (!file.getParentDirectory().isDirectory())
    throw AudioFileException("cannot write " + named(file) + ": its folder does not exist");
}

void writeWavFile(const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate) {
  checkOutputDestination(file);

  const juce::TemporaryFile temporary(file);
  {
    // The writer and its stream live only in this block, because the file has to be closed before
    // it is moved over the target.
    auto stream = std::make_unique<juce::FileOutputStream>(temporary.getFile());
    if (!stream->openedOk()) throw AudioFileException("cannot write " + named(file) + ": the folder is not writable");
    // The stream is lent with get() since JUCE leaves it with the caller when it makes no writer;
    // released before the null check, it would leak on that path.
    std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
        stream.get(), sampleRate, static_cast<unsigned int>(audio.getNumChannels()), 32, {}, 0));
    if (writer == nullptr)
      throw AudioFileException("cannot write " + named(file) + ": WAV does not take this rate or channel count");
    // NOLINTNEXTLINE(bugprone-unused-return-value): the writer owns the stream now.
    stream.release();
    if (!writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()) || !writer->flush())
      throw AudioFileException("cannot write " + named(file) + ": writing failed (is the disk full?)");
  }
  if (!temporary.overwriteTargetFileWithTemporary())
    throw AudioFileException("cannot write " + named(file) + ": it cannot be replaced");
}

}  // namespace corvx::host
