#pragma once

#include <stdexcept>

namespace corvx::cvcl {

// The data file could not be opened.
class FlatbufferDatFileNotFoundException : public std::runtime_error {
 public:
  FlatbufferDatFileNotFoundException() : std::runtime_error("Flatbuffer .dat file not readable") {}
};

// The data file was opened but is not a well-formed file of the expected kind,
// or a query would decode more than the file may give: 64 MiB, or 16 bytes per
// byte of a file larger than 4 MiB (vectors and strings may be shared, so a
// small file could otherwise ask for gigabytes).
class FlatbufferDatFileReadableException : public std::runtime_error {
 public:
  FlatbufferDatFileReadableException() : std::runtime_error("Flatbuffer .dat file not readable") {}
};

class FlatbufferDatSampleRateNotFoundException : public std::runtime_error {
 public:
  FlatbufferDatSampleRateNotFoundException()
      : std::runtime_error("sample rate doesn't exist in the loaded Flatbuffer .dat file") {}
};

class FlatBufferDatFileHrirNotFoundException : public std::runtime_error {
 public:
  FlatBufferDatFileHrirNotFoundException()
      : std::runtime_error("HrirSet doesn't exist in the loaded Flatbuffer .dat file") {}
};

class FlatBufferDatFileRirNotFoundException : public std::runtime_error {
 public:
  FlatBufferDatFileRirNotFoundException()
      : std::runtime_error("VirtualAcoustics::Type doesn't exist in the loaded Flatbuffer .dat file") {}
};

}  // namespace corvx::cvcl
