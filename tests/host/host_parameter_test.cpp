// The host stand-in's parameters and its store of named values.
#include "codec/base/interface_ids.h"
#include "host/host_creator.h"
#include "host/host_parameter.h"
#include "host/host_value_list.h"
#include "test_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Korvandel;
using host::HostParameter;
using Kind = HostParameter::Kind;

namespace {

// Each test builds an object with new, drives it through its interface and ends by dropping the
// one reference it owns. dropReference returns the references left, so an expected 0 also proves
// that no call on the way kept one. The parameter tests get ready-made objects from make and read
// their text back through textOf. The last test reaches the same classes through the creator,
// where the value store is shared between callers while parameters are not.
const char* const kRates[] = {"32 kHz", "44.1 kHz", "48 kHz", nullptr};

// size goes in as the buffer's capacity. The check is an EXPECT because gtest's fatal ASSERT
// macros work only in functions that return void.
std::string textOf(IHostParameter* p) {
    char buffer[64];
    int32_t size = sizeof buffer;
    EXPECT_EQ(p->getString(buffer, &size), ResultOk);
    return buffer;
}

// The caller owns the single reference of the result. Toggle and Text need no set-up; the narrow
// ranges of the two number kinds let inputs such as 99 and 7 fall outside.
HostParameter* make(Kind kind) {
    auto* p = new HostParameter(kind);
    // No count is passed, so the nullptr that closes kRates is what marks the end of the items.
    if (kind == Kind::List) p->setItems(kRates);
    if (kind == Kind::Integer) {
        p->setIntMin(-5);
        p->setIntMax(5);
    }
    if (kind == Kind::Float) {
        p->setFloatMin(0);
        p->setFloatMax(2);
        p->setDecimals(2);
    }
    return p;
}

}  // namespace

// Each row starts from a new parameter, so a refused input must show the starting value: item 0,
// Off or zero. Numbers outside the range are accepted and clamped, but text that is not wholly a
// number, such as "3x", is refused. The float 1.5 reads as the integer 2, rounded and not cut, and
// is shown as "1.50" because make sets two decimals.
TEST(HostParameter, ReadsAndShowsItsKindsValues) {
    const struct {
        Kind kind;
        const char* input;
        tresult answer;
        int32_t asInt;
        const char* shown;
    } cases[] = {
        {Kind::List, "44.1 kHz", ResultOk, 1, "44.1 kHz"},
        {Kind::List, "96 kHz", ResultFalse, 0, "32 kHz"},  // not an item: the choice stays
        {Kind::Toggle, "On", ResultOk, 1, "On"},
        {Kind::Toggle, "0", ResultOk, 0, "Off"},
        {Kind::Toggle, "yes", ResultFalse, 0, "Off"},
        {Kind::Integer, "-3", ResultOk, -3, "-3"},
        {Kind::Integer, "99", ResultOk, 5, "5"},  // held to the range
        {Kind::Integer, "3x", ResultFalse, 0, "0"},
        {Kind::Float, "1.5", ResultOk, 2, "1.50"},
        {Kind::Float, "7", ResultOk, 2, "2.00"},
        {Kind::Float, "nan", ResultFalse, 0, "0.00"},
        {Kind::Text, "Main mix", ResultOk, 0, "Main mix"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        HostParameter* p = make(c.kind);
        EXPECT_EQ(p->setString(c.input, 0), c.answer);
        EXPECT_EQ(p->getInt(), c.asInt);
        EXPECT_EQ(textOf(p), c.shown);
        p->dropReference();
    }

    HostParameter* list = make(Kind::List);
    EXPECT_EQ(list->setInt(2, 0), ResultOk);
    // The three items have the indexes 0 to 2, so 3 is the first one outside. An index is refused,
    // not clamped as an Integer value is, and the earlier choice of 2 stays.
    EXPECT_EQ(list->setInt(3, 0), ResultInvalidArgument);
    EXPECT_EQ(textOf(list), "48 kHz");
    // The float form of a list is the index of its choice, not the number in the item's text.
    EXPECT_EQ(list->getFloat(), 2.0f);
    list->dropReference();
}

// A change reaches the controller only if the call carries the flag and the value is accepted. Of
// the four calls below, the first lacks the flag and the last is refused, which leaves two
// entries.
TEST(HostParameter, ReportsChangesOnlyWhenAsked) {
    TestController controller;
    HostParameter* p = make(Kind::Toggle);
    p->connect(&controller, 100);
    EXPECT_EQ(p->getId(), 100);
    EXPECT_EQ(p->controller(), &controller);
    p->setInt(1, 0);
    EXPECT_TRUE(controller.changes.empty());
    p->setInt(0, HostParameter::kNotifyController);
    p->setString("On", HostParameter::kNotifyController);
    p->setString("maybe", HostParameter::kNotifyController);  // refused: no change to report
    // Fatal, because the next check indexes the vector.
    ASSERT_EQ(controller.changes.size(), 2u);
    // The outer parentheses keep the commas of the pair from splitting the macro's arguments. The
    // entry holds the parameter and the id given to connect.
    EXPECT_EQ(controller.changes[0], (std::pair<IHostParameter*, int32_t>{p, 100}));
    // Neither connecting nor reporting a change took a reference to the parameter.
    EXPECT_EQ(p->dropReference(), 0u);
}

TEST(HostParameter, OffersTheInterfacesOfItsKind) {
    const struct {
        Kind kind;
        int32_t valueType;
        bool items;
        bool format;
    } cases[] = {
        {Kind::List, IHostParameter::Integer, true, false},     {Kind::Toggle, IHostParameter::OnOff, false, false},
        {Kind::Integer, IHostParameter::Integer, false, false}, {Kind::Float, IHostParameter::Floating, false, true},
        {Kind::Text, IHostParameter::Text, false, false},
    };
    for (const auto& c : cases) {
        // Built without make: the interfaces on offer depend on the kind alone, not on items or a
        // range having been set.
        auto* p = new HostParameter(c.kind);
        EXPECT_EQ(p->valueType(), c.valueType);
        void* out = nullptr;
        EXPECT_EQ(p->unknown()->findInterface(iid::IHostParameterDefault, &out), ResultOk);
        // A successful query adds a reference, which has to be dropped here or the count at the
        // end of the loop would not reach 0.
        static_cast<FUnknown*>(out)->dropReference();
        // A query that fails must set out to null. Otherwise out would still hold the pointer from
        // the query before, and the next line would drop it a second time.
        EXPECT_EQ(p->unknown()->findInterface(iid::IHostParameterItems, &out) == ResultOk, c.items);
        if (out) static_cast<FUnknown*>(out)->dropReference();
        EXPECT_EQ(p->unknown()->findInterface(iid::IHostParameterFormat, &out) == ResultOk, c.format);
        if (out) static_cast<FUnknown*>(out)->dropReference();
        EXPECT_EQ(p->dropReference(), 0u);
    }
}

TEST(HostParameter, TextCopiesStayInsideTheCallersBuffer) {
    auto* p = new HostParameter(Kind::Text);
    p->setString("AddWaveHeader", 0);
    int32_t size = 0;
    // A null buffer asks only for the space needed: 13 characters and the terminating zero make
    // 14.
    ASSERT_EQ(p->getString(nullptr, &size), ResultOk);
    EXPECT_EQ(size, 14);

    char buffer[8];
    // The filler makes a write past the stated size visible. With a size of 4, "Add" and its zero
    // take bytes 0 to 3, and byte 4 must still be '#'.
    std::memset(buffer, '#', sizeof buffer);
    size = 4;
    ASSERT_EQ(p->getString(buffer, &size), ResultOk);
    EXPECT_STREQ(buffer, "Add");
    EXPECT_EQ(buffer[4], '#');
    // With no room even for the terminating zero the call is refused, as it is without a size.
    size = 0;
    EXPECT_EQ(p->getString(buffer, &size), ResultInvalidArgument);
    EXPECT_EQ(p->getString(buffer, nullptr), ResultInvalidArgument);
    p->dropReference();
}

// A value is found only if group, name and stored kind all match. The number getters return 1 or 0
// for found or not, and getString returns null when there is no such text.
TEST(HostValueList, FindsValuesByGroupNameAndKind) {
    auto* values = new host::HostValueList;
    values->setInt(1, "AddWaveHeader", 1);
    values->setFloat(1, "Gain", 0.5);
    values->setString(1, "Title", "Main mix");
    int32_t i = 0;
    double d = 0;
    EXPECT_EQ(values->getInt(1, "AddWaveHeader", &i), 1);
    EXPECT_EQ(i, 1);
    EXPECT_EQ(values->getFloat(1, "AddWaveHeader", &d), 0);  // stored as an integer
    // The name exists in group 1 only.
    EXPECT_EQ(values->getInt(2, "AddWaveHeader", &i), 0);
    EXPECT_EQ(values->getFloat(1, "Gain", &d), 1);
    EXPECT_EQ(d, 0.5);
    EXPECT_STREQ(values->getString(1, "Title"), "Main mix");
    EXPECT_EQ(values->getString(1, "Gain"), nullptr);
    values->setString(1, "Title", "Other");  // replaces
    EXPECT_STREQ(values->getString(1, "Title"), "Other");
    // A null name is an error when storing but merely "not found" when reading.
    EXPECT_EQ(values->setInt(1, nullptr, 1), ResultInvalidArgument);
    EXPECT_EQ(values->getInt(1, nullptr, &i), 0);
    EXPECT_EQ(values->setString(1, "Title", nullptr), ResultInvalidArgument);
    // Three names were stored; the replaced title and the refused calls added nothing.
    EXPECT_EQ(values->size(), 3u);
    EXPECT_EQ(values->dropReference(), 0u);
}

TEST(HostCreator, MakesParametersAndOneValueStore) {
    auto* creator = new host::HostCreator;
    host::CallLog calls;
    // The log is handed over before the loop, so the parameters created there write to it.
    creator->recordParameterCalls(&calls);
    const struct {
        const FUID& cid;
        Kind kind;
    } kinds[] = {
        {cid::HostListParameter, Kind::List},       {cid::HostToggleParameter, Kind::Toggle},
        {cid::HostIntegerParameter, Kind::Integer}, {cid::HostFloatParameter, Kind::Float},
        {cid::HostStringParameter, Kind::Text},
    };
    for (const auto& k : kinds) {
        void* out = nullptr;
        ASSERT_EQ(creator->createObject(k.cid, &out), ResultOk);
        auto* p = static_cast<IHostParameter*>(out);
        // The pointer goes back to the interface type before it goes down to the class. A direct
        // cast from void* to the class could not adjust the address if the interface were not at
        // its start.
        EXPECT_EQ(static_cast<HostParameter*>(p)->kind(), k.kind);
        // The one recorded call on each parameter; five kinds give the five entries checked below.
        p->getId();
        EXPECT_EQ(p->dropReference(), 0u);
    }
    EXPECT_EQ(calls.size(), 5u);  // each recorded into the log

    // One store for every caller, alive as long as the creator or a caller holds it.
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(creator->createObject(iid::IHostValueList, &first), ResultOk);
    ASSERT_EQ(creator->createObject(iid::IHostValueList, &second), ResultOk);
    EXPECT_EQ(first, second);
    static_cast<IHostValueList*>(first)->setInt(0, "x", 1);
    // The creator and the two callers hold three references, so dropping one leaves 2. When the
    // creator goes as well, first holds the last one, and the value set above can still be read.
    EXPECT_EQ(static_cast<IHostValueList*>(second)->dropReference(), 2u);
    EXPECT_EQ(creator->dropReference(), 0u);
    int32_t x = 0;
    EXPECT_EQ(static_cast<IHostValueList*>(first)->getInt(0, "x", &x), 1);
    EXPECT_EQ(static_cast<IHostValueList*>(first)->dropReference(), 0u);
}
