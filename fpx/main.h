#pragma once
// The panel program's start-up.

// Creates and registers every long-lived component and shows the home window of the working mode; failures end
// it early with a log line, and the event loop runs in every case.
void Initialize();

// Registers the compiled-in pictures (a static library's resources are not linked in unless asked for), and the
// host fonts that stand in for the device's.
void initResources();

// One start-up log line: "start-up time ->", the time, the marker text and the source line.
void startupMark(const char* text, int line);
