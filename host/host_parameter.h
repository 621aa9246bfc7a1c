// The host's parameter objects: one class for the five kinds the creator makes (HostListParameter,
// HostToggleParameter, HostIntegerParameter, HostFloatParameter, HostStringParameter). A parameter reports a
// change to the controller it is connected to when the setter's flags ask for it, as a user's edit does; the
// module's own setup calls pass 0 and report nothing.
//
// Value types: 0 for lists (the item index) and integers, 1 for toggles, 2 for floating-point, 3 for text.
// A parameter built with a call log records every operation of its interfaces, in order, as one text each
// ("setInt(1, 0)"), so tests can see what the module calls. One thread at a time.
#pragma once

#include "codec/base/fobject.h"
#include "codec/base/host_parameters.h"

#include <string>
#include <vector>

namespace host {

using CallLog = std::vector<std::string>;

class HostParameter : public Korvandel::FObject,
                      public Korvandel::IHostParameter,
                      public Korvandel::IHostParameterItems,
                      public Korvandel::IHostParameterDefault,
                      public Korvandel::IHostParameterFormat {
public:
    enum class Kind { List, Toggle, Integer, Float, Text };

    // Setter flag: report the change to the connected controller.
    static constexpr int32_t kNotifyController = 1;

    explicit HostParameter(Kind kind, CallLog* log = nullptr);

    KORVANDEL_FOBJECT_REFERENCES
    // IHostParameterDefault always, IHostParameterItems for a list, IHostParameterFormat for a
    // floating-point parameter; then FObject's rules. (The creator hands the parameter out as IHostParameter.)
    Korvandel::tresult findInterface(const Korvandel::TUID& iid, void** obj) override;

    int32_t getInt() override;
    Korvandel::tresult connect(Korvandel::IPlugController* controller, int32_t id) override;
    int32_t valueType() override;
    int32_t getId() override;
    // Text forms: the item of a list, "On"/"Off", a decimal integer, a number with the set decimals (else
    // the shortest form), the text itself.
    Korvandel::tresult getString(char* buffer, int32_t* size) override;
    // ResultFalse (value unchanged) for a text the kind does not read: an unknown item, not a number.
    Korvandel::tresult setString(const char* text, int32_t flags) override;
    // Integers and floats are held to their range; a list index outside the items is refused.
    Korvandel::tresult setInt(int32_t value, int32_t flags) override;
    Korvandel::tresult setIntMin(int32_t minimum) override;
    Korvandel::tresult setIntMax(int32_t maximum) override;
    float getFloat() override;
    Korvandel::tresult setFloat(float value, int32_t flags) override;
    Korvandel::tresult setFloatMin(float minimum) override;
    Korvandel::tresult setFloatMax(float maximum) override;

    Korvandel::tresult setItems(const char* const* items) override;
    Korvandel::tresult setDefaultValue(double value) override;
    // The stand-in gives the module's flag pair no meaning; it is only recorded.
    Korvandel::tresult setParameterFlags(int32_t first, int32_t second) override;
    Korvandel::tresult setDecimals(int32_t decimals) override;

    Kind kind() const { return kind_; }
    const std::vector<std::string>& items() const { return items_; }
    double defaultValue() const { return default_; }
    Korvandel::IPlugController* controller() const { return controller_; }
    Korvandel::IHostParameter* parameter() { return this; }

private:
    std::string text() const;
    Korvandel::tresult storeInt(int32_t value, int32_t flags);
    Korvandel::tresult changed(int32_t flags);
    void record(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const Kind kind_;
    CallLog* log_;
    Korvandel::IPlugController* controller_ = nullptr;  // borrowed: see IHostParameter::connect
    int32_t id_ = 0;
    int32_t int_ = 0;  // list index, toggle state, integer
    int32_t intMin_;
    int32_t intMax_;
    float float_ = 0;
    float floatMin_;
    float floatMax_;
    int32_t decimals_ = -1;  // the shortest form
    std::string text_;
    std::vector<std::string> items_;
    double default_ = 0;
};

}  // namespace host
