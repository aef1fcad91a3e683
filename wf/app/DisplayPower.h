#pragma once
// What Windows reports about the display's power, and how the two ways it
// reports it read. The shell's window procedure decodes the messages with
// these; the application idles while the display is off.

#include <cstdint>

namespace wf {

enum class DisplayPower { Off, On, Dimmed };

// The data of a console-display-state power setting: 0 off, 1 on, 2 dimmed.
// Anything else counts as on: an unknown report never stops the picture.
DisplayPower displayPowerFromConsoleState(uint32_t state);

// The argument of the monitor-power system command: -1 on, 1 low power
// (already blank, like off), 2 off. Anything else counts as on.
DisplayPower displayPowerFromMonitorPower(intptr_t argument);

} // namespace wf
