// The home windows as the parameter processor reaches them: each operation of the access classes hands its plain
// numbers to the window's own setter of the same name.

#include "mainwindow.h"
#include "mainwindow2.h"
#include "mainwindowfiber.h"

using namespace ZORV;

// The cast selects the enum overload; a plain int would pick this same function again and recurse
// without end. Values are not checked here: the enum overload refuses those outside its range.
void MainWindow::SetTestMode(int mode) { SetTestMode(static_cast<ENUM_MainWindowTESTMode>(mode)); }

// Ports count from 0, so port 2 addresses the label and picture of port 3. The bool result of the
// enum overload is dropped, so a refused port or state shows up only in the debug log.
void MainWindow::SetNetState(int port, int state)
{
    SetNetState(static_cast<ENUM_MainWindowNetIndex>(port), static_cast<ENUM_MainWindowNetState>(state));
}

void MainWindow::SetSynModeState(int state) { SetSynModeState(static_cast<ENUM_MainWindowSynState>(state)); }

void MainWindow::SetConnectState(int state) { SetConnectState(static_cast<ENUM_MainWindowConnectState>(state)); }

// Affects the resolution text alone; for the main layer nothing changes.
void MainWindow::SetLayerVisible(int layer, bool visible)
{
    SetLayerVisible(static_cast<ENUM_MainWindowLayerIndex>(layer), visible);
}

void MainWindow::SetLayerName(int layer, QString name)
{
    SetLayerName(static_cast<ENUM_MainWindowLayerIndex>(layer), name);
}

void MainWindow::SetLayerAlignmentCenter(int layer)
{
    SetLayerAlignmentCenter(static_cast<ENUM_MainWindowLayerIndex>(layer));
}

void MainWindow::SetLayerColor(int layer, QString style)
{
    SetLayerColor(static_cast<ENUM_MainWindowLayerIndex>(layer), style);
}

void MainWindow::SetWindowColor(int window, QString style)
{
    SetWindowColor(static_cast<ENUM_MainWindowWindowIndex>(window), style);
}

// Unlike slot_SetWinodwState(), this path does not look at the working mode, so the state is
// applied in mode 2 as well.
void MainWindow::SetWindowState(int window, int state)
{
    SetWindowState(static_cast<ENUM_MainWindowWindowIndex>(window), static_cast<ENUM_CommonState>(state));
}

void MainWindow::SetDevNameState(int state) { SetDevNameState(static_cast<ENUM_CommonState>(state)); }

void MainWindow2::SetNetState(int port, int state)
{
    SetNetState(static_cast<ENUM_MainWindowNetIndex>(port), static_cast<ENUM_MainWindowNetState>(state));
}

void MainWindow2::SetLightState(int port, int state)
{
    SetLightState(static_cast<ENUM_MainWindowLightIndex>(port), static_cast<ENUM_MainWindowNetState>(state));
}

void MainWindow2::SetOPTLinkState(int port, int state)
{
    SetOPTLinkState(static_cast<ENUM_Optical_Port_Index>(port), static_cast<ENUM_Optical_Port_State>(state));
}

void MainWindow2::SetOptMode(int mode) { SetOptMode(static_cast<ENUM_MainWindowOPTWorkMode>(mode)); }

void MainWindow2::SetDevNameState(int state) { SetDevNameState(static_cast<ENUM_CommonState>(state)); }

// Here the outcome is passed on: 1 when the enum overload's result is true, otherwise 0.
int MainWindowFiber::SetOPTLinkState(int port, int state)
{
    return SetOPTLinkState(static_cast<ENUM_Optical_Port_Index>(port), static_cast<ENUM_Optical_Port_State>(state))
               ? 1
               : 0;
}

void MainWindowFiber::SetNetActState(int port, int state)
{
    SetNetActState(static_cast<ENUM_MainWindowNetIndex>(port), static_cast<ENUM_MainWindowNetActState>(state));
}
