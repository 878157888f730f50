#pragma once
// What the change handlers wait for the hardware (`Data_Basic::Sys_Delay`), in milliseconds: named once, so that
// the handlers wait for them and the change queue counts them from the same figures (process/changework.cpp).

namespace ZORV_VNTC {

// The mosaic settles after a whole window or all windows (or the main window's source) leave it.
constexpr unsigned kMosaicSettleMs = 200;
// The reloaded working scene settles before the picture is released.
constexpr unsigned kReloadSettleMs = 500;
// The clock chip and the output board settle after a timing change.
constexpr unsigned kOutputSettleMs = 50;
// The receiving cards take a blank or lock command.
constexpr unsigned kCardSettleMs = 50;
// The soft source transition: the mix settles, the layers settle, then the mix moves in kMixSteps steps of the
// source-switch effect time (10 ms units) / kMixSteps each.
constexpr unsigned kMixSettleMs = 50;
constexpr unsigned kLayerSettleMs = 250;
constexpr unsigned kMixSteps = 128;
// The fade to or from black: a settle time at each end, kFadeSteps steps of the fade-to-black time (10 ms units)
// / kFadeSteps each.
constexpr unsigned kFadeSettleMs = 50;
constexpr unsigned kFadeSteps = 128;
// The interface after the switch to DHCP, before it is asked for a lease.
constexpr unsigned kDhcpSwitchSettleMs = 500;
// Genlock opens on its reference: the phase comparator needs a whole reference frame after a restart before its
// measurement holds.
constexpr unsigned kGenlockOpenSettleMs = 1000;
// What the flash needs after the factory reset's "sync" to become durable before the restart.
constexpr unsigned kSyncSettleMs = 5000;

} // namespace ZORV_VNTC
