// ac3host's outputs as a user meets them when things go wrong: every refusal and failure exits 1 with one line,
// leaves the file that was there before byte for byte and no other file; an interrupted run leaves nothing
// under the final name (SIGKILL only the clearly named temporary file beside it).
#include "tests/host/ac3host_run.h"
#include "tests/support/sound_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace ossra::test;
namespace fs = std::filesystem;

namespace {

void writeTone(const std::string& path, int channels, double seconds) {
    const int rate = 48000, frames = int(seconds * rate);
    std::vector<int16_t> samples(size_t(frames) * size_t(channels));
    for (int t = 0; t < frames; ++t)
        for (int c = 0; c < channels; ++c)
            samples[size_t(t * channels + c)] =
                int16_t(std::lround(6000 * std::sin(2 * M_PI * (300 + 200 * c) * t / rate)));
    write_sound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, channels, samples.data(), size_t(frames));
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in a folder (not descending into sub-folders).
std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

class Outputs : public testing::Test {
protected:
    void SetUp() override {
        writeTone(path("in.wav"), 2, 0.3);
        ASSERT_EQ(ac3host("export " + q("in.wav") + " " + q("in.ac3")).status, 0);
        ASSERT_EQ(ac3host("export " + q("in.wav") + " " + q("burst.ac3") + " --wave").status, 0);  // burst.wav
        for (const char* name : {"keep.ac3", "keep.wav", "keep.settings", "keep.bank"}) writeText(path(name), "keep");
        fs::create_directory(path("folder"));
        ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
        fs::create_symlink("in.wav", path("link.wav"));
        fs::create_hard_link(path("in.wav"), path("hard.wav"));
        // Frames whose headers are intact and whose audio is not: none of them decodes.
        std::vector<uint8_t> refused = read_file(path("in.ac3"));
        for (size_t at = 200; at < refused.size(); at += 64) refused[at] ^= 0xA5;
        write_file(path("refused.ac3"), refused);
        write_sound(path("empty.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 2, static_cast<const int16_t*>(nullptr),
                    0);
        // A folder whose path, with the temporary name of a WAVE export, is longer than a host path takes.
        deep = dir.root();
        while (deep.size() < 1000) deep += "/" + std::string(90, 'd');
        fs::create_directories(deep);
    }

    std::string path(const std::string& name) const { return dir.path(name); }
    std::string q(const std::string& name) const { return quoted(path(name)); }

    TempDir dir;
    std::string deep;
};

TEST_F(Outputs, RefusalsAndFailuresLeaveWhatWasThereAndNothingElse) {
    const struct {
        const char* name;
        std::string arguments;
        std::string kept;  // a file whose bytes must not change, if any
        std::string message;
        const char* limit = "true";  // run under this shell limit
    } rows[] = {
        // Export.
        {"an existing output", "export " + q("in.wav") + " " + q("keep.ac3"), "keep.ac3", "exists"},
        {"a full disk under --force", "export " + q("in.wav") + " " + q("keep.ac3") + " --force", "keep.ac3",
         "writing " + path("keep.ac3") + " failed: File too large", "ulimit -f 4"},
        {"a full disk, WAVE", "export " + q("in.wav") + " " + q("keep.ac3") + " --wave --force", "keep.wav",
         "failed: File too large", "ulimit -f 4"},
        {"the input", "export " + q("in.wav") + " " + q("in.wav") + " --force", "in.wav", "is the input"},
        {"a hard link to the input", "export " + q("in.wav") + " " + q("hard.wav") + " --force", "in.wav",
         "is the input"},
        {"a symbolic link to the input", "export " + q("in.wav") + " " + q("link.wav") + " --force", "in.wav",
         "is the input"},
        {"the input as the WAVE name", "export " + q("in.wav") + " " + q("in.x") + " --wave --force", "in.wav",
         "is the input"},
        {"a folder", "export " + q("in.wav") + " " + q("folder") + " --force", "", "is a folder"},
        {"a FIFO", "export " + q("in.wav") + " " + q("fifo") + " --force", "", "is a pipe"},
        {"a device", "export " + q("in.wav") + " /dev/null --force", "", "is a device"},
        {"a preset in a folder that is not there",
         "export " + q("in.wav") + " " + q("new.ac3") + " --save-preset " + q("none/p.bank"), "", "no folder"},
        {"a preset over the output", "export " + q("in.wav") + " " + q("new.ac3") + " --save-preset " + q("new.ac3"),
         "", "name the same file"},
        {"an existing preset", "export " + q("in.wav") + " " + q("new.ac3") + " --save-preset " + q("keep.bank"),
         "keep.bank", "exists"},
        {"a WAVE path too long for the host", "export " + q("in.wav") + " " + quoted(deep + "/out.ac3") + " --wave", "",
         "too long"},
        {"an input without samples", "export " + q("empty.wav") + " " + q("keep.ac3") + " --force", "keep.ac3",
         "no samples"},
        // Import.
        {"an existing output", "import " + q("in.ac3") + " " + q("keep.wav"), "keep.wav", "exists"},
        {"a full disk under --force", "import " + q("in.ac3") + " " + q("keep.wav") + " --force", "keep.wav",
         "writing " + path("keep.wav") + " failed: File too large", "ulimit -f 4"},
        {"the input", "import " + q("in.ac3") + " " + q("in.ac3") + " --force", "in.ac3", "is the input"},
        {"no frame decodes", "import " + q("refused.ac3") + " " + q("keep.wav") + " --force", "keep.wav",
         "no frame of it decodes"},
        {"a folder as input", "import " + q("folder") + " " + q("keep.wav") + " --force", "keep.wav", "is a folder"},
        {"a FIFO as input", "import " + q("fifo") + " " + q("keep.wav") + " --force", "keep.wav", "is a pipe"},
        {"AC-3 inside a WAVE file", "import " + q("burst.wav") + " " + q("keep.wav") + " --force", "keep.wav",
         "AC-3 inside a WAVE file"},
        {"a file that is no AC-3 stream", "import " + q("keep.bank") + " " + q("keep.wav") + " --force", "keep.wav",
         "not an AC-3 file"},
        // Settings.
        {"an existing settings file", "settings --save " + q("keep.settings"), "keep.settings", "exists"},
        {"a full disk under --force", "settings --save " + q("keep.settings") + " --force", "keep.settings",
         "File too large", "ulimit -f 1"},
        {"settings over their preset", "settings --preset " + q("keep.bank") + " --save " + q("keep.bank") + " --force",
         "keep.bank", "is the input"},
    };
    const std::set<std::string> before = listing(dir.root());
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + ": " + row.arguments);
        const std::vector<uint8_t> kept = row.kept.empty() ? std::vector<uint8_t>() : read_file(path(row.kept));
        int status = 0;
        // The signal a file-size limit sends is ignored, so that write() reports it.
        const std::string out = run_command(
            "bash -c " +
                quoted(std::string("trap '' XFSZ; ") + row.limit + "; " + quoted(kAc3host) + " " + row.arguments) +
                " 2>&1",
            &status);
        EXPECT_EQ(status, 1) << out;
        EXPECT_EQ(lines(out), 1) << out;
        EXPECT_NE(out.find(row.message), std::string::npos) << out;
        if (!row.kept.empty()) {
            EXPECT_EQ(read_file(path(row.kept)), kept);
        }
        EXPECT_EQ(listing(dir.root()), before);
    }
    struct stat st;
    EXPECT_TRUE(::stat(path("fifo").c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(::stat("/dev/null", &st) == 0 && S_ISCHR(st.st_mode));
    EXPECT_TRUE(fs::is_empty(deep));
}

TEST_F(Outputs, AWaveExportNeitherMindsNorTouchesTheRawName) {
    // The WAVE export writes keep.wav only: keep.ac3 neither blocks it nor goes.
    fs::remove(path("keep.wav"));
    const Outcome run = ac3host("export " + q("in.wav") + " " + q("keep.ac3") + " --wave");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(read_file(path("keep.ac3")), std::vector<uint8_t>({'k', 'e', 'e', 'p'}));
    EXPECT_EQ(read_file(path("keep.wav")), read_file(path("burst.wav")));
    // Replacing it keeps the raw name too, and its result is the same file again.
    ASSERT_EQ(ac3host("export " + q("in.wav") + " " + q("keep.ac3") + " --wave --force").status, 0);
    EXPECT_EQ(read_file(path("keep.ac3")).size(), 4u);
    EXPECT_EQ(read_file(path("keep.wav")), read_file(path("burst.wav")));
    // Through a symbolic link: the file it names is written, the link stays.
    fs::create_symlink("keep.wav", path("to-keep.wav"));
    ASSERT_EQ(ac3host("import " + q("in.ac3") + " " + q("to-keep.wav") + " --force").status, 0);
    EXPECT_TRUE(fs::is_symlink(path("to-keep.wav")));
    const std::vector<uint8_t> imported = read_file(path("keep.wav"));
    EXPECT_EQ(std::string(imported.begin(), imported.begin() + 4), "RIFF");
}

// Two runs writing one name at once: neither removes the other's result, and what stays is one whole export.
TEST_F(Outputs, TwoRunsWritingOneNameLeaveOneWholeResult) {
    writeTone(path("long.wav"), 6, 10);
    ASSERT_EQ(ac3host("export " + q("long.wav") + " " + q("alone.ac3") + " --wave").status, 0);
    const std::vector<uint8_t> alone = read_file(path("alone.wav"));
    for (const char* force : {" --force", ""}) {
        SCOPED_TRACE(*force ? "with --force" : "without");
        fs::remove(path("same.wav"));
        const std::set<std::string> before = listing(dir.root());
        const std::string one = quoted(kAc3host) + " export " + q("long.wav") + " " + q("same.ac3") + " --wave" +
                                force + " >/dev/null 2>&1";
        const std::string statuses = run_command("bash -c " + quoted(one + " & a=$!; " + one +
                                                                     " & b=$!; wait $a; x=$?;"
                                                                     " wait $b; echo $x $?"));
        EXPECT_EQ(statuses, *force ? "0 0\n" : statuses == "1 0\n" ? "1 0\n" : "0 1\n");
        EXPECT_EQ(read_file(path("same.wav")), alone);
        std::set<std::string> expected = before;
        expected.insert("same.wav");
        EXPECT_EQ(listing(dir.root()), expected);
    }
}

// Runs ac3host with `arguments` (no shell), sends `signal` once its temporary file is there, and answers the
// wait status.
int interrupted(const std::vector<std::string>& arguments, const std::string& dir, int signal) {
    std::vector<char*> argv{const_cast<char*>(kAc3host.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (bool found = false; !found && std::chrono::steady_clock::now() < deadline;) {
        for (const auto& entry : fs::directory_iterator(dir))
            found = found || entry.path().filename().string().find(".partial-") != std::string::npos;
        if (!found) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::kill(pid, signal);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST_F(Outputs, AnInterruptedRunLeavesNothingUnderTheFinalName) {
    writeTone(path("long.wav"), 6, 60);
    ASSERT_EQ(ac3host("export " + q("long.wav") + " " + q("long.ac3")).status, 0);
    // Four times as long again, for an import that takes its time.
    std::vector<uint8_t> longer;
    const std::vector<uint8_t> once = read_file(path("long.ac3"));
    for (int i = 0; i < 4; ++i) longer.insert(longer.end(), once.begin(), once.end());
    write_file(path("longer.ac3"), longer);
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string final;
    } runs[] = {
        {"export", {"export", path("long.wav"), path("keep.ac3"), "--force"}, "keep.ac3"},
        {"WAVE export", {"export", path("long.wav"), path("keep.ac3"), "--wave", "--force"}, "keep.wav"},
        {"import", {"import", path("longer.ac3"), path("keep.wav"), "--force"}, "keep.wav"},
        {"new import", {"import", path("longer.ac3"), path("new.wav")}, "new.wav"},
    };
    for (const auto& run : runs) {
        for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
            SCOPED_TRACE(std::string(run.name) + ", signal " + std::to_string(signal));
            const std::set<std::string> before = listing(dir.root());
            const bool existed = fs::exists(path(run.final));
            const std::vector<uint8_t> old = existed ? read_file(path(run.final)) : std::vector<uint8_t>();
            const int status = interrupted(run.arguments, dir.root(), signal);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(fs::exists(path(run.final)), existed);
            if (existed) {
                EXPECT_EQ(read_file(path(run.final)), old);
            }
            std::set<std::string> after = listing(dir.root());
            if (signal == SIGKILL) {
                // Only the temporary file, named as such, beside the final name.
                std::vector<std::string> added;
                for (const std::string& name : after)
                    if (!before.count(name)) added.push_back(name);
                ASSERT_EQ(added.size(), 1u);
                EXPECT_EQ(added[0].rfind(run.final + ".partial-", 0), 0u) << added[0];
                fs::remove(path(added[0]));
                after = listing(dir.root());
            }
            EXPECT_EQ(after, before);
        }
    }
}

}  // namespace
