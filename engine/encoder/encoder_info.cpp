/*
 * Sends a snapshot of the settings bit by bit: next_encinfo reads encinfo_buf and calls
 * update_encinfo only after its last bit, so a setting changed mid-message shows up in the next
 * message.
 */
#include "engine/encoder/encoder_info.h"

namespace ossra::enc {

int checksum(const uint8_t* values, int n) {
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += values[i];
    return sum;
}

void update_encinfo(EncoderState& st) {
    uint8_t* m = st.encinfo_buf;
    // Entries 5-9 carry the four 8-bit profile types as one 32-bit string, seven bits per entry, so no
    // payload entry can look like the leading 255.
    const int d = st.dcomp_type & 0xFF, d2 = st.d2comp_type & 0xFF;
    const int c = st.ccomp_type & 0xFF, c2 = st.c2comp_type & 0xFF;
    m[0] = 255;
    m[1] = 10;  // payload entries 2 to 11
    m[2] = 3;
    m[3] = 64;
    m[4] =
        static_cast<uint8_t>(st.rfpremphon | st.lfelpfon << 1 | st.bwlpfon << 2 | st.hpfon << 3 | st.deemphinfo << 4);
    m[5] = static_cast<uint8_t>(d >> 1);
    // With d = 255 and d2 = 1, entry 5 is 127, entry 6 is 64 and entry 7 starts from 32.
    m[6] = static_cast<uint8_t>((d & 1) << 6 | d2 >> 2);
    m[7] = static_cast<uint8_t>((d2 & 3) << 5 | c >> 3);
    m[8] = static_cast<uint8_t>((c & 7) << 4 | c2 >> 4);
    m[9] = static_cast<uint8_t>((c2 & 15) << 3 | st.phase90info << 2 | st.surattinfo << 1 | (st.cplminfcod >> 3 & 1));
    m[10] = static_cast<uint8_t>((st.cplminfcod & 7) << 4 | (st.audbwcod & 15));
    m[11] = static_cast<uint8_t>(st.cplenabl << 6);
    // Modulo 128 keeps the checksum, too, from looking like the leading 255.
    m[12] = static_cast<uint8_t>(checksum(m + 2, 10) % 128);
}

void next_encinfo(EncoderState& st) {
    // Read before any rebuild: a new state starts at the last bit, so its first call sends 0 from
    // the zeroed buffer, then builds the first message.
    st.encinfo = (st.encinfo_buf[st.encinfo_byte] >> (7 - st.encinfo_bit)) & 1;
    if (st.encinfo_bit < 7) {
        ++st.encinfo_bit;
        return;
    }
    st.encinfo_bit = 0;
    if (st.encinfo_byte == kEncinfoBytes - 1) {
        update_encinfo(st);
        st.encinfo_byte = 0;
    } else {
        ++st.encinfo_byte;
    }
}

}  // namespace ossra::enc
