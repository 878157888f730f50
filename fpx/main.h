#pragma once
// The panel program's start-up.

// Creates every long-lived component of the program and runs the start-up sequence with them
// (startupsequence.h): registered, loaded, the home window of the working mode shown; failures end it early with a
// log line, and the event loop runs in every case. Defined with the program's main.
void Initialize();

// Registers the compiled-in pictures (a static library's resources are not linked in unless asked for), the host
// fonts that stand in for the device's, and the device's default font as the application's.
void initResources();

// One start-up log line: "start-up time ->", the time, the marker text and the source line.
void startupMark(const char* text, int line);
