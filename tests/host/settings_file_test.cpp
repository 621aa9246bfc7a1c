// Settings files: every kind of value read back exactly as written, and files that are not settings files
// refused with their line.
#include "codec/base/attribute_value.h"
#include "fileio/output_file.h"
#include "host/host_attribute_list.h"
#include "host/host_error.h"
#include "host/host_memory_stream.h"
#include "host/settings_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

using namespace Korvandel;

namespace {

// The value is bound by const reference, so a temporary made in the call, such as
// AttributeValue::ofFloat(48000), lives until list.set returns and its address is good for just
// that long.
void set(host::HostAttributeList& list, const char* key, const AttributeValue& value) { list.set(key, &value, 0); }

// Binary mode keeps each \n as one byte, so line counts are the same on every platform. The
// unnamed stream is closed at the end of the statement, so the text is in the file before a test
// reads it.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TEST(SettingsFile, KeepsEveryKindOfValueExactly) {
    ossra::test::TempDir folder;
    const std::string path = folder.path("s.settings");
    host::Ref<host::HostAttributeList> list(new host::HostAttributeList);
    // A zero byte, the values on both sides of the sign bit and 0xFF would be lost or changed by
    // code that stops at a zero or treats bytes as signed characters.
    const std::vector<uint8_t> bank{0, 1, 0x7F, 0x80, 0xFF, 'O', 'D'};
    host::Ref<host::HostMemoryStream> stream(new host::HostMemoryStream(bank));
    host::Ref<host::HostMemoryStream> empty(new host::HostMemoryStream);
    // One third has no finite decimal form, and denorm_min is the smallest double above zero. Both
    // are compared for equality below, so too few digits or a flush to zero would show.
    const double third = 1.0 / 3, tiny = std::numeric_limits<double>::denorm_min();
    set(*list, "Bank", AttributeValue::ofObject(stream->unknown()));
    set(*list, "Empty", AttributeValue::ofObject(empty->unknown()));
    set(*list, "Rate", AttributeValue::ofFloat(48000));
    set(*list, "Third", AttributeValue::ofFloat(third));
    set(*list, "Tiny", AttributeValue::ofFloat(tiny));
    set(*list, "Minus", AttributeValue::ofInteger(INT64_MIN));
    set(*list, "Name", AttributeValue::ofText("two words\nand a line"));
    host::writeSettingsFile(path, *list);

    host::Ref<host::HostAttributeList> back = host::readSettingsFile(path);
    // The size is asserted before the lookups because their results are used without a null check.
    ASSERT_EQ(back->size(), list->size());
    EXPECT_EQ(host::streamBytes(back->find("Bank")->object()), bank);
    EXPECT_TRUE(host::streamBytes(back->find("Empty")->object()).empty());
    EXPECT_EQ(back->find("Rate")->real(), 48000.0);
    EXPECT_EQ(back->find("Third")->real(), third);
    EXPECT_EQ(back->find("Tiny")->real(), tiny);
    EXPECT_EQ(back->find("Minus")->integer(), INT64_MIN);
    // A settings line is split at spaces into key, kind and value, so this text survives only if
    // its space and line break are not written as they stand.
    EXPECT_STREQ(back->find("Name")->text(), "two words\nand a line");
    EXPECT_EQ(back->find("Bank")->object()->addReference(), 2u);  // the list's and this one
    // Gives back the reference taken by the count check above; without this the stream would
    // outlive the list.
    back->find("Bank")->object()->dropReference();
}

TEST(SettingsFile, RefusesWhatItCannotKeep) {
    ossra::test::TempDir folder;
    host::Ref<host::HostAttributeList> list(new host::HostAttributeList);
    // An attribute list is a valid object but no stream, so it has no bytes that could be written
    // to the file.
    host::Ref<host::HostAttributeList> notAStream(new host::HostAttributeList);
    set(*list, "Object", AttributeValue::ofObject(notAStream->unknown()));
    EXPECT_THROW(host::writeSettingsFile(folder.path("a"), *list), host::HostError);
    // The refused entry is removed before the next one is set, so each write has a single reason
    // to fail.
    list->remove("Object");
    set(*list, "Two words", AttributeValue::ofInteger(1));
    // A key with a space would read back as more than three parts on its line.
    EXPECT_THROW(host::writeSettingsFile(folder.path("b"), *list), host::HostError);
    list->remove("Two words");
    set(*list, "Key", AttributeValue::ofInteger(1));
    // The entry itself is good here. The folder "missing" does not exist, so the failure comes
    // from the file layer and has that layer's error type instead of HostError.
    EXPECT_THROW(host::writeSettingsFile(folder.path("missing/c"), *list), fileio::Error);
    EXPECT_TRUE(std::filesystem::is_empty(folder.root()));  // nothing begun is left
}

TEST(SettingsFile, RefusesFilesThatAreNotSettingsFilesWithTheirLine) {
    ossra::test::TempDir folder;
    const struct {
        const char* text;
        const char* message;
    } files[] = {
        {"", "no settings file"},
        {"Zelvor codec settings 2\n", "no settings file"},
        {"Zelvor codec settings 1\nRate float\n", "line 2: no float value"},
        {"Zelvor codec settings 1\nRate\n", "line 2: not KEY KIND VALUE"},
        {"Zelvor codec settings 1\nRate float 4 8\n", "line 2: not KEY KIND VALUE"},
        {"Zelvor codec settings 1\nRate float 1e999\n", "line 2: no float value"},
        {"Zelvor codec settings 1\nRate float nan\n", "line 2: no float value"},
        {"Zelvor codec settings 1\nSize integer 16\nSize integer 16\n", "line 3: Size twice"},
        {"Zelvor codec settings 1\nBank bytes 0g\n", "line 2: no bytes value"},
        {"Zelvor codec settings 1\nBank bytes 012\n", "line 2: no bytes value"},
        {"Zelvor codec settings 1\nName text 6100\n", "line 2: no text value"},
        {"Zelvor codec settings 1\nSize number 16\n", "line 2: no number value"},
    };
    for (const auto& f : files) {
        const std::string path = folder.path("bad.settings");
        // Opening the stream empties the file first, so nothing of a longer earlier case remains
        // behind a shorter one.
        writeText(path, f.text);
        try {
            host::readSettingsFile(path);
            // Reached only if the read did not throw. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << "read: " << f.text;
        } catch (const host::HostError& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << e.what();
        }
    }
    // A file that is not there is a HostError too when reading, unlike the fileio::Error of a
    // write that cannot begin.
    EXPECT_THROW(host::readSettingsFile(folder.path("none")), host::HostError);
}
