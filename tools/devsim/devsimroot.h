#pragma once
// The device tree the simulator works in: a fresh root with the factory files, and the FPGA-loaded flag file.

#include <string>

namespace zorv::devsim {

// The root in force ($ZORV_ROOT). Empty, or "/", would put the simulator's files over the host's own "/etc" and
// "/var": every command refuses to run then, with `error` saying why.
bool checkRoot(std::string& error);

// Makes the root a freshly delivered device: the default board file, an erased flash image, the factory keys of
// the system configuration, the default network description, the keypad FIFO "/dev/keypad0" and the panel's
// translations in "/usr/zorv/etc/fpx/config/"; register spaces, logs of earlier runs, the clock
// offset, the panel's item files and picture and the flag files are removed (created again when `flagFpgaLoad`,
// `flagFpgaSpi`). Run it before the programs start: they would keep files that are replaced under them. False with
// `error` on the first failure.
bool prepareRoot(bool flagFpgaLoad, bool flagFpgaSpi, std::string& error);

// Creates (or removes) "/etc/init.d/flag_fpgaload", the sign that the FPGA is loaded.
bool setFlagFpgaLoad(bool present, std::string& error);
// Creates (or removes) "/etc/init.d/flag_fpgaspi", which the panel's start-up waits for.
bool setFlagFpgaSpi(bool present, std::string& error);

} // namespace zorv::devsim
