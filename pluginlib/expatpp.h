// expatpp: one expat parser bound to virtual methods, one per role; each does nothing here
// (notStandaloneHandler answers 0). A derived reader overrides what it needs.
//
// An exception thrown by a handler never crosses expat: it stops the parse, which then fails with
// XML_ERROR_ABORTED, and handlerFailure() holds its text.
#pragma once

#include <expat.h>

#include <string>

class expatpp {
public:
    // With createParser, makes the parser (default encoding) and registers every handler.
    explicit expatpp(bool createParser = true);
    virtual ~expatpp();

    expatpp(const expatpp&) = delete;
    expatpp& operator=(const expatpp&) = delete;

    virtual void startElement(const XML_Char* /*name*/, const XML_Char** /*attributes*/) {}
    virtual void endElement(const XML_Char* /*name*/) {}
    virtual void charData(const XML_Char* /*text*/, int /*length*/) {}
    virtual void processingInstruction(const XML_Char* /*target*/, const XML_Char* /*data*/) {}
    virtual void defaultHandler(const XML_Char* /*text*/, int /*length*/) {}
    virtual int notStandaloneHandler() { return 0; }
    virtual void unparsedEntityDecl(const XML_Char* /*entityName*/, const XML_Char* /*base*/,
                                    const XML_Char* /*systemId*/, const XML_Char* /*publicId*/,
                                    const XML_Char* /*notationName*/) {}
    virtual void notationDecl(const XML_Char* /*notationName*/, const XML_Char* /*base*/, const XML_Char* /*systemId*/,
                              const XML_Char* /*publicId*/) {}
    virtual void startNamespace(const XML_Char* /*prefix*/, const XML_Char* /*uri*/) {}
    virtual void endNamespace(const XML_Char* /*prefix*/) {}

protected:
    XML_Parser parser() const { return m_parser; }
    // Starts a new document on the same parser: after an error expat takes nothing more until reset.
    bool resetParser();
    const std::string& handlerFailure() const { return m_handlerFailure; }

private:
    void registerHandlers();
    template <class Call>
    static void guarded(void* userData, Call call);

    XML_Parser m_parser = nullptr;
    std::string m_handlerFailure;
};
