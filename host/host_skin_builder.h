// The host's skin builder: reads the module's description file from its bundle (see skin_description.h
// for the format) and builds SkinViews from it for a controller. A description can be built for a
// controller only when the controller has every parameter it names.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_skin_builder.h"
#include "host/skin_description.h"

#include <string>
#include <vector>

namespace host {

class HostSkinBuilder : public Korvandel::FObject, public Korvandel::IHostSkinBuilder {
public:
    KORVANDEL_FOBJECT_REFERENCES
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    Korvandel::tresult reserved1() override { return Korvandel::ResultNotImplemented; }
    // `bundle` is a plat::Bundle. Replaces what was loaded before; a file that is missing or does not read
    // leaves no description and the reason in lastError(). ResultInvalidArgument for null arguments.
    Korvandel::tresult loadDescription(void* bundle, const char* fileName) override;
    Korvandel::tresult reserved2() override { return Korvandel::ResultNotImplemented; }
    Korvandel::tresult reserved3() override { return Korvandel::ResultNotImplemented; }
    Korvandel::tresult hasDescription(const char* name, Korvandel::IPlugController* controller) override;
    Korvandel::tresult reserved4() override { return Korvandel::ResultNotImplemented; }
    Korvandel::tresult reserved5() override { return Korvandel::ResultNotImplemented; }
    Korvandel::tresult createView(const char* name, Korvandel::IPlugController* controller,
                                  Korvandel::IPlugView** view) override;

    const std::vector<SkinDescription>& descriptions() const { return descriptions_; }
    // "path: line N: what" for the last load that failed; empty after one that succeeded.
    const std::string& lastError() const { return lastError_; }

private:
    Korvandel::tresult loadFile(const std::string& path);
    // The description of that name with each control's parameter (borrowed) from the controller; null when
    // there is no such description or the controller lacks a parameter.
    const SkinDescription* bind(const char* name, Korvandel::IPlugController* controller,
                                std::vector<Korvandel::IHostParameter*>& parameters);

    std::vector<SkinDescription> descriptions_;
    std::string lastError_;
};

}  // namespace host
