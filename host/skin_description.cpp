/*
 * Turns one XML text into descriptions, with expat driving the work. parseSkin runs the parser
 * over the whole text in one call, and the callbacks land in a SkinReader, which tracks nesting
 * depth, checks elements against the format and collects the finished records. The first problem
 * stops the parser, and parseSkin puts a line number in front of its message. The caller's list is
 * filled only after the whole text has passed.
 */
#include "host/skin_description.h"

#include <expat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace host {

namespace {

constexpr long kMaxPixels = 32767;  // a view coordinate, kept far from int32 overflow when summed

struct Attribute {
    const char* name;
    bool required;
    // Borrowed from expat and valid only during the start callback, so whoever keeps it must copy
    // it; null means the attribute was absent.
    const char* value = nullptr;
};

class SkinReader {
public:
    explicit SkinReader(XML_Parser parser) : parser_(parser) {}

    static void XMLCALL start(void* self, const XML_Char* name, const XML_Char** attributes) {
        static_cast<SkinReader*>(self)->startElement(name, attributes);
    }
    static void XMLCALL end(void* self, const XML_Char*) { static_cast<SkinReader*>(self)->depth_--; }
    static void XMLCALL text(void* self, const XML_Char* s, int length) {
        static_cast<SkinReader*>(self)->characters(s, length);
    }

    std::vector<SkinDescription> descriptions;
    std::string error;  // the first one, without its line

private:
    void fail(std::string what) {
        // Expat may still deliver a pending callback after the stop, such as the end of an empty
        // element, so a later failure must not replace the first message.
        if (error.empty()) error = std::move(what);
        XML_StopParser(parser_, XML_FALSE);
    }

    // Fills `wanted` from the element's attributes; false (after failing) for an unknown or missing one.
    bool take(const char* element, const XML_Char** attributes, Attribute* wanted, size_t count) {
        // Expat passes names and values alternately, ended by a null name. With a count of 0 any
        // attribute is unknown, which is how the root element refuses them.
        for (; *attributes; attributes += 2) {
            Attribute* a = wanted;
            while (a != wanted + count && std::strcmp(a->name, attributes[0]) != 0) ++a;
            if (a == wanted + count) {
                fail(std::string("unknown attribute \"") + attributes[0] + "\" of <" + element + ">");
                return false;
            }
            a->value = attributes[1];
        }
        for (Attribute* a = wanted; a != wanted + count; ++a)
            if (a->required && !a->value) {
                fail(std::string("<") + element + "> needs the attribute \"" + a->name + "\"");
                return false;
            }
        return true;
    }

    bool pixels(const Attribute& a, int32_t& value) {
        errno = 0;
        char* end = nullptr;
        const long v = std::strtol(a.value, &end, 10);
        // Refuses an empty value (nothing converted), trailing characters as in "12px", and
        // numbers too large for long, which strtol reports through errno.
        if (end == a.value || *end || errno || v < 0 || v > kMaxPixels) {
            fail(std::string("\"") + a.name + "\" must be a whole number from 0 to " + std::to_string(kMaxPixels) +
                 ", not \"" + a.value + "\"");
            return false;
        }
        value = int32_t(v);
        return true;
    }

    void startElement(const char* name, const XML_Char** attributes) {
        // Counted even when the element is refused, to match the decrement in end. The value
        // before the increment is the number of open ancestors: 0 for the root, 1 for a
        // description, 2 for a control.
        const int depth = depth_++;
        if (depth == 0) {
            if (std::strcmp(name, "skin") != 0)
                return fail(std::string("the root element is <") + name + ">, not <skin>");
            take(name, attributes, nullptr, 0);
        } else if (depth == 1 && std::strcmp(name, "description") == 0) {
            startDescription(attributes);
        } else if (depth == 2 && std::strcmp(name, "control") == 0) {
            startControl(attributes);
        } else {
            fail(std::string("<") + name + "> does not belong here");
        }
    }

    void startDescription(const XML_Char** attributes) {
        Attribute a[] = {{"name", true}, {"width", true}, {"height", true}};
        SkinDescription d{};
        if (!take("description", attributes, a, 3) || !pixels(a[1], d.rect.right) || !pixels(a[2], d.rect.bottom))
            return;
        d.name = a[0].value;
        for (const SkinDescription& other : descriptions)
            if (other.name == d.name) return fail("a second description \"" + d.name + "\"");
        descriptions.push_back(std::move(d));
    }

    void startControl(const XML_Char** attributes) {
        Attribute a[] = {{"parameter", true}, {"label", false}, {"left", true},
                         {"top", true},       {"width", true},  {"height", true}};
        SkinControl c{};
        int32_t width = 0, height = 0;
        if (!take("control", attributes, a, 6) || !pixels(a[2], c.rect.left) || !pixels(a[3], c.rect.top) ||
            !pixels(a[4], width) || !pixels(a[5], height))
            return;
        c.parameter = a[0].value;
        // An empty label is kept; only an absent one falls back to the parameter.
        c.label = a[1].value ? a[1].value : a[0].value;
        // A left of 16 and a width of 288 give a right of 304; the largest sum, 32767 + 32767 =
        // 65534, still fits.
        c.rect.right = c.rect.left + width;
        c.rect.bottom = c.rect.top + height;
        // back() is the enclosing description: depth 2 is reached only inside an accepted one,
        // since a refused one stops the parser.
        descriptions.back().controls.push_back(std::move(c));
    }

    void characters(const XML_Char* s, int length) {
        // Expat also reports the whitespace between elements here, and the run has no terminating
        // null.
        for (int i = 0; i < length; ++i)
            if (!std::strchr(" \t\r\n", s[i])) return fail("text where only elements belong");
    }

    XML_Parser parser_;
    int depth_ = 0;
};

}  // namespace

bool parseSkin(std::string_view text, std::vector<SkinDescription>& descriptions, std::string& error) {
    descriptions.clear();
    error.clear();
    if (text.size() > size_t(INT_MAX)) {
        error = "line 1: the file is too large";
        return false;
    }
    std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr), XML_ParserFree);
    if (!parser) {
        error = "line 1: out of memory";
        return false;
    }
    SkinReader reader(parser.get());
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), SkinReader::start, SkinReader::end);
    XML_SetCharacterDataHandler(parser.get(), SkinReader::text);
    const bool parsed = XML_Parse(parser.get(), text.data(), int(text.size()), XML_TRUE) == XML_STATUS_OK;
    if (!parsed || !reader.error.empty()) {
        // After a stop by the reader, expat's own code says merely that parsing was aborted, so
        // the reader's message takes precedence.
        const std::string what = reader.error.empty() ? XML_ErrorString(XML_GetErrorCode(parser.get())) : reader.error;
        error = "line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ": " + what;
        return false;
    }
    descriptions = std::move(reader.descriptions);
    return true;
}

}  // namespace host
