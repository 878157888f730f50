<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
    <message>
        <source>WaitIP</source>
        <translation>Waiting for IP</translation>
    </message>
    <message>
        <source>TotalResolution</source>
        <translation>Total Resolution</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>N/A</translation>
    </message>
    <message>
        <source>PoweroffNotSave</source>
        <translation>Not Kept</translation>
    </message>
    <message>
        <source>PoweroffSave</source>
        <translation>Kept</translation>
    </message>
    <message>
        <source>Fade</source>
        <translation>Fade</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>FullScreen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>PixeltoPixel</source>
        <translation>Pixel to Pixel</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>Used</source>
        <translation>Used</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Saved</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>NetReset</source>
        <translation>Net Reset</translation>
    </message>
    <message>
        <source>IPAddress</source>
        <translation>IP Address</translation>
    </message>
    <message>
        <source>SubnetMask</source>
        <translation>Subnet Mask</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>NetMode</source>
        <translation>Addressing</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>HDCP</source>
        <translation>HDCP</translation>
    </message>
    <message>
        <source>LowLatency</source>
        <translation>Low Latency</translation>
    </message>
    <message>
        <source>Mapping</source>
        <translation>Mapping</translation>
    </message>
    <message>
        <source>LimitedtoFull</source>
        <translation>Limited to Full</translation>
    </message>
    <message>
        <source>StartupScreen</source>
        <translation>Start-up Screen</translation>
    </message>
    <message>
        <source>ManufacturerLogo</source>
        <translation>Manufacturer Logo</translation>
    </message>
    <message>
        <source>HDCPStatus</source>
        <translation>HDCP at Restart</translation>
    </message>
    <message>
        <source>Tip3D</source>
        <translation>Tip: 3D output needs a 3D emitter and matching glasses.</translation>
    </message>
    <message>
        <source>TipReset</source>
        <translation>Tip: a reset restores the factory settings and cannot be undone.</translation>
    </message>
    <message>
        <source>ProgramVersion</source>
        <translation>Program Version</translation>
    </message>
    <message>
        <source>HardwareVersion</source>
        <translation>Hardware Version</translation>
    </message>
    <message>
        <source>OfficialWebsite</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>OfficialWebsiteContext</source>
        <translation>www.zorv.example</translation>
    </message>
    <message>
        <source>TechnicalSupport</source>
        <translation>Technical Support</translation>
    </message>
    <message>
        <source>ColorSample</source>
        <translation>Colour Sampling</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Freeze</source>
        <translation>Freeze</translation>
    </message>
    <message>
        <source>FTB</source>
        <translation>Fade to Black</translation>
    </message>
    <message>
        <source>VideoController</source>
        <translation>Video Controller</translation>
    </message>
    <message>
        <source>FiberConverter</source>
        <translation>Fiber Converter</translation>
    </message>
    <message>
        <source>SendingCard</source>
        <translation>Sending Card</translation>
    </message>
    <message>
        <source>LanguageEn</source>
        <translation>English</translation>
    </message>
    <message>
        <source>LanguageZh</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>SavetoRVCard</source>
        <translation>Save to Receiving Cards</translation>
    </message>
    <message>
        <source>SaveIP</source>
        <translation>Save IP</translation>
    </message>
    <message>
        <source>SaveUserData</source>
        <translation>Save User Data</translation>
    </message>
    <message>
        <source>ResetAll</source>
        <translation>Reset All</translation>
    </message>
    <message>
        <source>ClearAllPara</source>
        <translation>Clear All Parameters</translation>
    </message>
    <message>
        <source>Preset1</source>
        <translation>Preset 1</translation>
    </message>
    <message>
        <source>Preset2</source>
        <translation>Preset 2</translation>
    </message>
    <message>
        <source>Preset3</source>
        <translation>Preset 3</translation>
    </message>
    <message>
        <source>Preset4</source>
        <translation>Preset 4</translation>
    </message>
    <message>
        <source>Preset5</source>
        <translation>Preset 5</translation>
    </message>
    <message>
        <source>Preset6</source>
        <translation>Preset 6</translation>
    </message>
    <message>
        <source>Preset7</source>
        <translation>Preset 7</translation>
    </message>
    <message>
        <source>Preset8</source>
        <translation>Preset 8</translation>
    </message>
    <message>
        <source>Preset9</source>
        <translation>Preset 9</translation>
    </message>
    <message>
        <source>Preset10</source>
        <translation>Preset 10</translation>
    </message>
    <message>
        <source>Arrangement</source>
        <translation>Arrangement</translation>
    </message>
    <message>
        <source>MosaicLayout</source>
        <translation>Mosaic Layout</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>抓拍</source>
        <translation>Snapshot</translation>
    </message>
    <message>
        <source>自定义测视图1</source>
        <translation>Custom View 1</translation>
    </message>
    <message>
        <source>自定义测视图2</source>
        <translation>Custom View 2</translation>
    </message>
    <message>
        <source>自定义测视图3</source>
        <translation>Custom View 3</translation>
    </message>
    <message>
        <source>自定义测视图4</source>
        <translation>Custom View 4</translation>
    </message>
    <message>
        <source>push</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>MainMenu</source>
        <translation>Main Menu</translation>
    </message>
    <message>
        <source>ScreenBrightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>ScreenSetting</source>
        <translation>Screen Settings</translation>
    </message>
    <message>
        <source>LayerSettings</source>
        <translation>Layer Settings</translation>
    </message>
    <message>
        <source>InputSettings</source>
        <translation>Input Settings</translation>
    </message>
    <message>
        <source>PresetSettings</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>ImageMosaic</source>
        <translation>Image Mosaic</translation>
    </message>
    <message>
        <source>DisplayControl</source>
        <translation>Display Control</translation>
    </message>
    <message>
        <source>PresetSaveSucceed</source>
        <translation>Preset saved</translation>
    </message>
    <message>
        <source>IfCoverPreset</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>PresetLoadSucceed</source>
        <translation>Preset loaded</translation>
    </message>
    <message>
        <source>DeletePresetConfirm</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>PresetDeleteSucceed</source>
        <translation>Preset cleared</translation>
    </message>
    <message>
        <source>PresetCopySucceed</source>
        <translation>Preset copied</translation>
    </message>
    <message>
        <source>OpenLowLatencyTip</source>
        <translation>Low latency on</translation>
    </message>
    <message>
        <source>CantOpenLowLatencyTip</source>
        <translation>The screen's wiring does not allow low latency</translation>
    </message>
    <message>
        <source>FlowWayCauseCloseLowLatency</source>
        <translation>The wiring does not allow low latency: it is off</translation>
    </message>
    <message>
        <source>OpenLowLatencyNeedToCloseSyn</source>
        <translation>Low latency needs synchronization off. Switch it off?</translation>
    </message>
    <message>
        <source>OpenSynNeedToCloseLowLatency</source>
        <translation>Synchronization needs low latency off. Switch it off?</translation>
    </message>
    <message>
        <source>SelfTesting</source>
        <translation>Self test running...</translation>
    </message>
    <message>
        <source>CheckReceiveCard</source>
        <translation>Check the links of the receiving cards</translation>
    </message>
    <message>
        <source>SaveingHardwareInfomation</source>
        <translation>Saving to the receiving cards...</translation>
    </message>
    <message>
        <source>SaveHardWareInformationSucceed</source>
        <translation>Saved to the receiving cards</translation>
    </message>
    <message>
        <source>ScreenConfigFailWaring</source>
        <translation>No sending port has a link</translation>
    </message>
    <message>
        <source>AdvancedSetting</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>SystemSetting</source>
        <translation>System</translation>
    </message>
    <message>
        <source>FactoryReset</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>CommunicationSettings</source>
        <translation>Communication</translation>
    </message>
    <message>
        <source>WorkingMode</source>
        <translation>Working Mode</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Locked</translation>
    </message>
    <message>
        <source>Unlocked</source>
        <translation>Unlocked</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>SelfTest</source>
        <translation>Self Test</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Please wait...</translation>
    </message>
    <message>
        <source>SyncNoSignalTip</source>
        <translation>The sync source has no signal.</translation>
    </message>
    <message>
        <source>SyncMismatchTip</source>
        <translation>The sync source does not match the output.</translation>
    </message>
    <message>
        <source>IsResting</source>
        <translation>Restoring factory settings...</translation>
    </message>
    <message>
        <source>ResetSucceed</source>
        <translation>Factory settings restored, restarting.</translation>
    </message>
    <message>
        <source>UpdateStart</source>
        <translation>Upgrading</translation>
    </message>
    <message>
        <source>UpdateEnd</source>
        <translation>Upgrade complete, restarting.</translation>
    </message>
    <message>
        <source>UpdateErrNotMatch</source>
        <translation>The upgrade file does not match this device.</translation>
    </message>
    <message>
        <source>UpdateErrNotComplete</source>
        <translation>The upgrade file is incomplete.</translation>
    </message>
    <message>
        <source>UpdateErrNotSupport</source>
        <translation>The upgrade file is not supported.</translation>
    </message>
    <message>
        <source>BackupInProgress</source>
        <translation>Backing up to the USB disk...</translation>
    </message>
    <message>
        <source>BackupOver</source>
        <translation>Backup finished.</translation>
    </message>
    <message>
        <source>BackupSucceed</source>
        <translation>Backup succeeded.</translation>
    </message>
    <message>
        <source>BackupFaild</source>
        <translation>Backup failed.</translation>
    </message>
    <message>
        <source>BackupFileInLoading</source>
        <translation>Restoring from the USB disk...</translation>
    </message>
    <message>
        <source>BackupFileInLoadOver</source>
        <translation>Restore finished.</translation>
    </message>
    <message>
        <source>BackupFileLoadSucceed</source>
        <translation>Restore succeeded.</translation>
    </message>
    <message>
        <source>BackupFileLoadFaild</source>
        <translation>Restore failed.</translation>
    </message>
    <message>
        <source>SoftCalibrating</source>
        <translation>Calibrating from the PC software...</translation>
    </message>
    <message>
        <source>SoftCalibrateExit</source>
        <translation>Calibration finished.</translation>
    </message>
    <message>
        <source>InOutTestSaveResult</source>
        <translation>Port test passed, result saved.</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>CopyTo</source>
        <translation>Copy to</translation>
    </message>
    <message>
        <source>Inactive</source>
        <translation>Inactive</translation>
    </message>
    <message>
        <source>Screen</source>
        <translation>Screen</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>AboutUs</source>
        <translation>About</translation>
    </message>
    <message>
        <source>AdvancedCfg</source>
        <translation>Advanced Configuration</translation>
    </message>
    <message>
        <source>AudioInputSet</source>
        <translation>Input Audio</translation>
    </message>
    <message>
        <source>AudioSetting</source>
        <translation>Audio Settings</translation>
    </message>
    <message>
        <source>HDMIOutput</source>
        <translation>HDMI Output</translation>
    </message>
    <message>
        <source>HiddenMenu</source>
        <translation>Hidden Menu</translation>
    </message>
    <message>
        <source>InputBackup</source>
        <translation>Input Backup</translation>
    </message>
    <message>
        <source>InputColor</source>
        <translation>Input Color</translation>
    </message>
    <message>
        <source>InputCrop</source>
        <translation>Input Crop</translation>
    </message>
    <message>
        <source>LEDScreenColor</source>
        <translation>LED Screen Color</translation>
    </message>
    <message>
        <source>LoadCabFiles</source>
        <translation>Load Cabinet Files</translation>
    </message>
    <message>
        <source>MainLayer</source>
        <translation>Main Layer</translation>
    </message>
    <message>
        <source>PIP1</source>
        <translation>PIP1</translation>
    </message>
    <message>
        <source>PIP2</source>
        <translation>PIP2</translation>
    </message>
    <message>
        <source>Mode3D</source>
        <translation>3D Mode</translation>
    </message>
    <message>
        <source>MoreSettings</source>
        <translation>More Settings</translation>
    </message>
    <message>
        <source>MosaicSplit</source>
        <translation>Mosaic Split</translation>
    </message>
    <message>
        <source>NetworkSettings</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>PresetCopyTo</source>
        <translation>Copy Preset To</translation>
    </message>
    <message>
        <source>QuickConfiguration</source>
        <translation>Quick Configuration</translation>
    </message>
    <message>
        <source>SelfTestResult</source>
        <translation>Self-Test Result</translation>
    </message>
    <message>
        <source>Synchronization</source>
        <translation>Synchronization</translation>
    </message>
    <message>
        <source>TestPattern</source>
        <translation>Test Pattern</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>选择存储位置</source>
        <translation>Storage Location</translation>
    </message>
    <message>
        <source>DVI1</source>
        <translation>DVI1</translation>
    </message>
    <message>
        <source>DVI2</source>
        <translation>DVI2</translation>
    </message>
    <message>
        <source>EDID</source>
        <translation>EDID</translation>
    </message>
    <message>
        <source>Fn</source>
        <translation>Fn</translation>
    </message>
    <message>
        <source>HDMI1</source>
        <translation>HDMI1</translation>
    </message>
    <message>
        <source>HDMI2</source>
        <translation>HDMI2</translation>
    </message>
    <message>
        <source>SDI</source>
        <translation>SDI</translation>
    </message>
    <message>
        <source>TotalHPixels</source>
        <translation>Total H Pixels</translation>
    </message>
    <message>
        <source>TotalVPixels</source>
        <translation>Total V Pixels</translation>
    </message>
    <message>
        <source>LoadAreaWidth</source>
        <translation>Load Area Width</translation>
    </message>
    <message>
        <source>LoadAreaHeight</source>
        <translation>Load Area Height</translation>
    </message>
    <message>
        <source>LoadAreaInitialX</source>
        <translation>Load Area Initial X</translation>
    </message>
    <message>
        <source>LoadAreaInitialY</source>
        <translation>Load Area Initial Y</translation>
    </message>
    <message>
        <source>MainLayerTransition</source>
        <translation>Main Layer Transition</translation>
    </message>
    <message>
        <source>TransitionDuration</source>
        <translation>Transition Duration</translation>
    </message>
    <message>
        <source>FTBDuration</source>
        <translation>FTB Duration</translation>
    </message>
    <message>
        <source>DeviceBackup</source>
        <translation>Device Backup</translation>
    </message>
    <message>
        <source>SetasPrimary</source>
        <translation>Set as Primary</translation>
    </message>
    <message>
        <source>SetasBackup</source>
        <translation>Set as Backup</translation>
    </message>
    <message>
        <source>OPT2Mode</source>
        <translation>OPT2 Mode</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>ReturntoHome</source>
        <translation>Return to Home</translation>
    </message>
    <message>
        <source>CommunicationMode</source>
        <translation>Link Priority</translation>
    </message>
    <message>
        <source>LANPreferred</source>
        <translation>LAN Preferred</translation>
    </message>
    <message>
        <source>USBPreferred</source>
        <translation>USB Preferred</translation>
    </message>
    <message>
        <source>CabinetRow</source>
        <translation>Cabinet Rows</translation>
    </message>
    <message>
        <source>CabinetCol</source>
        <translation>Cabinet Columns</translation>
    </message>
    <message>
        <source>PortOneCab</source>
        <translation>Port 1 Cabinets</translation>
    </message>
    <message>
        <source>FlowWay</source>
        <translation>Data Flow</translation>
    </message>
    <message>
        <source>OutputFrameRate</source>
        <translation>Output Frame Rate</translation>
    </message>
    <message>
        <source>InputSource</source>
        <translation>Input Source</translation>
    </message>
    <message>
        <source>ScalingMode</source>
        <translation>Scaling Mode</translation>
    </message>
    <message>
        <source>HorWidth</source>
        <translation>H Width</translation>
    </message>
    <message>
        <source>VerHeight</source>
        <translation>V Height</translation>
    </message>
    <message>
        <source>InitialX</source>
        <translation>Initial X</translation>
    </message>
    <message>
        <source>InitialY</source>
        <translation>Initial Y</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>Opacity</source>
        <translation>Opacity</translation>
    </message>
    <message>
        <source>PureColor</source>
        <translation>Pure Color</translation>
    </message>
    <message>
        <source>Gradient</source>
        <translation>Gradient</translation>
    </message>
    <message>
        <source>Grid</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>Brightness</translation>
    </message>
    <message>
        <source>Spacing</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>VelkorPattern</source>
        <translation>Velkor Pattern</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Genlock</source>
        <translation>Genlock</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>Video Output</source>
        <translation>Video Output</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>FrameRate</source>
        <translation>Frame Rate</translation>
    </message>
    <message>
        <source>AudioOutput</source>
        <translation>Audio Output</translation>
    </message>
    <message>
        <source>AudioOutputOFF</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>AudioOutputMainLay</source>
        <translation>Main Layer</translation>
    </message>
    <message>
        <source>AudioOutputPIP1</source>
        <translation>PIP1</translation>
    </message>
    <message>
        <source>AudioOutputPIP2</source>
        <translation>PIP2</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Format3D</source>
        <translation>3D Format</translation>
    </message>
    <message>
        <source>SidebySide</source>
        <translation>Side by Side</translation>
    </message>
    <message>
        <source>TopandBottom</source>
        <translation>Top and Bottom</translation>
    </message>
    <message>
        <source>FrameSequential</source>
        <translation>Frame Sequential</translation>
    </message>
    <message>
        <source>EyePriority</source>
        <translation>Eye Priority</translation>
    </message>
    <message>
        <source>LeftEye</source>
        <translation>Left Eye</translation>
    </message>
    <message>
        <source>RightEye</source>
        <translation>Right Eye</translation>
    </message>
    <message>
        <source>EDIDStandard</source>
        <translation>EDID Standard</translation>
    </message>
    <message>
        <source>Contrast</source>
        <translation>Contrast</translation>
    </message>
    <message>
        <source>Saturation</source>
        <translation>Saturation</translation>
    </message>
    <message>
        <source>Hue</source>
        <translation>Hue</translation>
    </message>
    <message>
        <source>EthernetPort</source>
        <translation>Ethernet Port</translation>
    </message>
    <message>
        <source>HorOffset</source>
        <translation>H Offset</translation>
    </message>
    <message>
        <source>VerOffset</source>
        <translation>V Offset</translation>
    </message>
    <message>
        <source>Gamma</source>
        <translation>Gamma</translation>
    </message>
    <message>
        <source>ColorTemp</source>
        <translation>Color Temperature</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Cool</source>
        <translation>Cool</translation>
    </message>
    <message>
        <source>Warm</source>
        <translation>Warm</translation>
    </message>
    <message>
        <source>RightEyeStart</source>
        <translation>Right Eye Start</translation>
    </message>
    <message>
        <source>SignalDelayTime</source>
        <translation>Signal Delay</translation>
    </message>
    <message>
        <source>ThirdPartyEmitter</source>
        <translation>Third-Party Emitter</translation>
    </message>
    <message>
        <source>Accompanied</source>
        <translation>Accompanied</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Audio In</translation>
    </message>
    <message>
        <source>DontHave</source>
        <translation>None</translation>
    </message>
    <message>
        <source>AdvancedScreenCfgWaring</source>
        <translation>Advanced screen settings replace the current layout. Continue?</translation>
    </message>
    <message>
        <source>CabFileLoding</source>
        <translation>Loading the cabinet file...</translation>
    </message>
    <message>
        <source>ChangeByPassMode</source>
        <translation>Change the bypass mode?</translation>
    </message>
    <message>
        <source>ClearAllParamSucceed</source>
        <translation>All parameters cleared</translation>
    </message>
    <message>
        <source>ConformClearAllParam</source>
        <translation>Clear all parameters?</translation>
    </message>
    <message>
        <source>DeviceTestSelfCaseOutPutFailTip</source>
        <translation>Output self-test failed</translation>
    </message>
    <message>
        <source>FPGACommunication</source>
        <translation>FPGA communication error</translation>
    </message>
    <message>
        <source>FPGADDRCheckError</source>
        <translation>FPGA DDR check failed</translation>
    </message>
    <message>
        <source>GateWayErr</source>
        <translation>Invalid gateway</translation>
    </message>
    <message>
        <source>IFLoadCabFile</source>
        <translation>Load the cabinet file?</translation>
    </message>
    <message>
        <source>IFResetAll</source>
        <translation>Reset everything to factory settings?</translation>
    </message>
    <message>
        <source>IFSaveIPReset</source>
        <translation>Reset to factory settings, keeping the IP address?</translation>
    </message>
    <message>
        <source>IFSaveUserDataReset</source>
        <translation>Reset to factory settings, keeping user data?</translation>
    </message>
    <message>
        <source>IFSavetoRVCardTip</source>
        <translation>Save the settings to the receiving cards?</translation>
    </message>
    <message>
        <source>IfResetAdvancedScreenCfg</source>
        <translation>Reset the advanced screen settings?</translation>
    </message>
    <message>
        <source>IfResetToDefaultColor</source>
        <translation>Reset to the default colour?</translation>
    </message>
    <message>
        <source>InClearAllParam</source>
        <translation>Clearing all parameters...</translation>
    </message>
    <message>
        <source>IpErr</source>
        <translation>Invalid IP address</translation>
    </message>
    <message>
        <source>IpMaskErr</source>
        <translation>IP address and subnet mask do not match</translation>
    </message>
    <message>
        <source>LodeFail</source>
        <translation>Loading failed</translation>
    </message>
    <message>
        <source>LodeSucceed</source>
        <translation>Loaded</translation>
    </message>
    <message>
        <source>MaskErr</source>
        <translation>Invalid subnet mask</translation>
    </message>
    <message>
        <source>MosaicIsUsing</source>
        <translation>The mosaic is in use</translation>
    </message>
    <message>
        <source>NetParameReset</source>
        <translation>Reset the network settings?</translation>
    </message>
    <message>
        <source>NetParameSetSucceed</source>
        <translation>Network settings applied</translation>
    </message>
    <message>
        <source>NoFiles</source>
        <translation>No files</translation>
    </message>
    <message>
        <source>OPENQuickConfigurationWaring</source>
        <translation>Quick configuration replaces the current settings. Continue?</translation>
    </message>
    <message>
        <source>Open3DOnlyMainLayerEffectTip</source>
        <translation>3D applies to the main layer only</translation>
    </message>
    <message>
        <source>OverLoad</source>
        <translation>Beyond the load capacity</translation>
    </message>
    <message>
        <source>PresetCopyFaild</source>
        <translation>Preset copy failed</translation>
    </message>
    <message>
        <source>PresetDeleteFaild</source>
        <translation>Preset delete failed</translation>
    </message>
    <message>
        <source>PresetLoadFaild</source>
        <translation>Preset load failed</translation>
    </message>
    <message>
        <source>PresetLoadNullFaild</source>
        <translation>The preset is empty</translation>
    </message>
    <message>
        <source>PresetSaveFaild</source>
        <translation>Preset save failed</translation>
    </message>
    <message>
        <source>SaveHardWareInformationFail</source>
        <translation>Saving the hardware information failed</translation>
    </message>
    <message>
        <source>SnapshotFaild</source>
        <translation>Snapshot failed</translation>
    </message>
    <message>
        <source>UpdateErr</source>
        <translation>Update failed</translation>
    </message>
</context>
<context>
    <name>MainWindow2</name>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Master&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Master&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Copy&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-weight:600;&quot;&gt;Copy&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
</context>
<context>
    <name>MainWindowFiber</name>
    <message>
        <source>Fiber Convertor</source>
        <translation>Fiber Converter</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;MASTER&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;MASTER&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;BACK UP&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;&lt;span style=&quot; font-size:10pt; font-weight:600;&quot;&gt;BACK UP&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
</context>
</TS>
