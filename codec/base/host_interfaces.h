// The host services the module calls, as far as the module's calls fix them. The host implements them (the
// host stand-in in host/ does); each operation's position is fixed by its order here.
//
// Every call comes from the host's own threads; one object is used by one thread at a time.
#pragma once

#include "codec/base/attribute_value.h"
#include "codec/base/funknown.h"

namespace Korvandel {

// The object-creation service, found on the host context given to attachHost.
class IHostCreator : public FUnknown {
public:
    // Makes a new object of class `cid`; *obj is set to it carrying one reference, or left null. The pointer
    // is the object's interface that the identifier names: IHostByteStream's owner as FUnknown for
    // HostMemoryStream, IHostFileSystem for IHostFileSystem, and so on.
    virtual tresult createObject(const TUID& cid, void** obj) = 0;

protected:
    ~IHostCreator() = default;
};

// A byte stream: given to openOutput/openInput, asked from attribute objects and from the memory stream.
class IHostByteStream : public FUnknown {
public:
    enum SeekMode : int32_t { SeekFromStart = 0, SeekFromCurrent = 1, SeekFromEnd = 2 };

    // Each stores the bytes moved in *done (when not null). A read that meets the end moves what is left and
    // answers ResultOk; a write that moves fewer bytes than asked, or any failing transfer, answers ResultFailed.
    virtual tresult read(void* buffer, int32_t count, int32_t* done) = 0;
    virtual tresult write(const void* buffer, int32_t count, int32_t* done) = 0;
    // Stores the new position in *result (when not null); a target before the start answers
    // ResultInvalidArgument and leaves the position.
    virtual tresult seek(int64_t position, int32_t mode, int64_t* result) = 0;
    virtual tresult tell(int64_t* position) = 0;

protected:
    ~IHostByteStream() = default;
};

// A list of named values, given to openOutput, openInput, storeSettings and restoreSettings.
class IHostAttributeList : public FUnknown {
public:
    // Removes a key: ResultOk, or ResultFalse when it was not there.
    virtual tresult remove(const char* key) = 0;
    // Fills *value with an owned copy (the caller disposes of it): ResultOk when the key exists, else
    // ResultFalse and *value is left empty.
    virtual tresult get(const char* key, AttributeValue* value) = 0;
    // Keeps its own copy of *value under the key, replacing what was there.
    virtual tresult set(const char* key, const AttributeValue* value, int32_t flags) = 0;

protected:
    ~IHostAttributeList() = default;
};

// A file named by its path: the object of the "FilePath" attribute answers it.
class IHostFileObject : public FUnknown {
public:
    static constexpr int32_t kMaxPathBytes = 1024;  // a path with its terminator

    virtual tresult setFilePath(const char* path) = 0;
    // The last component of the path, cut to fit and terminated, into `capacity` bytes.
    virtual tresult getFileName(char* buffer, int32_t capacity) = 0;
    // ResultOk when the file exists, else ResultFalse.
    virtual tresult fileExists() = 0;
    // The path, terminated, into a buffer of kMaxPathBytes; ResultFailed (buffer empty) when it is longer.
    virtual tresult getFilePath(char* path) = 0;

protected:
    ~IHostFileObject() = default;
};

// The host's file system, made through the creator with IHostFileSystem's identifier.
class IHostFileSystem : public FUnknown {
public:
    // ResultOk when a file or folder exists at the path, else ResultFalse.
    virtual tresult fileExists(const char* path) = 0;
    virtual tresult removeFile(const char* path) = 0;
    virtual tresult fileSize(const char* path, int64_t* size) = 0;
    virtual tresult makeFolder(const char* path) = 0;
    virtual tresult removeFolder(const char* path) = 0;  // an empty one
    // Renames the file to `newPath` and points the file object at it. Never replaces an existing file: a
    // taken name answers ResultFalse and nothing changes.
    virtual tresult renameFile(IHostFileObject* file, const char* newPath) = 0;

protected:
    ~IHostFileSystem() = default;
};

}  // namespace Korvandel
