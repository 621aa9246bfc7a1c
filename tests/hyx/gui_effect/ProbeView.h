// A view for the toolkit's tests: it paints its rectangle in its own colour when drawn and writes every call
// it receives, with its name, into a shared log ("a mouse 12 5", "a key 65", "a drop 1 5 7 3", "a wheel 1.5",
// "a draw", "a looseFocus"). It answers keys and drops as the test sets, and can run an action of the test's
// in its mouse handler (for instance removing itself).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "hyx/CDrawContext.h"
#include "hyx/CView.h"

namespace gui_effect {

using Log = std::vector<std::string>;

class ProbeView : public CView {
public:
    ProbeView(const CRect& size, std::string name, Log* log, CColor color = kGreyCColor)
        : CView(size), m_name(std::move(name)), m_log(log), m_color(color) {
        ++alive;
    }
    ~ProbeView() override { --alive; }

    void draw(CDrawContext* context) override {
        note("draw");
        if (context) {
            CRect r = m_size;
            r.left -= 1;  // fillRect leaves out the first row and column: paint exactly the size
            r.top -= 1;
            context->setFillColor(m_color);
            context->fillRect(r);
        }
        setDirty(false);
    }
    void mouse(CDrawContext*, CPoint& where) override {
        note("mouse " + std::to_string(where.h) + " " + std::to_string(where.v));
        if (onMouse) onMouse(this);
    }
    long onKeyDown(HyxKeyCode& key) override {
        note("key " + std::to_string(key.character));
        return keyAnswer;
    }
    long onKeyUp(HyxKeyCode& key) override {
        note("keyUp " + std::to_string(key.character));
        return keyAnswer;
    }
    bool onDrop(void** items, long count, long type, CPoint& where) override {
        std::string first = count > 0 && items && items[0] ? static_cast<const char*>(items[0]) : "";
        note("drop " + std::to_string(type) + " " + std::to_string(count) + " " + std::to_string(where.h) + " " +
             std::to_string(where.v) + " " + first);
        return dropAnswer;
    }
    bool onWheel(CDrawContext*, const CPoint& where, float distance) override {
        char text[64];
        std::snprintf(text, sizeof text, "wheel %g at %d %d", double(distance), where.h, where.v);
        note(text);
        return true;
    }
    void looseFocus(CDrawContext*) override { note("looseFocus"); }

    void setColor(CColor color) {
        m_color = color;
        setDirty(true);
    }

    long keyAnswer = -1;
    bool dropAnswer = true;
    std::function<void(ProbeView*)> onMouse;
    static inline int alive = 0;  // probes not yet deleted

private:
    void note(const std::string& what) {
        if (m_log) m_log->push_back(m_name + " " + what);
    }

    std::string m_name;
    Log* m_log;
    CColor m_color;
};

}  // namespace gui_effect
