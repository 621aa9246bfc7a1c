// OutputFile: an output that is written whole or not at all. The bytes go into a temporary file beside the final
// name ("NAME.partial-XXXXXX"), which is flushed to the device and renamed onto the final name only when it is
// complete. A failed or interrupted run therefore never leaves a file under the final name that looks finished,
// keeps the file that was there before, and never touches another run's result. SIGINT, SIGTERM and SIGHUP
// remove every temporary file of the process, then end it as the signal would have (only SIGKILL leaves one,
// clearly named).
//
// Use: construct (every check is made here, before any work, and the temporary file is created) -> write or
// hand fd() / temporaryPath() to a writer -> commit. Destroying an uncommitted output removes its temporary
// file. Errors are `Error` with one line for the user.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace fileio {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class OutputFile {
public:
    struct Options {
        bool replace = false;             // an existing regular file may be replaced
        std::string replaceHint;          // added to the "exists" refusal, such as " (--force replaces it)"
        std::vector<std::string> inputs;  // files of the same run that the output must not be
        std::string suffix;               // ends the temporary name, for writers that go by the extension
        size_t maxPathBytes = 0;          // longest temporary path a writer takes, terminator included; 0: any
    };

    // Refuses (Error) an output that names one of the inputs (also through a link), that exists and is not a
    // regular file (a folder, a device, a FIFO: a symbolic link is followed to the file it names), that exists
    // when replacing is not allowed, or whose folder does not exist or takes no new file.
    OutputFile(const std::string& path, const Options& options);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    const std::string& name() const { return name_; }  // as the user gave it
    const std::string& path() const { return path_; }  // the file written in the end, links followed
    const std::string& temporaryPath() const { return temporary_; }
    int fd() const { return fd_; }

    // Appends to the temporary file; Error naming the cause ("No space left on device") when it falls short.
    void write(const void* bytes, size_t count);

    // A writer renamed the temporary file (still beside the final name): it is followed from now on.
    void temporaryMoved(const std::string& path);
    // A name the temporary file may get from its writer, removed as the temporary file is when the run fails.
    void alsoRemove(const std::string& path);

    // Flushes the file to the device and renames it onto the final name. Error when that fails, or when the
    // final name appeared meanwhile and replacing is not allowed; the temporary file is removed then.
    void commit();

    // True when both name the same final file.
    bool sameFile(const OutputFile& other) const { return key_ == other.key_; }

    // The message of a failed write: "writing NAME failed: <cause>" (errno's text).
    std::string writeFailure(int error) const;

private:
    void discard();

    std::string name_, path_, key_, temporary_;
    std::vector<std::string> extra_;  // other names the temporary file may take
    bool replace_ = false;
    std::string replaceHint_;
    int fd_ = -1;
    bool committed_ = false;
};

// Renames `from` to `to` unless `to` exists, checked and done in one step: 0, or the errno of the failure
// (EEXIST when `to` exists).
int renameNoReplace(const std::string& from, const std::string& to);

// Refuses (Error) a set of outputs of which two name the same file.
void requireDistinct(const std::vector<const OutputFile*>& outputs);

// Refuses (Error, one line) an input that is not a regular file: "NAME is a folder", "... is not a regular file".
// Also for one that does not exist, with its cause.
void requireRegularInput(const std::string& path);

}  // namespace fileio
