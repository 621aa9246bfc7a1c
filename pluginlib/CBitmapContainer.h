// CBitmapContainer: an editor's bitmaps by resource id. It loads a set of bitmaps once and answers lookups by
// id, width and height; the editor base holds one and the derived editors fill it.
//
//   m_bitmaps.initialize(1001, 24, 1001);    // ids 1001 to 1024, background 1001
//   CBitmap* knob = m_bitmaps.getBitmap(1005);  // null for an id the table does not hold
//   m_bitmaps.deleteBmps();                  // when the editor closes (bitmaps still shown stay alive)
//
// The table holds each id once, sorted, so a wide spread of ids costs one entry per bitmap and a repeated id
// is loaded once. Each bitmap is created with one reference, the table's; controls that keep a bitmap
// remember it, so releasing the table destroys only the bitmaps nobody else holds. Editor (main) thread.
#pragma once

#include <cstdint>
#include <vector>

class CBitmap;

class CBitmapContainer {
public:
    CBitmapContainer() = default;
    ~CBitmapContainer();
    CBitmapContainer(const CBitmapContainer&) = delete;
    CBitmapContainer& operator=(const CBitmapContainer&) = delete;

    // The bitmaps of `count` ids in any order (a repeated id counts once). The background id is
    // `backgroundId`, or the smallest id when that is -1. A table already filled is released first. 0.
    int initialize(const int* ids, int count, int backgroundId);
    // `count` consecutive ids from `firstId`; background as above (-1 gives the first id). 0.
    int initialize(int firstId, int count, int backgroundId);
    // Releases every bitmap of the table (forget) and empties it; nothing when it is empty.
    void deleteBmps();

    // Null (or 0) for an id the table does not hold.
    CBitmap* getBitmap(int id) const;
    CBitmap* getBackgroundBitmap() const { return getBitmap(m_nBackgroundId); }
    long getWidth(int id) const;
    long getHeight(int id) const;

    int getBackgroundId() const { return m_nBackgroundId; }
    int getFirstId() const { return m_nFirstId; }
    int getCount() const { return static_cast<int>(m_ids.size()); }  // bitmaps held; 0 = empty

    // qsort comparison of two int32 values, ascending.
    static int CompareIntCB(const void* a, const void* b);

private:
    // Loads the bitmaps of `sorted`, which holds each id once, ascending.
    void load(std::vector<int32_t> sorted, int backgroundId);

    int32_t m_nBackgroundId = 0;
    int32_t m_nFirstId = 0;
    std::vector<int32_t> m_ids;       // ascending, each once
    std::vector<CBitmap*> m_bitmaps;  // the bitmap of each id, one reference each
};
