/*
 * Holds one parameter whose kind, fixed at construction, decides which member carries the value:
 * int_ for lists, toggles and integers, float_ for floats, text_ for texts. Setters convert what
 * they are given to that member, hold it to its range or refuse it, and finish in changed(), which
 * tells the controller if the flags ask for it. Getters convert the other way, with getString
 * going through text(). Bounds matter only at the moment a value is stored, so set them before the
 * value.
 */
#include "host/host_parameter.h"

#include "codec/base/interface_ids.h"
#include "codec/base/kstring.h"
#include "codec/base/plug_controller.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace Korvandel;

namespace host {

namespace {

// Passing a null pointer to %s is undefined, so the log gets a visible word instead.
const char* shown(const char* text) { return text ? text : "(null)"; }

// The nearest int32 of a finite value, held to the int32 range.
int32_t nearestInt(double v) { return int32_t(std::clamp(std::round(v), double(INT32_MIN), double(INT32_MAX))); }

// The whole text must be one decimal number: "12x" stops before its end and "" reads nothing, so
// both are refused. The limits are tested because long can be wider than int32. `value` is written
// only on success.
bool readInteger(const char* text, int32_t& value) {
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end || errno || v < INT32_MIN || v > INT32_MAX) return false;
    value = int32_t(v);
    return true;
}

bool readFloat(const char* text, float& value) {
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text, &end);
    // strtof also accepts words such as "inf" and "nan", which isfinite turns away; a number too
    // large for a float, such as "1e39", sets errno.
    if (end == text || *end || errno || !std::isfinite(v)) return false;
    value = v;
    return true;
}

}  // namespace

HostParameter::HostParameter(Kind kind, CallLog* log)
    : kind_(kind), log_(log), intMin_(INT32_MIN), intMax_(INT32_MAX), floatMin_(-FLT_MAX), floatMax_(FLT_MAX) {}

void HostParameter::record(const char* format, ...) {
    if (!log_) return;
    va_list args, again;
    va_start(args, format);
    // The first vsnprintf only measures the line and uses up `args`, so the second pass needs its
    // own copy.
    va_copy(again, args);
    std::string line(size_t(std::max(0, std::vsnprintf(nullptr, 0, format, args))), '\0');
    // The extra byte is for the terminating null, which lands on the string's own terminator.
    std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    va_end(args);
    log_->push_back(std::move(line));
}

tresult HostParameter::findInterface(const TUID& iid, void** obj) {
    if (sameId(iid, iid::IHostParameterDefault)) return handOut<IHostParameterDefault>(this, obj);
    // Other kinds do not offer this interface although the class implements it, so the answer
    // depends on the kind and not on the C++ type.
    if (kind_ == Kind::List && sameId(iid, iid::IHostParameterItems)) return handOut<IHostParameterItems>(this, obj);
    if (kind_ == Kind::Float && sameId(iid, iid::IHostParameterFormat)) return handOut<IHostParameterFormat>(this, obj);
    return FObject::findInterface(iid, obj);
}

tresult HostParameter::changed(int32_t flags) {
    // Setters store first and call this last, so a controller that reads the parameter back sees
    // the new value. The report goes out even when the stored value is the same as before.
    if ((flags & kNotifyController) && controller_) controller_->parameterChanged(this, id_);
    return ResultOk;
}

std::string HostParameter::text() const {
    char number[64];
    switch (kind_) {
        // A list without items has index 0 and nothing behind it, so its text is empty.
        case Kind::List: return int_ < int32_t(items_.size()) ? items_[size_t(int_)] : std::string();
        case Kind::Toggle: return int_ ? "On" : "Off";
        case Kind::Integer: std::snprintf(number, sizeof number, "%d", int_); return number;
        case Kind::Float:
            // The limit of 20 decimals keeps the text inside the buffer: the longest float takes a
            // sign, 39 digits, a point and 20 decimals, which is 61 characters plus the null.
            if (decimals_ >= 0)
                std::snprintf(number, sizeof number, "%.*f", std::min(decimals_, 20), double(float_));
            else
                std::snprintf(number, sizeof number, "%g", double(float_));
            return number;
        case Kind::Text: return text_;
    }
    return {};
}

int32_t HostParameter::getInt() {
    record("getInt()");
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (kind_ == Kind::Float) return nearestInt(float_);
    return kind_ == Kind::Text ? 0 : int_;
}

tresult HostParameter::connect(IPlugController* controller, int32_t id) {
    record("connect(%d)", id);
    // Replaces an earlier connection; a null controller ends the reports.
    controller_ = controller;
    id_ = id;
    return ResultOk;
}

int32_t HostParameter::valueType() {
    record("valueType()");
    switch (kind_) {
        case Kind::Toggle: return OnOff;
        case Kind::Float: return Floating;
        case Kind::Text: return Text;
        default: return Integer;
    }
}

int32_t HostParameter::getId() {
    record("getId()");
    return id_;
}

tresult HostParameter::getString(char* buffer, int32_t* size) {
    record(buffer ? "getString(buffer)" : "getString(null)");
    if (!size) return ResultInvalidArgument;
    const std::string value = text();
    // Callers can ask twice: with a null buffer `size` receives the bytes needed, null included (3
    // for "On"), and with a buffer it tells the capacity and is not changed.
    if (!buffer) {
        *size = int32_t(value.size() + 1);
        return ResultOk;
    }
    if (*size < 1) return ResultInvalidArgument;
    copyTerminated(buffer, size_t(*size), value.c_str());
    return ResultOk;
}

tresult HostParameter::setString(const char* text, int32_t flags) {
    // Recorded before the checks, so refused calls appear in the log too.
    record("setString(%s, %d)", shown(text), flags);
    if (!text) return ResultInvalidArgument;
    switch (kind_) {
        case Kind::List: {
            // When two items have the same text, the first one is chosen.
            const auto item = std::find(items_.begin(), items_.end(), text);
            if (item == items_.end()) return ResultFalse;
            int_ = int32_t(item - items_.begin());
            return changed(flags);
        }
        case Kind::Toggle:
            if (!std::strcmp(text, "On") || !std::strcmp(text, "1"))
                int_ = 1;
            else if (!std::strcmp(text, "Off") || !std::strcmp(text, "0"))
                int_ = 0;
            else
                return ResultFalse;
            return changed(flags);
        case Kind::Integer: {
            int32_t v;
            if (!readInteger(text, v)) return ResultFalse;
            // A number outside the range is accepted and moved to the nearest bound: with a range
            // of 0 to 10, "12" stores 10 and still answers ResultOk.
            int_ = std::clamp(v, intMin_, intMax_);
            return changed(flags);
        }
        case Kind::Float: {
            float v;
            if (!readFloat(text, v)) return ResultFalse;
            float_ = std::clamp(v, floatMin_, floatMax_);
            return changed(flags);
        }
        case Kind::Text: text_ = text; return changed(flags);
    }
    return ResultFalse;
}

tresult HostParameter::setInt(int32_t value, int32_t flags) {
    record("setInt(%d, %d)", value, flags);
    return storeInt(value, flags);
}

// Kept apart from setInt so that setFloat can use it without adding a second line to the log.
tresult HostParameter::storeInt(int32_t value, int32_t flags) {
    switch (kind_) {
        case Kind::List:
            // Index 0 is accepted even while the list is empty, so max(1, ...) stands in for the
            // item count.
            if (value < 0 || value >= std::max<int32_t>(1, int32_t(items_.size()))) return ResultInvalidArgument;
            int_ = value;
            break;
        case Kind::Toggle: int_ = value != 0; break;
        case Kind::Integer: int_ = std::clamp(value, intMin_, intMax_); break;
        // A float holds whole numbers exactly only up to 16777216; 16777217 would be stored as
        // 16777216.
        case Kind::Float: float_ = std::clamp(float(value), floatMin_, floatMax_); break;
        case Kind::Text: return ResultFalse;
    }
    return changed(flags);
}

tresult HostParameter::setIntMin(int32_t minimum) {
    record("setIntMin(%d)", minimum);
    // The present value is not moved into the new range. The minimum must not be above the maximum
    // when a value is next stored, because std::clamp requires that order.
    intMin_ = minimum;
    return ResultOk;
}

tresult HostParameter::setIntMax(int32_t maximum) {
    record("setIntMax(%d)", maximum);
    intMax_ = maximum;
    return ResultOk;
}

float HostParameter::getFloat() {
    record("getFloat()");
    if (kind_ == Kind::Float) return float_;
    return kind_ == Kind::Text ? 0.0f : float(int_);
}

tresult HostParameter::setFloat(float value, int32_t flags) {
    record("setFloat(%g, %d)", double(value), flags);
    if (kind_ != Kind::Float) {
        if (!std::isfinite(value)) return ResultFalse;
        // Rounded to a whole number first: 0.4 turns a toggle off and 0.5 turns it on, while 1.6
        // picks list item 2. A text parameter refuses it in storeInt.
        return storeInt(nearestInt(value), flags);
    }
    // Only NaN is refused, since it would pass through the clamp unchanged; an infinity ends up at
    // the nearer bound.
    if (std::isnan(value)) return ResultFalse;
    float_ = std::clamp(value, floatMin_, floatMax_);
    return changed(flags);
}

tresult HostParameter::setFloatMin(float minimum) {
    record("setFloatMin(%g)", double(minimum));
    // As with the integer bounds, this takes effect at the next store, and the order of minimum
    // and maximum is left to the caller.
    floatMin_ = minimum;
    return ResultOk;
}

tresult HostParameter::setFloatMax(float maximum) {
    record("setFloatMax(%g)", double(maximum));
    floatMax_ = maximum;
    return ResultOk;
}

tresult HostParameter::setItems(const char* const* items) {
    items_.clear();
    // The array ends at its null entry, and a null array leaves the list empty. The texts are
    // copied, so the caller's array may go away afterwards.
    for (; items && *items; ++items) items_.emplace_back(*items);
    std::string all;
    for (const std::string& item : items_) all += (all.empty() ? "" : "|") + item;
    record("setItems(%s)", all.c_str());
    // An index that still fits is kept even if another text now stands there; going from 3 items
    // to 2 moves index 2 to 0. The controller is not told.
    if (int_ >= int32_t(items_.size())) int_ = 0;
    return ResultOk;
}

tresult HostParameter::setDefaultValue(double value) {
    record("setDefaultValue(%g)", value);
    // Only remembered for defaultValue(); the current value stays as it is.
    default_ = value;
    return ResultOk;
}

tresult HostParameter::setParameterFlags(int32_t first, int32_t second) {
    record("setParameterFlags(%d, %d)", first, second);
    return ResultOk;
}

tresult HostParameter::setDecimals(int32_t decimals) {
    record("setDecimals(%d)", decimals);
    // Affects the text form only: with 2 decimals 0.126 reads "0.13", while getFloat still gives
    // the stored number. A negative count brings back the shortest form.
    decimals_ = decimals;
    return ResultOk;
}

}  // namespace host
