// Programs and chunks: the stored format against banks written independently (data/make_test_banks.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestEffect.h"
#include "pluginlib/ChunkFormat.h"

namespace {

using namespace test_effect;
using Bytes = std::vector<uint8_t>;

// A file that can't be opened gives an empty vector and no error, so a missing bank shows up as a
// mismatch of size or content in the test.
Bytes readFile(const std::string& name) {
    std::ifstream in(std::string(TEST_DATA_DIR) + "/" + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// GoogleTest builds a new fixture for each test, so changes to programs don't carry over from one
// to the next. The table pointer is fetched once in SetUp and isn't refreshed if a test replaces
// the effect.
class ProgramsTest : public testing::Test {
protected:
    void SetUp() override {
        effect = std::make_unique<TestEffect>(nullptr, true);
        effect->initialize();
        table = effect->getOpcodes();
    }
    // Copies the effect's data into a vector, so a bank kept for comparison doesn't change with
    // later calls. A size of zero or less, or a null pointer, gives an empty vector.
    Bytes chunk(bool preset) {
        void* data = nullptr;
        int32_t size = effect->getChunk(&data, preset);
        return size > 0 && data != nullptr ? Bytes(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size)
                                           : Bytes();
    }
    std::string programName(int32_t program) {
        char name[kHyxNameBytes];
        effect->getProgramName(name, program);
        return name;
    }
    std::unique_ptr<TestEffect> effect;
    COpcodesBasis* table = nullptr;
};

TEST_F(ProgramsTest, FreshBankEqualsTheIndependentlyWrittenOne) {
    EXPECT_EQ(effect->getBytesPerProgram(), kProgramBytes);
    Bytes bank = chunk(false);
    // Three programs of 88 bytes: four floats (Gain, Mode, Level, Cutoff) at 0, 4, 8 and 12, the
    // eight curve bytes at 16, and a 64-byte name at 24. The offsets used in the other tests rest
    // on this layout.
    EXPECT_EQ(bank.size(), 3u * 88);
    EXPECT_EQ(bank, readFile("default_bank.bin"));
    EXPECT_EQ(programName(0), "Init 1");
    EXPECT_EQ(programName(2), "Init 3");
    EXPECT_EQ(programName(3), "");
    // Gain: native 1 of 0..2 is stored as its host value 0.5.
    EXPECT_EQ(readChunkFloat(bank.data()), 0.5f);
    Bytes preset = chunk(true);
    EXPECT_EQ(preset, Bytes(bank.begin(), bank.begin() + 88));
}

TEST_F(ProgramsTest, IndependentBankLoadsToItsValuesAndReadsBackUnchanged) {
    Bytes bank = readFile("test_bank.bin");
    ASSERT_EQ(bank.size(), 264u);
    EXPECT_EQ(effect->setChunk(bank.data(), static_cast<int32_t>(bank.size()), false), 1);
    // Only the current program takes effect.
    EXPECT_FLOAT_EQ(table->showParamValue(kGain), 0.5f);
    EXPECT_FLOAT_EQ(table->showParamValue(kMode), 3.0f);
    EXPECT_FLOAT_EQ(table->showParamValue(kLevel), -12.5f);
    EXPECT_FLOAT_EQ(table->showParamValue(kCutoff), 440.0f);
    uint8_t curve[kCurveBytes];
    table->showParamArray(kCurve, curve, 0, 0);
    EXPECT_EQ(Bytes(curve, curve + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(programName(0), "Warm");
    EXPECT_EQ(programName(2), std::string(63, 'N'));
    EXPECT_EQ(chunk(false), bank);

    effect->setProgram(2);
    EXPECT_FLOAT_EQ(table->showParamValue(kMode), 2.0f);
    EXPECT_FLOAT_EQ(table->showParamValue(kCutoff), 20.0f);
    // Leaving program 0 saves its live values over the loaded ones, so an equal bank also shows
    // that converting values in and out loses nothing.
    EXPECT_EQ(chunk(false), bank);
}

TEST_F(ProgramsTest, BankRoundTripChangesNothing) {
    // This change belongs to program 0 and the Cutoff change below to program 1, so the round trip
    // covers both a saved program and the current one.
    effect->setParameter(kLevel, 3);
    effect->setProgram(1);
    effect->setParameter(kCutoff, 5000);
    Bytes bank = chunk(false);
    float level = table->showParamValue(kLevel);
    EXPECT_EQ(effect->setChunk(bank.data(), static_cast<int32_t>(bank.size()), false), 1);
    EXPECT_EQ(chunk(false), bank);
    EXPECT_EQ(table->showParamValue(kCutoff), 5000.0f);
    EXPECT_EQ(table->showParamValue(kLevel), level);
    effect->setProgram(0);
    EXPECT_EQ(table->showParamValue(kLevel), 3.0f);  // setProgram saved it into program 0 on leaving
}

TEST_F(ProgramsTest, PresetChunkReplacesTheCurrentProgramOnly) {
    Bytes before = chunk(false);
    Bytes bank = readFile("test_bank.bin");
    // Bytes 88 to 175 are the second program of the bank. It's loaded into program 2, which shows
    // that a preset goes to the current program whatever its place in the original bank.
    Bytes preset(bank.begin() + 88, bank.begin() + 176);
    effect->setProgram(2);
    EXPECT_EQ(effect->setChunk(preset.data(), 88, true), 1);
    Bytes after = chunk(false);
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 176), Bytes(before.begin(), before.begin() + 176));
    EXPECT_EQ(Bytes(after.begin() + 176, after.end()), preset);
    EXPECT_EQ(table->showParamValue(kCutoff), 20000.0f);
    EXPECT_EQ(programName(2), "Bright");
}

TEST_F(ProgramsTest, LiveChangesAppearInTheCurrentProgramsChunk) {
    effect->setParameter(kLevel, -30);
    Bytes preset = chunk(true);
    // Level is the third float, at offset 8. It's stored as -30 itself, unlike Gain, which is
    // stored as its host value.
    EXPECT_EQ(readChunkFloat(preset.data() + 8), -30.0f);
}

TEST_F(ProgramsTest, HostileChunksChangeNothingTheyShouldNot) {
    Bytes bank = readFile("test_bank.bin");
    Bytes before = chunk(false);
    struct Row {
        const void* data;
        int32_t size;
        bool preset;
    } refused[] = {{nullptr, 88, true},     {bank.data(), 0, true},    {bank.data(), -1, false},
                   {bank.data(), 89, true}, {bank.data(), 265, false}, {bank.data(), INT32_MIN, false}};
    // A refused chunk returns 0 and must leave the bank as it was. The limits are exact: 89 is one
    // byte over a preset, 265 one byte over a bank.
    for (const Row& row : refused) {
        EXPECT_EQ(effect->setChunk(row.data, row.size, row.preset), 0) << row.size;
        EXPECT_EQ(chunk(false), before) << row.size;
    }
    // Through the dispatcher, a size beyond 32 bits never reaches the plug-in.
    EXPECT_EQ(effect->dispatcher(kHyxSetChunk, 0, (intptr_t{1} << 32) + 10, bank.data(), 0), 0);
    // Cut to 32 bits, that size would become 10 and could pass for a short chunk; the unchanged
    // bank shows it didn't.
    EXPECT_EQ(chunk(false), before);

    // A short chunk overwrites only its own bytes.
    EXPECT_EQ(effect->setChunk(bank.data(), 8, true), 1);
    Bytes after = chunk(false);
    // Eight bytes cover the Gain and Mode floats; Level, Cutoff, curve and name keep their earlier
    // values.
    EXPECT_EQ(Bytes(after.begin(), after.begin() + 8), Bytes(bank.begin(), bank.begin() + 8));
    EXPECT_EQ(Bytes(after.begin() + 8, after.end()), Bytes(before.begin() + 8, before.end()));
}

TEST_F(ProgramsTest, NamesWithoutTerminatorAndNonFiniteValuesAreTamed) {
    Bytes hostile = readFile("test_bank.bin");
    for (int k = 0; k < 3; ++k) std::memset(hostile.data() + k * 88 + 24, 'Z', 64);  // no terminator anywhere
    writeChunkFloat(hostile.data() + 0, NAN);                                        // Gain
    writeChunkFloat(hostile.data() + 4, 1e30f);                                      // Mode, far above 1
    writeChunkFloat(hostile.data() + 8, -INFINITY);                                  // Level
    writeChunkFloat(hostile.data() + 12, -5.0f);                                     // Cutoff below its range
    EXPECT_EQ(effect->setChunk(hostile.data(), static_cast<int32_t>(hostile.size()), false), 1);
    // Non-finite values take the parameter's default, so Level becomes -6 and not its lower end,
    // though it was given minus infinity. Finite values are clamped: 1e30 gives Mode 3, and -5
    // gives Cutoff 20.
    EXPECT_EQ(table->showParamValue(kGain), 1.0f);  // the default
    EXPECT_EQ(table->showParamValue(kMode), 3.0f);  // clamped
    EXPECT_EQ(table->showParamValue(kLevel), -6.0f);
    EXPECT_EQ(table->showParamValue(kCutoff), 20.0f);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(programName(k), std::string(63, 'Z'));
    Bytes stored = chunk(false);
    // The last byte of the first program's name field is a terminator again, although the loaded
    // chunk had a 'Z' there.
    EXPECT_EQ(stored[24 + 63], 0);
    EXPECT_EQ(readChunkFloat(stored.data()), 0.5f);  // the current program now holds the tamed values
}

TEST_F(ProgramsTest, ProgramNamesAreCopiedNeverWrittenIntoTheCallersText) {
    const char* name = "Evening";  // read-only memory: a write would crash
    EXPECT_EQ(effect->dispatcher(kHyxSetProgramName, 0, 0, const_cast<char*>(name), 0), 0);
    EXPECT_EQ(programName(0), "Evening");
    std::string longName(100, 'L');
    effect->setProgramName(longName.c_str());
    EXPECT_EQ(programName(0), std::string(63, 'L'));
    char out[kHyxNameBytes];
    EXPECT_EQ(effect->dispatcher(kHyxGetProgramName, 0, 0, out, 0), 0);
    EXPECT_EQ(std::string(out), std::string(63, 'L'));
}

TEST_F(ProgramsTest, ProgramSelectionStaysInRangeAndLoadsUnderTheCounter) {
    TestEditor* editor = effect->testEditor();
    effect->setParameter(kLevel, 1);
    // Drops the calls caused by the setParameter above, so that the count below covers the program
    // change alone.
    editor->calls.clear();
    EXPECT_EQ(effect->dispatcher(kHyxSetProgram, 0, 1, nullptr, 0), 0);
    EXPECT_EQ(effect->dispatcher(kHyxGetProgram, 0, 0, nullptr, 0), 1);
    // Level 1 was set in program 0; program 1 still has the default.
    EXPECT_EQ(table->showParamValue(kLevel), -6.0f);
    ASSERT_EQ(editor->calls.size(), 5u);  // four scalars and the array
    for (const EditorCall& call : editor->calls) EXPECT_EQ(call.programLoading, 1);
    EXPECT_EQ(editor->calls[4].what, "array");
    EXPECT_EQ(table->getProgramLoading(), 0);
    // With three programs the valid range is 0 to 2, and a number outside it leaves the current
    // program at 1.
    for (intptr_t program : {-1, 3, 100}) {
        effect->dispatcher(kHyxSetProgram, 0, program, nullptr, 0);
        EXPECT_EQ(effect->getProgram(), 1);
    }
    // Called directly, without the dispatcher, setProgram must refuse the number itself.
    effect->setProgram(7);
    EXPECT_EQ(effect->getProgram(), 1);
}

std::string hexOf(const Bytes& bytes, bool upper) {
    std::string text;
    for (uint8_t b : bytes) {
        // Two hex digits and the terminator.
        char pair[3];
        std::snprintf(pair, sizeof(pair), upper ? "%02X" : "%02x", b);
        text += pair;
    }
    return text;
}

TEST_F(ProgramsTest, DefaultBankTextAppliesOnlyWhenItHoldsExactlyOneBank) {
    Bytes bank = readFile("test_bank.bin");
    Bytes fresh = chunk(false);
    std::string upper = hexOf(bank, true);
    // The refused texts are empty, one byte short, one byte long, and of the right length with one
    // character that isn't a hex digit. Digits of either case are accepted.
    struct Row {
        std::string text;
        bool applies;
    } rows[] = {{"", false},           {upper.substr(0, upper.size() - 2), false},
                {upper + "00", false}, {std::string(upper).replace(10, 1, "g"), false},
                {upper, true},         {hexOf(bank, false), true}};
    for (const Row& row : rows) {
        // Each row gets its own effect, so a bank applied by one row can't be mistaken for the
        // result of the next.
        effect = std::make_unique<TestEffect>(nullptr, false);
        effect->initialize();
        // The length passed includes the terminator: 264 bytes make 528 digits, so a full bank is
        // passed as 529.
        effect->applyPresetText(row.text.c_str(), static_cast<int32_t>(row.text.size() + 1));
        EXPECT_EQ(chunk(false), row.applies ? bank : fresh) << row.text.size();
    }
}

}  // namespace
