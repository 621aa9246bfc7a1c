// Editors built from descriptions: the test plug-in's enciphered descriptions, read from its 'code' resources,
// build the same editor (pictures, parameters with their ranges and steps, controls with their places, sizes,
// tags, styles and values, the same pixels) as the editor written in code; a dropped description file
// rebuilds it; a malformed one reports the reader's error with its line, changes nothing, and the next good
// description still loads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "TestEffect.h"
#include "controls/ControlFixture.h"
#include "hyx/CAnimKnob.h"
#include "hyx/CAutoAnimation.h"
#include "hyx/CFrame.h"
#include "hyx/CHorizontalSlider.h"
#include "hyx/CKickButton.h"
#include "hyx/CKnob.h"
#include "hyx/CMovieBitmap.h"
#include "hyx/COnOffButton.h"
#include "hyx/COptionMenu.h"
#include "hyx/CParamDisplay.h"
#include "hyx/CTextEdit.h"
#include "hyx/CVerticalSlider.h"
#include "hyx/CViewContainer.h"
#include "platform/alert.h"
#include "platform/resources.h"
#include "pluginlib/CAboutBox.h"
#include "pluginlib/CAnimLogKnob.h"
#include "pluginlib/CButtonKick.h"
#include "pluginlib/CButtonOnOff.h"
#include "pluginlib/CCoder.h"
#include "pluginlib/CEditorBasis.h"
#include "pluginlib/CLogKnob.h"
#include "pluginlib/CMeter.h"
#include "pluginlib/CNumberEdit.h"
#include "pluginlib/COpcodesBasis.h"
#include "pluginlib/CRollOverButton.h"
#include "pluginlib/CVuMeterPH.h"
#include "pluginlib/PluginLibGui.h"
#include "pluginlib/XmlParser.h"
#include "tests/support/gui_host.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using test_effect::TestEffect;

// The pictures, made in this order by the test's artwork: picture n has id n.
enum Picture { kBack = 1, kDot, kOff, kOn, kStrip, kLedOff, kLedOn, kDial, kThumb, kMenu, kPanel, kSplash };

// 'code' resource ids of the descriptions: parameters and pictures first, the editor last.
constexpr int16_t kParametersId = 200;
// The three ids are tied to their files by the put calls in Artwork and to their roles by the
// StUserInterfaceIds in Editors, whose order is parameters, controls, resources, not the numeric
// order here. A change to one id needs no other edit as long as the three stay distinct.
constexpr int16_t kResourcesId = 201;
constexpr int16_t kControlsId = 202;
// The resource type 'code' packed into one number, highest byte first: 0x63 is c, 0x6F is o, 0x64
// is d and 0x65 is e. It chooses the file's place under rsrc, where the constructor of Artwork has
// made the code directory.
constexpr uint32_t kCode = 0x636F6465;

// Builds a path only. The file there is the enciphered output of the build, while source() further
// down reads the plain XML text it was made from.
std::string enciphered(const std::string& name) { return std::string(DESCRIPTIONS_DIR) + "/" + name + ".code"; }

// The pictures in a scratch bundle and the enciphered descriptions in a resource map, current while it lives.
struct Artwork {
    // The order of these calls is a contract: the nth picture gets id n, so the second call, the 8
    // by 8 square, has to be kDot = 2. Inserting or swapping a picture shifts all later ids
    // against the Picture enum and against the ids the descriptions use.
    Artwork() {
        const std::vector<CColor> colours = controls::distinctColours(12);
        // A gradient instead of one flat colour, so a control that copies the wrong part of the
        // background shows other pixels. Both sums stay within a byte: at most 40 + 299 / 4 = 114
        // and 50 + 199 / 4 = 99.
        art.picture(300, 200, [](int h, int v) { return CColor{uint8_t(40 + h / 4), uint8_t(50 + v / 4), 70, 0}; });
        art.solid(8, 8, CColor{250, 250, 250, 0});
        art.solid(20, 20, colours[0]);
        art.solid(20, 20, colours[1]);
        // Five frames of 20 by 20 stacked to a height of 100. The film-strip knobs below are given
        // 5 frames of height 20 to match, and the expected heights of the old buttons come from
        // half of that 100.
        art.strip(20, 20, {colours[2], colours[3], colours[4], colours[5], colours[6]});
        art.solid(100, 10, CColor{30, 30, 40, 0});
        art.solid(100, 10, CColor{240, 200, 40, 0});
        art.solid(80, 50, CColor{220, 210, 180, 0});
        art.solid(10, 16, colours[7]);
        art.solid(100, 14, colours[8]);
        art.solid(80, 60, colours[9]);
        art.solid(300, 200, colours[10]);
        // The directory has to exist before put writes into it, and the map is opened only after
        // all three files are in place.
        std::filesystem::create_directories(dir.path("rsrc/code"));
        put(kParametersId, "editor_parameters");
        put(kResourcesId, "editor_resources");
        put(kControlsId, "editor_controls");
        map = plat::openResourceMap(dir.path("rsrc"));
    }
    // The body of a destructor runs before the members are destroyed, so the map is closed while
    // the scratch directory behind it still exists.
    ~Artwork() { plat::closeResourceMap(map); }
    void put(int16_t id, const std::string& name) {
        ossra::test::write_file(plat::resourceFilePath(dir.path("rsrc"), kCode, id),
                                ossra::test::read_file(enciphered(name)));
    }
    controls::TestArtwork art;
    ossra::test::TempDir dir;
    plat::ResourceFile map = 0;
};

// The editor read from descriptions.
class DescriptionEditor : public CEditorBasis {
public:
    // Both editors set the same host parameter count and the extended flag, so a difference found
    // between them comes from how their controls were built and not from their settings.
    DescriptionEditor(TestEffect* effect, StUserInterfaceIds* ids) : CEditorBasis(effect, effect->getOpcodes(), ids) {
        m_nHyxParameters = test_effect::kHostParameters;
        m_bExtendedControls = true;
    }
    using CEditorBasis::loadXML;
    // Only raises the flag. The reload itself happens in the next idle, so a test has to call idle
    // before it looks at the views.
    void reloadAtNextIdle() { m_bReloadPending = true; }
};

// The same editor written in code: its pictures, its control records and each control made by hand.
class CodeEditor : public CEditorBasis {
public:
    // Passing no ids leaves this editor without descriptions, which is also why it refuses dropped
    // files. The pictures are loaded here and the controls are made later, in open.
    explicit CodeEditor(TestEffect* effect) : CEditorBasis(effect, effect->getOpcodes(), nullptr) {
        m_nHyxParameters = test_effect::kHostParameters;
        m_bExtendedControls = true;
        const int ids[] = {kBack, kDot, kOff, kOn, kStrip, kLedOff, kLedOn, kDial, kThumb, kMenu, kPanel, kSplash};
        m_bitmaps.initialize(ids, 12, kBack);
        m_nBackgroundId = kBack;
        // The order is top, left, bottom, right, unlike CRect: this is a window 300 wide and 200
        // high, as the editorRect checks expect.
        m_rect = {0, 0, 200, 300};
    }

    int32_t open(void* window) override;

private:
    // A record as the description gives it; the editor's own flags follow.
    void info(int x, int y, int w, int h, int parameter, int group = -1) {
        StControlInfo c{};
        c.x = x, c.y = y, c.width = w, c.height = h;
        // The tag is the index of the record, so the order of the info calls numbers the controls:
        // the first knob is 0 and the last record, the user control, is 18. The tags written out
        // in open have to follow that count.
        c.tag = int32_t(m_infos.size());
        c.parameter = parameter;
        c.groupIndex = group;
        c.container = -1;
        m_infos.push_back(c);
    }
    CBitmap* bitmap(int id) { return m_bitmaps.getBitmap(id); }
    float defaultOf(int parameter) { return m_pOpcodes->getParamDefaultHYX(parameter); }

    std::vector<StControlInfo> m_infos;
};

// Works in three stages. First it makes the records and views side by side, then
// initializeControls sets up the editor's arrays from the records, and last the arrays are filled
// and the views go into the frame. The flags wait in local vectors because the editor's own
// records are not set up until the second stage.
int32_t CodeEditor::open(void* window) {
    // The base class is named outright, so no other open in between runs; all the building is done
    // by the rest of this method.
    AEffGUIEditor::open(window);
    m_pFrame = new CFrame(CRect(0, 0, 300, 200), window, this);
    m_pFrame->setBackground(bitmap(kBack));
    using namespace test_effect;
    CBitmap* back = bitmap(kBack);
    CPoint none(0, 0);
    std::vector<CView*> views;
    std::vector<bool> normalised, refresh;
    // The three vectors grow together, and entry i has to belong to record i, so each of the first
    // 15 info calls is followed by exactly one add. The defaults suit a knob or slider, which
    // works on the 0..1 form of its parameter and needs no refresh.
    auto add = [&](CControl* c, bool isNormalised = true, bool isRefreshed = false) {
        views.push_back(c);
        normalised.push_back(isNormalised);
        refresh.push_back(isRefreshed);
    };
    info(10, 10, 40, 40, kGain);
    // The last point is the control's own place in the frame. With the editor's background as its
    // picture, the knob repaints exactly the part that lies beneath it; another offset would leave
    // a visible patch.
    auto* knob = new CKnob(CRect(10, 10, 50, 50), this, 0, back, bitmap(kDot), CPoint(10, 10));
    knob->setDefaultValue(defaultOf(kGain));
    add(knob);
    info(60, 10, 40, 40, kGain);
    auto* logKnob = new CLogKnob(CRect(60, 10, 100, 50), this, 1, bitmap(kDial), bitmap(kDot), none, 10);
    logKnob->setDefaultValue(defaultOf(kGain));
    logKnob->setTransparency(true);
    add(logKnob);
    info(10, 60, 100, 16, kLevel);
    CPoint levelOffset(10, 60);
    // The two numbers bound the left edge of the thumb. The thumb is 10 wide, so it travels from
    // 10 to 110 - 10 = 100 and stays inside the slider at both ends.
    auto* hslider =
        new CHorizontalSlider(CRect(10, 60, 110, 76), this, 2, 10, 100, bitmap(kThumb), back, levelOffset, 16);
    hslider->setDefaultValue(defaultOf(kLevel));
    add(hslider);
    info(115, 10, 16, 60, kLevel);
    CPoint trimOffset(115, 10);
    // The same rule downwards: the thumb is 16 high, so its top edge runs from 10 to 70 - 16 = 54.
    auto* vslider = new CVerticalSlider(CRect(115, 10, 131, 70), this, 3, 10, 54, bitmap(kThumb), back, trimOffset, 64);
    vslider->setDefaultValue(defaultOf(kLevel));
    add(vslider);
    // Both buttons are bound to kMode, and the group index tells them apart: button g is lit while
    // the parameter holds g. They take tags 4 and 5 and stand at 140 and 165.
    for (int g = 0; g < 2; ++g) {
        info(140 + 25 * g, 10, 20, 20, kMode, g);
        auto* b =
            new CButtonOnOff(CRect(140 + 25 * g, 10, 160 + 25 * g, 30), this, 4 + g, bitmap(kOff), bitmap(kOn), none);
        b->setTransparency(true);
        add(b);
    }
    // The record keeps the -1 of the description, which asks for the size of the picture. The
    // control itself needs real edges, so its rectangle is 20 by 20, the size of the off picture.
    info(190, 10, -1, -1, -1);
    auto* kick = new CButtonKick(CRect(190, 10, 210, 30), this, 6, bitmap(kOff), bitmap(kOn), none);
    kick->setTransparency(true);
    kick->setMouseEnabled(false);
    add(kick);
    info(10, 85, 70, 14, kCutoff);
    auto* display = new CParamDisplay(CRect(10, 85, 80, 99), nullptr, 0);
    // The constructor of the display takes no tag, so it has to be set by hand to 7, the index of
    // the record just made.
    display->setTag(7);
    display->setFont(PluginLib::getFontOfSize(9));
    display->setFontColor(CColor{255, 255, 0, 0});
    display->setBackColor(CColor{0, 0, 80, 0});
    display->setStringConvert(stringConvertCallback, display);
    // Not normalised: the display is given the native value, for instance a cutoff of 1000, where
    // a slider on the same parameter would be given its place between 0 and 1.
    add(display, false);
    info(90, 85, 60, 14, kCutoff);
    // Text fields end one pixel short of their described size: 90 + 60 - 1 = 149 and 85 + 14 - 1 =
    // 98. The textEdit row further down checks the same rule.
    CRect editRect(90, 85, 149, 98);
    auto* edit = new CNumberEdit(editRect, this, 8, nullptr, nullptr, int(0x80000000));
    edit->setFont(PluginLib::getFontOfSize(10));
    edit->setFontColor(kWhiteCColor);
    edit->setBackColor(kBlackCColor);
    edit->setMin(20);
    edit->setMax(20000);
    edit->setDefaultValue(defaultOf(kCutoff));
    // Step widths are fractions of the whole range. The range is 20000 - 20 = 19980, so one step
    // moves the number by 1 and a fine step by 0.1.
    edit->setStepWidth(1.0f / 19980.0f, 0.1f / 19980.0f);
    edit->setStringConvert2(stringConvertCallback, edit);
    add(edit);
    info(140, 40, 20, 20, kGain);
    auto* strip = new CAnimLogKnob(CRect(140, 40, 160, 60), this, 9, 5, 20, bitmap(kStrip), none, 2);
    strip->setDefaultValue(defaultOf(kGain));
    strip->setTransparency(true);
    add(strip);
    info(165, 40, 20, 20, -1);
    auto* animKnob = new CAnimKnob(CRect(165, 40, 185, 60), this, 10, 5, 20, bitmap(kStrip), none);
    animKnob->setTransparency(true);
    add(animKnob);
    info(10, 110, 100, 10, -1);
    // The two meters are added with the refresh flag set, and this one also takes its value
    // without normalising. Both flags are compared with the described editor's records later.
    add(new CVuMeterPH(CRect(10, 110, 110, 120), bitmap(kLedOn), bitmap(kLedOff), 100, 1), false, true);
    info(120, 110, 80, 50, -1);
    CRect needleRect(120, 110, 200, 160);
    auto* meter = new CMeter(needleRect, bitmap(kDial), none);
    meter->setNeedleColor(CColor{255, 0, 0, 0});
    add(meter, true, true);
    info(215, 10, 20, 20, -1);
    auto* hover = new CRollOverButton(CRect(215, 10, 235, 30), this, 13, bitmap(kOff), bitmap(kOn), bitmap(kOn),
                                      bitmap(kOff), 1, 128);
    hover->setMouseInside(false);
    add(hover);
    info(10, 130, 100, 14, -1);
    auto* menu = new COptionMenu(CRect(10, 130, 110, 144), this, 14, bitmap(kMenu), nullptr, 1024);
    menu->setFont(PluginLib::getFontOfSize(10));
    menu->setFontColor(kWhiteCColor);
    menu->setBackColor(kBlackCColor);
    menu->setStringConvert(stringConvertCallback, menu);
    add(menu, false);
    // The container with its lamp, and the about box.
    info(215, 40, 80, 60, -1);
    // The container is no control, so it is not passed to add and slot 15 of the control array
    // gets nothing. It still needs its record, or the tags after it would slip by one.
    auto* panel = new CViewContainer(CRect(215, 40, 295, 100), m_pFrame, bitmap(kPanel));
    info(5, 5, 20, 20, kMode);
    m_infos.back().container = 1;
    // The lamp's rectangle is relative to the panel: (5, 5) inside a panel at (215, 40) puts it at
    // (220, 45) in the window.
    auto* led = new CButtonOnOff(CRect(5, 5, 25, 25), this, 16, bitmap(kOff), bitmap(kOn), none);
    led->setTransparency(true);
    led->setMouseEnabled(false);
    info(240, 170, 50, 20, -1);
    CRect splash(0, 0, 300, 200);
    CRect aboutRect(240, 170, 290, 190);
    auto* about = new CAboutBox(aboutRect, this, 16, bitmap(kSplash), splash, none);
    // The record of the user control, for which no view is made. It has to be here so that both
    // editors hold 19 records.
    info(0, 0, 10, 10, -1);

    // Has to come before any write to m_ppControls or m_pControlInfos, because it sets them up for
    // the 19 records. From here on the flags can be stored.
    initializeControls(m_infos.data(), int(m_infos.size()));
    for (size_t i = 0; i < views.size(); ++i) {
        // The cast is sound because add, the only place that fills views, accepts nothing but
        // controls.
        m_ppControls[i] = static_cast<CControl*>(views[i]);
        m_pControlInfos[i].normalised = normalised[i];
        m_pControlInfos[i].refresh = refresh[i];
        // The order of adding matters to the test: describeFrame lists the views in frame order,
        // so the 15 controls, the panel and the about box have to come in the order the
        // description gives them.
        m_pFrame->addView(views[i]);
    }
    // Adding the view to the frame is not enough for the roll-over button; it also has to be in
    // this list for idle to tell it where the mouse is.
    m_ppRollOvers[m_nRollOvers++] = hover;
    m_pFrame->addView(panel);
    m_ppControls[16] = led;
    m_pControlInfos[16].refresh = true;
    panel->addView(led);
    m_ppControls[17] = about;
    m_pAboutBox = about;
    m_pFrame->addView(about);
    m_nControls = int(m_infos.size()) - 2;  // the container and the user control make none
    m_bOpened = true;
    // Comes after the arrays are filled, because it goes through them to give each control the
    // current value of its parameter.
    showAllParameters();
    postUpdate();
    return 1;
}

// Everything a view shows of itself, as text to compare.
std::string describe(CView* view) {
    // Numbers are written with the stream's default of six significant digits, so two values that
    // differ only beyond that compare as equal.
    std::ostringstream s;
    CRect r;
    view->getViewSize(r);
    s << typeid(*view).name() << " {" << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << "}"
      << " transparent " << view->getTransparency() << " mouse " << view->getMouseEnabled();
    // The casts decide how much is written: a plain view gives its class, place and switches, a
    // control adds its values, and a container adds its children. A control without a background
    // writes -1, which no picture id here can equal.
    if (auto* c = dynamic_cast<CControl*>(view)) {
        s << " tag " << c->getTag() << " value " << c->getValue() << " min " << c->getMin() << " max " << c->getMax()
          << " default " << c->getDefaultValue() << " background "
          << (c->getBackground() ? c->getBackground()->getResourceId() : -1);
    }
    if (auto* container = dynamic_cast<CViewContainer*>(view)) {
        // A container's children become indented lines inside the container's own string, so they
        // are compared with it but do not add to the number of views counted.
        for (long i = 0; i < container->getNbViews(); ++i) s << "\n    " << describe(container->getView(i));
    }
    return s.str();
}

// One string for each direct child of the frame, in frame order. The coded editor gives 17 of
// them, the lamp being part of the panel's string.
std::vector<std::string> describeFrame(CFrame* frame) {
    std::vector<std::string> lines;
    for (long i = 0; i < frame->getNbViews(); ++i) lines.push_back(describe(frame->getView(i)));
    return lines;
}

// One line for each parameter in table order, so a description that gives the right parameters in
// the wrong places fails too.
std::string describeParameters(COpcodesBasis* table) {
    std::ostringstream s;
    for (int32_t i = 0; i < table->getNumParams(); ++i) {
        const stParameterInfo* p = table->getParamInfo(i);
        s << p->name << ' ' << p->label << ' ' << p->min << ".." << p->max << " step " << p->step << " default "
          << p->defaultValue << " value " << p->value << " style " << p->style << " size " << p->size << '\n';
    }
    return s.str();
}

// Alerts shown meanwhile, as "message | detail".
struct Alerts {
    Alerts() {
        // The handler holds a pointer to this object, so the object must stay where it is until
        // its destructor puts the previous handler back.
        previous = plat::setAlertHandler([this](int16_t, std::string_view a, std::string_view b) {
            shown.push_back(std::string(a) + " | " + std::string(b));
        });
    }
    ~Alerts() { plat::setAlertHandler(previous); }
    plat::AlertHandler previous;
    std::vector<std::string> shown;
};

struct Editors {
    // The order counts. Both tables are filled first, then the described one is overwritten with
    // useless entries, and only then is its editor made, so correct names and ranges can have come
    // only from the description. The hosts come last because making them opens the editors, which
    // need the pictures of the map.
    Editors() {
        ossra::test::guiHostCalls().clear();
        described.initialize();
        coded.initialize();
        // The description's parameters replace whatever the table held.
        for (int32_t i = 0; i < test_effect::kParameterCount; ++i)
            described.getOpcodes()->initParam(i, 0, 0, 1, 0, "", "scrambled", 2, 1, 4);
        // Only the described editor needs init; the coded one sets up its pictures and rectangle
        // in its constructor.
        auto* editor = new DescriptionEditor(&described, &ids);
        editor->init();
        descriptionEditor = editor;
        codeEditor = new CodeEditor(&coded);
        ossra::test::GuiHost::Options options;
        options.resourceMap = artwork.map;
        descriptionHost = std::make_unique<ossra::test::GuiHost>(described.getAeffect(), options);
        codeHost = std::make_unique<ossra::test::GuiHost>(coded.getAeffect(), options);
    }
    // Asked for afresh each time, because closing and opening the editor replaces the frame and a
    // stored pointer would be stale.
    CFrame* frame() const { return descriptionEditor->getFrame(); }

    // Members are destroyed in reverse order: the hosts close their windows first, then the
    // effects go, then the artwork with its map, and the alert handler last. Being first in the
    // list, it also catches alerts shown while the rest is being made.
    Alerts alerts;
    Artwork artwork;
    StUserInterfaceIds ids{kParametersId, kControlsId, kResourcesId};
    TestEffect described{ossra::test::guiHostCallback, false};
    TestEffect coded{ossra::test::guiHostCallback, false};
    DescriptionEditor* descriptionEditor = nullptr;  // owned by its effect
    CodeEditor* codeEditor = nullptr;
    std::unique_ptr<ossra::test::GuiHost> descriptionHost;
    std::unique_ptr<ossra::test::GuiHost> codeHost;
};

bool samePixels(ossra::test::GuiHost& a, ossra::test::GuiHost& b) {
    // The rectangle of the first editor serves for both, so the sizes have to be checked
    // separately; the comparison stops at the first pixel that differs.
    const ERect r = a.editorRect();
    for (int v = r.top; v < r.bottom; ++v)
        for (int h = r.left; h < r.right; ++h)
            if (a.pixel({h, v}) != b.pixel({h, v})) return false;
    return true;
}

TEST(EditorFromDescriptions, BuildsTheSameEditorAsTheOneWrittenInCode) {
    Editors e;
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(e.alerts.shown.empty()) << e.alerts.shown.front();
    EXPECT_EQ(e.descriptionHost->editorRect().right, 300);
    EXPECT_EQ(e.descriptionHost->editorRect().bottom, 200);
    // The parameters the description gives, in the table's own order.
    EXPECT_EQ(describeParameters(e.described.getOpcodes()), describeParameters(e.coded.getOpcodes()));
    EXPECT_EQ(describeFrame(e.frame()), describeFrame(e.codeEditor->getFrame()));
    // 19 records, two more than the controls made, so the container and the user control are
    // compared as well: both editors must have no control in those slots.
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(i);
        const StControlInfo* a = e.descriptionEditor->getControlInfo(i);
        const StControlInfo* b = e.codeEditor->getControlInfo(i);
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->normalised, b->normalised);
        EXPECT_EQ(a->refresh, b->refresh);
        // The controls are different objects, so only their presence can be compared here; their
        // classes and values were compared through describeFrame.
        EXPECT_EQ(e.descriptionEditor->getControl(i) == nullptr, e.codeEditor->getControl(i) == nullptr);
    }
    EXPECT_TRUE(samePixels(*e.descriptionHost, *e.codeHost));
    e.descriptionHost->snapshot("editor_from_descriptions");
    e.codeHost->snapshot("editor_written_in_code");

    // Both editors answer a change of parameter the same way, through the records the description gave.
    e.described.setParameter(test_effect::kGain, 0.25f);
    // kGain is bound to controls 0, 1 and 9, so one change tests a plain knob, a logarithmic one
    // and a film strip. The idles that follow bring the drawing up to date before the pixels are
    // compared.
    e.coded.setParameter(test_effect::kGain, 0.25f);
    e.descriptionHost->idle();
    e.codeHost->idle();
    EXPECT_EQ(describeFrame(e.frame()), describeFrame(e.codeEditor->getFrame()));
    EXPECT_TRUE(samePixels(*e.descriptionHost, *e.codeHost));
}

TEST(EditorFromDescriptions, EachControlDescription) {
    Editors e;
    struct Row {
        const char* control;  // inside the main template
        const char* made;     // the class made, "" for none
        const char* alert;    // "" for none
        // Rows that leave this out pass the later search at once, since an empty string is found
        // in any text.
        const char* check = "";
    };
    // The numbers follow from the pictures. A size of -1,-1 with the 80 by 50 dial at (1, 2) ends
    // at (81, 52). The old buttons take half the height of their picture, so the strip of 100
    // gives 2 + 50 = 52. Element names match in any case, as DiAl shows, while a style has to
    // match whole: with 'noMouse please' the mouse stays on. A button without a handle raises an
    // alert and is still made; a meter without one of its pictures is not.
    const Row rows[] = {
        {"<DiAl name='a' size='1,2,40,40' handle='dot'/>", "CKnob", ""},
        {"<knob name='a' size='1,2,40,40' handle='dot' style='noMouse'/>", "CKnob", "", "mouse 0"},
        {"<knob name='a' size='1,2,40,40' handle='dot' style='noMouse please'/>", "CKnob", "", "mouse 1"},
        {"<knob name='a' size='1,2,-1,-1' background='dial'/>", "CKnob", "", "{1 2 81 52}"},
        {"<knob name='a' size='1,2,-1,-1'/>", "", "BackgroundBitmap Invalid | a"},
        {"<button name='a' size='1,2,20,20' background='off'/>", "CButtonOnOff", "Button has no handle bitmap | a"},
        {"<LED name='a' size='1,2,20,20' background='off' handle='on'/>", "CButtonOnOff", "", "mouse 0"},
        {"<button_old name='a' size='1,2,20,-1' background='strip'/>", "COnOffButton", "", "{1 2 21 52}"},
        {"<kickButton_old name='a' size='1,2,20,-1'/>", "", ""},
        {"<kickButton_old name='a' size='1,2,20,-1' background='strip'/>", "CKickButton", "", "{1 2 21 52}"},
        {"<MeterLED name='a' size='1,2,100,10' handle='ledOn'/>", "", "MeterLED has no BackgroundBitmap | Assertion"},
        {"<MeterLED name='a' size='1,2,100,10' background='ledOff'/>", "", "MeterLED has no HandleBitmap | Assertion"},
        {"<MeterAnalog name='a' size='1,2,80,50'/>", "", "MeterAnalog has no BackgroundBitmap | Assertion"},
        {"<MovieBitmap name='a' size='1,2,20,20' background='strip'/>", "CMovieBitmap", ""},
        {"<MovieBitmap name='a' size='1,2,20,-1' background='strip'/>", "", ""},
        {"<Animation name='a' size='1,2,20,20'/>", "", ""},
        {"<Animation name='a' size='1,2,20,20' background='strip'/>", "CAutoAnimation", ""},
        {"<AnimKnob name='a' size='1,2,20,20'/>", "", ""},
        {"<AnimKnob name='a' size='1,2,20,0' background='strip'/>", "", ""},
        {"<AnimKnob name='a' size='1,2,20,20' background='strip'/>", "CAnimKnob", "", "transparent 1"},
        {"<textEdit name='a' size='1,2,60,14'/>", "CTextEdit", "", "{1 2 60 15}"},
        {"<VerticalSlider name='a' size='1,2,16,60' handle='thumb' style='top'/>", "CVerticalSlider", ""},
        {"<User name='a' size='1,2,20,20'/>", "", ""},
        {"<gadget name='a' size='1,2,20,20'/>", "", "No standard control found | gadget"},
    };
    // Each row loads a main template with a single element into the same open editor and replaces
    // what the row before it made. The alerts are cleared first, so each row answers for its own.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        e.alerts.shown.clear();
        std::istringstream in(std::string("<template name='main' background='back'>") + row.control + "</template>");
        e.descriptionEditor->loadXML(in, 2);
        const std::vector<std::string> views = describeFrame(e.frame());
        if (*row.made) {
            // Has to be an ASSERT, since the next lines read views[0].
            ASSERT_EQ(views.size(), 1u);
            // The space after the name anchors its end: in the described text the class name is
            // followed by " {", so a longer name that merely begins the same way does not match.
            EXPECT_NE(views[0].find(std::string(row.made) + " "), std::string::npos) << views[0];
            EXPECT_NE(views[0].find(row.check), std::string::npos) << views[0];
        } else {
            EXPECT_TRUE(views.empty()) << views[0];
        }
        // The whole list is compared, so a row fails on a second alert as well as on a missing or
        // different one.
        EXPECT_EQ(e.alerts.shown, *row.alert ? std::vector<std::string>{row.alert} : std::vector<std::string>{});
    }
}

TEST(EditorFromDescriptions, DrawModesAlphasBasesAndSteps) {
    Editors e;
    // Fractions are cut off, not rounded: 2.7 gives 2 and 64.9 gives 64. A value out of range is
    // not moved to the nearest limit but replaced by the default, so an alpha of 300 and one of -5
    // both give 128, the same as no attribute.
    const struct {
        const char* attributes;
        int mode;
        int alpha;
    } rollOvers[] = {{"drawMode='2.7' alpha='64.9'", 2, 64},
                     {"drawMode='3' alpha='300'", 0, 128},
                     {"drawMode='-1' alpha='-5'", 0, 128},
                     {"", 0, 128}};
    for (const auto& r : rollOvers) {
        SCOPED_TRACE(r.attributes);
        std::istringstream in(std::string("<template name='main' background='back'><RollOverButton name='r' "
                                          "size='1,1,20,20' background='off' backgroundOver='on' handle='on' "
                                          "handleOver='off' ") +
                              r.attributes + "/></template>");
        e.descriptionEditor->loadXML(in, 2);
        // The template has one element, so its control has index 0. The cast gives null if another
        // class was made, and the ASSERT then stops before the pointer is used.
        auto* button = dynamic_cast<CRollOverButton*>(e.descriptionEditor->getControl(0));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->getDrawMode(), r.mode);
        EXPECT_EQ(button->getAlpha(), r.alpha);
    }
    // The logarithmic knob's base: the draw mode, 2 when not above 0.
    for (const auto& [attribute, base] : {std::pair{"base='10'", 10.0}, {"base='0'", 2.0}, {"drawMode='-3'", 2.0}}) {
        std::istringstream in(std::string("<template name='main' background='back'><knob_log name='k' "
                                          "size='1,1,40,40' handle='dot' ") +
                              attribute + "/></template>");
        e.descriptionEditor->loadXML(in, 2);
        auto* knob = dynamic_cast<CLogKnob*>(e.descriptionEditor->getControl(0));
        ASSERT_TRUE(knob);
        // The curve at the middle of the range shows which base arrived: base 10 gives log 5.5 /
        // log 10, about 0.740, and base 2 gives log 1.5 / log 2, about 0.585, far more than the
        // tolerance apart.
        EXPECT_NEAR(knob->transform2Log(0.5f), std::log10(0.5 * (base - 1) + 1) / std::log10(base), 1e-5) << attribute;
    }
    // A number field of a stepped parameter steps by one step (a tenth with shift); one of a continuous parameter
    // keeps the field's own step widths.
    CRect fieldRect(0, 0, 60, 14);
    // A bare field made only to read the class's own step widths, so the test does not repeat
    // those numbers.
    CNumberEdit plain(fieldRect, nullptr, 0, nullptr, nullptr, 0);
    // Mode crosses its range in three steps, so one step is a third of the 0..1 form.
    for (const auto& [parameter, step] : {std::pair{"Mode", 1.0f / 3.0f}, {"Gain", plain.getStepWidth()}}) {
        std::istringstream in(std::string("<template name='main' background='back'><edit name='n' "
                                          "size='1,1,60,14' parameter='") +
                              parameter + "'/></template>");
        e.descriptionEditor->loadXML(in, 2);
        auto* field = dynamic_cast<CNumberEdit*>(e.descriptionEditor->getControl(0));
        ASSERT_TRUE(field);
        EXPECT_FLOAT_EQ(field->getStepWidth(), step) << parameter;
        // The comparison goes through std::string because parameter is a plain character pointer,
        // and == between two such pointers would compare addresses.
        EXPECT_FLOAT_EQ(field->getFineStepWidth(),
                        parameter == std::string("Mode") ? 0.1f / 3.0f : plain.getFineStepWidth());
    }
}

TEST(EditorFromDescriptions, ReopensAndReloadsFromItsResources) {
    Editors e;
    const std::vector<std::string> built = describeFrame(e.frame());
    // Closed and opened again: the main description once more, its pictures loaded anew.
    e.descriptionHost.reset();
    // The first host is gone by now, which closed the editor. The editor object lives on in its
    // effect, so the new host opens the same one a second time.
    ossra::test::GuiHost::Options options;
    options.resourceMap = e.artwork.map;
    e.descriptionHost = std::make_unique<ossra::test::GuiHost>(e.described.getAeffect(), options);
    EXPECT_EQ(describeFrame(e.frame()), built);
    EXPECT_TRUE(samePixels(*e.descriptionHost, *e.codeHost));
    // A dropped look, then a reload at the next idle: the resources' look again.
    e.descriptionHost->dropFiles({enciphered("editor_second")}, {290, 195});
    // Proves that the drop did change the look; without it the comparison after the reload could
    // pass with nothing reloaded.
    ASSERT_EQ(e.frame()->getNbViews(), 2);
    e.descriptionEditor->reloadAtNextIdle();
    e.descriptionHost->idle();
    EXPECT_EQ(describeFrame(e.frame()), built);
    EXPECT_TRUE(e.alerts.shown.empty());
}

// A description file to drop: `text` enciphered as the build tool does.
std::string descriptionFile(const ossra::test::TempDir& dir, const std::string& name, const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out;
    CCoder(kXml_UI_Key).encodeStream(in, out);
    const std::string path = dir.path(name);
    // Enciphered bytes can have any value, zero included, so they are copied by the string's
    // length and not as text ending at a zero.
    const std::string bytes = out.str();
    ossra::test::write_file(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return path;
}

std::string source(const std::string& name) {
    // Reads the plain XML, so that a test can add text to it before descriptionFile enciphers the
    // whole.
    const std::vector<uint8_t> bytes = ossra::test::read_file(std::string(TEST_DATA_DIR) + "/descriptions/" + name);
    return std::string(bytes.begin(), bytes.end());
}

TEST(EditorFromDescriptions, ADroppedDescriptionRebuildsTheEditor) {
    Editors e;
    e.described.setParameter(test_effect::kGain, 0.25f);
    // Dropped anywhere no control takes it: the build tool's file of the second look.
    const std::string second = enciphered("editor_second");
    // The point lies below the about box, which ends at 190, and within the window's 200. The
    // result 0 means the drop was taken.
    EXPECT_EQ(e.descriptionHost->dropFiles({second}, {290, 195}), 0);
    const std::vector<std::string> views = describeFrame(e.frame());
    ASSERT_EQ(views.size(), 2u);
    EXPECT_NE(views[0].find("CKnob {100 50 140 90}"), std::string::npos) << views[0];
    EXPECT_NE(views[1].find("CButtonOnOff {20 20 40 40}"), std::string::npos) << views[1];
    // The parameters keep their current values.
    EXPECT_FLOAT_EQ(e.described.getParameter(test_effect::kGain), 0.25f);
    // Keeping the value in the table is not enough: the newly made knob has to show it too.
    EXPECT_NE(views[0].find("value 0.25"), std::string::npos) << views[0];
    e.descriptionHost->idle();
    e.descriptionHost->snapshot("editor_after_dropped_description");

    // A text drop is nothing to it; an editor written in code takes no drop at all.
    EXPECT_EQ(e.descriptionHost->dropText("<template/>", {290, 195}), 0);
    EXPECT_EQ(describeFrame(e.frame()), views);
    EXPECT_NE(e.codeHost->dropFiles({second}, {290, 195}), 0);
    // The 15 controls, the panel and the about box; the lamp counts within the panel.
    EXPECT_EQ(e.codeEditor->getFrame()->getNbViews(), 17);
    EXPECT_TRUE(e.alerts.shown.empty());
}

TEST(EditorFromDescriptions, AMalformedDescriptionChangesNothing) {
    Editors e;
    const std::vector<std::string> before = describeFrame(e.frame());
    const std::string parameters = describeParameters(e.described.getOpcodes());
    // The reader's own words, with the line in the description.
    EXPECT_EQ(e.descriptionHost->dropFiles({enciphered("editor_malformed")}, {290, 195}), 0);
    ASSERT_EQ(e.alerts.shown.size(), 1u);
    EXPECT_EQ(e.alerts.shown[0], "Error 21 | ZelvorTestEffect: mismatched tag at line 4");
    EXPECT_EQ(describeFrame(e.frame()), before);
    EXPECT_EQ(describeParameters(e.described.getOpcodes()), parameters);
    EXPECT_TRUE(samePixels(*e.descriptionHost, *e.codeHost));
    // A file of anything deciphers to garbage the reader refuses the same way.
    ossra::test::TempDir dir;
    ossra::test::write_file(dir.path("noise"), std::vector<uint8_t>(4096, 0x5A));
    e.descriptionHost->dropFiles({dir.path("noise")}, {290, 195});
    // Only the number of alerts is checked, since the words depend on what the garbage deciphers
    // to.
    EXPECT_EQ(e.alerts.shown.size(), 2u);
    EXPECT_EQ(describeFrame(e.frame()), before);
    // The next good description loads.
    e.descriptionHost->dropFiles({enciphered("editor_second")}, {290, 195});
    EXPECT_EQ(e.frame()->getNbViews(), 2);
    // Still two: the good file adds no alert, so the earlier failures leave nothing behind.
    EXPECT_EQ(e.alerts.shown.size(), 2u);
}

TEST(EditorFromDescriptions, ADroppedFileIsReadOnlyUpToItsBound) {
    Editors e;
    ossra::test::TempDir dir;
    // The second look, blanks past the bound, then one more template that must not be read; and a parameter
    // that asks for two thousand million bytes.
    const std::string text = source("editor_second.xml") + std::string(1 << 20, ' ') +
                             "<template name=\"main\"><knob name=\"late\" size=\"0,0,10,10\"/></template>";
    EXPECT_EQ(e.descriptionHost->dropFiles({descriptionFile(dir, "long", text)}, {290, 195}), 0);
    // Two views are those of the second look. Had the reader gone past the 1048576 blanks, it
    // would have met another main template with a single knob.
    EXPECT_EQ(e.frame()->getNbViews(), 2);
    // Two thousand million still fits a signed 32-bit number, whose limit is 2147483647, so it is
    // the reader's own bound that is tested here and not an overflow.
    const std::string huge =
        "<parameters><parameter name=\"Curve\" size=\"2000000000\" style=\"curve\"/></parameters>" +
        source("editor_second.xml");
    EXPECT_EQ(e.descriptionHost->dropFiles({descriptionFile(dir, "huge", huge)}, {290, 195}), 0);
    // The size is cut to the bound and not refused: the parameter exists, the rest of the
    // description loads and no alert appears.
    EXPECT_EQ(e.described.getOpcodes()->getArraySize(test_effect::kCurve), XmlParser::kMaxParameterBytes);
    EXPECT_TRUE(e.alerts.shown.empty()) << e.alerts.shown.front();
}

}  // namespace
