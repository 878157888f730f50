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
