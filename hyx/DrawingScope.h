// What every drawing call of the toolkit does around its drawing: the port drawn into becomes the current
// port and clips to the drawing context's clip rectangle; both are put back when the scope ends, so that the
// port's own settings and whoever drew before are left as they were.
#pragma once

#include "hyx/CRect.h"
#include "platform/port.h"

class DrawingScope {
public:
    // `port` may be null: then only the current port is saved and restored.
    DrawingScope(plat::Port* port, const CRect& clip) : m_port(port), m_savedPort(plat::currentPort()) {
        if (m_port == nullptr) return;
        plat::setCurrentPort(m_port);
        m_savedClip = m_port->state().clip;
        CRect2Rect(clip, m_port->state().clip);
    }
    ~DrawingScope() {
        if (m_port != nullptr) m_port->state().clip = m_savedClip;
        plat::setCurrentPort(m_savedPort);
    }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

    // Narrows the clip further for the rest of the scope (port coordinates).
    void clipTo(const plat::Rect& area) {
        if (m_port != nullptr) m_port->state().clip = m_port->state().clip.intersected(area);
    }

private:
    plat::Port* m_port;
    plat::Port* m_savedPort;
    plat::Rect m_savedClip;
};
