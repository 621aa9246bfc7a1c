#include "codec/base/audio_file_handler.h"

#include "codec/base/interface_ids.h"

namespace Korvandel {

AudioFileHandler::AudioFileHandler(const FileTypeInfo& info, int32_t flags) : info_(info), flags_(flags) {}

AudioFileHandler::~AudioFileHandler() { releaseCreator(); }

tresult AudioFileHandler::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IAudioFileHandler)) return handOut<IAudioFileHandler>(this, obj);
    if (sameId(iid, iid::IPluginBase)) return handOut<IPluginBase>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult AudioFileHandler::attachHost(FUnknown* context) {
    if (!context) return ResultInvalidArgument;
    void* found = nullptr;
    context->findInterface(iid::IHostCreator, &found);
    if (!found) return ResultInvalidArgument;
    releaseCreator();
    creator_ = static_cast<IHostCreator*>(found);  // keeps the reference the lookup added
    return ResultOk;
}

tresult AudioFileHandler::detachHost() {
    releaseCreator();
    return ResultOk;
}

void AudioFileHandler::fileTypeInfo(FileTypeInfo* info) {
    if (info) *info = info_;
}

void AudioFileHandler::releaseCreator() {
    if (creator_) creator_->dropReference();
    creator_ = nullptr;
}

}  // namespace Korvandel
