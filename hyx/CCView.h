// CCView: one node of a container's list of child views. A node holds a reference on its view from its making
// to its end. Owned by the container (CViewContainer); main (editor) thread.
#pragma once

class CView;

class CCView {
public:
    explicit CCView(CView* view);  // remembers the view
    ~CCView();                     // forgets it
    CCView(const CCView&) = delete;
    CCView& operator=(const CCView&) = delete;

    CView* pView;
    CCView* pNext = nullptr;
    CCView* pPrevious = nullptr;
};
