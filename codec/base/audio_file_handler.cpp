/*
 * Keeps the host's creation service between attach and detach, and hands out copies of the
 * file-type record given at construction.
 */
#include "codec/base/audio_file_handler.h"

#include "codec/base/interface_ids.h"

namespace Korvandel {

AudioFileHandler::AudioFileHandler(const FileTypeInfo& info, int32_t flags) : info_(info), flags_(flags) {}

AudioFileHandler::~AudioFileHandler() = default;

tresult AudioFileHandler::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IAudioFileHandler)) return handOut<IAudioFileHandler>(this, obj);
    if (sameId(iid, iid::IPluginBase)) return handOut<IPluginBase>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult AudioFileHandler::attachHost(FUnknown* context) {
    if (!context) return ResultInvalidArgument;
    Ref<IHostCreator> creator = findRef<IHostCreator>(context, iid::IHostCreator);
    // Both refusals come before the assignment, so a failed attach leaves a creator kept earlier
    // in place.
    if (!creator) return ResultInvalidArgument;
    creator_ = std::move(creator);  // keeps the reference the lookup added
    return ResultOk;
}

tresult AudioFileHandler::detachHost() {
    creator_.reset();
    return ResultOk;
}

void AudioFileHandler::fileTypeInfo(FileTypeInfo* info) {
    // The whole record is copied, so the caller's changes do not reach this handler.
    if (info) *info = info_;
}

}  // namespace Korvandel
