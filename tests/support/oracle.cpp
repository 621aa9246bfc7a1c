/*
 * Runs outside tools through the shell and turns their text into values a test can compare, with
 * helpers for files and bytes beside them. ffprobe_stream shows the usual path: quoted makes the
 * file name one shell word, run_command collects output and status, and the text is split into
 * fields only when the status is 0. A failed command shows in what is returned and is not itself
 * recorded as a test failure.
 */
#include "tests/support/oracle.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ossra::test {

bool on_path(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    // Empty entries, as between two colons, are skipped and do not stand for the current folder.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    return false;
}

std::string run_command(const std::string& command, int* status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) {
        if (status) *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The pipe has been read to its end by now, so the command is not cut off while it still
    // writes.
    const int rc = pclose(p);
    // A command ended by a signal has no exit code and reports -1; one that exits with 3 reports
    // 3.
    if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

// A single quote cannot stand inside single quotes, so the string is closed, an escaped quote
// added and the string reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> words_to_bytes(const uint16_t* words, int count) {
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Shifting makes the result independent of the machine's byte order: 0x0B77 always gives
        // 0x0B, then 0x77.
        bytes.push_back(static_cast<uint8_t>(words[i] >> 8));
        bytes.push_back(static_cast<uint8_t>(words[i] & 0xFF));
    }
    return bytes;
}

std::map<std::string, std::string> ffprobe_stream(const std::string& path, const std::string& format) {
    int status = 0;
    const std::string out = run_command("ffprobe -v quiet " + (format.empty() ? std::string() : "-f " + format + " ") +
                                            "-select_streams a:0 -show_entries stream=codec_name,sample_rate,channels,"
                                            "channel_layout,bit_rate -of default=noprint_wrappers=1 " +
                                            quoted(path),
                                        &status);
    std::map<std::string, std::string> fields;
    if (status != 0) return fields;
    std::stringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // The split is at the first '=', so a value may contain more of them; lines without one
        // are dropped.
        const auto eq = line.find('=');
        if (eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return fields;
}

}  // namespace ossra::test
