#include "wf/app/DisplayPower.h"

namespace wf {

DisplayPower displayPowerFromConsoleState(uint32_t state) {
    switch (state) {
    case 0:
        return DisplayPower::Off;
    case 2:
        return DisplayPower::Dimmed;
    default:
        return DisplayPower::On;
    }
}

DisplayPower displayPowerFromMonitorPower(intptr_t argument) {
    return argument == 1 || argument == 2 ? DisplayPower::Off : DisplayPower::On;
}

} // namespace wf
