// The encoder process and the AC-3 file encoder against the logging test plug-in in the encoder's place: the
// attributes openOutput takes and refuses, the calls that prepare and feed the plug-in, raw and IEC 61937
// output, failures reported, the ".wav" rename; and the file handler that makes the encoders.
#include "codec/ac3/ac3_encoder_process_plug.h"
#include "codec/ac3/ac3_file_encoder.h"
#include "codec/ac3/ac3_file_handler.h"
#include "codec/base/interface_ids.h"
#include "host/host_attribute_list.h"
#include "host/host_creator.h"
#include "host/host_file_object.h"
#include "host/host_file_stream.h"
#include "host/host_memory_stream.h"
#include "test_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

using namespace Korvandel;
using namespace logging_effect;
using Bytes = std::vector<uint8_t>;

namespace {

// Name under which the tests register the plug-in with the TestModule and later fetch its control
// block; both lookups need the same string.
constexpr const char* kEncoder = "ZelvorOssraDigitalEncoder";

// A 48 kHz frame with the given size code (the frame's bytes: 4 per kbit/s) and bsmod, stereo; behind the
// bit-stream information a byte pattern that shows how the words were stored.
Bytes makeFrame(int frmsizecod, int bsmod) {
    // Two neighbouring size codes share a bit rate, so the table is indexed by half the code: code
    // 30 takes entry 15, 448 kbit/s, and gives 448 * 4 = 1792 bytes. A frame holds 1536 samples,
    // 32 ms at 48 kHz, hence 4 bytes per kbit/s. Codes above 37 would read past the table.
    static const int kbps[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
    Bytes frame(size_t(kbps[frmsizecod / 2] * 4), 0);
    frame[0] = 0x0B;
    frame[1] = 0x77;
    frame[4] = uint8_t(frmsizecod);  // fscod 0
    // bsid 8 fills the upper five bits and bsmod the lower three, so bsmod 2 gives 0x42.
    frame[5] = uint8_t(8 << 3 | bsmod);
    frame[6] = 2 << 5;  // acmod 2/0
    // Each byte holds the low eight bits of its own offset, so a swapped word shows at once:
    // offset 100 then reads 101 and offset 101 reads 100.
    for (size_t i = 16; i < frame.size(); ++i) frame[i] = uint8_t(i);
    return frame;
}

// Neither reader checks bounds: wordAt needs two bytes from the offset on and longAt needs four.
uint16_t wordAt(const Bytes& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }  // little endian
uint32_t longAt(const Bytes& b, size_t at) { return wordAt(b, at) | uint32_t(wordAt(b, at + 2)) << 16; }

// A file that cannot be opened comes back as an empty vector, the same as an empty file, so
// callers compare size or content. Binary mode keeps line-end bytes as they are.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixture that holds one encoder, the attributes and stream it is opened with, and the control
// block through which a test scripts the plug-in's answers and reads its call log. The constructor
// sets a valid 16-bit, 48 kHz, three-channel input, so a test changes just what it is about. A
// test calls make() first, since encoder and control are null until then, and usually openOutput
// next.
class FileEncoder : public testing::Test {
protected:
    FileEncoder() {
        // The plug-in has to be registered before make() asks for an encoder process, or there is
        // nothing to load.
        module.addPlugin(kEncoder);
        set("AudioSampleSize", AttributeValue::ofInteger(16));
        setRate(48000);
        setChannels(3);
    }
    // This body runs before the members are destroyed, so the encoder lets go of the plug-in while
    // the module still exists. A test that released the encoder itself must have set the pointer
    // to null.
    ~FileEncoder() override {
        if (encoder) encoder->dropReference();
        stream->dropReference();
        attributes->dropReference();
        creator->dropReference();
    }

    void set(const char* key, const AttributeValue& value) { attributes->set(key, &value, 0); }
    // The rate must be stored as a float and the channel count as an integer; a rate given as an
    // integer is refused, as the first test shows.
    void setRate(double rate) { set("AudioSampleRate", AttributeValue::ofFloat(rate)); }
    void setChannels(int64_t n) { set("AudioChannels", AttributeValue::ofInteger(n)); }

    // The encoder, made like the handler makes it; the control block of the plug-in it opened.
    AC3FileEncoder* make() {
        AC3EncoderProcessPlug* process = AC3EncoderProcessPlug::create();
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns a pointer.
        EXPECT_NE(process, nullptr);
        encoder = new AC3FileEncoder(creator, process);
        // The control block is fetched after the process exists, since creating the process is
        // what loads the plug-in. The fixture keeps no reference to the process; it goes to the
        // encoder.
        control = module.control(kEncoder);
        return encoder;
    }
    // The argument is a callCount taken earlier, an index into the unfiltered log. HostAnswer
    // entries are left out, so the result can be shorter than the difference between the two
    // counts.
    std::vector<Call> callsSince(int32_t from) const {
        std::vector<Call> calls;
        for (int32_t i = from; i < control->callCount; ++i)
            if (control->calls[i].kind != HostAnswer) calls.push_back(control->calls[i]);
        return calls;
    }
    // Sets what the plug-in hands back when it processes, so it must come before the writeSamples
    // call that is to receive it. A second call replaces the bytes and the count of the first.
    void produce(const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), control->output);
        control->processedOutput = int32_t(bytes.size());
    }

    TestModule module;
    host::HostCreator* creator = new host::HostCreator;
    host::HostAttributeList* attributes = new host::HostAttributeList;
    host::HostMemoryStream* stream = new host::HostMemoryStream;
    AC3FileEncoder* encoder = nullptr;
    Control* control = nullptr;
};

// Each row breaks one attribute of an otherwise valid set. A bad value or a wrong type gives
// ResultInvalidArgument, whereas a WAVE header asked for without a FilePath gives ResultFalse.
TEST_F(FileEncoder, RefusesAttributesBeforeWritingAnything) {
    const struct {
        const char* name;
        const char* key;
        AttributeValue value;
        tresult result;
    } rows[] = {
        {"24-bit samples", "AudioSampleSize", AttributeValue::ofInteger(24), ResultInvalidArgument},
        {"sample size as text", "AudioSampleSize", AttributeValue::ofText("16"), ResultInvalidArgument},
        {"22.05 kHz", "AudioSampleRate", AttributeValue::ofFloat(22050), ResultInvalidArgument},
        {"rate as integer", "AudioSampleRate", AttributeValue::ofInteger(48000), ResultInvalidArgument},
        {"no channel", "AudioChannels", AttributeValue::ofInteger(0), ResultInvalidArgument},
        {"nine channels", "AudioChannels", AttributeValue::ofInteger(9), ResultInvalidArgument},
        {"WAVE without a file", "AddWaveHeader", AttributeValue::ofInteger(1), ResultFalse},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh list for each row starts from the fixture's valid values, so one row's bad value
        // cannot leak into the next.
        host::HostAttributeList* list = new host::HostAttributeList;
        for (const char* key : {"AudioSampleSize", "AudioSampleRate", "AudioChannels"})
            list->set(key, attributes->find(key), 0);
        // Set last, so that it takes the place of the valid value under the same key;
        // AddWaveHeader is added as a fourth entry.
        list->set(row.key, &row.value, 0);
        AC3FileEncoder* e = make();
        EXPECT_EQ(e->openOutput(stream, list), row.result);
        // On an open encoder this same call is the flush and returns 0, so -1 tells the two states
        // apart.
        EXPECT_EQ(e->writeSamples(nullptr, 0), -1);  // not open
        EXPECT_TRUE(stream->bytes().empty());
        e->dropReference();
        // Without this the fixture's destructor would drop the released encoder a second time.
        encoder = nullptr;
        list->dropReference();
    }
}

TEST_F(FileEncoder, RefusedSpeakerArrangementFailsTheOpen) {
    make();
    // Zero makes the plug-in refuse the speaker arrangement. This can be set only after make(),
    // which fills in the control pointer.
    control->arrangementAnswer = 0;
    set("AddWaveHeader", AttributeValue::ofInteger(1));
    auto* file = new host::HostFileObject("/tmp/not-written.ac3");
    set("FilePath", AttributeValue::ofObject(file->unknown()));
    EXPECT_EQ(encoder->openOutput(stream, attributes), ResultFailed);
    EXPECT_TRUE(stream->bytes().empty());
    // The attribute list holds a reference of its own to the file object, so the entry has to go
    // before the count can show whether the encoder still holds one.
    attributes->remove("FilePath");
    EXPECT_EQ(file->referenceCount(), 1);  // the encoder kept nothing of it
    file->dropReference();
}

TEST_F(FileEncoder, PreparesThePluginAsAHostDoes) {
    make();
    // Taken after make(), so calls made while the plug-in was being loaded stay out of the
    // comparison.
    const int32_t start = control->callCount;
    ASSERT_EQ(encoder->openOutput(stream, attributes), ResultOk);
    // The order matters as much as the values: rate, block size and speaker arrangement are set
    // before the plug-in is resumed with value 1, and the vendor message follows. The block size
    // 1536 is the sample count of one AC-3 frame.
    const struct {
        int32_t kind, opcode, index;
        intptr_t value;
        float opt;
    } expected[] = {
        {Dispatcher, kHyxSetSampleRate, 0, 0, 48000},
        {Dispatcher, kHyxSetBlockSize, 0, 1536, 0},
        {Dispatcher, kHyxGetVersion, 0, 0, 0},
        {Dispatcher, kHyxSetSpeakerArrangement, 0, -1, 0},  // value: the arrangement's address
        {Dispatcher, kHyxSuspendResume, 0, 1, 0},
        {Dispatcher, kHyxVendorSpecific, hyxFourCC("kvCA"), hyxFourCC("BiRa"), 0},
    };
    const std::vector<Call> calls = callsSince(start);
    // The loop below indexes the expected table by the recorded calls, so a differing count has to
    // end the test here.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].opcode, expected[i].opcode);
        EXPECT_EQ(calls[i].index, expected[i].index);
        // The address of the arrangement changes from run to run, so -1 marks a value that is not
        // compared.
        if (expected[i].value != -1) {
            EXPECT_EQ(calls[i].value, expected[i].value);
        }
        EXPECT_EQ(calls[i].opt, expected[i].opt);
    }
    // Three inputs come from AudioChannels.
    EXPECT_EQ(control->inputChannels, 3);
    EXPECT_EQ(control->outputChannels, 1);
    EXPECT_EQ(control->inputTypes[0], 1);  // the plug-in answers 2200: speaker bit masks
    EXPECT_EQ(control->inputTypes[1], 2);
    EXPECT_EQ(control->inputTypes[2], 4);
    EXPECT_EQ(encoder->closeOutput(), ResultOk);
    // Closing suspends the plug-in again: the last entry of the log is the same opcode with value
    // 0, the counterpart of the 1 sent on opening.
    EXPECT_EQ(control->calls[control->callCount - 1].opcode, kHyxSuspendResume);
    EXPECT_EQ(control->calls[control->callCount - 1].value, 0);
}

TEST_F(FileEncoder, BlocksOfAtMostOneFrameScaledToFullScale) {
    make();
    ASSERT_EQ(encoder->openOutput(stream, attributes), ResultOk);
    // Samples are interleaved, so 4000 sample frames of three channels need 12000 values and the
    // first three belong to the first sample of each channel.
    std::vector<int16_t> samples(4000 * 3, 0);
    samples[0] = 0x4000;
    samples[1] = int16_t(0x8000);
    samples[2] = 0x7FFF;
    const int32_t start = control->callCount;
    // The return value counts sample frames, not single values, although the encoder splits them
    // into three calls to the plug-in.
    EXPECT_EQ(encoder->writeSamples(samples.data(), 4000), 4000);
    for (const Call& c : callsSince(start)) EXPECT_EQ(c.opcode, kHyxProcessVariableIo);
    EXPECT_EQ(callsSince(start).size(), 3u);
    // The control block keeps the sample count of the latest call, here the remainder after two
    // full blocks.
    EXPECT_EQ(control->inputSampleCount, 928);  // 1536 + 1536 + 928
    EXPECT_EQ(control->outputCapacity, AC3FileEncoder::kOutputBytes);

    samples[0] = 0x4000;
    // 1000 samples fit in one block, so firstSamples now shows the start of the buffer; after the
    // longer write it belonged to the third block.
    EXPECT_EQ(encoder->writeSamples(samples.data(), 1000), 1000);
    EXPECT_EQ(control->inputSampleCount, 1000);
    // Samples are divided by 32768: 0x4000 is 16384 and gives 0.5, 0x8000 is -32768 and gives
    // exactly -1, and 0x7FFF stays just below 1.
    EXPECT_EQ(control->firstSamples[0], 0.5f);
    EXPECT_EQ(control->firstSamples[1], -1.0f);
    EXPECT_FLOAT_EQ(control->firstSamples[2], 32767.0f / 32768.0f);
    EXPECT_EQ(control->firstSamples[3], 0.0f);  // no fourth channel

    EXPECT_EQ(encoder->writeSamples(nullptr, 0), 0);  // the flush: no input at all
    EXPECT_TRUE(control->inputsNull);
    EXPECT_EQ(control->inputSampleCount, 0);
}

// Without AddWaveHeader the stream receives the plug-in's bytes unchanged and in order, with no
// header, no padding and no byte swapping.
TEST_F(FileEncoder, RawOutputIsWhatThePluginReturns) {
    make();
    ASSERT_EQ(encoder->openOutput(stream, attributes), ResultOk);
    const std::vector<int16_t> samples(1536 * 3, 0);
    const Bytes frame = makeFrame(30, 0);
    produce(frame);
    EXPECT_EQ(encoder->writeSamples(samples.data(), 1536), 1536);
    // A flush can return more than one frame at once, and both have to reach the stream.
    Bytes two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    produce(two);
    EXPECT_EQ(encoder->writeSamples(nullptr, 0), 0);
    EXPECT_EQ(encoder->closeOutput(), ResultOk);
    Bytes expected = frame;
    expected.insert(expected.end(), two.begin(), two.end());
    // Three frames in all, compared after closeOutput, so this also shows that closing adds
    // nothing to a raw stream.
    EXPECT_EQ(stream->bytes(), expected);
}

TEST_F(FileEncoder, FailuresEndTheExport) {
    make();
    ASSERT_EQ(encoder->openOutput(stream, attributes), ResultOk);
    const std::vector<int16_t> samples(1536 * 3, 0);
    // Every row sets all three controls, so nothing is left over from the row before. A throwOn of
    // -1 matches no opcode, and the last row claims one byte more than the capacity the encoder
    // passes.
    const struct {
        const char* name;
        intptr_t answer;
        int32_t produced;
        int32_t throwOn;
    } rows[] = {
        {"processing refused", 0, 0, -1},
        {"processing threw", 1, 0, kHyxProcessVariableIo},
        {"a negative count", 1, -1, -1},
        {"more than the room given", 1, AC3FileEncoder::kOutputBytes + 1, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        control->processAnswer = row.answer;
        control->processedOutput = row.produced;
        control->throwOnOpcode = row.throwOn;
        // An exception from the plug-in does not reach the caller: it becomes -1 like the other
        // failures, for a block of samples as well as for the flush.
        EXPECT_EQ(encoder->writeSamples(samples.data(), 1536), -1);
        EXPECT_EQ(encoder->writeSamples(nullptr, 0), -1);
    }
    EXPECT_EQ(encoder->writeSamples(samples.data(), -1), -1);
    // A null buffer goes with a count of 0 as the flush; with a positive count it is an error.
    EXPECT_EQ(encoder->writeSamples(nullptr, 5), -1);
}

TEST_F(FileEncoder, PresetAndSettingsReachThePlugin) {
    make();
    Bytes bank(kChunkBytes);
    // The bytes differ from their neighbours, so a shifted or partly copied bank would not compare
    // equal.
    for (size_t i = 0; i < bank.size(); ++i) bank[i] = uint8_t(0xA0 + i);
    auto* preset = new host::HostMemoryStream(bank);
    set("AC3EncoderPreset", AttributeValue::ofObject(preset->unknown()));
    ASSERT_EQ(encoder->openOutput(stream, attributes), ResultOk);
    EXPECT_EQ(Bytes(control->chunk, control->chunk + control->chunkSize), bank);
    // The list's reference goes first; a count of 1 then means that openOutput read the preset
    // without keeping it.
    attributes->remove("AC3EncoderPreset");
    EXPECT_EQ(preset->referenceCount(), 1);
    preset->dropReference();
    encoder->closeOutput();

    // The second process works on the plug-in instance the first encoder still holds, so the bank
    // set through openOutput can be saved through this one.
    AC3EncoderProcessPlug* process = AC3EncoderProcessPlug::create();
    auto* saved = new host::HostMemoryStream;
    EXPECT_TRUE(process->savePreset(saved));
    EXPECT_EQ(saved->bytes(), bank);
    saved->dropReference();
    const int32_t start = control->callCount;
    // A frame rate of 25 has to arrive in the time info as rate code 1.
    process->setOriginTime(3600.5, 25, 0);
    EXPECT_EQ(process->effect()->timeInfo().timeCodeRate, 1);
    process->setWaveHeaderMode(true);
    const std::vector<Call> calls = callsSince(start);
    // The two setters together leave exactly three entries, and the lines below index them in the
    // order they were logged.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].value, hyxFourCC("OrTi"));
    EXPECT_EQ(calls[0].opt, 3600.5f);
    EXPECT_EQ(calls[1].kind, SetParameter);
    EXPECT_EQ(calls[1].index, 0);
    EXPECT_EQ(calls[1].opt, 0.5f);  // "ByteOrder": frames without time-stamp headers
    EXPECT_EQ(calls[2].value, hyxFourCC("AC3i"));
    process->dropReference();
}

// Adds a real file to the fixture: the encoder writes to the stream, while FilePath tells it which
// file to rename when it closes. Both name the same out.ac3 in a temporary folder.
class WaveExport : public FileEncoder {
protected:
    WaveExport() {
        path = folder.path("out.ac3");
        file = new host::HostFileObject(path);
        set("FilePath", AttributeValue::ofObject(file->unknown()));
        set("AddWaveHeader", AttributeValue::ofInteger(1));
        // CreateNew suits the fresh folder, where no out.ac3 exists yet. The pointer can be null
        // if the open fails, which the destructor allows for.
        output = host::HostFileStream::open(path.c_str(), host::HostFileStream::CreateNew);
    }
    ~WaveExport() override {
        if (output) output->dropReference();
        file->dropReference();
    }
    ossra::test::TempDir folder;
    std::string path;
    host::HostFileObject* file;
    host::HostFileStream* output;
};

TEST_F(WaveExport, BurstsBehindAWaveHeaderAndTheFileRenamed) {
    make();
    ASSERT_EQ(encoder->openOutput(output, attributes), ResultOk);
    // Code 30 stands for 448 kbit/s, and a bsmod other than 0 makes it visible that the burst
    // header takes it from the frame.
    const Bytes frame = makeFrame(30, 2);  // 448 kbit/s: 1792 bytes; bsmod 2
    Bytes stamped = {0x01, 0x10};
    // The header is 16 bytes long with the frame right behind it, so the encoder has to skip
    // exactly that much to find the sync word.
    stamped.resize(16, 0);
    stamped.insert(stamped.end(), frame.begin(), frame.end());
    produce(stamped);  // a time-stamp header never enters a burst
    const std::vector<int16_t> samples(1536 * 3, 0);
    EXPECT_EQ(encoder->writeSamples(samples.data(), 1536), 1536);
    Bytes two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    produce(two);
    EXPECT_EQ(encoder->writeSamples(nullptr, 0), 0);  // two frames, two bursts
    ASSERT_EQ(encoder->closeOutput(), ResultOk);
    // The stream is closed before the file is read back, so that bytes it may still buffer are on
    // disk.
    ASSERT_TRUE(output->close());

    EXPECT_FALSE(std::filesystem::exists(path));
    // Besides the file on disk, the host's file object has to carry the new path.
    EXPECT_EQ(file->path(), folder.path("out.wav"));
    const Bytes wave = readFile(folder.path("out.wav"));
    // A 44-byte header and three bursts. A burst lasts as long as its frame: 1536 samples * 2
    // channels * 2 bytes = 6144 bytes.
    ASSERT_EQ(wave.size(), 44u + 3 * 6144);
    EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
    // The RIFF size leaves out its own eight bytes, so it counts 36 header bytes plus the data.
    EXPECT_EQ(longAt(wave, 4), 36u + 3 * 6144);
    // The input has three channels, but bursts travel in a 16-bit stereo stream, so the header
    // says 2.
    EXPECT_EQ(wordAt(wave, 22), 2);          // channels
    EXPECT_EQ(longAt(wave, 24), 48000u);     // sample rate
    EXPECT_EQ(longAt(wave, 40), 3u * 6144);  // data size
    for (size_t burst = 44; burst < wave.size(); burst += 6144) {
        SCOPED_TRACE(burst);
        // The burst preamble is four little-endian words: two sync words, then the data type with
        // bsmod from bit 8 up, then the payload length in bits, here 1792 * 8 = 14336.
        EXPECT_EQ(wordAt(wave, burst), 0xF872);
        EXPECT_EQ(wordAt(wave, burst + 2), 0x4E1F);
        EXPECT_EQ(wordAt(wave, burst + 4), 0x0201);  // AC-3, bsmod 2
        EXPECT_EQ(wordAt(wave, burst + 6), 1792 * 8);
        EXPECT_EQ(wave[burst + 8], 0x77);  // the frame's words little endian
        EXPECT_EQ(wave[burst + 9], 0x0B);
        EXPECT_EQ(wave[burst + 8 + 100], 101);
        EXPECT_EQ(wave[burst + 8 + 101], 100);
        // The rest of the burst has to be zero: 6144 less 8 preamble bytes and 1792 frame bytes
        // leaves 4344.
        EXPECT_EQ(std::count(wave.begin() + long(burst) + 8 + 1792, wave.begin() + long(burst) + 6144, 0), 6136 - 1792);
    }
}

TEST_F(WaveExport, AFrameLengthThatCannotBeTrustedStopsTheExport) {
    make();
    ASSERT_EQ(encoder->openOutput(output, attributes), ResultOk);
    const std::vector<int16_t> samples(1536 * 3, 0);
    // The header announces 1792 bytes and 1000 are delivered. A burst needs the true frame length
    // for its length word and its padding, so the write returns -1.
    Bytes cut = makeFrame(30, 0);
    cut.resize(1000);  // shorter than its header says
    produce(cut);
    EXPECT_EQ(encoder->writeSamples(samples.data(), 1536), -1);
    produce(Bytes(1792, 0x55));  // no sync at all
    EXPECT_EQ(encoder->writeSamples(samples.data(), 1536), -1);
}

TEST_F(WaveExport, AnExistingWaveFileIsNeverReplaced) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the encoder starts.
    std::ofstream(folder.path("out.wav")) << "keep";
    make();
    ASSERT_EQ(encoder->openOutput(output, attributes), ResultOk);
    // Opening succeeds although the target exists; the clash shows when closing tries to rename.
    // The old out.wav keeps its content and the export stays under its .ac3 name.
    EXPECT_EQ(encoder->closeOutput(), ResultFailed);
    EXPECT_EQ(readFile(folder.path("out.wav")), Bytes({'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(WavePath, ExtensionOfTheLastComponentReplaced) {
    const struct {
        const char* path;
        const char* wave;
    } rows[] = {{"/a/out.ac3", "/a/out.wav"}, {"/a/out", "/a/out.wav"},     {"/a.b/out", "/a.b/out.wav"},
                {"out.x.ac3", "out.x.wav"},   {"/a/out.wav", "/a/out.wav"}, {"", ".wav"}};
    // Only a dot in the last path component starts an extension: /a.b/out gets .wav appended, and
    // out.x.ac3 loses just its last part.
    for (const auto& row : rows) EXPECT_EQ(AC3FileEncoder::wavePath(row.path), row.wave) << row.path;
    // 1020 letters and the extension make 1024 characters, for which the answer is an empty
    // string.
    EXPECT_EQ(AC3FileEncoder::wavePath(std::string(1020, 'a') + ".ac3"), "");  // beyond a host path
}

TEST(FileHandler, MakesEncodersOnceAttached) {
    TestModule module;
    module.addPlugin(kEncoder);
    auto* handler = static_cast<IAudioFileHandler*>(createFileHandler(0));
    FileTypeInfo info;
    handler->fileTypeInfo(&info);
    EXPECT_STREQ(info.extension, "ac3");
    EXPECT_STREQ(info.description, "Ossra Digital File");
    EXPECT_EQ(handler->handlerFlags(), 22);
    EXPECT_EQ(handler->makeEncoder(), nullptr);  // not attached yet

    auto* creator = new host::HostCreator;
    // makeEncoder gives null until a host is attached, so this call has to come first.
    EXPECT_EQ(handler->attachHost(creator->unknown()), ResultOk);
    IAudioEncoder* a = handler->makeEncoder();
    IAudioEncoder* b = handler->makeEncoder();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(module.control(kEncoder)->instancesOpened, 1);  // one shared plug-in instance
    void* found = nullptr;
    // findInterface adds a reference to the encoder, which is why a is dropped twice below and b
    // once.
    EXPECT_EQ(a->findInterface(iid::IAudioEncoder, &found), ResultOk);
    EXPECT_EQ(found, a);
    a->dropReference();
    a->dropReference();
    b->dropReference();
    // Releasing the last encoder also unloads the plug-in, before the handler itself is detached
    // or released.
    EXPECT_FALSE(module.imageLoaded(kEncoder));
    handler->detachHost();
    // After detachHost only the test's own reference is left, so neither the handler nor the
    // encoders still hold the creator.
    EXPECT_EQ(creator->referenceCount(), 1);
    handler->dropReference();
    creator->dropReference();
}

// No plug-in is registered here, so makeEncoder has to return null rather than an encoder without
// a process behind it.
TEST(FileHandler, NoEncoderWithoutThePlugin) {
    TestModule module;
    auto* handler = static_cast<IAudioFileHandler*>(createFileHandler(0));
    FObject context;  // no host creator: the handler is ready all the same
    EXPECT_EQ(handler->attachHost(context.unknown()), ResultInvalidArgument);
    EXPECT_EQ(handler->makeEncoder(), nullptr);
    handler->dropReference();
}

}  // namespace
