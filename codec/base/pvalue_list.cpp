#include "codec/base/pvalue_list.h"

namespace Korvandel {

void PValueEntry::dispose(PValueEntry* entry) {
    if (!entry) return;
    entry->parameter.reset();
    delete entry;
}

void PValueList::disposeAll() {
    // In the order of adding; each entry leaves the list before its parameter is released.
    while (!isEmpty()) {
        PValueEntry* entry = *at(0);
        removeAt(0);
        PValueEntry::dispose(entry);
    }
}

}  // namespace Korvandel
