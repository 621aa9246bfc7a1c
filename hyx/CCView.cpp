/*
 * Pairs remember with forget over a node's life, skipping both for a null view.
 */
#include "hyx/CCView.h"

#include "hyx/CView.h"

CCView::CCView(CView* view) : pView(view) {
    if (pView) pView->remember();
}

CCView::~CCView() {
    if (pView) pView->forget();
}
