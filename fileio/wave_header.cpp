#include "fileio/wave_header.h"

namespace fileio {

namespace {

constexpr uint32_t kDs64Bytes = 28;  // the ds64 chunk's body: three 64-bit sizes and a table length
constexpr uint32_t kExtensibleFormatBytes = 40, kPlainFormatBytes = 16;
constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
constexpr uint32_t kUnknownSize = 0xFFFFFFFF;  // an RF64 size field: the ds64 chunk has the size

// The sample format's identifier after its first word (the format code), as it stands in the file: two 16-bit
// parts little endian, then 8 bytes as they are.
constexpr uint8_t kSubFormatTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

class Bytes {
public:
    explicit Bytes(std::vector<uint8_t>& out) : out_(out) {}
    void id(const char* fourcc) { out_.insert(out_.end(), fourcc, fourcc + 4); }
    void u16(uint32_t v) { little(v, 2); }
    void u32(uint32_t v) { little(v, 4); }
    void u64(uint64_t v) { little(v, 8); }

private:
    void little(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) out_.push_back(uint8_t(v >> (8 * i)));
    }
    std::vector<uint8_t>& out_;
};

uint32_t formatBytes(const WaveLayout& layout) {
    return layout.extensible ? kExtensibleFormatBytes : kPlainFormatBytes;
}

uint64_t plainHeaderBytes(const WaveLayout& layout) {
    return 12 + (layout.keepRoom ? 8 + kDs64Bytes : 0) + 8 + formatBytes(layout) + 8;
}

}  // namespace

uint64_t maxWaveDataBytes(const WaveLayout& layout) { return kUnknownSize - (plainHeaderBytes(layout) - 8); }

uint64_t waveHeaderBytes(const WaveLayout& layout, uint64_t dataBytes) {
    const bool rf64 = dataBytes > maxWaveDataBytes(layout);
    return plainHeaderBytes(layout) + (rf64 && !layout.keepRoom ? 8 + kDs64Bytes : 0);
}

std::vector<uint8_t> waveHeader(const WaveFormat& format, uint64_t dataBytes, const WaveLayout& layout) {
    const bool rf64 = dataBytes > maxWaveDataBytes(layout);
    const uint64_t riffBytes = waveHeaderBytes(layout, dataBytes) - 8 + dataBytes + (dataBytes & 1);
    std::vector<uint8_t> header;
    Bytes out(header);
    out.id(rf64 ? "RF64" : "RIFF");
    out.u32(rf64 ? kUnknownSize : uint32_t(riffBytes));
    out.id("WAVE");
    if (rf64 || layout.keepRoom) {
        out.id(rf64 ? "ds64" : "JUNK");
        out.u32(kDs64Bytes);
        out.u64(rf64 ? riffBytes : 0);
        out.u64(rf64 ? dataBytes : 0);
        out.u64(rf64 && format.blockAlign() ? dataBytes / format.blockAlign() : 0);
        out.u32(0);  // no table of further sizes
    }
    const uint16_t code = format.floating ? kFormatFloat : kFormatPcm;
    out.id("fmt ");
    out.u32(formatBytes(layout));
    out.u16(layout.extensible ? kFormatExtensible : code);
    out.u16(uint32_t(format.channels));
    out.u32(format.sampleRate);
    out.u32(format.sampleRate * format.blockAlign());
    out.u16(format.blockAlign());
    out.u16(uint32_t(format.bitsPerSample));
    if (layout.extensible) {
        out.u16(22);  // bytes of the extension that follow
        out.u16(uint32_t(format.bitsPerSample));
        out.u32(format.channelMask);
        out.u32(code);
        header.insert(header.end(), std::begin(kSubFormatTail), std::end(kSubFormatTail));
    }
    out.id("data");
    out.u32(rf64 ? kUnknownSize : uint32_t(dataBytes));
    return header;
}

}  // namespace fileio
