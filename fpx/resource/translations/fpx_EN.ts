<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>MainWindow</name>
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
</context>
</TS>
