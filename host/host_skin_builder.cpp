/*
 * Loads skin descriptions from a bundle's file and turns one of them into a view on request.
 * loadDescription finds the path and loadFile parses what is there into descriptions_, which later
 * calls search. hasDescription and createView both go through bind, so the two apply the same test
 * to a name and controller.
 */
#include "host/host_skin_builder.h"

#include "codec/base/interface_ids.h"
#include "host/skin_view.h"
#include "platform/bundle.h"

#include <fstream>
#include <iterator>

using namespace Korvandel;

namespace host {

tresult HostSkinBuilder::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostSkinBuilder)) return handOut<IHostSkinBuilder>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostSkinBuilder::loadDescription(void* bundle, const char* fileName) {
    if (!bundle || !fileName) {
        descriptions_.clear();
        lastError_ = "no bundle or file name to load a description from";
        return ResultInvalidArgument;
    }
    auto* b = static_cast<plat::Bundle*>(bundle);
    const std::string path = b->resourcePath(fileName, "");
    if (path.empty()) {
        descriptions_.clear();
        lastError_ = b->path() + ": no resource \"" + fileName + "\"";
        return ResultFalse;
    }
    return loadFile(path);
}

tresult HostSkinBuilder::loadFile(const std::string& path) {
    // Emptied before the file is opened, so a failed load cannot leave the former skins in use;
    // pointers that bind returned earlier end here.
    descriptions_.clear();
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The buffer iterators do not touch the stream's flags, so a stream that failed to open is
    // what shows here.
    if (!in && !in.eof()) {
        lastError_ = path + ": cannot be read";
        return ResultFalse;
    }
    std::string error;
    if (!parseSkin(text, descriptions_, error)) {
        lastError_ = path + ": " + error;
        return ResultFalse;
    }
    lastError_.clear();
    return ResultOk;
}

// Entry i of parameters belongs to control i of the description. The first description of that
// name decides, and the result points into descriptions_, so it lasts until the next load. After a
// null answer parameters may hold the ones found before the missing one.
const SkinDescription* HostSkinBuilder::bind(const char* name, IPlugController* controller,
                                             std::vector<IHostParameter*>& parameters) {
    parameters.clear();
    if (!name || !controller) return nullptr;
    for (const SkinDescription& d : descriptions_) {
        if (d.name != name) continue;
        for (const SkinControl& c : d.controls) {
            IHostParameter* p = nullptr;
            if (controller->parameterByName(c.parameter.c_str(), &p) != ResultOk || !p) return nullptr;
            parameters.push_back(p);
        }
        return &d;
    }
    return nullptr;
}

tresult HostSkinBuilder::hasDescription(const char* name, IPlugController* controller) {
    std::vector<IHostParameter*> parameters;
    return bind(name, controller, parameters) ? ResultOk : ResultFalse;
}

tresult HostSkinBuilder::createView(const char* name, IPlugController* controller, IPlugView** view) {
    if (!view) return ResultInvalidArgument;
    *view = nullptr;
    std::vector<IHostParameter*> parameters;
    const SkinDescription* d = bind(name, controller, parameters);
    if (!d) return ResultFalse;
    *view = new SkinView(*d, controller, parameters);
    return ResultOk;
}

}  // namespace host
