// A settings controller for tests: lends the parameters put into `parameters` by name, records each change
// reported to it and counts its references. It lives on the stack: nothing is deleted at 0.
#pragma once

#include "codec/base/host_parameters.h"
#include "codec/base/plug_controller.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class TestController : public Korvandel::IPlugController {
public:
    Korvandel::tresult findInterface(const Korvandel::TUID&, void** obj) override {
        *obj = nullptr;
        return Korvandel::ResultNoInterface;
    }
    uint32_t addReference() override { return uint32_t(++references); }
    uint32_t dropReference() override { return uint32_t(--references); }
    Korvandel::tresult parameterByName(const char* name, Korvandel::IHostParameter** p) override {
        const auto it = parameters.find(name ? name : "");
        *p = it == parameters.end() ? nullptr : it->second;
        return *p ? Korvandel::ResultOk : Korvandel::ResultFalse;
    }
    Korvandel::tresult parameterChanged(Korvandel::IHostParameter* p, int32_t id) override {
        changes.emplace_back(p, id);
        return Korvandel::ResultOk;
    }

    std::vector<int32_t> changedIds() const {
        std::vector<int32_t> ids;
        for (const auto& change : changes) ids.push_back(change.second);
        return ids;
    }

    int32_t references = 1;
    std::map<std::string, Korvandel::IHostParameter*> parameters;  // borrowed
    std::vector<std::pair<Korvandel::IHostParameter*, int32_t>> changes;
};
