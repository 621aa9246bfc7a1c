// A host callback that records every request and answers from a table, for the interface tests.
#pragma once

#include <map>
#include <vector>

#include "hyx/AEffect.h"

struct HostRequest {
    AEffect* effect;
    int32_t opcode;
    int32_t index;
    intptr_t value;
    void* ptr;
    float opt;
};

struct HostRecorder {
    std::vector<HostRequest> requests;
    std::map<int32_t, intptr_t> answers;  // by opcode; 0 when absent

    static HostRecorder& instance() {
        static HostRecorder recorder;
        return recorder;
    }
    static void reset() {
        instance().requests.clear();
        instance().answers.clear();
    }
    static intptr_t callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) {
        instance().requests.push_back({effect, opcode, index, value, ptr, opt});
        auto it = instance().answers.find(opcode);
        return it == instance().answers.end() ? 0 : it->second;
    }
};
