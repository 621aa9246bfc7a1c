/*
 * Checks a linked list with its iterators and a ring buffer used as a queue. The list answers a
 * missed lookup with a shared null element that reads 0, and it must keep head and tail right
 * through removals so that later adds still link up. The ring keeps one slot free, wraps its
 * positions, and may change its capacity only once it has been marked resizable.
 */
#include "codec/base/linked_list.h"
#include "codec/base/ring_buffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

using namespace Korvandel;

namespace {

// Walks the list front to back: next answers the current element and then moves on. The caller
// owns the iterator that the list creates, hence the unique_ptr.
std::vector<int> contents(CmTLinkedList<int>& list) {
    std::vector<int> out;
    std::unique_ptr<CmTIterator<int>> it(list.newIterator());
    while (!it->isDone()) out.push_back(*it->next());
    return out;
}

}  // namespace

TEST(LinkedList, IndexingAndRemoval) {
    CmTLinkedList<int> list;
    for (int v : {10, 20, 30}) EXPECT_EQ(list.add(v), 1);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(*list.at(1), 20);
    // An index outside the list answers the null element, never a null pointer, so the result can
    // be dereferenced and reads 0.
    EXPECT_EQ(list.at(5), list.nullElement());
    EXPECT_EQ(*list.at(-1), 0);
    EXPECT_EQ(list.removeAt(-1), 0);
    EXPECT_EQ(list.removeAt(3), 0);

    EXPECT_EQ(list.removeAt(2), 1);  // the tail: the second node becomes the tail
    EXPECT_EQ(contents(list), (std::vector<int>{10, 20}));
    // Adding after the tail was removed shows that the new node is linked behind 20, the new tail.
    list.add(40);
    EXPECT_EQ(contents(list), (std::vector<int>{10, 20, 40}));

    // Removes a middle node and then the head: 10, 20, 40 becomes 10, 40 and then 40.
    EXPECT_EQ(list.removeAt(1), 1);
    EXPECT_EQ(list.removeAt(0), 1);
    EXPECT_EQ(contents(list), (std::vector<int>{40}));
    EXPECT_EQ(list.removeLast(), 40);
    EXPECT_TRUE(list.isEmpty());
    // An empty list answers 0, which cannot be told from a stored 0. A caller that needs the
    // difference asks isEmpty first.
    EXPECT_EQ(list.removeLast(), 0);
    list.add(5);  // head and tail were both reset
    EXPECT_EQ(contents(list), (std::vector<int>{5}));
}

TEST(LinkedList, ValuesAndLookups) {
    CmTLinkedList<int> list;
    for (int v : {1, 2, 1, 3}) list.add(v);
    EXPECT_EQ(list.countOf(1), 2);
    EXPECT_EQ(list.contains(3), 1);
    EXPECT_EQ(list.contains(4), 0);
    EXPECT_EQ(list.find(3), list.at(3));
    EXPECT_EQ(list.find(4), list.nullElement());
    // Only the first match goes, so the second 1 stays in the list.
    EXPECT_EQ(list.removeValue(1), 1);
    EXPECT_EQ(contents(list), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(list.removeValue(7), 0);

    // The base's walk through an iterator answers the same, except that find answers null.
    CmTContainer<int>& base = list;
    // The qualified name bypasses the list's own override and runs the base version, which
    // otherwise would not be reached through this object.
    EXPECT_EQ(base.CmTContainer<int>::at(1), list.at(1));
    EXPECT_EQ(base.CmTContainer<int>::at(9), list.nullElement());
    EXPECT_EQ(base.CmTContainer<int>::find(3), list.at(2));
    EXPECT_EQ(base.CmTContainer<int>::find(9), nullptr);
    EXPECT_EQ(base.CmTContainer<int>::countOf(1), 1);

    // The caller owns the new container, which is of the same kind but takes over no elements.
    std::unique_ptr<CmTContainer<int>> fresh(list.newInstance());
    EXPECT_TRUE(fresh->isEmpty());
    list.removeAll();
    EXPECT_EQ(list.total(), 0);
}

TEST(LinkedList, Iterators) {
    CmTLinkedList<int> empty;
    std::unique_ptr<CmTIterator<int>> none(empty.newIterator());
    EXPECT_TRUE(none->isDone());
    EXPECT_EQ(none->next(), empty.nullElement());

    CmTLinkedList<int> list;
    for (int v : {1, 2, 3}) list.add(v);
    std::unique_ptr<CmTIterator<int>> it(list.newIterator());
    it->last();
    // Mirrors next: it answers the current element and then steps back. The third call therefore
    // still answers 1 and leaves the iterator off the list.
    EXPECT_EQ(*it->previous(), 3);
    EXPECT_EQ(*it->previous(), 2);
    EXPECT_EQ(*it->previous(), 1);
    EXPECT_TRUE(it->isDone());  // moved off the head
    EXPECT_EQ(*it->current(), 0);
    // An iterator that has run off the list can be started again.
    it->first();
    EXPECT_EQ(*it->current(), 1);

    // Removing at the iterator moves it on before its node goes.
    it->next();
    // The iterator stands on 2. It is moved to 3 before the node is freed, so it stays usable
    // after the removal.
    EXPECT_EQ(list.removeAtIterator(*it), 1);
    EXPECT_EQ(*it->current(), 3);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3}));
}

TEST(RingBuffer, CapacityNeedsTheResizableFlag) {
    CmTRingBuffer<short> ring;
    // Without the flag the call is refused and the capacity stays 0.
    EXPECT_EQ(ring.setCapacity(262144), 0);
    EXPECT_EQ(ring.capacity(), 0);
    ring.setResizable(true);
    EXPECT_EQ(ring.setCapacity(262144), 1);
    EXPECT_EQ(ring.capacity(), 262144);
    EXPECT_EQ(ring.readPosition(), 0);
    EXPECT_EQ(ring.writePosition(), 0);
}

TEST(RingBuffer, QueueWrapsAndKeepsOrderWhenEnlarged) {
    CmTRingBuffer<short> ring;
    ring.setResizable(true);
    ring.setCapacity(8);
    EXPECT_EQ(ring.space(), 7);  // the producer stops one short of the read position

    std::vector<short> in(20);
    std::iota(in.begin(), in.end(), short(1));
    // Of 20 values offered only 7 fit. The call answers how many it took, so the caller has to
    // keep the rest.
    EXPECT_EQ(ring.put(in.data(), 20), 7);
    short out[20];
    EXPECT_EQ(ring.take(out, 5), 5);
    // Two values, 6 and 7, are still queued. The new five fill slot 7 and then slots 0 to 3, which
    // leaves the write position at 4, behind the read position at 5.
    EXPECT_EQ(ring.put(in.data() + 7, 5), 5);  // wraps around
    EXPECT_EQ(ring.queued(), 7);
    EXPECT_GT(ring.readPosition(), ring.writePosition());

    // Enlarging while the content is wrapped must put it back in order. The 7 queued values and 8
    // more then fit, and 6 to 20 come out in sequence.
    EXPECT_EQ(ring.reserve(15), 1);
    EXPECT_EQ(ring.queued(), 7);
    EXPECT_EQ(ring.put(in.data() + 12, 8), 8);
    EXPECT_EQ(ring.take(out, 20), 15);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(out[i], 6 + i);

    CmTRingBuffer<short> fixed;
    // A ring that was not marked resizable refuses to reserve as well.
    EXPECT_EQ(fixed.reserve(4), 0);
}
