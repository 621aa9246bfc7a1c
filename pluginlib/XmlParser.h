// XmlParser: reads editor descriptions with expat into tables of parameter records (stParameterInfo),
// bitmap, cursor and icon resources, templates and control records (StControlInfo), which the editor base
// takes over: it applies the parameters to its parameter table, loads the bitmaps by id and makes one
// control per control record.
//
// Everything one parser reads forms one document under a root element "start"; the descriptions themselves
// are fragments without a root or declaration, and each one is read by one parse():
//
//   <parameters> <parameter name="Gain" min="0" max="1" step="0.1" default="0.5" style="automatable"/> </parameters>
//   <resources> <bitmap name="back" id="1001"/> <bitmap name="knob"/> </resources>
//   <template name="main" background="back">
//       <knob name="gain" size="10,20,40,40" handle="knob" parameter="Gain"/>
//       <container name="box" size="0,100,200,50"> <button name="on" size="5,5,20,20"/> </container>
//   </template>
//
// The control table is rebuilt by every parse; parameters, resources and templates accumulate over the
// parser's life (a record of an existing name replaces it in its place). A description lists its
// parameters before its templates: a control takes the index its parameter has when the control is read,
// and indexes are final only when the enclosing "parameters" element has ended. Controls inside a
// container carry its number; containers are numbered from 1 and a description holds at most 63 (further
// ones are not made, their controls belong to the enclosing container). Empty names never match a record.
//
// Used on the editor's thread only.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include "pluginlib/COpcodesBasis.h"
#include "pluginlib/StControlInfo.h"
#include "pluginlib/expatpp.h"

struct StBitmapResource {
    std::string name;
    std::string path;
    std::string type;  // "BITMAP", "CURSOR" or "ICON"
    int32_t id;
};

struct StTemplateResource {
    std::string name;
    std::string background;  // a bitmap resource's name
    int32_t id;
};

// A description that does not parse: expat's error text and the line, counted from the description's own
// first line ("mismatched tag at line 3").
class XmlParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlParser : public expatpp {
public:
    static constexpr int32_t kMaxContainers = 64;  // container numbers 1 to 63; 0 is never given
    static constexpr int32_t kMaxTracks = 1024;    // a larger "nTracks" is read as this
    // A larger "size" is read as this: a description may come from any dropped file, and the parameter table
    // allocates what a record asks for.
    static constexpr int32_t kMaxParameterBytes = 65536;
    static constexpr int32_t kPieceBytes = 1024;

    XmlParser();
    ~XmlParser() override;

    // Reads one description, up to its first zero byte. Throws XmlParseError when it does not parse; the
    // tables are then as they were before, and the parser takes the next description afresh.
    void parse(std::istream& in);

    // Copy the first n records (at most as many as are held).
    void getParameterInfos(stParameterInfo* destination, int32_t n) const;
    void getControlInfos(StControlInfo* destination, int32_t n) const;
    void getBitmapIDs(int32_t* destination, int32_t n) const;  // in reading order
    // The id of the resource the last template names as background; -1 when it names none.
    int32_t getBackgroundBitmapID() const;
    int32_t getNumberOfControls() const { return static_cast<int32_t>(m_tables.controls.size()); }
    int32_t getNumberOfBitmaps() const { return static_cast<int32_t>(m_tables.resources.size()); }
    int32_t getNumberOfParameters() const { return static_cast<int32_t>(m_tables.parameters.size()); }
    const std::vector<StBitmapResource>& getBitmapResources() const { return m_tables.resources; }
    const std::vector<StTemplateResource>& getTemplates() const { return m_tables.templates; }

    void startElement(const XML_Char* name, const XML_Char** attributes) override;
    void endElement(const XML_Char* name) override;
    void charData(const XML_Char* text, int length) override;  // ignored

private:
    struct OpenElement {
        std::string name;
        bool holdsControls;          // a template, or a container among controls
        int32_t enclosingContainer;  // a container among controls: the number around it; else -2
    };

    // What a failed parse puts back.
    struct Tables {
        std::string backgroundName;
        std::vector<StControlInfo> controls;
        std::vector<stParameterInfo> parameters;
        std::vector<StBitmapResource> resources;
        std::vector<StTemplateResource> templates;
        int32_t containerCount = 0;
    };

    void readParameter(const XML_Char** attributes);
    void readResource(const char* element, const XML_Char** attributes);
    void readTemplate(const XML_Char** attributes);
    void readControl(const char* element, const XML_Char** attributes, OpenElement& open);
    void putParameter(const stParameterInfo& record);
    int32_t resourceId(const char* name) const;
    // The index of the parameter `name`, bound to control `tag` with its track copies; -1 when none has it.
    int32_t bindParameter(const char* name, int32_t tag);
    bool feed(const char* text, int length, bool final);
    void startDocument();
    void countLineBreaks(const char* text, int length);

    Tables m_tables;
    std::vector<OpenElement> m_path;  // open elements, outermost first
    int32_t m_nDepth = 0;
    int32_t m_nCurrentContainer = -1;
    int64_t m_nLineBreaks = 0;  // line breaks fed since the document started
    bool m_bAfterCR = false;
};
