/*
 * Builds host parameters and moves their values in bulk. An add method has the creator make the
 * object, sets its value through the base interface, reaches defaults and formats through optional
 * interfaces, connects it, and finally files it in the list, whose entry takes over the creation
 * reference. Lookups, loading and saving all work from that list, so a parameter takes part in
 * them only once it has been kept.
 */
#include "codec/base/pvalue_container.h"

#include "codec/base/interface_ids.h"

#include <memory>
#include <vector>

namespace Korvandel {

namespace {

// Hands `use` the interface `iid` of `object` when it has one, and drops that reference afterwards. A step
// whose interface the parameter lacks is skipped.
template <class Interface, class Use>
void withInterface(FUnknown* object, const TUID& iid, Use&& use) {
    // The variable in the condition holds the reference while `use` runs; code that wants the
    // pointer for longer must add a reference of its own.
    if (const Ref<Interface> part = findRef<Interface>(object, iid)) use(part.get());
}

void setDefaults(IHostParameter* parameter, bool withValue, double value, int32_t flags) {
    // Defaults travel as double, so an integer's initial 5 arrives as 5.0. List and string
    // parameters pass false for `withValue` and get only their flags.
    withInterface<IHostParameterDefault>(parameter, iid::IHostParameterDefault, [&](IHostParameterDefault* d) {
        if (withValue) d->setDefaultValue(value);
        d->setParameterFlags(1, flags);
    });
}

// Calls `visit` with each entry in list order.
template <class Visit>
void forEachEntry(PValueList& list, Visit&& visit) {
    // The iterator is owned here, so stopping early frees it too. `visit` answers false to stop;
    // next() yields the address of the stored pointer, hence the dereference.
    std::unique_ptr<CmTIterator<PValueEntry*>> it(list.newIterator());
    while (!it->isDone())
        if (!visit(*it->next())) return;
}

}  // namespace

// The creator is shared, adding a reference that the Ref drops later; the controller is stored
// without one, as it must outlive the container anyway.
PValueContainer::PValueContainer(IHostCreator* creator, IPlugController* controller)
    : creator_(Ref<IHostCreator>::share(creator)), controller_(controller), list_(new PValueList) {}

// Deleting the list disposes of its entries. Members are destroyed only after this body, so the
// creator is still held while the parameters are released.
PValueContainer::~PValueContainer() { delete list_; }

IHostParameter* PValueContainer::create(const TUID& kind) {
    if (!creator_) return nullptr;
    // Success is judged by this pointer alone: it starts null, so a host that leaves it untouched
    // yields null. The cast below makes no adjustment, so the host must store an IHostParameter
    // pointer.
    void* made = nullptr;
    creator_->createObject(kind, &made);
    return static_cast<IHostParameter*>(made);
}

void PValueContainer::connect(IHostParameter* parameter, int32_t id) {
    // The id is not stored in the entry. Without a controller it goes nowhere, and findById
    // depends on what the parameter itself answers from getId.
    if (controller_) parameter->connect(controller_, id);
}

IHostParameter* PValueContainer::keep(IHostParameter* parameter, const char* name) {
    // Ref's constructor adopts without adding, so from here the entry owns the reference and the
    // caller must not drop it. Names are not checked for duplicates.
    list_->add(new PValueEntry{Ref<IHostParameter>(parameter), String(name)});
    return parameter;
}

IHostParameter* PValueContainer::addListParameter(int32_t id, const char* name, const char* const* items,
                                                  const char* initial, int32_t flags) {
    IHostParameter* p = create(cid::HostListParameter);
    if (!p) return nullptr;
    if (items)
        withInterface<IHostParameterItems>(p, iid::IHostParameterItems,
                                           [&](IHostParameterItems* list) { list->setItems(items); });
    // An explicit `initial` wins. Otherwise items {"A", "B"} show "A", and an empty array has its
    // terminating null as items[0], so no text is set.
    if (const char* shown = initial ? initial : items ? items[0] : nullptr) p->setString(shown, 0);
    connect(p, id);
    setDefaults(p, false, 0.0, flags);
    return keep(p, name);
}

IHostParameter* PValueContainer::addToggleParameter(int32_t id, const char* name, int32_t initial, int32_t flags) {
    IHostParameter* p = create(cid::HostToggleParameter);
    if (!p) return nullptr;
    p->setInt(initial, 0);
    // The default is reduced to 0 or 1 while the value is passed as given: an `initial` of 3 calls
    // setInt(3) but sets the default 1.0.
    setDefaults(p, true, initial ? 1.0 : 0.0, flags);
    connect(p, id);
    return keep(p, name);
}

IHostParameter* PValueContainer::addIntegerParameter(int32_t id, const char* name, int32_t minimum, int32_t maximum,
                                                     int32_t initial, int32_t flags) {
    IHostParameter* p = create(cid::HostIntegerParameter);
    if (!p) return nullptr;
    // The limits go in before the value, so the parameter already has its range when `initial`
    // reaches it.
    p->setIntMin(minimum);
    p->setIntMax(maximum);
    p->setInt(initial, 0);
    setDefaults(p, true, initial, flags);
    connect(p, id);
    return keep(p, name);
}

IHostParameter* PValueContainer::addFloatParameter(int32_t id, const char* name, float minimum, float maximum,
                                                   float initial, int32_t decimals, int32_t flags) {
    IHostParameter* p = create(cid::HostFloatParameter);
    if (!p) return nullptr;
    p->setFloatMin(minimum);
    p->setFloatMax(maximum);
    p->setFloat(initial, 0);
    // 0 is a real setting and is passed on; only negative numbers skip the format step.
    if (decimals >= 0)
        withInterface<IHostParameterFormat>(p, iid::IHostParameterFormat,
                                            [&](IHostParameterFormat* format) { format->setDecimals(decimals); });
    setDefaults(p, true, initial, flags);
    connect(p, id);
    return keep(p, name);
}

IHostParameter* PValueContainer::addStringParameter(int32_t id, const char* name, const char* initial, int32_t flags) {
    IHostParameter* p = create(cid::HostStringParameter);
    if (!p) return nullptr;
    p->setString(initial, 0);
    connect(p, id);
    setDefaults(p, false, 0.0, flags);
    return keep(p, name);
}

tresult PValueContainer::addParameter(IHostParameter* parameter, int32_t id, const char* name) {
    // A refused call takes over no reference and leaves the list as it was.
    if (!parameter) return ResultInvalidArgument;
    connect(parameter, id);
    keep(parameter, name);
    return ResultOk;
}

tresult PValueContainer::addParameterUnconnected(IHostParameter* parameter, const char* name) {
    if (!parameter) return ResultInvalidArgument;
    keep(parameter, name);
    return ResultOk;
}

IHostParameter* PValueContainer::findById(int32_t id) {
    IHostParameter* found = nullptr;
    // Answering !found ends the walk at the first match, so with duplicate ids the parameter added
    // earliest wins.
    forEachEntry(*list_, [&](PValueEntry* e) {
        if (e->parameter && e->parameter->getId() == id) found = e->parameter.get();
        return !found;
    });
    return found;
}

IHostParameter* PValueContainer::findByName(const char* name) {
    IHostParameter* found = nullptr;
    forEachEntry(*list_, [&](PValueEntry* e) {
        // A compare result of 0 means equal. Among duplicate names the earliest entry wins here as
        // well.
        if (e->name.compare(name, CompareDefault) == 0) found = e->parameter.get();
        return !found;
    });
    return found;
}

IHostParameter* PValueContainer::parameterAt(int32_t index) {
    PValueEntry* entry = *list_->at(index);
    return entry ? entry->parameter.get() : nullptr;
}

int32_t PValueContainer::parameterCount() const { return list_->count(); }

int32_t PValueContainer::parameterNameAt(int32_t index, char* buffer, int32_t capacity) {
    PValueEntry* entry = *list_->at(index);
    if (!entry || !buffer || capacity < 1) return 0;
    copyTerminated(buffer, size_t(capacity), entry->name.text());
    return 1;
}

void PValueContainer::disposeAll() { list_->disposeAll(); }

template <class Copy>
int32_t PValueContainer::copyValues(IHostValueList* given, Copy&& copy) {
    // Sharing adds a reference to the caller's list, while a list made below is adopted. Either
    // way `values` drops exactly one reference on return, leaving the caller's own intact.
    Ref<IHostValueList> values = Ref<IHostValueList>::share(given);
    if (!values && creator_) {
        void* made = nullptr;
        creator_->createObject(iid::IHostValueList, &made);
        values.reset(static_cast<IHostValueList*>(made));
    }
    if (!values) return 0;
    forEachEntry(*list_, [&](PValueEntry* e) {
        if (e->parameter) copy(*values, e->parameter.get(), e->name.text());
        // Always true, so one entry without a value does not end the copy. The final 1 reports
        // that a list was available, not that each value was found.
        return true;
    });
    return 1;
}

int32_t PValueContainer::loadValues(uint32_t group, int32_t flags, IHostValueList* given) {
    return copyValues(given, [&](IHostValueList& values, IHostParameter* p, const char* name) {
        switch (p->valueType()) {
            case IHostParameter::Integer:
            case IHostParameter::OnOff:
                // The setter runs only when the list has the name, so the 0 in `v` never reaches
                // the parameter as a substitute.
                if (int32_t v = 0; values.getInt(group, name, &v)) p->setInt(v, flags);
                break;
            case IHostParameter::Floating:
                if (double v = 0; values.getFloat(group, name, &v)) p->setFloat(float(v), flags);
                break;
            case IHostParameter::Text:
                if (const char* text = values.getString(group, name)) p->setString(text, flags);
                break;
            default: break;
        }
    });
}

int32_t PValueContainer::saveValues(uint32_t group, IHostValueList* given) {
    return copyValues(given, [&](IHostValueList& values, IHostParameter* p, const char* name) {
        switch (p->valueType()) {
            case IHostParameter::Integer:
            case IHostParameter::OnOff: values.setInt(group, name, p->getInt()); break;
            case IHostParameter::Floating: values.setFloat(group, name, p->getFloat()); break;
            case IHostParameter::Text: {
                int32_t size = 0;
                // The first call passes no buffer and only asks for the size, which has to count
                // the terminator: "abc" needs 4, and the last of those bytes is overwritten with 0
                // below.
                p->getString(nullptr, &size);
                // An empty answer is handled here because text.back() needs at least one element.
                if (size < 1) {
                    values.setString(group, name, "");
                    break;
                }
                std::vector<char> text(size_t(size), '\0');
                p->getString(text.data(), &size);
                text.back() = '\0';  // whatever the host wrote, the list reads a terminated text
                values.setString(group, name, text.data());
                break;
            }
            default: break;
        }
    });
}

}  // namespace Korvandel
