#pragma once

// What the four data-file readers share: loading and checking a file, and
// turning its impulse responses into buffers.

#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common_generated.h"
#include "cvcl/file/Ifstream.h"
#include "cvtl/AudioBuffer.h"

namespace corvx::cvcl::file::detail {

using SampleRateIrs = flatbuffers::Vector<flatbuffers::Offset<schema::SampleRateIr>>;

// The generated Verify...Buffer check of one kind of file, identifier included.
using BufferCheck = bool (*)(flatbuffers::Verifier&);

// Opens the file through the stream, reads it whole and releases the stream.
// Raises FlatbufferDatFileNotFoundException when the file cannot be opened and
// FlatbufferDatFileReadableException when it cannot be read whole or does not
// pass the check. The bytes then stand for a structurally sound buffer; the
// reader still checks the presence of what it reads.
std::vector<uint8_t> loadDatFile(std::unique_ptr<Ifstream> stream, const std::string& utf8Path,
                                 BufferCheck isWellFormed);

// Raises FlatbufferDatFileReadableException unless the condition holds.
void requireReadable(bool condition);

// "major.minor.patch" in decimal, whatever the process locale.
std::string versionText(const schema::DatVersion& version);

// Whether the list is present and each of its impulse responses has at least
// one channel, all with samples and of the same length, as
// buildImpulseResponse needs.
bool haveEqualLengthChannels(const SampleRateIrs* irs);

// What one query may decode from a reader's bytes. Vectors, strings and tables
// may be shared, so that a small file can name the same samples many times
// over; a query refuses to decode more than a bounded multiple of what the
// file holds, and never fails on a file of ordinary size whatever it shares.
class DecodeBudget {
 public:
  // A file without sharing decodes at most about as many bytes as it holds.
  // Sixteen times that leaves room for the zero padding of room impulse
  // responses and for directions or names that a file lists more than once.
  static constexpr uint64_t kDecodedBytesPerFileByte = 16;
  // Whatever its size, a file may decode this much (16 Mi floats), so that
  // small files with heavy but sensible sharing still read.
  static constexpr uint64_t kMinimumBytes = uint64_t{64} << 20;

  explicit DecodeBudget(size_t fileSize);

  // Takes count items of itemSize bytes from what remains; raises
  // FlatbufferDatFileReadableException, taking nothing, when they do not fit.
  void spend(uint64_t count, uint64_t itemSize);

 private:
  uint64_t remaining_;
};

// The first impulse response recorded at exactly that rate. Raises
// FlatbufferDatSampleRateNotFoundException when there is none.
const schema::SampleRateIr& selectSampleRate(const SampleRateIrs& irs, double sampleRate);

// A buffer of the impulse response's channels, as long as its channel 0,
// paid for from the budget before it is allocated.
std::unique_ptr<cvtl::AudioBuffer<float>> buildImpulseResponse(const schema::SampleRateIr& ir, DecodeBudget& budget);

// Copies the samples into the start of a channel that holds at least as many.
void copySamples(const flatbuffers::Vector<float>& samples, float* channel);

}  // namespace corvx::cvcl::file::detail
