/*
 * Checks the 16-byte identifier type: its conversion to and from registry text, plain hexadecimal,
 * raw bytes and four 32-bit words, its printed declarations, and the generation of new values. The
 * module's identifiers are compared with fixed texts in both directions, since hosts and modules
 * find each other's interfaces by these bytes. The remaining tests fix the byte order, the length
 * checks on parsing and the limits on output buffers.
 */
#include "codec/base/fuid.h"
#include "codec/base/interface_ids.h"

#include <gtest/gtest.h>

#include <string>

using namespace Korvandel;

namespace {
std::string registry(const FUID& id) {
    // 38 characters, made of 32 digits, four hyphens and two braces, plus the terminator.
    char text[39];
    id.toRegistryString(text);
    return text;
}
}  // namespace

// Every identifier of the module against its canonical text as the family publishes it.
TEST(FUID, ModuleIdentifiersHaveTheirPublishedText) {
    const struct {
        const FUID& id;
        const char* text;
    } cases[] = {
        {iid::FUnknown, "{00000000-0000-0000-C000-000000000046}"},
        {iid::IPluginFactory, "{7A4D811C-5211-4A1F-AED9-D2EE0B43BF9F}"},
        {iid::IPluginFactory2, "{0007B650-F24B-4C0B-A464-EDB9F00B2ABB}"},
        {iid::IPluginBase, "{22888DDB-156E-45AE-8358-B34808190625}"},
        {iid::IAudioFileHandler, "{64328F78-B6AB-4DDE-AB7A-DC8831E65A1B}"},
        {iid::IAudioEncoder, "{B62E97AA-E661-46FA-84F4-69C0B78934F8}"},
        {iid::IAudioDecoder, "{F79F96F0-063F-42E0-A07B-2B5AD5079134}"},
        {iid::IAudioCodecSettings, "{14FF54EC-9232-4F54-0889-374FD3C021D0}"},
        {iid::IPlugController, "{0466B781-A086-11D5-BECC-00A0C9A636BC}"},
        {iid::IPlugController2, "{4C9BD1A4-68FB-4D77-8DED-CCF94F01415D}"},
        {iid::IViewBuilder, "{53D29FE8-ED00-400B-9E6D-4DD80444B116}"},
        {iid::IPlugView, "{5BC32507-D060-49EA-A615-1B522B755B29}"},
        {iid::IStringResult, "{550798BC-8720-49DB-8492-0A153B50B7A8}"},
        {iid::IHostCreator, "{EEC89683-80DB-4336-9177-273E138A763B}"},
        {iid::IHostSkinBuilder, "{31554188-3023-454A-A3CC-DDFAEB024D1B}"},
        {iid::IHostByteStream, "{C3BF6EA2-3099-4752-9B6B-F9901EE33E9B}"},
        {iid::IHostFileObject, "{A1C994FE-749E-4BFD-AE8F-5A055AFE8B5E}"},
        {iid::IHostFileSystem, "{E75C4FCC-3E32-494D-85F2-2763851CEED4}"},
        {iid::IHostValueList, "{14960B00-A154-11D5-BECC-00A0C9A636BC}"},
        {iid::IHostParameterItems, "{DF8E5839-0F85-49C9-90CF-0650359F5176}"},
        {iid::IHostParameterDefault, "{5220E2C6-4521-450E-AF23-81AF28BD2208}"},
        {iid::IHostParameterFormat, "{86F79E00-9B90-4F30-AA21-5FA9FE4724BE}"},
        {cid::FObject, "{9F04CBE5-DE41-4A69-93BA-084F0155B116}"},
        {cid::AC3FileHandler, "{040A804C-B667-28AD-371A-791FAF4F7C40}"},
        {cid::HostMemoryStream, "{0E7533ED-80DA-4E2B-9DC3-6529C304A5DF}"},
        {cid::HostListParameter, "{220D8C5A-F2FE-42E9-B8B0-EBC09CC2DE74}"},
        {cid::HostToggleParameter, "{6F1A9248-4D05-48A6-88FC-F26AAF46D307}"},
        {cid::HostIntegerParameter, "{5ABBE926-A52F-4F46-9359-36575562669A}"},
        {cid::HostFloatParameter, "{20042660-62E4-4B3C-9384-A3AA1968EF4B}"},
        {cid::HostStringParameter, "{FDD71653-0305-45AD-95DB-BBB846E2BD74}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(registry(c.id), c.text);
        FUID parsed;
        // Parsing the text back and comparing the bytes catches an error that the printing alone
        // would not show, such as a parser with another byte order.
        ASSERT_TRUE(parsed.fromRegistryString(c.text));
        EXPECT_TRUE(parsed == c.id) << c.text;
    }
}

TEST(FUID, BytesAreTheWordsMostSignificantFirst) {
    const FUID id(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10);
    uint8_t raw[16];
    id.toRaw(raw);
    // The words were chosen so that byte i holds i + 1. Any swap within a word or between words
    // breaks the sequence.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(raw[i], i + 1);
    // Words are numbered from 1 to 4. A number outside that range answers 0 and reads nothing
    // beyond the bytes.
    EXPECT_EQ(id.word(1), 0x01020304u);
    EXPECT_EQ(id.word(4), 0x0D0E0F10u);
    EXPECT_EQ(id.word(0), 0u);
    EXPECT_EQ(id.word(5), 0u);
    EXPECT_TRUE(FUID(raw) == id);
    // A null source gives an identifier with no valid content, without being read.
    EXPECT_FALSE(FUID(nullptr).isValid());
}

TEST(FUID, TextForms) {
    const FUID unknown(0, 0, 0xC0000000, 0x46);
    EXPECT_TRUE(unknown == iid::FUnknown);
    // 32 digits plus the terminator.
    char hex[33];
    unknown.toHexString(hex);
    EXPECT_STREQ(hex, "0000000000000000C000000000000046");
    unknown.toHexString(nullptr);  // nothing happens

    FUID id;
    // Lower-case digits are read too, while the output above is upper case.
    EXPECT_TRUE(id.fromHexString("0000000000000000c000000000000046"));
    EXPECT_TRUE(id == unknown);

    // Wrong lengths and null leave the bytes as they were.
    EXPECT_FALSE(id.fromHexString(std::string(31, '1').c_str()));
    // One character too many is refused just like one too few, so the length must be exactly 32.
    EXPECT_FALSE(id.fromHexString(std::string(33, '1').c_str()));
    EXPECT_FALSE(id.fromHexString(nullptr));
    // 37 characters, as the closing brace is missing. The registry form needs all 38.
    EXPECT_FALSE(id.fromRegistryString("{00000000-0000-0000-C000-000000000046"));
    EXPECT_TRUE(id == unknown);

    // The braces and hyphens are not examined; a pair that is not hexadecimal reads as 0.
    EXPECT_TRUE(id.fromRegistryString("x7A4D811Cx5211x4A1FxAED9xD2EE0B43BF9Fx"));
    EXPECT_TRUE(id == iid::IPluginFactory);
    // The first pair reads as 0 and parsing goes on to the final 1. A true answer therefore tells
    // only that the length was right, not that the digits were.
    EXPECT_TRUE(id.fromHexString("ZZ000000000000000000000000000001"));
    EXPECT_EQ(id.word(1), 0u);
    EXPECT_EQ(id.word(4), 1u);
}

TEST(FUID, PrintDeclarationStaysInsideItsBuffer) {
    const FUID id(0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978);
    // Styles 0 to 2 select a form each, and 7 stands for a number outside them, which gives the
    // class declaration.
    const struct {
        int style;
        const char* text;
    } cases[] = {
        {0, "INLINE_UID (0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978)"},
        {1, "DECLARE_UID (0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978)"},
        {2, "FUID (0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978)"},
        {7, "DECLARE_CLASS_IID (Interface, 0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0x4B5A6978)"},
    };
    char text[128];
    for (const auto& c : cases) {
        id.printDeclaration(text, sizeof text, c.style);
        EXPECT_STREQ(text, c.text);
    }
    char small[8];
    // Eight bytes hold seven characters and the terminator, so the text is cut after "DECLARE".
    id.printDeclaration(small, sizeof small, 7);
    EXPECT_STREQ(small, "DECLARE");
    // No buffer and no size: the call must return without writing.
    id.printDeclaration(nullptr, 0, 0);
}

TEST(FUID, ValidityAndGenerate) {
    FUID id;
    EXPECT_FALSE(id.isValid());
    uint8_t raw[16] = {};
    // One non-zero byte, even the last, is enough to make an identifier valid. Only all zeros
    // count as invalid.
    raw[15] = 1;
    id = raw;
    EXPECT_TRUE(id.isValid());

    FUID a, b;
    ASSERT_TRUE(a.generate());
    ASSERT_TRUE(b.generate());
    EXPECT_TRUE(a.isValid());
    // Two generated values must differ. With random content a chance match is too unlikely to
    // matter.
    EXPECT_FALSE(a == b);
    // Word 2 covers bytes 4 to 7, so the mask picks the upper half of byte 6, where a UUID carries
    // its version.
    EXPECT_EQ(a.word(2) & 0xF000, 0x4000u);  // a random (version 4) UUID
}
