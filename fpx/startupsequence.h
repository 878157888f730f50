#pragma once
// The panel's start-up order, in one place. The program's Initialize() hands in its real collaborators, the test
// harnesses their stand-ins, and both run the same steps in the same order. A step whose collaborators are not
// given is left out, so that a harness runs only what it builds; a collaborator that fails ends start-up with
// its log line, as the program's start-up does. Everything runs in the GUI thread before the event loop.

#include "menuconfig.h"

#include <QString>

#include <functional>

class QCoreApplication;
class QTranslator;

namespace ZORV {

class DialogRunner;
class GlobalTimer;
class MenuAnalysis;
class PageBuilder;
class ParaProcess;
class ZorvObject;
class transport;

// The daemon link (3007), the third protocol (3000), the flash-area protocol (3006), the HTTP client (3008) and
// the REST protocol (3005) as start-up makes, registers and starts them.
class StartupLink {
public:
    virtual ~StartupLink() = default;

    // Makes the third protocol, the daemon link and the flash-area protocol, in that order; false when the third
    // protocol cannot be made.
    virtual bool CreateLinkObjects() = 0;
    // Makes the HTTP client and the REST protocol.
    virtual void CreateRestObjects() = 0;
    // The object made for 3000, 3005, 3006, 3007 or 3008; null when there is none.
    virtual ZorvObject* Object(ENUM_ObjectIndex index) = 0;
    // The flash-area protocol's initialize() (it finds the processor); false ends start-up.
    virtual bool InitFlashArea() = 0;
    // The daemon link's endpoint opened (QiPCService::QipcInit).
    virtual void OpenEndpoint() = 0;
    // The link's ticks started (QiPCService::Initalize), the third protocol started (Proto3rd::initialize), the
    // REST protocol started (Proto4rd::initialize); false ends start-up.
    virtual bool StartLink() = 0;
    virtual bool StartThirdProtocol() = 0;
    virtual bool StartRest() = 0;
};

// The home windows: MainWindow (0), MainWindow2 (1) and MainWindowFiber (2), widgets of fpx_gui.
class HomeWindowFactory {
public:
    virtual ~HomeWindowFactory() = default;

    // A new home window of `index`, not registered; null when it cannot be made.
    virtual ZorvObject* CreateHomeWindow(ENUM_ObjectIndex index) = 0;
    // Builds a window made here (its Init()); whether it could.
    virtual bool InitHomeWindow(ZorvObject* window) = 0;
    // The panel lock restored on a window made here: locked, without the lock notice.
    virtual void LockHomeWindow(ZorvObject* window) = 0;
};

// The first-start dialogs, run modally.
class FirstStartDialogs {
public:
    virtual ~FirstStartDialogs() = default;

    // The language chosen: 0 Chinese, 1 English; any other value chooses none.
    virtual int AskLanguage() = 0;
    // The wait notice in the language chosen; it closes itself after 1000 ms.
    virtual void ShowWaitNotice(bool english) = 0;
};

// The start flags shared with the platform: "/etc/init.d/flag_fpxspi", which the panel creates, and
// "/etc/init.d/flag_fpgaspi", which the platform creates and the panel waits for.
class StartFlags {
public:
    virtual ~StartFlags() = default;

    virtual void AnnounceStart() = 0;
    virtual void WaitForFpga() = 0;
};

// The device's flag files under the device root. The wait looks every 50 ms, without a limit, and blocks the GUI
// thread meanwhile ("sleep start!" and "sleep end!" around each look).
class DeviceStartFlags : public StartFlags {
public:
    static constexpr unsigned long kLookMs = 50;

    void AnnounceStart() override;
    void WaitForFpga() override;
};

// What start-up is given; every pointer may be null, every function empty (its steps are then left out). Nothing
// is owned: the program's parts live until the process ends, a harness's until its case ends.
struct StartupParts {
    PageBuilder* pages = nullptr;       // handed to the processor for the pages it builds at run time
    StartupLink* link = nullptr;        // null: a panel without its link (tests)
    MenuAnalysis* store = nullptr;      // object 4
    ParaProcess* processor = nullptr;   // object 3011
    transport* front = nullptr;         // object 3009, through which everything is registered
    DialogRunner* dialogRunner = nullptr; // the processor's message boxes
    FirstStartDialogs* firstStart = nullptr;
    StartFlags* flags = nullptr;
    QCoreApplication* application = nullptr; // where the translation is installed
    HomeWindowFactory* homeWindows = nullptr;
    std::function<void()> readFlash;     // the flash parameter area into the processor
    std::function<bool()> createAllMenu; // every menu page and row built and registered; false when one failed
    GlobalTimer* idleTimer = nullptr;
};

// The steps in their order; each runs the stage of start-up named beside it.
enum class StartupStep {
    PageBuilder,      // the page builder handed to the processor
    Objects,          // the components made and registered, the flash-area protocol initialised
    Store,            // the item store loaded
    FirstStart,       // on a first start: the flags and the language
    Translation,      // the translation of the chosen language installed
    HomeWindows,      // the three home windows made and registered
    Processor,        // the processor initialised
    FlashRead,        // the flash parameter area read, "/etc/init.d/flag_fpxspi" created
    Menus,            // every menu page built
    HomeWindowsBuilt, // the home windows built
    FpgaWait,         // "/etc/init.d/flag_fpgaspi" waited for
    Home,             // the home window of the working mode shown, the lock restored, the idle timer started
    Link,             // the daemon link and the protocols started; the fibre LEDs
};

class StartupSequence {
public:
    static constexpr auto kFirstStartItem = static_cast<ENUM_MenuIndex>(1072);
    static constexpr auto kLanguageEnItem = static_cast<ENUM_MenuIndex>(1070);
    static constexpr auto kLanguageZhItem = static_cast<ENUM_MenuIndex>(1071);
    static constexpr auto kFirstLanguageItem = static_cast<ENUM_MenuIndex>(3233);
    static constexpr auto kWorkingModeItem = static_cast<ENUM_MenuIndex>(3210);
    static constexpr auto kLockItem = static_cast<ENUM_MenuIndex>(3232);

    explicit StartupSequence(StartupParts parts);

    // Runs the steps after those run so far, up to and including `last`; false when a step ended start-up (no
    // later step runs then).
    bool Run(StartupStep last = StartupStep::Link);

    // The home window made for 0, 1 or 2; null before the step or without a factory.
    ZorvObject* HomeWindow(int n) const { return n >= 0 && n < 3 ? m_homes[n] : nullptr; }
    // The translator installed, null when none was.
    QTranslator* Translator() const { return m_translator; }
    // The translation file start-up chose.
    QString TranslationPath() const { return m_translationPath; }

private:
    bool objects();
    bool loadStore();
    bool firstStart();
    bool translation();
    bool homeWindows();
    bool initProcessor();
    bool readFlash();
    bool menus();
    bool buildHomeWindows();
    bool waitForFpga();
    bool showHome();
    bool startLink();

    void registerObject(ENUM_ObjectIndex index, ZorvObject* object);
    void setItemField(ENUM_MenuIndex index, QString ST_ItemInfo::*field, const char* value);
    ENUM_ObjectIndex homeIndex(int n) const;

    StartupParts m_parts;
    int m_next = 0; // the first step not run yet
    bool m_ended = false;
    ZorvObject* m_homes[3] = {};
    QTranslator* m_translator = nullptr;
    QString m_translationPath;
};

} // namespace ZORV
