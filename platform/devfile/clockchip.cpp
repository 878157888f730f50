/*
 * Recognises the one request record the simulated clock chip accepts and formats such a record as
 * a line of text; neither function keeps state.
 */
#include "clockchip.h"

#include <cstdio>

namespace zorv::devfile {

bool isClockConfiguration(const i2cdev_ioctl_access_t& request)
{
    // The stated length must equal the full 256-byte record, and all four selectors must match as
    // well.
    return request.header.length == sizeof request && request.header.type == T_I2CDEV &&
           request.header.cmd == COMIF_WRITE && request.extra.header.subtype == T_I2CDEV_CLK_CFG &&
           request.extra.header.devtype == T_I2CDEV_DEVTYPE_IDT6965;
}

std::string clockLine(const i2cdev_ioctl_access_t& request)
{
    // Nothing is validated here, so the line shows whatever the record holds; isClockConfiguration
    // is the separate check.
    const i2cdev_clk_config_t& clk = request.extra.clk_config;
    char line[256];
    std::snprintf(line, sizeof line,
                  "length=%u type=%u cmd=%u subtype=%u devtype=%u out_clk=0x%02X fre_hz=%u out_select=%u "
                  "mode_select=%u\n",
                  static_cast<unsigned>(request.header.length), static_cast<unsigned>(request.header.type),
                  static_cast<unsigned>(request.header.cmd), static_cast<unsigned>(request.extra.header.subtype),
                  static_cast<unsigned>(request.extra.header.devtype), static_cast<unsigned>(clk.out_clk),
                  static_cast<unsigned>(clk.fre_hz), static_cast<unsigned>(clk.out_select),
                  static_cast<unsigned>(clk.mode_select));
    return line;
}

} // namespace zorv::devfile
