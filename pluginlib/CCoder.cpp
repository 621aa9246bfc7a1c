/*
 * Enciphers and deciphers streams with CAST-256. A stream call expands the stored key into a
 * schedule, then reads one block at a time, transforms it in place and writes it out. Both
 * directions share the same two quad-rounds and differ only in the order in which they use the
 * schedule, because each quad-round undoes the other.
 */
#include "pluginlib/CCoder.h"

#include <cstring>
#include <istream>
#include <ostream>

#include "pluginlib/CastSBoxes.h"

namespace {

constexpr int kKeyWords = 8;  // a key schedule always works on 256 bits
constexpr int kQuadRounds = 12;

uint32_t rotateLeft(uint32_t x, unsigned n) {
    // A shift by 32 is undefined in C++, so a rotation by 0 returns the word unchanged.
    n &= 31;
    return n == 0 ? x : (x << n) | (x >> (32 - n));
}

// The three round functions; the rotated word's bytes index S1 to S4, most significant byte first.
uint32_t boxes(uint32_t i, int type) {
    const uint32_t a = kCastSBoxes[0][i >> 24], b = kCastSBoxes[1][(i >> 16) & 0xFF];
    const uint32_t c = kCastSBoxes[2][(i >> 8) & 0xFF], d = kCastSBoxes[3][i & 0xFF];
    switch (type) {
        case 1: return ((a ^ b) - c) + d;
        case 2: return ((a - b) + c) ^ d;
        default: return ((a + b) ^ c) - d;
    }
}
uint32_t f1(uint32_t data, uint32_t km, unsigned kr) { return boxes(rotateLeft(km + data, kr), 1); }
uint32_t f2(uint32_t data, uint32_t km, unsigned kr) { return boxes(rotateLeft(km ^ data, kr), 2); }
uint32_t f3(uint32_t data, uint32_t km, unsigned kr) { return boxes(rotateLeft(km - data, kr), 3); }

uint32_t readWord(const uint8_t* bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

void writeWord(uint32_t word, uint8_t* bytes) {
    bytes[0] = uint8_t(word >> 24);
    bytes[1] = uint8_t(word >> 16);
    bytes[2] = uint8_t(word >> 8);
    bytes[3] = uint8_t(word);
}

// Block words A B C D.
void forwardQuadRound(uint32_t* w, const CCoder::Schedule& s, int i) {
    w[2] ^= f1(w[3], s.km[i][0], s.kr[i][0]);
    w[1] ^= f2(w[2], s.km[i][1], s.kr[i][1]);
    w[0] ^= f3(w[1], s.km[i][2], s.kr[i][2]);
    w[3] ^= f1(w[0], s.km[i][3], s.kr[i][3]);
}

// The same four XORs in the opposite order. With the same i this exactly undoes
// forwardQuadRound(), since each XOR meets the same operand again.
void reverseQuadRound(uint32_t* w, const CCoder::Schedule& s, int i) {
    w[3] ^= f1(w[0], s.km[i][3], s.kr[i][3]);
    w[0] ^= f3(w[1], s.km[i][2], s.kr[i][2]);
    w[1] ^= f2(w[2], s.km[i][1], s.kr[i][1]);
    w[2] ^= f1(w[3], s.km[i][0], s.kr[i][0]);
}

// All four words are read before any is written, which is what lets input and output be the same
// block.
template <class Rounds>
void transformBlock(const uint8_t* input, uint8_t* output, Rounds rounds) {
    uint32_t w[4];
    for (int k = 0; k < 4; ++k) w[k] = readWord(input + 4 * k);
    rounds(w);
    for (int k = 0; k < 4; ++k) writeWord(w[k], output + 4 * k);
}

}  // namespace

void CCoder::setKey(const uint8_t* key) { std::memcpy(m_key, key != nullptr ? key : kStandardKey, kKeyBytes); }

void CCoder::set_key(const uint32_t* keyWords, int bits, Schedule& schedule) {
    // Key words A B C D E F G H, the key followed by zero words up to 256 bits.
    uint32_t k[kKeyWords] = {};
    // 128 bits give 4 words, so E to H stay zero; negative sizes give none and sizes above 256
    // bits are held to 8 words.
    const int words = bits < 0 ? 0 : bits / 32 > kKeyWords ? kKeyWords : bits / 32;
    for (int i = 0; i < words; ++i) k[i] = keyWords[i];

    uint32_t cm = 0x5A827999, mm = 0x6ED9EBA1;  // 2^30 sqrt(2), 2^30 sqrt(3)
    unsigned cr = 19, mr = 17;
    // Each pass mixes the key words twice and then takes one quad-round's keys from them. The
    // words carry over from pass to pass, so the sets must be made in order.
    for (int i = 0; i < kQuadRounds; ++i) {
        for (int octave = 0; octave < 2; ++octave) {
            uint32_t tm[8];
            unsigned tr[8];
            // The constants run on through all 24 octaves without restarting: cm wraps modulo
            // 2^32, and cr goes 19, then 36 & 31 = 4, then 21.
            for (int j = 0; j < 8; ++j) {
                tm[j] = cm;
                cm += mm;
                tr[j] = cr;
                cr = (cr + mr) & 31;
            }
            // Works from G down to A and ends with H, each line using the word just changed.
            k[6] ^= f1(k[7], tm[0], tr[0]);
            k[5] ^= f2(k[6], tm[1], tr[1]);
            k[4] ^= f3(k[5], tm[2], tr[2]);
            k[3] ^= f1(k[4], tm[3], tr[3]);
            k[2] ^= f2(k[3], tm[4], tr[4]);
            k[1] ^= f3(k[2], tm[5], tr[5]);
            k[0] ^= f1(k[1], tm[6], tr[6]);
            k[7] ^= f2(k[0], tm[7], tr[7]);
        }
        for (int j = 0; j < 4; ++j) {
            schedule.kr[i][j] = uint8_t(k[2 * j] & 31);  // A C E G
            // For j = 1 the rotation comes from C (k[2]) and the mask from F (k[5]).
            schedule.km[i][j] = k[7 - 2 * j];            // H F D B
        }
    }
}

void CCoder::encrypt(const uint8_t* input, uint8_t* output, const Schedule& schedule) {
    transformBlock(input, output, [&](uint32_t* w) {
        // Six forward quad-rounds with sets 0 to 5, then six reverse ones with sets 6 to 11.
        for (int i = 0; i < kQuadRounds / 2; ++i) forwardQuadRound(w, schedule, i);
        for (int i = kQuadRounds / 2; i < kQuadRounds; ++i) reverseQuadRound(w, schedule, i);
    });
}

void CCoder::decrypt(const uint8_t* input, uint8_t* output, const Schedule& schedule) {
    transformBlock(input, output, [&](uint32_t* w) {
        // Undoes encrypt() from its end: forward quad-rounds cancel the reverse ones of sets 11 to
        // 6, then reverse ones cancel the forward ones of sets 5 to 0.
        for (int i = kQuadRounds - 1; i >= kQuadRounds / 2; --i) forwardQuadRound(w, schedule, i);
        for (int i = kQuadRounds / 2 - 1; i >= 0; --i) reverseQuadRound(w, schedule, i);
    });
}

void CCoder::schedule(Schedule& out) const {
    uint32_t words[kKeyBytes / 4];
    for (int i = 0; i < kKeyBytes / 4; ++i) words[i] = readWord(m_key + 4 * i);
    set_key(words, 8 * kKeyBytes, out);
}

template <class BlockFunction>
void CCoder::transformStream(std::istream& in, std::ostream& out, BlockFunction function) const {
    Schedule s;
    schedule(s);
    for (;;) {
        // Cleared for every block, so a short last read is followed by zeros and not by bytes of
        // the block before.
        uint8_t block[kBlockBytes] = {};
        in.read(reinterpret_cast<char*>(block), kBlockBytes);
        const std::streamsize got = in.gcount();
        if (got <= 0) break;
        function(block, block, s);
        out.write(reinterpret_cast<const char*>(block), kBlockBytes);
        // A short read was the last one: 20 bytes of input give two blocks, 32 bytes out. When the
        // input ends on a block boundary, the next read gets 0 bytes and stops above, so no extra
        // block is written.
        if (got < kBlockBytes) break;
    }
}

// The zero bytes that filled the last block when enciphering stay in the output, as the original
// length is not stored.
void CCoder::decodeStream(std::istream& in, std::ostream& out) const { transformStream(in, out, decrypt); }

void CCoder::encodeStream(std::istream& in, std::ostream& out) const { transformStream(in, out, encrypt); }
