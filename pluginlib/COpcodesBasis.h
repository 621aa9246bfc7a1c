// COpcodesBasis: the parameter table of one plug-in. It keeps every parameter's native value, range, step,
// names and flags, converts between host values (0..1) and native values, keeps a modified mark per
// parameter so the algorithm takes over only what changed, holds the bytes of array parameters, and carries
// the three counters by which processing, editor idle and program loading keep out of each other's way.
//
// Handshake (no locks; the three counters are atomics, the values and marks plain memory):
//   program loading:  raiseProgramLoading(); write the values; lowerProgramLoading()
//   editor idle:      raiseEditorIdle(); refresh controls from modified parameters; lowerEditorIdle();
//                     setReadBackRequest(true)
//   processing:       hand the table to the algorithm's setParameter only while getProgramLoading() <= 0;
//                     to its getParameter only while isReadBackRequested() && getEditorIdle() <= 0, and
//                     then setReadBackRequest(false)
//
// Every operation with an index acts only for 0 <= index < count: writers ignore other indexes, readers
// answer 0 (or -1 where stated).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

struct stParameterInfo {
    int32_t index;  // position in the table
    float value;    // native value
    float min;
    float max;
    float step;  // quantisation step; 0 or less: continuous
    char name[64];
    char label[64];      // unit
    int32_t style;       // 0 automatable, 1 external, 2 any other style of a description
    int32_t notify;      // non-zero: writes set the modified mark, getParamValue clears it
    int32_t size;        // bytes: 4 for a scalar, otherwise an array parameter
    int32_t nTracks;     // track copies of the parameter
    float defaultValue;  // native default
    int32_t modified;    // 1 = changed since the algorithm last read it
    float scale;         // 1 / (max - min), set by initParam
    float numSteps;      // (max - min) / step, or 0 when continuous, set by initParam
    int32_t controlTag;  // editor control bound to the parameter
};

extern const stParameterInfo g_stParameterInfoDefault;

class COpcodesBasis {
public:
    explicit COpcodesBasis(int32_t count);
    virtual ~COpcodesBasis();

    COpcodesBasis(const COpcodesBasis&) = delete;
    COpcodesBasis& operator=(const COpcodesBasis&) = delete;

    int32_t getNumParams() const { return m_nCount; }
    const stParameterInfo* getParamInfo(int32_t index) const;  // null outside the table

    // Values.
    virtual void setParamValue(int32_t index, float native);
    virtual float getParamValue(int32_t index);   // clears the mark of a notifying parameter
    virtual float showParamValue(int32_t index);  // leaves the mark
    virtual void setParamValueHYX(int32_t index, float host);
    virtual float getParamValueHYX(int32_t index);
    virtual float showParamValueHYX(int32_t index);
    float getParamDefaultHYX(int32_t index) const;
    float transformToHYXval(int32_t index, float native) const;  // not clamped
    float transformFromHYXval(int32_t index, float host) const;  // quantised to the steps, not clamped
    // A value taken from outside (host, chunk, text): non-finite gives the default, the rest is clamped.
    float sanitizeNative(int32_t index, float native) const;

    // Arrays: a copy that does not fit inside the parameter's bytes (position + length > size, negative
    // numbers, a missing buffer or pointer) is refused and copies nothing. A length of 0 means the size.
    virtual void setParamArray(int32_t index, const void* source, int32_t length, int32_t position);
    virtual void getParamArray(int32_t index, void* destination, int32_t length, int32_t position);
    virtual void showParamArray(int32_t index, void* destination, int32_t length, int32_t position);
    bool isParamArray(int32_t index) const;
    int32_t getArraySize(int32_t index) const;  // 0 for a negative size

    // Modified marks.
    virtual void setParamModified(int32_t index);
    virtual void resetParamModified(int32_t index);
    bool isParamModified(int32_t index) const;
    void resetModify();
    void modifyParams();  // marks every notifying parameter changed, so a new algorithm reads them all
    int32_t getModifiedCount() const { return m_nModifiedCount; }

    float getNumSteps(int32_t index) const;
    int32_t getControlStyle(int32_t index) const;    // -1 outside the table
    int32_t getNumberOfTracks(int32_t index) const;  // -1 outside the table
    void setControlTag(int32_t index, int32_t tag);

    // Definition. A record whose index lies outside the table is ignored.
    virtual void initParam(stParameterInfo record);
    virtual void initParam(int32_t index, float value, float min, float max, float step, const char* label,
                           const char* name, int32_t style, int32_t notify, int32_t size);
    void initParams(const stParameterInfo* records, int32_t n, bool keepValues);

    // The handshake counters (see the top of this file).
    void raiseProgramLoading() { m_nProgramLoading.fetch_add(1); }
    void lowerProgramLoading() { lowerWhileAbove(m_nProgramLoading, 0); }
    int16_t getProgramLoading() const { return m_nProgramLoading.load(); }
    void raiseEditorIdle() { m_nEditorIdle.fetch_add(1); }
    void lowerEditorIdle() { lowerWhileAbove(m_nEditorIdle, 0); }
    int16_t getEditorIdle() const { return m_nEditorIdle.load(); }
    void setReadBackRequest(bool request) { m_bReadBackRequest.store(request ? 1 : 0); }
    bool isReadBackRequested() const { return m_bReadBackRequest.load() != 0; }

protected:
    bool contains(int32_t index) const { return index >= 0 && index < m_nCount; }
    bool fitsArray(int32_t index, int32_t& length, int32_t position) const;

    static void lowerWhileAbove(std::atomic<int16_t>& counter, int16_t floor) {
        int16_t current = counter.load();
        while (current > floor && !counter.compare_exchange_weak(current, static_cast<int16_t>(current - 1))) {}
    }

    std::vector<std::vector<uint8_t>> m_arrays;  // bytes of array parameters, empty for scalars
    int32_t m_nCount;
    int32_t m_nModifiedCount = 0;
    std::atomic<uint8_t> m_bReadBackRequest{1};
    std::atomic<int16_t> m_nEditorIdle{0};
    std::atomic<int16_t> m_nProgramLoading{0};
    std::vector<stParameterInfo> m_records;
};
