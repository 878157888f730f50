#pragma once
// The production test's steps and the cells of its port test, shared by the screen and by what reports to it.

// The running step; 0 only before the test is started.
enum _en_factory_step {
    FACTORY_STEP_NONE = 0,
    FACTORY_STEP_SELF_TEST = 1,
    FACTORY_STEP_KEY_TEST = 2,
    FACTORY_STEP_PORT_TEST = 3,
};

// The state of one cell.
typedef enum _en_item_state {
    ITEM_UNTESTED = 0,
    ITEM_PASSED = 1,
    ITEM_FAILED = 2,
} en_item_state;

// A cell of the port test: the five inputs, the ten Ethernet outputs, the two optical ports, USB, Ethernet and
// the genlock input.
typedef enum _en_inout_test_index {
    INOUT_HDMI1 = 0,
    INOUT_HDMI2 = 1,
    INOUT_DVI1 = 2,
    INOUT_DVI2 = 3,
    INOUT_SDI = 4,
    INOUT_NET1 = 5,  // to INOUT_NET1 + 9: the Ethernet outputs 1 to 10
    INOUT_OPT1 = 15,
    INOUT_OPT2 = 16,
    INOUT_USB = 17,
    INOUT_ETHERNET = 18,
    INOUT_GENLOCK = 19,
    INOUT_COUNT = 20,
} en_inout_test_index;
