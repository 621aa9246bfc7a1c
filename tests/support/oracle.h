// Helpers for tests that use independent tools as black-box oracles (ffmpeg and ffprobe from PATH) and
// files in a scratch folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace ossra::test {

// Whether `tool` is an executable on PATH.
bool on_path(const std::string& tool);

// Runs a shell command; returns its standard output, sets *status (when given) to its exit status.
std::string run_command(const std::string& command, int* status = nullptr);

// The shell-quoted form of s.
std::string quoted(const std::string& s);

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// AC-3 words as the stream carries them, most significant byte first.
std::vector<uint8_t> words_to_bytes(const uint16_t* words, int count);

// ffprobe's description of the first audio stream of a file: key -> value (sample_rate, channels,
// channel_layout, bit_rate, codec_name). Empty when ffprobe fails.
std::map<std::string, std::string> ffprobe_stream(const std::string& path, const std::string& format = "");

}  // namespace ossra::test
