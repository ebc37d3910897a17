// SPDX-License-Identifier: MIT
#pragma once
// kalvor-cli nmea --replay FILE [--speed F]: plays a receiver log into a pseudo-terminal, as
// the receiver sent it: the device path is printed first (give it to the GPS module as a
// port), then each second's sentences follow at the pace of their time stamps (F times as
// fast), while something holds the device open. The end of the log hangs up.
#include <string>
#include <vector>

namespace kalvor::cli {

int runNmeaReplay(const std::string& file, const std::vector<std::string>& args);

} // namespace kalvor::cli
