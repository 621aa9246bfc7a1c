/*
 * Reads descriptions through expat into tables of parameters, resources, templates and controls,
 * which the getters copy out. A start marker opens one lasting document, so successive
 * descriptions arrive as fragments under the same root, and the destructor closes it. While parse
 * feeds the stream in pieces, startElement picks a reader from the parent's name and the path of
 * open elements, and endElement undoes the path. Parameters, resources and templates carry over to
 * the next description; controls start afresh. Names are looked up as each element is read, so
 * parameters and resources must come before the controls that use them.
 */
#include "pluginlib/XmlParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <string>

namespace {

constexpr const char kDocumentStart[] = "<start>";
constexpr const char kDocumentEnd[] = "</start>";
// Marks an open element that is no container. It cannot be -1, which is the number to restore on
// leaving an outermost container.
constexpr int32_t kNoContainer = -2;

bool equal(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

bool equalNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop stops at the first terminator; the strings match only if both ended there, so
    // "knob" and "knobs" differ.
    return *a == *b;
}

// A container among controls; its type matches without regard to case, as the editor matches types.
bool isContainer(const char* element) { return equalNoCase(element, "container"); }

// Copies at most capacity - 1 characters and terminates; the rest of the field is zero.
template <size_t N>
void copyText(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

const char* skipSpace(const char* text) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') {
        ++text;
    }
    return text;
}

// Numbers as the C library's atof and atoi read them in the "C" locale, whatever the process's locale:
// leading blanks, a sign, then as much as forms a number; 0 when nothing does. Numbers that do not fit, and
// infinities and NaNs, count as nothing.
float readFloat(const char* text) {
    const char* p = skipSpace(text);
    if (*p == '+') ++p;
    float value = 0;
    const auto result = std::from_chars(p, p + std::strlen(p), value, std::chars_format::general);
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0f;
}

// Reads one integer at `p`; false (value untouched) when there is none or it does not fit.
bool readInt(const char*& p, int32_t& value) {
    p = skipSpace(p);
    const char* start = *p == '+' ? p + 1 : p;
    int32_t read = 0;
    const auto result = std::from_chars(start, start + std::strlen(start), read);
    if (result.ec != std::errc()) return false;
    value = read;
    p = result.ptr;
    return true;
}

int32_t readInt(const char* text) {
    int32_t value = 0;
    readInt(text, value);
    return value;
}

// "x,y,width,height": as many numbers as the text holds, the fields after them untouched.
void readSize(const char* text, StControlInfo& control) {
    int32_t* fields[] = {&control.x, &control.y, &control.width, &control.height};
    const char* p = text;
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0) {
            // Stops at the first gap: "10,20" sets x and y, and "10,20,,40" sets no more than
            // that, leaving width and height at -1.
            if (*p != ',') return;
            ++p;
        }
        if (!readInt(p, *fields[i])) return;
    }
}

// The name of track copy i: the parameter's name followed by i, the name cut so that the number fits.
void trackName(char (&field)[64], const char* name, int32_t i) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof(digits), "%d", i);
    // The field holds 63 characters and a terminator, so copy 12 keeps at most 61 characters of
    // the name.
    const size_t keep = std::min(std::strlen(name), sizeof(field) - 1 - static_cast<size_t>(n));
    // The field is cleared before the name is copied, so `name` must not point into it.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, name, keep);
    std::memcpy(field + keep, digits, static_cast<size_t>(n));
}

// Position of the record named `name`, -1 when none is (an empty name names nothing).
template <class Records, class NameOf>
int32_t findName(const Records& records, const char* name, NameOf nameOf) {
    if (name == nullptr || *name == 0) return -1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (equal(nameOf(records[i]), name)) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t findParameter(const std::vector<stParameterInfo>& records, const char* name) {
    return findName(records, name, [](const stParameterInfo& p) { return p.name; });
}

int32_t findControl(const std::vector<StControlInfo>& records, const char* name) {
    return findName(records, name, [](const StControlInfo& c) { return c.name; });
}

int32_t findResource(const std::vector<StBitmapResource>& records, const char* name) {
    return findName(records, name, [](const StBitmapResource& r) { return r.name.c_str(); });
}

int32_t findTemplate(const std::vector<StTemplateResource>& records, const char* name) {
    return findName(records, name, [](const StTemplateResource& t) { return t.name.c_str(); });
}

// A record of an existing name (at >= 0) is replaced in its place.
template <class Records, class Record>
void replaceOrAppend(Records& records, int32_t at, const Record& record) {
    // findName answers -1 for an empty name, so unnamed records are appended each time and never
    // replace one another.
    if (at < 0) {
        records.push_back(record);
        return;
    }
    records[size_t(at)] = record;
}

int32_t countGroupMembers(const std::vector<StControlInfo>& records, const char* group) {
    return static_cast<int32_t>(
        std::count_if(records.begin(), records.end(), [&](const StControlInfo& c) { return equal(c.group, group); }));
}

bool sortParameterStyle(const stParameterInfo& a, const stParameterInfo& b) { return a.style < b.style; }

StControlInfo newControl(int32_t tag, const char* type, int32_t container) {
    // Starting from zero leaves the texts empty and the flags false; -1 then marks the numbers a
    // description may omit.
    StControlInfo c{};
    c.x = c.y = c.width = c.height = -1;
    c.tag = tag;
    c.parameter = c.background = c.handle = c.groupIndex = c.fontsize = -1;
    c.handleOver = c.backgroundOver = -1;
    c.container = container;
    c.drawMode = -1;
    c.alpha = -1;
    copyText(c.type, type);
    return c;
}

}  // namespace

XmlParser::XmlParser() { startDocument(); }

// Closing the root can still call endElement, so this has to run while the path and the tables
// exist.
XmlParser::~XmlParser() { feed(kDocumentEnd, static_cast<int>(std::strlen(kDocumentEnd)), true); }

void XmlParser::startDocument() {
    m_path.clear();
    // The state is reset before the marker is fed, because feeding it calls startElement, which
    // makes the marker the first path entry at depth 1.
    m_nDepth = 0;
    m_nCurrentContainer = -1;
    feed(kDocumentStart, static_cast<int>(std::strlen(kDocumentStart)), false);
    m_nLineBreaks = 0;
    m_bAfterCR = false;
}

bool XmlParser::feed(const char* text, int length, bool final) {
    return parser() != nullptr && XML_Parse(parser(), text, length, final ? XML_TRUE : XML_FALSE) == XML_STATUS_OK;
}

// Line breaks as expat counts them: CR LF is one, a lone CR or LF one each.
void XmlParser::countLineBreaks(const char* text, int length) {
    for (int i = 0; i < length; ++i) {
        // The flag outlives the call, so a CR at the end of one piece and an LF at the start of
        // the next still count as one break.
        if (text[i] == '\r' || (text[i] == '\n' && !m_bAfterCR)) ++m_nLineBreaks;
        m_bAfterCR = text[i] == '\r';
    }
}

void XmlParser::parse(std::istream& in) {
    if (parser() == nullptr) throw XmlParseError("out of memory at line 1");
    // Copied before anything changes, so a failed description gives back the previous tables,
    // including the controls cleared next.
    Tables saved = m_tables;
    // Controls and their containers are numbered afresh by every description.
    m_tables.controls.clear();
    m_tables.containerCount = 0;
    const int64_t linesBefore = m_nLineBreaks;
    char piece[kPieceBytes];
    for (;;) {
        in.read(piece, kPieceBytes);
        const auto got = static_cast<int>(in.gcount());
        // A zero byte ends the description: the piece is cut there and, being short, also ends the
        // loop.
        const int length = static_cast<int>(std::find(piece, piece + got, 0) - piece);
        const bool fed = feed(piece, length, false);
        if (!fed) {
            const XML_Error code = XML_GetErrorCode(parser());
            // When a handler stopped the parser, its own message says more than expat's general
            // "aborted" text.
            const std::string what = code == XML_ERROR_ABORTED && !handlerFailure().empty()
                                         ? handlerFailure()
                                         : std::string(XML_ErrorString(code));
            const int64_t line = std::max<int64_t>(1, int64_t(XML_GetCurrentLineNumber(parser())) - linesBefore);
            m_tables = std::move(saved);
            // expat cannot go on after an error, so the message and line are taken first, then the
            // parser is reset and the start marker fed again.
            resetParser();
            startDocument();
            throw XmlParseError(what + " at line " + std::to_string(line));
        }
        countLineBreaks(piece, length);
        // A short piece is the last one. A stream that exactly fills its pieces takes one more
        // round with an empty piece, which expat accepts.
        if (length < kPieceBytes) break;
    }
    // A description that closed the document leaves nothing to read the next one into.
    if (m_nDepth == 0) {
        resetParser();
        startDocument();
    }
}

// Text between tags is ignored; the readers take their data from attributes alone.
void XmlParser::charData(const XML_Char*, int) {}

void XmlParser::startElement(const XML_Char* name, const XML_Char** attributes) {
    const std::string parent = m_path.empty() ? std::string() : m_path.back().name;
    const char* parentName = parent.c_str();
    // Parent name and flag are read before push_back, after which back() is the new element.
    const bool amongControls = !m_path.empty() && m_path.back().holdsControls;
    m_path.push_back({name, false, kNoContainer});
    ++m_nDepth;
    OpenElement& open = m_path.back();
    // The order of the tests matters: a child of "parameters" is a parameter whatever its own
    // name, a template is accepted under other parents, and remaining elements count only directly
    // inside a template or container.
    if (equal(parentName, "parameters")) {
        readParameter(attributes);
    } else if (equal(parentName, "resources") &&
               (equal(name, "bitmap") || equal(name, "cursor") || equal(name, "icon"))) {
        readResource(name, attributes);
    } else if (equal(name, "template")) {
        readTemplate(attributes);
    } else if (amongControls) {
        readControl(name, attributes, open);
    }
    if (equal(name, "template")) open.holdsControls = true;
}

void XmlParser::endElement(const XML_Char* name) {
    if (equal(name, "parameters")) {
        // Puts automatable (0) before external (1) before other styles (2). The stable sort keeps
        // reading order within a style, so track copies appended behind their parameter stay
        // there, where bindParameter looks for them.
        std::stable_sort(m_tables.parameters.begin(), m_tables.parameters.end(), sortParameterStyle);
        // An index is the position after sorting, and bindParameter hands it out, so controls must
        // be read after the section has closed.
        for (size_t i = 0; i < m_tables.parameters.size(); ++i) m_tables.parameters[i].index = static_cast<int32_t>(i);
    }
    if (m_nDepth > 0) {
        if (!m_path.empty()) {
            const int32_t enclosing = m_path.back().enclosingContainer;
            // Leaving a container makes the one around it current again; other elements hold
            // kNoContainer and change nothing.
            if (enclosing != kNoContainer) m_nCurrentContainer = enclosing;
            m_path.pop_back();
        }
        --m_nDepth;
    }
}

void XmlParser::putParameter(const stParameterInfo& record) {
    const int32_t at = findParameter(m_tables.parameters, record.name);
    replaceOrAppend(m_tables.parameters, at, record);
}

void XmlParser::readParameter(const XML_Char** attributes) {
    // Attributes that are not given keep the values of the default record.
    stParameterInfo p = g_stParameterInfoDefault;
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
        const char* key = a[0];
        const char* value = a[1];
        if (equal(key, "min")) p.min = readFloat(value);
        if (equal(key, "max")) p.max = readFloat(value);
        if (equal(key, "step")) p.step = readFloat(value);
        // The default also becomes the current value.
        if (equal(key, "default")) p.value = p.defaultValue = readFloat(value);
        if (equal(key, "label")) copyText(p.label, value);
        if (equal(key, "name")) copyText(p.name, value);
        if (equal(key, "size")) p.size = std::min(readInt(value), kMaxParameterBytes);
        if (equal(key, "nTracks")) p.nTracks = std::clamp(readInt(value), 0, kMaxTracks);
        // Any word other than these two gives style 2.
        if (equal(key, "style")) p.style = equal(value, "automatable") ? 0 : equal(value, "external") ? 1 : 2;
    }
    putParameter(p);
    const char* base = p.name;
    stParameterInfo copy = p;
    // "gain" with nTracks 3 gives "gain", "gain1" and "gain2"; the copies share all fields but the
    // name. With 0 or 1 track there are no copies.
    for (int32_t i = 1; i < p.nTracks; ++i) {
        trackName(copy.name, base, i);
        putParameter(copy);
    }
}

void XmlParser::readResource(const char* element, const XML_Char** attributes) {
    StBitmapResource r{"", "", "", -1};
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
        if (equal(a[0], "name")) r.name = a[1];
        if (equal(a[0], "path")) r.path = a[1];
        if (equal(a[0], "id")) r.id = readInt(a[1]);
    }
    if (findResource(m_tables.resources, r.name.c_str()) >= 0) return;  // the first of a name wins
    // A missing or negative id is derived from the table size: the third resource gets 1003.
    if (r.id < 0) r.id = 1001 + static_cast<int32_t>(m_tables.resources.size());
    r.type = equal(element, "bitmap") ? "BITMAP" : equal(element, "cursor") ? "CURSOR" : "ICON";
    m_tables.resources.push_back(std::move(r));
}

void XmlParser::readTemplate(const XML_Char** attributes) {
    StTemplateResource t{"", "", -1};
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
        // The background is also kept for the whole parser, so the last template that names one
        // decides getBackgroundBitmapID.
        if (equal(a[0], "background")) t.background = m_tables.backgroundName = a[1];
        if (equal(a[0], "name")) t.name = a[1];
    }
    const int32_t at = findTemplate(m_tables.templates, t.name.c_str());
    if (at >= 0) {
        // A repeated template without a background clears the earlier one.
        m_tables.templates[at].background = t.background;  // keeps its id
        return;
    }
    t.id = 2001 + static_cast<int32_t>(m_tables.templates.size());
    m_tables.templates.push_back(std::move(t));
}

int32_t XmlParser::bindParameter(const char* name, int32_t tag) {
    auto& parameters = m_tables.parameters;
    const int32_t at = findParameter(parameters, name);
    if (at < 0) {
        std::printf("\nWarning: Parameter \"%s\" not found!\n", name);
        return -1;
    }
    stParameterInfo& p = parameters[size_t(at)];
    p.controlTag = tag;
    // Its track copies follow it, as far as the table goes.
    const size_t last = std::min(parameters.size(), size_t(at) + size_t(std::max(p.nTracks, 1)));
    // A parameter at position 4 with 3 tracks marks positions 4, 5 and 6 with the control's tag,
    // while the control itself gets only the parameter's own index.
    for (size_t k = size_t(at) + 1; k < last; ++k) parameters[k].controlTag = tag;
    return p.index;
}

int32_t XmlParser::resourceId(const char* name) const {
    const int32_t at = findResource(m_tables.resources, name);
    return at >= 0 ? m_tables.resources[at].id : -1;
}

void XmlParser::readControl(const char* element, const XML_Char** attributes, OpenElement& open) {
    if (isContainer(element)) {
        open.holdsControls = true;
        // Stored before the limit is tested, so that closing a container beyond the limit simply
        // restores the number already current.
        open.enclosingContainer = m_nCurrentContainer;
        // Beyond the editor's table no container is made; its controls go to the one around it.
        if (m_tables.containerCount + 1 >= kMaxContainers) return;
        // Counted up before the record is made, so a container's own record carries its own number
        // and not that of the container around it.
        m_nCurrentContainer = ++m_tables.containerCount;
    }
    auto& controls = m_tables.controls;
    StControlInfo c = newControl(static_cast<int32_t>(controls.size()), element, m_nCurrentContainer);
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
        const char* key = a[0];
        const char* value = a[1];
        if (equal(key, "name")) copyText(c.name, value);
        if (equal(key, "style")) copyText(c.style, value);
        if (equal(key, "fgColor")) copyText(c.fgColor, value);
        if (equal(key, "bgColor")) copyText(c.bgColor, value);
        if (equal(key, "size")) readSize(value, c);
        // An unreadable size keeps -1, whereas an unreadable drawMode or alpha becomes 0, as
        // readFloat cannot report failure.
        if (equal(key, "fontsize")) readInt(value, c.fontsize);
        if (*value != 0 && equal(key, "handle")) c.handle = resourceId(value);
        if (*value != 0 && equal(key, "background")) c.background = resourceId(value);
        if (*value != 0 && equal(key, "backgroundOver")) c.backgroundOver = resourceId(value);
        if (*value != 0 && equal(key, "handleOver")) c.handleOver = resourceId(value);
        // An empty group has to be skipped: controls without a group also store an empty name and
        // would be counted as its members.
        if (*value != 0 && equal(key, "group")) {
            copyText(c.group, value);
            // Compares the stored, possibly cut name, so group names beyond 63 characters still
            // match. The control is not in the table yet, so the first member gets 0.
            c.groupIndex = countGroupMembers(controls, c.group);
        }
        // Both attributes share one field; if both are given, the later one wins.
        if (equal(key, "base") || equal(key, "drawMode")) c.drawMode = readFloat(value);
        if (equal(key, "alpha")) c.alpha = readFloat(value);
        if (equal(key, "parameter")) c.parameter = bindParameter(value, c.tag);
    }
    // Stored only once its attributes are read; a name already in this description takes over the
    // earlier control's position.
    replaceOrAppend(controls, findControl(controls, c.name), c);
}

void XmlParser::getParameterInfos(stParameterInfo* destination, int32_t n) const {
    if (destination == nullptr || n <= 0) return;
    // Entries of the destination beyond the table's size are left untouched, so the caller cannot
    // tell from them how many were copied.
    std::copy_n(m_tables.parameters.begin(), std::min<size_t>(size_t(n), m_tables.parameters.size()), destination);
}

void XmlParser::getControlInfos(StControlInfo* destination, int32_t n) const {
    if (destination == nullptr || n <= 0) return;
    std::copy_n(m_tables.controls.begin(), std::min<size_t>(size_t(n), m_tables.controls.size()), destination);
}

void XmlParser::getBitmapIDs(int32_t* destination, int32_t n) const {
    if (destination == nullptr || n <= 0) return;
    const size_t count = std::min<size_t>(size_t(n), m_tables.resources.size());
    // Gives the ids of cursors and icons as well as bitmaps, in the order the resources were first
    // read.
    for (size_t i = 0; i < count; ++i) destination[i] = m_tables.resources[i].id;
}

// The name is resolved at the call, so the resource may be read after the template that names it;
// -1 when no resource has it.
int32_t XmlParser::getBackgroundBitmapID() const { return resourceId(m_tables.backgroundName.c_str()); }
