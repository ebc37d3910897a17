// SPDX-License-Identifier: MIT
#pragma once
// Error codes of the directory library (Error::code). SQLite failures carry SQLite's own
// result code instead; these start above its range.
namespace kalvor::directory {

enum DirectoryError : int {
    kNotOpen = 1001,        // no directory database is open
    kNoUserDatabase = 1002, // a statement needs UContacts but User.kmap is not attached
    kEmptyLastSql = 1003,   // "within the list" asked for while no list has been run
};

} // namespace kalvor::directory
