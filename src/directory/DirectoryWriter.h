// SPDX-License-Identifier: MIT
#pragma once
// Writes a directory database (City.kmap) in the layout TDataBase reads (docs/directory.md).
// Used by the edition generator and the test fixtures. Texts are CP1251 bytes, stored as they
// are. The file is replaced as a whole; on failure no half-written file is left behind.
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kalvor::directory {

struct DirectoryData {
    struct Organisation {
        std::int64_t id = 0;
        std::string name;
        std::int64_t priority = 0;
        std::string www;
        std::string email;
        std::string updated; // "YYYY-MM-DD" of the last check; not read by the program
        std::string banner;  // PNG bytes, possibly with other bytes before and after them
        std::string icq;
        std::int64_t bannerSize = 0; // > 0 when the organisation has a banner picture
        bool marked = false;
        std::string articleLink;
        bool hasArticle = false;
        std::string note;
    };
    struct Address {
        std::int64_t id = 0, contactId = 0, streetId = 0;
        std::string house, office;
    };
    struct Street {
        std::int64_t id = 0;
        std::string name;
    };
    struct Rubric {
        std::int64_t id = 0;
        std::string name, keywords, group;
    };
    struct RubricLink {
        std::int64_t rubricId = 0, contactId = 0, addressId = 0;
    };
    struct Phone {
        std::int64_t id = 0, contactId = 0, addressId = 0;
        std::string number;
        bool fax = false;
        std::int64_t ownerId = 0;
    };
    struct Owner {
        std::int64_t id = 0;
        std::string text;
    };
    struct StartEntry {
        std::int64_t startId = 0, contactId = 0;
    };
    struct Banner {
        std::int64_t type = 0, pos = 0;
        std::string content;
        std::int64_t contactId = 0;
    };

    std::vector<Organisation> organisations;
    std::vector<Address> addresses;
    std::vector<Street> streets;
    std::vector<Rubric> rubrics;
    std::vector<RubricLink> rubricLinks;
    std::vector<Phone> phones;
    std::vector<Owner> owners;
    std::vector<StartEntry> startList;
    std::vector<Banner> banners;
};

// The tables and indexes of a directory database, as one script.
extern const char* const kDirectorySchema;

Status writeDirectory(const std::filesystem::path& file, const DirectoryData& data);

} // namespace kalvor::directory
