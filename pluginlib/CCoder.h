// CCoder: the cipher of the editor descriptions, CAST-256 (48 rounds, 128-bit blocks, keys of 128 to 256
// bits) in electronic-codebook mode: every 16-byte block is enciphered or deciphered on its own. Keys and
// blocks are read as 32-bit words with the most significant byte first.
//
// Use: CCoder coder(kXml_UI_Key); coder.decodeStream(in, out). A CCoder is a short-lived value made for one
// description; the key schedule lives only inside one stream call. There is no check of any kind: a wrong
// key gives garbage of the same length, which the description reader then refuses.
#pragma once

#include <cstdint>
#include <iosfwd>

// The two 16-byte keys, settings of the build (ZELVOR_XML_UI_KEY, ZELVOR_STANDARD_KEY): a description can
// be read only with the key it was enciphered with.
extern const uint8_t kXml_UI_Key[16];   // the editor descriptions
extern const uint8_t kStandardKey[16];  // a CCoder made without a key

class CCoder {
public:
    static constexpr int kBlockBytes = 16;
    static constexpr int kKeyBytes = 16;

    // The per-call key schedule: 12 sets of four rotation amounts and four masking words.
    struct Schedule {
        uint8_t kr[12][4];
        uint32_t km[12][4];
    };

    explicit CCoder(const uint8_t* key = nullptr) { setKey(key); }

    // Copies 16 bytes from key, or the standard key when key is null.
    void setKey(const uint8_t* key);

    // Deciphers (encodeStream: enciphers) the whole input into the output, 16 bytes at a time; a short last
    // block is taken as filled with zero bytes, so the output is the input's length rounded up to whole
    // blocks and an empty input gives an empty output.
    void decodeStream(std::istream& in, std::ostream& out) const;
    void encodeStream(std::istream& in, std::ostream& out) const;

    // The key schedule of `bits` (128 to 256, a multiple of 32) bits of key words; missing words count as 0.
    static void set_key(const uint32_t* keyWords, int bits, Schedule& schedule);
    // One block; input and output may be the same block.
    static void encrypt(const uint8_t* input, uint8_t* output, const Schedule& schedule);
    static void decrypt(const uint8_t* input, uint8_t* output, const Schedule& schedule);

private:
    void schedule(Schedule& out) const;
    template <class BlockFunction>
    void transformStream(std::istream& in, std::ostream& out, BlockFunction function) const;

    uint8_t m_key[kKeyBytes];
};
