/*
 * Writes a new WAVE file that stays on disk only if close succeeds. path_ doubles as the mark of
 * an unfinished file: while it is set, discard removes the file. write belongs between
 * construction and close.
 */
#include "host/pcm_output.h"

#include "host/host_error.h"

#include <fcntl.h>
#include <sndfile.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host {

PcmOutput::PcmOutput(const std::string& path, int sampleRate, int channels, const std::vector<int>& channelMap)
    : path_(path) {
    // O_EXCL makes an existing file an error. The throw below then skips the destructor, so that
    // file is not unlinked.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) throw HostError("cannot create " + path + ": " + std::strerror(errno));
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = SF_FORMAT_WAVEX | SF_FORMAT_PCM_16;
    // SF_FALSE keeps the descriptor open after sf_close, which close needs for its fsync.
    file_ = sf_open_fd(fd_, SFM_WRITE, &info, SF_FALSE);
    std::vector<int> map = channelMap;
    if (!file_ ||
        (!map.empty() && !sf_command(file_, SFC_SET_CHANNEL_MAP_INFO, map.data(), int(map.size() * sizeof(int))))) {
        // Fetched before discard closes the handle that the message comes from.
        const std::string why = sf_strerror(file_);
        discard();
        throw HostError("cannot write " + path + ": " + why);
    }
}

PcmOutput::~PcmOutput() { discard(); }

void PcmOutput::write(const int16_t* samples, int32_t frames) {
    if (sf_writef_short(file_, samples, frames) != frames)
        throw HostError("writing " + path_ + " failed: " + sf_strerror(file_));
}

void PcmOutput::close() {
    // sf_close completes the header, so it must come before the fsync that makes the file durable.
    const int finished = sf_close(file_);
    file_ = nullptr;
    const bool synced = finished == 0 && ::fsync(fd_) == 0;
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        const std::string why = finished ? sf_error_number(finished) : std::strerror(errno);
        discard();
        throw HostError("writing " + path_ + " failed: " + why);
    }
    path_.clear();  // complete: it stays
}

// Can be called again without effect, as each member is reset once dealt with.
void PcmOutput::discard() {
    if (file_) sf_close(file_);
    file_ = nullptr;
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!path_.empty()) ::unlink(path_.c_str());
    path_.clear();
}

}  // namespace host
