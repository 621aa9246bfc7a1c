// PValueContainer: the host parameters of a codec settings object. It has the host create each parameter
// through the creator by kind, connects it to the settings object's controller under a numeric id, keeps it
// by name, finds it again, and copies all values to and from a host list of named values.
//
// Reference rules: the container holds one reference on the creator and, through its entries, the one
// reference on each parameter; every parameter it hands out is borrowed and lives as long as the container.
// The controller is borrowed: the container lives inside the object that owns it. One thread at a time.
#pragma once

#include "codec/base/host_interfaces.h"
#include "codec/base/host_parameters.h"
#include "codec/base/plug_controller.h"
#include "codec/base/pvalue_list.h"

namespace Korvandel {

class PValueContainer {
public:
    PValueContainer(IHostCreator* creator, IPlugController* controller);
    PValueContainer(const PValueContainer&) = delete;
    PValueContainer& operator=(const PValueContainer&) = delete;
    // Disposes of every parameter, then drops the creator.
    virtual ~PValueContainer();

    // Each makes a parameter of its kind, sets it up, connects it (when there is a controller) and keeps it.
    // The new parameter, borrowed; null (and nothing kept) without a creator or when the host makes none.
    //
    // `items` is a null-terminated array or null; without `initial` the list shows its first item.
    IHostParameter* addListParameter(int32_t id, const char* name, const char* const* items, const char* initial,
                                     int32_t flags);
    IHostParameter* addToggleParameter(int32_t id, const char* name, int32_t initial, int32_t flags);
    IHostParameter* addIntegerParameter(int32_t id, const char* name, int32_t minimum, int32_t maximum, int32_t initial,
                                        int32_t flags);
    // A negative `decimals` leaves the host's number format.
    IHostParameter* addFloatParameter(int32_t id, const char* name, float minimum, float maximum, float initial,
                                      int32_t decimals, int32_t flags);
    IHostParameter* addStringParameter(int32_t id, const char* name, const char* initial, int32_t flags);

    // Keep an existing parameter, taking over the caller's reference; the first connects it.
    // ResultInvalidArgument for a null parameter.
    tresult addParameter(IHostParameter* parameter, int32_t id, const char* name);
    tresult addParameterUnconnected(IHostParameter* parameter, const char* name);

    // Lookups: borrowed parameters, or null.
    IHostParameter* findById(int32_t id);
    IHostParameter* findByName(const char* name);  // compared in the module-wide default mode
    IHostParameter* parameterAt(int32_t index);
    int32_t parameterCount() const;
    // Copies the name of the entry at `index` into `buffer` of `capacity` bytes, cut to fit and terminated
    // (empty for a null name): 1. 0 when there is no such entry or no room for even the terminator.
    int32_t parameterNameAt(int32_t index, char* buffer, int32_t capacity);

    void disposeAll();

    // Copy values from (load) or into (save) a host list, each parameter under its name in `group`. Without
    // a list, the host's own (made through the creator) is used. 1, or 0 when no list could be had. Loading
    // hands `flags` to the setters; names the list lacks leave their parameters unchanged.
    int32_t loadValues(uint32_t group, int32_t flags, IHostValueList* values);
    int32_t saveValues(uint32_t group, IHostValueList* values);

private:
    // A new parameter of class `kind` carrying its creation reference, or null.
    IHostParameter* create(const TUID& kind);
    // Hands `copy` the list (the given one, or the host's own held for the call) with each entry's
    // parameter and name; 0 when no list could be had, else 1.
    template <class Copy>
    int32_t copyValues(IHostValueList* given, Copy&& copy);
    void connect(IHostParameter* parameter, int32_t id);
    IHostParameter* keep(IHostParameter* parameter, const char* name);

    Ref<IHostCreator> creator_;
    IPlugController* controller_;
    PValueList* list_;
};

}  // namespace Korvandel
