/*
 * Drives the preset slots of the test effect by sending it key presses and reading the level back
 * from its parameter table. A press first stores the current program into the slot being left,
 * then loads the chosen slot if something is stored there. The order of presses and level changes
 * within a test therefore decides what each slot holds. The last test talks to a control directly,
 * on an effect with no program storage and on no effect.
 */
#include "pluginlib/CPresetControl.h"

#include <gtest/gtest.h>

#include "TestEffect.h"

namespace {

using namespace test_effect;

HyxKeyCode key(uint8_t virtualKey, uint8_t modifier) { return HyxKeyCode{0, virtualKey, modifier, {}}; }

class CPresetControlTest : public testing::Test {
protected:
    // Preset keys are switched on before initialize, because initialize is what makes the control.
    void SetUp() override {
        effect = std::make_unique<TestEffect>(nullptr, false);
        effect->setPresetKeys(true);
        effect->initialize();  // makes the control and stores the default into slot 4
        table = effect->getOpcodes();
    }
    int press(uint8_t virtualKey, uint8_t modifier = 8) {
        HyxKeyCode k = key(virtualKey, modifier);
        return effect->onKeyDown(k);
    }
    std::unique_ptr<TestEffect> effect;
    COpcodesBasis* table = nullptr;
};

TEST_F(CPresetControlTest, SwitchingStoresTheSlotLeftAndRecallsTheOneChosen) {
    effect->setParameter(kLevel, -20);
    EXPECT_EQ(press(40), 1);  // stores into slot 0, loads slot 0: the same program
    EXPECT_EQ(table->showParamValue(kLevel), -20.0f);
    effect->setParameter(kLevel, -30);
    // Slot 1 only receives a program when it is left, as the next press of 40 does with -40.
    EXPECT_EQ(press(41), 1);  // stores -30 into slot 0; slot 1 is empty, so the program stays
    EXPECT_EQ(table->showParamValue(kLevel), -30.0f);
    effect->setParameter(kLevel, -40);
    EXPECT_EQ(press(40), 1);  // stores -40 into slot 1, recalls slot 0
    EXPECT_EQ(table->showParamValue(kLevel), -30.0f);
    EXPECT_EQ(press(41), 1);
    EXPECT_EQ(table->showParamValue(kLevel), -40.0f);
}

TEST_F(CPresetControlTest, SlotFourKeepsTheProgramAsItWasAtCreation) {
    effect->setParameter(kLevel, -50);
    EXPECT_EQ(press(44), 1);
    EXPECT_EQ(table->showParamValue(kLevel), -6.0f);
    effect->setParameter(kLevel, -55);
    EXPECT_EQ(press(40), 1);  // leaving slot 4 does not overwrite it
    EXPECT_EQ(press(44), 1);
    EXPECT_EQ(table->showParamValue(kLevel), -6.0f);
}

TEST_F(CPresetControlTest, OtherKeysAreNotTaken) {
    // The modifier must be exactly 8: 9 and 0 are refused, and so are the keys on either side of
    // 40 to 44.
    for (auto [virtualKey, modifier] : {std::pair<uint8_t, uint8_t>{40, 9}, {45, 8}, {39, 8}, {40, 0}}) {
        EXPECT_EQ(press(virtualKey, modifier), 0) << int(virtualKey) << " " << int(modifier);
    }
    TestEffect plain(nullptr, false);  // preset keys off
    plain.initialize();
    HyxKeyCode k = key(40, 8);
    EXPECT_EQ(plain.onKeyDown(k), 0);
}

TEST(CPresetControlWithoutChunks, NeverStoresOrLoads) {
    TestEffect noPrograms(nullptr, false);  // before initialize: no program storage, chunk size 0
    CPresetControl control(&noPrograms);
    control.storeDefaultPreset();
    control.storePreset(0);
    EXPECT_FALSE(control.isStored(0));
    EXPECT_FALSE(control.isStored(4));
    HyxKeyCode k = key(41, 8);
    // The key is taken and the slot moves to 1 even though nothing could be stored or loaded.
    EXPECT_EQ(control.checkKeys(k), 1);
    EXPECT_EQ(control.getCurrentSlot(), 1);
    CPresetControl orphan(nullptr);
    orphan.storePreset(0);
    EXPECT_FALSE(orphan.isStored(0));
}

}  // namespace
