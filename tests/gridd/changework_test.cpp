// The work the change queue counts for a change against the waits its handler really makes: each case runs one
// change through the change table with the handlers' waits recorded instead of slept, on the road the case sets up.
// The count never falls short of the waits, and on the roads it tells apart it is the waits and the handler's own
// share, nothing more.

#include "changework.h"
#include "data_basic.h"
#include "data_common.h"
#include "modellock.h"
#include "windows_fixture.h"

#include <functional>
#include <mutex>
#include <numeric>
#include <vector>

using namespace ZORV_VNTC;
using namespace zorv::test;

namespace {

class WaitsFixture : public WindowsFixture {
protected:
    void SetUp() override
    {
        WindowsFixture::SetUp();
        // The start-up's load of the working scene has run: later loads are reloads.
        Data_Basic::SetSleepForTest([this](unsigned ms) { record(ms); });
        {
            ModelGuard model;
            layer()->UpLoadPVWScene();
        }
        runChanges(); // what the fixture and the load queued
    }
    void TearDown() override
    {
        Data_Basic::SetSleepForTest(nullptr);
        WindowsFixture::TearDown();
    }

    void record(unsigned ms)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_waits.push_back(ms);
    }

    // Runs one change of `key` and gives what the queue counted for it and what its handler waited.
    void run(int32_t key, Bytes payload, unsigned& counted, unsigned& waited)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_waits.clear();
        }
        payload.resize(std::max(payload.size(), static_cast<size_t>(ChangeKeyRecordLength(key))), 0);
        auto* block = new MCUProcessDataBlock();
        block->ipcHeader.uiid = kPcTask;
        block->m_key = key;
        ASSERT_TRUE(block->setData(payload.data(), static_cast<int>(payload.size())));
        McuIProcessThread::instance()->addMessageToList(block);
        counted = static_cast<unsigned>(McuIProcessThread::instance()->QueuedWorkMs());
        runChanges();
        std::lock_guard<std::mutex> lock(m_mutex);
        waited = std::accumulate(m_waits.begin(), m_waits.end(), 0u);
    }

    std::mutex m_mutex;
    std::vector<unsigned> m_waits;
};

struct WorkCase {
    const char* name;
    std::function<void()> arrange; // the records and settings before the change
    int32_t key;
    std::function<Bytes()> payload;
    bool waits; // the road waits for the hardware
    bool exact; // the count tells this road apart: waits and the handler's share, nothing more
};

void PrintTo(const WorkCase& c, std::ostream* os) { *os << c.name; }

GeneralVal_T& settings() { return Data_Global::getInstance()->VR_State; }
WinVal_T& window(int w) { return Data_Layer::getInstance()->WindowParaReg.Win[w]; }
Bytes outputTiming(uint8_t output) { return {output, 1, 0, 0, 0, 0x80, 0x07, 0x38, 0x04, 0x70, 0x17}; }
Bytes sceneOp(int32_t op, int32_t type, uint8_t scene)
{
    return cat({le32(op), le32(type), Bytes {scene}});
}

void effectOn(uint16_t time)
{
    settings().SourceEffect = 1;
    settings().SourceEffectTime = time;
}
// Genlock switched on to input group 1 by its own change, as a client does.
void genlockOn()
{
    auto* b = new MCUProcessDataBlock();
    b->m_key = GenlockParaKey;
    const uint8_t on[2] = {1, 2};
    b->setData(on, sizeof on);
    McuIProcessThread::instance()->addMessageToList(b);
    McuIProcessThread::instance()->ProcessPending();
}
void nothing() {}

const WorkCase kWorkCases[] = {
    {"WholeWindowMoved", nothing, WindowAllParaKey,
     [] {
         WinVal_T w = window(1);
         w.WinStartX = 40;
         return bytesOf(w);
     },
     true, true},
    {"WholeMainWindowChangingItsSourceOnlyMixesOver", [] { effectOn(50); }, WindowAllParaKey,
     [] {
         WinVal_T w = window(0);
         w.GrpNo = 2;
         w.InputSource = Data_Layer::getInstance()->InputSolutionSaveAllTimes[2].InSourceCode;
         return bytesOf(w);
     },
     true, true},
    {"MainWindowSourceMixesOver", [] { effectOn(200); }, WindowSourceParaKey, [] { return Bytes {0, 1}; }, true,
     true},
    {"MainWindowSourceWithoutTheEffect", [] { settings().SourceEffect = 0; }, WindowSourceParaKey,
     [] { return Bytes {0, 1}; }, false, true},
    {"AnotherWindowsSource", [] { effectOn(50); }, WindowSourceParaKey, [] { return Bytes {1, 3}; }, false, true},
    {"MainWindowLeavingTheMosaic",
     [] {
         window(0).GrpNo = 7;
         window(0).InputSource = 0xE0;
     },
     WindowSourceParaKey, [] { return Bytes {0, 0}; }, true, true},
    {"AllWindowsLeavingTheMosaic",
     [] {
         window(0).GrpNo = 7;
         window(0).InputSource = 0xE0;
     },
     AllWindowParaKey,
     [] {
         WindowPara_T all = Data_Layer::getInstance()->WindowParaReg;
         all.Win[0].GrpNo = 0;
         all.Win[0].InputSource = 0x61;
         return bytesOf(all);
     },
     true, true},
    {"WindowPosition", nothing, WindowPosParaKey,
     [] { return cat({Bytes {1}, le32(8), le32(8), le32(640), le32(360)}); }, false, true},
    {"SceneLoadReloads",
     [] {
         ModelGuard model;
         Data_Preset::getInstance()->SaveScene(3, 1, 0);
     },
     SceneParaKey, [] { return sceneOp(EN_SCENE_LOAD, EN_SCENE_SCENE, 3); }, true, true},
    {"ClearedWorkingSceneReloads", nothing, SceneParaKey, [] { return sceneOp(EN_SCENE_CLEAR, EN_SCENE_PVW, 10); },
     true, true},
    {"SceneSave", nothing, SceneParaKey, [] { return sceneOp(EN_SCENE_SAVE, EN_SCENE_SCENE, 4); }, false, true},
    {"SceneRename", nothing, SceneRenameKey, [] { return Bytes {2, 'a'}; }, false, true},
    {"BlackFadesOut", [] { settings().FtbTime = 100; }, ImageCtrlKey, [] { return Bytes {KillDisp, 0}; }, true,
     false},
    {"LeavingBlackFadesBack",
     [] {
         settings().FtbTime = 150;
         Data_Global::getInstance()->BlackDisp_flag = 1;
     },
     ImageCtrlKey, [] { return Bytes {NormalDisp, 0}; }, true, false},
    {"FreezeFromTheNormalPicture", nothing, ImageCtrlKey, [] { return Bytes {FreezeDisp, 0}; }, true, false},
    {"DhcpSwitchedOn", nothing, IpParaKey,
     [] {
         Bytes ip(sizeof(_IpPara_t), 0);
         ip[offsetof(_IpPara_t, DhcpEn)] = kDhcpOn;
         return ip;
     },
     true, true},
    {"StaticAddress", nothing, IpParaKey, [] { return Bytes {192, 0, 168, 0, 0, 0, 9, 0}; }, false, true},
    {"GenlockSwitchedOnToAStableInput", nothing, GenlockParaKey, [] { return Bytes {1, 2}; }, true, true},
    // Counted with the preview output's timing, which the programme output's first change since the start makes too.
    {"ProgrammeOutput", nothing, OutResParaKey, [] { return outputTiming(0); }, true, false},
    {"ProgrammeOutputRestartsGenlock", genlockOn, OutResParaKey, [] { return outputTiming(0); }, true, false},
    {"PreviewOutput", nothing, OutResParaKey, [] { return outputTiming(1); }, true, false},
    {"BypassLeftRestartsGenlock",
     [] {
         genlockOn();
         settings().VideoBypass = 1;
     },
     GriddBypassParaKey, [] { return Bytes {0}; }, true, true},
    {"ThreeDSwitchedOnWithGenlock", genlockOn, _3DParaKey, [] { return Bytes {1, 0, 1}; }, true, false},
    {"InputAudio", nothing, InputAudioKey, [] { return Bytes {1, 2}; }, false, true},
};

class CountedWork : public WaitsFixture, public ::testing::WithParamInterface<WorkCase> {};

TEST_P(CountedWork, CoversTheWaitsOfTheHandlersRoad)
{
    const WorkCase& c = GetParam();
    c.arrange();
    unsigned counted = 0;
    unsigned waited = 0;
    run(c.key, c.payload(), counted, waited);
    EXPECT_EQ(c.waits, waited > 0) << "the handler did not take the road of the case";
    EXPECT_GE(counted, waited + kHandlerWorkMs) << "the count falls short of the handler's waits";
    if (c.exact) {
        EXPECT_EQ(waited + kHandlerWorkMs, counted);
    }
    EXPECT_EQ(0u, McuIProcessThread::instance()->QueuedWorkMs()) << "work still counted once the handler is done";
}

INSTANTIATE_TEST_SUITE_P(Keys, CountedWork, ::testing::ValuesIn(kWorkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
