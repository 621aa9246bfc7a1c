/*
 * Checks the table that keeps one record per parameter and converts between host values, where 0
 * to 1 spans the range, and native values in the parameter's own units. initParam fills a record
 * and derives its scale and step count; values then go in through the set calls and come out
 * through show, which leaves the modified mark alone, or get, which clears it. A count in the
 * table follows those marks, so the tests of marks call resetModify after the set-up to start from
 * zero. Array parameters share the marks but copy bytes under a bounds rule. Two handshake
 * counters stand apart from the records.
 */
#include "pluginlib/COpcodesBasis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

TEST(COpcodesBasis, NewTableHoldsDefaultRecords) {
    COpcodesBasis table(3);
    EXPECT_EQ(table.getNumParams(), 3);
    EXPECT_EQ(table.getModifiedCount(), 0);
    for (int i = 0; i < 3; ++i) {
        const stParameterInfo* p = table.getParamInfo(i);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::memcmp(p, &g_stParameterInfoDefault, sizeof(*p)), 0);
        EXPECT_EQ(p->index, -1);
        // A new record holds 1 here while the table's count is 0, so the count cannot be found by
        // adding up this field.
        EXPECT_EQ(p->modified, 1);
    }
    EXPECT_EQ(table.getParamInfo(3), nullptr);
    EXPECT_EQ(table.getParamInfo(-1), nullptr);
    EXPECT_TRUE(table.isReadBackRequested());
    EXPECT_EQ(table.getEditorIdle(), 0);
    EXPECT_EQ(table.getProgramLoading(), 0);
}

TEST(COpcodesBasis, InitParamDerivesScaleAndSteps) {
    COpcodesBasis table(4);
    // After the index come the default, minimum, maximum, step, label and name; the last two
    // arguments are the notify flag and the size in bytes.
    table.initParam(0, 0.5f, 0, 1, 1, "", "Switch", 1, 1, 4);
    const stParameterInfo* p = table.getParamInfo(0);
    EXPECT_EQ(p->scale, 1.0f);
    EXPECT_EQ(p->numSteps, 1.0f);
    EXPECT_EQ(p->defaultValue, 0.5f);
    EXPECT_EQ(p->controlTag, -1);
    EXPECT_EQ(p->nTracks, 0);
    EXPECT_STREQ(p->name, "Switch");
    EXPECT_EQ(table.getModifiedCount(), 1);

    table.initParam(1, 40, 32, 48, 8, "kHz", "Rate", 1, 0, 4);
    // The scale is 1 / (max - min), here 1 / 16, and the step count is (max - min) / step, here 16
    // / 8 = 2. A step of 0 means continuous and gives a count of 0.
    EXPECT_EQ(table.getParamInfo(1)->scale, 1.0f / 16);
    EXPECT_EQ(table.getParamInfo(1)->numSteps, 2.0f);
    EXPECT_EQ(table.getModifiedCount(), 1);  // notify 0

    table.initParam(2, 1, 1, 1, 0, "", "Flat", 1, 1, 4);  // min = max: meaningless host values, but defined
    EXPECT_TRUE(std::isinf(table.getParamInfo(2)->scale));
    EXPECT_EQ(table.getParamInfo(2)->numSteps, 0.0f);

    // Names and labels longer than the field are cut to 63 characters, which leaves room for the
    // terminator.
    std::string longName(100, 'n');
    table.initParam(3, 0, 0, 1, 0, longName.c_str(), longName.c_str(), 1, 1, 4);
    EXPECT_EQ(std::strlen(table.getParamInfo(3)->name), 63u);
    EXPECT_EQ(std::strlen(table.getParamInfo(3)->label), 63u);
}

TEST(COpcodesBasis, RecordsOutsideTheTableAreIgnored) {
    COpcodesBasis table(2);
    stParameterInfo record = g_stParameterInfoDefault;
    // The indexes lie just below, just above and far beyond a table of two. Both forms of
    // initParam must drop them without raising the count, although the second form asks for
    // notification.
    for (int32_t index : {-1, 2, 1000}) {
        record.index = index;
        table.initParam(record);
        table.initParam(index, 1, 0, 1, 0, "", "x", 1, 1, 64);
    }
    EXPECT_EQ(table.getModifiedCount(), 0);
    stParameterInfo unterminated = g_stParameterInfoDefault;
    unterminated.index = 1;
    // Filled to the last byte, the name has no terminator. The table has to end its own copy, or
    // strlen below would run on past the field.
    std::memset(unterminated.name, 'A', sizeof(unterminated.name));
    std::memset(unterminated.label, 'B', sizeof(unterminated.label));
    table.initParam(unterminated);
    EXPECT_EQ(std::strlen(table.getParamInfo(1)->name), 63u);
    EXPECT_EQ(std::strlen(table.getParamInfo(1)->label), 63u);
}

TEST(COpcodesBasis, TransformsBetweenHostAndNativeValues) {
    COpcodesBasis table(4);
    table.initParam(0, 0, 0, 1, 0.1f, "", "Tenths", 1, 1, 4);
    table.initParam(1, 40, 32, 48, 8, "", "Rate", 1, 1, 4);
    table.initParam(2, 0, -10, 10, 0, "", "Continuous", 1, 1, 4);
    table.initParam(3, 0, -1, 1, 0.5f, "", "Around zero", 1, 1, 4);
    struct Row {
        int32_t index;
        float host, native;
    } rows[] = {
        {0, 0.26f, 0.3f}, {0, 0.04f, 0.0f}, {0, 0.96f, 1.0f},  {0, 1.5f, 1.5f},  // not clamped
        {1, 0.3f, 40.0f}, {1, 0.0f, 32.0f}, {1, 1.0f, 48.0f},  {2, 0.5f, 0.0f},
        {2, 0.75f, 5.0f}, {3, 0.5f, 0.0f},  {3, 0.26f, -0.5f},
    };
    // A host value is spread over the range and then rounded to the step. For Rate, 0.3 gives 32 +
    // 0.3 * 16 = 36.8, and the nearest step of 8 is 40. For Tenths, 0.26 becomes 0.3. Without a
    // step nothing is rounded: 0.75 of -10..10 is 5.
    for (const Row& row : rows) {
        EXPECT_FLOAT_EQ(table.transformFromHYXval(row.index, row.host), row.native) << row.index << " " << row.host;
    }
    EXPECT_FLOAT_EQ(table.transformToHYXval(1, 40), 0.5f);
    // (20 + 10) / 20 = 1.5, so a native value above the maximum gives a host value above 1.
    EXPECT_FLOAT_EQ(table.transformToHYXval(2, 20), 1.5f);  // not clamped
    EXPECT_EQ(table.transformFromHYXval(5, 0.5f), 0.0f);
}

// Infinities count as unusable and give the default of -6, not the nearer end; finite values
// outside the range are clamped. 3.25 comes back unchanged although the step is 0.5, so this call
// does not round.
TEST(COpcodesBasis, OutsideValuesFallBackToTheDefaultOrAreClamped) {
    COpcodesBasis table(1);
    table.initParam(0, -6, -60, 12, 0.5f, "dB", "Level", 1, 1, 4);
    struct Row {
        float in, out;
    } rows[] = {{NAN, -6}, {INFINITY, -6}, {-INFINITY, -6}, {100, 12}, {-100, -60}, {3.25f, 3.25f}};
    for (const Row& row : rows) EXPECT_EQ(table.sanitizeNative(0, row.in), row.out) << row.in;
}

TEST(COpcodesBasis, ModifiedMarksCountEachParameterOnce) {
    COpcodesBasis table(3);
    table.initParam(0, 0, 0, 1, 0, "", "a", 1, 1, 4);
    table.initParam(1, 0, 0, 1, 0, "", "b", 1, 0, 4);
    table.initParam(2, 0, 0, 1, 0, "", "c", 1, 1, 4);
    table.resetModify();
    EXPECT_EQ(table.getModifiedCount(), 0);

    table.setParamValue(0, 0.5f);
    // The parameter is already marked, so the second write changes the value but not the count.
    table.setParamValue(0, 0.6f);
    EXPECT_EQ(table.getModifiedCount(), 1);
    EXPECT_EQ(table.showParamValue(0), 0.6f);
    EXPECT_TRUE(table.isParamModified(0));
    EXPECT_EQ(table.getParamValue(0), 0.6f);
    EXPECT_FALSE(table.isParamModified(0));
    EXPECT_EQ(table.getModifiedCount(), 0);

    table.setParamValue(1, 0.7f);  // notify 0: the mark never moves
    EXPECT_FALSE(table.isParamModified(1));
    EXPECT_EQ(table.getModifiedCount(), 0);

    table.setParamValueHYX(2, 0.25f);
    EXPECT_EQ(table.showParamValueHYX(2), 0.25f);
    EXPECT_TRUE(table.isParamModified(2));
    EXPECT_EQ(table.getParamValueHYX(2), 0.25f);
    EXPECT_FALSE(table.isParamModified(2));

    // Marks parameters 0 and 2 in one call. Parameter 1 was defined with notify 0 and stays out,
    // which makes the count 2 and not 3.
    table.modifyParams();
    EXPECT_EQ(table.getModifiedCount(), 2);
    EXPECT_TRUE(table.isParamModified(0));
    EXPECT_FALSE(table.isParamModified(1));
    EXPECT_FALSE(table.isParamModified(9));
}

TEST(COpcodesBasis, ArrayCopiesStayInsideTheParameter) {
    COpcodesBasis table(3);
    table.initParam(0, 0, 0, 1, 0, "", "bytes", 2, 1, 8);
    // A negative size still makes the parameter an array, but its usable size is 0, so the
    // four-byte copy in the rows below is refused.
    table.initParam(1, 0, 0, 1, 0, "", "negative", 2, 1, -8);
    table.initParam(2, 0, 0, 1, 0, "", "scalar", 2, 1, 4);
    EXPECT_TRUE(table.isParamArray(0));
    EXPECT_TRUE(table.isParamArray(1));
    EXPECT_FALSE(table.isParamArray(2));
    EXPECT_EQ(table.getArraySize(0), 8);
    EXPECT_EQ(table.getArraySize(1), 0);

    const uint8_t source[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    table.setParamArray(0, source, 0, 0);  // the whole size
    // A copy runs only if position + length stays within the size: 4 + 4 fits into 8, while 5 + 4
    // does not. A length of 0 stands for the whole array. A refused copy moves nothing at all,
    // rather than the part that would fit.
    struct Row {
        int32_t index, length, position;
        bool copies;
    } rows[] = {{0, 8, 0, true},   {0, 4, 4, true},  {0, 0, 0, true},  {0, 1, 7, true},
                {0, 9, 0, false},  {0, 4, 5, false}, {0, 1, 8, false}, {0, -1, 0, false},
                {0, 2, -1, false}, {1, 4, 0, false}, {2, 4, 0, false}, {7, 4, 0, false}};
    for (const Row& row : rows) {
        uint8_t out[16];
        // The fill byte shows both a refused copy, where the first byte keeps it, and a copy that
        // runs too long, where the byte after the expected end loses it.
        std::memset(out, 0xEE, sizeof(out));
        table.showParamArray(row.index, out, row.length, row.position);
        int32_t expected = row.length == 0 ? 8 : row.length;
        if (row.copies) {
            EXPECT_EQ(std::memcmp(out, source + row.position, static_cast<size_t>(expected)), 0) << row.length;
            EXPECT_EQ(out[expected], 0xEE);
        } else {
            EXPECT_EQ(out[0], 0xEE) << row.index << " " << row.length << " " << row.position;
        }
        // An accepted row writes back the bytes already there, so later rows can still be compared
        // with the source. The max keeps the pointer from going before the array at position -1.
        table.setParamArray(row.index, source + std::max(row.position, 0), row.length, row.position);  // same rule
    }
    // A null buffer must be refused before the copy, even though length and position are valid.
    table.showParamArray(0, nullptr, 4, 0);
    table.setParamArray(0, nullptr, 4, 0);

    table.resetModify();
    table.setParamArray(0, source, 2, 0);
    EXPECT_TRUE(table.isParamModified(0));
    uint8_t out[8];
    // Reading two of the eight bytes is enough to clear the mark, which belongs to the parameter
    // and not to single bytes.
    table.getParamArray(0, out, 2, 0);
    EXPECT_FALSE(table.isParamModified(0));
}

TEST(COpcodesBasis, RedefiningWithKeptValuesKeepsValuesAndArrayBytes) {
    COpcodesBasis table(2);
    table.initParam(0, 0.25f, 0, 1, 0, "", "Scalar", 1, 1, 4);
    table.initParam(1, 0, 0, 1, 0, "", "Bytes", 2, 1, 8);
    table.setParamValue(0, 0.75f);
    const uint8_t bytes[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    table.setParamArray(1, bytes, 0, 0);

    // The records are copied out first, so that the changes below reach the table through
    // initParams alone.
    stParameterInfo records[2] = {*table.getParamInfo(0), *table.getParamInfo(1)};
    std::strcpy(records[0].name, "Renamed");
    records[0].value = 0.1f;
    records[1].size = 4 + 2;  // the array shrinks: only the bytes that fit come back
    // With true, the scalar ignores the new name and value altogether, while the array takes its
    // new size of 6 and gets back the first 6 of its 8 bytes.
    table.initParams(records, 2, true);
    EXPECT_EQ(table.showParamValue(0), 0.75f);
    EXPECT_STREQ(table.getParamInfo(0)->name, "Scalar");  // a scalar's record stays as it was
    EXPECT_EQ(table.getArraySize(1), 6);
    uint8_t out[6] = {};
    table.showParamArray(1, out, 0, 0);
    EXPECT_EQ(std::memcmp(out, bytes, 6), 0);

    table.initParams(records, 2, false);
    EXPECT_STREQ(table.getParamInfo(0)->name, "Renamed");
    // The value comes from the record's value field; its default is still 0.25.
    EXPECT_EQ(table.showParamValue(0), 0.1f);
}

TEST(COpcodesBasis, HandshakeCountersAreAtomicAndLowerOnlyWhileAboveZero) {
    // The getter must hand out a plain number, not a reference or an atomic object.
    static_assert(std::is_same_v<decltype(std::declval<COpcodesBasis&>().getProgramLoading()), int16_t>);
    COpcodesBasis table(1);
    // Lowering at zero must do nothing. If the counter went to -1, the two raises below would end
    // at 1 instead of 2.
    table.lowerProgramLoading();
    table.lowerEditorIdle();
    EXPECT_EQ(table.getProgramLoading(), 0);
    EXPECT_EQ(table.getEditorIdle(), 0);
    table.raiseProgramLoading();
    table.raiseProgramLoading();
    table.raiseEditorIdle();
    EXPECT_EQ(table.getProgramLoading(), 2);
    EXPECT_EQ(table.getEditorIdle(), 1);
    table.lowerProgramLoading();
    table.lowerEditorIdle();
    table.lowerEditorIdle();
    EXPECT_EQ(table.getProgramLoading(), 1);
    EXPECT_EQ(table.getEditorIdle(), 0);
    table.setReadBackRequest(false);
    EXPECT_FALSE(table.isReadBackRequested());
}

// Outside the table, style and track count answer -1 and values answer 0, and writes are dropped.
// A caller cannot tell such a 0 from a stored one.
TEST(COpcodesBasis, AccessorsAnswerOutsideTheTable) {
    COpcodesBasis table(1);
    EXPECT_EQ(table.getControlStyle(1), -1);
    EXPECT_EQ(table.getNumberOfTracks(-1), -1);
    EXPECT_EQ(table.getNumSteps(5), 0.0f);
    EXPECT_EQ(table.getParamValue(1), 0.0f);
    EXPECT_EQ(table.showParamValueHYX(1), 0.0f);
    table.setParamValue(1, 3);
    table.setControlTag(1, 3);
    table.setControlTag(0, 12);
    EXPECT_EQ(table.getParamInfo(0)->controlTag, 12);
}

}  // namespace
