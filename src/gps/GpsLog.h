// SPDX-License-Identifier: MIT
#pragma once
// The GPS protocol log. Every line starts with "[" + local date and time + "] " and then a
// marker: "[-]" a failed system call, "[*]" a port state notice, "[~]" an action of the GPS
// module. The lines go to one process-wide sink (the GPS module window's log view once it
// exists); with no sink installed they are dropped.
#include <functional>
#include <string>

namespace kalvor::gps {

using TkvGpsLogSink = std::function<void(const std::string& line)>;

// Installs the sink (an empty function removes it) and returns the previous one. The sink is
// called on the thread that logs; the serial reader and the parser log on the owner's thread.
TkvGpsLogSink setGpsLogSink(TkvGpsLogSink sink);

// Stamps `text` with the current local time ("[dd.mm.yyyy hh:mm:ss] text") and passes it on.
void GpsLog(const std::string& text);

// The local time stamp in the form used by GpsLog, without brackets.
std::string gpsLogTimeStamp();

} // namespace kalvor::gps
