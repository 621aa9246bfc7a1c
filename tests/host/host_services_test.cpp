// The creator, the attribute list, the file object and the file system of the host stand-in.
#include "codec/base/interface_ids.h"
#include "host/host_attribute_list.h"
#include "host/host_creator.h"
#include "host/host_file_object.h"
#include "host/host_file_system.h"
#include "host/host_memory_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Korvandel;

namespace {

// Puts the host's services through their success and refusal paths, checking result codes,
// reference counts and, for the file system, the real files in a temporary folder. writeFile
// prepares a file, and readFile shows afterwards whether its bytes survived. The stream in
// writeFile is a temporary that closes at the end of the statement, so the data is on file before
// the next call looks at it. ResultFalse stands for a plain no, such as a missing attribute or a
// rename target already in use, while ResultFailed reports an operation that could not be done.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Takes the raw bytes, white space included. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(HostCreator, MakesTheServicesTheModuleAsksFor) {
    auto* creator = new host::HostCreator;
    void* out = nullptr;
    ASSERT_EQ(creator->unknown()->findInterface(iid::IHostCreator, &out), ResultOk);
    // The address must be that of the IHostCreator part, because a caller casts the void* straight
    // to that interface.
    EXPECT_EQ(out, static_cast<IHostCreator*>(creator));
    // Gives back the reference added by the query; the one from new lasts until the end of the
    // test.
    creator->dropReference();

    ASSERT_EQ(creator->createObject(cid::HostMemoryStream, &out), ResultOk);
    auto* object = static_cast<FUnknown*>(out);
    void* stream = nullptr;
    // The new object arrives as FUnknown, and its stream interface has to be asked for. That query
    // adds a second reference, dropped separately from the object's own.
    ASSERT_EQ(object->findInterface(iid::IHostByteStream, &stream), ResultOk);
    static_cast<IHostByteStream*>(stream)->dropReference();
    EXPECT_EQ(object->dropReference(), 0u);

    ASSERT_EQ(creator->createObject(iid::IHostFileSystem, &out), ResultOk);
    auto* files = static_cast<IHostFileSystem*>(out);
    // A folder counts as existing too.
    EXPECT_EQ(files->fileExists("/"), ResultOk);
    EXPECT_EQ(files->dropReference(), 0u);

    // A non-null start value proves that the failing call itself clears out.
    out = &out;
    EXPECT_EQ(creator->createObject(cid::AC3FileHandler, &out), ResultNoInterface);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(creator->dropReference(), 0u);
}

TEST(HostAttributeList, KeepsAndHandsOutOwnedCopies) {
    auto* list = new host::HostAttributeList;
    auto* stream = new host::HostMemoryStream;
    char text[] = "3/2";
    const AttributeValue rate = AttributeValue::ofFloat(48000.0);
    // text is a writable array so that it can be changed after set, which shows whether the list
    // copied the characters or kept the pointer.
    const AttributeValue mode = AttributeValue::ofText(text);
    const AttributeValue object = AttributeValue::ofObject(stream->unknown());
    ASSERT_EQ(list->set("AudioSampleRate", &rate, 0), ResultOk);
    ASSERT_EQ(list->set("Mode", &mode, 0), ResultOk);
    ASSERT_EQ(list->set("AC3EncoderPreset", &object, 0), ResultOk);
    text[0] = '2';  // the list kept its own copy
    // One reference is the test's and one the list's; the local value object adds none.
    EXPECT_EQ(stream->referenceCount(), 2);

    // The same value receives every result below, so each get must first release what the one
    // before left in it.
    AttributeValue got;
    ASSERT_EQ(list->get("Mode", &got), ResultOk);
    EXPECT_TRUE(got.isOwned());
    EXPECT_STREQ(got.text(), "3/2");
    ASSERT_EQ(list->get("AudioSampleRate", &got), ResultOk);  // the text copy is released first
    EXPECT_EQ(got.real(), 48000.0);
    ASSERT_EQ(list->get("AC3EncoderPreset", &got), ResultOk);
    // The test, the list and got now hold one each.
    EXPECT_EQ(stream->referenceCount(), 3);
    // A miss empties got as well: its flags return to 0 and its reference is released, which takes
    // the count from 3 to 2.
    EXPECT_EQ(list->get("Missing", &got), ResultFalse);
    EXPECT_EQ(got.flags(), 0);
    EXPECT_EQ(stream->referenceCount(), 2);
    EXPECT_EQ(list->get(nullptr, &got), ResultInvalidArgument);

    EXPECT_EQ(list->remove("AC3EncoderPreset"), ResultOk);
    // The second removal finds nothing and must not release the object again; only the test's
    // reference remains.
    EXPECT_EQ(list->remove("AC3EncoderPreset"), ResultFalse);
    EXPECT_EQ(stream->referenceCount(), 1);
    EXPECT_EQ(list->size(), 2u);
    ASSERT_NE(list->find("AudioSampleRate"), nullptr);
    EXPECT_EQ(list->find("AudioSampleRate")->real(), 48000.0);

    // Stored again so that the list still holds a reference when it ends. The stream's count can
    // then reach 0 only if the list gave it back.
    list->set("Gone", &object, 0);
    EXPECT_EQ(list->dropReference(), 0u);  // the list's references go with it
    EXPECT_EQ(stream->dropReference(), 0u);
}

TEST(HostFileObject, PathAndName) {
    auto* file = new host::HostFileObject("/music/mix.v2/out.ac3");
    // getFilePath takes no size, so the caller has to provide the full kMaxPathBytes.
    char path[IHostFileObject::kMaxPathBytes];
    ASSERT_EQ(file->getFilePath(path), ResultOk);
    EXPECT_STREQ(path, "/music/mix.v2/out.ac3");
    // The name is what follows the last slash, and the dot in the folder's name does not matter.
    // Five bytes hold "out." and the terminating zero.
    char name[5];
    ASSERT_EQ(file->getFileName(name, sizeof name), ResultOk);
    EXPECT_STREQ(name, "out.");  // cut to fit, terminated
    EXPECT_EQ(file->fileExists(), ResultFalse);

    file->setFilePath(std::string(2000, 'p').c_str());  // longer than the buffer: refused, not cut
    // Filled so that the zero expected in path[0] must come from the failing call.
    std::memset(path, 'x', sizeof path);
    EXPECT_EQ(file->getFilePath(path), ResultFailed);
    EXPECT_EQ(path[0], 0);
    EXPECT_EQ(file->setFilePath(nullptr), ResultInvalidArgument);
    file->dropReference();
}

TEST(HostFileSystem, RenameNeverReplacesAFile) {
    ossra::test::TempDir folder;
    const std::string from = folder.path("out.ac3"), to = folder.path("out.wav");
    writeFile(from, "burst");
    writeFile(to, "precious");

    auto* files = new host::HostFileSystem;
    auto* file = new host::HostFileObject(from);
    // The target is taken: both files keep their contents and the object keeps its old path.
    EXPECT_EQ(files->renameFile(file, to.c_str()), ResultFalse);
    EXPECT_EQ(readFile(from), "burst");
    EXPECT_EQ(readFile(to), "precious");
    EXPECT_EQ(file->path(), from);

    // The target has to be gone before the same rename can succeed.
    ASSERT_EQ(files->removeFile(to.c_str()), ResultOk);
    ASSERT_EQ(files->renameFile(file, to.c_str()), ResultOk);
    EXPECT_EQ(readFile(to), "burst");
    EXPECT_EQ(files->fileExists(from.c_str()), ResultFalse);
    EXPECT_EQ(file->path(), to);  // the object follows its file

    EXPECT_EQ(files->renameFile(nullptr, to.c_str()), ResultInvalidArgument);
    // A missing target folder is a failure, unlike the ResultFalse for a target that exists.
    EXPECT_EQ(files->renameFile(file, folder.path("no/such/folder").c_str()), ResultFailed);
    file->dropReference();
    files->dropReference();
}

TEST(HostFileSystem, FilesAndFolders) {
    ossra::test::TempDir folder;
    auto* files = new host::HostFileSystem;
    const std::string sub = folder.path("sub"), path = folder.path("sub/a.bin");
    ASSERT_EQ(files->makeFolder(sub.c_str()), ResultOk);
    // Making a folder that is already there is an error, not a silent success.
    EXPECT_EQ(files->makeFolder(sub.c_str()), ResultFailed);
    writeFile(path, "12345");
    int64_t size = 0;
    ASSERT_EQ(files->fileSize(path.c_str(), &size), ResultOk);
    EXPECT_EQ(size, 5);
    // The folder can go only after the file in it, so the removals below run in that order.
    EXPECT_EQ(files->removeFolder(sub.c_str()), ResultFailed);  // not empty
    EXPECT_EQ(files->removeFile(path.c_str()), ResultOk);
    EXPECT_EQ(files->removeFile(path.c_str()), ResultFailed);
    EXPECT_EQ(files->fileSize(path.c_str(), &size), ResultFailed);
    EXPECT_EQ(files->removeFolder(sub.c_str()), ResultOk);
    EXPECT_EQ(files->fileExists(sub.c_str()), ResultFalse);
    EXPECT_EQ(files->fileExists(nullptr), ResultInvalidArgument);
    files->dropReference();
}
