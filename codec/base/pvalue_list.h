// The parameter container's list: one PValueEntry per host parameter, in the order of adding. The list owns
// its entries and each entry the one reference on its parameter.
#pragma once

#include "codec/base/host_parameters.h"
#include "codec/base/kstring.h"
#include "codec/base/linked_list.h"
#include "codec/base/ref.h"

namespace Korvandel {

struct PValueEntry {
    Ref<IHostParameter> parameter;  // the reference that creation (or the caller of addParameter) gave
    String name;

    // Drops the parameter's reference (when there is one), then frees the name and the entry.
    static void dispose(PValueEntry* entry);
};

class PValueList : public CmTLinkedList<PValueEntry*> {
public:
    PValueList() = default;
    ~PValueList() override { disposeAll(); }

    // Disposes of every entry and empties the list.
    void disposeAll();
};

}  // namespace Korvandel
