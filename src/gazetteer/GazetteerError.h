// SPDX-License-Identifier: MIT
#pragma once
// Error codes of the gazetteer library (Error::code). Messages are Russian, UTF-8.
namespace kalvor::gazetteer {

enum GazetteerError : int {
    kIntListNoCount = 3001, // an integer-list payload of one byte
    kIntListShort = 3002,   // an integer list announces more values than its payload holds
    kIntListTooLong = 3003, // more values than the 16-bit count of the stream form allows
    kCannotRead = 3010,     // a side file cannot be opened or read
    kCannotWrite = 3011,    // a side file cannot be written
    kShortFile = 3012,      // a side file ends before its counts and sizes say
    kBadCount = 3013,       // a negative record count
    kBadSize = 3014,        // a negative payload size
    kBadPayload = 3015,     // a payload that does not parse (see its message)
    kIndexOutOfMap = 3016,  // object indices outside the loaded map were dropped
    kStopOutOfList = 3017,  // map stop points whose number is not a line of Stations.kdb
    kKeyTooLong = 3020,     // writer: a key longer than 255 bytes
    kBadLine = 3021,        // writer: an entry holding a line break
    kDuplicateKey = 3022,   // writer: two keys equal without regard to case
    kInconsistent = 3030,   // generator: written files disagree with the city
};

} // namespace kalvor::gazetteer
