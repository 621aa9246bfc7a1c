// The parameter container against the host stand-in's parameters: what it calls on each kind and in which
// order, its lookups, the value copies to and from a host list, and the references it holds.
#include "codec/base/fobject.h"
#include "codec/base/interface_ids.h"
#include "codec/base/pvalue_container.h"
#include "host/host_creator.h"
#include "host/host_value_list.h"
#include "tests/host/test_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Korvandel;

namespace {

// The null entry ends the list, since no length is passed. Positions matter below: a list
// parameter stores its choice as an index, so "48 kHz" is 2.
const char* const kRates[] = {"32 kHz", "44.1 kHz", "48 kHz", nullptr};

// Reads the count through a matched add and drop, which leaves it as it was. The object must be
// alive, held by at least one reference.
uint32_t countOf(FUnknown* object) {
    object->addReference();
    return object->dropReference();
}

class PValueContainerTest : public ::testing::Test {
protected:
    // Parameters made by this creator write their setter calls into the log, which therefore has
    // to outlive them.
    PValueContainerTest() { creator->recordParameterCalls(&calls); }
    // Runs after the containers local to a test are gone, so a count above zero means one of them
    // kept its reference. The creator is dropped before the log and the controller are destroyed.
    ~PValueContainerTest() override { EXPECT_EQ(creator->dropReference(), 0u); }

    host::HostCreator* creator = new host::HostCreator;
    host::CallLog calls;
    TestController controller;
};

}  // namespace

TEST_F(PValueContainerTest, CallsEachKindInItsOrder) {
    using Add = std::function<IHostParameter*(PValueContainer&)>;
    // The order differs by kind: lists and strings connect before their flags are set, while
    // toggles, integers and floats connect last. A list without initial text shows its first item.
    // A toggle passes its value on unchanged but reduces the default to 0 or 1, so 5 gives
    // setInt(5) and setDefaultValue(1). Decimals of -1 skip setDecimals.
    const struct {
        const char* kind;
        bool connected;
        Add add;
        std::vector<std::string> calls;
    } cases[] = {
        {"list, first item shown",
         true,
         [](PValueContainer& c) { return c.addListParameter(101, "SampleRate", kRates, nullptr, 0); },
         {"setItems(32 kHz|44.1 kHz|48 kHz)", "setString(32 kHz, 0)", "connect(101)", "setParameterFlags(1, 0)"}},
        {"list, initial text",
         true,
         [](PValueContainer& c) { return c.addListParameter(101, "SampleRate", kRates, "48 kHz", 6); },
         {"setItems(32 kHz|44.1 kHz|48 kHz)", "setString(48 kHz, 0)", "connect(101)", "setParameterFlags(1, 6)"}},
        {"list without items or text",
         true,
         [](PValueContainer& c) { return c.addListParameter(101, "Empty", nullptr, nullptr, 0); },
         {"connect(101)", "setParameterFlags(1, 0)"}},
        {"toggle off",
         true,
         [](PValueContainer& c) { return c.addToggleParameter(100, "AddWaveHeader", 0, 0); },
         {"setInt(0, 0)", "setDefaultValue(0)", "setParameterFlags(1, 0)", "connect(100)"}},
        {"toggle on",
         true,
         [](PValueContainer& c) { return c.addToggleParameter(100, "AddWaveHeader", 5, 3); },
         {"setInt(5, 0)", "setDefaultValue(1)", "setParameterFlags(1, 3)", "connect(100)"}},
        {"integer",
         true,
         [](PValueContainer& c) { return c.addIntegerParameter(102, "Count", -3, 9, 4, 2); },
         {"setIntMin(-3)", "setIntMax(9)", "setInt(4, 0)", "setDefaultValue(4)", "setParameterFlags(1, 2)",
          "connect(102)"}},
        {"float with decimals",
         true,
         [](PValueContainer& c) { return c.addFloatParameter(103, "Gain", 0.0f, 1.0f, 0.25f, 2, 0); },
         {"setFloatMin(0)", "setFloatMax(1)", "setFloat(0.25, 0)", "setDecimals(2)", "setDefaultValue(0.25)",
          "setParameterFlags(1, 0)", "connect(103)"}},
        {"float, host's format",
         true,
         [](PValueContainer& c) { return c.addFloatParameter(103, "Gain", -1.0f, 1.0f, 0.5f, -1, 0); },
         {"setFloatMin(-1)", "setFloatMax(1)", "setFloat(0.5, 0)", "setDefaultValue(0.5)", "setParameterFlags(1, 0)",
          "connect(103)"}},
        {"string",
         true,
         [](PValueContainer& c) { return c.addStringParameter(104, "Title", "abc", 0); },
         {"setString(abc, 0)", "connect(104)", "setParameterFlags(1, 0)"}},
        {"toggle without a controller",
         false,
         [](PValueContainer& c) { return c.addToggleParameter(100, "AddWaveHeader", 1, 0); },
         {"setInt(1, 0)", "setDefaultValue(1)", "setParameterFlags(1, 0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The log belongs to the fixture and would otherwise still hold the previous row's calls.
        calls.clear();
        // A fresh container per row makes the new parameter the only one, at index 0. Without a
        // controller the connect step is left out.
        PValueContainer container(creator, c.connected ? &controller : nullptr);
        IHostParameter* p = c.add(container);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(countOf(p), 1u);  // only the container's: every interface asked for was given back
        EXPECT_EQ(container.parameterCount(), 1);
        EXPECT_EQ(container.parameterAt(0), p);
    }
    EXPECT_TRUE(controller.changes.empty());  // the module's own setup reports nothing
}

TEST_F(PValueContainerTest, FindsByIdAndByName) {
    PValueContainer container(creator, &controller);
    IHostParameter* wave = container.addToggleParameter(100, "AddWaveHeader", 0, 0);
    IHostParameter* rate = container.addListParameter(101, "SampleRate", kRates, nullptr, 0);
    ASSERT_TRUE(wave && rate);

    EXPECT_EQ(container.findById(101), rate);
    EXPECT_EQ(container.findById(100), wave);
    EXPECT_EQ(container.findById(7), nullptr);
    EXPECT_EQ(container.findByName("SampleRate"), rate);
    EXPECT_EQ(container.findByName("Missing"), nullptr);
    EXPECT_EQ(container.findByName(nullptr), nullptr);
    // Two parameters give the valid indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(container.parameterAt(2), nullptr);
    EXPECT_EQ(container.parameterAt(-1), nullptr);

    // Names compare in the module-wide default mode, which is case-sensitive unless changed.
    EXPECT_EQ(container.findByName("samplerate"), nullptr);
    // Changes the default for the whole module, so it must be set back before the test ends.
    String::setCaseSensitiveDefault(false);
    EXPECT_EQ(container.findByName("samplerate"), rate);
    String::setCaseSensitiveDefault(true);
    EXPECT_EQ(countOf(rate), 1u);  // lookups lend, they add nothing
}

TEST_F(PValueContainerTest, NameCopiesStayInsideTheCallersBuffer) {
    PValueContainer container(creator, &controller);
    container.addToggleParameter(100, "AddWaveHeader", 0, 0);
    container.addStringParameter(104, nullptr, "", 0);

    // The capacity includes the terminator: "AddWaveHeader" has 13 characters and fits in 14, 4
    // leaves "Add", and 1 leaves just the terminator. A capacity of 0 or an index out of range is
    // refused.
    const struct {
        int32_t index;
        int32_t capacity;
        int32_t answer;
        const char* text;  // for answer 1
    } cases[] = {
        {0, 32, 1, "AddWaveHeader"},
        {0, 14, 1, "AddWaveHeader"},
        {0, 4, 1, "Add"},
        {0, 1, 1, ""},
        {1, 8, 1, ""},  // a null name reads as an empty text
        {0, 0, 0, nullptr},
        {2, 32, 0, nullptr},
        {-1, 32, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "/" << c.capacity);
        char buffer[40];
        // The filler marks bytes that were not written.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(container.parameterNameAt(c.index, buffer, c.capacity), c.answer);
        if (c.text) {
            EXPECT_STREQ(buffer, c.text);
        }
        // On success the bytes from the capacity onward must be untouched, which is 36 of 40 for a
        // capacity of 4. After a refusal the whole buffer must be.
        const int32_t untouchedFrom = c.answer ? c.capacity : 0;
        EXPECT_EQ(std::count(buffer + untouchedFrom, buffer + sizeof buffer, '#'), 40 - untouchedFrom);
    }
}

TEST_F(PValueContainerTest, SavesAndLoadsEveryValueType) {
    PValueContainer container(creator, &controller);
    IHostParameter* wave = container.addToggleParameter(100, "AddWaveHeader", 1, 0);
    IHostParameter* rate = container.addListParameter(101, "SampleRate", kRates, "48 kHz", 0);
    IHostParameter* gain = container.addFloatParameter(103, "Gain", 0.0f, 1.0f, 0.25f, 2, 0);
    IHostParameter* title = container.addStringParameter(104, "Title", "Main mix", 0);
    IHostParameter* empty = container.addStringParameter(105, "Note", "", 0);

    auto* values = new host::HostValueList;
    // The first argument is the group the values are filed under; the lookup in group 8 below
    // finds nothing.
    ASSERT_EQ(container.saveValues(7, values), 1);
    int32_t i = 0;
    double d = 0;
    EXPECT_TRUE(values->getInt(7, "AddWaveHeader", &i) && i == 1);
    EXPECT_TRUE(values->getInt(7, "SampleRate", &i) && i == 2);
    // 0.25 is exact in binary, so the value survives the step from float to double and can be
    // compared with ==.
    EXPECT_TRUE(values->getFloat(7, "Gain", &d) && d == 0.25);
    EXPECT_STREQ(values->getString(7, "Title"), "Main mix");
    EXPECT_STREQ(values->getString(7, "Note"), "");        // a text of size 0 is stored as an empty text
    EXPECT_EQ(values->getInt(8, "AddWaveHeader", &i), 0);  // groups stay apart

    // The stored parameters are moved away from their saved values, so a load that did nothing
    // could not pass. The note goes the other way: its entry in the list changes, and the load
    // must bring it into the parameter.
    wave->setInt(0, 0);
    rate->setInt(0, 0);
    gain->setFloat(1.0f, 0);
    title->setString("Other", 0);
    values->setString(7, "Note", "kept");
    // The flag is handed on to the setters, which then report to the controller. The direct calls
    // above passed 0 and must not appear among the changes.
    ASSERT_EQ(container.loadValues(7, host::HostParameter::kNotifyController, values), 1);
    EXPECT_EQ(wave->getInt(), 1);
    EXPECT_EQ(rate->getInt(), 2);
    EXPECT_EQ(gain->getFloat(), 0.25f);
    char text[16];
    int32_t size = sizeof text;
    title->getString(text, &size);
    EXPECT_STREQ(text, "Main mix");
    // The size is passed by pointer and can come back changed, so it is set again before the next
    // read.
    size = sizeof text;
    empty->getString(text, &size);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(controller.changedIds(),
              (std::vector<int32_t>{100, 101, 103, 104, 105}));  // the flag reached the setters

    // Names the list lacks leave their parameters as they are.
    ASSERT_EQ(container.loadValues(9, 0, values), 1);
    EXPECT_EQ(rate->getInt(), 2);
    EXPECT_EQ(countOf(values->unknown()), 1u);  // the reference taken for the call was given back
    values->dropReference();
}

TEST_F(PValueContainerTest, WithoutAListUsesTheHostsOwn) {
    PValueContainer container(creator, &controller);
    IHostParameter* rate = container.addListParameter(101, "SampleRate", kRates, "44.1 kHz", 0);
    // With no list given, both calls reach one kept by the host through the creator. It has to be
    // the same list both times, or index 1 for "44.1 kHz" would not come back.
    ASSERT_EQ(container.saveValues(1, nullptr), 1);
    rate->setInt(0, 0);
    ASSERT_EQ(container.loadValues(1, 0, nullptr), 1);
    EXPECT_EQ(rate->getInt(), 1);

    // Without a creator there is no host to ask for a list, so both calls answer 0.
    PValueContainer alone(nullptr, nullptr);
    EXPECT_EQ(alone.saveValues(1, nullptr), 0);
    EXPECT_EQ(alone.loadValues(1, 0, nullptr), 0);
}

TEST_F(PValueContainerTest, HoldsOneReferenceOnEachParameterAndOnTheCreator) {
    // Taken as a baseline, so the checks below measure what the container adds and returns,
    // whatever else holds the creator.
    const uint32_t creatorBefore = countOf(creator->unknown());
    auto* container = new PValueContainer(creator, &controller);
    EXPECT_EQ(countOf(creator->unknown()), creatorBefore + 1);

    std::vector<IHostParameter*> kept = {
        container->addListParameter(101, "SampleRate", kRates, nullptr, 0),
        container->addToggleParameter(100, "AddWaveHeader", 0, 0),
        container->addIntegerParameter(102, "Count", 0, 9, 1, 0),
        container->addFloatParameter(103, "Gain", 0, 1, 0, 1, 0),
        container->addStringParameter(104, "Title", "t", 0),
    };
    void* made = nullptr;
    // createObject returns the object with a reference, which addParameter takes over instead of
    // adding its own. Dropping it here as well would take away the container's.
    creator->createObject(cid::HostToggleParameter, &made);
    auto* adopted = static_cast<IHostParameter*>(made);
    ASSERT_EQ(container->addParameter(adopted, 106, "Adopted"), ResultOk);  // takes over this reference
    EXPECT_EQ(adopted->getId(), 106);
    EXPECT_EQ(container->addParameter(nullptr, 107, "None"), ResultInvalidArgument);
    kept.push_back(adopted);
    EXPECT_EQ(container->parameterCount(), 6);

    for (IHostParameter* p : kept) {
        ASSERT_NE(p, nullptr);
        // The extra reference keeps the parameters alive beyond the container, so their counts can
        // still be read after the delete.
        EXPECT_EQ(p->addReference(), 2u);  // the container's and now ours
    }
    delete container;
    for (IHostParameter* p : kept) EXPECT_EQ(p->dropReference(), 0u);  // the container dropped its one
    EXPECT_EQ(countOf(creator->unknown()), creatorBefore);
}

TEST_F(PValueContainerTest, DisposeAllEmptiesTheList) {
    PValueContainer container(creator, &controller);
    IHostParameter* p = container.addToggleParameter(100, "AddWaveHeader", 0, 0);
    // Without this reference disposeAll would drop the last one and p could not be asked for its
    // count. Reaching 0 below shows that the container gave up exactly one.
    p->addReference();
    container.disposeAll();
    EXPECT_EQ(container.parameterCount(), 0);
    EXPECT_EQ(container.findById(100), nullptr);
    EXPECT_EQ(p->dropReference(), 0u);
}

// A creator that makes one kind of host parameter for every class, or nothing at all.
class OneKindCreator : public FObject, public IHostCreator {
public:
    // The log is borrowed, not owned, and must outlive the parameters that write to it.
    OneKindCreator(bool makes, host::CallLog* log) : makes_(makes), log_(log) {}
    KORVANDEL_FOBJECT_REFERENCES
    tresult findInterface(const TUID& iid, void** obj) override { return FObject::findInterface(iid, obj); }
    // The requested class is ignored, so a container asking for a list or a float gets a text
    // parameter. On failure the pointer is set to null as well as the error returned.
    tresult createObject(const TUID&, void** obj) override {
        *obj = makes_ ? (new host::HostParameter(host::HostParameter::Kind::Text, log_))->parameter() : nullptr;
        return makes_ ? ResultOk : ResultNoInterface;
    }

private:
    bool makes_;
    host::CallLog* log_;
};

TEST(PValueContainer, AddsNothingWithoutAParameterFromTheHost) {
    PValueContainer alone(nullptr, nullptr);
    EXPECT_EQ(alone.addToggleParameter(100, "AddWaveHeader", 0, 0), nullptr);
    EXPECT_EQ(alone.parameterCount(), 0);

    auto* creator = new OneKindCreator(false, nullptr);
    {
        // The inner scope ends the container first, so that its reference to the creator is back
        // before the final drop is checked.
        PValueContainer container(creator, nullptr);
        EXPECT_EQ(container.addListParameter(101, "SampleRate", kRates, nullptr, 0), nullptr);
        EXPECT_EQ(container.addStringParameter(104, "Title", "", 0), nullptr);
        EXPECT_EQ(container.parameterCount(), 0);
    }
    EXPECT_EQ(creator->dropReference(), 0u);
}

TEST(PValueContainer, SkipsTheStepsWhoseInterfaceTheParameterLacks) {
    host::CallLog calls;
    auto* creator = new OneKindCreator(true, &calls);  // text parameters: no items, no number format
    {
        PValueContainer container(creator, nullptr);
        ASSERT_NE(container.addListParameter(101, "SampleRate", kRates, nullptr, 0), nullptr);
        // Compared with a full list parameter, setItems is missing because the interface is, and
        // connect because there is no controller. The first item is still shown.
        EXPECT_EQ(calls, (host::CallLog{"setString(32 kHz, 0)", "setParameterFlags(1, 0)"}));
        calls.clear();
        ASSERT_NE(container.addFloatParameter(103, "Gain", 0, 1, 0.5f, 2, 0), nullptr);
        // Two decimals are requested, yet setDecimals is skipped for want of its interface and the
        // remaining steps keep their order.
        EXPECT_EQ(calls, (host::CallLog{"setFloatMin(0)", "setFloatMax(1)", "setFloat(0.5, 0)", "setDefaultValue(0.5)",
                                        "setParameterFlags(1, 0)"}));
    }
    EXPECT_EQ(creator->dropReference(), 0u);
}
