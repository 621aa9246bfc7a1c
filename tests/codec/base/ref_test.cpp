/*
 * Follows one reference-counted object through adopting, sharing, moving, lookup by interface and
 * detaching, and checks the count after the steps that could change it. The destroyed flag, handed
 * to the probe, shows that the last reference falls when the outer block ends.
 */
#include "codec/base/ref.h"

#include "codec/base/interface_ids.h"
#include "tests/codec/base/probe.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Korvandel;
using Korvandel::test::Probe;

TEST(Ref, HoldsExactlyOneReference) {
    bool destroyed = false;
    auto* object = new Probe(destroyed);  // the creation's reference
    {
        Ref<Probe> adopted(object);
        EXPECT_EQ(object->referenceCount(), 1);
        Ref<Probe> shared = Ref<Probe>::share(object);
        EXPECT_EQ(object->referenceCount(), 2);
        Ref<Probe> moved = std::move(shared);
        EXPECT_FALSE(shared);
        EXPECT_EQ(object->referenceCount(), 2);
        moved = Ref<Probe>();  // assigning drops what was held, at once
        EXPECT_EQ(object->referenceCount(), 1);
        {
            const Ref<FUnknown> found = findRef<FUnknown>(object, iid::FUnknown);
            EXPECT_EQ(found.get(), static_cast<FUnknown*>(object));
            EXPECT_EQ(object->referenceCount(), 2);
        }
        EXPECT_EQ(object->referenceCount(), 1);
        Probe* handed = adopted.detach();
        EXPECT_FALSE(adopted);
        // reset adopts as the constructor does: if it added a reference, one would outlive the
        // block and destroyed would stay false.
        adopted.reset(handed);
        EXPECT_FALSE(destroyed);
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(findRef<FUnknown>(nullptr, iid::FUnknown));
}
