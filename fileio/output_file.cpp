/*
 * Writes an output under a temporary name beside its final one and renames it in commit, so that a
 * run that fails or is interrupted leaves no partial file under the final name. The constructor
 * checks the path and creates the temporary file, write fills it, and commit syncs, closes and
 * renames it. Until then discard, run by the destructor or a failing commit, removes the temporary
 * and the extra files. A table of paths shared by the objects lets a signal handler do the same.
 */
#include "fileio/output_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace fileio {

namespace {

namespace fs = std::filesystem;

// The temporary files a signal removes. Plain arrays, so that the handler only reads memory and calls unlink;
// a slot is filled and cleared with the signals blocked, so the handler never sees half a path.
constexpr int kSlots = 32;
char gSlots[kSlots][PATH_MAX];
volatile sig_atomic_t gUsed[kSlots];
const int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// With the default action restored, the raised signal ends the process, so its parent sees the
// true cause. That signal is blocked while the handler runs and takes effect when it returns.
void removeAndRaise(int signal) {
    for (int i = 0; i < kSlots; ++i)
        if (gUsed[i]) ::unlink(gSlots[i]);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Holds off the handled signals for a scope. The destructor restores the mask found on entry, so
// scopes nest: when watch returns inside temporaryMoved, the signals stay blocked.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : kSignals) sigaddset(&set, s);
        sigprocmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }

private:
    sigset_t saved_;
};

void installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int s : kSignals) {
        struct sigaction current {};
        sigaction(s, nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;  // a run started to ignore it goes on ignoring it
        struct sigaction action {};
        action.sa_handler = removeAndRaise;
        sigemptyset(&action.sa_mask);
        // The other signals wait too, so that one removal is not interrupted by another.
        for (int other : kSignals) sigaddset(&action.sa_mask, other);
        sigaction(s, &action, nullptr);
    }
}

// A path too long for a slot, or one that finds all 32 taken, is left out; discard alone then
// removes that file.
void watch(const std::string& path) {
    if (path.size() >= PATH_MAX) return;
    SignalsBlocked blocked;
    installHandlers();
    for (int i = 0; i < kSlots; ++i) {
        if (gUsed[i]) continue;
        std::memcpy(gSlots[i], path.c_str(), path.size() + 1);
        gUsed[i] = 1;
        return;
    }
}

void unwatch(const std::string& path) {
    SignalsBlocked blocked;
    for (int i = 0; i < kSlots; ++i)
        if (gUsed[i] && path == gSlots[i]) {
            gUsed[i] = 0;
            return;
        }
}

// The path with every symbolic link of its last component followed (also one that names no file yet).
std::string followLinks(const std::string& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p.string();
        std::error_code error;
        const fs::path target = fs::read_symlink(p, error);
        if (error) return p.string();
        // A relative target counts from the link's own folder: /a/out pointing to b/x gives
        // /a/b/x.
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    throw Error(path + ": too many symbolic links");
}

std::string describeNonRegular(const std::string& name, mode_t mode) {
    if (S_ISDIR(mode)) return name + " is a folder";
    if (S_ISFIFO(mode)) return name + " is a pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return name + " is a device, not a regular file";
    return name + " is not a regular file";
}

}  // namespace

OutputFile::OutputFile(const std::string& path, const Options& options)
    : name_(path), replace_(options.replace), replaceHint_(options.replaceHint) {
    if (path.empty()) throw Error("an output needs a name");
    // A rename onto a link would replace the link itself; following it first makes commit replace
    // the file behind it.
    path_ = followLinks(path);
    struct stat st;
    const bool exists = ::stat(path_.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode)) throw Error(describeNonRegular(name_, st.st_mode));
        for (const std::string& input : options.inputs) {
            struct stat in;
            // Device and inode match however the path is spelled, so hard and symbolic links to an
            // input are caught. This comes before the replace check, since leave to replace does
            // not extend to inputs.
            if (::stat(input.c_str(), &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino)
                throw Error(name_ + " is the input " + input + ": an output never replaces its input");
        }
        if (!replace_) throw Error(name_ + " exists" + replaceHint_);
    }
    fs::path folder = fs::path(path_).parent_path();
    if (folder.empty()) folder = ".";
    struct stat dir;
    if (::stat(folder.c_str(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        throw Error("cannot write " + name_ + ": there is no folder " + folder.string());
    std::error_code error;
    // The file need not exist yet: the existing part of the path is resolved and the rest
    // normalized.
    key_ = fs::weakly_canonical(fs::absolute(path_), error).string();
    if (error) key_ = fs::absolute(path_).lexically_normal().string();

    // The same folder means the same file system, which a rename needs. With suffix .wav, out.wav
    // becomes out.wav.partial-, six generated characters, then .wav.
    std::string pattern = path_ + ".partial-XXXXXX" + options.suffix;
    if (options.maxPathBytes && pattern.size() + 1 > options.maxPathBytes)
        throw Error(name_ + ": the path is too long (at most " + std::to_string(options.maxPathBytes - 1) +
                    " bytes with the temporary name)");
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back(0);
    {
        // A signal that comes while the file is made waits until it is known, and then removes it.
        SignalsBlocked blocked;
        fd_ = ::mkostemps(buffer.data(), int(options.suffix.size()), O_CLOEXEC);
        if (fd_ < 0) throw Error("cannot write " + name_ + ": " + std::strerror(errno));
        temporary_ = buffer.data();
        watch(temporary_);
    }
    // mkostemps gives access to the owner alone; this sets the usual mode, 0644 for a umask of
    // 022. umask returns the old mask only while setting a new one, hence the second call.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() { discard(); }

// Can run more than once. Each file is unlinked before it is unwatched, so a signal in between
// still finds it in the table.
void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (committed_) return;
    for (const std::string& p : extra_) {
        ::unlink(p.c_str());
        unwatch(p);
    }
    extra_.clear();
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        unwatch(temporary_);
    }
    temporary_.clear();
}

std::string OutputFile::writeFailure(int error) const {
    return "writing " + name_ + " failed: " + std::strerror(error);
}

void OutputFile::write(const void* bytes, size_t count) {
    const char* at = static_cast<const char*>(bytes);
    while (count > 0) {
        // A write may take fewer bytes than asked; the loop goes on after them. Zero bytes taken
        // is reported as a full device.
        const ssize_t n = ::write(fd_, at, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(writeFailure(n < 0 ? errno : ENOSPC));
        at += n;
        count -= size_t(n);
    }
}

void OutputFile::temporaryMoved(const std::string& path) {
    if (path == temporary_) return;
    SignalsBlocked blocked;
    // Watched before the old path is dropped, so the file is covered throughout.
    watch(path);
    unwatch(temporary_);
    temporary_ = path;
}

void OutputFile::alsoRemove(const std::string& path) {
    SignalsBlocked blocked;
    extra_.push_back(path);
    watch(path);
}

void OutputFile::commit() {
    if (committed_ || temporary_.empty()) throw Error(name_ + ": nothing to finish");
    // EINVAL says that this kind of file cannot be synced, which is not a failed write.
    if (::fsync(fd_) != 0 && errno != EINVAL) {
        // Kept now, as the calls in discard may change errno.
        const int error = errno;
        discard();
        throw Error(writeFailure(error));
    }
    const int closed = ::close(fd_);
    const int closeError = errno;
    fd_ = -1;
    if (closed != 0) {
        discard();
        throw Error(writeFailure(closeError));
    }
    // Without replacing, a file that appeared meanwhile under the final name stays.
    const int error =
        replace_ ? (::rename(temporary_.c_str(), path_.c_str()) == 0 ? 0 : errno) : renameNoReplace(temporary_, path_);
    if (error != 0) {
        discard();
        if (error == EEXIST) throw Error(name_ + " exists" + replaceHint_);
        throw Error("cannot write " + name_ + ": " + std::strerror(error));
    }
    // From here on discard removes nothing, and the extra files stay as well.
    committed_ = true;
    unwatch(temporary_);
    for (const std::string& p : extra_) unwatch(p);
    // The new name lasts once the folder is on the device too.
    fs::path folder = fs::path(path_).parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Returns 0 or an errno value, EEXIST if the name is taken. Check and rename are one step in the
// kernel, so no file can slip in between.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system that cannot: a hard link makes the same check, and the old name goes after it.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

void requireDistinct(const std::vector<const OutputFile*>& outputs) {
    for (size_t i = 0; i < outputs.size(); ++i)
        for (size_t j = i + 1; j < outputs.size(); ++j)
            if (outputs[i]->sameFile(*outputs[j]))
                throw Error(outputs[i]->name() + " and " + outputs[j]->name() + " name the same file");
}

void requireRegularInput(const std::string& path) {
    struct stat st;
    // stat follows links, so a link to a regular file passes.
    if (::stat(path.c_str(), &st) != 0) throw Error("cannot read " + path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) throw Error(describeNonRegular(path, st.st_mode));
}

}  // namespace fileio
