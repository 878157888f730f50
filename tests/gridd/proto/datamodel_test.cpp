/*
 * Checks how the data singletons start: the general record is loaded from flash, fields out of
 * range are repaired, and the result is held in VR_State and written back. A test puts raw record
 * bytes and the scene-load bytes into flash, runs InitParaTableFromFlash and then looks at the
 * copy in memory and the copy in flash. The instance keeps its values after a load, so deleting it
 * before the next load stands for a restart. The last test looks at the singletons without any
 * load.
 */
#include "data_common.h"
#include "flashlayout.h"
#include "griddharness.h"
#include "zorv_netinfo.h"

#include <cstring>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

class DataModelLoad : public GriddHarness {
protected:
    GeneralVal_T stored()
    {
        const Bytes bytes = flash(zorv::kFlashGeneralRecord, sizeof(GeneralVal_T));
        // Copied rather than cast, so the byte buffer needs no alignment for the struct.
        GeneralVal_T v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
    void store(const GeneralVal_T& v)
    {
        Bytes bytes(sizeof v);
        std::memcpy(bytes.data(), &v, sizeof v);
        writeFlash(zorv::kFlashGeneralRecord, bytes);
    }
    // A plausible stored record.
    static GeneralVal_T sample()
    {
        // The values set here lie within the accepted ranges and away from what an erased record
        // loads, such as 120 against 50 for SourceEffectTime, so a field reset without cause
        // shows.
        GeneralVal_T v = DefaultGeneralRecord();
        v.SourceEffect = 1;
        v.SourceEffectTime = 120;
        v.IpAdr[0] = 192;
        v.IpAdr[1] = 168;
        v.IpAdr[2] = 0;
        v.IpAdr[3] = 42;
        v.SyncModeState = 1;
        v.SyncModeSel = 6;
        v.FtbTime = 150;
        v.SplicSwitch = 1;
        // Seven bytes are the six characters and the terminating zero.
        std::memcpy(v.SplicName, "hall A", 7);
        v.AudioOutputSelect = 2;
        v.AudioVolume = 80;
        v.VideoBypass = 1;
        return v;
    }
};

TEST_F(DataModelLoad, ErasedFlashLoadsDefaultsAndWritesTheRepairedRecordBack)
{
    Data_Global::getInstance()->InitParaTableFromFlash();
    const GeneralVal_T& v = Data_Global::getInstance()->VR_State;
    EXPECT_EQ(0, v.SourceEffect);
    EXPECT_EQ(50, int(v.SourceEffectTime));
    EXPECT_EQ(255, v.SceneNo); // an erased scene-load record means no scene loaded
    EXPECT_EQ(0, v.SyncModeState);
    EXPECT_EQ(3, v.SyncModeSel);
    EXPECT_EQ(NormalDisp, v.DispMode);
    EXPECT_EQ(5, v.TestPatten);
    EXPECT_EQ(0, int(v.FtbTime));
    EXPECT_EQ(0, v.AudioOutputSelect);
    EXPECT_EQ(50, v.AudioVolume);
    EXPECT_EQ(0, v.VideoBypass);
    EXPECT_EQ(1, v.FtbSupport);
    EXPECT_EQ(0, std::memcmp(&v, &Data_Global::getInstance()->VR_State, sizeof v));
    // Compares the whole record, so fields not listed above must also be equal in memory and in
    // flash.
    const GeneralVal_T back = stored();
    EXPECT_EQ(0, std::memcmp(&v, &back, sizeof v));
    EXPECT_EQ(255, Data_Preset::getInstance()->LoadScene.LoadPVW);
}

TEST_F(DataModelLoad, AStoredRecordSurvivesARestartByteForByte)
{
    GeneralVal_T v = sample();
    v.DispMode = NormalDisp; // the fields every start sets are stored as a start leaves them
    v.TestPatten = 5;
    v.TestBriValue = 3;
    v.TestSpaceValue = 5;
    v.TestSpdValue = 3;
    store(v);
    writeFlash(zorv::kFlashLoadSceneRecord, {3, 0});
    // A static address is taken from the network library at every start: it holds the record's.
    ASSERT_EQ(0, zorv_netinfo_write_defaults());
    // The sample sets no mask or gateway, so these match what its defaults hold; other values
    // would reach the record at the start and break the byte comparison.
    ASSERT_EQ(0, netinfo_set_curr_ip("192.168.0.42", "255.255.255.255", "255.255.255.255"));

    Data_Global::getInstance()->InitParaTableFromFlash();
    // The scene number comes from the scene-load bytes {3, 0}, not from the general record, so the
    // expected copy gets it after the load.
    v.SceneNo = 3;
    EXPECT_EQ(0, std::memcmp(&v, &Data_Global::getInstance()->VR_State, sizeof v));
    const GeneralVal_T first = stored();
    EXPECT_EQ(0, std::memcmp(&v, &first, sizeof v));

    // A second start over its own output changes nothing.
    Data_Global::deleteInstance();
    Data_Global::getInstance()->InitParaTableFromFlash();
    const GeneralVal_T second = stored();
    EXPECT_EQ(0, std::memcmp(&first, &second, sizeof first));
}

TEST_F(DataModelLoad, ValuesOutOfRangeAreRepaired)
{
    struct Case {
        const char* what;
        void (*set)(GeneralVal_T&, Bytes& load);
        void (*check)(const GeneralVal_T&);
    };
    // Several cases stand on either side of a limit: 200 is kept and 201 falls back to 50, 7 is
    // kept and 8 becomes 3. The lambdas capture nothing, which lets them convert to the plain
    // function pointers of Case.
    const Case cases[] = {
        {"SourceEffectTime 49", [](GeneralVal_T& v, Bytes&) { v.SourceEffectTime = 49; },
         [](const GeneralVal_T& v) { EXPECT_EQ(50, int(v.SourceEffectTime)); }},
        {"SourceEffectTime 200", [](GeneralVal_T& v, Bytes&) { v.SourceEffectTime = 200; },
         [](const GeneralVal_T& v) { EXPECT_EQ(200, int(v.SourceEffectTime)); }},
        {"SourceEffectTime 201", [](GeneralVal_T& v, Bytes&) { v.SourceEffectTime = 201; },
         [](const GeneralVal_T& v) { EXPECT_EQ(50, int(v.SourceEffectTime)); }},
        {"LoadPVW 11", [](GeneralVal_T&, Bytes& load) { load[0] = 11; },
         [](const GeneralVal_T& v) { EXPECT_EQ(0, v.SceneNo); }},
        {"LoadPVW 255", [](GeneralVal_T&, Bytes& load) { load[0] = 255; },
         [](const GeneralVal_T& v) { EXPECT_EQ(255, v.SceneNo); }},
        {"LoadPVW 10", [](GeneralVal_T&, Bytes& load) { load[0] = 10; },
         [](const GeneralVal_T& v) { EXPECT_EQ(10, v.SceneNo); }},
        {"SyncModeSel 8", [](GeneralVal_T& v, Bytes&) { v.SyncModeSel = 8; },
         [](const GeneralVal_T& v) { EXPECT_EQ(3, v.SyncModeSel); }},
        {"SyncModeSel 7", [](GeneralVal_T& v, Bytes&) { v.SyncModeSel = 7; },
         [](const GeneralVal_T& v) { EXPECT_EQ(7, v.SyncModeSel); }},
        {"Audio 0xF0", [](GeneralVal_T& v, Bytes&) { v.AudioOutputSelect = 0xF0; },
         [](const GeneralVal_T& v) { EXPECT_EQ(0xF0, v.AudioOutputSelect); }},
        {"Audio 5", [](GeneralVal_T& v, Bytes&) { v.AudioOutputSelect = 5; },
         [](const GeneralVal_T& v) { EXPECT_EQ(0, v.AudioOutputSelect); }},
        {"Volume 101", [](GeneralVal_T& v, Bytes&) { v.AudioVolume = 101; },
         [](const GeneralVal_T& v) { EXPECT_EQ(50, v.AudioVolume); }},
        {"FtbTime 201", [](GeneralVal_T& v, Bytes&) { v.FtbTime = 201; },
         [](const GeneralVal_T& v) { EXPECT_EQ(0, int(v.FtbTime)); }},
        {"DispMode 6", [](GeneralVal_T& v, Bytes&) { v.DispMode = 6; v.TestPatten = 9; },
         [](const GeneralVal_T& v) {
             // These two are set at every start, so this is a reset and not a range check: any
             // stored pattern, here 9, ends as 5.
             EXPECT_EQ(3, v.DispMode);
             EXPECT_EQ(5, v.TestPatten);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeneralVal_T v = sample();
        // Sample and scene-load bytes are made afresh, so no case inherits the change of the one
        // before.
        Bytes load {3, 0};
        c.set(v, load);
        store(v);
        writeFlash(zorv::kFlashLoadSceneRecord, load);
        Data_Global::deleteInstance();
        Data_Global::getInstance()->InitParaTableFromFlash();
        c.check(Data_Global::getInstance()->VR_State);
        // The repair must have reached flash too, or the bad value would be loaded again at the
        // next start.
        c.check(stored());
    }
}

TEST_F(DataModelLoad, SingletonsStartAsTheirRecordsSay)
{
    const Data_Global* g = Data_Global::getInstance();
    EXPECT_EQ(0, g->TestCustomSrcPos.x);
    EXPECT_EQ(1920, g->TestCustomSrcPos.width);
    EXPECT_EQ(1080, g->TestCustomSrcPos.height);
    // InitParaTableFromFlash is not called in this test, so these are the values before a load:
    // the pattern is still 255 here and becomes 5 only when the record is loaded.
    EXPECT_EQ(kPowerUpStart, g->fpga_load_finish.load());
    EXPECT_EQ(255, g->VR_State.TestPatten);
    EXPECT_EQ(50, g->VR_State.AudioVolume);
    EXPECT_EQ(255, int(g->VR_State.IpAdr[3]));
    EXPECT_EQ(2, Data_Layer::getInstance()->LayerMainLastGrpNo);
    EXPECT_EQ(0, Data_Layer::getInstance()->WindowParaReg.Win[2].Switch);
}

} // namespace
