// CDropTarget: a consumer of files or text dropped on an editor window. The items are those the frame hands
// its views: type 0, `count` pointers to 70-byte file records; type 1, one pointer to the text, zero-terminated,
// `count` its length in bytes. The items belong to the caller and live only for the call. Main thread.
#pragma once

#include "hyx/CRect.h"

class CDropTarget {
public:
    // True when the drop was taken.
    virtual bool onDrop(void** /*items*/, long /*count*/, long /*type*/, CPoint& /*where*/) { return false; }

protected:
    ~CDropTarget() = default;  // never deleted through the interface
};
