// The host's parameter objects and its list of named values, as the module uses them. The host makes both
// through its creator (HostListParameter ... HostStringParameter, IHostValueList) and implements them; the
// module relies on nothing but what is declared here, and each operation's position is fixed by its order.
//
// Flag words handed to setters and to setParameterFlags belong to the host: the module passes them through.
// All calls come from the host's user-interface thread.
#pragma once

#include "codec/base/funknown.h"

namespace Korvandel {

class IPlugController;

// What the creating call hands out for every parameter kind.
class IHostParameter : public FUnknown {
public:
    enum ValueType : int32_t { Integer = 0, OnOff = 1, Floating = 2, Text = 3 };

    // Toggle state, list index or integer.
    virtual int32_t getInt() = 0;
    // Whom to report changes to and under which id. The parameter does not keep a reference on the
    // controller: the controller owns the parameter, and a reference back would keep both alive for ever.
    virtual tresult connect(IPlugController* controller, int32_t id) = 0;
    // One of ValueType; the module handles no other value.
    virtual int32_t valueType() = 0;
    virtual int32_t getId() = 0;
    // With a null buffer: stores in *size the bytes the text needs with its terminator. Else *size is the
    // buffer's capacity: the text is copied cut to fit and terminated.
    virtual tresult getString(char* buffer, int32_t* size) = 0;
    // For a list: the item text.
    virtual tresult setString(const char* text, int32_t flags) = 0;
    virtual tresult setInt(int32_t value, int32_t flags) = 0;
    virtual tresult setIntMin(int32_t minimum) = 0;
    virtual tresult setIntMax(int32_t maximum) = 0;
    virtual float getFloat() = 0;
    virtual tresult setFloat(float value, int32_t flags) = 0;
    virtual tresult setFloatMin(float minimum) = 0;
    virtual tresult setFloatMax(float maximum) = 0;

protected:
    ~IHostParameter() = default;
};

// A list parameter's items.
class IHostParameterItems : public FUnknown {
public:
    // A null-terminated array of item texts; the parameter keeps its own copies.
    virtual tresult setItems(const char* const* items) = 0;

protected:
    ~IHostParameterItems() = default;
};

class IHostParameterDefault : public FUnknown {
public:
    virtual tresult setDefaultValue(double value) = 0;
    virtual tresult setParameterFlags(int32_t first, int32_t second) = 0;

protected:
    ~IHostParameterDefault() = default;
};

// A floating-point parameter's number format.
class IHostParameterFormat : public FUnknown {
public:
    virtual tresult setDecimals(int32_t decimals) = 0;

protected:
    ~IHostParameterFormat() = default;
};

// Named values in groups: `group` is the caller's key, passed through unchanged.
class IHostValueList : public FUnknown {
public:
    virtual tresult setInt(uint32_t group, const char* name, int32_t value) = 0;
    // Non-zero when the name was found (and *value set).
    virtual int32_t getInt(uint32_t group, const char* name, int32_t* value) = 0;
    virtual tresult setFloat(uint32_t group, const char* name, double value) = 0;
    virtual int32_t getFloat(uint32_t group, const char* name, double* value) = 0;
    virtual tresult setString(uint32_t group, const char* name, const char* text) = 0;
    // The text, borrowed until the value changes or the list dies; null when the name is not there.
    virtual const char* getString(uint32_t group, const char* name) = 0;

protected:
    ~IHostValueList() = default;
};

}  // namespace Korvandel
