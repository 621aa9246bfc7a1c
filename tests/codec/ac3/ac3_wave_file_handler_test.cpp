// The WAVE file handler with the real encoder plug-in: its file type and flags, and encoders that write AC-3
// in IEC 61937 bursts inside WAVE whatever "AddWaveHeader" says, byte for byte what the AC-3 file handler
// writes when the codec settings ask it for WAVE; ffprobe finds AC-3 in the file.
#include "codec/ac3/ac3_file_handler.h"
#include "codec/ac3/ac3_handler_settings.h"
#include "codec/ac3/ac3_wave_file_handler.h"
#include "codec/base/audio_encoder.h"
#include "codec/base/ref.h"
#include "host/host_attribute_list.h"
#include "host/host_creator.h"
#include "host/host_file_object.h"
#include "host/host_file_stream.h"
#include "test_module.h"
#include "tests/support/oracle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Korvandel;
using Korvandel::Ref;
using Bytes = std::vector<uint8_t>;

namespace {

constexpr const char* kEncoder = "ZelvorOssraDigitalEncoder";
constexpr int32_t kChannels = 2;
constexpr int32_t kFrames = 48000;

class WaveHandler : public testing::Test {
protected:
    WaveHandler() {
        module.addBundle(std::string(TEST_BUNDLE_DIR) + "/AC3FileCodec.bundle/Contents/Resources/" + kEncoder + ".hyx",
                         kEncoder);
    }

    // Exports one second of a stereo tone through the handler's encoder; the bytes of the file written.
    Bytes exportWith(IAudioFileHandler* handler, host::HostAttributeList* settings, const std::string& name) {
        const std::string path = folder.path(name + ".ac3");
        Ref<host::HostFileObject> file(new host::HostFileObject(path));
        Ref<host::HostAttributeList> attributes(new host::HostAttributeList);
        for (const auto& [key, value] : settings->values()) attributes->set(key.c_str(), &value, 0);
        const AttributeValue channels = AttributeValue::ofInteger(kChannels);
        const AttributeValue filePath = AttributeValue::ofObject(file->unknown());
        attributes->set("AudioChannels", &channels, 0);
        attributes->set("FilePath", &filePath, 0);
        Ref<host::HostFileStream> stream(host::HostFileStream::open(path.c_str(), host::HostFileStream::CreateNew));
        Ref<IAudioEncoder> encoder(handler->makeEncoder());
        EXPECT_TRUE(stream && encoder);
        if (!stream || !encoder) return {};
        EXPECT_EQ(encoder->openOutput(stream.get(), attributes.get()), ResultOk);
        std::vector<int16_t> samples(size_t(kFrames) * kChannels);
        for (int32_t t = 0; t < kFrames; ++t) {
            samples[size_t(t) * 2] = int16_t(8000 * std::sin(2 * M_PI * 440 * t / 48000.0));
            samples[size_t(t) * 2 + 1] = int16_t(6000 * std::sin(2 * M_PI * 1000 * t / 48000.0));
        }
        EXPECT_EQ(encoder->writeSamples(samples.data(), kFrames), kFrames);
        EXPECT_EQ(encoder->writeSamples(nullptr, 0), 0);
        EXPECT_EQ(encoder->closeOutput(), ResultOk);
        EXPECT_TRUE(stream->close());
        EXPECT_EQ(file->path(), folder.path(name + ".wav"));
        return ossra::test::read_file(folder.path(name + ".wav"));
    }

    TestModule module;
    ossra::test::TempDir folder;
    Ref<host::HostCreator> creator{new host::HostCreator};
};

TEST_F(WaveHandler, DescribesItsFileType) {
    Ref<AC3WaveFileHandler> handler(new AC3WaveFileHandler);
    FileTypeInfo info;
    handler->fileTypeInfo(&info);
    EXPECT_EQ(info.reserved, 0);
    EXPECT_STREQ(info.extension, "WAV");
    EXPECT_STREQ(info.description, "Ossra Digital as Wave File");
    EXPECT_EQ(handler->handlerFlags(), 4);
    EXPECT_EQ(handler->makeEncoder(), nullptr);  // not attached yet
}

TEST_F(WaveHandler, WritesWhatTheSettingsAskTheFileHandlerFor) {
    // The AC-3 file handler, told by the codec settings to add the WAVE header.
    Ref<AC3FileHandler> files(new AC3FileHandler);
    files->attachHost(creator->unknown());
    Ref<host::HostAttributeList> settings(new host::HostAttributeList);
    {
        Ref<AC3HandlerSettings> codecSettings(static_cast<AC3HandlerSettings*>(files->makeSettings()));
        ASSERT_TRUE(codecSettings);
        IHostParameter* wave = nullptr;
        IHostParameter* rate = nullptr;
        codecSettings->parameterByName("AddWaveHeader", &wave);
        codecSettings->parameterByName("SampleRate", &rate);
        ASSERT_TRUE(wave && rate);
        wave->setInt(1, 0);
        rate->setString("48 kHz", 0);
        ASSERT_EQ(codecSettings->storeSettings(settings.get()), ResultOk);
    }
    const Bytes asked = exportWith(files.get(), settings.get(), "asked");

    // The WAVE handler with the same settings except the header, which it does not need.
    Ref<AC3WaveFileHandler> waves(new AC3WaveFileHandler);
    waves->attachHost(creator->unknown());
    settings->remove("AddWaveHeader");
    const Bytes made = exportWith(waves.get(), settings.get(), "made");
    const AttributeValue off = AttributeValue::ofInteger(0);
    settings->set("AddWaveHeader", &off, 0);
    const Bytes madeAgain = exportWith(waves.get(), settings.get(), "again");

    ASSERT_GT(asked.size(), 44u + 6144);
    EXPECT_EQ(std::string(asked.begin(), asked.begin() + 4), "RIFF");
    EXPECT_EQ(made, asked);
    EXPECT_EQ(madeAgain, asked);
    const auto probed = ossra::test::ffprobe_stream(folder.path("made.wav"));
    EXPECT_EQ(probed.count("codec_name") ? probed.at("codec_name") : "", "ac3");
    EXPECT_EQ(probed.count("sample_rate") ? probed.at("sample_rate") : "", "48000");
    files->detachHost();
    waves->detachHost();
}

}  // namespace
