// The description reader: enciphered descriptions from a test plug-in's 'code' resources read back into
// parameter, bitmap, template and control records (and applied to a parameter table); malformed descriptions
// reported in expat's words with their own line, changing nothing; and the reading rules of each element.
#include "pluginlib/XmlParser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TestEffect.h"
#include "hyx/AEffect.h"
#include "platform/resources.h"
#include "pluginlib/CCoder.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

void parseText(XmlParser& parser, const std::string& text) {
    std::istringstream in(text);
    parser.parse(in);
}

std::vector<stParameterInfo> parametersOf(const XmlParser& parser) {
    std::vector<stParameterInfo> records(size_t(parser.getNumberOfParameters()));
    parser.getParameterInfos(records.data(), int32_t(records.size()));
    return records;
}

std::vector<StControlInfo> controlsOf(const XmlParser& parser) {
    std::vector<StControlInfo> records(size_t(parser.getNumberOfControls()));
    parser.getControlInfos(records.data(), int32_t(records.size()));
    return records;
}

std::vector<int32_t> bitmapIdsOf(const XmlParser& parser) {
    std::vector<int32_t> ids(size_t(parser.getNumberOfBitmaps()));
    parser.getBitmapIDs(ids.data(), int32_t(ids.size()));
    return ids;
}

// Everything a reader holds, as text to compare before and after.
std::string snapshot(const XmlParser& parser) {
    std::ostringstream s;
    for (const stParameterInfo& p : parametersOf(parser)) {
        s << p.index << ' ' << p.name << ' ' << p.label << ' ' << p.value << ' ' << p.min << ' ' << p.max << ' '
          << p.step << ' ' << p.style << ' ' << p.size << ' ' << p.nTracks << ' ' << p.controlTag << '\n';
    }
    for (const StControlInfo& c : controlsOf(parser)) {
        s << c.type << ' ' << c.name << ' ' << c.x << ',' << c.y << ',' << c.width << ',' << c.height << ' ' << c.tag
          << ' ' << c.parameter << ' ' << c.background << ' ' << c.handle << ' ' << c.groupIndex << ' ' << c.group
          << ' ' << c.fontsize << ' ' << c.container << ' ' << c.handleOver << ' ' << c.backgroundOver << ' '
          << c.drawMode << ' ' << c.alpha << ' ' << c.style << ' ' << c.fgColor << ' ' << c.bgColor << '\n';
    }
    for (const StBitmapResource& r : parser.getBitmapResources()) {
        s << r.name << ' ' << r.path << ' ' << r.type << ' ' << r.id << '\n';
    }
    for (const StTemplateResource& t : parser.getTemplates()) s << t.name << ' ' << t.background << ' ' << t.id << '\n';
    s << parser.getBackgroundBitmapID();
    return s.str();
}

const stParameterInfo* findParameter(const std::vector<stParameterInfo>& records, const char* name) {
    for (const stParameterInfo& p : records)
        if (std::strcmp(p.name, name) == 0) return &p;
    return nullptr;
}

// Test effect A's description resources, deciphered as the editor base deciphers them.
class PluginDescriptions : public testing::Test {
protected:
    PluginDescriptions() : m_map(plat::openResourceMap(std::string(BUNDLE_A) + "/Contents/Resources/rsrc")) {}
    ~PluginDescriptions() override { plat::closeResourceMap(m_map); }

    std::string description(int32_t id) const {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(plat::loadResource(uint32_t(hyxFourCC("code")), int16_t(id), bytes)) << id;
        std::istringstream in(std::string(bytes.begin(), bytes.end()));
        std::ostringstream out;
        CCoder(kXml_UI_Key).decodeStream(in, out);
        return out.str();
    }

    // As an editor given these ids reads them: first to last, then the main one.
    void readAll(XmlParser& parser) const {
        for (int32_t id = m_ids.first; id <= m_ids.last; ++id) parseText(parser, description(id));
        parseText(parser, description(m_ids.main));
    }

    plat::ResourceFile m_map;
    StUserInterfaceIds m_ids{128, 130, 129};
};

TEST_F(PluginDescriptions, ReadBackIntoRecords) {
    ASSERT_GT(m_map, 0);
    XmlParser parser;
    readAll(parser);

    // Parameters: sorted by style (automatable, external, other) and numbered, each bound to its last control.
    const struct {
        const char* name;
        float min, max, step, value;
        const char* label;
        int32_t style, size, controlTag;
    } parameters[] = {
        {"Gain", 0, 2, 0, 1, "x", 0, 4, 0},          {"Mode", 0, 3, 1, 1, "", 1, 4, 3},
        {"Level", -60, 12, 0.5f, -6, "dB", 1, 4, 1}, {"Cutoff", 20, 20000, 1, 1000, "Hz", 1, 4, 4},
        {"Curve", 0, 1, 0.1f, 0, "", 2, 8, 7},
    };
    const std::vector<stParameterInfo> records = parametersOf(parser);
    ASSERT_EQ(records.size(), std::size(parameters));
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(parameters[i].name);
        const stParameterInfo& p = records[i];
        EXPECT_EQ(p.index, int32_t(i));
        EXPECT_STREQ(p.name, parameters[i].name);
        EXPECT_EQ(p.min, parameters[i].min);
        EXPECT_EQ(p.max, parameters[i].max);
        EXPECT_EQ(p.step, parameters[i].step);
        EXPECT_EQ(p.value, parameters[i].value);
        EXPECT_EQ(p.defaultValue, parameters[i].value);
        EXPECT_STREQ(p.label, parameters[i].label);
        EXPECT_EQ(p.style, parameters[i].style);
        EXPECT_EQ(p.size, parameters[i].size);
        EXPECT_EQ(p.controlTag, parameters[i].controlTag);
    }

    // Bitmaps: the first of a name wins, ids without a number count from 1001 in reading order.
    EXPECT_EQ(bitmapIdsOf(parser), (std::vector<int32_t>{1001, 1002, 1010, 2000, 1005}));
    const auto& resources = parser.getBitmapResources();
    EXPECT_EQ(resources[1].name, "knob");
    EXPECT_EQ(resources[1].path, "bmp01002.png");
    EXPECT_EQ(resources[3].type, "CURSOR");
    EXPECT_EQ(resources[4].type, "ICON");
    EXPECT_EQ(resources[0].type, "BITMAP");
    EXPECT_EQ(parser.getBackgroundBitmapID(), 1001);
    ASSERT_EQ(parser.getTemplates().size(), 1u);
    EXPECT_EQ(parser.getTemplates()[0].id, 2001);

    // Controls: places, sizes, tags, bound parameters, bitmaps, groups, containers and styles.
    const struct {
        const char* type;
        const char* name;
        int32_t x, y, width, height, parameter, background, handle, groupIndex, fontsize, container;
        int32_t handleOver, backgroundOver;
        float drawMode, alpha;
        const char* style;
    } controls[] = {
        {"knob", "gain", 10, 20, 40, 40, 0, -1, 1002, -1, -1, -1, -1, -1, -1, -1, ""},
        {"HSlider", "level", 10, 70, 100, 16, 2, -1, 1002, -1, -1, -1, -1, -1, -1, -1, "right"},
        {"button", "mode0", 120, 20, 20, 20, 1, -1, 1010, 0, -1, -1, -1, -1, -1, -1, ""},
        {"button", "mode1", 140, 20, 20, 20, 1, -1, 1010, 1, -1, -1, -1, -1, -1, -1, ""},
        {"display", "cutoff", 10, 100, 60, 14, 3, -1, -1, -1, 9, -1, -1, -1, -1, -1, ""},
        {"Container", "panel", 0, 130, 200, 40, -1, 1001, -1, -1, -1, 1, -1, -1, -1, -1, ""},
        {"LED", "on", 5, 5, 10, 10, -1, -1, 1010, -1, -1, 1, -1, -1, -1, -1, "noMouse"},
        {"knob_log", "curve", 60, 20, 40, 40, 4, -1, 1002, -1, -1, -1, -1, -1, 10, -1, ""},
        {"RollOverButton", "about", 170, 100, 20, 20, -1, 1010, 1002, -1, -1, -1, 1002, 1010, 2, 64, ""},
    };
    const std::vector<StControlInfo> read = controlsOf(parser);
    ASSERT_EQ(read.size(), std::size(controls));
    for (size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(controls[i].name);
        const StControlInfo& c = read[i];
        const auto& e = controls[i];
        EXPECT_STREQ(c.type, e.type);
        EXPECT_STREQ(c.name, e.name);
        EXPECT_EQ(c.tag, int32_t(i));
        EXPECT_EQ((std::vector<int32_t>{c.x, c.y, c.width, c.height}),
                  (std::vector<int32_t>{e.x, e.y, e.width, e.height}));
        EXPECT_EQ(c.parameter, e.parameter);
        EXPECT_EQ(c.background, e.background);
        EXPECT_EQ(c.handle, e.handle);
        EXPECT_EQ(c.groupIndex, e.groupIndex);
        EXPECT_EQ(c.fontsize, e.fontsize);
        EXPECT_EQ(c.container, e.container);
        EXPECT_EQ(c.handleOver, e.handleOver);
        EXPECT_EQ(c.backgroundOver, e.backgroundOver);
        EXPECT_EQ(c.drawMode, e.drawMode);
        EXPECT_EQ(c.alpha, e.alpha);
        EXPECT_STREQ(c.style, e.style);
        EXPECT_STREQ(c.group, e.groupIndex >= 0 ? "mode" : "");
    }
    EXPECT_STREQ(read[4].fgColor, "255,255,255,0");
    EXPECT_STREQ(read[4].bgColor, "0,0,0,0");

    // The records fit the plug-in's parameter table as they are.
    test_effect::TestEffectOpcodes table;
    table.initParams(records.data(), int32_t(records.size()), false);
    EXPECT_EQ(table.transformFromHYXval(test_effect::kLevel, 0.5f), -24.0f);
    EXPECT_EQ(table.getArraySize(test_effect::kCurve), 8);
    EXPECT_STREQ(table.getParamInfo(test_effect::kCutoff)->label, "Hz");
}

TEST_F(PluginDescriptions, AMalformedDescriptionChangesNothing) {
    XmlParser parser;
    readAll(parser);
    const std::string before = snapshot(parser);
    const struct {
        const char* text;
        XML_Error error;
        int line;
    } rows[] = {
        {"<template name=\"main\">\n  <knob name=\"a\">\n</template>", XML_ERROR_TAG_MISMATCH, 3},
        {"<parameters>\r\n<parameter name=\"Gain\" min=\"1\"\r\n min=\"3\"/></parameters>",
         XML_ERROR_DUPLICATE_ATTRIBUTE, 3},
        {"<resources>\r\r<bitmap name=\"x\" id=\"5\"/>\n<bitmap name=&/></resources>", XML_ERROR_INVALID_TOKEN, 4},
        {"<?xml version=\"1.0\"?><template name=\"other\"/>", XML_ERROR_MISPLACED_XML_PI, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            parseText(parser, row.text);
            ADD_FAILURE() << "no error";
        } catch (const XmlParseError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string(XML_ErrorString(row.error)) + " at line " + std::to_string(row.line));
        }
        EXPECT_EQ(snapshot(parser), before);
        // The next good description loads: the editor again, with the same records.
        parseText(parser, description(m_ids.main));
        EXPECT_EQ(snapshot(parser), before);
    }

    // A description under another key is garbage to the reader.
    std::istringstream wrong(description(m_ids.main));
    std::ostringstream garbage;
    CCoder(kStandardKey).decodeStream(wrong, garbage);
    EXPECT_THROW(parseText(parser, garbage.str()), XmlParseError);
    EXPECT_EQ(snapshot(parser), before);
}

TEST(XmlParser, ParameterRules) {
    XmlParser parser;
    parseText(parser,
              "<parameters>\n"
              "  <parameter name=\"Other\" style=\"pan\"/>\n"
              "  <parameter name=\"Ext\" style=\"external\"/>\n"
              "  <parameter name=\"Auto\" style=\"automatable\"/>\n"
              "  <parameter name=\"Plain\" unknown=\"x\"/>\n"
              "  <parameter name=\"Gain\" nTracks=\"3\" min=\"-1\" max=\"1\" default=\"0.25\" style=\"automatable\"/>\n"
              "  <parameter name=\"" +
                  std::string(63, 'L') +
                  "\" nTracks=\"12\" style=\"external\"/>\n"
                  "</parameters>");
    const std::vector<stParameterInfo> records = parametersOf(parser);
    std::vector<std::string> names;
    for (const stParameterInfo& p : records) names.push_back(p.name);
    // Without a style first, then automatable, external and other, each in reading order.
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 7),
              (std::vector<std::string>{"Plain", "Auto", "Gain", "Gain1", "Gain2", "Ext", std::string(63, 'L')}));
    EXPECT_EQ(names.back(), "Other");
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].index, int32_t(i));
    for (const char* copy : {"Gain1", "Gain2"}) {
        const stParameterInfo* p = findParameter(records, copy);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->value, 0.25f);
        EXPECT_EQ(p->min, -1.0f);
        EXPECT_EQ(p->nTracks, 3);
    }
    // Copies of a name that fills its field: the name is cut so that the number fits, each copy its own.
    EXPECT_TRUE(findParameter(records, (std::string(62, 'L') + "1").c_str()));
    EXPECT_TRUE(findParameter(records, (std::string(61, 'L') + "11").c_str()));

    // A parameter of an existing name replaces it in its place; the table grows over the reader's life.
    parseText(parser, "<parameters><parameter name=\"Auto\" max=\"5\" style=\"automatable\"/></parameters>");
    const std::vector<stParameterInfo> again = parametersOf(parser);
    ASSERT_EQ(again.size(), 19u);
    EXPECT_STREQ(again[1].name, "Auto");
    EXPECT_EQ(again[1].max, 5.0f);

    // Records beyond a plug-in's table are ignored when the table takes them.
    COpcodesBasis table(3);
    table.initParams(again.data(), int32_t(again.size()), false);
    EXPECT_STREQ(table.getParamInfo(2)->name, "Gain");
    EXPECT_EQ(table.getParamInfo(3), nullptr);
}

TEST(XmlParser, AParameterSizeIsBounded) {
    XmlParser parser;
    parseText(parser, "<parameters><parameter name=\"Huge\" size=\"2147483647\"/><parameter name=\"Curve\" size=\"8\"/>"
                      "<parameter name=\"Negative\" size=\"-5\"/></parameters>");
    const std::vector<stParameterInfo> records = parametersOf(parser);
    EXPECT_EQ(findParameter(records, "Huge")->size, XmlParser::kMaxParameterBytes);
    EXPECT_EQ(findParameter(records, "Curve")->size, 8);
    // A table takes the bounded record as an array of that many bytes.
    COpcodesBasis table(3);
    table.initParams(records.data(), int32_t(records.size()), false);
    EXPECT_EQ(table.getArraySize(0), XmlParser::kMaxParameterBytes);
    EXPECT_EQ(table.getArraySize(1), 8);
    EXPECT_EQ(table.getArraySize(2), 0);
}

TEST(XmlParser, ResourceAndTemplateRules) {
    XmlParser parser;
    parseText(parser, "<resources><bitmap name=\"a\" path=\"first\"/><bitmap name=\"a\" path=\"second\" id=\"7\"/>"
                      "<bitmap name=\"b\"/><picture name=\"c\"/></resources>"
                      "<template name=\"one\" background=\"b\"/><template name=\"two\" background=\"a\"/>"
                      "<template name=\"one\" background=\"nothing\"/>");
    EXPECT_EQ(bitmapIdsOf(parser), (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(parser.getBitmapResources()[0].path, "first");
    ASSERT_EQ(parser.getTemplates().size(), 2u);
    EXPECT_EQ(parser.getTemplates()[0].id, 2001);  // a repeated name keeps its id
    EXPECT_EQ(parser.getTemplates()[0].background, "nothing");
    EXPECT_EQ(parser.getTemplates()[1].id, 2002);
    EXPECT_EQ(parser.getBackgroundBitmapID(), -1);  // the last template names no bitmap
}

TEST(XmlParser, ControlRules) {
    XmlParser parser;
    parseText(parser, "<parameters><parameter name=\"T1\"/><parameter name=\"T\" nTracks=\"3\"/></parameters>"
                      "<resources><bitmap name=\"k\"/></resources>");
    // T's copy T1 took the place of the first T1, so T stands last but one: its copies run past the table.
    ASSERT_EQ(parser.getNumberOfParameters(), 3);

    testing::internal::CaptureStdout();
    std::string text = "<template name=\"main\">"
                       "<knob name=\"a\" size=\"10,20,30\" handle=\"\" background=\"missing\"/>"
                       "<knob size=\"1,2,3,4\" parameter=\"T\"/><knob size=\"5,6,7,8\" parameter=\"Missing\"/>"
                       "<knob name=\"a\" size=\"1,1,1,1\" handle=\"k\" fontsize=\"x\"/>";
    for (int i = 0; i < 70; ++i)
        text +=
            "<container name=\"c" + std::to_string(i) + "\"><knob name=\"in" + std::to_string(i) + "\"/></container>";
    text += "<Container name=\"outer\"><container name=\"inner\"/><knob name=\"after\"/></Container>";
    text += "</template>";
    text.append("\0\0garbage after the end", 23);
    parseText(parser, text);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output, "\nWarning: Parameter \"Missing\" not found!\n");

    const std::vector<StControlInfo> c = controlsOf(parser);
    // "a" was replaced in its place, carrying the tag of its new reading position; unnamed controls stay apart.
    EXPECT_STREQ(c[0].name, "a");
    EXPECT_EQ(c[0].tag, 3);
    EXPECT_EQ(c[0].handle, 1001);
    EXPECT_EQ(c[0].fontsize, -1);
    EXPECT_EQ((std::vector<int32_t>{c[1].x, c[1].y, c[1].width, c[1].height}), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(c[1].parameter, 1);
    EXPECT_EQ(c[2].parameter, -1);
    const std::vector<stParameterInfo> p = parametersOf(parser);
    EXPECT_EQ(p[1].controlTag, 1);
    EXPECT_EQ(p[2].controlTag, 1);
    EXPECT_EQ(p[0].controlTag, -1);

    // The first description of "a": x, y and width given, the height and the bitmaps not.
    XmlParser first;
    parseText(first, "<template><knob name=\"a\" size=\"10,20,30\" handle=\"\" background=\"missing\"/></template>");
    const StControlInfo a = controlsOf(first)[0];
    EXPECT_EQ((std::vector<int32_t>{a.x, a.y, a.width, a.height}), (std::vector<int32_t>{10, 20, 30, -1}));
    EXPECT_EQ(a.handle, -1);
    EXPECT_EQ(a.background, -1);

    // Containers count from 1 to 63 and their controls carry the number; the ones beyond are not made.
    size_t at = 3;
    for (int i = 0; i < 70; ++i) {
        SCOPED_TRACE(i);
        const int32_t number = i < 63 ? i + 1 : -1;
        if (i < 63) {
            EXPECT_STREQ(c[at].type, "container");
            EXPECT_EQ(c[at++].container, number);
        }
        EXPECT_STREQ(c[at].name, ("in" + std::to_string(i)).c_str());
        EXPECT_EQ(c[at++].container, number);
    }
    // Beyond the table, nested containers are not made either: what follows belongs to the outer one.
    EXPECT_STREQ(c[at].name, "after");
    EXPECT_EQ(c[at].container, -1);
    EXPECT_EQ(c.size(), at + 1);
}

TEST(XmlParser, ContainersNestAndEnd) {
    XmlParser parser;
    parseText(parser, "<template><Container name=\"outer\"><knob name=\"a\"/><container name=\"inner\">"
                      "<knob name=\"b\"/></container><knob name=\"c\"/></Container><knob name=\"d\"/></template>");
    const std::vector<StControlInfo> c = controlsOf(parser);
    std::vector<int32_t> numbers;
    for (const StControlInfo& control : c) numbers.push_back(control.container);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 1, 2, 2, 1, -1}));  // outer, a, inner, b, c, d
}

TEST(XmlParser, ADocumentClosedByADescriptionStartsAgain) {
    XmlParser parser;
    parseText(parser, "<template><knob name=\"a\"/></template></start>");
    parseText(parser, "<template><knob name=\"b\"/></template>");
    ASSERT_EQ(parser.getNumberOfControls(), 1);
    EXPECT_STREQ(controlsOf(parser)[0].name, "b");
}

TEST(XmlParser, NumbersDoNotDependOnTheLocale) {
    ossra::test::TempDir folder;
    int status = -1;
    ossra::test::run_command("localedef -i de_DE -f UTF-8 " + ossra::test::quoted(folder.path("de_DE.UTF-8")) + " 2>&1",
                             &status);
    ASSERT_EQ(status, 0) << "localedef and the locale sources must be installed (scripts/setup installs them)";
    setenv("LOCPATH", folder.root().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(std::atof("0.5"), 0.0);  // the C library now wants "0,5"

    XmlParser parser;
    parseText(parser, "<parameters><parameter name=\"a\" min=\"0.5\" max=\"1e3\" step=\" +2.25\" default=\"x\"/>"
                      "</parameters><template><knob name=\"k\" drawMode=\"1.5\" alpha=\"2,5\"/></template>");
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    const stParameterInfo p = parametersOf(parser)[0];
    EXPECT_EQ(p.min, 0.5f);
    EXPECT_EQ(p.max, 1000.0f);
    EXPECT_EQ(p.step, 2.25f);
    EXPECT_EQ(p.value, 0.0f);
    EXPECT_EQ(controlsOf(parser)[0].drawMode, 1.5f);
    EXPECT_EQ(controlsOf(parser)[0].alpha, 2.0f);  // as far as it reads as a number
}

}  // namespace
