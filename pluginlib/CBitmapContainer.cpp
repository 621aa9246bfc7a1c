/*
 * Holds one bitmap per resource id in two parallel vectors, ids ascending, so that a lookup is a
 * binary search whose position also indexes the bitmap. Both initialize() forms only prepare a
 * sorted list without repeats and leave the rest to load(). Emptying the table gives up its
 * references, and the destructor does the same.
 */
#include "pluginlib/CBitmapContainer.h"

#include <algorithm>
#include <cstdlib>

#include "hyx/CBitmap.h"

CBitmapContainer::~CBitmapContainer() { deleteBmps(); }

int CBitmapContainer::CompareIntCB(const void* a, const void* b) {
    const int32_t x = *static_cast<const int32_t*>(a);
    const int32_t y = *static_cast<const int32_t*>(b);
    // Compared rather than subtracted, because the difference of two distant int32 values can
    // overflow.
    return x < y ? -1 : (x > y ? 1 : 0);
}

int CBitmapContainer::initialize(const int* ids, int count, int backgroundId) {
    std::vector<int32_t> sorted;
    if (ids != nullptr && count > 0) sorted.assign(ids, ids + count);
    if (!sorted.empty()) std::qsort(sorted.data(), sorted.size(), sizeof(int32_t), CompareIntCB);
    // std::unique drops only neighbouring repeats, so it depends on the sort above: 7, 3, 7
    // becomes 3, 7, 7 and then 3, 7.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    load(std::move(sorted), backgroundId);
    return 0;
}

int CBitmapContainer::initialize(int firstId, int count, int backgroundId) {
    std::vector<int32_t> ids;
    // Ids past the largest int32 do not exist; the run stops there.
    for (int64_t id = firstId; count > 0 && id < int64_t(firstId) + count && id <= INT32_MAX; ++id)
        ids.push_back(int32_t(id));
    load(std::move(ids), backgroundId);
    return 0;
}

void CBitmapContainer::load(std::vector<int32_t> sorted, int backgroundId) {
    deleteBmps();
    m_ids = std::move(sorted);
    m_nFirstId = m_ids.empty() ? 0 : m_ids.front();
    m_nBackgroundId = backgroundId == -1 ? m_nFirstId : backgroundId;
    m_bitmaps.reserve(m_ids.size());
    for (int32_t id : m_ids) m_bitmaps.push_back(new CBitmap(id));
}

void CBitmapContainer::deleteBmps() {
    for (CBitmap* bitmap : m_bitmaps) bitmap->forget();
    m_bitmaps.clear();
    m_ids.clear();
}

CBitmap* CBitmapContainer::getBitmap(int id) const {
    // Finds the first id not below the one asked for, which may be a larger one; hence the
    // equality check.
    auto at = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    if (at == m_ids.end() || *at != id) return nullptr;
    return m_bitmaps[size_t(at - m_ids.begin())];
}

long CBitmapContainer::getWidth(int id) const {
    CBitmap* bitmap = getBitmap(id);
    return bitmap != nullptr ? bitmap->getWidth() : 0;
}

long CBitmapContainer::getHeight(int id) const {
    CBitmap* bitmap = getBitmap(id);
    return bitmap != nullptr ? bitmap->getHeight() : 0;
}
