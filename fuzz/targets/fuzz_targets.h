#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The game's readers as fuzz targets: each takes one input as the bytes of a file (or of a
// document a peer sent) and runs it through the game's own reading code. A target never
// throws; it returns 0, and aborts only when the code under it breaks one of its own promises
// (a save record that reads but does not read back the same). `make fuzz` runs them under
// libFuzzer; the tests replay every input that ever crashed one (fuzz/crashes/NAME/).
namespace bv_fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// A level file through the level reader.
int LevelReader(const std::uint8_t* data, std::size_t size);
// A table file through the table reader, as each kind of record.
int TableReader(const std::uint8_t* data, std::size_t size);
// A layout or effect file parsed, built with its components and run for a frame.
int LayoutLoader(const std::uint8_t* data, std::size_t size);
// An art file read, and every sprite it describes painted.
int ArtReader(const std::uint8_t* data, std::size_t size);
// A save record read, written and read again: the two writes must be the same.
int SaveRecord(const std::uint8_t* data, std::size_t size);
// A remote settings document read, and each value converted and shown as the log would.
int RemoteSettings(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
  std::string_view name;  // the folder of its seeds and crashes
  Target run;
};
// Every target, by name.
const std::vector<NamedTarget>& Targets();

}  // namespace bv_fuzz
