/*
 * Fills a time-stamp header and writes it out as bytes. set leaves word 0, the mark, as
 * initialised.
 */
#include "plugins/encoder/TimeStampHeader.h"

namespace ossra_encoder {

void TimeStampHeader::set(const TimeCodeLabel& label, int16_t sampleOffset, int16_t rateCode, int16_t engineAnswer) {
    words[1] = toBcd(label.hours);
    words[2] = toBcd(label.minutes);
    words[3] = toBcd(label.seconds);
    words[4] = toBcd(label.frames);
    words[5] = static_cast<uint16_t>(sampleOffset);
    words[6] = static_cast<uint16_t>(rateCode);
    const auto answer = static_cast<uint16_t>(engineAnswer);
    // write puts the high byte first, so after this exchange the answer's low byte goes out first:
    // 0x0700 is stored as 0x0007.
    words[7] = static_cast<uint16_t>(answer >> 8 | (answer & 0xFF) << 8);
}

void TimeStampHeader::write(uint8_t* bytes) const {
    for (int i = 0; i < 8; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i] >> 8);
        bytes[2 * i + 1] = static_cast<uint8_t>(words[i]);
    }
}

}  // namespace ossra_encoder
