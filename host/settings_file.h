// Settings files: the attribute list the host keeps for a codec's settings (what storeSettings wrote), kept in
// a file of the stand-in's own so that `ac3host settings` can save it and `ac3host export --settings` restore
// it. A text file, one key per line in the order of the keys, after a first line that names the format:
//
//   Zelvor codec settings 1
//   AC3EncoderPreset bytes 4f44...        an object value: the bytes of a byte stream, in hexadecimal
//   AddWaveHeader integer 1
//   AudioSampleRate float 48000           the shortest decimal form that reads back exactly
//   Name text 4869                        the text's bytes in hexadecimal
//
// Keys are printable ASCII without blanks. Numbers are written and read the same in every locale.
#pragma once

#include "codec/base/ref.h"
#include "host/host_attribute_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

using Korvandel::Ref;  // the module's holder of one counted reference

// The text of a settings file holding the list. Throws HostError for a value the format cannot keep (an object
// that is no byte stream, a key it cannot write).
std::string settingsText(const HostAttributeList& list);

// Writes the list to `path` whole or not at all (through a temporary file), replacing a file there. Throws
// HostError as settingsText, fileio::Error when the file cannot be written; nothing is left at `path` then.
void writeSettingsFile(const std::string& path, const HostAttributeList& list);

// The list kept in the file; object values come back as memory streams. Throws HostError with the line for
// a file that is not such a file.
Ref<HostAttributeList> readSettingsFile(const std::string& path);

// The whole content of a byte stream (from its start); throws HostError when the object has no byte stream.
std::vector<uint8_t> streamBytes(Korvandel::FUnknown* object);

}  // namespace host
