/*
 * Routes expat's C callbacks to the virtual methods of one object. registerHandlers gives expat
 * the object as user data and a captureless lambda per role; each lambda goes through guarded,
 * which turns an exception into a stopped parse and a stored text. A reset drops these bindings,
 * so resetParser makes them again before the next document.
 */
#include "pluginlib/expatpp.h"

#include <exception>

// Without a parser, by choice or because expat could not make one, m_parser stays null and
// resetParser answers false.
expatpp::expatpp(bool createParser) {
    if (!createParser) return;
    m_parser = XML_ParserCreate(nullptr);
    if (m_parser != nullptr) registerHandlers();
}

expatpp::~expatpp() {
    if (m_parser != nullptr) XML_ParserFree(m_parser);
}

bool expatpp::resetParser() {
    if (m_parser == nullptr || XML_ParserReset(m_parser, nullptr) != XML_TRUE) return false;
    m_handlerFailure.clear();
    registerHandlers();  // a reset clears them
    return true;
}

// The cast relies on registerHandlers having stored an expatpp pointer, not one to a derived type.
// XML_FALSE stops the parse for good, so it cannot be resumed. Expat may still deliver a pending
// call after the stop, such as the end of an empty element whose start failed.
template <class Call>
void expatpp::guarded(void* userData, Call call) {
    auto* self = static_cast<expatpp*>(userData);
    try {
        call(self);
    } catch (const std::exception& e) {
        self->m_handlerFailure = e.what();
        XML_StopParser(self->m_parser, XML_FALSE);
    } catch (...) {
        self->m_handlerFailure = "unknown failure";
        XML_StopParser(self->m_parser, XML_FALSE);
    }
}

void expatpp::registerHandlers() {
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(
        m_parser,
        [](void* u, const XML_Char* name, const XML_Char** attributes) {
            guarded(u, [&](expatpp* p) { p->startElement(name, attributes); });
        },
        [](void* u, const XML_Char* name) { guarded(u, [&](expatpp* p) { p->endElement(name); }); });
    XML_SetCharacterDataHandler(m_parser, [](void* u, const XML_Char* text, int length) {
        guarded(u, [&](expatpp* p) { p->charData(text, length); });
    });
    XML_SetProcessingInstructionHandler(m_parser, [](void* u, const XML_Char* target, const XML_Char* data) {
        guarded(u, [&](expatpp* p) { p->processingInstruction(target, data); });
    });
    // With a default handler set this way, expat no longer expands internally defined entities but
    // passes their references to this handler.
    XML_SetDefaultHandler(m_parser, [](void* u, const XML_Char* text, int length) {
        guarded(u, [&](expatpp* p) { p->defaultHandler(text, length); });
    });
    XML_SetUnparsedEntityDeclHandler(m_parser, [](void* u, const XML_Char* entityName, const XML_Char* base,
                                                  const XML_Char* systemId, const XML_Char* publicId,
                                                  const XML_Char* notationName) {
        guarded(u, [&](expatpp* p) { p->unparsedEntityDecl(entityName, base, systemId, publicId, notationName); });
    });
    XML_SetNotationDeclHandler(m_parser, [](void* u, const XML_Char* notationName, const XML_Char* base,
                                            const XML_Char* systemId, const XML_Char* publicId) {
        guarded(u, [&](expatpp* p) { p->notationDecl(notationName, base, systemId, publicId); });
    });
    XML_SetNotStandaloneHandler(m_parser, [](void* u) {
        // A 0 makes expat fail the parse, so a handler that throws refuses the document as well.
        int answer = 0;
        guarded(u, [&](expatpp* p) { answer = p->notStandaloneHandler(); });
        return answer;
    });
    XML_SetNamespaceDeclHandler(
        m_parser,
        [](void* u, const XML_Char* prefix, const XML_Char* uri) {
            guarded(u, [&](expatpp* p) { p->startNamespace(prefix, uri); });
        },
        [](void* u, const XML_Char* prefix) { guarded(u, [&](expatpp* p) { p->endNamespace(prefix); }); });
}
