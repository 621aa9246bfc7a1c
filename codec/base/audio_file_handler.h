// The host imports and exports audio files through a file handler (IAudioFileHandler) that describes a file
// type and makes encoders, decoders and settings objects. AudioFileHandler is the module's base: it holds the
// file-type record, the flag word and the host creator, and answers the defaults.
//
// Life: made by the factory -> attachHost (host creator kept) -> make... on request -> detachHost (creator
// released) -> last reference dropped. The host calls attachHost and detachHost before and after all other use.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_interfaces.h"
#include "codec/base/ref.h"

#include <cstddef>

namespace Korvandel {

class IAudioEncoder;
class IAudioDecoder;
class IAudioCodecSettings;

// The file-type record, 76 bytes.
struct FileTypeInfo {
    int32_t reserved;      // 0
    char extension[8];     // zero-terminated
    char description[64];  // zero-terminated
};
static_assert(sizeof(FileTypeInfo) == 76);
static_assert(offsetof(FileTypeInfo, extension) == 4 && offsetof(FileTypeInfo, description) == 12);

class IPluginBase : public FUnknown {
public:
    // The host's context, borrowed; the handler asks it for the host's object-creation service.
    virtual tresult attachHost(FUnknown* context) = 0;
    virtual tresult detachHost() = 0;

protected:
    ~IPluginBase() = default;
};

class IAudioFileHandler : public IPluginBase {
public:
    virtual void fileTypeInfo(FileTypeInfo* info) = 0;
    // New objects carrying one reference for the caller, or null.
    virtual IAudioEncoder* makeEncoder() = 0;
    virtual IAudioDecoder* makeDecoder() = 0;
    virtual IAudioCodecSettings* makeSettings() = 0;
    virtual int32_t handlerFlags() = 0;

protected:
    ~IAudioFileHandler() = default;
};

class AudioFileHandler : public FObject, public IAudioFileHandler {
public:
    AudioFileHandler(const FileTypeInfo& info, int32_t flags);

    KORVANDEL_FOBJECT_REFERENCES
    tresult findInterface(const TUID& iid, void** obj) override;

    // 2 for a null context or one without IHostCreator; else 0, the creator kept with one reference (one
    // kept before is released).
    tresult attachHost(FUnknown* context) override;
    tresult detachHost() override;
    void fileTypeInfo(FileTypeInfo* info) override;
    IAudioEncoder* makeEncoder() override { return nullptr; }
    IAudioDecoder* makeDecoder() override { return nullptr; }
    IAudioCodecSettings* makeSettings() override { return nullptr; }
    int32_t handlerFlags() override { return flags_; }

    // This handler's host creator, borrowed (null before attachHost and after detachHost). Each handler keeps
    // its own, so detaching one handler leaves the others' objects working.
    IHostCreator* hostCreator() const { return creator_.get(); }

protected:
    ~AudioFileHandler() override;

private:
    FileTypeInfo info_;
    int32_t flags_;
    Ref<IHostCreator> creator_;
};

}  // namespace Korvandel
